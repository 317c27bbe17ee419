// The two rule sets' constants and the wall. The wall is not an array of tiles: it is how many copies of
// each kind have not been dealt or drawn yet, and every deal or draw picks a random kind that still has
// copies and takes one.
//
// The pick is deliberately not uniform over the tiles left: a suit is chosen first, then a kind of it,
// and both are drawn again when that kind is used up. So a kind's chance does not depend on its copies
// left, honours and flowers (fewer kinds per suit) come up more often, and under the Taiwan rules one
// attempt in five lands on the flowers.
//
// Safety: after a bounded number of misses the pick falls back to a weighted choice among the kinds that
// still have copies (same chances), so it never spins; an empty wall gives kNoTile and takes nothing.
// The driver ends a hand by its tiles-left counter long before that.
#pragma once

#include <cstdint>

#include "mahjong/core/tile.h"

struct RuleConstants {
    uint8_t tilesDealt;
    uint8_t suitsInPlay;
    uint8_t firstHandSlot;
    uint8_t dice;
    uint8_t wallSize;
    uint8_t tilesPerSide;
};

struct SuitCount {
    uint8_t kinds;
    uint8_t copies;
    uint8_t remaining[9];
};
static_assert(sizeof(SuitCount) == 11, "a suit count is stored as 11 bytes");

constexpr int kSuits = 5;

// Resets the arranged-deal state, then selects the rule set (0 Hong Kong, 1 Taiwan; anything else is
// taken as Hong Kong).
void WallSetRule(int ruleSet);
int WallRuleSet();
const RuleConstants &WallGetRule();
// The count entry of suit 0-4 (a bad suit is a fatal error).
SuitCount &WallGetSuit(int suit);
// Copies left of a tile's kind; 0 for anything that is not a tile of the five suits.
int WallRemaining(Tile tile);
// All copies left, every suit.
int WallTotal();

// Every kind of the five suits back to its full copies; the seats stay as they are.
void WallRefill();
// Refills every kind and empties the four seats' hand, meld and flower slots and rivers. Returns -1.
int WallReset();
// Deals every seat that the arranged-deal step did not fill; returns the arranged seat (4 for none).
int WallDeal();
// Fills one seat's dealt slots with random picks (the deal of one seat).
void WallDealSeat(int seat);
// The story's deal: seat gets the preset pattern, the others a plain deal, then the preset is roughed up.
void WallDealPreset(int seat, int pattern);
// Taiwan rules: moves every dealt flower into its seat's flower slots and replaces it with a non-flower.
// Returns the number replaced (0 under the Hong Kong rules).
int WallReplaceFlowers();
// Draws a tile for the seat: random pick, then the draw assist and the tile picker may choose another.
// Exactly one copy leaves the wall: the returned tile's. kNoTile when the wall is empty.
Tile WallDraw(int seat);
// One random pick from suits 0 .. suits-1, its copy taken; kNoTile when none of them has a copy.
Tile WallRandomPick(int suits);
