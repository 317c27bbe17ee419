// Shared set-up for the rules tests: a clean table under a rule set, and hands from the text notation.
#pragma once

#include <string>
#include <vector>

#include "mahjong/core/hand_notation.h"
#include "mahjong/core/play_state.h"

// Clears the game record and the seats, selects the rule set and fills the wall. Seat s gets wind s,
// dealer 0, round East, minimum tai 0, tiles left 60.
void ResetTable(int ruleSet);
// Parses a hand in the notation; a bad text fails the running test.
HandSpec ParseOrFail(const std::string &text);
// Loads a hand into a seat (hand slots, melds, flowers, slot 16 = "win" tile).
void SetSeatHand(int seat, const std::string &text);
std::vector<Tile> TilesOf(const std::string &text);
// The current HandTileList as a vector (up to the end marker).
std::vector<Tile> ListedTiles();
