/*
 * Arranges a seat's dealt tiles into a chosen pattern by writing tiles straight into the seat's
 * hand slots, taking each placed copy out of the wall counts. `DealGenerate` picks a generator by
 * pattern index; each generator places set starts, runs, pairs or fills through `Target`, drawing
 * kinds at random until one qualifies and falling back to a scan. The luck assist scores each
 * seat's money against points per tai, picks the lowest score, rolls against a threshold and
 * generates a pattern from the rule set's tables. It then replaces and swaps tiles to blur the
 * pattern. A draw assist offers seat 0 a tile that completes a gap or a pair, and a menu path lets
 * the player pick a pattern through screen hooks.
 */
#include "mahjong/core/arranged_deal.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "mahjong/core/hand_ops.h"
#include "mahjong/core/hand_tests.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/random.h"
#include "mahjong/core/stats.h"
#include "mahjong/core/wall.h"
#include "platform/text/big5.h"

namespace {

// Tries of a "drawn again" loop before it falls back to scanning the kinds. A full wall ends every loop
// in a few tries; the bound only matters on a wall that is not full.
constexpr int kTries = 256;

// This is how many of the target seat's slots `DealReplaceTiles` exchanges for wall tiles;
// `DealSetReplaceCount` keeps it in 0 .. 255.
int s_replaceCount = 0;
int s_targetSeat = -1; // the seat arranged last, -1 none

// Holds the luck assist's last decision. `seat` is 4 whenever no deal is arranged. `kind` and
// `code` choose the pattern through `DealPatternFor`, `active` marks the current deal as arranged,
// and `scores` holds each seat's money score.
struct LuckState {
    int seat = 4;
    int kind = 0;
    int code = 0;
    int active = 0;
    int scores[kSeats] = {};
} s_luck;

int NoPattern() { return -1; }
int NoPick() { return -1; }
// Both default hooks answer -1. A menu row of -1 maps to `DealPattern::Count`, so an unset menu
// acts like choosing to leave.
DealPatternMenuHook s_patternMenu = NoPattern;
DealTilePickerHook s_tilePicker = NoPick;

int Roll1024() { return Random() % 1024; }
// True on rolls up to 512, which is 513 of the 1024 values rather than an even split.
bool CoinHigh() { return Roll1024() <= 512; }

// A writable reference to the wall's remaining count for the tile's kind; decrementing it takes
// one copy out of the wall.
uint8_t &Left(Tile t) { return WallGetSuit(TileSuit(t)).remaining[TileRank(t)]; }
// A kind is untouched while its remaining count equals the suit's copies. A kind that has already
// been placed therefore never qualifies again, which keeps the groups of one generator apart.
bool Untouched(Tile t) { return IsPlayingTile(t) && WallRemaining(t) == WallGetSuit(TileSuit(t)).copies; }

// The first playing kind that `ok` accepts, else the first with a copy left, else 1m.
template <class Ok> Tile ScanKinds(Ok ok) {
    for (int k = 0; k < kKinds; ++k)
        if (ok(IndexToTile(k))) return IndexToTile(k);
    for (int k = 0; k < kKinds; ++k)
        if (WallRemaining(IndexToTile(k)) > 0) return IndexToTile(k);
    // When the wall holds nothing, suit 0 rank 0 comes back, and `Target::Put` then swaps it for a
    // random pick because no copy remains.
    return MakeTile(0, 0);
}

// draw() until ok() accepts, at most kTries times; then the first kind ok() accepts.
template <class Draw, class Ok> Tile DrawUntil(Draw draw, Ok ok) {
    for (int i = 0; i < kTries; ++i) {
        const Tile t = draw();
        if (ok(t)) return t;
    }
    return ScanKinds(ok);
}

// A kind of a random suit 0 .. suits-1: the suit drawn once, the rank drawn again until untouched.
Tile RandomSuitKind(int suits) {
    // The suit is fixed before the loop and `ok` demands it. If every kind of that suit is
    // touched, the scan's second pass may return a kind of another suit.
    const int suit = Random() % suits;
    const int kinds = WallGetSuit(suit).kinds;
    return DrawUntil([&] { return MakeTile(suit, Random() % kinds); },
                     [&](Tile t) { return TileSuit(t) == suit && Untouched(t); });
}

// An untouched kind with suit and rank drawn again together: suit `rand % suits`, then rank `rand %
// ranks` (0: the suit's kinds); rank first when asked.
Tile WholeKind(int suits, int ranks, bool rankFirst) {
    // `rankFirst` only changes the order of the two `Random()` calls, so the same generator state
    // yields a different kind.
    return DrawUntil(
        [&] {
            int suit, rank;
            if (rankFirst) {
                rank = Random() % ranks;
                suit = Random() % suits;
            } else {
                suit = Random() % suits;
                rank = Random() % (ranks > 0 ? ranks : WallGetSuit(suit).kinds);
            }
            return MakeTile(suit, rank);
        },
        [&](Tile t) { return TileSuit(t) < suits && Untouched(t); });
}

// An untouched honour among ranks first .. first + n - 1 (winds 0, 4; dragons 4, 3).
Tile HonourOf(int first, int n) {
    return DrawUntil([&] { return MakeTile(kSuitHonours, first + Random() % n); },
                     [&](Tile t) {
                         return TileSuit(t) == kSuitHonours && TileRank(t) >= first && TileRank(t) < first + n &&
                                Untouched(t);
                     });
}
Tile Dragon() { return HonourOf(4, 3); }
Tile Wind() { return HonourOf(0, 4); }

// An untouched kind of one suit whose rank comes from `ranks`, rank and suit drawn again together.
Tile ChosenRanks(const int *ranks, int n, bool anySuit, int suit) {
    return DrawUntil(
        [&] {
            const int rank = ranks[Random() % n];
            return MakeTile(anySuit ? Random() % 3 : suit, rank);
        },
        [&](Tile t) {
            // Suits above 2 are rejected, so honours never qualify even when their rank appears in
            // the list.
            if (!Untouched(t) || TileSuit(t) > 2 || (!anySuit && TileSuit(t) != suit)) return false;
            return std::find(ranks, ranks + n, TileRank(t)) != ranks + n;
        });
}

// The target seat's dealt slots, counted from the first dealt slot.
class Target {
public:
    // Slots are offsets from the rule's first hand slot, read once at construction. `seat_` refers
    // directly into `g_seats`.
    explicit Target(int seat)
        : seat_(g_seats[seat]), first_(WallGetRule().firstHandSlot), dealt_(WallGetRule().tilesDealt) {}
    int Dealt() const { return dealt_; }
    // Places a copy of the tile; a tile the wall no longer holds is replaced by a random pick of suits 0-3.
    void Put(int slot, Tile t) {
        // Slots outside 0 .. dealt-1 are ignored; this is how `Repeat`, `Run` and `Pairs` clip at
        // the end of the hand.
        if (slot < 0 || slot >= dealt_) return;
        if (WallRemaining(t) > 0) {
            --Left(t);
        } else {
            // When the wall is out of this kind, `WallRandomPick(4)` supplies the tile; this
            // branch does not decrement `Left` itself.
            t = WallRandomPick(4);
        }
        seat_.hand[first_ + slot] = t;
    }
    // A set start: the tile in `count` slots from `slot` (clipped at the last dealt slot).
    void Repeat(int slot, int count, Tile t) {
        for (int i = 0; i < count; ++i)
            Put(slot + i, t);
    }
    // A run of three from the tile.
    void Run(int slot, Tile t) {
        // Adds 0, 1 and 2 to the tile value, so the three ranks must lie within one suit.
        // `OpenOneSuit` and `GenSameRunThreeSuits` draw the first rank at most 6.
        for (int i = 0; i < 3; ++i)
            Put(slot + i, static_cast<Tile>(t + i));
    }
    // Places `ranks` consecutive pairs. For example, slot 0, tile t and ranks 3 fill slots 0-5
    // with t, t, t+1, t+1, t+2, t+2.
    void Pairs(int slot, Tile t, int ranks) {
        for (int i = 0; i < ranks; ++i) {
            Put(slot + 2 * i, static_cast<Tile>(t + i));
            Put(slot + 2 * i + 1, static_cast<Tile>(t + i));
        }
    }
    // Every slot from `slot` on gets a tile of its own draw.
    template <class Draw> void Fill(int slot, Draw draw) {
        for (int i = slot; i < dealt_; ++i)
            Put(i, draw());
    }
    // Set starts at `from`, from + step ... before `end` (-1: the last dealt slot), each repeated up to the
    // next.
    template <class Draw> void Starts(int from, int step, Draw draw, int end = -1) {
        // For example, `Starts(0, 3, Dragon, 9)` places three-tile starts at 0, 3 and 6 and stops
        // before 9. With `end` left at -1 and 14 dealt, the start at 12 gets min(3, 14 - 12) = 2
        // slots.
        if (end < 0 || end > dealt_) end = dealt_;
        for (int s = from; s < end; s += step)
            Repeat(s, std::min(step, end - s), draw());
    }

private:
    Seat &seat_;
    int first_;
    int dealt_;
};

void GenLittleDragons(Target &g) {
    // Placing a dragon makes its kind touched, so each later `Dragon()` draw gets a different
    // dragon.
    g.Repeat(0, 3, Dragon());
    g.Repeat(3, 3, Dragon());
    g.Repeat(6, 2, Dragon());
    g.Fill(8, [] { return RandomSuitKind(3); });
}

void GenBigDragons(Target &g) {
    g.Starts(0, 3, Dragon, 9);
    g.Fill(9, [] { return RandomSuitKind(3); });
}

void GenLittleWinds(Target &g) {
    for (int s = 0; s < 9; s += 3)
        g.Repeat(s, 3, Wind());
    g.Repeat(9, 2, Wind());
    g.Fill(11, [] { return RandomSuitKind(3); });
}

void GenBigWinds(Target &g) {
    // The four winds are placed by rank 0 .. 3 rather than drawn, so all four appear; `Put`
    // substitutes for any kind the wall has run out of.
    for (int w = 0; w < 4; ++w)
        g.Repeat(3 * w, 3, MakeTile(kSuitHonours, w));
    g.Fill(12, [] { return RandomSuitKind(3); });
}

void GenSevenPairs(Target &g) {
    // Pairs run over every dealt slot, and each pair is a kind not touched before.
    g.Starts(0, 2, [] { return RandomSuitKind(4); });
}

void GenThirteenOrphans(Target &g) {
    static constexpr Tile kOrder[13] = {0x08, 0x00, 0x18, 0x10, 0x28, 0x20, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36};
    for (int i = 0; i < 13; ++i)
        g.Put(i, kOrder[i]);
    // Slots from 13 on take random untouched kinds of suits 0-3.
    g.Fill(13, [] { return RandomSuitKind(4); });
}

// The two identical-chow pairs of 雙龍抱 in slots 0-11: two different suits.
void TwinChowPairs(Target &g) {
    // Ranks 0 .. 6 keep each chow inside its suit. `b` is redrawn up to `kTries` times and then
    // forced to the next suit, so the two halves always differ in suit.
    const int a = Random() % 3;
    g.Pairs(0, MakeTile(a, Random() % 7), 3);
    int b = Random() % 3;
    for (int i = 0; i < kTries && b == a; ++i)
        b = Random() % 3;
    if (b == a) b = (a + 1) % 3;
    g.Pairs(6, MakeTile(b, Random() % 7), 3);
}

void GenTwinChows(Target &g) {
    TwinChowPairs(g);
    g.Fill(12, [] { return WholeKind(4, 9, false); });
}

void GenTwinChowsStory(Target &g) {
    TwinChowPairs(g);
    g.Fill(12, [] { return WholeKind(3, 9, true); });
}

void GenThreeNumbers(Target &g) {
    const int length = CoinHigh() ? 6 : 3;
    const Tile first = WholeKind(3, 9, false);
    g.Repeat(0, 3, first);
    bool dragons = CoinHigh();
    if (length == 6) {
        const Tile second =
            DrawUntil([] { return MakeTile(Random() % 3, Random() % 9); },
                      [&](Tile t) { return TileSuit(t) < 3 && Untouched(t) && TileRank(t) != TileRank(first); });
        g.Repeat(3, 3, second);
        // With two triplets the coin is tossed again, and only this second result decides the
        // honour groups.
        dragons = CoinHigh();
    }
    for (int s = length; s < g.Dealt(); s += 3) {
        // Starts before slot 6 take dragons when `dragons` is set, and later starts take the other
        // group. For example, length 3 with `dragons` true gives dragons at 3 and winds at 6, 9
        // and on.
        const bool group = s >= 6 ? !dragons : dragons;
        g.Repeat(s, 3, group ? Dragon() : Wind());
    }
}

void GenFourConsecutive(Target &g) {
    const int suit = Random() % 3;
    // `c` is 1 .. 5, so the four triplets take ranks c .. c+3, which reach at most 8.
    const int c = 1 + Random() % 5;
    for (int i = 0; i < 4; ++i)
        g.Repeat(3 * i, 3, MakeTile(suit, c + i));
    // `WholeKind(4, 0, false)` draws any suit 0-3 and takes the rank range from that suit's kinds.
    g.Fill(12, [] { return WholeKind(4, 0, false); });
}

void GenAllHonours(Target &g) {
    g.Fill(0, [] {
        return DrawUntil([] { return MakeTile(kSuitHonours, Random() % 7); },
                         [](Tile t) { return TileSuit(t) == kSuitHonours && WallRemaining(t) > 1; });
    });
}

void GenStraight(Target &g) {
    const int suit = Random() % 3;
    for (int r = 0; r < 9; ++r)
        g.Put(r, MakeTile(suit, r));
    g.Starts(9, 3, [] { return WholeKind(4, 0, false); });
}

// 清一色 and 混一色 open alike: suit S, length L (3 or 6), runs from ranks a and b of S in slots 0 .. L-1.
struct OneSuitOpening {
    int suit;
    int length;
};
OneSuitOpening OpenOneSuit(Target &g) {
    OneSuitOpening o;
    o.suit = Random() % 3;
    o.length = CoinHigh() ? 6 : 3;
    const int a = Random() % 3;
    // `a + 2` reaches at most 4 and `b` is at least 4, so two runs meet at rank 4 at most.
    const int b = 4 + Random() % 3;
    g.Run(0, MakeTile(o.suit, a));
    if (o.length == 6) g.Run(3, MakeTile(o.suit, b));
    return o;
}

void GenOneSuit(Target &g) {
    const OneSuitOpening o = OpenOneSuit(g);
    const bool taiwan = WallRuleSet() == kRuleTaiwan;
    for (int s = o.length; s < g.Dealt(); s += 3) {
        // For example, with 16 dealt and length 6, starts fall at 6, 9, 12 and 15 with counts 3,
        // 3, 3 and 1. Under Taiwan rules the last start still needs 2 copies.
        const int count = std::min(3, g.Dealt() - s);
        // Taiwan rules take a kind the runs have used: a start needs as many copies as it places (a single
        // start two, so the last tile can still pair).
        const int need = std::max(2, count);
        const Tile t = DrawUntil([&] { return MakeTile(o.suit, Random() % 9); },
                                 [&](Tile k) {
                                     if (TileSuit(k) != o.suit || !IsPlayingTile(k)) return false;
                                     return taiwan ? WallRemaining(k) >= need : Untouched(k);
                                 });
        g.Repeat(s, count, t);
    }
}

void GenOneSuitHonours(Target &g) {
    const OneSuitOpening o = OpenOneSuit(g);
    // `change` is where the last `length` slots switch to honours. With 16 dealt and length 3,
    // change is 13: suit kinds are drawn at 3, 6, 9 and 12, and honours at 13 and 15, so slot 12
    // holds a lone suit tile.
    const int change = g.Dealt() - o.length;
    int suit = o.suit;
    Tile current = kNoTile;
    for (int i = o.length; i < g.Dealt(); ++i) {
        if (i == change) suit = kSuitHonours;
        if (i == change || (i - o.length) % 3 == 0) {
            const int kinds = WallGetSuit(suit).kinds;
            current = DrawUntil([&] { return MakeTile(suit, Random() % kinds); },
                                [&](Tile t) { return TileSuit(t) == suit && Untouched(t); });
        }
        g.Put(i, current);
    }
}

void GenFourPongs(Target &g) {
    // Each triplet draws its own untouched kind from suits 0-3, and each filler slot draws again,
    // so no two groups share a kind.
    for (int s = 0; s < 12; s += 3)
        g.Repeat(s, 3, RandomSuitKind(4));
    g.Fill(12, [] { return RandomSuitKind(4); });
}

void GenFivePongs(Target &g) {
    for (int s = 0; s < 15; s += 3)
        g.Repeat(s, 3, RandomSuitKind(4));
    g.Fill(15, [] { return RandomSuitKind(4); });
}

void GenSameRunThreeSuits(Target &g) {
    // `c` in 0 .. 6 gives one run per suit 0-2 at the same ranks, followed by a rank-first triplet
    // at slot 9 and single draws.
    const int c = Random() % 7;
    for (int suit = 0; suit < 3; ++suit)
        g.Run(3 * suit, MakeTile(suit, c));
    g.Repeat(9, 3, WholeKind(3, 9, true));
    g.Fill(12, [] { return WholeKind(3, 9, true); });
}

void GenFourKongs(Target &g) {
    // Four-tile starts over the whole hand (0-3, 4-7, …), each an untouched kind.
    g.Starts(0, 4, [] { return RandomSuitKind(4); });
}

void GenThreeColourPongs(Target &g) {
    // One rank `r` is shared by the triplets of all three number suits.
    const int r = Random() % 9;
    for (int suit = 0; suit < 3; ++suit)
        g.Repeat(3 * suit, 3, MakeTile(suit, r));
    g.Run(9, WholeKind(3, 7, true));
    g.Fill(12, [] { return WholeKind(3, 7, true); });
}

void GenPongs258(Target &g) {
    static constexpr int kRanks[3] = {1, 4, 7};
    // Triplet starts are drawn only from the listed ranks of suits 0-2.
    g.Starts(0, 3, [] { return ChosenRanks(kRanks, 3, true, 0); });
}

void GenAllTerminals(Target &g) {
    static constexpr int kRanks[2] = {0, 8};
    g.Starts(0, 3, [] { return ChosenRanks(kRanks, 2, true, 0); });
}

void GenNineGates(Target &g) {
    const int suit = Random() % 3;
    // The rank follows the slot: slots 0-2 take rank 0, slots 3-9 take ranks 1-7 and later slots
    // take 8. For example, slot 9 gets 7 and slot 12 gets 8.
    for (int i = 0; i < g.Dealt(); ++i)
        g.Put(i, MakeTile(suit, i < 3 ? 0 : (i <= 9 ? i - 2 : 8)));
}

void GenAllGreen(Target &g) {
    static constexpr int kRanks[5] = {1, 2, 3, 5, 7};
    g.Starts(0, 3, [] { return ChosenRanks(kRanks, 5, false, 2); });
}

using Generator = void (*)(Target &);
// Indexed by `DealPattern` value, so its order must follow the enum's; `DealGenerate` checks the
// index against `DealPattern::Count`.
constexpr Generator kGenerators[static_cast<int>(DealPattern::Count)] = {
    GenLittleDragons,   GenBigDragons,        GenLittleWinds,    GenBigWinds,         GenSevenPairs,
    GenThirteenOrphans, GenTwinChows,         GenTwinChowsStory, GenThreeNumbers,     GenFourConsecutive,
    GenAllHonours,      GenStraight,          GenOneSuit,        GenOneSuitHonours,   GenFourPongs,
    GenFivePongs,       GenSameRunThreeSuits, GenFourKongs,      GenThreeColourPongs, GenPongs258,
    GenAllTerminals,    GenNineGates,         GenAllGreen,
};

using P = DealPattern;

// The luck assist's pattern tables: codes 0 .. n-2, then the entry every other code takes.
struct PatternList {
    const P *entries;
    int count;
};
constexpr P kHkMild[] = {P::LittleDragons, P::SevenPairs, P::OneSuit, P::TwinChows, P::ThreeNumbers, P::FourPongs};
constexpr P kHkStrong[] = {P::LittleWinds,     P::BigDragons, P::ThirteenOrphans,
                           P::FourConsecutive, P::AllHonours, P::BigWinds};
constexpr P kTwMild[] = {P::LittleDragons, P::OneSuitHonours, P::FourPongs};
constexpr P kTwStrong[] = {P::OneSuit, P::FivePongs, P::BigDragons, P::LittleWinds, P::BigWinds};

PatternList ListFor(int ruleSet, int kind) {
    // Kind 2 and above selects the strong list and lower kinds the mild one.
    const bool strong = kind >= 2;
    if (ruleSet == kRuleTaiwan) return strong ? PatternList{kTwStrong, 5} : PatternList{kTwMild, 3};
    return strong ? PatternList{kHkStrong, 6} : PatternList{kHkMild, 6};
}

// Read by `DealStoryPattern` and `DealApplyPattern` at indexes 0 .. 19; `FivePongs` appears twice.
constexpr P kStory[20] = {
    P::FourKongs,  P::BigWinds,       P::FourConsecutive, P::ThirteenOrphans,   P::ThreeColourPongs,
    P::BigDragons, P::TwinChowsStory, P::Pongs258,        P::FivePongs,         P::AllTerminals,
    P::NineGates,  P::AllHonours,     P::AllGreen,        P::LittleDragons,     P::FivePongs,
    P::FourPongs,  P::SevenPairs,     P::LittleWinds,     P::SameRunThreeSuits, P::OneSuit,
};

struct MenuRow {
    const char *text;
    P pattern;
};
// The last row of each menu maps to `DealPattern::Count`, which `DealPatternMenu` treats as
// leaving without arranging.
constexpr MenuRow kHkMenu[] = {
    {"小三元", P::LittleDragons},   {"七對子", P::SevenPairs}, {"清一色", P::OneSuit},
    {"雙龍抱", P::TwinChows},       {"三數", P::ThreeNumbers}, {"四暗刻", P::FourPongs},
    {"小四喜", P::LittleWinds},     {"大三元", P::BigDragons}, {"十三么", P::ThirteenOrphans},
    {"四連刻", P::FourConsecutive}, {"字一色", P::AllHonours}, {"大四喜", P::BigWinds},
    {"一條龍", P::Straight},        {"test", P::AllGreen},     {"(離開)", P::Count},
};
constexpr MenuRow kTwMenu[] = {
    {"小三元", P::LittleDragons}, {"混一色", P::OneSuitHonours}, {"四暗刻", P::FourPongs},
    {"清一色", P::OneSuit},       {"五暗刻", P::FivePongs},      {"大三元", P::BigDragons},
    {"小四喜", P::LittleWinds},   {"大四喜", P::BigWinds},       {"(離開)", P::Count},
};

std::pair<const MenuRow *, int> Menu() {
    if (WallRuleSet() == kRuleTaiwan) return {kTwMenu, static_cast<int>(std::size(kTwMenu))};
    return {kHkMenu, static_cast<int>(std::size(kHkMenu))};
}

// Neither assist acts above level 5, nor in a network match.
bool AssistsOff() { return g_play.level > 5 || IsNetworkMatch(); }

// The deal now starting is not the luck assist's.
void NotArranged() {
    s_luck.active = 0;
    s_luck.seat = 4;
    StatsAssignClear();
}

// A score of 100 means money at or above 100 tai; each whole tai of deficit costs 2 points. For
// example, perTai 10 and money 600 give deficit 400 → 40 tai → (50-40)*2 = 20, and a deficit of 50
// tai or more gives 0.
int SeatScore(int64_t money, int64_t perTai) {
    const int64_t deficit = 100 * perTai - money;
    if (deficit <= 0) return 100;
    const int64_t score = (50 - deficit / perTai) * 2;
    return static_cast<int>(std::clamp<int64_t>(score, 0, 100));
}

// Out of 1024: the chance that the assist acts on a seat score of 1-99.
int ActThreshold(int score) {
    // Higher scores get smaller chances: 91-99 acts on 204 of 1024 rolls, while 60 or below acts
    // on 922.
    if (score >= 91) return 204;
    if (score >= 81) return 409;
    if (score >= 71) return 614;
    if (score >= 61) return 819;
    return 922;
}

} // namespace

void DealReset() {
    StatsReset();
    StatsEnable();
}

void DealGenerate(int seat, DealPattern pattern) {
    // Bad seats and indexes are ignored before `s_targetSeat` is set, so the last arranged seat
    // stays in place for replacing and swapping.
    if (seat < 0 || seat >= kSeats) return;
    const int index = static_cast<int>(pattern);
    if (index < 0 || index >= static_cast<int>(DealPattern::Count)) return;
    s_targetSeat = seat;
    Target target(seat);
    kGenerators[index](target);
}

DealPattern DealPatternFor(int kind, int code) {
    const PatternList list = ListFor(WallRuleSet(), kind);
    // For example, Hong Kong kind 1 takes codes 0 .. 4 from the mild list directly, and codes 5 ..
    // 9 all fall to the last entry, `FourPongs`.
    return code >= 0 && code < list.count - 1 ? list.entries[code] : list.entries[list.count - 1];
}

// Indexes outside 0 .. 19 fall back to entry 0.
DealPattern DealStoryPattern(int index) { return kStory[index >= 0 && index < 20 ? index : 0]; }

bool DealApplyPattern(int seat, int index) {
    // `NotArranged` runs before the range check, so even a refused index clears the luck assist's
    // state.
    NotArranged();
    if (seat < 0 || seat >= kSeats || index < 0 || index >= 20) return false;
    DealGenerate(seat, kStory[index]);
    return true;
}

void DealSetReplaceCount(int n) { s_replaceCount = std::clamp(n, 0, 255); }
int DealReplaceCount() { return s_replaceCount; }

// Each round returns a slot's tile to the wall and puts a wall tile in its place. Slots are drawn
// from the first tilesDealt-5 only, so the last five dealt slots are never replaced.
void DealReplaceTiles() {
    if (s_targetSeat < 0) return;
    const RuleConstants &rule = WallGetRule();
    Seat &seat = g_seats[s_targetSeat];
    for (int n = 0; n < s_replaceCount; ++n) {
        Tile &slot = seat.hand[rule.firstHandSlot + Random() % (rule.tilesDealt - 5)];
        // The copies check keeps the count from rising above the suit's copies.
        if ((IsPlayingTile(slot) || IsFlowerTile(slot)) && Left(slot) < WallGetSuit(TileSuit(slot)).copies)
            ++Left(slot);
        const Tile t = DrawUntil(
            [] {
                const int suit = Random() % 4;
                return MakeTile(suit, Random() % WallGetSuit(suit).kinds);
            },
            [](Tile k) { return IsPlayingTile(k) && WallRemaining(k) >= 2; });
        if (WallRemaining(t) > 0) {
            --Left(t);
            slot = t;
        } else {
            slot = WallRandomPick(4);
        }
    }
}

void DealSwapTiles() {
    if (s_targetSeat < 0) return;
    const RuleConstants &rule = WallGetRule();
    Tile *slots = g_seats[s_targetSeat].hand + rule.firstHandSlot;
    const int dealt = rule.tilesDealt;
    // Each slot is swapped with a random different slot to scatter the arranged groups. When
    // redraws keep hitting i, the next slot is used instead.
    for (int i = 0; i < dealt; ++i) {
        int j = Random() % dealt;
        for (int tries = 0; j == i && tries < kTries; ++tries)
            j = Random() % dealt;
        if (j == i) j = (i + 1) % dealt;
        std::swap(slots[i], slots[j]);
    }
}

// Returns the arranged seat, or 4 when nothing is arranged.
int LuckAssistDecide() {
    // Kind and code are saved before anything changes, because the previous decision tunes the
    // replacement count below.
    const int previousKind = s_luck.kind, previousCode = s_luck.code;
    NotArranged();
    if (AssistsOff()) return 4;
    const int64_t perTai = g_play.pointsPerTai;
    if (perTai <= 0) return 4;

    for (int s = 0; s < kSeats; ++s)
        s_luck.scores[s] = SeatScore(g_seats[s].money, perTai);
    int chosen = 0;
    // The lowest score wins. On a tie a coin may move the choice to the later seat, so ties do not
    // always settle on seat 0.
    for (int s = 1; s < kSeats; ++s) {
        if (s_luck.scores[s] < s_luck.scores[chosen])
            chosen = s;
        else if (s_luck.scores[s] == s_luck.scores[chosen] && CoinHigh())
            chosen = s;
    }
    // Below level 3 only seat 0 is ever arranged, though its score still decides whether the
    // assist acts.
    if (g_play.level < 3) chosen = 0;
    s_luck.seat = chosen;

    const int score = s_luck.scores[chosen];
    // Only scores 1 .. 99 reach the roll.
    if (score >= 100 || score <= 0) return 4;
    if (Roll1024() >= ActThreshold(score)) return 4;

    // Levels ≤0, 1, 2 and 3+ replace 2, 3, 4 and 5 tiles. For example, level 4 under Hong Kong
    // rules, with a previous kind of 2 and chosen seat 2, gives 5 - 2 = 3.
    int replace = g_play.level <= 0 ? 2 : (g_play.level == 1 ? 3 : (g_play.level == 2 ? 4 : 5));
    if (WallRuleSet() == kRuleHongKong && previousKind == 1 && previousCode == 0) {
        if (chosen != 0) replace -= 1;
    } else if (chosen != 0 && g_play.level > 2) {
        replace -= 2;
    }
    DealSetReplaceCount(replace);

    // `b` is the score rounded to tens. For example, score 67 gives b = 7, kind 1 and code from
    // `Random() % 3`; score 23 gives b = 2, kind 2 and code from `Random() % 3`.
    const int b = (score + 5) / 10;
    int kind, code;
    if (score >= 50) {
        kind = 1;
        code = Random() % (b > 9 ? 10 : 10 - b);
    } else {
        kind = 2;
        code = Random() % (b > 4 ? 5 : 5 - b);
    }
    s_luck.kind = kind;
    s_luck.code = code;
    // Order matters: generating sets `s_targetSeat`, which replacing and swapping then act on.
    DealGenerate(chosen, DealPatternFor(kind, code));
    DealReplaceTiles();
    DealSwapTiles();
    StatsAssignRecord(chosen, kind, code);
    s_luck.active = 1;
    return chosen;
}

int LuckAssistActive() { return s_luck.active; }
int LuckAssistSeat() { return s_luck.seat; }
int LuckAssistKind() { return s_luck.kind; }
int LuckAssistCode() { return s_luck.code; }
int LuckAssistScore(int seat) { return seat >= 0 && seat < kSeats ? s_luck.scores[seat] : 0; }

int DrawAssistTile() {
    // Acts only on seat 0's turn, and only when some seat has nonzero money and at most one other
    // seat has less money than seat 0.
    if (AssistsOff() || g_play.currentSeat != 0) return -1;
    bool anyMoney = false;
    int poorer = 0; // seats ranking before seat 0 by money (ties keep seat order)
    for (int s = 0; s < kSeats; ++s) {
        anyMoney = anyMoney || g_seats[s].money != 0;
        if (s != 0 && g_seats[s].money < g_seats[0].money) ++poorer;
    }
    if (!anyMoney || poorer > 1) return -1;

    static constexpr int kChance[6] = {460, 409, 358, 307, 256, 10};
    // The roll passes on values up to p, so level 0 passes 461 of 1024 rolls and level 5 and up
    // passes 11.
    const int p = kChance[std::clamp(g_play.level, 0, 5)];
    if (Roll1024() > p) return -1;

    // Counts are indexed by kind, with number suits at suit*9 + rank.
    const KindCounts c = CountHand(g_seats[0].hand, kHandSlots);
    for (int suit = 0; suit < 3; ++suit) {
        for (int start = 0; start <= 6; ++start) {
            const int k = suit * 9 + start;
            // A window of three ranks with exactly one kind missing is a gap. For example, holding
            // k and k+2 but not k+1 asks for k+1.
            const bool h0 = c[k] > 0, h1 = c[k + 1] > 0, h2 = c[k + 2] > 0;
            int missing = -1;
            if (!h0 && h1 && h2)
                missing = k;
            else if (h0 && !h1 && h2)
                missing = k + 1;
            else if (h0 && h1 && !h2)
                missing = k + 2;
            if (missing >= 0) {
                // A gap whose window has a held neighbour just outside it is skipped, so only
                // isolated two-of-three shapes are offered.
                const bool longer = (start > 0 && c[k - 1] > 0) || (start < 6 && c[k + 3] > 0);
                if (longer) continue;
                // Each offer needs a second roll against the same chance.
                if (Roll1024() < p && WallRemaining(IndexToTile(missing)) > 0) return IndexToTile(missing);
            }
            // A kind held exactly twice may be offered its third copy, whatever the gap check
            // found.
            if (c[k] == 2 && WallRemaining(IndexToTile(k)) > 0 && Roll1024() < p) return IndexToTile(k);
        }
    }
    return -1;
}

int DealMenuRowCount() { return Menu().second; }

const char *DealMenuRowText(int row) {
    const auto [rows, n] = Menu();
    // An out-of-range row gives an empty text.
    return row >= 0 && row < n ? mjtext::Big5(rows[row].text) : "";
}

DealPattern DealMenuRowPattern(int row) {
    const auto [rows, n] = Menu();
    return row >= 0 && row < n ? rows[row].pattern : DealPattern::Count;
}

void DealSetScreenHooks(DealPatternMenuHook patternMenu, DealTilePickerHook tilePicker) {
    // A null hook restores the default, which answers -1.
    s_patternMenu = patternMenu != nullptr ? patternMenu : NoPattern;
    s_tilePicker = tilePicker != nullptr ? tilePicker : NoPick;
}

int DealPatternMenu() {
    NotArranged();
    // The hook's row goes through `DealMenuRowPattern`, so -1 or any out-of-range row also means
    // leaving.
    const DealPattern pattern = DealMenuRowPattern(s_patternMenu());
    if (pattern == DealPattern::Count) {
        // Leaving resets the wall and returns 4; arranging seat 0 returns 0.
        WallReset();
        return 4;
    }
    DealGenerate(0, pattern);
    return 0;
}

int DealTilePicker() { return s_tilePicker(); }
