// Arranged deals, the luck assist and the draw assist.
//
// An arranged deal fills one seat's dealt slots with a hand built round a scoring pattern, taking every
// tile it places out of the wall counts, and may then be roughed up (a few tiles replaced by random ones,
// then the slots shuffled). The generators serve the luck assist (the seat that is losing most may get
// one before the deal), the story's preset hands and the hidden pattern menu. The draw assist may hand
// seat 0 a tile that completes a two-tile partial run or a pair.
//
// How strongly both assists help follows the game record's level: above 5 neither acts.
//
// Choices made:
// - Neither assist acts in a network match (taken as a level above 5): they favour seat 0, the table
//   host, and every machine would arrange its own local deal.
// - No luck assist when points per tai is 0 or less (the seat scores divide by it).
// - Every "drawn again until ..." loop gives up after a bounded number of tries and then takes the first
//   kind that qualifies, else any kind with a copy left; a fixed tile with no copy left is replaced by a
//   random pick. So a generator always ends and the wall stays consistent: each tile in one place, no kind
//   more than four times (this matters only when a generator runs on a wall that is not full).
// - Under the Taiwan rules a pong start of the one-suit hand needs three copies left (a single start
//   two), so the two opening runs sharing a rank can never make the pong take a copy the wall lacks.
// - The one-suit-with-honours hand changes to the honours for its second part (a second number suit
//   could never score the pattern the deal is arranged for).
// - Roughing up picks its slots relative to the first dealt slot, so an empty slot is never put back.
// - The arranged seat, kind and code of the statistics' hand record are cleared at every deal that the
//   luck assist did not arrange.
//
// The two hidden test screens (the pattern menu and the tile picker) draw, so they live with the table
// screen; the core reaches them through the hooks below and does the rest itself.
#pragma once

#include "mahjong/core/tile.h"

// Resets the statistics and turns the statistics record switch on (every game set-up).
void DealReset();
// Gives the seat story preset hand 0-19 (the pattern is not roughed up here). False, and nothing done,
// for a seat outside 0-3 or an index outside 0-19.
bool DealApplyPattern(int seat, int index);
// How many arranged tiles DealReplaceTiles replaces.
void DealSetReplaceCount(int n);
int DealReplaceCount();
// Roughing up of the seat arranged last: replace-count random slots go back to the wall and get a kind
// with at least two copies left, then every slot is swapped with a random other one.
void DealReplaceTiles();
void DealSwapTiles();

// Before each deal: seat 0-3 whose hand the luck assist arranged, or 4 for none.
int LuckAssistDecide();
// 1 when this deal was arranged by the luck assist; the chosen seat (4 when none was chosen).
int LuckAssistActive();
int LuckAssistSeat();
// The kind (1 mild, 2 strong) and code of the last arranged hand; the four seat scores of the last decision.
int LuckAssistKind();
int LuckAssistCode();
int LuckAssistScore(int seat);

// Every draw: a tile the draw assist offers the drawing seat, or -1.
int DrawAssistTile();

// The generators by pattern, for tests and benchmarks: fills the seat's dealt slots from the current wall.
enum class DealPattern : int {
    LittleDragons,     // 小三元
    BigDragons,        // 大三元
    LittleWinds,       // 小四喜
    BigWinds,          // 大四喜
    SevenPairs,        // 七對子
    ThirteenOrphans,   // 十三么
    TwinChows,         // 雙龍抱
    TwinChowsStory,    // 雙龍抱, the story's form
    ThreeNumbers,      // 三數
    FourConsecutive,   // 四連刻
    AllHonours,        // 字一色
    Straight,          // 一條龍
    OneSuit,           // 清一色
    OneSuitHonours,    // 混一色
    FourPongs,         // 四暗刻
    FivePongs,         // 五暗刻
    SameRunThreeSuits, // 三相逢 hand
    FourKongs,         // 四槓 hand
    ThreeColourPongs,  // 三色同刻 hand
    Pongs258,          // 全將碰 hand
    AllTerminals,      // 清老頭 hand
    NineGates,         // 九連寶燈 hand
    AllGreen,          // 綠一色 hand
    Count,
};
void DealGenerate(int seat, DealPattern pattern);
// The luck assist's generator for the current rule set, kind 1 or 2 and code (any unlisted code takes
// the table's last entry).
DealPattern DealPatternFor(int kind, int code);
// Story preset 0-19 (an index outside is taken as 0).
DealPattern DealStoryPattern(int index);

// The hidden pattern menu: its rows for the current rule set, the last being "(離開)" (Big5 text).
int DealMenuRowCount();
const char *DealMenuRowText(int row);
DealPattern DealMenuRowPattern(int row);

// The hidden test screens. The pattern menu hook shows the rows above and answers the row clicked (the
// last row, or anything outside, for none); the tile picker hook answers a Tile or -1. Without hooks the
// menu answers "none" and the picker -1.
using DealPatternMenuHook = int (*)();
using DealTilePickerHook = int (*)();
void DealSetScreenHooks(DealPatternMenuHook patternMenu, DealTilePickerHook tilePicker);
// Asks the menu: a pattern row gives seat 0 that hand and answers 0; "none" resets the wall and answers 4.
int DealPatternMenu();
int DealTilePicker();
