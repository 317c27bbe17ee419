// The table game's link to the settings record: games start from the settings' table set-up (or from
// a save slot), and a running game is saved into its slot of the settings and written to the file.
//
// A failed save puts the slot's previous bytes back whole and reports failure, so an earlier game in
// that slot is never lost to a full disk.
#pragma once

#include <cstdint>

#include "mahjong/core/game_driver.h"

// Writes a game mode's own fields (king ladder, story) into the slot after the table snapshot.
using SlotFieldsWriter = void (*)(uint8_t *slot);

// The writer of a game mode's own fields (king ladder 4, story 5), set by the mode's screen; the
// in-play menu's save then needs to know nothing of the mode.
void SaveSlotSetModeWriter(int mode, SlotFieldsWriter writer);

// Stores the running game into save slot g_play.slotIndex and writes the settings file. 1 when saved;
// 0 when the slot index is out of range or the file could not be written (the slot then holds exactly
// what it held before). Clears the save request either way. Without modeFields the writer set for
// the game mode is used.
int SaveSlotWrite(SlotFieldsWriter modeFields = nullptr);

// The single-game set-up of the settings record (brought into range).
TableSetup TableSetupFromSettings();

// A single game at venue g_play.mode: new, or from the selected save slot when the resume flag is set.
int SingleGameStart();
// The attract demo at a random venue 0-3.
int DemoGamePlay();
