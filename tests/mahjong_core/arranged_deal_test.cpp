// Arranged deals: every generator builds a hand that wins as its pattern, the wall stays whole through
// roughing up, and the luck and draw assists follow their scores, thresholds and gates.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "core_support.h"
#include "mahjong/core/arranged_deal.h"
#include "mahjong/core/hand_tests.h"
#include "mahjong/core/random.h"
#include "mahjong/core/scoring.h"
#include "mahjong/core/stats.h"
#include "mahjong/core/wall.h"
#include "platform/text/big5.h"

namespace {

using P = DealPattern;
constexpr int kSeat = 1; // the arranged seat; seat 2 discards the winning tile

// Every kind: wall copies plus copies in the seats' hands equal the full set, and no kind is over.
::testing::AssertionResult WallWhole() {
    for (int suit = 0; suit < kSuits; ++suit) {
        const SuitCount &sc = WallGetSuit(suit);
        for (int r = 0; r < sc.kinds; ++r) {
            int held = 0;
            for (const Seat &s : g_seats)
                for (Tile t : s.hand)
                    held += t == MakeTile(suit, r);
            if (sc.remaining[r] > sc.copies || sc.remaining[r] + held != sc.copies)
                return ::testing::AssertionFailure()
                       << TileName(MakeTile(suit, r)) << ": " << int(sc.remaining[r]) << " left, " << held << " held";
        }
    }
    return ::testing::AssertionSuccess();
}

std::vector<Tile> Dealt(int seat) {
    const RuleConstants &rc = WallGetRule();
    return {g_seats[seat].hand + rc.firstHandSlot, g_seats[seat].hand + rc.firstHandSlot + rc.tilesDealt};
}

std::string Text(const std::vector<Tile> &tiles) {
    std::string s;
    for (Tile t : tiles)
        s += TileName(t) + " ";
    return s;
}

// A won hand: the concealed tiles (without the winning tile) and kong melds, won on seat 2's discard.
struct Win {
    std::vector<Tile> hand;
    Tile tile = kNoTile;
    std::vector<Tile> concealedKongs;
};

// Loads the win into the arranged seat and scores it; the flag of `row`, or -1 when the tiles are no win.
int ScoreWin(const Win &w, int row) {
    Seat &s = g_seats[kSeat];
    std::fill(std::begin(s.hand), std::end(s.hand), kNoTile);
    std::fill(std::begin(s.melds), std::end(s.melds), kNoMeld);
    std::copy(w.hand.begin(), w.hand.end(), s.hand);
    for (size_t i = 0; i < w.concealedKongs.size(); ++i)
        s.melds[i] = MakeMeld(kMeldConcealedKong, w.concealedKongs[i]);
    if (w.concealedKongs.empty() && !HandCanWinShape(s.hand, w.tile)) return -1;
    g_play.currentSeat = 2;
    ScoreTrial(kSeat, w.tile);
    return PatternFlags[row];
}

// Completions. "Ready": the hand as dealt plus one tile the wall still holds. "Keep k": slots from k on
// (the pattern's random filler) become a pair of the first filler kind and pongs of the next ones, the
// last tile being the winning one (a discard, so the last pong is not concealed).
using Completion = std::function<std::vector<Win>(const std::vector<Tile> &)>;

Completion Ready() {
    return [](const std::vector<Tile> &dealt) {
        std::vector<Win> wins;
        for (int k = 0; k < kKinds; ++k)
            if (WallRemaining(IndexToTile(k)) > 0) wins.push_back({dealt, IndexToTile(k), {}});
        return wins;
    };
}

std::vector<Tile> PairAndPongs(const std::vector<Tile> &kinds, int tiles) {
    std::vector<Tile> out;
    size_t next = 0;
    if (tiles % 3 == 2) out.insert(out.end(), 2, kinds[next++]);
    while (static_cast<int>(out.size()) < tiles)
        out.insert(out.end(), 3, kinds[next++]);
    return out;
}

Completion Keep(int k) {
    return [k](const std::vector<Tile> &dealt) {
        std::vector<Tile> hand(dealt.begin(), dealt.begin() + k);
        const std::vector<Tile> filler(dealt.begin() + k, dealt.end());
        const std::vector<Tile> add = PairAndPongs(filler, static_cast<int>(dealt.size()) + 1 - k);
        hand.insert(hand.end(), add.begin(), add.end() - 1);
        return std::vector<Win>{{hand, add.back(), {}}};
    };
}

// 混一色: two singles stand in the hand (the last of the first suit, and the last slot, an honour); the
// first becomes a pong and the last goes.
Completion OneSuitHonoursWin() {
    return [](const std::vector<Tile> &dealt) {
        const int n = static_cast<int>(dealt.size());
        const int length = dealt[3] != dealt[4] ? 6 : 3;
        const int single = n - length - 1;
        std::vector<Tile> hand;
        for (int i = 0; i < n - 1; ++i)
            if (i != single) hand.push_back(dealt[i]);
        hand.push_back(dealt[single]);
        hand.push_back(dealt[single]);
        return std::vector<Win>{{hand, dealt[single], {}}};
    };
}

// 字一色: the honours dealt, rebuilt as pongs of the four most held kinds and a pair of the fifth.
Completion AllHonoursWin() {
    return [](const std::vector<Tile> &dealt) {
        std::map<Tile, int> held;
        for (Tile t : dealt)
            ++held[t];
        std::vector<Tile> kinds;
        for (const auto &[t, n] : held)
            kinds.push_back(t);
        std::stable_sort(kinds.begin(), kinds.end(), [&](Tile a, Tile b) { return held[a] > held[b]; });
        std::vector<Tile> hand;
        for (int i = 0; i < 4; ++i)
            hand.insert(hand.end(), 3, kinds[i]);
        hand.push_back(kinds[4]);
        return std::vector<Win>{{hand, kinds[4], {}}};
    };
}

// 四槓: the four quads declared as concealed kongs; a pair and a pong of kinds the wall still holds whole.
Completion FourKongsWin() {
    return [](const std::vector<Tile> &dealt) {
        Win w;
        for (size_t i = 0; i < dealt.size(); i += 4)
            w.concealedKongs.push_back(dealt[i]);
        std::vector<Tile> fresh;
        for (int k = 0; k < kSuitKinds && fresh.size() < 2; ++k)
            if (WallRemaining(IndexToTile(k)) == 4) fresh.push_back(IndexToTile(k));
        w.hand = {fresh[0], fresh[0], fresh[1], fresh[1]};
        w.tile = fresh[1];
        return std::vector<Win>{w};
    };
}

// Hands the scoring reads otherwise although they win as dealt (see the cases below).
using Excuse = std::function<bool(const std::vector<Tile> &)>;

struct GeneratorCase {
    const char *name;
    P pattern;
    int rule;
    int row; // the pattern row the hand must score
    Completion complete;
    int orRow = -1;     // a stronger pattern that may take the row's place
    Excuse excuse = {}; // a hand the scoring reads otherwise: it must still win
};

// The Hong Kong scoring takes the highest kind that works as the pair and reads pongs from the rest, and
// reads chows greedily from the lowest rank. So four consecutive pongs with the single just below them
// (1s 222s 333s 444s 555s + 1s) read as chows, and 三相逢 runs with the pong just below one of them (333m
// 456m) read the pong into a chow. The generators deal such hands too: they must still win, and fewer than a
// quarter of the seeds may give one.
bool SingleBelowThePongs(const std::vector<Tile> &d) { return d[12] + 1 == d[0]; }
bool PongBelowItsRun(const std::vector<Tile> &d) { return TileRank(d[9]) + 1 == TileRank(d[0]) && TileSuit(d[9]) < 3; }

const std::vector<GeneratorCase> &Cases() {
    static const std::vector<GeneratorCase> cases = {
        // Hong Kong: the luck assist's tables, the menu's extra rows and the story presets.
        {"小三元", P::LittleDragons, kRuleHongKong, kHkLittleThreeDragons, Keep(8)},
        {"七對子", P::SevenPairs, kRuleHongKong, kHkSevenPairs, Ready()},
        {"清一色", P::OneSuit, kRuleHongKong, kHkOneSuit, Ready(), kHkNineGates},
        {"雙龍抱", P::TwinChows, kRuleHongKong, kHkTwoIdenticalChowPairs, Ready()},
        {"三數", P::ThreeNumbers, kRuleHongKong, kHkThreeNumbers, Ready()},
        {"四暗刻", P::FourPongs, kRuleHongKong, kHkFourConcealedPongs, Ready()},
        {"小四喜", P::LittleWinds, kRuleHongKong, kHkLittleFourWinds, Keep(11)},
        {"大三元", P::BigDragons, kRuleHongKong, kHkBigThreeDragons, Keep(9)},
        {"十三么", P::ThirteenOrphans, kRuleHongKong, kHkThirteenOrphans, Ready()},
        {"四連刻", P::FourConsecutive, kRuleHongKong, kHkFourConsecutivePongs, Ready(), -1, SingleBelowThePongs},
        {"字一色", P::AllHonours, kRuleHongKong, kHkAllHonours, AllHonoursWin()},
        {"大四喜", P::BigWinds, kRuleHongKong, kHkBigFourWinds, Ready()},
        {"一條龍", P::Straight, kRuleHongKong, kHkStraight, Ready()},
        {"綠一色", P::AllGreen, kRuleHongKong, kHkAllGreen, Ready()},
        {"雙龍抱 story", P::TwinChowsStory, kRuleHongKong, kHkTwoIdenticalChowPairs, Ready()},
        {"三色同刻", P::ThreeColourPongs, kRuleHongKong, kHkThreeColourPongs, Ready()},
        {"全將碰", P::Pongs258, kRuleHongKong, kHkAllPongsOf258, Ready()},
        {"清老頭", P::AllTerminals, kRuleHongKong, kHkAllTerminals, Ready()},
        {"九連寶燈", P::NineGates, kRuleHongKong, kHkNineGates, Ready()},
        {"三相逢", P::SameRunThreeSuits, kRuleHongKong, kHkSameChowThreeSuits, Ready(), -1, PongBelowItsRun},
        // Taiwan.
        {"小三元", P::LittleDragons, kRuleTaiwan, kTwLittleThreeDragons, Keep(8)},
        {"混一色", P::OneSuitHonours, kRuleTaiwan, kTwOneSuitWithHonours, OneSuitHonoursWin()},
        {"四暗刻", P::FourPongs, kRuleTaiwan, kTwFourConcealedPongs, Keep(12)},
        {"清一色", P::OneSuit, kRuleTaiwan, kTwOneSuit, Ready()},
        {"五暗刻", P::FivePongs, kRuleTaiwan, kTwFiveConcealedPongs, Ready()},
        {"大三元", P::BigDragons, kRuleTaiwan, kTwBigThreeDragons, Keep(9)},
        {"小四喜", P::LittleWinds, kRuleTaiwan, kTwLittleFourWinds, Keep(11)},
        {"大四喜", P::BigWinds, kRuleTaiwan, kTwBigFourWinds, Keep(12)},
        {"四槓", P::FourKongs, kRuleTaiwan, kTwFourKongs, FourKongsWin()},
    };
    return cases;
}

TEST(ArrangedDeal, EveryGeneratorDealsAHandThatWinsAsItsPattern) {
    constexpr int kSeeds = 150;
    for (const GeneratorCase &c : Cases()) {
        int excused = 0;
        for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
            ResetTable(c.rule);
            RandomSeed(seed);
            DealGenerate(kSeat, c.pattern);
            const std::vector<Tile> dealt = Dealt(kSeat);
            SCOPED_TRACE(std::string(c.name) + " rule " + std::to_string(c.rule) + " seed " + std::to_string(seed) +
                         ": " + Text(dealt));
            ASSERT_TRUE(WallWhole());
            for (Tile t : dealt)
                ASSERT_TRUE(IsPlayingTile(t));
            bool scored = false, won = false;
            for (const Win &w : c.complete(dealt)) {
                KindCounts held = CountHand(w.hand.data(), static_cast<int>(w.hand.size()));
                for (Tile k : w.concealedKongs)
                    held[TileToIndex(k)] += 4;
                ++held[TileToIndex(w.tile)];
                ASSERT_LE(*std::max_element(held.begin(), held.end()), 4) << Text(w.hand);
                const int flag = ScoreWin(w, c.row);
                won = won || flag >= 0;
                if (flag > 0 || (c.orRow >= 0 && flag == 0 && PatternFlags[c.orRow] != 0)) {
                    scored = true;
                    break;
                }
            }
            if (!scored && c.excuse && c.excuse(dealt)) {
                EXPECT_TRUE(won);
                ++excused;
                continue;
            }
            EXPECT_TRUE(scored);
        }
        EXPECT_LT(excused, kSeeds / 4) << c.name;
    }
}

TEST(ArrangedDeal, RoughingUpKeepsTheHandWholeAndTheWallConsistent) {
    for (int rule : {kRuleHongKong, kRuleTaiwan}) {
        for (int p = 0; p < static_cast<int>(P::Count); ++p) {
            for (uint32_t seed = 1; seed <= 60; ++seed) {
                ResetTable(rule);
                RandomSeed(seed * 7919u);
                DealGenerate(kSeat, static_cast<P>(p));
                DealSetReplaceCount(2 + seed % 4);
                DealReplaceTiles();
                DealSwapTiles();
                for (int s = 0; s < kSeats; ++s)
                    if (s != kSeat) WallDealSeat(s);
                SCOPED_TRACE("pattern " + std::to_string(p) + " rule " + std::to_string(rule) + " seed " +
                             std::to_string(seed));
                ASSERT_TRUE(WallWhole());
                const RuleConstants &rc = WallGetRule();
                for (int slot = 0; slot < kHandSlots; ++slot) {
                    const bool dealtSlot = slot >= rc.firstHandSlot && slot < rc.firstHandSlot + rc.tilesDealt;
                    const Tile t = g_seats[kSeat].hand[slot];
                    EXPECT_EQ(dealtSlot, t != kNoTile) << slot;
                    if (dealtSlot) {
                        EXPECT_TRUE(IsPlayingTile(t)) << slot;
                    }
                }
                EXPECT_EQ(WallTotal() + 4 * rc.tilesDealt, 144); // the Hong Kong wall keeps its 8 flowers uncounted
            }
        }
    }
}

TEST(ArrangedDeal, GeneratorShapesAndTheirRandomParts) {
    // Thirteen orphans has no random part; the one-suit pong start under the Taiwan rules never takes a
    // copy the wall lacks, even when both opening runs hold rank 5; 三數 deals its later honour sets from
    // the group opposite to the last one rolled, so they are all of one group.
    ResetTable(kRuleHongKong);
    DealGenerate(kSeat, P::ThirteenOrphans);
    EXPECT_EQ(Text(Dealt(kSeat)), Text(TilesOf("9m 1m 9p 1p 9s 1s E S W N P F C")));

    for (uint32_t seed = 1; seed <= 400; ++seed) {
        ResetTable(kRuleTaiwan);
        RandomSeed(seed);
        DealGenerate(kSeat, P::OneSuit);
        ASSERT_TRUE(WallWhole()) << seed;
        const KindCounts c = CountHand(g_seats[kSeat].hand, kHandSlots);
        ASSERT_LE(*std::max_element(c.begin(), c.end()), 4) << seed;

        ResetTable(kRuleHongKong);
        RandomSeed(seed);
        DealGenerate(kSeat, P::ThreeNumbers);
        const std::vector<Tile> d = Dealt(kSeat);
        for (int s = 6; s < 13; ++s)
            EXPECT_EQ(TileRank(d[s]) >= 4, TileRank(d[6]) >= 4) << seed << ": " << Text(d);

        // Before roughing up, 混一色 with 16 tiles holds exactly one pair: of honours.
        ResetTable(kRuleTaiwan);
        RandomSeed(seed);
        DealGenerate(kSeat, P::OneSuitHonours);
        const std::vector<Tile> mixed = Dealt(kSeat);
        const int length = mixed[3] != mixed[4] ? 6 : 3;
        const KindCounts h = CountHand(mixed.data() + length, 16 - length);
        int pairs = 0;
        for (int k = 0; k < kKinds; ++k)
            if (h[k] == 2) {
                ++pairs;
                EXPECT_FALSE(IsSuitKind(k)) << seed;
            }
        EXPECT_EQ(pairs, 1) << seed << ": " << Text(Dealt(kSeat));
    }
}

TEST(ArrangedDeal, AGeneratorOnAWallThatIsNotFullStillEndsAndKeepsTheWallWhole) {
    // Seat 3 holds all sixteen winds: the generators that place winds fall back to other kinds.
    for (int p = 0; p < static_cast<int>(P::Count); ++p) {
        ResetTable(kRuleTaiwan);
        for (int r = 0; r < 4; ++r) {
            for (int n = 0; n < 4; ++n)
                g_seats[3].hand[r * 4 + n] = MakeTile(kSuitHonours, r);
            WallGetSuit(kSuitHonours).remaining[r] = 0;
        }
        ASSERT_TRUE(WallWhole());
        RandomSeed(5);
        DealGenerate(kSeat, static_cast<P>(p));
        EXPECT_TRUE(WallWhole()) << p;
        for (Tile t : Dealt(kSeat))
            EXPECT_TRUE(IsPlayingTile(t)) << p;
    }
}

TEST(ArrangedDeal, StoryPresetsAndMenuRowsNameTheirGenerators) {
    EXPECT_FALSE(DealApplyPattern(0, 20));
    EXPECT_FALSE(DealApplyPattern(4, 3));
    EXPECT_FALSE(DealApplyPattern(-1, 3));
    const P story[20] = {P::FourKongs,        P::BigWinds,      P::FourConsecutive,   P::ThirteenOrphans,
                         P::ThreeColourPongs, P::BigDragons,    P::TwinChowsStory,    P::Pongs258,
                         P::FivePongs,        P::AllTerminals,  P::NineGates,         P::AllHonours,
                         P::AllGreen,         P::LittleDragons, P::FivePongs,         P::FourPongs,
                         P::SevenPairs,       P::LittleWinds,   P::SameRunThreeSuits, P::OneSuit};
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(DealStoryPattern(i), story[i]) << i;

    ResetTable(kRuleHongKong);
    ASSERT_EQ(DealMenuRowCount(), 15);
    EXPECT_STREQ(DealMenuRowText(13), "test");
    EXPECT_EQ(DealMenuRowPattern(13), P::AllGreen);
    EXPECT_EQ(DealMenuRowPattern(12), P::Straight);
    EXPECT_EQ(mjtext::Big5ToUtf8(DealMenuRowText(14)), "(離開)");
    for (int code = 0; code < 6; ++code) {
        EXPECT_EQ(DealMenuRowPattern(code), DealPatternFor(1, code == 5 ? 255 : code)) << code;
        EXPECT_EQ(DealMenuRowPattern(6 + code), DealPatternFor(2, code == 5 ? 255 : code)) << code;
    }
    ResetTable(kRuleTaiwan);
    ASSERT_EQ(DealMenuRowCount(), 9);
    const char *tw[] = {"小三元", "混一色", "四暗刻", "清一色", "五暗刻", "大三元", "小四喜", "大四喜", "(離開)"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(mjtext::Big5ToUtf8(DealMenuRowText(i)), tw[i]);
    EXPECT_EQ(DealPatternFor(1, 7), P::FourPongs);
    EXPECT_EQ(DealPatternFor(2, 4), P::BigWinds);
}

TEST(ArrangedDeal, ThePatternMenuDealsSeatZeroOrResetsTheWall) {
    static int answer = 0;
    DealSetScreenHooks([] { return answer; }, nullptr);
    struct Case {
        int rule, row;
        P pattern; // Count: the menu was left
    };
    for (const Case c : {Case{kRuleTaiwan, 4, P::FivePongs}, Case{kRuleHongKong, 13, P::AllGreen},
                         Case{kRuleTaiwan, 8, P::Count}, Case{kRuleHongKong, -1, P::Count}}) {
        ResetTable(c.rule);
        answer = c.row;
        RandomSeed(9);
        const int result = DealPatternMenu();
        EXPECT_EQ(LuckAssistActive(), 0);
        EXPECT_TRUE(WallWhole());
        if (c.pattern == P::Count) {
            EXPECT_EQ(result, 4);
            EXPECT_EQ(WallTotal(), 144); // every copy back, the flowers too
            continue;
        }
        EXPECT_EQ(result, 0);
        const std::vector<Tile> menu = Dealt(0);
        ResetTable(c.rule);
        RandomSeed(9);
        DealGenerate(0, c.pattern);
        EXPECT_EQ(Text(menu), Text(Dealt(0)));
    }
    DealSetScreenHooks(nullptr, nullptr);
}

// A table for the luck assist: stakes 500 a tai (a seat with 50,000 scores 100), the given level and
// each seat's score (even numbers 0-100; money = 50,000 - (100 - score) / 2 tai).
void LuckTable(int rule, int level, const int (&scores)[4]) {
    ResetTable(rule);
    g_play.level = level;
    g_play.pointsPerTai = 500;
    for (int s = 0; s < kSeats; ++s)
        g_seats[s].money = 50000 - (100 - scores[s]) / 2 * 500;
}

TEST(LuckAssist, SeatScoresFollowTheDeficitInTai) {
    struct Case {
        int money, perTai, score;
    };
    const Case cases[] = {
        {50000, 500, 100}, {80000, 500, 100}, {49999, 500, 100}, {49500, 500, 98}, {44000, 500, 76},
        {25500, 500, 2},   {25000, 500, 0},   {0, 500, 0},       {-9000, 500, 0},  {1000, 10, 100},
    };
    for (const Case &c : cases) {
        ResetTable(kRuleTaiwan);
        g_play.level = 6 - 6; // level 0: only seat 0 matters, so its score is the one computed
        g_play.pointsPerTai = c.perTai;
        for (Seat &s : g_seats)
            s.money = c.money;
        RandomSeed(1);
        LuckAssistDecide();
        EXPECT_EQ(LuckAssistScore(0), c.score) << c.money << " / " << c.perTai;
    }
}

TEST(LuckAssist, NoAssistAboveLevelFiveInANetworkMatchOrWithoutStakes) {
    struct Case {
        const char *what;
        int level;
        NetKind netKind;
        int perTai;
    };
    const Case cases[] = {
        {"level 6", 6, kNetNone, 500},
        {"network match", 0, kNetLan, 500},
        {"network match, level 3", 3, kNetOnline, 500},
        {"no points per tai", 3, kNetNone, 0},
        {"negative points per tai", 3, kNetNone, -500},
    };
    for (const Case &c : cases) {
        for (uint32_t seed = 1; seed <= 200; ++seed) {
            LuckTable(kRuleTaiwan, c.level, {2, 2, 2, 2});
            g_play.netKind = c.netKind;
            g_play.pointsPerTai = c.perTai;
            g_play.currentSeat = 0;
            WallDealSeat(0);
            RandomSeed(seed);
            ASSERT_EQ(LuckAssistDecide(), 4) << c.what;
            ASSERT_EQ(LuckAssistActive(), 0) << c.what;
            if (c.perTai > 0) {
                ASSERT_EQ(DrawAssistTile(), -1) << c.what;
            }
        }
    }
}

// Decisions over many seeds: how often the assist acts, which seat it chooses and which kinds and codes
// it deals, against the chances its scores and thresholds give. Sampling error is under 0.01 at 4,000
// decisions; the next band's chance differs by at least 0.1.
TEST(LuckAssist, DecisionsFollowTheScoresAndThresholds) {
    struct Case {
        const char *what;
        int level;
        int scores[4];
        double act;      // chance out of 1 that a deal is arranged
        int seat;        // the seat it always chooses (-1: seats 1 and 3 half each)
        int kind, codes; // kind and the number of codes drawn from evenly
    };
    const Case cases[] = {
        {"score 92", 3, {100, 100, 92, 100}, 204 / 1024.0, 2, 1, 1},
        {"score 96 (b = 10)", 3, {100, 100, 96, 100}, 204 / 1024.0, 2, 1, 10},
        {"score 90", 3, {100, 90, 100, 100}, 409 / 1024.0, 1, 1, 1},
        {"score 80", 3, {100, 100, 100, 80}, 614 / 1024.0, 3, 1, 2},
        {"score 76", 4, {100, 100, 76, 100}, 614 / 1024.0, 2, 1, 2},
        {"score 70", 3, {70, 100, 100, 100}, 819 / 1024.0, 0, 1, 3},
        {"score 60", 3, {100, 60, 100, 100}, 922 / 1024.0, 1, 1, 4},
        {"score 30", 3, {100, 100, 30, 100}, 922 / 1024.0, 2, 2, 2},
        {"score 2", 3, {100, 100, 100, 2}, 922 / 1024.0, 3, 2, 5},
        {"score 0", 3, {100, 0, 100, 100}, 0, 1, 0, 0},
        {"all 100", 3, {100, 100, 100, 100}, 0, 0, 0, 0},
        {"level 2: only seat 0", 2, {100, 10, 100, 100}, 0, 0, 0, 0},
        {"level 1: seat 0 at 60", 1, {60, 10, 10, 10}, 922 / 1024.0, 0, 1, 4},
        {"tie of seats 1 and 3", 3, {100, 40, 100, 40}, 922 / 1024.0, -1, 2, 1},
    };
    constexpr int kRuns = 4000;
    for (const Case &c : cases) {
        for (int rule : {kRuleHongKong, kRuleTaiwan}) {
            int acted = 0, seat1 = 0;
            std::map<int, int> codes;
            for (int run = 0; run < kRuns; ++run) {
                LuckTable(rule, c.level, c.scores);
                RandomSeed(static_cast<uint32_t>(run * 2654435761u + 17));
                const int seat = LuckAssistDecide();
                if (seat == 4) {
                    ASSERT_EQ(LuckAssistActive(), 0);
                    continue;
                }
                ++acted;
                ASSERT_EQ(LuckAssistActive(), 1);
                ASSERT_EQ(LuckAssistSeat(), seat);
                if (c.seat >= 0) {
                    ASSERT_EQ(seat, c.seat) << c.what;
                } else {
                    ASSERT_TRUE(seat == 1 || seat == 3) << c.what;
                    seat1 += seat == 1;
                }
                ASSERT_EQ(LuckAssistKind(), c.kind) << c.what;
                ++codes[LuckAssistCode()];
                ASSERT_TRUE(WallWhole());
                for (Tile t : Dealt(seat))
                    ASSERT_TRUE(IsPlayingTile(t));
                ASSERT_EQ(StatsGet().targetPattern, StatsTargetRow(rule, c.kind, LuckAssistCode()));
            }
            const double rate = static_cast<double>(acted) / kRuns;
            EXPECT_NEAR(rate, c.act, 0.03) << c.what << ", rule " << rule;
            if (acted == 0) continue;
            EXPECT_EQ(static_cast<int>(codes.size()), c.codes) << c.what;
            for (const auto &[code, n] : codes) {
                EXPECT_LT(code, c.codes) << c.what;
                EXPECT_NEAR(static_cast<double>(n) / acted, 1.0 / c.codes, 0.05) << c.what << " code " << code;
            }
            if (c.seat < 0) {
                EXPECT_NEAR(static_cast<double>(seat1) / acted, 1 - 513 / 1024.0, 0.04) << c.what;
            }
        }
    }
}

TEST(LuckAssist, ReplaceCountsByLevelSeatAndThePreviousHand) {
    struct Case {
        const char *what;
        int rule, level, seat;
        bool afterHkLittleDragons; // the previous arranged hand was kind 1, code 0
        int count;
    };
    const Case cases[] = {
        {"level 0", kRuleTaiwan, 0, 0, false, 2},
        {"level 1", kRuleTaiwan, 1, 0, false, 3},
        {"level 2", kRuleTaiwan, 2, 0, false, 4},
        {"level 3, seat 0", kRuleTaiwan, 3, 0, false, 5},
        {"level 3, seat 2", kRuleTaiwan, 3, 2, false, 3},
        {"level 5, seat 1", kRuleHongKong, 5, 1, false, 3},
        {"Hong Kong after 小三元, seat 2", kRuleHongKong, 3, 2, true, 4},
        {"Hong Kong after 小三元, seat 0", kRuleHongKong, 3, 0, true, 5},
        {"Taiwan after kind 1 code 0, seat 2", kRuleTaiwan, 3, 2, true, 3},
    };
    for (const Case &c : cases) {
        int scores[4] = {100, 100, 100, 100};
        // Score 92 always deals kind 1 code 0; score 2 deals kind 2, so the previous hand is not 小三元.
        for (uint32_t seed = 1;; ++seed) {
            ASSERT_LT(seed, 200u);
            scores[c.seat] = c.afterHkLittleDragons ? 92 : 2;
            LuckTable(c.rule, c.level, scores);
            RandomSeed(seed);
            if (LuckAssistDecide() != 4) break;
        }
        ASSERT_EQ(LuckAssistKind(), c.afterHkLittleDragons ? 1 : 2);
        scores[c.seat] = 30;
        for (uint32_t seed = 1;; ++seed) {
            ASSERT_LT(seed, 200u);
            LuckTable(c.rule, c.level, scores);
            RandomSeed(seed);
            if (LuckAssistDecide() != 4) break;
        }
        EXPECT_EQ(DealReplaceCount(), c.count) << c.what;
        scores[c.seat] = 100;
    }
}

// The draw assist on seat 0's hand: gates, then what it offers and how often.
TEST(DrawAssist, OffersTheMissingTileOfAnIsolatedPartialOrAPairTile) {
    struct Case {
        const char *what;
        const char *hand; // seat 0's hand
        int level;
        const char *offer; // the only tile it may offer, "" none
        double rate;       // chance of an offer
    };
    const double p0 = 460 / 1024.0, p3 = 307 / 1024.0;
    const Case cases[] = {
        {"1m 3m: 2m", "13m EEE SSS WWW NNN PP", 0, "2m", 461 / 1024.0 * p0},
        {"level 3", "13m EEE SSS WWW NNN PP", 3, "2m", 308 / 1024.0 * p3},
        {"level 5", "13m EEE SSS WWW NNN PP", 5, "2m", 11 / 1024.0 * (10 / 1024.0)},
        {"a longer run is skipped: 1m 3m 4m gives 5m", "134m EEE SSS WWW NNN P", 0, "5m", 461 / 1024.0 * p0},
        {"a pair: 7p 7p", "77p EEE SSS WWW NNN P", 0, "7p", 461 / 1024.0 * p0},
        {"honours only", "EEE SSS WWW NNN PPP F", 0, "", 0},
    };
    constexpr int kRuns = 6000;
    for (const Case &c : cases) {
        int offers = 0;
        for (int run = 0; run < kRuns; ++run) {
            ResetTable(kRuleTaiwan);
            SetSeatHand(0, c.hand);
            for (int s = 0; s < kSeats; ++s)
                g_seats[s].money = 10000 * (s + 1);
            g_play.level = c.level;
            g_play.currentSeat = 0;
            RandomSeed(static_cast<uint32_t>(run * 40503u + 3));
            const int offer = DrawAssistTile();
            if (offer < 0) continue;
            ++offers;
            ASSERT_NE(std::string(c.offer), "") << c.what;
            ASSERT_EQ(offer, TilesOf(c.offer)[0]) << c.what << ": " << TileName(static_cast<Tile>(offer));
        }
        EXPECT_NEAR(static_cast<double>(offers) / kRuns, c.rate, 0.02) << c.what;
    }
}

TEST(DrawAssist, GatesAndTheWallsLastCopy) {
    struct Case {
        const char *what;
        int money[4];
        int current;
        int drained; // copies of 2m left in the wall (-1: as dealt)
        bool offers;
    };
    const Case cases[] = {
        {"poorest", {100, 900, 800, 700}, 0, -1, true},
        {"second poorest, ties keep seat order", {500, 500, 100, 900}, 0, -1, true},
        {"third poorest", {500, 100, 400, 900}, 0, -1, false},
        {"tie for second with a seat before it in order", {500, 400, 500, 500}, 0, -1, true},
        {"every seat at 0", {0, 0, 0, 0}, 0, -1, false},
        {"another seat's turn", {100, 900, 800, 700}, 1, -1, false},
        {"2m is gone", {100, 900, 800, 700}, 0, 0, false},
    };
    for (const Case &c : cases) {
        bool offered = false;
        for (uint32_t seed = 1; seed <= 300 && !offered; ++seed) {
            ResetTable(kRuleTaiwan);
            SetSeatHand(0, "13m EEE SSS WWW NNN PP");
            for (int s = 0; s < kSeats; ++s)
                g_seats[s].money = c.money[s];
            g_play.level = 0;
            g_play.currentSeat = c.current;
            if (c.drained >= 0) WallGetSuit(0).remaining[1] = static_cast<uint8_t>(c.drained);
            RandomSeed(seed);
            const int offer = DrawAssistTile();
            if (offer >= 0) {
                offered = true;
                EXPECT_EQ(offer, MakeTile(0, 1)) << c.what;
            }
        }
        EXPECT_EQ(offered, c.offers) << c.what;
    }
}

} // namespace
