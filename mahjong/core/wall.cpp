#include "mahjong/core/wall.h"

#include "mahjong/core/arranged_deal.h"
#include "mahjong/core/core_fatal.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/random.h"
#include "mahjong/core/seat_tiles.h"

namespace {

constexpr RuleConstants kRules[2] = {
    {13, 4, 3, 2, 136, 34},
    {16, 5, 0, 3, 144, 36},
};

SuitCount s_suits[kSuits] = {
    {9, 4, {4, 4, 4, 4, 4, 4, 4, 4, 4}}, {9, 4, {4, 4, 4, 4, 4, 4, 4, 4, 4}}, {9, 4, {4, 4, 4, 4, 4, 4, 4, 4, 4}},
    {7, 4, {4, 4, 4, 4, 4, 4, 4, 0, 0}}, {8, 1, {1, 1, 1, 1, 1, 1, 1, 1, 0}},
};

int s_ruleSet = kRuleTaiwan;
const RuleConstants *s_rule = &kRules[kRuleTaiwan];

// Misses allowed before the pick falls back to the weighted choice. With any real wall the redraw loop
// ends long before this.
constexpr int kPickAttempts = 256;

// A random kind with copies left among the first `suits` suits, not yet taken.
Tile PickKind(int suits) {
    if (suits < 1) suits = 1;
    if (suits > kSuits) suits = kSuits;
    for (int attempt = 0; attempt < kPickAttempts; ++attempt) {
        const int suit = Random() % suits;
        const int rank = Random() % s_suits[suit].kinds;
        if (s_suits[suit].remaining[rank] > 0) return MakeTile(suit, rank);
    }
    // Each kind weighs 1 / (suits * kinds in its suit) in the loop above; 504 is a common multiple of 7,
    // 8 and 9, so these integer weights keep the same chances.
    int total = 0;
    for (int s = 0; s < suits; ++s)
        for (int r = 0; r < s_suits[s].kinds; ++r)
            if (s_suits[s].remaining[r] > 0) total += 504 / s_suits[s].kinds;
    if (total == 0) return kNoTile;
    int roll = Random() % total;
    for (int s = 0; s < suits; ++s) {
        for (int r = 0; r < s_suits[s].kinds; ++r) {
            if (s_suits[s].remaining[r] == 0) continue;
            roll -= 504 / s_suits[s].kinds;
            if (roll < 0) return MakeTile(s, r);
        }
    }
    return kNoTile;
}

uint8_t *RemainingSlot(Tile tile) {
    if ((tile & 0xFF00) != 0) return nullptr;
    const int suit = TileSuit(tile), rank = TileRank(tile);
    if (suit >= kSuits || rank >= s_suits[suit].kinds) return nullptr;
    return &s_suits[suit].remaining[rank];
}

// A tile offered by the draw assist or the tile picker: a kind of a suit in play with a copy left.
bool Offerable(int value) {
    if (value < 0 || value > 0xFF) return false;
    const Tile tile = static_cast<Tile>(value);
    return TileSuit(tile) < s_rule->suitsInPlay && WallRemaining(tile) > 0;
}

void Take(Tile tile) {
    uint8_t *slot = RemainingSlot(tile);
    if (slot == nullptr || *slot == 0) CoreFatal("wall: no copy of tile 0x%04X left to take", tile);
    --*slot;
}

} // namespace

void WallSetRule(int ruleSet) {
    DealReset();
    s_ruleSet = ruleSet == kRuleTaiwan ? kRuleTaiwan : kRuleHongKong;
    s_rule = &kRules[s_ruleSet];
}

int WallRuleSet() { return s_ruleSet; }
const RuleConstants &WallGetRule() { return *s_rule; }

SuitCount &WallGetSuit(int suit) {
    if (suit < 0 || suit >= kSuits) CoreFatal("wall: no suit %d", suit);
    return s_suits[suit];
}

int WallRemaining(Tile tile) {
    const uint8_t *slot = RemainingSlot(tile);
    return slot != nullptr ? *slot : 0;
}

int WallTotal() {
    int total = 0;
    for (const SuitCount &s : s_suits)
        for (int r = 0; r < s.kinds; ++r)
            total += s.remaining[r];
    return total;
}

void WallRefill() {
    for (SuitCount &s : s_suits)
        for (int r = 0; r < 9; ++r)
            s.remaining[r] = r < s.kinds ? s.copies : 0;
}

int WallReset() {
    WallRefill();
    for (Seat &seat : g_seats) {
        EmptySeatTiles(seat);
        seat.riverCount = 0;
    }
    return -1;
}

Tile WallRandomPick(int suits) {
    const Tile tile = PickKind(suits);
    if (tile != kNoTile) Take(tile);
    return tile;
}

void WallDealSeat(int seat) {
    if (seat < 0 || seat >= kSeats) return;
    const int first = s_rule->firstHandSlot;
    for (int i = 0; i < s_rule->tilesDealt; ++i)
        g_seats[seat].hand[first + i] = WallRandomPick(s_rule->suitsInPlay);
}

int WallDeal() {
    int arranged;
    if (g_play.dealPatternHook != 0) {
        g_play.dealPatternHook = 0;
        arranged = DealPatternMenu();
    } else {
        arranged = LuckAssistDecide();
    }
    for (int seat = 0; seat < kSeats; ++seat)
        if (seat != arranged) WallDealSeat(seat);
    return arranged;
}

void WallDealPreset(int seat, int pattern) {
    // A preset the table does not know still leaves the seat a whole (plain) hand.
    if (!DealApplyPattern(seat, pattern)) WallDealSeat(seat);
    for (int s = 0; s < kSeats; ++s)
        if (s != seat) WallDealSeat(s);
    DealSetReplaceCount(3);
    DealReplaceTiles();
    DealSwapTiles();
}

int WallReplaceFlowers() {
    if (s_ruleSet != kRuleTaiwan) return 0;
    const int first = s_rule->firstHandSlot;
    int replaced = 0;
    for (Seat &seat : g_seats) {
        for (int i = first; i < first + s_rule->tilesDealt; ++i) {
            if (!IsFlowerTile(seat.hand[i])) continue;
            FlowerAdd(seat.flowers, seat.hand[i]);
            seat.hand[i] = WallRandomPick(4);
            ++replaced;
        }
    }
    return replaced;
}

Tile WallDraw(int seat) {
    Tile tile = PickKind(s_rule->suitsInPlay);
    if (tile == kNoTile) return kNoTile;
    // An offered tile must be a tile of the wall with a copy left; anything else is refused.
    const int assist = DrawAssistTile();
    if (Offerable(assist)) tile = static_cast<Tile>(assist);
    if (seat == 0 && g_play.tilePickerHook != 0) {
        g_play.tilePickerHook = 0;
        const int picked = DealTilePicker();
        if (Offerable(picked)) tile = static_cast<Tile>(picked);
    }
    Take(tile);
    return tile;
}
