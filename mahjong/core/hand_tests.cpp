#include "mahjong/core/hand_tests.h"

#include <cstring>

#include "mahjong/core/meld_tiles.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/scoring.h"
#include "mahjong/core/wall.h"

Tile HandTileList[kHandTileListSize] = {kNoTile};

namespace {

int s_minPointsSwitch = 0;

// Sets the minimum-points switch for a scope and puts back what it was, so nested tests see their own.
class SwitchScope {
public:
    explicit SwitchScope(int value) : saved_(s_minPointsSwitch) { s_minPointsSwitch = value; }
    ~SwitchScope() { s_minPointsSwitch = saved_; }
    SwitchScope(const SwitchScope &) = delete;
    SwitchScope &operator=(const SwitchScope &) = delete;

private:
    int saved_;
};

// The seat as it will stand once it has declared ready with a discard, for a scope: the waits of that
// hand are won only after the discard, so they score without the seat's "no discard yet" (no heavenly
// or earthly win), with the ready flag, and with the early ready this declaration will set (heavenly
// or earthly ready), exactly as a win on them is paid.
class DeclaredScope {
public:
    explicit DeclaredScope(int seat) : seat_(seat >= 0 && seat < kSeats ? &g_seats[seat] : nullptr) {
        if (seat_ == nullptr) return;
        saved_ = *seat_;
        const bool early = IsEarlyReadyWithNextDiscard(seat);
        seat_->noDiscardYet = 0;
        seat_->ready = 1;
        seat_->earlyReady = early ? 1 : 0;
    }
    ~DeclaredScope() {
        if (seat_ == nullptr) return;
        seat_->noDiscardYet = saved_.noDiscardYet;
        seat_->ready = saved_.ready;
        seat_->earlyReady = saved_.earlyReady;
    }
    DeclaredScope(const DeclaredScope &) = delete;
    DeclaredScope &operator=(const DeclaredScope &) = delete;

private:
    Seat *seat_;
    Seat saved_{};
};

// A list being built; copied into HandTileList when complete.
struct TileList {
    Tile tiles[kHandTileListSize];
    int count = 0;
    void Add(Tile t) {
        if (count < kHandTileListSize - 1) tiles[count++] = t;
    }
    int Publish() const {
        std::memcpy(HandTileList, tiles, sizeof(Tile) * count);
        HandTileList[count] = kNoTile;
        return count;
    }
};

// The greedy split of one suit (n kinds) into pongs and chows: a pong wherever a kind has three or more
// left, else a chow starting there. Exact for counts of at most four.
bool GroupDecomposes(const uint8_t *counts, int n, bool honours) {
    uint8_t c[9];
    std::memcpy(c, counts, n);
    for (int i = 0; i < n; ++i) {
        while (c[i] > 0) {
            if (c[i] >= 3) {
                c[i] -= 3;
            } else {
                if (honours || i + 2 >= n || c[i + 1] == 0 || c[i + 2] == 0) return false;
                --c[i];
                --c[i + 1];
                --c[i + 2];
            }
        }
    }
    return true;
}

// How one group of a hand's counts stands towards a win shape: it splits into sets alone, or into sets
// and the pair (never both: the two leave different remainders over three).
struct GroupShape {
    bool sets = false, setsAndPair = false;
};

// Whether a suit group (nine counts of at most four) splits into sets and one pair. Chows and pongs add
// up to multiples of three in rank sums and the pair adds twice its rank, so only ranks r with
// 2r = (rank sum) mod 3 can be the pair.
bool SuitSplitsWithPair(const uint8_t *group) {
    uint8_t c[9];
    std::memcpy(c, group, 9);
    int rankSum = 0;
    for (int i = 0; i < 9; ++i)
        rankSum += i * c[i];
    for (int i = (2 * rankSum) % 3; i < 9; i += 3) {
        if (c[i] < 2) continue;
        c[i] -= 2;
        const bool ok = GroupDecomposes(c, 9, false);
        c[i] += 2;
        if (ok) return true;
    }
    return false;
}

// The tiles of suit group g modulo three; -1 when a kind of it is held more than four times.
inline int SuitRest(const KindCounts &counts, int g) {
    int sum = 0;
    for (int i = 0; i < 9; ++i) {
        const int v = counts[g * 9 + i];
        if (v > 4) return -1;
        sum += v;
    }
    return sum % 3;
}

// Honours form pongs only: each count 0 or 3, or 2 once for the pair.
inline GroupShape HonourShape(const KindCounts &counts) {
    int pairs = 0;
    for (int k = kFirstWind; k < kKinds; ++k) {
        if (counts[k] == 2)
            ++pairs;
        else if (counts[k] != 0 && counts[k] != 3)
            return {};
    }
    return {pairs == 0, pairs == 1};
}

GroupShape ShapeOfGroup(const KindCounts &counts, int group) {
    if (group == 3) return HonourShape(counts);
    const uint8_t *c = &counts[group * 9];
    switch (SuitRest(counts, group)) {
    case 0:
        return {GroupDecomposes(c, 9, false), false};
    case 2:
        return {false, SuitSplitsWithPair(c)};
    default:
        return {};
    }
}

// A win shape: every group splits, and exactly one of them holds the pair.
bool IsWinOfGroups(const GroupShape (&groups)[4]) {
    int pairs = 0;
    for (const GroupShape &g : groups) {
        if (g.setsAndPair)
            ++pairs;
        else if (!g.sets)
            return false;
    }
    return pairs == 1;
}

bool IsHongKong() { return g_play.ruleSet == kRuleHongKong; }

// Counts of everything the seat has melded: a chow one of each of its kinds, a pong three, a kong four.
void AddMeldCounts(KindCounts &c, int seat) {
    if (seat < 0 || seat >= kSeats) return;
    for (Meld m : g_seats[seat].melds)
        CountMeldTiles(c, m);
}

enum class WaitMode { kAnyWin, kWin, kWinAvailable };

// The shape-only waits of the hand whose win lists are being collected. Scoring each completing tile
// asks for exactly this list (the single-wait test), and nothing it depends on (the slots, the seat's
// melds, the rule set) changes while the tiles are scored, so it is made once per list instead of once
// per tile. Known only for the duration of one collection; nested collections keep their own.
struct KnownWaits {
    Tile slots[16];
    int seat;
    TileList list;
};
const KnownWaits *s_knownWaits = nullptr;

class KnownWaitsScope {
public:
    explicit KnownWaitsScope(const KnownWaits *known) : saved_(s_knownWaits) { s_knownWaits = known; }
    ~KnownWaitsScope() { s_knownWaits = saved_; }
    KnownWaitsScope(const KnownWaitsScope &) = delete;
    KnownWaitsScope &operator=(const KnownWaitsScope &) = delete;

private:
    const KnownWaits *saved_;
};

// Which Hong Kong special hands a hand of 13 tiles might complete with one more tile.
struct SpecialChances {
    bool sevenPairs = false, orphans = false;
    // Whether counts (the hand with the tile added) form a special hand that may still form.
    bool Wins(const KindCounts &counts) const {
        return (sevenPairs && IsSevenPairs(counts)) || (orphans && IsThirteenOrphans(counts));
    }
};

SpecialChances SpecialChancesOf(const KindCounts &hand) {
    SpecialChances chances;
    if (!IsHongKong()) return chances;
    int tiles = 0, pairs = 0, orphanKinds = 0;
    for (uint8_t v : hand) {
        tiles += v;
        pairs += v == 2;
    }
    for (int k : kOrphanKinds)
        orphanKinds += hand[k] > 0;
    // One more tile adds at most one pair.
    chances.sevenPairs = tiles == 13 && pairs >= 6;
    chances.orphans = tiles == 13 && orphanKinds >= 12;
    return chances;
}

// The waits of a 16-slot hand into list; held counts add the seat's melds so a fifth copy is never named.
int CollectWaits(const Tile *hand, int seat, WaitMode mode, TileList &list) {
    KindCounts counts = CountHand(hand, 16);
    KindCounts held = counts;
    AddMeldCounts(held, seat);
    // The Hong Kong special hands take fourteen tiles in the hand; seven pairs wants six pairs and thirteen
    // orphans twelve of its kinds held before the last tile. Both are tested only where they can form.
    const SpecialChances special = SpecialChancesOf(counts);
    // First the complete shapes, which is all the any-win list asks.
    KnownWaits known;
    std::memcpy(known.slots, hand, sizeof known.slots);
    known.seat = seat;
    // A tile changes only its own group: the others are judged once (the same answers as HandIsWinShape).
    GroupShape groups[4];
    for (int g = 0; g < 4; ++g)
        groups[g] = ShapeOfGroup(counts, g);
    bool shapes[kKinds] = {};
    for (int k = 0; k < kKinds; ++k) {
        if (held[k] >= 4) continue;
        ++counts[k];
        GroupShape trial[4] = {groups[0], groups[1], groups[2], groups[3]};
        trial[k / 9] = ShapeOfGroup(counts, k / 9);
        shapes[k] = IsWinOfGroups(trial);
        const bool wins = shapes[k] || special.Wins(counts);
        --counts[k];
        if (wins) known.list.Add(IndexToTile(k));
    }
    if (mode == WaitMode::kAnyWin) {
        for (int i = 0; i < known.list.count; ++i)
            list.Add(known.list.tiles[i]);
        return list.count;
    }
    // The win lists ask the full win test (HandCanWin) of each complete shape: a plain shape wins when
    // the trial scoring reaches the minimum tai (or the switch waives it), a Hong Kong special hand always.
    KnownWaitsScope scope(&known);
    for (int i = 0; i < known.list.count; ++i) {
        const Tile tile = known.list.tiles[i];
        if (mode == WaitMode::kWinAvailable && WallRemaining(tile) == 0) continue;
        const int k = TileToIndex(tile);
        bool wins = shapes[k] && (s_minPointsSwitch != 0 || HandMinPoints(seat, hand, tile) != 0);
        if (!wins) {
            ++counts[k];
            wins = special.Wins(counts);
            --counts[k];
        }
        if (wins) list.Add(tile);
    }
    return list.count;
}

bool HeldTile(const Tile *hand17, Tile t) {
    for (int i = 0; i < kHandSlots; ++i)
        if (hand17[i] == t) return true;
    return false;
}

// The waits of the hand in the mode, published into HandTileList, with the minimum-points switch set
// to `minPointsSwitch` while they are collected.
int PublishWaits(const Tile *hand, int seat, WaitMode mode, int minPointsSwitch) {
    SwitchScope scope(minPointsSwitch);
    TileList list;
    CollectWaits(hand, seat, mode, list);
    return list.Publish();
}

} // namespace

KindCounts CountHand(const Tile *slots, int n) {
    KindCounts c{};
    for (int i = 0; i < n; ++i) {
        const int k = PlayingIndex(slots[i]);
        if (k >= 0 && c[k] < 255) ++c[k];
    }
    return c;
}

int HandDecompose(const KindCounts &counts) {
    // Sets take three tiles of one group, so a group whose count is not a multiple of three cannot split;
    // honours form pongs only. Both are checked before any split is tried.
    for (int g = 0; g < 3; ++g)
        if (SuitRest(counts, g) != 0) return 0;
    if (!HonourShape(counts).sets) return 0;
    for (int g = 0; g < 3; ++g)
        if (!GroupDecomposes(&counts[g * 9], 9, false)) return 0;
    return 1;
}

int HandIsWinShape(const KindCounts &counts) {
    // Every set takes three tiles, so the pair's group is the one group whose size leaves 2 over three;
    // the other groups must split alone. The cheap tests on every group come before any split.
    int pairGroup = -1;
    for (int g = 0; g < 3; ++g) {
        const int rest = SuitRest(counts, g);
        if (rest < 0 || rest == 1) return 0;
        if (rest == 2) {
            if (pairGroup >= 0) return 0;
            pairGroup = g;
        }
    }
    const GroupShape honours = HonourShape(counts);
    if (!honours.sets && !honours.setsAndPair) return 0;
    if (honours.setsAndPair == (pairGroup >= 0)) return 0;
    for (int g = 0; g < 3; ++g)
        if (g != pairGroup && !GroupDecomposes(&counts[g * 9], 9, false)) return 0;
    return pairGroup < 0 || SuitSplitsWithPair(&counts[pairGroup * 9]) ? 1 : 0;
}

bool IsSevenPairs(const KindCounts &counts) {
    int pairs = 0, tiles = 0;
    for (uint8_t v : counts) {
        if (v == 2) ++pairs;
        tiles += v;
    }
    return pairs == 7 && tiles == 14;
}

bool IsThirteenOrphans(const KindCounts &counts) {
    int doubled = 0, tiles = 0;
    for (int k : kOrphanKinds) {
        if (counts[k] == 0) return false;
        if (counts[k] >= 2) ++doubled;
        tiles += counts[k];
    }
    int all = 0;
    for (uint8_t v : counts)
        all += v;
    return doubled == 1 && tiles == 14 && all == 14;
}

int HandMinPoints(int seat, const Tile *hand, Tile tile) {
    if (seat < 0 || seat >= kSeats || !IsPlayingTile(tile)) return 0;
    Seat &s = g_seats[seat];
    Tile saved[kHandSlots], trial[16];
    std::memcpy(saved, s.hand, sizeof saved);
    std::memcpy(trial, hand, sizeof trial);
    std::memcpy(s.hand, trial, sizeof trial);
    ScoreTrial(seat, tile);
    std::memcpy(s.hand, saved, sizeof saved);
    return ScoreTotal() >= g_play.minimumTai ? 1 : 0;
}

int HandCanWin(int seat, const Tile *hand, Tile tile) {
    const int k = PlayingIndex(tile);
    if (k < 0) return 0;
    KindCounts c = CountHand(hand, 16);
    ++c[k];
    if (HandIsWinShape(c) && (s_minPointsSwitch != 0 || HandMinPoints(seat, hand, tile) != 0)) return 1;
    if (IsHongKong() && (IsSevenPairs(c) || IsThirteenOrphans(c))) return 1;
    return 0;
}

int HandCanWinShape(const Tile *hand, Tile tile) {
    const int k = PlayingIndex(tile);
    if (k < 0) return 0;
    KindCounts c = CountHand(hand, 16);
    ++c[k];
    if (HandIsWinShape(c)) return 1;
    return IsHongKong() && (IsSevenPairs(c) || IsThirteenOrphans(c)) ? 1 : 0;
}

int HandCanPong(const Tile *hand, Tile tile) {
    const int k = PlayingIndex(tile);
    return k >= 0 && CountHand(hand, 16)[k] >= 2 ? 1 : 0;
}

int HandCanKong(const Tile *hand, Tile tile) {
    const int k = PlayingIndex(tile);
    return k >= 0 && CountHand(hand, 16)[k] >= 3 ? 1 : 0;
}

int HandChowOptions(const Tile *hand17, Tile tile) {
    if (!IsPlayingTile(tile) || TileSuit(tile) >= kSuitHonours) return 0;
    const int r = TileRank(tile);
    int mask = 0;
    if (r >= 2 && HeldTile(hand17, tile - 2) && HeldTile(hand17, tile - 1)) mask |= 1;
    if (r >= 1 && r <= 7 && HeldTile(hand17, tile - 1) && HeldTile(hand17, tile + 1)) mask |= 2;
    if (r <= 6 && HeldTile(hand17, tile + 1) && HeldTile(hand17, tile + 2)) mask |= 4;
    return mask;
}

int HandKongCandidates(int seat) {
    TileList list;
    if (seat >= 0 && seat < kSeats) {
        const Seat &s = g_seats[seat];
        const KindCounts c = CountHand(s.hand, kHandSlots);
        for (int k = 0; k < kKinds; ++k)
            if (c[k] == 4) list.Add(IndexToTile(k));
        for (Meld m : s.melds) {
            if (m == kNoMeld) break;
            if (MeldKind(m) != kMeldPong || m == s.lastPong) continue;
            const int k = PlayingIndex(MeldTile(m));
            if (k >= 0 && c[k] > 0) list.Add(MeldTile(m));
        }
    }
    return list.Publish();
}

int HandAddKongCheck(int seat, Tile tile, int *slot) {
    if (seat < 0 || seat >= kSeats) return 0;
    const Seat &s = g_seats[seat];
    for (int i = 0; i < kMeldSlots; ++i) {
        const Meld m = s.melds[i];
        if (m == kNoMeld) break;
        if (MeldKind(m) == kMeldPong && MeldTile(m) == (tile & 0xFF)) {
            HandTileList[0] = tile;
            HandTileList[1] = kNoTile;
            if (slot != nullptr) *slot = i;
            return 1;
        }
    }
    return 0;
}

int HandWaitsAny(const Tile *hand, int seat) {
    const KnownWaits *known = s_knownWaits;
    if (known != nullptr && known->seat == seat && std::memcmp(known->slots, hand, sizeof known->slots) == 0)
        return known->list.Publish();
    return PublishWaits(hand, seat, WaitMode::kAnyWin, 1);
}

int HandWaits(int seat, const Tile *hand) { return PublishWaits(hand, seat, WaitMode::kWin, 0); }

int HandWaitsAvailable(int seat, const Tile *hand) { return PublishWaits(hand, seat, WaitMode::kWinAvailable, 0); }

int HandWaitsOnceDiscarded(int seat, const Tile *hand, bool availableOnly) {
    DeclaredScope declared(seat);
    return PublishWaits(hand, seat, availableOnly ? WaitMode::kWinAvailable : WaitMode::kWin, 0);
}

int CountsWaits(const KindCounts &counts) {
    TileList list;
    KindCounts c = counts;
    for (int k = 0; k < kKinds; ++k) {
        if (c[k] >= 4) continue;
        ++c[k];
        if (HandIsWinShape(c)) list.Add(IndexToTile(k));
        --c[k];
    }
    return list.Publish();
}

int HandReadyDiscard(int seat) {
    if (seat < 0 || seat >= kSeats) return 0;
    SwitchScope off(0);
    DeclaredScope declared(seat);
    Tile hand[16];
    std::memcpy(hand, g_seats[seat].hand, sizeof hand);
    const Tile drawn = g_seats[seat].hand[kDrawnSlot];
    // The list starts with the tile whose discard leaves the hand waiting, then the waits.
    TileList list;
    list.Add(drawn);
    int waits = CollectWaits(hand, seat, WaitMode::kWin, list) - 1;
    for (int i = 0; waits == 0 && i < 16; ++i) {
        if (hand[i] == kNoTile) continue;
        Tile trial[16];
        std::memcpy(trial, hand, sizeof trial);
        trial[i] = drawn;
        list.count = 0;
        list.Add(hand[i]);
        waits = CollectWaits(trial, seat, WaitMode::kWin, list) - 1;
    }
    if (waits == 0) {
        HandTileList[0] = kNoTile;
        return 0;
    }
    list.Publish();
    return waits;
}

int AiDiscardBetween(int claimer, int discarder, Tile tile) {
    claimer = SeatMod(claimer);
    for (int s = SeatMod(discarder - 1); s != claimer; s = SeatMod(s - 1)) {
        const Seat &seat = g_seats[s];
        if (seat.riverCount > 0 && seat.riverCount <= kRiverSlots &&
            (seat.river[seat.riverCount - 1] & 0xFF) == (tile & 0xFF))
            return 1;
    }
    return 0;
}

int AiCanClaim(int claimer, int discarder, Tile tile) {
    if (claimer < 0 || claimer >= kSeats) return 0;
    const Seat &s = g_seats[claimer];
    const bool blocked = AiDiscardBetween(claimer, discarder, tile) != 0;
    if (HandCanWin(claimer, s.hand, tile) && !blocked) return 1;
    if (s.ready != 0) return 0;
    if ((HandCanKong(s.hand, tile) || HandCanPong(s.hand, tile)) && !blocked) return 1;
    return claimer == SeatMod(discarder + 1) ? 1 : 0;
}

int AiMeldsAllType3(int seat) {
    if (seat < 0 || seat >= kSeats) return 0;
    for (Meld m : g_seats[seat].melds)
        if (m != kNoMeld && MeldKind(m) != kMeldConcealedKong) return 0;
    return 1;
}
