// The main flow's loop with stub screens: every row of the state table, the quit flag, the resumption
// of a save slot, the settings kept around a network match, and whole runs through GameMain.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/frame_step.h"
#include "engine/input.h"
#include "frontend/home_menu.h"
#include "frontend/main_flow.h"
#include "frontend/main_menu.h"
#include "frontend/opening.h"
#include "frontend/settings.h"
#include "frontend/settings_file.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/save_slot.h"
#include "platform/messages.h"
#include "temp_dir.h"

namespace {

std::vector<std::string> g_calls;
int32_t g_stubSets; // what a stub screen writes into the flow state (-1: nothing)
int g_lobbyResult;  // what the stub lobbies return
int g_lobbyArgument;
bool g_stubClearsDemo;                  // the demo stub ends as if by the player's input
bool g_stubQuits;                       // a stub screen sets the quit flag
bool g_stubClicks;                      // a stub screen ends with a click, a right press and a key press nobody read
std::vector<std::string> g_sawOldInput; // the screens that opened with input left from before

// A press, release or double-click of either button, or a key press, not read yet.
bool InputPending() {
    const MouseState &m = g_mouseState;
    return m.leftDown || m.leftUp || m.leftDblClk || m.rightDown || m.rightUp || m.rightDblClk ||
           g_keyState.pressed[0x1C] || g_keyState.pressedAge[0x1C];
}

void Screen(const char *name) {
    g_calls.push_back(name);
    if (InputPending()) g_sawOldInput.push_back(name);
    if (g_stubClicks) {
        // The screen's last click: its press read (the in-play menu's 離開牌局), its release not; a right
        // press and Enter not read at all.
        MouseMessage(plat::kWmLButtonDown, 0, 0);
        MouseLButtonDown(1);
        MouseMessage(plat::kWmLButtonUp, 0, 0);
        MouseMessage(plat::kWmRButtonDown, 0, 0);
        KeyMessage(plat::kWmKeyDown, 0x1C << 16);
        KeyMessage(plat::kWmKeyUp, 0x1C << 16);
    }
    if (g_stubSets >= 0) g_flowState = g_stubSets;
    if (g_stubQuits) g_app.quit = 1;
}

FlowScreens Stubs() {
    return FlowScreens{
        [] { Screen("TitleDemo"); },
        [] { Screen("HomeMenu"); },
        [] { Screen("MainMenu"); },
        [] { Screen("GameStart"); },
        [] { Screen("KingPlay"); },
        [] {
            Screen("NetGamePlay");
            g_settings.ruleSet ^= 1; // a match changes the settings...
            g_settings.role[0] = 5;
            g_settings.baseStake = 4000;
        },
        [] { Screen("StoryMode"); },
        [](int a) {
            Screen("LanLobby");
            g_lobbyArgument = a;
            return g_lobbyResult;
        },
        [](int a) {
            Screen("OnlineLobby");
            g_lobbyArgument = a;
            return g_lobbyResult;
        },
        [] {
            Screen("DemoGameStart");
            g_play.demoFlag = g_stubClearsDemo ? 0 : 1;
        },
        [](int) { Screen("TinyGame"); },
    };
}

class MainFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_play = PlayState{};
        g_flowState = 0;
        g_prevFlowState = -7; // shows whether a row leaves it unchanged
        g_app.quit = 0;
        g_calls.clear();
        g_stubSets = -1;
        g_lobbyResult = 0;
        g_lobbyArgument = -1;
        g_stubClearsDemo = false;
        g_stubQuits = false;
        g_stubClicks = false;
        g_sawOldInput.clear();
        g_mouseState = MouseState{};
        KeyInit();
        g_flowScreens = Stubs();
        SettingsSetDirectory(dir_.path());
        Settings s{};
        SettingsRecordDefault(s);
        g_settings = s;
    }
    void TearDown() override {
        g_flowScreens = FlowScreensDefault();
        g_app.quit = 0;
    }
    TempDir dir_;
};

// One pass of the loop per row: the screen run, then the next state and the previous state.
TEST_F(MainFlowTest, EveryStateOfTheTable) {
    struct Case {
        int32_t state;
        int32_t resumeFlag;
        NetKind netKind;
        int32_t stubSets;
        const char *runs; // "" when no screen runs
        int32_t next;
        int32_t prev; // -7: unchanged
    };
    constexpr int32_t kNothing = -1, kUnchanged = -7;
    const Case cases[] = {
        // the opening's own choice does not count
        {kFlowOpening, 0, kNetNone, kFlowMainMenu, "TitleDemo", kFlowHomeMenu, kFlowOpening},
        // the menus choose themselves
        {kFlowHomeMenu, 0, kNetNone, kFlowMainMenu, "HomeMenu", kFlowMainMenu, kFlowHomeMenu},
        {kFlowHomeMenu, 0, kNetNone, kFlowQuit, "HomeMenu", kFlowQuit, kFlowHomeMenu},
        {kFlowMainMenu, 0, kNetNone, kFlowStory, "MainMenu", kFlowStory, kFlowMainMenu},
        {kFlowMainMenu, 0, kNetNone, kFlowHomeMenu, "MainMenu", kFlowHomeMenu, kFlowMainMenu},
        // in play, unused and out of range: the home menu
        {kFlowInPlay, 0, kNetNone, kNothing, "", kFlowHomeMenu, kUnchanged},
        {kFlowUnused, 0, kNetNone, kNothing, "", kFlowHomeMenu, kUnchanged},
        {kFlowQuit + 1, 0, kNetNone, kNothing, "", kFlowHomeMenu, kUnchanged},
        {-1, 0, kNetNone, kNothing, "", kFlowHomeMenu, kUnchanged},
        {1000, 0, kNetNone, kNothing, "", kFlowHomeMenu, kUnchanged},
        // the game starters' choice is overridden
        {kFlowSingleGame, 0, kNetNone, kFlowInPlay, "GameStart", kFlowMainMenu, kFlowSingleGame},
        {kFlowSingleGame, 1, kNetNone, kFlowOpening, "GameStart", kFlowResume, kFlowSingleGame},
        {kFlowKingLadder, 0, kNetNone, kFlowInPlay, "KingPlay", kFlowMainMenu, kFlowKingLadder},
        {kFlowKingLadder, 1, kNetNone, kNothing, "KingPlay", kFlowResume, kFlowKingLadder},
        {kFlowStory, 0, kNetNone, kFlowOpening, "StoryMode", kFlowMainMenu, kFlowStory},
        {kFlowStory, 1, kNetNone, kNothing, "StoryMode", kFlowResume, kFlowStory},
        // back to the lobby the match came from
        {kFlowNetMatch, 0, kNetLan, kFlowInPlay, "NetGamePlay", kFlowLanLobby, kFlowNetMatch},
        {kFlowNetMatch, 0, kNetOnline, kFlowInPlay, "NetGamePlay", kFlowOnlineLobby, kFlowNetMatch},
        {kFlowNetMatch, 0, kNetNone, kNothing, "NetGamePlay", kFlowOnlineLobby, kFlowNetMatch},
    };
    for (const Case &c : cases) {
        SetUp();
        g_flowState = c.state;
        g_play.resumeFlag = c.resumeFlag;
        g_play.netKind = c.netKind;
        g_stubSets = c.stubSets;
        FlowStep();
        std::string ran = g_calls.empty() ? "" : g_calls[0];
        EXPECT_EQ(ran, c.runs) << "state " << c.state;
        EXPECT_LE(g_calls.size(), 1u) << "state " << c.state;
        EXPECT_EQ(g_flowState, c.next) << "state " << c.state << " resume " << c.resumeFlag;
        EXPECT_EQ(g_prevFlowState, c.prev) << "state " << c.state;
    }
}

TEST_F(MainFlowTest, LobbiesAfterAMatch) {
    struct Case {
        int32_t state;
        int result;
        const char *runs;
        int32_t next;
        NetKind netKind;
    };
    const Case cases[] = {
        {kFlowLanLobby, 1, "LanLobby", kFlowNetMatch, kNetLan},
        {kFlowLanLobby, 0, "LanLobby", kFlowMainMenu, kNetNone},
        {kFlowOnlineLobby, 1, "OnlineLobby", kFlowNetMatch, kNetOnline},
        {kFlowOnlineLobby, 0, "OnlineLobby", kFlowMainMenu, kNetNone},
    };
    for (const Case &c : cases) {
        SetUp();
        g_flowState = c.state;
        g_lobbyResult = c.result;
        g_play.netKind = kNetOnline; // left over from the match: a lobby without a new one clears it
        FlowStep();
        ASSERT_EQ(g_calls.size(), 1u);
        EXPECT_EQ(g_calls[0], c.runs);
        EXPECT_EQ(g_lobbyArgument, 1) << "the lobby is told it comes back after a match";
        EXPECT_EQ(g_flowState, c.next);
        EXPECT_EQ(g_play.netKind, c.netKind);
        EXPECT_EQ(g_prevFlowState, -7);
    }
}

// A click made on one screen (its release left unread as the screen ends), a right press and a key
// press nobody read: the next screen the flow opens sees none of them. From a match to the LAN lobby,
// from there to the main menu, from the online lobby after a match, and on through the menus.
TEST_F(MainFlowTest, EveryScreenOpensWithoutTheInputOfTheOneBefore) {
    g_stubClicks = true;
    g_play.netKind = kNetLan;
    g_flowState = kFlowNetMatch;
    std::vector<std::string> ran;
    for (int step = 0; step < 8 && g_flowState != kFlowQuit; ++step) {
        if (g_flowState == kFlowMainMenu) g_stubSets = step < 4 ? kFlowOnlineLobby : kFlowHomeMenu;
        if (g_flowState == kFlowHomeMenu) g_stubSets = kFlowQuit;
        if (g_flowState == kFlowOnlineLobby) g_stubSets = -1;
        if (g_flowState == kFlowOnlineLobby && step < 4) {
            g_lobbyResult = 1; // a match again, online this time
        } else {
            g_lobbyResult = 0;
        }
        FlowStep();
    }
    const std::vector<std::string> expected = {"NetGamePlay", "LanLobby",    "MainMenu", "OnlineLobby",
                                               "NetGamePlay", "OnlineLobby", "MainMenu", "HomeMenu"};
    EXPECT_EQ(g_calls, expected);
    EXPECT_TRUE(g_sawOldInput.empty()) << g_sawOldInput[0];
    EXPECT_TRUE(InputPending()) << "the last screen's input is forgotten only when the next one opens";
}

TEST_F(MainFlowTest, DemoGameLeadsToTheOpeningUnlessInputEndedIt) {
    for (bool input : {false, true}) {
        SetUp();
        g_flowState = kFlowDemoGame;
        g_stubClearsDemo = input;
        g_stubSets = 3;
        FlowStep();
        EXPECT_EQ(g_flowState, input ? kFlowMainMenu : kFlowOpening);
        EXPECT_EQ(g_prevFlowState, kFlowDemoGame);
        EXPECT_EQ(g_play.demoFlag, 0);
    }
}

TEST_F(MainFlowTest, ResumingASaveSlotByItsStoredMode) {
    struct Case {
        int32_t slot;
        int32_t storedMode;
        int32_t next;
        int32_t gameMode; // the game record's mode afterwards
        int32_t resumeFlag;
    };
    const Case cases[] = {
        // the single-game modes 0-3
        {0, 0, kFlowSingleGame, 0, 1},
        {3, 1, kFlowSingleGame, 1, 1},
        {7, 2, kFlowSingleGame, 2, 1},
        {5, 3, kFlowSingleGame, 3, 1},
        {2, kModeKingLadder, kFlowKingLadder, 99, 1},
        {6, kModeStory, kFlowStory, 99, 1},
        // nothing to resume: a network match, an unknown mode, no valid slot selected
        {1, kModeNetwork, kFlowHomeMenu, 99, 0},
        {1, 255, kFlowHomeMenu, 99, 0},
        {1, -1, kFlowHomeMenu, 99, 0},
        {8, 0, kFlowHomeMenu, 99, 0},
        {-1, 0, kFlowHomeMenu, 99, 0},
    };
    for (const Case &c : cases) {
        SetUp();
        for (SaveSlot &slot : g_settings.saveSlot)
            std::memset(slot.bytes, 0, sizeof slot.bytes);
        if (c.slot >= 0 && c.slot < kSaveSlots) {
            g_settings.saveSlot[c.slot].bytes[0] = 1;
            std::memcpy(g_settings.saveSlot[c.slot].bytes + 8, &c.storedMode, 4);
        }
        g_play.slotIndex = c.slot;
        g_play.mode = static_cast<GameMode>(99);
        g_flowState = kFlowResume;
        FlowStep();
        EXPECT_TRUE(g_calls.empty());
        EXPECT_EQ(g_flowState, c.next) << "slot " << c.slot << " mode " << c.storedMode;
        EXPECT_EQ(g_play.mode, c.gameMode) << "slot " << c.slot << " mode " << c.storedMode;
        EXPECT_EQ(g_play.resumeFlag, c.resumeFlag) << "slot " << c.slot << " mode " << c.storedMode;
        EXPECT_EQ(g_prevFlowState, -7);
    }
}

TEST_F(MainFlowTest, ANetworkMatchLeavesTheSettingsAsTheyWere) {
    g_settings.unlockPoints = 321;
    g_settings.saveSlot[2].bytes[100] = 0xAB;
    const Settings before = g_settings;
    g_flowState = kFlowNetMatch;
    g_play.netKind = kNetLan;
    FlowStep();
    EXPECT_EQ(g_calls, std::vector<std::string>{"NetGamePlay"});
    EXPECT_EQ(std::memcmp(&g_settings, &before, sizeof before), 0);
}

TEST_F(MainFlowTest, AWholeRunWalksTheMenusToTheEndAndSaves) {
    g_flowScreens = FlowScreensDefault(); // the flow's own table: no network screens until the program's
    g_flowScreens.titleDemo = [] { g_calls.push_back("TitleDemo"); };
    g_flowScreens.homeMenu = [] {
        g_calls.push_back("HomeMenu");
        g_flowState = kFlowMainMenu;
    };
    g_flowScreens.mainMenu = [] {
        g_calls.push_back("MainMenu");
        g_settings.unlockPoints = 150;
        g_flowState = kFlowQuit;
    };
    EXPECT_EQ(GameMain(), 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"TitleDemo", "HomeMenu", "MainMenu"}));
    EXPECT_EQ(g_prevFlowState, kFlowMainMenu);

    const Settings saved = g_settings;
    std::memset(&g_settings, 0, sizeof g_settings);
    SettingsLoad();
    EXPECT_EQ(std::memcmp(&g_settings, &saved, sizeof saved), 0);
    EXPECT_EQ(g_settings.unlockPoints, 150);
}

TEST_F(MainFlowTest, TheDefaultTableRunsTheBuiltOpeningAndMenus) {
    // Walked as a player walks them in tests/frontend/menus_walk_test.cpp.
    const FlowScreens d = FlowScreensDefault();
    EXPECT_EQ(d.titleDemo, &TitleDemo);
    EXPECT_EQ(d.homeMenu, &HomeMenu);
    EXPECT_EQ(d.mainMenu, &MainMenu);
}

TEST_F(MainFlowTest, QuittingInsideAScreenEndsTheLoopAndStillSaves) {
    g_flowScreens.homeMenu = [] {
        g_calls.push_back("HomeMenu");
        g_settings.bestStone = 77;
        g_flowState = kFlowMainMenu;
        g_app.quit = 1;
    };
    EXPECT_EQ(GameMain(), 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"TitleDemo", "HomeMenu"}));
    EXPECT_EQ(g_flowState, kFlowMainMenu) << "the next state never ran";
    SettingsLoad();
    EXPECT_EQ(g_settings.bestStone, 77);
}

// A run that ends without leaving the flow (its display lost) saves what the flow's own end would:
// nothing before the settings are loaded or after the final save, the player's changes from inside a
// screen, and during a network match the settings as they were before it.
Settings g_atSuddenEnd; // what the settings file held right after the sudden end's save
int g_suddenWritten;

void SuddenEnd() {
    g_suddenWritten = MainFlowSaveAtSuddenEnd();
    const std::vector<uint8_t> file = ReadBytes(SettingsFilePath());
    SettingsRecordDefault(g_atSuddenEnd);
    SettingsParse(file.data(), file.size(), g_atSuddenEnd);
}

TEST_F(MainFlowTest, ASuddenEndSavesWhatTheFlowsEndWouldSave) {
    EXPECT_EQ(MainFlowSaveAtSuddenEnd(), 0) << "nothing is loaded before GameMain";
    EXPECT_TRUE(ReadBytes(SettingsFilePath()).empty());

    // Inside a menu screen, after the player changed a setting.
    g_flowScreens.homeMenu = [] {
        g_settings.bestStone = 77;
        SuddenEnd();
        g_flowState = kFlowQuit;
    };
    EXPECT_EQ(GameMain(), 1);
    EXPECT_EQ(g_suddenWritten, 1);
    EXPECT_EQ(g_atSuddenEnd.bestStone, 77);
    EXPECT_EQ(MainFlowSaveAtSuddenEnd(), 0) << "the flow's end has saved";

    // Inside a network match (the run loads what the one before saved): the match's rule set, role and
    // stake are not kept.
    g_flowScreens = Stubs();
    g_flowScreens.homeMenu = [] { g_flowState = kFlowNetMatch; };
    g_flowScreens.netGamePlay = [] {
        g_settings.ruleSet ^= 1;
        g_settings.role[0] = 5;
        g_settings.baseStake = 4000;
        SuddenEnd();
        g_app.quit = 1;
    };
    EXPECT_EQ(GameMain(), 1);
    Settings defaults{};
    SettingsRecordDefault(defaults);
    EXPECT_EQ(g_suddenWritten, 1);
    EXPECT_EQ(g_atSuddenEnd.ruleSet, defaults.ruleSet);
    EXPECT_EQ(g_atSuddenEnd.role[0], defaults.role[0]);
    EXPECT_EQ(g_atSuddenEnd.baseStake, defaults.baseStake);
    EXPECT_EQ(g_atSuddenEnd.bestStone, 77);
}

TEST_F(MainFlowTest, AFailedFinalSaveIsReported) {
    g_stubSets = kFlowQuit;
    SettingsSetDirectory(dir_.path() + "missing/");
    g_app.gameDirectory.clear();
    EXPECT_EQ(GameMain(), 0);
}

} // namespace
