// Shared set-up for the rules tests: a clean table under a rule set, and hands from the text notation.
#pragma once

#include <string>
#include <vector>

#include "mahjong/core/hand_notation.h"
#include "mahjong/core/play_state.h"

// The game record and the seats back to their zero state, nothing else touched.
void ClearTable();
// Clears the game record and the seats (every hand, meld and flower slot empty), selects the rule set and
// fills the wall. Seat s gets wind s, dealer 0, round East, minimum tai 0, tiles left 60.
void ResetTable(int ruleSet);
// Parses a hand in the notation; a bad text fails the running test.
HandSpec ParseOrFail(const std::string &text);
// Loads a hand into a seat (hand slots, melds, flowers, slot 16 = "win" tile).
void SetSeatHand(int seat, const std::string &text);
std::vector<Tile> TilesOf(const std::string &text);
// The current HandTileList as a vector (up to the end marker).
std::vector<Tile> ListedTiles();

#include <map>

// The table around a scored hand. Defaults: seat 1 (wind South) wins on seat 2's discard, seat 0 deals,
// East round, 60 tiles left.
struct ScoreContext {
    int rule = kRuleTaiwan;
    int winner = 1;
    bool self = false; // self-drawn (the winner is the current seat)
    int discarder = 2; // the current seat when not self-drawn
    int dealer = 0;
    int continuation = 0;
    int round = 0;
    int wind = -1; // the winner's wind; -1 keeps its seat number
    int tilesLeft = 60;
    int replacement = 0;
    int firstGoRound = 0;
    int ready = 0;
    int earlyReady = 0;
};

// Loads the hand into the winner's seat, scores it and returns the non-zero flags.
std::map<int, int> ScoreOf(const std::string &hand, const ScoreContext &ctx);
// "2 5=2 33": the flags, with values other than 1.
std::string FlagsText(const std::map<int, int> &flags);

// One row of a scoring table: the hand, its context, the flags it must raise and its total.
struct ScoreCase {
    const char *what;
    const char *hand;
    ScoreContext ctx;
    std::map<int, int> flags;
    int total;
};
// Scores the row's hand and checks its flags and total.
void ExpectScore(const ScoreCase &c);
