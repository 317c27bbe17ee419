// The settings record: everything the game keeps between runs (rule set, stakes and roles of the single
// game, option levels, best scores of the tiny games, unlock points, the two ranking columns and the
// eight save slots). Its memory image is the "SETTING " chunk of the settings file, so the layout below
// is a stored format: every offset is checked at compile time and no field may move.
//
// Beside the record, not stored in it: the role availability flags and the two texts of the host file
// (see host_file.h).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "resources/role_count.h"

static_assert(std::endian::native == std::endian::little, "the settings record is stored little-endian as it lies");

constexpr int kRankingEntries = 8;
constexpr int kRankingNameBytes = 21; // NUL-terminated
constexpr int kSaveSlots = 8;
constexpr int kSaveSlotBytes = 1228;

// One ranking column, best entry first.
struct RankingTable {
    char name[kRankingEntries][kRankingNameBytes];
    int32_t score[kRankingEntries];
    int32_t time[kRankingEntries]; // seconds since 1970, low 32 bits
};

// A stored game; its fields are laid out by the game record's save code. Byte 0 is the used flag.
struct SaveSlot {
    uint8_t bytes[kSaveSlotBytes];
};

struct Settings {
    uint8_t reserved0; // kept as read, nothing depends on it
    uint8_t ruleSet;   // 1 Taiwan 16-tile, 0 Hong Kong 13-tile
    uint8_t pad2[2];
    int32_t baseStake;     // single game: base stake
    int32_t stakePerPoint; // single game: stake per scoring point
    int32_t minPoints;     // single game: minimum scoring points
    uint8_t role[4];       // single game: role 0-13 of seat 0 (the player) and seats 1-3
    uint8_t reactionVoice; // 1 on, 0 off
    uint8_t reserved21;
    uint8_t callVoice; // 1 on, 0 off (a short wait takes the voice's place)
    uint8_t pad23;
    int32_t effectsVolume; // level 0-9
    int32_t musicVolume;   // level 0-9
    int32_t playSpeed;     // level 0-9
    int32_t bestPuzzle;
    int32_t bestDice;
    int32_t bestStone;
    int32_t bestWho;
    int32_t unlockPoints;    // king ladder opens above 99, story above 149
    RankingTable ranking[2]; // 0 king ladder, 1 story
    SaveSlot saveSlot[kSaveSlots];
};

constexpr size_t kSettingsBytes = 10344;

static_assert(sizeof(RankingTable) == 232);
static_assert(sizeof(SaveSlot) == kSaveSlotBytes);
static_assert(sizeof(Settings) == kSettingsBytes);
static_assert(offsetof(RankingTable, score) == 168);
static_assert(offsetof(RankingTable, time) == 200);
static_assert(offsetof(Settings, reserved0) == 0);
static_assert(offsetof(Settings, ruleSet) == 1);
static_assert(offsetof(Settings, baseStake) == 4);
static_assert(offsetof(Settings, stakePerPoint) == 8);
static_assert(offsetof(Settings, minPoints) == 12);
static_assert(offsetof(Settings, role) == 16);
static_assert(offsetof(Settings, reactionVoice) == 20);
static_assert(offsetof(Settings, reserved21) == 21);
static_assert(offsetof(Settings, callVoice) == 22);
static_assert(offsetof(Settings, effectsVolume) == 24);
static_assert(offsetof(Settings, musicVolume) == 28);
static_assert(offsetof(Settings, playSpeed) == 32);
static_assert(offsetof(Settings, bestPuzzle) == 36);
static_assert(offsetof(Settings, bestDice) == 40);
static_assert(offsetof(Settings, bestStone) == 44);
static_assert(offsetof(Settings, bestWho) == 48);
static_assert(offsetof(Settings, unlockPoints) == 52);
static_assert(offsetof(Settings, ranking) == 56);
static_assert(offsetof(Settings, saveSlot) == 520);

// Ranges the game's screens and tables rely on; a loaded record is brought into them.
constexpr int kBaseStakeMin = 500, kBaseStakeMax = 5500;
constexpr int kStakePerPointMin = 200, kStakePerPointMax = 5200;
constexpr int kMinPointsMin = 0, kMinPointsMax = 10;
constexpr int kLevelMin = 0, kLevelMax = 9;

// The one record, held for the whole run.
extern Settings g_settings;

// One flag per role; a role selector skips a role whose flag is 0. All 1 once the settings are loaded.
extern uint8_t g_roleAvailability[roles::kRoleCount];

// Fills the record with the defaults (rankings dated now, slots marked unused with their other bytes
// left as they are). Does not touch the host-file texts.
void SettingsRecordDefault(Settings &s);

// Brings every field that indexes a table or divides into its range (rule set, stakes, roles, levels)
// and terminates the ranking names. Fields already in range are left byte for byte.
void SettingsClamp(Settings &s);
