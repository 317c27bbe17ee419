#include "frontend/main_flow.h"

#include "engine/frame_step.h"
#include "engine/input.h"
#include "engine/screen.h"
#include "engine/sound_manager.h"
#include "frontend/common_assets.h"
#include "frontend/hidden_key_effects.h"
#include "frontend/home_menu.h"
#include "frontend/king_ladder.h"
#include "frontend/king_model.h"
#include "frontend/main_menu.h"
#include "frontend/opening.h"
#include "frontend/save_game.h"
#include "frontend/settings.h"
#include "frontend/settings_file.h"
#include "frontend/single_game_play.h"
#include "frontend/story_mode.h"
#include "frontend/story_model.h"
#include "frontend/table_from_settings.h"
#include "frontend/tinygames/tiny_games.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/save_slot.h"
#include "mahjong/table_view_screen.h"

int32_t g_flowState = 0;
int32_t g_prevFlowState = 0;

namespace {

// The settings as they were before a network match: nothing a match changes in them (rule set, roles,
// stakes) outlasts it.
Settings s_keptSettings;
bool s_inMatch = false;      // a network match runs: g_settings holds the match's values
bool s_settingsHeld = false; // GameMain loaded the settings and has not saved them at its end yet

// A single game (new, or the selected slot's when the resume flag is set), on the play screen with the
// player's controls and the in-play menu when the engine is up (the headless rules tests run it with the
// null view).
void GameStart() { SingleGamePlay(); }

// The network screens until the program hands in its own (program/program.cpp): no match is played and
// no lobby opens, as when the player backs out of one at once.
void NoNetMatch() {}
int NoLobby(int) { return 0; }
bool DemoStillRunning() { return g_flowState == kFlowDemoGame; }

// The real demo game: four computer seats for one wind round, drawn by the play screen's table view
// when the engine is up (the headless rules tests run it without one, with the null view).
void DemoGameStart() {
    const bool screen = TableViewFromSettings(DemoStillRunning);
    DemoGamePlay();
    if (screen) TableViewScreenRemove();
}

// After a game starter: the resumption when a save slot was chosen, else the main menu.
int32_t AfterGame() { return g_play.resumeFlag ? kFlowResume : kFlowMainMenu; }

// The stored game mode of the selected save slot, or -1 when no slot is selected.
int32_t SelectedSlotMode() {
    if (g_play.slotIndex < 0 || g_play.slotIndex >= kSaveSlots) return -1;
    return SaveSlotMode(g_settings.saveSlot[g_play.slotIndex].bytes);
}

void Resume() {
    g_play.resumeFlag = 1;
    const int32_t mode = SelectedSlotMode();
    const uint8_t *slot = mode >= 0 ? g_settings.saveSlot[g_play.slotIndex].bytes : nullptr;
    if (IsSingleGameMode(mode)) {
        g_play.mode = SingleGameMode(mode);
        g_flowState = kFlowSingleGame;
    } else if (mode == kModeKingLadder && king::SlotValid(slot)) {
        g_flowState = kFlowKingLadder;
    } else if (mode == kModeStory && story::SlotValid(slot)) {
        g_flowState = kFlowStory;
    } else {
        // A damaged slot (an unknown mode, a king stage or role, a story lap or square out of range):
        // nothing to resume, and nothing later may try to restore it.
        g_play.resumeFlag = 0;
        g_flowState = kFlowHomeMenu;
    }
}

} // namespace

FlowScreens FlowScreensDefault() {
    return FlowScreens{TitleDemo, HomeMenu, MainMenu, GameStart,     KingPlay,   NoNetMatch,
                       StoryMode, NoLobby,  NoLobby,  DemoGameStart, TinyGameRun};
}

FlowScreens g_flowScreens = FlowScreensDefault();

void FlowStep() {
    const FlowScreens &screens = g_flowScreens;
    // A click made on the screen before (the in-play menu's 離開牌局, say, whose release comes as the
    // match ends) is no click of the next one's.
    InputScreenOpens();
    switch (g_flowState) {
    case kFlowOpening:
        screens.titleDemo();
        g_prevFlowState = kFlowOpening;
        g_flowState = kFlowHomeMenu;
        break;
    case kFlowHomeMenu:
        screens.homeMenu();
        g_prevFlowState = kFlowHomeMenu;
        break;
    case kFlowMainMenu:
        screens.mainMenu();
        g_prevFlowState = kFlowMainMenu;
        break;
    case kFlowSingleGame:
        screens.gameStart();
        g_prevFlowState = kFlowSingleGame;
        g_flowState = AfterGame();
        break;
    case kFlowKingLadder:
        screens.kingPlay();
        g_prevFlowState = kFlowKingLadder;
        g_flowState = AfterGame();
        break;
    case kFlowNetMatch: {
        s_keptSettings = g_settings;
        s_inMatch = true;
        screens.netGamePlay();
        s_inMatch = false;
        g_settings = s_keptSettings;
        SoundSetLevels(g_settings.effectsVolume, g_settings.musicVolume);
        g_prevFlowState = kFlowNetMatch;
        g_flowState = g_play.netKind == kNetLan ? kFlowLanLobby : kFlowOnlineLobby;
        break;
    }
    case kFlowStory:
        screens.storyMode();
        g_prevFlowState = kFlowStory;
        g_flowState = AfterGame();
        break;
    case kFlowResume:
        Resume();
        break;
    case kFlowLanLobby:
        if (screens.lanLobby(1)) {
            g_play.netKind = kNetLan;
            g_flowState = kFlowNetMatch;
        } else {
            g_play.netKind = kNetNone; // no match is set up: the hidden key sequences work again
            g_flowState = kFlowMainMenu;
        }
        break;
    case kFlowOnlineLobby:
        if (screens.onlineLobby(1)) {
            g_play.netKind = kNetOnline;
            g_flowState = kFlowNetMatch;
        } else {
            g_play.netKind = kNetNone;
            g_flowState = kFlowMainMenu;
        }
        break;
    case kFlowDemoGame:
        screens.demoGameStart();
        g_prevFlowState = kFlowDemoGame;
        // Still set: the demo ran out by itself. Cleared: the player's input ended it.
        g_flowState = g_play.demoFlag ? kFlowOpening : kFlowMainMenu;
        g_play.demoFlag = 0;
        break;
    case kFlowQuit:
        break;
    default: // in play, the unused state and anything out of range
        g_flowState = kFlowHomeMenu;
        break;
    }
}

int GameMain() {
    g_play.netKind = kNetNone;
    g_play.demoFlag = 0;
    if (!g_app.gameDirectory.empty()) SettingsSetDirectory(g_app.gameDirectory);
    CommonAssetsLoad(SettingsDirectory());
    g_prevFlowState = kFlowOpening;
    g_flowState = kFlowOpening;
    SettingsLoad();
    s_settingsHeld = true;
    SoundSetLevels(g_settings.effectsVolume, g_settings.musicVolume);
    HiddenKeyEffectsInstall();

    while (g_flowState != kFlowQuit && !g_app.quit)
        FlowStep();

    CommonAssetsFree();
    s_settingsHeld = false;
    return SettingsSave();
}

int MainFlowSaveAtSuddenEnd() {
    if (!s_settingsHeld) return 0;
    s_settingsHeld = false;
    if (s_inMatch) g_settings = s_keptSettings; // what a match changed never outlasts it
    return SettingsSave();
}
