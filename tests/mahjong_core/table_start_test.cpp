// A table's set-up: every kind of table against the game record and seats it must leave, from a record
// full of another game's leftovers, and the game stream's draws it takes (their number and order decide
// every seeded game that follows). The single game and the demo are also started through their
// starters, GameStart and DemoGameStart, and seen as the table view sees them when the session opens.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core_support.h"
#include "mahjong/core/game_driver.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/random.h"
#include "mahjong/core/table_start.h"
#include "mahjong/core/table_view.h"
#include "mahjong/core/venue.h"

namespace {

constexpr uint32_t kSeed = 4711;

// The game stream's n-th value (0: the first) from kSeed.
int Draw(int n) {
    RandomSeed(kSeed);
    int v = 0;
    for (int i = 0; i <= n; ++i)
        v = Random();
    return v;
}

// The first dealer the n-th draw gives.
uint8_t Dealer(int n) { return static_cast<uint8_t>(Draw(n) % 4); }

// Another game's leftovers in every byte of the record and the seats.
void FillWithLeftovers() {
    std::memset(static_cast<void *>(&g_play), 0x5A, sizeof g_play);
    std::memset(static_cast<void *>(g_seats), 0x5A, sizeof g_seats);
    g_play.netKind = kNetOnline; // a network match's lobby sets it; the other kinds clear it
}

struct Expected {
    GameMode mode;
    RuleSet ruleSet;
    int32_t venue, variant, level;
    uint8_t roundLimit;
    int32_t localSeat;
    uint8_t roles[kSeats];
    Controller controllers[kSeats];
    uint8_t sides[kSeats];
    int32_t money;
    uint8_t dealer;
    int draws; // game-stream values the set-up takes
    const char *music;
    int32_t demoFlag;
    NetKind netKind;
};

// `next` is the game stream's value after the set-up: it must be the one after the set-up's own draws,
// no more and no fewer.
void ExpectTable(const Expected &e, int32_t basePoints, int32_t pointsPerTai, int32_t minimumTai, int next,
                 const std::string &what) {
    SCOPED_TRACE(what);
    const PlayState &p = g_play;
    EXPECT_EQ(p.mode, e.mode);
    EXPECT_EQ(p.ruleSet, e.ruleSet);
    EXPECT_EQ(p.venue, e.venue);
    EXPECT_EQ(p.roleVariant, e.variant);
    EXPECT_EQ(p.level, e.level);
    EXPECT_EQ(p.basePoints, basePoints);
    EXPECT_EQ(p.pointsPerTai, pointsPerTai);
    EXPECT_EQ(p.minimumTai, minimumTai);
    EXPECT_EQ(p.firstRound, 0);
    EXPECT_EQ(p.round, 0);
    EXPECT_EQ(p.roundLimit, e.roundLimit);
    EXPECT_EQ(p.localSeat, e.localSeat);
    EXPECT_EQ(p.roundFirstDealer, e.dealer);
    EXPECT_EQ(p.dealer, e.dealer);
    EXPECT_EQ(p.continuationCount, 0);
    EXPECT_STREQ(p.musicName, e.music);
    EXPECT_EQ(p.demoFlag, e.demoFlag);
    EXPECT_EQ(p.netKind, e.netKind);
    for (int s = 0; s < kSeats; ++s) {
        EXPECT_EQ(p.roles[s], e.roles[s]) << "seat " << s;
        EXPECT_EQ(g_seats[s].role, e.roles[s]) << "seat " << s;
        EXPECT_EQ(g_seats[s].controller, e.controllers[s]) << "seat " << s;
        EXPECT_EQ(g_seats[s].screenSide, e.sides[s]) << "seat " << s;
        EXPECT_EQ(g_seats[s].money, e.money) << "seat " << s;
    }
    EXPECT_EQ(next, Draw(e.draws));
}

constexpr Controller H = kControllerHuman;
constexpr Controller C = kControllerComputer;

TEST(TableStart, EveryKindOfTableLeavesItsRecordAndTakesItsDraws) {
    const RuleSet demoRule = static_cast<RuleSet>(Draw(0) % 2);
    struct Case {
        const char *what;
        TableDescription table;
        Expected expected;
    } cases[] = {
        // Each row: the TableDescription, then mode, rule set, venue, variant, level, round limit, local seat,
        // roles, controllers, screen sides, money, first dealer, draws, music, demo flag, network kind.
        // clang-format off
        {"single game at venue 2, Hong Kong",
         {.kind = TableKind::kSingleGame, .mode = 2, .ruleSet = kRuleHongKong, .roles = {3, 4, 5, 6}},
         {SingleGameMode(2), kRuleHongKong, /*venue*/ 2, /*variant*/ 1, /*level*/ 2, /*rounds*/ 4, /*local*/ 0,
          {3, 4, 5, 6}, {H, C, C, C}, {0, 1, 2, 3}, 50000, Dealer(0), /*draws*/ 1, "ks.wav", 0, kNetNone}},
        {"single game at venue 0, Taiwan",
         {.kind = TableKind::kSingleGame, .mode = 0, .ruleSet = kRuleTaiwan},
         {SingleGameMode(0), kRuleTaiwan, 0, 0, 0, 4, 0,
          {0, 1, 2, 3}, {H, C, C, C}, {0, 1, 2, 3}, 50000, Dealer(0), 1, "newyear.wav", 0, kNetNone}},
        {"attract demo at venue 3: its rule set, then the dealer",
         {.kind = TableKind::kDemo, .mode = 3, .ruleSet = kRuleHongKong, .roles = {1, 1, 1, 1}},
         {SingleGameMode(3), demoRule, 3, demoRule == kRuleHongKong ? 1 : 0, 3, 1, 0,
          {8, 10, 13, 9}, {C, C, C, C}, {0, 1, 2, 3}, 50000, Dealer(1), 2, "empire.wav", 1, kNetNone}},
        {"king ladder stage 4",
         {.kind = TableKind::kKingStage, .stage = 4, .ruleSet = kRuleTaiwan, .roles = {8, 2, 6, 1},
          .stageLevel = 4, .stageVariant = 2, .music = "shenhei.wav"},
         {kModeKingLadder, kRuleTaiwan, 11, 2, 4, 1, 0,
          {8, 2, 6, 1}, {H, C, C, C}, {0, 1, 2, 3}, 50000, Dealer(0), 1, "shenhei.wav", 0, kNetNone}},
        {"story, the player on Taiwan rules: the variant is drawn",
         {.kind = TableKind::kStory, .ruleSet = kRuleTaiwan, .roles = {12, 9, 11, 10}, .startMoney = 100000,
          .playerRuleSet = kRuleTaiwan, .music = "story2.wav"},
         {kModeStory, kRuleTaiwan, 13, Draw(0) % 2 == 0 ? 0 : 2, 0, 1, 0,
          {12, 9, 11, 10}, {H, C, C, C}, {0, 1, 2, 3}, 100000, 0, 1, "story2.wav", 0, kNetNone}},
        {"story, the player on Hong Kong rules: nothing drawn",
         {.kind = TableKind::kStory, .ruleSet = kRuleTaiwan, .roles = {12, 9, 11, 10}, .startMoney = 100000,
          .playerRuleSet = kRuleHongKong, .music = "story2.wav"},
         {kModeStory, kRuleTaiwan, 13, 1, 0, 1, 0,
          {12, 9, 11, 10}, {H, C, C, C}, {0, 1, 2, 3}, 100000, 0, 0, "story2.wav", 0, kNetNone}},
        {"network match seen from seat 2, seat 1 gone: the host's venue and dealer",
         {.kind = TableKind::kNetworkMatch, .ruleSet = kRuleTaiwan, .pointsPerTai = 300, .roles = {12, 5, 13, 11},
          .venue = 5, .dealer = 3, .localSeat = 2, .humanSeats = 0b0101},
         {kModeNetwork, kRuleTaiwan, 5, 0, 0, 4, 2,
          {12, 5, 13, 11}, {H, C, H, C}, {2, 3, 0, 1}, 30000, 3, 0, "", 0, kNetOnline}},
        // clang-format on
    };
    for (const Case &c : cases) {
        FillWithLeftovers();
        RandomSeed(kSeed);
        TableStart(c.table);
        const int next = Random();
        ExpectTable(c.expected, c.table.basePoints, c.table.pointsPerTai, c.table.minimumTai, next, c.what);
    }
}

// A resumed king stage takes only these from its kind; everything else stays as the slot left it.
TEST(TableStart, AResumedTableTakesOnlyItsSessionFromItsKind) {
    FillWithLeftovers();
    PlayState before;
    std::memcpy(static_cast<void *>(&before), &g_play, sizeof before); // padding bytes too
    TableDescription stage;
    stage.kind = TableKind::kKingStage;
    stage.stage = 2;
    stage.music = "newyear.wav";
    RandomSeed(kSeed);
    TableSession(stage);
    const int next = Random();
    EXPECT_EQ(next, Draw(0));
    EXPECT_EQ(g_play.netKind, kNetNone);
    EXPECT_EQ(g_play.roundLimit, 1);
    EXPECT_EQ(g_play.localSeat, 0);
    EXPECT_STREQ(g_play.musicName, "newyear.wav");
    PlayState rest;
    std::memcpy(static_cast<void *>(&rest), &g_play, sizeof rest);
    rest.netKind = before.netKind;
    rest.roundLimit = before.roundLimit;
    rest.localSeat = before.localSeat;
    std::memcpy(rest.musicName, before.musicName, sizeof rest.musicName);
    EXPECT_EQ(std::memcmp(&rest, &before, sizeof rest), 0);
}

// What the table view sees when the session opens.
class SessionView : public TableView {
public:
    void SessionOpen() override {
        play = g_play;
        std::memcpy(static_cast<void *>(seats), g_seats, sizeof seats);
        next = Random();
    }
    bool InPlay() override { return false; } // the game ends once its table is seen
    PlayState play{};
    Seat seats[kSeats]{};
    int next = -1;
};

TEST(TableStart, TheSingleGameAndTheDemoAreSetUpByTheirStarters) {
    TableSetup settings;
    settings.ruleSet = kRuleHongKong;
    settings.basePoints = 800;
    settings.pointsPerTai = 250;
    settings.minimumTai = 3;
    settings.roles[0] = 7;
    SessionView view;
    TableViewSet(&view);

    FillWithLeftovers();
    g_play.resumeFlag = 0;
    g_play.mode = SingleGameMode(1);
    RandomSeed(kSeed);
    GameStart(settings, nullptr);
    g_play = view.play;
    std::memcpy(static_cast<void *>(g_seats), view.seats, sizeof g_seats);
    ExpectTable({SingleGameMode(1),
                 kRuleHongKong,
                 1,
                 1,
                 1,
                 4,
                 0,
                 {7, 1, 2, 3},
                 {H, C, C, C},
                 {0, 1, 2, 3},
                 25000,
                 static_cast<uint8_t>(Draw(0) % 4),
                 1,
                 "dragon.wav",
                 0,
                 kNetNone},
                800, 250, 3, view.next, "GameStart");

    FillWithLeftovers();
    g_play.resumeFlag = 1; // a demo never resumes
    RandomSeed(kSeed);
    DemoGameStart(settings, 9); // a venue past the single games' is the last of them
    g_play = view.play;
    std::memcpy(static_cast<void *>(g_seats), view.seats, sizeof g_seats);
    const RuleSet demoRule = static_cast<RuleSet>(Draw(0) % 2);
    ExpectTable({SingleGameMode(3),
                 demoRule,
                 3,
                 demoRule == kRuleHongKong ? 1 : 0,
                 3,
                 1,
                 0,
                 {8, 10, 13, 9},
                 {C, C, C, C},
                 {0, 1, 2, 3},
                 25000,
                 static_cast<uint8_t>(Draw(1) % 4),
                 2,
                 "empire.wav",
                 1,
                 kNetNone},
                800, 250, 3, view.next, "DemoGameStart");
    TableViewSet(nullptr);
}

} // namespace
