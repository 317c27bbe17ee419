// The who game's rules without the engine: the deal of a one-suit hand one tile short of complete
// whose number of waiting tiles is the round's level, the marks the player sets on the nine
// candidates, the check and the round order. The screen (who_game.cpp) owns the sprites, sounds,
// timers and input.
//
// The deal draws hands at random until one has exactly n waits. For n = 7 about one draw in a hundred
// fits, so the loop ends quickly; it is bounded all the same, and past the bound a fixed hand with n
// waits is dealt, so the deal ends for every n.
#pragma once

#include <cstdint>

#include "mahjong/core/play_state.h"
#include "mahjong/core/tile.h"

namespace who {

constexpr int kKindsInSuit = 9;
constexpr int kMaxLevel = 7;
constexpr int kSuits = 3;
constexpr int kTimeFull = 112;
constexpr int kDealAttempts = 200000;

// Candidate states.
constexpr uint8_t kNotOffered = 0, kOffered = 1, kMarked = 2;

struct Deal {
    int sets;                     // 4 (13 tiles) or 5 (16 tiles)
    uint8_t counts[kKindsInSuit]; // the hand by kind
    bool wait[kKindsInSuit];      // kinds that complete it
    int waits;
    bool fallback; // the random draws ran out and the fixed hand was dealt
};

// Sets of the rule choice: 5 for rule set 1 (16 tiles), else 4 (13 tiles).
constexpr int SetsOfRuleSet(int ruleSet) { return ruleSet == kRuleTaiwan ? 5 : 4; }
constexpr int HandTiles(int sets) { return sets * 3 + 1; }

// The kinds that complete a hand of these counts (HandIsWinShape on the suit's kinds); their number.
int WaitsOf(const uint8_t (&counts)[kKindsInSuit], bool (&wait)[kKindsInSuit]);
// One draw of the deal: runs (chance (sets - 1) / sets) or triplets, a pair, redrawn while a kind
// exceeds four, then one tile taken away. Fills counts and the waits.
void DealDraw(int sets, Deal &deal);
// Draws until the hand has exactly n waits (1..7); bounded, see above.
Deal DealHand(int n, int sets);
// The fixed hand with n waits for the given sets.
Deal FixedHand(int n, int sets);
// The hand's tiles of suit s in ascending order into 17 slots, empty slots kNoTile; returns the count.
int HandSlots(const Deal &deal, int suit, Tile (&slots)[17]);

// The marks of a round.
struct Marks {
    uint8_t state[kKindsInSuit]; // kOffered or kMarked
    int marked;
};
void MarksOffer(Marks &m);
// A click on candidate k: a marked one is unmarked; an unmarked one is marked while fewer than n are.
// True when the mark changed.
bool MarksToggle(Marks &m, int k, int n);
// The answer is right when the marked set is exactly the set of waits.
bool MarksCorrect(const Marks &m, const Deal &deal);

// The level display of round (n, s): 1..21.
constexpr int RoundNumber(int n, int suit) { return 3 * n + suit - 2; }
// Points per unit of time left at level n.
constexpr int PointsPerUnit(int n) { return n * n * n; }

} // namespace who
