/*
 * Runs a single game with the local player at the mouse, wiring the in-play menu to the settings
 * record through hooks and taking everything down in reverse order. The flow state links the
 * parts: the menu's resume and leave hooks set it, StillInPlay reports it to the table view, and
 * SingleGamePlay sends a flow state still at kFlowInPlay back to the main menu.
 */
#include "frontend/single_game_play.h"

#include <algorithm>

#include "engine/screen.h"
#include "engine/sound_manager.h"
#include "frontend/common_assets.h"
#include "frontend/flow_state.h"
#include "frontend/save_game.h"
#include "frontend/settings.h"
#include "frontend/table_from_settings.h"
#include "mahjong/core/play_state.h"
#include "mahjong/play_menu.h"
#include "mahjong/player_controls.h"
#include "mahjong/table_view_screen.h"

namespace {

bool StillInPlay() { return g_flowState == kFlowInPlay; }

int SaveIntoSlot() { return SaveSlotWrite(); }

PlayMenuOptions MenuOptions() {
    PlayMenuOptions o;
    o.musicVolume = g_settings.musicVolume;
    o.effectsVolume = g_settings.effectsVolume;
    o.speed = g_settings.playSpeed;
    o.reactions = g_settings.reactionVoice != 0;
    o.callVoices = g_settings.callVoice != 0;
    return o;
}

void MenuOptionsChanged(const PlayMenuOptions &o) {
    // Levels are kept to 0..9, the kLevelMin..kLevelMax range SettingsClamp also enforces, so the
    // record never holds a level out of range.
    g_settings.musicVolume = std::clamp(o.musicVolume, 0, 9);
    g_settings.effectsVolume = std::clamp(o.effectsVolume, 0, 9);
    g_settings.playSpeed = std::clamp(o.speed, 0, 9);
    g_settings.reactionVoice = o.reactions ? 1 : 0;
    g_settings.callVoice = o.callVoices ? 1 : 0;
    // The sound levels and any current table view take the new options at once; with no view, only
    // the settings change.
    SoundSetLevels(g_settings.effectsVolume, g_settings.musicVolume);
    if (TableViewScreen *view = TableViewScreenCurrent())
        view->OptionsChange(g_settings.playSpeed, o.reactions, o.callVoices);
}

const uint8_t *SlotBytes(int slot) {
    // An out-of-range slot gives null rather than reading past the slot array.
    if (slot < 0 || slot >= kSaveSlots) return nullptr;
    return g_settings.saveSlot[slot].bytes;
}

void ResumeSlot() { g_flowState = kFlowResume; }
void LeaveToMenu() { g_flowState = kFlowMainMenu; }

} // namespace

void PlayerAtTableInstall(int localSeat) {
    PlayMenuHooks hooks;
    hooks.options = MenuOptions;
    hooks.optionsChanged = MenuOptionsChanged;
    hooks.slotBytes = SlotBytes;
    hooks.resumeSlot = ResumeSlot;
    hooks.leaveToMenu = LeaveToMenu;
    PlayMenuSetHooks(hooks);
    PlayerControlsInstall(localSeat);
}

void PlayerAtTableRemove() {
    PlayerControlsRemove();
    // Controls come off before the hooks, the reverse of install; empty hooks leave the menu with
    // none.
    PlayMenuSetHooks(PlayMenuHooks{});
}

int SingleGamePlay() {
    g_flowState = kFlowInPlay;
    g_play.demoFlag = 0;
    // Without a screen no controls are installed, but the game still runs through SingleGameStart.
    const bool screen = TableViewFromSettings(StillInPlay, SaveIntoSlot);
    // The local seat of a single game is seat 0.
    if (screen) PlayerAtTableInstall(0);
    const int result = SingleGameStart();
    if (screen) {
        PlayerAtTableRemove();
        TableViewScreenRemove();
    }
    // Only a flow state still at kFlowInPlay is overwritten; a resume or leave chosen in the menu
    // stands for the caller.
    if (g_flowState == kFlowInPlay) g_flowState = kFlowMainMenu;
    return result;
}
