// The king ladder's and the story's rules without a screen, and the teacher pages' scroll arithmetic:
// rankings with ties, the pass rule, the advance, the squares against the preset hands and the pattern
// rows, the walk over the laps, the events, the save slot fields and the resume checks of the flow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/flow_state.h"
#include "frontend/king_model.h"
#include "frontend/main_flow.h"
#include "frontend/settings.h"
#include "frontend/story_model.h"
#include "frontend/teacher.h"
#include "mahjong/core/arranged_deal.h"
#include "mahjong/core/hand_tests.h"
#include "mahjong/core/pattern_tables.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/random.h"
#include "mahjong/core/save_slot.h"
#include "mahjong/core/scoring.h"
#include "mahjong/core/wall.h"
#include "platform/text/big5.h"
#include "resources/king_story_layout.h"

namespace {

void Put32(uint8_t *slot, int offset, int32_t v) { std::memcpy(slot + offset, &v, 4); }
int32_t Get32(const uint8_t *slot, int offset) {
    int32_t v;
    std::memcpy(&v, slot + offset, 4);
    return v;
}

TEST(KingModel, RankPutsThePlayerBelowEverySeatItTiesWith) {
    struct Case {
        int32_t money[4];
        int order[4];
    };
    const Case cases[] = {
        {{40000, 30000, 20000, 10000}, {0, 1, 2, 3}},
        {{10000, 20000, 30000, 40000}, {3, 2, 1, 0}},
        {{30000, 30000, 20000, 10000}, {1, 0, 2, 3}}, // tied for first: the player second
        {{20000, 30000, 20000, 20000}, {1, 3, 2, 0}}, // three-way tie: the player last of them
        {{25000, 25000, 25000, 25000}, {3, 2, 1, 0}},
        {{-500, 0, -500, 100}, {3, 1, 2, 0}}, // negative money ranks like any other
        {{50000, 0, 0, 0}, {0, 3, 2, 1}},
    };
    for (const Case &c : cases) {
        int order[4];
        king::Rank(c.money, order);
        EXPECT_EQ(std::vector<int>(order, order + 4), std::vector<int>(c.order, c.order + 4))
            << c.money[0] << " " << c.money[1] << " " << c.money[2] << " " << c.money[3];
        EXPECT_EQ(king::PlayerRank(order), static_cast<int>(std::find(c.order, c.order + 4, 0) - c.order) + 1);
    }
}

TEST(KingModel, TheTopTwoPassExceptOnTheLastStageWhereOnlyFirstDoes) {
    for (int stage = 0; stage < king::kStages; ++stage) {
        const bool last = stage == king::kStages - 1;
        EXPECT_TRUE(king::Passed(stage, 1)) << stage;
        EXPECT_EQ(king::Passed(stage, 2), !last) << stage;
        EXPECT_FALSE(king::Passed(stage, 3)) << stage;
        EXPECT_FALSE(king::Passed(stage, 4)) << stage;
    }
    // Tied for first on the last stage: second, so failed.
    const int32_t money[4] = {60000, 60000, 10000, 10000};
    int order[4];
    king::Rank(money, order);
    EXPECT_FALSE(king::Passed(5, king::PlayerRank(order)));
}

TEST(KingModel, TheOpponentThroughWithThePlayerTakesSeatOneOfTheNextStage) {
    struct Case {
        int stage;
        int order[4];
        int expectedRole; // seat 1's role of the next stage afterwards; -1 unchanged
    };
    const Case cases[] = {
        {0, {0, 2, 1, 3}, 13},                        // the player first: the second (seat 2, role 13) goes through
        {0, {3, 0, 1, 2}, 8},                         // the player second: the first (seat 3, role 8) goes through
        {2, {1, 0, 2, 3}, 8},                         // seat 1 of stage 2 (role 8)
        {3, {0, 3, 2, 1}, 5},  {1, {1, 2, 0, 3}, -1}, // the player third: nobody goes through
        {5, {0, 1, 2, 3}, -1},                        // the last stage has no next
    };
    for (const Case &c : cases) {
        king::Stage stages[king::kStages];
        std::copy(king::kStagesDefault, king::kStagesDefault + king::kStages, stages);
        king::Advance(stages, c.stage, c.order);
        for (int s = 0; s < king::kStages; ++s)
            for (int seat = 0; seat < 4; ++seat) {
                const bool changed = s == c.stage + 1 && seat == 1 && c.expectedRole >= 0;
                EXPECT_EQ(stages[s].roles[seat], changed ? c.expectedRole : king::kStagesDefault[s].roles[seat])
                    << "stage " << c.stage << " -> " << s << " seat " << seat;
            }
    }
}

// No two seats of a stage play the same role: a seat that repeats another's role takes the next role,
// counting up and round, that no seat of the row has.
TEST(KingModel, EveryStageSeatsFourDifferentRoles) {
    struct Case {
        uint8_t roles[4];
        uint8_t expected[4];
    };
    const Case cases[] = {
        {{8, 0, 13, 8}, {8, 0, 13, 9}},    // stage 0 of the table: seat 3 had the player's role
        {{8, 8, 12, 9}, {8, 10, 12, 9}},   // stage 1: 9 is seat 3's, so seat 1 takes 10
        {{8, 8, 10, 11}, {8, 9, 10, 11}},  // stage 2
        {{12, 13, 13, 0}, {12, 1, 13, 0}}, // counting round past 13 to the first free role
        {{3, 3, 3, 3}, {3, 4, 5, 6}},      {{1, 2, 3, 4}, {1, 2, 3, 4}}, // already distinct: unchanged
    };
    for (const Case &c : cases) {
        uint8_t roles[4];
        std::copy(c.roles, c.roles + 4, roles);
        king::DistinctRoles(roles);
        for (int seat = 0; seat < 4; ++seat)
            EXPECT_EQ(roles[seat], c.expected[seat])
                << "seat " << seat << " of " << int(c.roles[0]) << "," << int(c.roles[1]) << "," << int(c.roles[2])
                << "," << int(c.roles[3]);
    }
    for (const king::Stage &stage : king::kStagesDefault) {
        uint8_t roles[4];
        std::copy(stage.roles, stage.roles + 4, roles);
        king::DistinctRoles(roles);
        EXPECT_EQ(roles[0], stage.roles[0]) << "the player keeps the role";
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b)
                EXPECT_NE(roles[a], roles[b]);
    }
}

TEST(KingModel, SlotFieldsRoundTripAndOutOfRangeFieldsAreRefused) {
    uint8_t slot[kSaveSlotSize];
    std::memset(slot, 0xAB, sizeof slot);
    king::Stage stages[king::kStages];
    std::copy(king::kStagesDefault, king::kStagesDefault + king::kStages, stages);
    stages[3].roles[1] = 12;
    king::SlotWrite(slot, stages, king::Run{4, -1234});
    EXPECT_EQ(slot[slot_offset::kKingRoles + 4 * 3 + 1], 12);
    EXPECT_EQ(slot[slot_offset::kKingRoles - 1], 0xAB); // nothing before the king area
    EXPECT_EQ(Get32(slot, slot_offset::kKingStage), 4);
    EXPECT_EQ(Get32(slot, slot_offset::kKingTotal), -1234);

    king::Stage back[king::kStages];
    std::copy(king::kStagesDefault, king::kStagesDefault + king::kStages, back);
    king::Run run;
    ASSERT_TRUE(king::SlotRead(slot, back, run));
    EXPECT_EQ(run.stage, 4);
    EXPECT_EQ(run.total, -1234);
    EXPECT_EQ(back[3].roles[1], 12);

    struct Damage {
        int offset;
        int32_t value;
        bool byte;
    };
    const Damage damages[] = {{slot_offset::kKingStage, 6, false},
                              {slot_offset::kKingStage, -1, false},
                              {slot_offset::kKingRoles + 5, 14, true},
                              {slot_offset::kKingRoles + 23, 255, true}};
    for (const Damage &d : damages) {
        uint8_t bad[kSaveSlotSize];
        std::memcpy(bad, slot, sizeof bad);
        if (d.byte)
            bad[d.offset] = static_cast<uint8_t>(d.value);
        else
            Put32(bad, d.offset, d.value);
        EXPECT_FALSE(king::SlotValid(bad)) << d.offset;
        king::Stage kept[king::kStages];
        std::copy(king::kStagesDefault, king::kStagesDefault + king::kStages, kept);
        king::Run untouched{2, 77};
        EXPECT_FALSE(king::SlotRead(bad, kept, untouched));
        EXPECT_EQ(untouched.stage, 2);
        EXPECT_EQ(untouched.total, 77);
        EXPECT_EQ(kept[0].roles[1], king::kStagesDefault[0].roles[1]);
    }
}

// Each hand square: the hand its preset deals and the pattern row it asks for, by name.
struct SquareCase {
    int square;
    DealPattern deal;
    const char *patternName; // the row's name in its rule set's table
};
const SquareCase kSquareCases[] = {
    {1, DealPattern::OneSuit, "清一色"},          {2, DealPattern::SameRunThreeSuits, "三相逢"},
    {4, DealPattern::LittleWinds, "小四喜"},      {5, DealPattern::SevenPairs, "七對子"},
    {6, DealPattern::FourPongs, "四暗刻"},        {7, DealPattern::FivePongs, "五暗刻"},
    {9, DealPattern::LittleDragons, "小三元"},    {10, DealPattern::AllGreen, "綠一色"},
    {11, DealPattern::AllHonours, "字一色"},      {13, DealPattern::NineGates, "九連寶燈"},
    {15, DealPattern::AllTerminals, "清老頭"},    {16, DealPattern::FivePongs, "碰碰胡"},
    {17, DealPattern::Pongs258, "全將碰"},        {18, DealPattern::TwinChowsStory, "雙龍抱"},
    {20, DealPattern::BigDragons, "大三元"},      {21, DealPattern::ThreeColourPongs, "三色同刻"},
    {23, DealPattern::ThirteenOrphans, "十三么"}, {25, DealPattern::FourConsecutive, "四連刻"},
    {26, DealPattern::BigWinds, "大四喜"},        {27, DealPattern::FourKongs, "四槓"},
};

std::string RowName(int rule, int row) {
    std::string big5 = rule == kRuleTaiwan ? ScoreNameTw(row) : ScoreNameHk(row);
    while (!big5.empty() && big5.back() == ' ')
        big5.pop_back();
    return mjtext::Big5ToUtf8(big5);
}

// The king map's words stand clear of each other: no stage's sign, marker (pole and flag) or number
// (shown when it is the current stage) overlaps another stage's, and a stage's number stays off its own
// sign and marker.
TEST(KingModel, TheMapsSignsMarkersAndNumbersOverlapNothing) {
    namespace K = layout::king;
    auto overlap = [](const layout::Box &a, const layout::Box &b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    const char *kinds[3] = {"sign", "marker", "number"};
    for (int i = 0; i < K::kStages; ++i) {
        const layout::Box mine[3] = {K::StageSignBox(i), K::StagePinBox(i), K::StageNumberBox(i)};
        EXPECT_FALSE(overlap(mine[2], mine[0]) || overlap(mine[2], mine[1])) << "stage " << i << "'s number";
        for (int j = 0; j < K::kStages; ++j) {
            if (j == i) continue;
            const layout::Box theirs[3] = {K::StageSignBox(j), K::StagePinBox(j), K::StageNumberBox(j)};
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b) {
                    if (a == 2 && b == 2) continue; // one number shows at a time
                    EXPECT_FALSE(overlap(mine[a], theirs[b]))
                        << "stage " << i << "'s " << kinds[a] << " and stage " << j << "'s " << kinds[b];
                }
        }
    }
}

// The board's two layers: the second lap's squares lie over the first's (higher priority) and leave
// the first layer showing only as a rim below each square, no taller than the square's plain bottom
// rows; no square of either layer covers a square other than its own twin.
TEST(StoryModel, TheSecondLapsSquaresLieOverTheFirstsLeavingARim) {
    namespace S = layout::story;
    int highestFirst = 0, lowestSecond = 1 << 30;
    for (int j = 0; j < S::kSquares; ++j) {
        highestFirst = std::max(highestFirst, S::LayerPriority(j, 0));
        lowestSecond = std::min(lowestSecond, S::LayerPriority(j, 1));
        const layout::Point a = S::LayerPlace(j, 0), b = S::LayerPlace(j, 1);
        EXPECT_EQ(a.x, b.x) << "square " << j;
        EXPECT_GT(a.y, b.y) << "square " << j << ": the second layer stands up";
        EXPECT_LE(a.y - b.y, 4) << "square " << j << ": only the first layer's plain bottom rows show";
        for (int k = 0; k < S::kSquares; ++k) {
            if (k == j) continue;
            for (int layer = 0; layer < 2; ++layer) {
                const layout::Point q = S::LayerPlace(k, layer);
                const bool overlap = std::abs(q.x - b.x) < S::kSquareWidth && std::abs(q.y - b.y) < S::kSquareHeight;
                EXPECT_FALSE(overlap) << "layer 1's square " << j << " covers layer " << layer << "'s square " << k;
            }
        }
    }
    EXPECT_LT(highestFirst, lowestSecond) << "the second layer is drawn over the first";
    EXPECT_LT(S::LayerPriority(S::kSquares - 1, 1), S::kMarkerPriority);
}

// The pawn's drawn part (head top to base bottom, the base's width) where the story places it.
struct PawnBox {
    int x0, y0, x1, y1;
};
PawnBox PawnOn(int lap, int square) {
    namespace S = layout::story;
    const layout::Point at = S::MarkerAt(lap, square);
    const double rate = S::MarkerRateAt(lap, square);
    return {at.x - static_cast<int>(S::kPawnBaseHalfWidth * rate), at.y - static_cast<int>(S::kPawnTopAbove * rate),
            at.x + static_cast<int>(S::kPawnBaseHalfWidth * rate),
            at.y + static_cast<int>((S::kPawnBaseBelow + S::kPawnBaseHalfHeight) * rate)};
}
// How far apart a pawn box and a square's box stand (0 when they touch or overlap).
int Apart(const PawnBox &m, layout::Point q) {
    namespace S = layout::story;
    const int dx = std::max({0, q.x - S::kSquareWidth / 2 - m.x1, m.x0 - (q.x + S::kSquareWidth / 2)});
    const int dy = std::max({0, q.y - S::kSquareHeight / 2 - m.y1, m.y0 - (q.y + S::kSquareHeight / 2)});
    return std::max(dx, dy);
}

// The marker on every square of both laps: beside its own square of the lap's layer (within 3 pixels),
// covering no square of the layers shown by more than the rim its base stands on, on the screen and
// clear of the in-play menu's items.
TEST(StoryModel, TheMarkerStandsBesideItsSquareOnEveryLap) {
    namespace S = layout::story;
    constexpr int kRim = 4;
    for (int lap = 0; lap < 2; ++lap) {
        for (int square = 0; square < S::kSquares; ++square) {
            const PawnBox m = PawnOn(lap, square);
            EXPECT_GT(m.x0, layout::play_menu::kHome.x + layout::play_menu::kItemHalfWidth) << "square " << square;
            EXPECT_LT(m.x1, 800) << "square " << square;
            const layout::Point own = S::LayerPlace(square, lap);
            EXPECT_LE(Apart(m, own), 3) << "lap " << lap << ": the marker stands away from square " << square;
            for (int layer = 0; layer <= lap; ++layer)
                for (int j = 0; j < S::kSquares; ++j) {
                    const layout::Point q = S::LayerPlace(j, layer);
                    const int overlapX =
                        std::min(m.x1, q.x + S::kSquareWidth / 2) - std::max(m.x0, q.x - S::kSquareWidth / 2);
                    const int overlapY =
                        std::min(m.y1, q.y + S::kSquareHeight / 2) - std::max(m.y0, q.y - S::kSquareHeight / 2);
                    EXPECT_FALSE(overlapX > kRim && overlapY > kRim)
                        << "lap " << lap << ": the marker on square " << square << " covers layer " << layer
                        << "'s square " << j << " by " << overlapX << " x " << overlapY;
                }
        }
    }
}

TEST(StoryModel, EveryHandSquareDealsTheHandOfItsPatternRow) {
    std::vector<int> handSquares;
    for (const SquareCase &c : kSquareCases) {
        const story::Square &sq = story::kSquares[c.square];
        handSquares.push_back(c.square);
        EXPECT_FALSE(story::IsEvent(c.square));
        EXPECT_EQ(DealStoryPattern(sq.preset), c.deal) << "square " << c.square;
        const int rows = sq.ruleSet == kRuleTaiwan ? ScoreCountTw() : ScoreCountHk();
        ASSERT_GE(sq.pattern, 0);
        ASSERT_LT(sq.pattern, rows) << "square " << c.square;
        EXPECT_EQ(RowName(sq.ruleSet, sq.pattern), c.patternName) << "square " << c.square;
        EXPECT_GE(story::MinimumTai(sq.ruleSet == kRuleTaiwan ? ScoreValueTw(sq.pattern) : ScoreValueHk(sq.pattern)),
                  1);
    }
    // Every preset once, and the rest of the squares are events.
    std::vector<int> presets;
    for (int s = 0; s < story::kSquareCount; ++s) {
        if (std::find(handSquares.begin(), handSquares.end(), s) == handSquares.end())
            EXPECT_TRUE(story::IsEvent(s)) << s;
        else
            presets.push_back(story::kSquares[s].preset);
    }
    std::sort(presets.begin(), presets.end());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(presets[static_cast<size_t>(i)], i);
}

// The five-pong deal of square 16 asks for the all-pongs row rather than its own: dealt and won on a
// discard, some winning tile must score that row too.
TEST(StoryModel, TheFivePongDealOfSquareSixteenScoresAllPongs) {
    const story::Square &sq = story::kSquares[16];
    int scored = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        g_play = PlayState{};
        for (Seat &s : g_seats)
            s = Seat{};
        g_play.ruleSet = static_cast<RuleSet>(sq.ruleSet);
        g_play.lastDiscard = kNoTile;
        WallSetRule(sq.ruleSet);
        WallReset();
        for (int i = 0; i < kSeats; ++i) {
            g_seats[i].windNumber = static_cast<uint8_t>(i);
            g_seats[i].lastPong = kNoMeld;
        }
        RandomSeed(seed);
        ASSERT_TRUE(DealApplyPattern(0, sq.preset));
        const RuleConstants &rc = WallGetRule();
        std::vector<Tile> dealt(g_seats[0].hand + rc.firstHandSlot, g_seats[0].hand + rc.firstHandSlot + rc.tilesDealt);
        for (int k = 0; k < kKinds; ++k) {
            const Tile t = IndexToTile(k);
            if (WallRemaining(t) == 0) continue;
            Seat &s = g_seats[0];
            std::fill(std::begin(s.hand), std::end(s.hand), kNoTile);
            std::copy(dealt.begin(), dealt.end(), s.hand);
            if (!HandCanWinShape(s.hand, t)) continue;
            g_play.currentSeat = 2;
            ScoreTrial(0, t);
            if (PatternFlags[sq.pattern] != 0) {
                ++scored;
                break;
            }
        }
    }
    EXPECT_EQ(scored, 20);
}

TEST(StoryModel, TheWalkEndsEachLapAndTheStoryAfterTheSecond) {
    story::Position p{0, 26};
    EXPECT_FALSE(story::StepForward(p));
    EXPECT_EQ(p.square, 27);
    EXPECT_TRUE(story::StepForward(p));
    EXPECT_EQ(p.lap, 1);
    EXPECT_EQ(p.square, 0);
    p = {1, 27};
    EXPECT_TRUE(story::StepForward(p));
    EXPECT_EQ(p.lap, 2);
    EXPECT_EQ(p.square, 0);

    struct Back {
        story::Position from;
        int steps;
        story::Position to;
    };
    const Back backs[] = {
        {{0, 3}, 4, {0, 0}},  // stops on square 0 of lap 0
        {{1, 1}, 3, {0, 26}}, // back over the lap's start into lap 0
        {{1, 12}, 12, {1, 0}},
        {{1, 0}, 2, {0, 26}},
    };
    for (const Back &b : backs) {
        story::Position q = b.from;
        bool wrapped = false;
        for (int i = 0; i < b.steps; ++i)
            story::StepBack(q, wrapped);
        EXPECT_EQ(q.lap, b.to.lap) << b.from.lap << "/" << b.from.square;
        EXPECT_EQ(q.square, b.to.square) << b.from.lap << "/" << b.from.square;
    }
    // At most one wrap a move.
    story::Position q{1, 0};
    bool wrapped = true;
    EXPECT_FALSE(story::StepBack(q, wrapped));
}

TEST(StoryModel, EventsGiveTheirMoneyAndMoves) {
    struct Case {
        int square, draw;
        int32_t money;
        int forward, back, pause;
        bool eventAfter;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, false},      {8, 0, 5000, 0, 0, 0, false},   {14, 0, -10000, 0, 0, 0, false},
        {22, 0, 20000, 0, 0, 0, false}, {3, 0, 0, 2, 0, 0, true},       {3, 1, 0, 3, 0, 0, true},
        {3, 2, 0, 20, 0, 0, true},      {24, 2, 0, 27, 0, 0, true},     {24, 3, 20000, 0, 0, 0, false},
        {3, 9, 5000, 0, 0, 0, false},   {12, 0, -4000, 0, 0, 0, false}, {19, 1, 8000, 0, 0, 0, false},
        {12, 2, 0, 0, 12, 0, false},    {19, 2, 0, 0, 19, 0, false},    {12, 3, 0, 0, 3, 0, true},
        {19, 4, 0, 0, 0, 90, false},    {12, 5, 0, 0, 2, 0, true},      {19, 6, 0, 0, 4, 0, true},
        {1, 3, 0, 0, 0, 0, false}, // a hand square has no event
    };
    for (const Case &c : cases) {
        const story::Outcome o = story::EventOutcome(c.square, c.draw);
        EXPECT_EQ(o.money, c.money) << c.square << "/" << c.draw;
        EXPECT_EQ(o.forward, c.forward) << c.square << "/" << c.draw;
        EXPECT_EQ(o.back, c.back) << c.square << "/" << c.draw;
        EXPECT_EQ(o.pauseFrames, c.pause) << c.square << "/" << c.draw;
        EXPECT_EQ(o.eventAfter, c.eventAfter) << c.square << "/" << c.draw;
    }
    // From square 24 the move to square 23 crosses into the next lap.
    story::Position p{0, 24};
    for (int i = 0; i < story::EventOutcome(24, 2).forward; ++i)
        story::StepForward(p);
    EXPECT_EQ(p.lap, 1);
    EXPECT_EQ(p.square, 23);
}

TEST(StoryModel, SlotsStoreTheRollFlagOfTheSquareAndRefuseDamagedFields) {
    for (int square = 0; square < story::kSquareCount; ++square) {
        uint8_t slot[kSaveSlotSize] = {};
        story::SlotWrite(slot, 61000, {1, square});
        EXPECT_EQ(Get32(slot, slot_offset::kStoryRoll), story::IsEvent(square) ? 1 : 0) << square;
        story::SlotFields f;
        ASSERT_TRUE(story::SlotRead(slot, f));
        EXPECT_EQ(f.money, 61000);
        EXPECT_EQ(f.at.lap, 1);
        EXPECT_EQ(f.at.square, square);
        EXPECT_EQ(f.rollFlag, story::IsEvent(square) ? 1 : 0);
    }
    EXPECT_EQ(story::SavedRollFlag(-1), 1);
    EXPECT_EQ(story::SavedRollFlag(28), 1);
    const int32_t bad[][2] = {{2, 0}, {-1, 5}, {0, 28}, {1, -1}};
    for (const auto &b : bad) {
        uint8_t slot[kSaveSlotSize] = {};
        Put32(slot, slot_offset::kStoryLap, b[0]);
        Put32(slot, slot_offset::kStorySquare, b[1]);
        story::SlotFields f;
        f.money = 5;
        EXPECT_FALSE(story::SlotRead(slot, f)) << b[0] << "/" << b[1];
        EXPECT_EQ(f.money, 5);
    }
}

// Resuming a slot whose king or story fields are out of range goes to the home menu and clears the
// resume flag; a good one goes to its mode.
TEST(ResumeChecks, DamagedKingAndStorySlotsLeadHome) {
    const FlowScreens kept = g_flowScreens;
    struct Case {
        int32_t mode;
        int offset;
        int32_t value;
        int32_t expectedState;
    };
    const Case cases[] = {
        {kModeKingLadder, -1, 0, kFlowKingLadder},
        {kModeKingLadder, slot_offset::kKingStage, 6, kFlowHomeMenu},
        {kModeKingLadder, slot_offset::kKingStage, -2, kFlowHomeMenu},
        {kModeKingLadder, slot_offset::kKingRoles + 9, 14, kFlowHomeMenu},
        {kModeStory, -1, 0, kFlowStory},
        {kModeStory, slot_offset::kStoryLap, 2, kFlowHomeMenu},
        {kModeStory, slot_offset::kStorySquare, 28, kFlowHomeMenu},
        {kModeStory, slot_offset::kStorySquare, -1, kFlowHomeMenu},
    };
    for (const Case &c : cases) {
        uint8_t *slot = g_settings.saveSlot[3].bytes;
        std::memset(slot, 0, kSaveSlotSize);
        Put32(slot, slot_offset::kUsed, 1);
        Put32(slot, slot_offset::kMode, c.mode);
        king::SlotWrite(slot, king::kStagesDefault, king::Run{2, 100});
        SaveSlotStoreStory(slot, 1, 5, 0);
        if (c.offset == slot_offset::kKingRoles + 9)
            slot[c.offset] = static_cast<uint8_t>(c.value);
        else if (c.offset >= 0)
            Put32(slot, c.offset, c.value);
        g_play.slotIndex = 3;
        g_play.resumeFlag = 0;
        g_flowState = kFlowResume;
        FlowStep();
        EXPECT_EQ(g_flowState, c.expectedState) << c.mode << " " << c.offset << " " << c.value;
        EXPECT_EQ(g_play.resumeFlag, c.expectedState == kFlowHomeMenu ? 0 : 1);
    }
    g_flowScreens = kept;
}

TEST(TeacherScroll, PagesThatFitDoNotScrollAndTallPagesStopAtTheirEnd) {
    struct Case {
        int page, view, travel;
        int maxOffset;
        int thumbAtEnd;
    };
    const Case cases[] = {
        {100, 285, 245, 0, 0},                               // shorter than the viewport
        {285, 285, 245, 0, 0},                               // exactly as tall: no division by zero
        {286, 285, 245, 0, 0},      {287, 285, 245, 1, 122}, // 1 * 245 / 2
        {1200, 285, 245, 914, 244}, {900, 366, 272, 533, 271},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(teacher::MaxOffset(c.page, c.view), c.maxOffset) << c.page;
        EXPECT_EQ(teacher::ThumbShift(c.maxOffset, c.page, c.view, c.travel), c.thumbAtEnd) << c.page;
        EXPECT_EQ(teacher::Clamp(c.maxOffset + 10, c.page, c.view), c.maxOffset);
        EXPECT_EQ(teacher::Clamp(-10, c.page, c.view), 0);
        EXPECT_EQ(teacher::OffsetForThumb(c.travel + 50, c.page, c.view, c.travel), c.maxOffset);
        EXPECT_EQ(teacher::OffsetForThumb(-50, c.page, c.view, c.travel), 0);
    }
}

} // namespace
