// The save slot: the 1,228-byte snapshot of a running game, eight of which live inside the settings
// record. It is a stored format (little-endian, every offset below fixed), and a slot is patched in
// place: bytes that the slot's mode does not write keep what they held, padding included.
//
// Choices made here:
// - All eight flower slots of each seat are written (the 16-byte area always had room for them).
//   Reading takes slots 5-7 only when they hold a flower tile, since older files left anything there.
// - A slot is checked whole before a game is resumed from it (SaveSlotValidate): ranges of every field,
//   tiles and melds that exist, a hand size that fits its melds, a wall that holds exactly the tiles
//   not seen on the table, a turn phase the driver can continue. A slot that fails is unusable; nothing
//   is restored from it.
// - The time of saving is the low 32 bits of the seconds since 1970 (read it back unsigned).
// - A ready declared right after a seat's first discard (Seat::earlyReady, which heavenly and earthly
//   ready score on) is kept in byte 143, a padding byte no reader used: bit i for seat i. Older files
//   left the byte alone, so it counts only when nothing but those four bits is set, and only for a seat
//   that is ready; anything else reads as no early ready.
// - The first go-round flag is not stored. A resumed hand takes the value its state implies: 1 only while
//   every river is empty (no discard has passed unclaimed yet), so a hand saved later in its play does
//   not score a heavenly or earthly win or ready again after the load.
#pragma once

#include <cstdint>

#include "mahjong/core/play_state.h" // GameMode

constexpr int kSaveSlotSize = 1228;

// Offsets of the stored fields.
namespace slot_offset {
constexpr int kUsed = 0, kTime = 4, kMode = 8, kRuleSet = 12, kBasePoints = 16, kPointsPerTai = 20;
constexpr int kMinimumTai = 24, kLevel = 28, kRoles = 32, kRound = 36, kDealerPasses = 37;
constexpr int kRoundFirstDealer = 38, kDealer = 39, kContinuation = 40, kCurrentSeat = 44, kTurnPhase = 48;
constexpr int kLastDiscard = 52, kLocalSeat = 56, kDrawPosition = 60, kBackPosition = 64, kTilesLeft = 68;
constexpr int kReplacementDraw = 72, kVenue = 76, kRoleVariant = 80, kSuitCounts = 84, kControllers = 139;
constexpr int kEarlyReady = 143;
constexpr int kMoney = 144, kLastStep = 160, kLastPong = 176, kScreenSide = 184, kHands = 188, kMelds = 324;
constexpr int kFlowers = 364, kWinds = 428, kNoDiscardYet = 432, kAfterKong = 448, kReady = 464;
constexpr int kConcealedReady = 480, kRiverCounts = 496, kRivers = 500, kFaceUp = 1180, kKingRoles = 1184;
constexpr int kKingStage = 1208, kKingTotal = 1212, kStoryLap = 1216, kStorySquare = 1220, kStoryRoll = 1224;
} // namespace slot_offset

// Stores the running game (game record, seats, wall counts) into the slot: used 1, the time, the mode,
// and, except in a story game, the whole table snapshot. A story game stores seat 0's money only.
void SaveSlotStoreGame(uint8_t *slot, uint32_t now);
// The king ladder's and the story's own fields.
void SaveSlotStoreKing(uint8_t *slot, const uint8_t roles[6][4], int32_t stage, int32_t runTotal);
void SaveSlotStoreStory(uint8_t *slot, int32_t lap, int32_t square, int32_t rollFlag);

// nullptr when the slot can be resumed, else a short reason. Story slots are checked for their own
// fields only (mode, used).
const char *SaveSlotValidate(const uint8_t *slot);

// Restoring, in the three steps of a game start, a round start and a hand start.
void SaveSlotRestoreGame(const uint8_t *slot);
void SaveSlotRestoreRound(const uint8_t *slot);
void SaveSlotRestoreHand(const uint8_t *slot);

// The label of a used slot in the save lists, drawn with a digit glyph table whose pictures 10-16 are
// the letters 'a' to 'g': the month and the day of the saving time in local time with 'a' between
// them, `gap` blanks, and the mark of the slot's game mode, 'b' + the mode (a mode past the table's
// marks picks no picture and shows blank). false when the C library cannot break the time down; the
// date then reads 00a00.
bool SaveSlotLabelFormat(const uint8_t *slot, int gap, char text[16]);

// Plain readers of single fields.
GameMode SaveSlotMode(const uint8_t *slot); // as stored: a damaged slot may hold any value
bool SaveSlotUsed(const uint8_t *slot);
uint32_t SaveSlotTime(const uint8_t *slot);
