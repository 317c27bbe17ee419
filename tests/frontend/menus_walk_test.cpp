// The opening and the menus walked as a player walks them, through the screen test harness: the
// program from its start, input fed once a pass from the layout header, frames kept for each screen
// (build/walkthrough/<test>/).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/frame_step.h"
#include "engine/input.h"
#include "frontend/common_assets.h"
#include "frontend/flow_state.h"
#include "frontend/home_menu.h"
#include "frontend/main_flow.h"
#include "frontend/main_menu.h"
#include "frontend/opening.h"
#include "frontend/ranking.h"
#include "frontend/settings.h"
#include "frontend/settings_file.h"
#include "frontend/walk_traces.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/save_slot.h"
#include "mahjong/core/table_view.h"
#include "mahjong/result_panel.h"
#include "mahjong/table_view_screen.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/message_queue.h"
#include "platform/text/big5.h"
#include "tests/harness/screen_harness.h"
#include "tests/harness/walk_steps.h"

namespace {

namespace H = layout::homemenu;
namespace M = layout::mainmenu;

using harness::Steps;

// The longest steady pass (wall time between two presents) of each screen while it takes input (the
// title demo while its picture sets run), printed at the end: loading and fades are left out.
class PassTimes {
public:
    void Pass(const char *screen) {
        const auto now = std::chrono::steady_clock::now();
        if (screen != nullptr && screen == last_screen_)
            samples_[screen].push_back(std::chrono::duration<double, std::milli>(now - last_).count());
        last_screen_ = screen;
    }
    // The test's own work (keeping frames) is not the program's: the next pass is timed from here.
    void End() { last_ = std::chrono::steady_clock::now(); }
    // The slowest pass and the 99th percentile (a busy machine's scheduling shows in the first).
    ~PassTimes() {
        for (auto &[screen, ms] : samples_) {
            std::sort(ms.begin(), ms.end());
            std::printf("%s: %zu steady passes, 99%% within %.2f ms, slowest %.2f ms\n", screen.c_str(), ms.size(),
                        ms[ms.size() * 99 / 100], ms.back());
        }
    }

private:
    const char *last_screen_ = nullptr;
    std::chrono::steady_clock::time_point last_;
    std::map<std::string, std::vector<double>> samples_;
};

bool HomeReady() { return g_flowState == kFlowHomeMenu && g_homeMenuTrace.ready; }
bool MainReady() { return g_flowState == kFlowMainMenu && g_mainMenuTrace.ready; }

const char *SteadyScreen() {
    if (HomeReady()) return g_homeMenuTrace.listOpen ? "home menu, list open" : "home menu";
    if (MainReady()) return "main menu";
    if (g_flowState == kFlowOpening && g_titleDemoTrace.logosShown == 2) return "title demo";
    return nullptr;
}

// Settings written where the run will load them: a used slot 2 (a single game at table 2) and the
// given unlock points.
void WriteSettings(const std::string &dir, int unlockPoints) {
    Settings s{};
    SettingsRecordDefault(s);
    s.unlockPoints = unlockPoints;
    g_play.mode = SingleGameMode(2);
    SaveSlotStoreGame(s.saveSlot[2].bytes, static_cast<uint32_t>(std::time(nullptr)));
    const std::vector<uint8_t> bytes = SettingsSerialize(s);
    std::FILE *f = std::fopen((dir + kSettingsFileName).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

struct Resumed {
    int calls = 0, resumeFlag = -1, slot = -1, mode = -1;
} s_resumed;

void GameStartRecorder() {
    ++s_resumed.calls;
    s_resumed.resumeFlag = g_play.resumeFlag;
    s_resumed.slot = g_play.slotIndex;
    s_resumed.mode = g_play.mode;
    g_app.quit = 1;
}

std::vector<std::string> s_calls;

// Every walk starts from the state a new program has: no calls recorded, the default screens, empty
// traces (one process may run them all, one after the other).
class MenusWalk : public ::testing::Test {
protected:
    void SetUp() override {
        s_resumed = Resumed{};
        s_calls.clear();
        g_flowScreens = FlowScreensDefault();
        g_mainMenuScreens = MainMenuScreensDefault();
        g_homeMenuTrace = HomeMenuTrace{};
        g_mainMenuTrace = MainMenuTrace{};
        g_titleDemoTrace = TitleDemoTrace{};
        g_play.netKind = kNetNone;
        g_play.resumeFlag = 0;
    }
};

TEST_F(MenusWalk, OpeningLeftToRunThenHomeMenuSlotListAndResumingASavedSlot) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    WriteSettings(h.GameDirectory(), 0);
    g_flowScreens = FlowScreensDefault();
    g_flowScreens.gameStart = GameStartRecorder;
    Steps steps;
    PassTimes times;
    int lastSet = -1;
    uint64_t setAt = 0;
    steps.Add("the home menu is up", HomeReady, [&] { h.Keep("home_menu"); });
    steps.Add("move over load", HomeReady, [&] { h.Move(H::kButtonPlace[1].x, H::kButtonPlace[1].y); });
    steps.Add(
        "load highlighted", [] { return HomeReady() && g_homeMenuTrace.highlighted == 1; },
        [&] {
            h.Keep("home_menu_load_highlighted");
            h.Click(H::kButtonPlace[1]);
        });
    steps.Add(
        "the list is open", [] { return HomeReady() && g_homeMenuTrace.listOpen; },
        [&] { h.Move(H::SlotBox(5).Centre().x, H::SlotBox(5).Centre().y); }); // unused: nothing marks
    steps.Add(
        "an unused line stays unmarked", [] { return HomeReady(); },
        [&] {
            EXPECT_NE(g_homeMenuTrace.marked, 5);
            h.Move(H::SlotBox(2).Centre().x, H::SlotBox(2).Centre().y);
        });
    steps.Add(
        "slot 2 marked", [] { return HomeReady() && g_homeMenuTrace.marked == 2; },
        [&] {
            h.Keep("slot_list");
            h.Click(H::SlotBox(2).Centre());
        });
    h.OnPass([&](uint64_t pass) {
        times.Pass(SteadyScreen());
        if (pass == 20 || pass == 60) h.Keep("logo_first_" + std::to_string(pass));
        if (g_titleDemoTrace.logosShown == 1 && pass % 40 == 0) h.Keep("logo_maker_" + std::to_string(pass));
        // Each picture set of the first cycle, once its fade in is over.
        const int shown = g_titleDemoTrace.logosShown == 2 ? g_titleDemoTrace.changes : -1;
        if (shown != lastSet) {
            lastSet = shown;
            setAt = pass;
        }
        if (shown >= 0 && shown < 5 && pass == setAt + 40) h.Keep("title_set_" + std::to_string(shown));
        steps.Pass();
        times.End();
    });
    h.RunProgram();
    EXPECT_TRUE(h.Finished()) << "stuck at: " << steps.Pending();
    EXPECT_TRUE(steps.Done()) << steps.Pending();
    // Left alone, the opening shows both logos and the five sets twice, then fades to white.
    EXPECT_EQ(g_titleDemoTrace.logosShown, 2);
    EXPECT_EQ(g_titleDemoTrace.changes, 9);
    EXPECT_EQ(g_titleDemoTrace.endedWhite, 1);
    // The click on slot 2 resumed its game: a single game at its table.
    EXPECT_EQ(s_resumed.calls, 1);
    EXPECT_EQ(s_resumed.resumeFlag, 1);
    EXPECT_EQ(s_resumed.slot, 2);
    EXPECT_EQ(s_resumed.mode, 2);
}

TEST_F(MenusWalk, AClickDuringTheFirstLogoEndsTheWholeOpeningTheCreditsKeysAndQuit) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    g_flowScreens = FlowScreensDefault();
    bool creditsSeen = false;
    Steps steps;
    steps.Add(
        "first logo running", [] { return g_flowState == kFlowOpening; }, [&] { h.Click(400, 300); }, 10);
    // The credits' hidden key sequence on the home menu runs them and comes back to the home menu.
    steps.Add("home menu", HomeReady, [&] {
        for (int code : {0x5B, 0x73, 0x02, 0x45, 0x4A, 0x92, 0x48, 0x03})
            h.Key(code);
    });
    steps.Add(
        "credits", [] { return g_flowState == kFlowOpening; },
        [&] {
            creditsSeen = true;
            h.Keep("credits_from_home_menu");
            h.Click(400, 300);
        },
        120);
    steps.Add("home menu again", HomeReady, [&] { h.Move(H::kButtonPlace[2].x, H::kButtonPlace[2].y); });
    steps.Add(
        "quit highlighted", [] { return HomeReady() && g_homeMenuTrace.highlighted == 2; },
        [&] {
            h.Keep("quit_highlighted");
            h.Click(H::kButtonPlace[2]);
        });
    h.OnPass([&](uint64_t) { steps.Pass(); });
    h.RunProgram();
    EXPECT_TRUE(h.Finished());
    EXPECT_TRUE(steps.Done()) << steps.Pending();
    EXPECT_EQ(g_titleDemoTrace.logosShown, 1) << "the maker logo and the title demo were skipped";
    EXPECT_EQ(g_titleDemoTrace.changes, 0);
    EXPECT_TRUE(creditsSeen);
}

TEST_F(MenusWalk, MainMenuHoversEveryEntryReachesEveryItemGoesBackAndStartsAGame) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    WriteSettings(h.GameDirectory(), 150);
    s_calls.clear();
    g_flowScreens = FlowScreensDefault();
    g_flowScreens.gameStart = GameStartRecorder;
    g_flowScreens.lanLobby = [](int after) {
        s_calls.push_back("lan " + std::to_string(after));
        return 0;
    };
    g_flowScreens.onlineLobby = [](int after) {
        s_calls.push_back("online " + std::to_string(after));
        return 0;
    };
    static int setupAnswer = 0;
    setupAnswer = 0;
    g_mainMenuScreens = MainMenuScreensDefault();
    g_mainMenuScreens.gameSetup = [] {
        s_calls.push_back("setup");
        return setupAnswer;
    };
    g_flowScreens.tinyGame = [](int item) { s_calls.push_back("tiny " + std::to_string(item)); };
    g_mainMenuScreens.storyIntro = [] {
        s_calls.push_back("story");
        return 0;
    };
    g_mainMenuScreens.kingSelect = [] {
        s_calls.push_back("king");
        return 0;
    };
    g_mainMenuScreens.teacher = [](int page) { s_calls.push_back("teacher " + std::to_string(page)); };
    g_mainMenuScreens.ranking = [](int column) { s_calls.push_back("ranking " + std::to_string(column)); };

    Steps steps;
    PassTimes times;
    steps.Add(
        "opening", [] { return g_flowState == kFlowOpening; }, [&] { h.Click(400, 300); }, 10);
    steps.Add("home menu: start", HomeReady, [&] { h.Click(H::kButtonPlace[0]); });
    steps.Add("main menu", MainReady, [&] {
        EXPECT_EQ(g_mainMenuTrace.entry, 0) << "the point (180, 180) makes the first entry current";
        h.Keep("main_menu");
    });
    const int itemCounts[6] = {4, 4, 2, 2, 4, 2};
    for (int e = 0; e < 6; ++e) {
        steps.Add("hover entry " + std::to_string(e), MainReady,
                  [&h, e] { h.Move(M::kEntryPlace[e].x, M::kEntryPlace[e].y); });
        for (int i = 0; i < itemCounts[e]; ++i) {
            const std::string name = "entry_" + std::to_string(e) + "_item_" + std::to_string(i);
            steps.Add(
                "hover " + name, [e] { return MainReady() && g_mainMenuTrace.entry == e; },
                [&h, i] { h.Move(M::kItemPlace[i].x, M::kItemPlace[i].y); }, 12);
            steps.Add(
                "click " + name, [i] { return MainReady() && g_mainMenuTrace.item == i; },
                [&h, i, name] {
                    h.Keep(name);
                    h.Click(M::kItemPlace[i]);
                },
                8);
        }
    }
    steps.Add(
        "back", MainReady, [&] { h.Click(M::kEntryPlace[6]); }, 10);
    steps.Add("home again: start", HomeReady, [&] {
        h.Keep("home_menu_again");
        setupAnswer = 1;
        h.Click(H::kButtonPlace[0]);
    });
    steps.Add(
        "table 3", [] { return MainReady() && g_mainMenuTrace.entry == 0; },
        [&] { h.Move(M::kItemPlace[2].x, M::kItemPlace[2].y); });
    steps.Add(
        "click table 3", [] { return MainReady() && g_mainMenuTrace.item == 2; }, [&] { h.Click(M::kItemPlace[2]); });
    h.OnPass([&](uint64_t) {
        times.Pass(SteadyScreen());
        steps.Pass();
        times.End();
    });
    h.SetPassLimit(20000);
    h.RunProgram();
    EXPECT_TRUE(h.Finished()) << "stuck at: " << steps.Pending();
    EXPECT_TRUE(steps.Done()) << steps.Pending();
    const std::vector<std::string> expected = {"setup",     "setup",     "setup",     "setup",     "tiny 0",
                                               "tiny 1",    "tiny 2",    "tiny 3",    "story",     "ranking 1",
                                               "king",      "ranking 0", "teacher 0", "teacher 1", "teacher 2",
                                               "teacher 3", "lan 0",     "online 0",  "setup"};
    EXPECT_EQ(s_calls, expected);
    EXPECT_EQ(s_resumed.calls, 1);
    EXPECT_EQ(s_resumed.resumeFlag, 0);
    EXPECT_EQ(s_resumed.mode, 2) << "the single game at the table of the item";
    EXPECT_EQ(g_play.netKind, kNetNone);
}

// Unlock points on the edges of the two locks: below them the entry shows one item, a lock, that does
// nothing when clicked and plays no item voice.
class MenusLocks : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        g_mainMenuTrace = MainMenuTrace{};
        g_homeMenuTrace = HomeMenuTrace{};
    }
};

TEST_P(MenusLocks, StoryOpensAbove149AndKingAbove99) {
    const int points = GetParam();
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    WriteSettings(h.GameDirectory(), points);
    g_flowScreens = FlowScreensDefault();
    g_mainMenuScreens = MainMenuScreensDefault();
    static int entered;
    entered = 0;
    g_mainMenuScreens.storyIntro = [] {
        ++entered;
        return 0;
    };
    g_mainMenuScreens.kingSelect = [] {
        ++entered;
        return 0;
    };
    Steps steps;
    steps.Add(
        "opening", [] { return g_flowState == kFlowOpening; }, [&] { h.Click(400, 300); }, 10);
    steps.Add("home", HomeReady, [&] { h.Click(H::kButtonPlace[0]); });
    for (int e : {2, 3}) {
        steps.Add("entry", MainReady, [&h, e] { h.Move(M::kEntryPlace[e].x, M::kEntryPlace[e].y); });
        steps.Add(
            "item", [e] { return MainReady() && g_mainMenuTrace.entry == e; },
            [&h] { h.Move(M::kItemPlace[0].x, M::kItemPlace[0].y); }, 12);
        steps.Add(
            "click", [] { return MainReady() && g_mainMenuTrace.item == 0; },
            [&h, e, points] {
                if (e == 3) h.Keep("king_at_" + std::to_string(points));
                h.Click(M::kItemPlace[0]);
            },
            40); // a second press at the same place within half a second would be a double-click
    }
    steps.Add(
        "quit", MainReady, [] { g_app.quit = 1; }, 20);
    h.OnPass([&](uint64_t) { steps.Pass(); });
    h.RunProgram();
    EXPECT_TRUE(steps.Done()) << steps.Pending();
    const bool storyOpen = points > 149, kingOpen = points > 99;
    EXPECT_EQ(g_mainMenuTrace.storyLocked, storyOpen ? 0 : 1);
    EXPECT_EQ(g_mainMenuTrace.kingLocked, kingOpen ? 0 : 1);
    EXPECT_EQ(entered, (storyOpen ? 1 : 0) + (kingOpen ? 1 : 0));
    if (!kingOpen) {
        EXPECT_EQ(g_mainMenuTrace.lastVoice, 3) << "the lock played no item voice";
    }
}

INSTANTIATE_TEST_SUITE_P(Points, MenusLocks, ::testing::Values(99, 100, 149, 150));

TEST_F(MenusWalk, IdleTimersLeadFromTheHomeMenuToTheMainMenuAndOnToADemo) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    g_flowScreens = FlowScreensDefault();
    static int demoMode;
    demoMode = -1;
    static uint32_t demoAt;
    demoAt = 0;
    g_flowScreens.demoGameStart = [] {
        demoMode = g_play.mode;
        demoAt = plat::TickMs();
        g_app.quit = 1;
    };
    uint32_t homeAt = 0, mainAt = 0;
    Steps steps;
    steps.Add(
        "opening", [] { return g_flowState == kFlowOpening; }, [&] { h.Click(400, 300); }, 10);
    h.OnPass([&](uint64_t) {
        steps.Pass();
        const uint32_t now = plat::TickMs();
        if (HomeReady() && homeAt == 0) homeAt = now;
        if (MainReady() && mainAt == 0) {
            mainAt = now;
            h.Keep("main_menu_after_idle");
        }
    });
    h.RunProgram();
    ASSERT_NE(homeAt, 0u);
    ASSERT_NE(mainAt, 0u);
    ASSERT_NE(demoAt, 0u);
    EXPECT_GE(mainAt - homeAt, 10000u) << "ten seconds without a move in the home menu";
    EXPECT_GE(demoAt - mainAt, 10000u) << "ten more in the main menu";
    EXPECT_LT(demoAt - mainAt, 12000u);
    EXPECT_GE(demoMode, 0);
    EXPECT_LE(demoMode, 3);
    EXPECT_EQ(g_play.resumeFlag, 0);
}

// A press and release where the pointer already is, with no move before it.
void ClickInPlace(int x, int y) {
    plat::InputMouseButton(0, true, x, y);
    plat::InputMouseButton(0, false, x, y);
}

// A click on a home-menu button counts as soon as the button is drawn: 結束 clicked while the buttons
// still zoom in ends the program.
TEST_F(MenusWalk, AClickOnAHomeButtonDuringTheBuildUpCounts) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    Steps steps;
    bool clickedBeforeReady = false;
    steps.Add(
        "opening", [] { return g_flowState == kFlowOpening; }, [&] { h.Click(400, 300); }, 10);
    steps.Add(
        "結束 drawn, still zooming",
        [] { return g_flowState == kFlowHomeMenu && g_homeMenuTrace.buttonsDrawn == 3 && !g_homeMenuTrace.ready; },
        [&] {
            clickedBeforeReady = true;
            h.Keep("home_build_up_click");
            h.Click(H::kButtonPlace[2]);
        },
        0);
    h.OnPass([&](uint64_t) { steps.Pass(); });
    h.SetPassLimit(3000);
    h.RunProgram();
    EXPECT_TRUE(h.Finished());
    EXPECT_TRUE(steps.Done()) << steps.Pending();
    EXPECT_TRUE(clickedBeforeReady);
    EXPECT_EQ(g_app.quit, 1) << "the click during the build-up quit";
    EXPECT_EQ(g_flowState, kFlowHomeMenu) << "no other screen ran";
}

// Pixels of the highlight's gold frame around a button's box (the frame stands a little outside it).
int GoldIn(const uint32_t *frame, layout::Box box) {
    int n = 0;
    for (int y = box.y - 10; y < box.y + box.height + 10; ++y)
        for (int x = box.x - 10; x < box.x + box.width + 10; ++x) {
            const uint32_t p = frame[y * 800 + x];
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            n += r >= 220 && g >= 190 && b <= 170;
        }
    return n;
}

// The save list closed by a left click (on 開始, where the pointer moved while the list was open) and
// by a right click; each time a click on 開始 with no move first starts the main menu. With the list
// open the idle jump waits.
class HomeListClosing : public MenusWalk, public ::testing::WithParamInterface<bool> {};

TEST_P(HomeListClosing, AClickOnStartAfterTheListClosesCountsWithoutAMove) {
    const bool right = GetParam();
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    WriteSettings(h.GameDirectory(), 0);
    Steps steps;
    uint64_t openedAt = 0, now = 0;
    const layout::Point start = H::kButtonPlace[0];
    steps.Add(
        "opening", [] { return g_flowState == kFlowOpening; }, [&] { h.Click(400, 300); }, 10);
    steps.Add("home: load", HomeReady, [&] { h.Click(H::kButtonPlace[1]); });
    steps.Add(
        "the list is open", [] { return HomeReady() && g_homeMenuTrace.listOpen; },
        [&] {
            openedAt = now;
            h.Move(start.x, start.y); // over 開始: with the list open no button takes the highlight
        });
    // Twelve seconds with the list open: no idle jump.
    steps.Add(
        "still open after twelve seconds", [&] { return HomeReady() && now > openedAt + 12 * 60; },
        [&] {
            EXPECT_EQ(g_homeMenuTrace.listOpen, 1);
            EXPECT_EQ(g_homeMenuTrace.highlighted, 1) << "the load button keeps the highlight";
            h.Keep(right ? "list_open_right" : "list_open_left");
            if (right)
                h.Click(start, true);
            else
                ClickInPlace(start.x, start.y);
        });
    steps.Add(
        "the list closed", [] { return HomeReady() && !g_homeMenuTrace.listOpen; },
        [&] {
            EXPECT_EQ(g_flowState, kFlowHomeMenu) << "the closing click started nothing";
            // With no move since, the button under the pointer is the lit one: the highlight's gold
            // frame stands on 開始, not on 讀取.
            EXPECT_EQ(g_homeMenuTrace.highlighted, 0) << "開始, under the pointer, is lit";
            h.Keep(right ? "list_closed_right" : "list_closed_left");
            EXPECT_GT(GoldIn(h.LastFrame(), H::ButtonBox(0)), 100);
            EXPECT_EQ(GoldIn(h.LastFrame(), H::ButtonBox(1)), 0);
            ClickInPlace(start.x, start.y);
        },
        20);
    steps.Add(
        "main menu", MainReady, [&] { g_app.quit = 1; }, 10);
    h.OnPass([&](uint64_t pass) {
        now = pass;
        steps.Pass();
    });
    h.SetPassLimit(6000);
    h.RunProgram();
    EXPECT_TRUE(steps.Done()) << steps.Pending();
}

INSTANTIATE_TEST_SUITE_P(ByClick, HomeListClosing, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Right" : "Left"; });

// The main menu: a click on the back entry as soon as it drops in counts; the unlock points read "a N"
// at the top, in the glyphs of the points mark.
TEST_F(MenusWalk, TheBackEntryCountsAsItDropsInAndThePointsAreShown) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    WriteSettings(h.GameDirectory(), 137);
    Steps steps;
    std::string pointsText;
    bool pointsInk = false;
    steps.Add(
        "opening", [] { return g_flowState == kFlowOpening; }, [&] { h.Click(400, 300); }, 10);
    steps.Add("home: start", HomeReady, [&] { h.Click(H::kButtonPlace[0]); });
    steps.Add(
        "the back entry drops in",
        [] { return g_flowState == kFlowMainMenu && g_mainMenuTrace.entriesDrawn == 7 && !g_mainMenuTrace.ready; },
        [&] {
            const int d = g_mainMenuTrace.pointsDisplay;
            if (d >= 0) pointsText = g_displays[d].text;
            // Some pixel of the points line differs from the background around it.
            const uint32_t *frame = h.LastFrame();
            const uint32_t ground = frame[5 * 800 + 300];
            for (int y = M::kPoints.y; y < M::kPoints.y + 20 && !pointsInk; ++y)
                for (int x = M::kPoints.x; x < M::kPoints.x + 80; ++x)
                    pointsInk = pointsInk || frame[y * 800 + x] != ground;
            h.Keep("main_menu_dropping");
            h.Click(M::kEntryPlace[6]);
        },
        0);
    steps.Add(
        "home again", HomeReady, [&] { g_app.quit = 1; }, 10);
    h.OnPass([&](uint64_t) { steps.Pass(); });
    h.SetPassLimit(4000);
    h.RunProgram();
    EXPECT_TRUE(steps.Done()) << steps.Pending();
    EXPECT_EQ(pointsText, "a 137");
    EXPECT_TRUE(pointsInk);
}

// A lobby that starts a match: the network kind is set (1 LAN, 2 online), the match runs, and the flow
// goes back to that lobby after it; the lobby left then leads to the main menu.
class NetworkBranch : public MenusWalk, public ::testing::WithParamInterface<int> {};

TEST_P(NetworkBranch, ALobbyThatStartsAMatchReturnsIntoItsLobbyAfterTheMatch) {
    const int item = GetParam();
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    WriteSettings(h.GameDirectory(), 0);
    static std::vector<std::string> calls;
    calls.clear();
    g_flowScreens.lanLobby = [](int after) {
        calls.push_back("lan " + std::to_string(after));
        return after == 0 ? 1 : 0;
    };
    g_flowScreens.onlineLobby = [](int after) {
        calls.push_back("online " + std::to_string(after));
        return after == 0 ? 1 : 0;
    };
    // The program puts the real match screen in place as it starts: the stub goes in on the first pass.
    static void (*const match)() = [] { calls.push_back("match " + std::to_string(g_play.netKind)); };
    Steps steps;
    steps.Add(
        "opening", [] { return g_flowState == kFlowOpening; }, [&] { h.Click(400, 300); }, 10);
    steps.Add("home: start", HomeReady, [&] { h.Click(H::kButtonPlace[0]); });
    steps.Add("network entry", MainReady, [&] { h.Move(M::kEntryPlace[5].x, M::kEntryPlace[5].y); });
    steps.Add(
        "the item", [] { return MainReady() && g_mainMenuTrace.entry == 5; }, [&] { h.Click(M::kItemPlace[item]); },
        12);
    steps.Add(
        "back on the main menu", [] { return MainReady() && calls.size() >= 3; }, [&] { g_app.quit = 1; }, 10);
    h.OnPass([&](uint64_t) {
        g_flowScreens.netGamePlay = match;
        steps.Pass();
    });
    h.SetPassLimit(6000);
    h.RunProgram();
    EXPECT_TRUE(steps.Done()) << steps.Pending();
    const std::string lobby = item == 0 ? "lan" : "online";
    const std::vector<std::string> expected = {lobby + " 0", "match " + std::to_string(item + 1), lobby + " 1"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(g_play.resumeFlag, 0);
}

INSTANTIATE_TEST_SUITE_P(Lobbies, NetworkBranch, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int> &info) { return info.param == 0 ? "Lan" : "Online"; });

} // namespace

namespace {

// The final ranking of a game as the game shows it at its end, standing in for the game itself: the
// flow goes on to the main menu once a click ends it.
void RankingAsAGameEnds() {
    GameRanking ranking;
    for (int r = 0; r < 4; ++r)
        ranking.money[r] = 26000 - 2000 * r;
    g_play.demoFlag = 0;
    RankingScreenShow(ranking, g_commonAssets.actionGroup);
}

struct BackCase {
    bool fromDemo;  // else from a final ranking
    bool moveFirst; // else the click comes at once, with no move before it
};

std::string BackCaseName(const ::testing::TestParamInfo<BackCase> &info) {
    return std::string(info.param.fromDemo ? "AfterADemoEndedByAClick" : "AfterAFinalRanking") +
           (info.param.moveFirst ? "AfterAMove" : "AtOnce");
}

} // namespace

// Back in the main menu from a game's final ranking (ended by a click) or from a demo game ended by a
// click, the menu answers the first click: on 第一桌 after the ranking (the set-up screen opens), on 返回
// after the demo (the home menu comes), whether the click comes as soon as the menu takes input or
// after the pointer moved there. The entry or item under the pointer is lit when the menu takes input.
class MainMenuAfterAGame : public MenusWalk, public ::testing::WithParamInterface<BackCase> {};

TEST_P(MainMenuAfterAGame, TheFirstClickCounts) {
    const BackCase c = GetParam();
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    static int setups;
    setups = 0;
    g_mainMenuScreens.gameSetup = [] {
        ++setups;
        return 1;
    };
    g_flowScreens.gameStart = RankingAsAGameEnds;
    const layout::Point target = c.fromDemo ? M::kEntryPlace[6] : M::kItemPlace[0];
    Steps steps;
    uint64_t now = 0, readyAt = 0, clickedAt = 0, answeredAt = 0;
    bool litUnderPointer = false;
    steps.Add(
        "opening", [] { return g_flowState == kFlowOpening; }, [&] { h.Click(400, 300); }, 10);
    steps.Add("home: start", HomeReady, [&] { h.Click(H::kButtonPlace[0]); });
    if (c.fromDemo) {
        // Ten seconds without a move start the demo; a click on the table ends it.
        steps.Add(
            "the demo plays", [] { return g_flowState == kFlowDemoGame && g_play.demoFlag == 1; },
            [&] { h.Click(target); }, 240);
    } else {
        steps.Add(
            "main menu: 第一桌", MainReady, [&] { h.Click(target); }, 10);
        steps.Add(
            "the final ranking waits", [] { return ResultStageNow() == ResultStage::kRanking; },
            [&] { h.Click(target); }, 20);
    }
    steps.Add(
        "main menu again", MainReady,
        [&] {
            readyAt = now;
            const int lit = c.fromDemo ? g_mainMenuTrace.entry : g_mainMenuTrace.item;
            litUnderPointer = lit == (c.fromDemo ? 6 : 0);
            if (c.moveFirst) {
                h.Move(target.x + 20, target.y + 10);
            } else {
                h.Keep(c.fromDemo ? "back_after_demo" : "back_after_ranking");
                ClickInPlace(target.x, target.y);
                clickedAt = now;
            }
        },
        0);
    if (c.moveFirst) {
        steps.Add(
            "moved", [&] { return now > readyAt + 6; },
            [&] {
                ClickInPlace(target.x + 20, target.y + 10);
                clickedAt = now;
            },
            0);
    }
    h.OnPass([&](uint64_t pass) {
        now = pass;
        steps.Pass();
        const bool answered = c.fromDemo ? HomeReady() || g_flowState == kFlowHomeMenu : setups == 2;
        if (clickedAt != 0 && answeredAt == 0 && answered) {
            answeredAt = pass;
            g_app.quit = 1;
        }
    });
    h.SetPassLimit(12000);
    h.RunProgram();
    EXPECT_TRUE(steps.Done()) << steps.Pending();
    ASSERT_NE(clickedAt, 0u);
    EXPECT_NE(answeredAt, 0u) << "the click after the game went unanswered";
    EXPECT_LE(answeredAt, clickedAt + 60) << "answered within a second";
    EXPECT_TRUE(litUnderPointer) << "the entry or item under the pointer is lit";
    if (!c.fromDemo) {
        EXPECT_EQ(setups, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Back, MainMenuAfterAGame,
                         ::testing::Values(BackCase{false, false}, BackCase{false, true}, BackCase{true, false},
                                           BackCase{true, true}),
                         BackCaseName);

// The unlock points read as they are: each character of "a N" (the points mark, then the digits)
// stands apart from the next, with columns of the background between their inks, though the display
// draws them closer than their pictures are wide.
class MainMenuPoints : public MenusWalk, public ::testing::WithParamInterface<int> {};

TEST_P(MainMenuPoints, EveryDigitStandsApart) {
    const int points = GetParam();
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    WriteSettings(h.GameDirectory(), points);
    const layout::Box line = {M::kPoints.x, M::kPoints.y, 160, 32};
    std::vector<uint32_t> shown, hidden;
    int lastState = -1, held = 0;
    auto region = [&] {
        std::vector<uint32_t> out;
        for (int y = line.y; y < line.y + line.height; ++y)
            out.insert(out.end(), h.LastFrame() + y * 800 + line.x, h.LastFrame() + y * 800 + line.x + line.width);
        return out;
    };
    Steps steps;
    steps.Add(
        "opening", [] { return g_flowState == kFlowOpening; }, [&] { h.Click(400, 300); }, 10);
    steps.Add("home: start", HomeReady, [&] { h.Click(H::kButtonPlace[0]); });
    h.OnPass([&](uint64_t) {
        steps.Pass();
        if (!MainReady() || g_mainMenuTrace.pointsDisplay < 0) return;
        // The points blink: their picture against the same place while they are off.
        const int state = g_displays[g_mainMenuTrace.pointsDisplay].blinkState;
        held = state == lastState ? held + 1 : 0;
        lastState = state;
        if (held < 2) return;
        if (state == 1 && shown.empty()) {
            shown = region();
            h.Keep("points_" + std::to_string(points));
        }
        if (state == 2 && hidden.empty()) hidden = region();
        if (!shown.empty() && !hidden.empty()) g_app.quit = 1;
    });
    h.SetPassLimit(4000);
    h.RunProgram();
    ASSERT_FALSE(shown.empty());
    ASSERT_FALSE(hidden.empty());
    // Runs of columns holding ink: one a character.
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < line.width; ++x) {
        bool ink = false;
        for (int y = 0; y < line.height && !ink; ++y)
            ink = shown[y * line.width + x] != hidden[y * line.width + x];
        if (!ink) continue;
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.push_back({x, x});
    }
    const std::string text = "a" + std::to_string(points);
    ASSERT_EQ(runs.size(), text.size()) << "each character its own run of ink columns";
    for (size_t i = 1; i < runs.size(); ++i)
        EXPECT_GE(runs[i].first - runs[i - 1].second - 1, 2) << "columns between character " << i - 1 << " and " << i;
}

INSTANTIATE_TEST_SUITE_P(Points, MainMenuPoints, ::testing::Values(28, 52, 1000));
