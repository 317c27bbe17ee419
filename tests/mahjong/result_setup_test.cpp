// The hand result panel's listing and the set-up screen's arithmetic, then a walkthrough of the program:
// the set-up screen clicked through (roles, rule set), a single game played to its end with seat 0's
// turns and claims clicked, every won hand's panel and the final ranking, and back to the set-up screen.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/action_group.h"
#include "engine/app_shell.h"
#include "engine/display.h"
#include "engine/frame_step.h"
#include "engine/screen.h"
#include "frontend/common_assets.h"
#include "frontend/flow_state.h"
#include "frontend/main_flow.h"
#include "frontend/main_menu.h"
#include "frontend/settings.h"
#include "frontend/settings_file.h"
#include "mahjong/core/pattern_tables.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/scoring.h"
#include "mahjong/core/seat_decider.h"
#include "mahjong/core/table_view.h"
#include "mahjong/result_panel.h"
#include "mahjong/setup_screen.h"
#include "mahjong/table_sprites.h"
#include "mahjong/table_view_screen.h"
#include "platform/text/big5.h"
#include "resources/pattern_art.h"
#include "resources/setup_layout.h"
#include "tests/harness/screen_harness.h"

#include "click_player_support.h"

namespace {

namespace ls = layout::setting;

std::string Padded(const char *utf8) {
    std::string b = mjtext::Utf8ToBig5(utf8);
    b.resize(8, ' ');
    return b;
}

TEST(ResultArt, PatternTextsAreThePatternTablesOwn) {
    static_assert(pattern_art::kRowsTw == kPatternRowsTw && pattern_art::kRowsHk == kPatternRowsHk);
    for (int i = 0; i < kPatternRowsTw; ++i)
        EXPECT_EQ(Padded(pattern_art::kNamesTw[i]), std::string(PatternTableTw()[i].name, 8)) << "Taiwan row " << i;
    for (int i = 0; i < kPatternRowsHk; ++i)
        EXPECT_EQ(Padded(pattern_art::kNamesHk[i]), std::string(PatternTableHk()[i].name, 8)) << "Hong Kong row " << i;
}

void Flags(int rule, std::initializer_list<std::pair<int, int>> set) {
    std::memset(PatternFlags, 0, sizeof PatternFlags);
    g_play.ruleSet = static_cast<RuleSet>(rule);
    for (auto [row, value] : set)
        PatternFlags[row] = static_cast<uint8_t>(value);
}

TEST(ResultLines, ListedInTableOrderWithCombinedWindsAndTheDealersRun) {
    ResultLine l[kResultLinesMax];

    // No pattern: the last row alone, worth one unlock point.
    Flags(kRuleTaiwan, {});
    ASSERT_EQ(ResultLinesBuild(kRuleTaiwan, l), 1);
    EXPECT_EQ(l[0].row, kTwChickenHand);
    EXPECT_EQ(l[0].voice, pattern_art::kPatternVoiceFirst + kTwChickenHand);
    EXPECT_EQ(ResultUnlockGain(kRuleTaiwan, l, 1), 1);

    // Dealer on his third hand (n = 3: 5 tai, the second continuation picture), self-drawn, East round
    // and East seat: the seat wind folds into one 2-tai line with the combined picture.
    Flags(kRuleTaiwan, {{kTwDealer, 3}, {kTwSelfDrawn, 1}, {kTwRoundWind, 1}, {kTwSeatWind, 1}, {kTwRedDragon, 1}});
    ASSERT_EQ(ResultLinesBuild(kRuleTaiwan, l), 4);
    EXPECT_EQ(l[0].row, kTwDealer);
    EXPECT_EQ(l[0].picture, pattern_art::kTwDealerRunFirst + 1);
    EXPECT_EQ(l[0].tai, 5);
    EXPECT_EQ(l[1].row, kTwSelfDrawn);
    EXPECT_EQ(l[2].row, kTwRoundWind);
    EXPECT_EQ(l[2].picture, pattern_art::kTwCombinedWind);
    EXPECT_EQ(l[2].voice, pattern_art::kPatternVoiceFirst + pattern_art::kTwCombinedWind);
    EXPECT_EQ(l[2].tai, 2);
    EXPECT_EQ(l[3].row, kTwRedDragon);
    EXPECT_EQ(ResultUnlockGain(kRuleTaiwan, l, 4), ScoreTotal());

    // Different winds stay two lines; a dealer without a continuation keeps the plain row picture.
    Flags(kRuleTaiwan, {{kTwDealer, 1}, {kTwRoundWind, 2}, {kTwSeatWind, 1}});
    ASSERT_EQ(ResultLinesBuild(kRuleTaiwan, l), 3);
    EXPECT_EQ(l[0].picture, kTwDealer);
    EXPECT_EQ(l[1].picture, kTwRoundWind);
    EXPECT_EQ(l[2].picture, kTwSeatWind);

    // Hong Kong rows 0 and 1 combine alike.
    Flags(kRuleHongKong, {{kHkRoundWind, 3}, {kHkSeatWind, 3}, {kHkAllPongs, 1}});
    ASSERT_EQ(ResultLinesBuild(kRuleHongKong, l), 2);
    EXPECT_EQ(l[0].picture, pattern_art::kHkCombinedWind);
    EXPECT_EQ(l[0].tai, 2);
    EXPECT_EQ(l[1].row, kHkAllPongs);
    EXPECT_EQ(l[1].voice, pattern_art::kPatternVoiceFirst + kHkAllPongs);
}

TEST(SetupScreen, SlidersStopAtTheirEndsAndMoveInWholeSteps) {
    struct Case {
        int slider, mouseX, value;
    };
    const Case cases[] = {
        {0, 0, 500},    {0, 654, 500}, {0, 655, 500},  {0, 656, 600},  {0, 754, 5500},
        {0, 799, 5500}, {1, 600, 200}, {1, 704, 2700}, {1, 900, 5200}, {2, 644, 0},
        {2, 654, 0},    {2, 655, 1},   {2, 694, 4},    {2, 745, 10},   {2, 799, 10},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SetupSliderValueAt(c.slider, c.mouseX), c.value) << "slider " << c.slider << " at " << c.mouseX;
    // Knob places: the base plus whole steps; a value out of range stands at the end of the track.
    EXPECT_EQ(SetupSliderKnobX(0, 500), 654);
    EXPECT_EQ(SetupSliderKnobX(0, 5500), 754);
    EXPECT_EQ(SetupSliderKnobX(0, 99999), 754);
    EXPECT_EQ(SetupSliderKnobX(2, 7), 715);
    EXPECT_EQ(SetupSliderKnobX(2, -3), 645);
}

TEST(SetupScreen, RulesRolesAndDamagedFields) {
    EXPECT_EQ(SetupRuleAt(109), -1);
    EXPECT_EQ(SetupRuleAt(110), 0);
    EXPECT_EQ(SetupRuleAt(152), 0);
    EXPECT_EQ(SetupRuleAt(153), 1);
    EXPECT_EQ(SetupRuleAt(195), 1);
    // The box reaches below the second row's knob (centred at y 191, 11 pixels either side).
    EXPECT_EQ(SetupRuleAt(205), 1);
    EXPECT_EQ(SetupRuleAt(206), -1);

    EXPECT_EQ(SetupRoleStep(13, 1), 0);
    EXPECT_EQ(SetupRoleStep(0, 0), 13);
    EXPECT_EQ(SetupRoleStep(5, 1), 6);
    EXPECT_EQ(SetupRoleStep(5, 0), 4);

    // A damaged settings file: every field is brought into range before the screen or a game uses it.
    uint8_t rule = 7, roles[4] = {3, 200, 14, 13};
    int32_t stakes[3] = {0, 999999, -4};
    SetupFields f;
    f.ruleSet = &rule;
    f.roles = roles;
    for (int i = 0; i < 3; ++i)
        f.stake[i] = &stakes[i];
    SetupFieldsClamp(f);
    EXPECT_EQ(rule, 1);
    EXPECT_EQ(stakes[0], 500);
    EXPECT_EQ(stakes[1], 5200);
    EXPECT_EQ(stakes[2], 0);
    EXPECT_EQ(roles[0], 3);
    EXPECT_EQ(roles[1], 0);
    EXPECT_EQ(roles[2], 0);
    EXPECT_EQ(roles[3], 13);
}

// Runs body in the program with the settings and the common assets loaded, as the main flow has them.
void RunWithSettings(harness::ScreenHarness &h, const std::function<void()> &body) {
    h.Run([&] {
        SettingsSetDirectory(g_app.gameDirectory);
        CommonAssetsLoad(SettingsDirectory());
        SettingsLoad();
        body();
        CommonAssetsFree();
    });
}

// The main menu's single-game entry in the running program: the set-up screen is clicked through (seat
// 1's role forward twice, seat 3's backward once, the rule set, start), a single game runs through the
// flow on the table view with seat 0 played by clicks at its controls, every won hand's panel waited
// for and clicked away and the final ranking, and the flow goes back to the main menu with the computer
// player back on seat 0 and the null view back; the set-up screen's back button then answers 0.
void WalkOneGame(bool hongKong, const char *tag) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    h.SetPassLimit(150000);
    int visit = -1, panels = 0, step = 0, flowAfterGame = -1, secondAnswer = -1;
    bool computerBackOnSeat0 = false, nullViewBack = false;
    bool inSetup = false, keptSetup = false, keptMid = false, keptEnd = false, keptRanking = false;
    bool shortened = false, tableViewInPlay = false, humanSeatInPlay = false;
    walk::ClickPlayer player(h);
    uint8_t rolesChosen[4] = {}, rolesBefore[4] = {};
    int ruleChosen = -1;
    h.OnPass([&](uint64_t pass) {
        if (inSetup) {
            if (pass % 20 != 0) return;
            if (visit > 0) {
                h.Click(ls::kBackBox.Centre());
                return;
            }
            switch (step++) {
            case 0:
                std::memcpy(rolesBefore, g_settings.role, 4);
                break;
            case 2:
                h.Click(ls::kArrow[1][1]);
                break;
            case 4:
                h.Click(ls::kArrow[1][1]);
                break;
            case 6:
                h.Click(ls::kArrow[3][0]);
                break;
            case 8:
                h.Click(ls::kRuleKnobX, hongKong ? 146 : 191);
                break;
            case 10:
                keptSetup = h.Keep(std::string("setup_") + tag);
                break;
            case 11:
                std::memcpy(rolesChosen, g_settings.role, 4);
                ruleChosen = g_settings.ruleSet;
                h.Click(ls::kStartBox.Centre());
                break;
            default:
                break;
            }
            return;
        }
        if (g_flowState == kFlowInPlay && !shortened && g_play.handResult == kHandRunning &&
            g_play.turnPhase != kPhaseResolving) {
            // A short game: the first won hand leaves its losers below 1 and ends the game.
            for (Seat &s : g_seats)
                s.money = 1;
            shortened = true;
            tableViewInPlay = dynamic_cast<TableViewScreen *>(&View()) != nullptr;
            humanSeatInPlay = dynamic_cast<ComputerDecider *>(&Decider(0)) == nullptr;
        }
        switch (ResultStageNow()) {
        case ResultStage::kCounting:
            if (!keptMid && ResultCountFrame() == 30) keptMid = h.Keep(std::string("panel_mid_count_") + tag);
            break;
        case ResultStage::kWaiting:
            if (!keptEnd) keptEnd = h.Keep(std::string("panel_end_") + tag);
            if (pass % 30 == 0) {
                ++panels;
                h.Click(walk::ResultPanelPoint());
            }
            break;
        case ResultStage::kRanking:
            if (!keptRanking) keptRanking = h.Keep(std::string("ranking_") + tag);
            if (pass % 30 == 0) h.Click(walk::RankingPoint());
            break;
        case ResultStage::kNone:
            if (g_flowState == kFlowInPlay) player.Step(pass);
            break;
        default:
            break;
        }
    });
    RunWithSettings(h, [&] {
        g_flowScreens = FlowScreensDefault();
        g_mainMenuScreens = MainMenuScreensDefault();
        for (visit = 0; visit < 2 && g_app.quit == 0; ++visit) {
            inSetup = true;
            const int answer = g_mainMenuScreens.gameSetup();
            inSetup = false;
            if (visit == 1) {
                secondAnswer = answer;
                break;
            }
            if (answer != 1) break;
            g_play.mode = SingleGameMode(0);
            g_play.resumeFlag = 0;
            g_flowState = kFlowSingleGame;
            FlowStep();
            flowAfterGame = g_flowState;
            computerBackOnSeat0 = dynamic_cast<ComputerDecider *>(&Decider(0)) != nullptr;
            nullViewBack = dynamic_cast<TableViewScreen *>(&View()) == nullptr;
        }
    });
    ASSERT_TRUE(h.Finished()) << h.FatalMessage();
    EXPECT_TRUE(keptSetup);
    EXPECT_EQ(rolesChosen[1], SetupRoleStep(SetupRoleStep(rolesBefore[1], 1), 1)) << "seat 1 stepped forward twice";
    EXPECT_EQ(rolesChosen[3], SetupRoleStep(rolesBefore[3], 0)) << "seat 3 stepped back once";
    EXPECT_EQ(ruleChosen, hongKong ? kRuleHongKong : kRuleTaiwan);
    EXPECT_GE(panels, 1);
    EXPECT_TRUE(keptMid);
    EXPECT_TRUE(keptEnd);
    EXPECT_TRUE(keptRanking);
    EXPECT_TRUE(tableViewInPlay) << "the game was drawn by the table view";
    EXPECT_TRUE(humanSeatInPlay) << "seat 0 was the player's";
    EXPECT_GT(player.discards + player.claims, 0) << "seat 0 was played by clicks";
    EXPECT_EQ(flowAfterGame, kFlowMainMenu) << "the game went back to the main menu";
    EXPECT_TRUE(computerBackOnSeat0) << "the player's controls were taken off seat 0";
    EXPECT_TRUE(nullViewBack) << "the table view was taken away";
    EXPECT_EQ(secondAnswer, 0) << "the back button";
}

// A demo game's result panel goes on by itself (a click there would end the demo): the first won hand's
// panel comes and goes without any input; then a click ends the demo.
TEST(ResultSetupWalk, ADemoGamesPanelGoesOnByItself) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    h.SetPassLimit(100000);
    bool sawPanel = false, panelWent = false, clicked = false;
    h.OnPass([&](uint64_t) {
        const ResultStage stage = ResultStageNow();
        if (stage == ResultStage::kWaiting && !sawPanel) sawPanel = h.Keep("demo_panel");
        if (sawPanel && stage == ResultStage::kNone && !clicked) {
            panelWent = true;
            clicked = true;
            h.Click(400, 300);
        }
    });
    int flowAfter = -1;
    RunWithSettings(h, [&] {
        g_flowState = kFlowDemoGame;
        FlowStep();
        flowAfter = g_flowState;
    });
    ASSERT_TRUE(h.Finished()) << h.FatalMessage();
    EXPECT_TRUE(sawPanel);
    EXPECT_TRUE(panelWent) << "the panel went on without a click";
    EXPECT_EQ(flowAfter, kFlowMainMenu) << "the click after it ended the demo";
}

TEST(ResultSetupWalk, HongKongGameFromTheSetupScreen) { WalkOneGame(true, "hk"); }
TEST(ResultSetupWalk, TaiwanGameFromTheSetupScreen) { WalkOneGame(false, "tw"); }

} // namespace

namespace setup_hits {

// One press of the table below: which control, and where on its drawn picture.
enum class Control { kArrow, kSlider, kRule, kBack, kStart };
struct Press {
    Control control;
    int index;     // seat (arrows), slider
    int direction; // arrows: 0 left, 1 right
    int corner;    // 0 the centre, 1-4 the corners (top left, top right, bottom left, bottom right)
};

// Where the screen really drew a control whose place is (x, y): of the shown displays with a picture of
// the control's size, the one whose box lies nearest that place. (Controls of one size stand far apart.)
layout::Box DrawnBox(int group, int action, int x, int y) {
    const Image *img = GroupImage(group, action, 0);
    if (img == nullptr) return {x, y, 0, 0};
    layout::Box best = {x, y, 0, 0};
    int bestDistance = 1 << 30;
    for (const Display &d : g_displays) {
        if (d.state != kDisplayActive || d.kind != kDisplayImage || d.image == nullptr) continue;
        if (d.image->width != img->width || d.image->height != img->height) continue;
        const layout::Box b = {d.x, d.y, d.image->width, d.image->height};
        const int dx = b.Centre().x - x, dy = b.Centre().y - y, distance = dx * dx + dy * dy;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = b;
        }
    }
    return best;
}

// A point of a drawn box: its centre or a corner two pixels in.
layout::Point PointOf(layout::Box b, int corner) {
    switch (corner) {
    case 1:
        return {b.x + 2, b.y + 2};
    case 2:
        return {b.x + b.width - 3, b.y + 2};
    case 3:
        return {b.x + 2, b.y + b.height - 3};
    case 4:
        return {b.x + b.width - 3, b.y + b.height - 3};
    default:
        return b.Centre();
    }
}

} // namespace setup_hits

// Every control of the set-up screen answers a press on its drawn centre and on each drawn corner: the
// role arrows step their seat's role, a slider's knob takes the value under the press, the rule
// selector's frame picks the row pressed, and the two buttons leave the screen with their answers. The
// drawn places are read from the displays the screen shows. The screen is run
// once per press, from the same fields each time; the back button ends the runs whose press does not.
TEST(SetupScreen, EveryControlAnswersAPressOnItsDrawnCentreAndCorners) {
    using namespace setup_hits;
    std::vector<Press> presses;
    for (int corner = 0; corner <= 4; ++corner) {
        for (int seat = 0; seat < 4; ++seat)
            for (int d = 0; d < 2; ++d)
                presses.push_back({Control::kArrow, seat, d, corner});
        for (int i = 0; i < ls::kSliders; ++i)
            presses.push_back({Control::kSlider, i, 0, corner});
        presses.push_back({Control::kRule, 0, 0, corner});
        presses.push_back({Control::kBack, 0, 0, corner});
        presses.push_back({Control::kStart, 0, 0, corner});
    }
    // Fields before each run: stakes off the knobs' whole steps, so a press on a knob's centre changes
    // them too.
    const int32_t stakesBefore[3] = {2550, 2250, 5};
    const uint8_t rolesBefore[4] = {0, 4, 8, 12};
    struct Outcome {
        int answer = -1;
        uint8_t rule = 0;
        int32_t stakes[3] = {};
        uint8_t roles[4] = {};
        layout::Point at = {0, 0};
    };
    std::vector<Outcome> outcomes(presses.size());
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    h.SetPassLimit(200000);
    uint64_t lastPass = 0, runStart = 0, pressedAt = 0;
    size_t current = 0;
    int group = -1;
    bool pressed = false, backClicked = false;
    h.OnPass([&](uint64_t pass) {
        lastPass = pass;
        if (current >= presses.size() || group < 0 || pass < runStart + 20) return;
        if (!pressed) {
            const Press &p = presses[current];
            layout::Box box{};
            switch (p.control) {
            case Control::kArrow:
                box = DrawnBox(group, p.direction ? ls::kArrowRight : ls::kArrowLeft,
                               ls::kArrow[p.index][p.direction].x, ls::kArrow[p.index][p.direction].y);
                break;
            case Control::kSlider:
                box = DrawnBox(group, ls::kSliderKnob, SetupSliderKnobX(p.index, stakesBefore[p.index]),
                               ls::kSlider[p.index].knob.y);
                break;
            case Control::kRule:
                box = ls::kRuleBox; // the selector's frame, drawn with the screen's background
                break;
            case Control::kBack:
                box = DrawnBox(group, ls::kBackButton, ls::kBackBox.x, ls::kBackBox.y);
                break;
            case Control::kStart:
                box = DrawnBox(group, ls::kStartButton, ls::kStartBox.x, ls::kStartBox.y);
                break;
            }
            outcomes[current].at = PointOf(box, p.corner);
            h.Click(outcomes[current].at);
            pressed = true;
            pressedAt = pass;
            return;
        }
        // A run the press does not end: the back button, once, when the role's portrait has slid.
        const Control c = presses[current].control;
        if (c != Control::kBack && c != Control::kStart && !backClicked && pass >= pressedAt + 40) {
            h.Click(ls::kBackBox.Centre());
            backClicked = true;
        }
    });
    RunWithSettings(h, [&] {
        group = ActionGroupLoad((g_app.gameDirectory + ls::kFile).c_str());
        for (current = 0; current < presses.size() && g_app.quit == 0; ++current) {
            Outcome &o = outcomes[current];
            // The rule selector is pressed on the other row than the rule set shown, so the press changes it.
            const Press &p = presses[current];
            o.rule = p.control == Control::kRule ? 1 - SetupRuleAt(PointOf(ls::kRuleBox, p.corner).y) : 0;
            std::memcpy(o.stakes, stakesBefore, sizeof o.stakes);
            std::memcpy(o.roles, rolesBefore, sizeof o.roles);
            SetupFields f;
            f.ruleSet = &o.rule;
            f.roles = o.roles;
            for (int i = 0; i < 3; ++i)
                f.stake[i] = &o.stakes[i];
            pressed = backClicked = false;
            runStart = lastPass;
            o.answer = GameSetupScreen(f, g_commonAssets.actionGroup);
        }
        if (group >= 0) ActionGroupFree(group);
        group = -1;
    });
    ASSERT_TRUE(h.Finished()) << h.FatalMessage();
    for (size_t k = 0; k < presses.size(); ++k) {
        const Press &p = presses[k];
        const Outcome &o = outcomes[k];
        const std::string what = "control " + std::to_string(static_cast<int>(p.control)) + " index " +
                                 std::to_string(p.index) + " direction " + std::to_string(p.direction) + " corner " +
                                 std::to_string(p.corner) + " at (" + std::to_string(o.at.x) + ", " +
                                 std::to_string(o.at.y) + ")";
        switch (p.control) {
        case Control::kArrow:
            EXPECT_EQ(o.roles[p.index], SetupRoleStep(rolesBefore[p.index], p.direction)) << what;
            break;
        case Control::kSlider:
            EXPECT_EQ(o.stakes[p.index], SetupSliderValueAt(p.index, o.at.x)) << what;
            if (p.index < 2) {
                EXPECT_NE(o.stakes[p.index], stakesBefore[p.index]) << what;
            }
            break;
        case Control::kRule:
            EXPECT_EQ(o.rule, SetupRuleAt(o.at.y)) << what;
            break;
        case Control::kBack:
            EXPECT_EQ(o.answer, 0) << what;
            break;
        case Control::kStart:
            EXPECT_EQ(o.answer, 1) << what;
            break;
        }
    }
}
