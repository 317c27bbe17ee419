/*
 * Links the table game to the settings record: save slots are byte blocks inside g_settings, so
 * saving a game writes one of them and then the whole settings file. SaveSlotWrite stores the
 * table snapshot, lets a mode writer (king ladder or story, set through SaveSlotSetModeWriter) add
 * its fields, and puts the old bytes back if the file write fails. Single and demo games start
 * from the set-up built by TableSetupFromSettings.
 */
#include "frontend/save_game.h"

#include <cstring>
#include <ctime>

#include "frontend/settings.h"
#include "frontend/settings_file.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/random.h"
#include "mahjong/core/save_slot.h"

static_assert(kSaveSlotSize == kSaveSlotBytes, "the settings record holds the game's save slots");

namespace {
// Indexed by mode - kModeKingLadder: king ladder 4 at 0, story 5 at 1.
SlotFieldsWriter s_modeWriters[2] = {nullptr, nullptr}; // king ladder, story
} // namespace

void SaveSlotSetModeWriter(int mode, SlotFieldsWriter writer) {
    // Writers for any other mode are ignored.
    if (mode == kModeKingLadder || mode == kModeStory) s_modeWriters[mode - kModeKingLadder] = writer;
}

int SaveSlotWrite(SlotFieldsWriter modeFields) {
    if (modeFields == nullptr && (g_play.mode == kModeKingLadder || g_play.mode == kModeStory))
        modeFields = s_modeWriters[g_play.mode - kModeKingLadder];
    // Cleared before the range check, so an out-of-range slot does not leave the request pending.
    g_play.saveRequested = 0;
    if (g_play.slotIndex < 0 || g_play.slotIndex >= kSaveSlots) return 0;
    uint8_t *slot = g_settings.saveSlot[g_play.slotIndex].bytes;
    uint8_t previous[kSaveSlotBytes];
    std::memcpy(previous, slot, sizeof previous);
    tzset();
    SaveSlotStoreGame(slot, static_cast<uint32_t>(std::time(nullptr)));
    if (modeFields != nullptr) modeFields(slot);
    // Any result other than 1 counts as failure and restores the copy taken above.
    if (SettingsSave() == 1) return 1;
    std::memcpy(slot, previous, sizeof previous);
    return 0;
}

TableSetup TableSetupFromSettings() {
    TableSetup setup;
    setup.ruleSet = g_settings.ruleSet;
    setup.basePoints = g_settings.baseStake;
    setup.pointsPerTai = g_settings.stakePerPoint;
    setup.minimumTai = g_settings.minPoints;
    std::memcpy(setup.roles, g_settings.role, sizeof setup.roles);
    setup.speed = g_settings.playSpeed;
    TableSetupClamp(setup);
    return setup;
}

int SingleGameStart() {
    const uint8_t *slot = nullptr;
    if (g_play.resumeFlag != 0 && g_play.slotIndex >= 0 && g_play.slotIndex < kSaveSlots)
        slot = g_settings.saveSlot[g_play.slotIndex].bytes;
    return GameStart(TableSetupFromSettings(), slot);
}

// Random() % 4 picks venue 0 to 3.
int DemoGamePlay() { return DemoGameStart(TableSetupFromSettings(), Random() % 4); }
