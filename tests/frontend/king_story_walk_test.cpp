// The king ladder, the story and the teacher pages walked as a player walks them, through the screen
// test harness: the program from its start, input fed once a pass from the layout headers and the
// game state, frames kept for each screen (build/walkthrough/<test>/). The matches' outcomes are
// arranged by setting the seats' money while the last hand runs; the player's seat is on auto-play, as
// the in-play menu's auto-play page sets it, so the computer plays it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/frame_step.h"
#include "frontend/flow_state.h"
#include "frontend/home_menu.h"
#include "frontend/king_ladder.h"
#include "frontend/king_model.h"
#include "frontend/main_flow.h"
#include "frontend/main_menu.h"
#include "frontend/opening.h"
#include "frontend/ranking.h"
#include "frontend/save_game.h"
#include "frontend/settings.h"
#include "frontend/settings_file.h"
#include "frontend/story_mode.h"
#include "frontend/story_model.h"
#include "frontend/teacher.h"
#include "frontend/walk_traces.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/random.h"
#include "mahjong/core/save_slot.h"
#include "mahjong/core/seat_decider.h"
#include "mahjong/core/venue.h"
#include "mahjong/player_controls.h"
#include "mahjong/result_panel.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/text/big5.h"
#include "resources/king_story_layout.h"
#include "tests/harness/screen_harness.h"
#include "tests/harness/walk_steps.h"

namespace {

namespace H = layout::homemenu;
namespace M = layout::mainmenu;
namespace K = layout::king;
namespace S = layout::story;
namespace T = layout::teacher;

constexpr int kSlot = 4;

using harness::Steps;

void WriteSettings(const std::string &dir, int unlockPoints, const uint8_t *slot = nullptr) {
    Settings s{};
    SettingsRecordDefault(s);
    s.unlockPoints = unlockPoints;
    s.playSpeed = 9;
    if (slot != nullptr) std::memcpy(s.saveSlot[kSlot].bytes, slot, kSaveSlotSize);
    const std::vector<uint8_t> bytes = SettingsSerialize(s);
    std::FILE *f = std::fopen((dir + kSettingsFileName).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

bool HomeReady() { return g_flowState == kFlowHomeMenu && g_homeMenuTrace.ready; }
bool MainReady() { return g_flowState == kFlowMainMenu && g_mainMenuTrace.ready; }
bool InHand() {
    return g_flowState == kFlowInPlay && g_play.turnPhase != kPhaseResolving && g_play.handResult == kHandRunning;
}

// A button whose hot spot is at its bottom centre, clicked in its middle.
layout::Point ButtonMiddle(layout::Point place) { return {place.x, place.y - 20}; }

// The window's top rows hold the screen's own picture, not what an earlier screen left there: row 0
// reads as row 1 (the backgrounds' gradients change slowly; their diagonal bands move a pixel a row).
void ExpectTopRowsDrawn(const uint32_t *frame, const char *screen) {
    int differing = 0;
    for (int x = 0; x < 800; ++x)
        differing += frame[x] != frame[800 + x];
    EXPECT_LT(differing, 12) << screen << ": row 0 differs from row 1 in " << differing << " pixels";
}

// The king map: no marker's flag lies over a revealed stage's sign (the flags' white numbers would show
// in it; the signs hold no white), and no path dot (gold) lies on the current stage's number.
void ExpectKingMapCoversNoWords(const uint32_t *frame, int revealed, int current) {
    for (int i = 0; i < revealed; ++i) {
        const layout::Box b = K::StageSignBox(i);
        int white = 0;
        for (int y = b.y; y < b.y + b.height; ++y)
            for (int x = b.x; x < b.x + b.width; ++x)
                white += (frame[y * 800 + x] & 0xFFFFFF) == 0xFFFFFF;
        EXPECT_EQ(white, 0) << "a flag over stage " << i << "'s sign";
    }
    const layout::Box n = K::StageNumberBox(current);
    int gold = 0;
    for (int y = n.y - 3; y < n.y + n.height + 3; ++y)
        for (int x = n.x - 3; x < n.x + n.width + 3; ++x)
            gold += (frame[y * 800 + x] & 0xFFFFFF) == 0xF7CE5A;
    EXPECT_EQ(gold, 0) << "path dots over stage " << current << "'s number";
}

// The opening skipped, the home menu's start, then the main menu's entry and item.
void ToMainMenuItem(Steps &steps, harness::ScreenHarness &h, int entry, int item) {
    steps.Add(
        "opening", [] { return g_flowState == kFlowOpening; }, [&h] { h.Click(400, 300); }, 10);
    steps.Add("home: start", HomeReady, [&h] { h.Click(H::kButtonPlace[0]); });
    steps.Add("hover entry", MainReady, [&h, entry] { h.Move(M::kEntryPlace[entry].x, M::kEntryPlace[entry].y); });
    steps.Add(
        "hover item", [entry] { return MainReady() && g_mainMenuTrace.entry == entry; },
        [&h, item] { h.Move(M::kItemPlace[item].x, M::kItemPlace[item].y); }, 12);
    steps.Add(
        "click item", [item] { return MainReady() && g_mainMenuTrace.item == item; },
        [&h, item] {
            h.Keep("main_menu_item");
            ExpectTopRowsDrawn(h.LastFrame(), "the main menu");
            h.Click(M::kItemPlace[item]);
        },
        8);
}

// Back from the main menu to the home menu, the slot list, and the slot clicked.
void ResumeFromSlotList(Steps &steps, harness::ScreenHarness &h) {
    steps.Add(
        "main menu: back", MainReady, [&h] { h.Click(M::kEntryPlace[6]); }, 10);
    steps.Add("home: load", HomeReady, [&h] { h.Click(H::kButtonPlace[1]); });
    steps.Add(
        "the list is open", [] { return HomeReady() && g_homeMenuTrace.listOpen; },
        [&h] { h.Move(H::SlotBox(kSlot).Centre().x, H::SlotBox(kSlot).Centre().y); });
    steps.Add(
        "the slot is marked", [] { return HomeReady() && g_homeMenuTrace.marked == kSlot; },
        [&h] {
            h.Keep("slot_list");
            h.Click(H::SlotBox(kSlot).Centre());
        });
}

// The player's part once a pass: auto-play on while at the table (each game's start clears it), and
// the hand result panels, which wait for the player, taken on with a click now and then.
void PlayerPass(harness::ScreenHarness &h, uint64_t pass) {
    if (g_flowState == kFlowInPlay) g_play.autoPlayOption = 1;
    if (ResultStageNow() == ResultStage::kWaiting && pass % 10 == 0) h.Click(400, 300);
}

// Runs the program with the steps fed once a pass (auto-play on, the result panels clicked through) until they are
// done and the test ends the run.
void RunWalk(harness::ScreenHarness &h, Steps &steps, uint64_t passLimit) {
    h.OnPass([&](uint64_t pass) {
        PlayerPass(h, pass);
        steps.Pass();
    });
    h.SetPassLimit(passLimit);
    h.RunProgram();
    EXPECT_TRUE(steps.Done()) << "stuck at: " << steps.Pending();
}

// Asks for a save into the test's slot, as the in-play menu's save does; true once the slot holds a
// game of the mode that a resume accepts.
bool SavedAsAsked(int32_t mode) {
    const uint8_t *slot = g_settings.saveSlot[kSlot].bytes;
    if (SaveSlotUsed(slot) && SaveSlotMode(slot) == mode && SaveSlotValidate(slot) == nullptr) return true;
    g_play.slotIndex = kSlot;
    g_play.saveRequested = 1;
    return false;
}

TEST(KingStoryWalk, KingLadderPassedFailedSavedAndResumed) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    g_kingTrace = KingTrace{};
    g_storyTrace = StoryTrace{};
    WriteSettings(h.GameDirectory(), 120);
    g_flowScreens = FlowScreensDefault();
    g_mainMenuScreens = MainMenuScreensDefault();
    Steps steps;
    // The money the seats are given while the match's last hand runs; the match then ends with it.
    static int32_t arranged[4] = {0, 0, 0, 0};
    static bool arranging = false;
    auto arrange = [](int32_t a, int32_t b, int32_t c, int32_t d) {
        arranged[0] = a, arranged[1] = b, arranged[2] = c, arranged[3] = d;
        arranging = true;
    };
    ToMainMenuItem(steps, h, 3, 0);
    steps.Add(
        "the stage map shows every stage", [] { return g_kingTrace.selectReady && g_kingTrace.revealed == 6; },
        [&] { h.Move(K::kStagePlace[2].x, K::kStagePlace[2].y); }, 20);
    steps.Add(
        "hover a stage", [] { return g_kingTrace.selectReady != 0; },
        [&] {
            h.Keep("king_select_hover");
            h.Click(ButtonMiddle(K::kPlay));
        },
        20);
    // Stage 0: first place.
    steps.Add(
        "stage 0 in play", InHand,
        [&] {
            h.Keep("king_stage0_table");
            arrange(90000, 10000, 20000, 30000);
        },
        60);
    steps.Add(
        "stage 0 standings", [] { return g_kingTrace.waitingOk != 0; },
        [&] {
            arranging = false;
            EXPECT_EQ(g_kingTrace.lastStage, 0);
            EXPECT_EQ(g_kingTrace.lastRank, 1);
            EXPECT_EQ(king::g_run.stage, 1);
            EXPECT_GT(king::g_run.total, 0);
            // The second went through with the role it played: not the player's own, which the table
            // gives seat 3 of the first stage.
            EXPECT_EQ(king::g_stages[1].roles[1], king::g_stages[0].roles[3]) << "the second went through";
            EXPECT_NE(king::g_stages[0].roles[3], king::g_stages[0].roles[0]);
            h.Keep("king_stage0_passed");
            ExpectTopRowsDrawn(h.LastFrame(), "the king map after the first stage");
            ExpectKingMapCoversNoWords(h.LastFrame(), 2, 1);
            h.Click(ButtonMiddle(K::kOk));
        },
        10);
    // Stage 1: last place, failed.
    steps.Add(
        "stage 1 in play", InHand, [&] { arrange(1000, 40000, 30000, 20000); }, 30);
    static int32_t totalAfterStage0 = 0;
    steps.Add(
        "stage 1 standings", [] { return g_kingTrace.waitingOk != 0; },
        [&] {
            arranging = false;
            EXPECT_EQ(g_kingTrace.lastStage, 1);
            EXPECT_EQ(g_kingTrace.lastRank, 4);
            EXPECT_EQ(g_kingTrace.lastPassed, 0);
            EXPECT_EQ(king::g_run.stage, 1) << "a failed stage is played again";
            totalAfterStage0 = king::g_run.total;
            h.Keep("king_stage1_failed");
            h.Click(ButtonMiddle(K::kOk));
        },
        10);
    // Stage 1 again: saved in the middle of a hand, then the table left.
    steps.Add(
        "stage 1 again: save", [] { return InHand() && SavedAsAsked(kModeKingLadder); },
        [&] {
            h.Keep("king_saved_table");
            g_flowState = kFlowMainMenu;
        },
        0);
    ResumeFromSlotList(steps, h);
    steps.Add(
        "resumed stage 1", InHand,
        [&] {
            EXPECT_EQ(g_play.mode, kModeKingLadder);
            EXPECT_EQ(g_play.resumeFlag, 0) << "the hand start took the resume";
            EXPECT_EQ(king::g_run.stage, 1);
            EXPECT_EQ(king::g_run.total, totalAfterStage0);
            EXPECT_EQ(g_play.roundLimit, 1);
            h.Keep("king_resumed_table");
            arrange(100000, 300000, 10000, 10000);
        },
        30);
    steps.Add(
        "resumed stage passed second", [] { return g_kingTrace.waitingOk != 0; },
        [&] {
            arranging = false;
            EXPECT_EQ(g_kingTrace.lastRank, 2);
            EXPECT_EQ(g_kingTrace.lastPassed, 1);
            EXPECT_EQ(king::g_run.stage, 2);
            h.Keep("king_resumed_passed");
            ExpectTopRowsDrawn(h.LastFrame(), "the king map after the second stage");
            ExpectKingMapCoversNoWords(h.LastFrame(), 3, 2);
            g_app.quit = 1;
        },
        10);
    bool saved = false, controlsSeated = false;
    h.OnPass([&](uint64_t pass) {
        // The player's seat is the human turn controls', not the computer player's (auto-play aside).
        if (InHand() && dynamic_cast<ComputerDecider *>(&Decider(g_play.localSeat)) == nullptr) controlsSeated = true;
        if (arranging && InHand()) {
            g_play.gameOver = 1; // this hand is the match's last
            for (int s = 0; s < 4; ++s)
                g_seats[s].money = arranged[s];
        }
        PlayerPass(h, pass);
        steps.Pass();
        saved = saved || g_settings.saveSlot[kSlot].bytes[0] != 0;
    });
    h.SetPassLimit(150000);
    h.RunProgram();
    EXPECT_TRUE(steps.Done()) << "stuck at: " << steps.Pending();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(controlsSeated);
}

// A king run taken to its end: the run arranged to stand before the last stage with a given total
// (set while the run's first map shows), the last stage won in first place, then the ranking insert.
// A positive total beats the stored entries: the name entry (typed over the login name), the ranking
// column and the credits follow in that order. A total below zero is shown with the minus glyph and,
// beating no entry, leads to the credits alone.
struct KingEndCase {
    const char *name;
    int32_t totalBefore;
    int32_t stageMoney; // the player's money arranged for the last hand (its own payments come on top)
    bool ranked;
};

class KingRunEnd : public ::testing::TestWithParam<KingEndCase> {};

TEST_P(KingRunEnd, TheLastStageWonLeadsToTheRankingAndTheCredits) {
    const KingEndCase &c = GetParam();
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    g_kingTrace = KingTrace{};
    g_rankingTrace = RankingTrace{};
    WriteSettings(h.GameDirectory(), 200);
    g_flowScreens = FlowScreensDefault();
    g_mainMenuScreens = MainMenuScreensDefault();
    static bool arranging = false;
    arranging = false;
    static int32_t totalAfter = 0;
    Steps steps;
    ToMainMenuItem(steps, h, 3, 0);
    steps.Add(
        "the stage map: play", [] { return g_kingTrace.selectReady != 0 && g_kingTrace.revealed == K::kStages; },
        [&] { h.Click(ButtonMiddle(K::kPlay)); }, 10);
    steps.Add(
        "the run's first map", [] { return g_flowState == kFlowKingLadder && g_play.mode == kModeKingLadder; },
        [&] {
            king::g_run = king::Run{5, c.totalBefore};
        },
        0);
    steps.Add(
        "the last stage in play", InHand,
        [&] {
            EXPECT_EQ(g_play.venue, KingStageVenue(5));
            arranging = true;
        },
        30);
    steps.Add(
        "the last standings", [] { return g_kingTrace.waitingOk != 0; },
        [&] {
            arranging = false;
            EXPECT_EQ(g_kingTrace.lastStage, 5);
            EXPECT_EQ(g_kingTrace.lastRank, 1);
            totalAfter = king::g_run.total;
            EXPECT_EQ(totalAfter, c.totalBefore + g_seats[0].money);
            EXPECT_EQ(totalAfter > 0, c.ranked);
            // Below zero the map shows the minus glyph ('a') and the absolute value.
            char shown[32];
            std::snprintf(shown, sizeof shown, totalAfter < 0 ? "a%d" : "%d",
                          totalAfter < 0 ? -totalAfter : totalAfter);
            EXPECT_STREQ(g_kingTrace.totalText, shown);
            h.Keep("king_last_stage_passed");
            h.Click(ButtonMiddle(K::kOk));
        },
        30);
    if (c.ranked) {
        steps.Add(
            "the name entry", [] { return plat::TextEntryPoll() == plat::EntryState::kEditing; },
            [&] {
                EXPECT_TRUE(plat::TextEntrySelected() || plat::TextEntryText().empty());
                h.Type("王者");
            },
            20);
        steps.Add(
            "the name typed", [] { return mjtext::Big5ToUtf8(plat::TextEntryText()) == "王者"; },
            [&] {
                h.Keep("king_name_entry");
                h.Key(28);
            },
            5);
        steps.Add(
            "the ranking", [] { return g_rankingTrace.open != 0; },
            [&] {
                h.Keep("king_ranking");
                h.Click(ButtonMiddle(layout::ranking::kClose));
            },
            60);
    }
    steps.Add(
        "the credits", [] { return g_flowState == kFlowOpening && g_rankingTrace.creditsAt != 0; },
        [&] {
            h.Keep("king_credits");
            h.Click(400, 300);
        },
        90);
    steps.Add(
        "back on the main menu", MainReady, [&] { g_app.quit = 1; }, 10);
    h.OnPass([&](uint64_t pass) {
        if (arranging && InHand()) {
            g_play.gameOver = 1; // this hand is the match's last
            const int32_t money[4] = {c.stageMoney, 10000, 20000, 30000};
            for (int s = 0; s < 4; ++s)
                g_seats[s].money = money[s];
        }
        PlayerPass(h, pass);
        steps.Pass();
    });
    h.SetPassLimit(60000);
    h.RunProgram();
    EXPECT_TRUE(steps.Done()) << "stuck at: " << steps.Pending();
    EXPECT_EQ(g_kingTrace.completed, 1);
    if (c.ranked) {
        EXPECT_EQ(mjtext::Big5ToUtf8(g_settings.ranking[0].name[0]), "王者");
        EXPECT_EQ(g_settings.ranking[0].score[0], totalAfter);
        EXPECT_LT(g_rankingTrace.nameAt, g_rankingTrace.rankingAt);
        EXPECT_LT(g_rankingTrace.rankingAt, g_rankingTrace.creditsAt);
        // Saved at once: the settings file on disk holds the entry.
        Settings saved{};
        std::vector<uint8_t> bytes;
        if (std::FILE *f = std::fopen((h.GameDirectory() + kSettingsFileName).c_str(), "rb")) {
            uint8_t buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
                bytes.insert(bytes.end(), buf, buf + n);
            std::fclose(f);
        }
        ASSERT_TRUE(SettingsParse(bytes.data(), bytes.size(), saved));
        EXPECT_EQ(saved.ranking[0].score[0], totalAfter);
    } else {
        EXPECT_EQ(g_rankingTrace.nameAt, 0) << "no name is asked";
        EXPECT_EQ(g_rankingTrace.shown, 0);
        EXPECT_EQ(g_rankingTrace.creditsAt, 1) << "the credits all the same";
        for (int i = 0; i < kRankingEntries; ++i)
            EXPECT_GE(g_settings.ranking[0].score[i], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, KingRunEnd,
                         ::testing::Values(KingEndCase{"ranked", 100000, 200000, true},
                                           KingEndCase{"below_zero", -500000, 200000, false}),
                         [](const ::testing::TestParamInfo<KingEndCase> &info) {
                             return std::string(info.param.name);
                         });

// A seed whose first draw rolls `die`: the story reseeds before each roll, so with the seed fixed every
// roll shows that die.
uint32_t SeedForDie(int die) {
    for (uint32_t seed = 1;; ++seed) {
        RandomSeed(seed);
        if (Random() % 6 + 1 == die) return seed;
    }
}

bool WaitingRoll() { return g_flowState == kFlowInPlay && g_storyTrace.waitingRoll != 0; }

// A frame kept aside (800 x 600, 0xFFRRGGBB).
using Frame = std::vector<uint32_t>;
Frame Copy(const harness::ScreenHarness &h) { return Frame(h.LastFrame(), h.LastFrame() + 800 * 600); }
uint32_t At(const Frame &f, int x, int y) { return f[static_cast<size_t>(y) * 800 + x]; }
bool Goldish(uint32_t c) {
    const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
    return r > 180 && g > 130 && b < 140;
}

TEST(KingStoryWalk, StoryWalkedOverAHandAndAnEventSavedAndResumed) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    g_kingTrace = KingTrace{};
    g_storyTrace = StoryTrace{};
    WriteSettings(h.GameDirectory(), 200);
    g_flowScreens = FlowScreensDefault();
    g_mainMenuScreens = MainMenuScreensDefault();
    h.Config().seedGiven = true; // squares 4 (a hand), 8 (+5,000), 12 (fate), ...
    h.Config().seed = SeedForDie(4);
    Steps steps;
    ToMainMenuItem(steps, h, 2, 0);
    steps.Add(
        "the introduction", [] { return g_flowState == kFlowMainMenu; },
        [&] {
            h.Keep("story_intro");
            h.Click(ButtonMiddle(S::kIntroStart));
        },
        40);
    steps.Add(
        "first roll", WaitingRoll,
        [&] {
            EXPECT_EQ(g_storyTrace.square, 0);
            EXPECT_EQ(g_storyTrace.money, story::kStartMoney);
            h.Keep("story_board");
            h.Click(S::kRoll);
        },
        20);
    steps.Add(
        "the help page of square 4", [] { return g_storyTrace.helpShown != 0; },
        [&] {
            EXPECT_EQ(g_storyTrace.lastDie, 4);
            EXPECT_EQ(g_storyTrace.square, 4);
            EXPECT_EQ(StorySquareValue(), story::kSquares[4].pattern);
            h.Keep("story_help");
            h.Click(400, 300 + S::kHelpHeight / 2);
        },
        30);
    steps.Add(
        "the hand of square 4", InHand,
        [&] {
            EXPECT_EQ(g_play.ruleSet, story::kSquares[4].ruleSet);
            EXPECT_EQ(g_play.mode, kModeStory);
            h.Keep("story_hand");
        },
        5);
    static int32_t moneyAfterHand = 0;
    static Frame beforeCount;
    steps.Add(
        "second roll", WaitingRoll,
        [&] {
            std::memset(g_settings.saveSlot[kSlot].bytes, 0, kSaveSlotSize);
            EXPECT_EQ(g_storyTrace.hands, 1);
            moneyAfterHand = g_storyTrace.money;
            const int32_t cost = g_storyTrace.handsPassed == 1 ? 0 : story::kFailedHandCost;
            EXPECT_EQ(moneyAfterHand, std::max(0, g_storyTrace.handMoney - cost));
            h.Keep("story_after_hand");
            h.Click(S::kRoll);
        },
        20);
    steps.Add(
        "square 8's outcome", [] { return g_storyTrace.outcomeShown != 0 && g_storyTrace.square == 8; },
        [&] {
            EXPECT_EQ(g_storyTrace.money, moneyAfterHand) << "the money counts in after the picture";
            h.Keep("story_event_outcome");
            beforeCount = Copy(h);
        },
        10);
    steps.Add(
        "square 8's money counts", [] { return g_storyTrace.moneyCounting != 0; },
        [&] {
            h.Keep("story_money_count");
            // The count covers neither the top seat's name plate nor its face (the plate and the
            // portrait above it read as before), and it stands in the board's middle.
            const Frame now = Copy(h);
            const layout::Point plate = layout::play::kPanelOrigin[2];
            int changed = 0;
            for (int y = 90; y < plate.y + layout::play::kPlateHeight; ++y)
                for (int x = plate.x - 110; x < plate.x + layout::play::kPlateWidth; ++x)
                    changed += At(now, x, y) != At(beforeCount, x, y);
            EXPECT_EQ(changed, 0) << "the top seat's face and plate";
            int digits = 0;
            for (int y = S::kMoney.y - 18; y < S::kMoney.y + 18; ++y)
                for (int x = S::kMoney.x - 90; x < S::kMoney.x + 90; ++x)
                    digits += At(now, x, y) != At(beforeCount, x, y);
            EXPECT_GT(digits, 200) << "the count shows at the board's middle";
        },
        20);
    steps.Add(
        "on square 8: saved", [] { return WaitingRoll() && g_storyTrace.square == 8 && SavedAsAsked(kModeStory); },
        [&] {
            EXPECT_EQ(g_storyTrace.square, 8);
            EXPECT_EQ(g_storyTrace.events, 1);
            EXPECT_EQ(g_storyTrace.money, moneyAfterHand + 5000);
            h.Keep("story_event_saved");
            g_flowState = kFlowMainMenu; // the table left, as the in-play menu leaves it
        },
        10);
    ResumeFromSlotList(steps, h);
    steps.Add(
        "resumed on square 8", WaitingRoll,
        [&] {
            EXPECT_EQ(g_play.resumeFlag, 0) << "the story takes its fields and clears the resume";
            EXPECT_EQ(g_storyTrace.square, 8);
            EXPECT_EQ(g_storyTrace.lap, 0);
            EXPECT_EQ(g_storyTrace.money, moneyAfterHand + 5000);
            EXPECT_EQ(g_storyTrace.rollFlag, 1);
            h.Keep("story_resumed");
            g_app.quit = 1;
        },
        20);
    RunWalk(h, steps, 150000);
}

// A story slot (money, lap and square) in the settings file the run starts with.
void StorySlotSettings(harness::ScreenHarness &h, int32_t money, story::Position at) {
    uint8_t slot[kSaveSlotSize] = {};
    const int32_t used = 1, mode = kModeStory;
    std::memcpy(slot + slot_offset::kUsed, &used, 4);
    std::memcpy(slot + slot_offset::kMode, &mode, 4);
    story::SlotWrite(slot, money, at);
    WriteSettings(h.GameDirectory(), 200, slot);
    g_flowScreens = FlowScreensDefault();
    g_mainMenuScreens = MainMenuScreensDefault();
}

// The opening skipped, then the home menu's slot list and the test's slot clicked.
void ResumeFromHomeMenu(Steps &steps, harness::ScreenHarness &h) {
    steps.Add(
        "opening", [] { return g_flowState == kFlowOpening; }, [&h] { h.Click(400, 300); }, 10);
    steps.Add("home: load", HomeReady, [&h] { h.Click(H::kButtonPlace[1]); });
    steps.Add(
        "the list is open", [] { return HomeReady() && g_homeMenuTrace.listOpen; },
        [&h] { h.Move(H::SlotBox(kSlot).Centre().x, H::SlotBox(kSlot).Centre().y); });
    steps.Add(
        "the slot is marked", [] { return HomeReady() && g_homeMenuTrace.marked == kSlot; },
        [&h] { h.Click(H::SlotBox(kSlot).Centre()); });
}

// A story saved on a hand square with less money than a failed hand costs: the resume replays the hand
// without a roll, and failing it leaves the money at 0 and ends the story.
TEST(KingStoryWalk, StoryResumedOnAHandSquareAndLostToTheLastCoin) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    g_kingTrace = KingTrace{};
    g_storyTrace = StoryTrace{};
    StorySlotSettings(h, 30000, {0, 5});
    h.Config().seedGiven = true;
    h.Config().seed = 7;
    Steps steps;
    ResumeFromHomeMenu(steps, h);
    steps.Add(
        "the help page of square 5, no roll first", [] { return g_storyTrace.helpShown != 0; },
        [&] {
            EXPECT_EQ(g_storyTrace.rolls, 0);
            EXPECT_EQ(g_storyTrace.square, 5);
            EXPECT_EQ(g_play.resumeFlag, 0);
            h.Click(400, 300 + S::kHelpHeight / 2);
        },
        10);
    // The hand is arranged to be lost whatever the seed: the wall is emptied, so the next draw ends it drawn.
    steps.Add(
        "the hand", InHand,
        [&] {
            g_seats[0].money = 30000;
            g_play.tilesLeft = 0;
        },
        5);
    steps.Add(
        "back on the main menu", MainReady,
        [&] {
            EXPECT_EQ(g_storyTrace.hands, 1);
            EXPECT_EQ(g_storyTrace.handsPassed, 0);
            EXPECT_EQ(g_storyTrace.broke, 1);
            EXPECT_EQ(g_storyTrace.money, 0) << "never below 0";
            g_app.quit = 1;
        },
        10);
    RunWalk(h, steps, 60000);
}

// The ranking's eighth line ends above the close button: the eighth badge's lowest outline reads as the
// seventh's does, and the button's box holds nothing of the eighth line's rule.
void ExpectRankingLinesClearOfTheCloseButton(const uint32_t *frame) {
    namespace L = layout::ranking;
    namespace C = layout::common;
    const int bottom7 = L::kRowY + 6 * L::kRowStep + L::kBadgeDy - 1, bottom8 = bottom7 + L::kRowStep;
    EXPECT_EQ(frame[bottom8 * 800 + L::kBadgeX], frame[bottom7 * 800 + L::kBadgeX]) << "the eighth badge whole";
    const int rule = L::kRowY + 7 * L::kRowStep + 42;
    EXPECT_LT(rule + 2, L::kClose.y - C::kCloseHeight) << "the eighth line's rule above the close button";
    EXPECT_LT(bottom8, L::kClose.y - C::kCloseHeight) << "the eighth badge above the close button";
}

// The credits' walking line (row kLineY) is bare: one colour along it, or two while it is still being
// drawn in from the right (black before it). Words or pictures on it would bring their own colours.
bool TheWalkingLineIsBare(const uint32_t *frame) {
    const uint32_t *row = frame + layout::worker::kLineY * 800;
    uint32_t seen[3] = {row[0], 0, 0};
    int colours = 1;
    for (int x = 1; x < 800 && colours < 3; ++x) {
        bool known = false;
        for (int c = 0; c < colours; ++c)
            known = known || seen[c] == row[x];
        if (!known) seen[colours++] = row[x];
    }
    return colours <= 2;
}

// Where the credits' words cross the walking line (row kLineY). The pictures walking on it end a few
// rows above it, so anything lit within two rows of the line is words. `words` tells whether any lie
// there; `lineThroughWords` counts the line's pixels that touch them (a word's ink just above or below
// a pixel of the line): where the words lie over the line there are none.
struct Crossing {
    bool words = false;
    int lineThroughWords = 0;
};
Crossing WordsOnTheWalkingLine(const uint32_t *frame) {
    const int line = layout::worker::kLineY;
    const uint32_t lineColour = frame[line * 800 + 799] & 0xFFFFFF;
    auto ink = [&](int x, int y) {
        const uint32_t c = frame[y * 800 + x] & 0xFFFFFF;
        return c != 0 && c != lineColour;
    };
    Crossing c;
    for (int x = 0; x < 800; ++x) {
        bool near = false;
        for (int y : {line - 2, line - 1, line, line + 1, line + 2})
            near = near || ink(x, y);
        c.words = c.words || near;
        c.lineThroughWords += near && lineColour != 0 && (frame[line * 800 + x] & 0xFFFFFF) == lineColour;
    }
    return c;
}

// The credits held at their end: the thank-you line (the last, held with its top at 210) shows, lit, and
// the walking line below is bare.
void ExpectTheThanksLineShows(const uint32_t *frame) {
    int lit = 0;
    for (int y = 200; y < 280; ++y)
        for (int x = 200; x < 600; ++x)
            lit += ((frame[y * 800 + x] >> 8) & 255) > 100;
    EXPECT_GT(lit, 300) << "the thank-you line";
    EXPECT_TRUE(TheWalkingLineIsBare(frame));
}

// A story resumed near the end of its second lap: the last roll passes square 27, the ending plays and
// the money enters ranking column 1.
TEST(KingStoryWalk, StoryCompletedAfterTheSecondLapEntersTheRanking) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    g_storyTrace = StoryTrace{};
    g_rankingTrace = RankingTrace{};
    StorySlotSettings(h, 200000, {1, 26});
    h.Config().seedGiven = true;
    h.Config().seed = SeedForDie(3);
    Steps steps;
    ResumeFromHomeMenu(steps, h);
    steps.Add(
        "the help page of square 26", [] { return g_storyTrace.helpShown != 0; },
        [&] { h.Click(400, 300 + S::kHelpHeight / 2); }, 10);
    steps.Add(
        "the last roll", WaitingRoll,
        [&] {
            EXPECT_EQ(g_storyTrace.lap, 1);
            h.Click(S::kRoll);
        },
        10);
    static int32_t finalMoney = 0;
    steps.Add(
        "the ending", [] { return g_storyTrace.completed != 0; },
        [&] {
            EXPECT_EQ(g_storyTrace.lap, 2);
            finalMoney = g_storyTrace.money;
            h.Keep("story_ending");
        },
        200);
    // The ending waits for a click, however long: 40 seconds on, its last picture still asks for it. Then
    // the name entry (Enter), the ranking (its close button) and the credits (a click), in that order.
    static uint64_t now = 0, endingAt = 0, nameAt = 0, rankingAt = 0, creditsAt = 0;
    static uint32_t waitingSince = 0;
    now = endingAt = nameAt = rankingAt = creditsAt = 0;
    waitingSince = 0;
    steps.Add(
        "the ending's last picture, 40 seconds on",
        [] { return waitingSince != 0 && plat::TickMs() - waitingSince > 40000; },
        [&] {
            h.Keep("story_ending_end");
            EXPECT_NE(g_storyTrace.endingWaiting, 0);
            EXPECT_NE(plat::TextEntryPoll(), plat::EntryState::kEditing) << "the name entry came by itself";
            // 故事完成 in gold over the middle of the screen, and the line asking for the click below it.
            int title = 0, words = 0;
            for (int y = 220; y < 300; ++y)
                for (int x = 250; x < 550; ++x)
                    title += (h.LastFrame()[y * 800 + x] & 0xFFFFFF) == 0xF7CE5A;
            for (int y = 345; y < 365; ++y)
                for (int x = 300; x < 500; ++x)
                    words += (h.LastFrame()[y * 800 + x] & 0xFFFFFF) > 0xC0C0C0;
            EXPECT_GT(title, 1500) << "故事完成";
            EXPECT_GT(words, 150) << "按一下滑鼠繼續";
            // The board stands under the ending, darkened: the goal square's gold, dimmed, and the
            // squares' white words, grey.
            const layout::Point goal = S::LayerPlace(0, 1);
            const uint32_t gold = h.LastFrame()[(goal.y - 12) * 800 + goal.x + 30];
            const int r = (gold >> 16) & 255, b = gold & 255;
            EXPECT_TRUE(r > 100 && r < 230 && b < r / 2) << std::hex << gold;
            int grey = 0;
            for (int j = 1; j < 8; ++j) {
                const layout::Point p = S::LayerPlace(j, 1);
                for (int y = p.y - 10; y < p.y + 10; ++y)
                    for (int x = p.x - 30; x < p.x + 30; ++x) {
                        const uint32_t c = h.LastFrame()[y * 800 + x] & 0xFFFFFF;
                        grey += c != 0 && c != 0xFFFFFF && (c & 255) == ((c >> 8) & 255) && (c & 255) > 120;
                    }
            }
            EXPECT_GT(grey, 100) << "the squares' words show, dimmed";
            h.Click(400, 300);
        },
        200);
    steps.Add(
        "the name entry", [] { return plat::TextEntryPoll() == plat::EntryState::kEditing; },
        [&] {
            nameAt = now;
            h.Keep("story_name_entry");
            h.Key(28);
        },
        10);
    steps.Add(
        "the ranking", [] { return g_rankingTrace.open != 0; },
        [&] {
            rankingAt = now;
            h.Keep("story_ranking");
            ExpectRankingLinesClearOfTheCloseButton(h.LastFrame());
            h.Click(ButtonMiddle(layout::ranking::kClose));
        },
        60);
    steps.Add(
        "the credits' last line held", [] { return g_flowState == kFlowOpening && g_rankingTrace.creditsHeld != 0; },
        [&] {
            creditsAt = now;
            h.Keep("story_credits");
            ExpectTheThanksLineShows(h.LastFrame());
            h.Click(400, 300);
        },
        5);
    steps.Add(
        "the main menu", MainReady,
        [&] {
            EXPECT_EQ(g_settings.ranking[1].score[0], finalMoney);
            g_app.quit = 1;
        },
        10);
    // The credits: the first line starts at the bottom edge (y 600) and every line rises through the
    // darkened lower rows and across the walking line, which passes under the words; the last line is
    // held about 31 seconds after the start (the first line's top rising 2 pixels a frame-timer tick from
    // 600, the last line's from 600 + 17 lines and gaps, until it is at 210).
    static int creditFrames = 0, crossings = 0, lineThroughWords = 0, firstY = 0, dimWords = 0;
    static uint32_t creditsStart = 0, heldAfter = 0;
    creditFrames = crossings = lineThroughWords = firstY = dimWords = 0;
    creditsStart = heldAfter = 0;
    h.OnPass([&](uint64_t pass) {
        now = pass;
        if (g_storyTrace.endingWaiting != 0 && waitingSince == 0) waitingSince = plat::TickMs();
        if (g_storyTrace.endingShown != 0 && endingAt == 0) endingAt = pass;
        if (g_rankingTrace.creditsRunning != 0) {
            if (creditFrames++ == 0) {
                creditsStart = plat::TickMs();
                firstY = g_rankingTrace.creditsFirstY;
            }
            if (heldAfter == 0 && g_rankingTrace.creditsHeld != 0) heldAfter = plat::TickMs() - creditsStart;
            const Crossing c = WordsOnTheWalkingLine(h.LastFrame());
            if (c.words && crossings++ == 0) h.Keep("credits_across_the_line");
            if (c.words && crossings == 400) h.Keep("credits_across_the_line_later");
            lineThroughWords += c.lineThroughWords;
            // The first line in the lower rows: its words show, dimmed towards the bottom edge.
            if (g_rankingTrace.creditsFirstY == 520) {
                h.Keep("credits_in_the_lower_rows");
                for (int y = 520; y < 580; ++y)
                    for (int x = 0; x < 800; ++x) {
                        const uint32_t p = h.LastFrame()[y * 800 + x];
                        const int r = (p >> 16) & 255, g = (p >> 8) & 255;
                        dimWords += r > 40 && r < 200 && g > 30;
                    }
            }
        }
        PlayerPass(h, pass);
        steps.Pass();
    });
    h.SetPassLimit(60000);
    h.RunProgram();
    EXPECT_TRUE(steps.Done()) << "stuck at: " << steps.Pending();
    EXPECT_GT(creditFrames, 100);
    // The first frame shows the first line at its start or one step above it.
    EXPECT_GE(firstY, 598) << "the first credit line starts at the bottom edge";
    EXPECT_LE(firstY, 600) << "the first credit line starts at the bottom edge";
    EXPECT_GT(dimWords, 200) << "the first line shows, dimmed, in the lower rows";
    EXPECT_GT(heldAfter, 30000u);
    EXPECT_LT(heldAfter, 33000u);
    EXPECT_GT(crossings, 200) << "frames in which words cross the walking line";
    EXPECT_EQ(lineThroughWords, 0) << "pixels of the walking line drawn over words";
    EXPECT_NE(endingAt, 0u);
    EXPECT_LT(endingAt, nameAt) << "the ending plays before the name is asked";
    EXPECT_LT(nameAt, rankingAt);
    EXPECT_LT(rankingAt, creditsAt);
}

// The help button during a hand answers every click, whatever the table is doing on that pass: eleven
// clicks at uneven gaps (some close enough to be a double-click) while the player's turn waits, each
// counted. With the page up, a press in the claim buttons' row is the controls' (the page stays) and a
// press elsewhere on the page hides it.
TEST(KingStoryWalk, TheStoryHelpButtonAnswersEveryClick) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    g_storyTrace = StoryTrace{};
    StorySlotSettings(h, 300000, {0, 4});
    h.Config().seedGiven = true;
    h.Config().seed = 11;
    static uint64_t now = 0;
    static int clicks = 0, togglesBefore = 0;
    static bool autoPlay = false;
    now = 0;
    clicks = togglesBefore = 0;
    autoPlay = false;
    const int gaps[11] = {1, 7, 2, 13, 4, 9, 3, 5, 11, 6, 8};
    static uint64_t nextClick = 0;
    Steps steps;
    ResumeFromHomeMenu(steps, h);
    steps.Add(
        "the help page of square 4", [] { return g_storyTrace.helpShown != 0; },
        [&] { h.Click(400, 300 + S::kHelpHeight / 2); }, 10);
    steps.Add(
        "the player's turn", [] { return InHand() && PlayerControlsWaiting() == ControlWait::kTurn; },
        [&] {
            togglesBefore = g_storyTrace.helpToggles;
            nextClick = now + 1;
        },
        5);
    steps.Add(
        "eleven clicks",
        [&] {
            if (clicks < 11 && now >= nextClick) {
                h.Click(S::kHelp);
                nextClick = now + gaps[clicks];
                ++clicks;
                if (clicks == 6) h.Keep("story_help_during_hand");
            }
            return clicks == 11 && now > nextClick + 20;
        },
        [&] {
            EXPECT_EQ(g_storyTrace.helpToggles - togglesBefore, 11) << "every click answered";
            EXPECT_EQ(g_storyTrace.helpShown, 1) << "an odd number of toggles leaves the page up";
            EXPECT_EQ(PlayerControlsWaiting(), ControlWait::kTurn) << "no click reached the turn controls";
            const layout::Box claim = layout::effect::kButtonBox[0];
            h.Click(claim.x + claim.width / 2, claim.y + claim.height / 2);
        },
        0);
    steps.Add(
        "a press in the claim row left the page up", [] { return true; },
        [&] {
            EXPECT_EQ(g_storyTrace.helpShown, 1);
            h.Keep("story_help_claim_row");
            h.Click(400, 200);
        },
        20);
    steps.Add(
        "a press on the page hid it", [] { return true; },
        [&] {
            EXPECT_EQ(g_storyTrace.helpShown, 0);
            autoPlay = true;
            g_play.tilesLeft = 0; // the hand ends drawn at the next draw
        },
        20);
    steps.Add(
        "the next roll", WaitingRoll, [&] { g_app.quit = 1; }, 10);
    h.OnPass([&](uint64_t pass) {
        now = pass;
        if (g_flowState == kFlowInPlay) g_play.autoPlayOption = autoPlay ? 1 : 0;
        if (ResultStageNow() == ResultStage::kWaiting && pass % 10 == 0) h.Click(400, 300);
        steps.Pass();
    });
    h.SetPassLimit(40000);
    h.RunProgram();
    EXPECT_TRUE(steps.Done()) << "stuck at: " << steps.Pending();
}

// The second lap reached by rolling: a story resumed on square 24 of lap 0 rolls a four, passes square
// 27 and stands on the goal of lap 1, where it rolls again. On the lap-1 board every square reads as it
// did on lap 0, only raised by the layer (the second layer lies over the first, not under it), the goal
// square shows in place of the start, and the marker stands beside the square it is on.
TEST(KingStoryWalk, TheSecondLapReachedByRollingReadsSquareBySquare) {
    namespace S = layout::story;
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    g_storyTrace = StoryTrace{};
    StorySlotSettings(h, 300000, {0, 24});
    h.Config().seedGiven = true;
    h.Config().seed = SeedForDie(4);
    static Frame lap0, lap1;
    Steps steps;
    ResumeFromHomeMenu(steps, h);
    steps.Add(
        "the roll on square 24", WaitingRoll,
        [&] {
            EXPECT_EQ(g_storyTrace.lap, 0);
            const layout::Point m = S::MarkerAt(0, 24);
            EXPECT_EQ(g_storyTrace.markerX, m.x);
            EXPECT_EQ(g_storyTrace.markerY, m.y);
            lap0 = Copy(h);
            h.Keep("story_lap0_square24");
            h.Click(S::kRoll);
        },
        10);
    steps.Add(
        "on the goal of lap 1", [] { return WaitingRoll() && g_storyTrace.lap == 1; },
        [&] {
            EXPECT_EQ(g_storyTrace.square, 0);
            const layout::Point m = S::MarkerAt(1, 0);
            EXPECT_EQ(g_storyTrace.markerX, m.x);
            EXPECT_EQ(g_storyTrace.markerY, m.y);
            lap1 = Copy(h);
            h.Keep("story_lap1_goal");
            g_app.quit = 1;
        },
        20);
    RunWalk(h, steps, 40000);
    ASSERT_EQ(lap0.size(), 800u * 600u);
    ASSERT_EQ(lap1.size(), 800u * 600u);
    // The goal square (gold) lies where the start was; on lap 0 the start is not gold.
    const layout::Point goal = S::LayerPlace(0, 1), start = S::LayerPlace(0, 0);
    EXPECT_TRUE(Goldish(At(lap1, goal.x + 30, goal.y - 12))) << std::hex << At(lap1, goal.x + 30, goal.y - 12);
    EXPECT_FALSE(Goldish(At(lap0, start.x + 30, start.y - 12)));
    // Every square's face on lap 1 is its lap-0 face raised by the layer, pixel for pixel down to the
    // rim (the squares the markers stand by aside; the player's plate reaches over the lowest rows).
    const layout::Point markers[2] = {S::MarkerAt(0, 24), S::MarkerAt(1, 0)};
    for (int j = 1; j < S::kSquares; ++j) {
        const layout::Point a = S::LayerPlace(j, 0), b = S::LayerPlace(j, 1);
        bool nearMarker = false;
        for (const layout::Point &m : markers)
            nearMarker = nearMarker || (std::abs(m.x - a.x) < S::kSquareWidth && std::abs(m.y - a.y) < 60);
        if (nearMarker) continue;
        int differing = 0;
        for (int y = -S::kSquareHeight / 2; y < S::kSquareHeight / 2 - S::kLayerRaise; ++y)
            for (int x = -S::kSquareWidth / 2; x < S::kSquareWidth / 2; ++x)
                differing += At(lap0, a.x + x, a.y + y) != At(lap1, b.x + x, b.y + y);
        EXPECT_EQ(differing, 0) << "square " << j << " reads otherwise on lap 1";
    }
    // The marker moved from beside square 24 to beside the goal, and stands where it is placed: its
    // place (the hot spot) shows its body, not the table of the frame without it nor its gold head, and
    // its head is drawn above, where the pawn's picture has it.
    const Frame *with[2] = {&lap0, &lap1}, *without[2] = {&lap1, &lap0};
    const double rates[2] = {S::MarkerRateAt(0, 24), S::MarkerRateAt(1, 0)};
    for (int k = 0; k < 2; ++k) {
        const layout::Point m = markers[k];
        EXPECT_NE(At(*with[k], m.x, m.y), At(*without[k], m.x, m.y)) << "the marker at " << m.x << ", " << m.y;
        EXPECT_FALSE(Goldish(At(*with[k], m.x, m.y))) << "the marker's head stands on its place";
        bool head = false;
        for (int y = m.y - static_cast<int>(S::kPawnTopAbove * rates[k]) + 2; y < m.y - 14 * rates[k]; ++y)
            head = head || Goldish(At(*with[k], m.x, y));
        EXPECT_TRUE(head) << "the marker's head above its place " << m.x << ", " << m.y;
    }
}

TEST(KingStoryWalk, EveryTeacherPageScrolledToItsEnd) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    g_kingTrace = KingTrace{};
    g_storyTrace = StoryTrace{};
    WriteSettings(h.GameDirectory(), 0);
    g_flowScreens = FlowScreensDefault();
    g_mainMenuScreens = MainMenuScreensDefault();
    Steps steps;
    steps.Add(
        "opening", [] { return g_flowState == kFlowOpening; }, [&h] { h.Click(400, 300); }, 10);
    steps.Add("home: start", HomeReady, [&h] { h.Click(H::kButtonPlace[0]); });
    for (int page = 0; page < T::kPages; ++page) {
        steps.Add("hover the teacher entry", MainReady, [&h] { h.Move(M::kEntryPlace[4].x, M::kEntryPlace[4].y); });
        steps.Add(
            "hover page " + std::to_string(page), [] { return MainReady() && g_mainMenuTrace.entry == 4; },
            [&h, page] { h.Move(M::kItemPlace[page].x, M::kItemPlace[page].y); }, 12);
        steps.Add(
            "click page " + std::to_string(page), [page] { return MainReady() && g_mainMenuTrace.item == page; },
            [&h, page] { h.Click(M::kItemPlace[page]); }, 8);
        steps.Add(
            "page " + std::to_string(page) + " open", [] { return g_teacherTrace.open != 0; },
            [&h, page] {
                EXPECT_EQ(g_teacherTrace.panes, page == 1 ? 2 : 1);
                EXPECT_GT(g_teacherTrace.maxOffset[0], 0) << "the page is taller than its viewport";
                h.Keep("teacher_" + std::to_string(page) + "_top");
            },
            20);
        // Each pane: its down arrow clicked until the page stands at its end.
        const T::Pane panes[2] = {page == 1 ? T::kLeft : page == 3 ? T::kSingleLast : T::kSingle, T::kRight};
        for (int p = 0; p < (page == 1 ? 2 : 1); ++p) {
            steps.Add(
                "scroll page " + std::to_string(page) + " pane " + std::to_string(p),
                [&h, p, panes] {
                    if (g_teacherTrace.offset[p] >= g_teacherTrace.maxOffset[p]) return true;
                    h.Click(panes[p].down);
                    return false;
                },
                [&h, page, p] {
                    EXPECT_EQ(g_teacherTrace.offset[p], g_teacherTrace.maxOffset[p]);
                    h.Keep("teacher_" + std::to_string(page) + "_end_" + std::to_string(p));
                },
                2);
        }
        steps.Add(
            "close page " + std::to_string(page), [] { return g_teacherTrace.open != 0; },
            [&h] { h.Click(ButtonMiddle(T::kClose)); }, 4);
    }
    steps.Add(
        "back on the main menu", MainReady, [] { g_app.quit = 1; }, 10);
    h.OnPass([&](uint64_t) { steps.Pass(); });
    h.SetPassLimit(60000);
    h.RunProgram();
    EXPECT_TRUE(steps.Done()) << "stuck at: " << steps.Pending();
}

} // namespace
