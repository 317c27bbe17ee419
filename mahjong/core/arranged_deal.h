// Arranged deals, the luck assist and the draw assist, as the wall calls them. This module holds only
// stand-ins for now: no deal is arranged, no assist offers a tile. The two test screens (pattern menu and
// tile picker) need the engine, so the wall reaches them through hooks that the game installs.
#pragma once

#include "mahjong/core/tile.h"

// Resets the arranged-deal state at every game set-up and turns the statistics record switch on.
void DealReset();
// Gives the seat the story's preset hand pattern. Stand-in: a plain random hand, so the seat still holds
// a whole hand.
void DealApplyPattern(int seat, int pattern);
void DealSetReplaceCount(int n);
void DealReplaceTiles();
void DealSwapTiles();
// Seat 0-3 whose hand the luck assist arranged, or 4 for none.
int LuckAssistDecide();
// A tile the draw assist offers to the drawing seat, or -1.
int DrawAssistTile();

// The hidden test screens: the pattern menu answers 0 (seat 0 got a pattern) or 4, the tile picker a
// Tile or -1. Defaults answer 4 and -1.
using DealPatternMenuHook = int (*)();
using DealTilePickerHook = int (*)();
void DealSetScreenHooks(DealPatternMenuHook patternMenu, DealTilePickerHook tilePicker);
int DealPatternMenu();
int DealTilePicker();
