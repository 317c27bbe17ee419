/*
 * Fills the settings record with its defaults and brings a loaded record back into the ranges the
 * screens rely on. SettingsClamp leaves in-range values as they are, so it can run after a file
 * read over the defaults.
 */
#include "frontend/settings.h"

#include "mahjong/core/play_state.h"

#include <algorithm>
#include <cstring>
#include <ctime>

Settings g_settings;
uint8_t g_roleAvailability[roles::kRoleCount];

namespace {

// Default roles of seats 0-3; SettingsClamp also falls back to these, seat by seat, for a stored
// role out of range.
constexpr uint8_t kDefaultRoles[4] = {0, 8, 9, 10};
constexpr const char kDefaultRankingName[] = "HOV";

int32_t NowSeconds() {
    tzset(); // the time zone may have changed since the last reading
    // Casting through uint32_t keeps the low 32 bits of the time, which is what the ranking's time
    // field stores.
    return static_cast<int32_t>(static_cast<uint32_t>(std::time(nullptr)));
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return std::min(std::max(v, lo), hi); }

} // namespace

void SettingsRecordDefault(Settings &s) {
    s.reserved0 = 0;
    s.ruleSet = 1;
    s.baseStake = 500;
    s.stakePerPoint = 200;
    s.minPoints = 0;
    std::memcpy(s.role, kDefaultRoles, sizeof s.role);
    s.bestPuzzle = s.bestDice = s.bestStone = s.bestWho = 0;
    s.reactionVoice = 1;
    s.reserved21 = 1;
    s.callVoice = 1;
    s.effectsVolume = s.musicVolume = s.playSpeed = 9;
    s.unlockPoints = 0;
    const int32_t now = NowSeconds();
    for (RankingTable &column : s.ranking) {
        for (int i = 0; i < kRankingEntries; ++i) {
            // Zeroing first leaves every byte after "HOV" and its NUL at 0, so the whole 21-byte
            // name field is defined in the stored file.
            std::memset(column.name[i], 0, kRankingNameBytes);
            std::memcpy(column.name[i], kDefaultRankingName, sizeof kDefaultRankingName);
            column.score[i] = 0;
            column.time[i] = now;
        }
    }
    // Only byte 0, the used flag, is cleared; the rest of each slot is left as it was.
    for (SaveSlot &slot : s.saveSlot)
        slot.bytes[0] = 0;
}

void SettingsClamp(Settings &s) {
    // ruleSet is unsigned, so only the upper bound needs a check; any larger value becomes
    // kRuleTaiwan.
    if (s.ruleSet > kRuleTaiwan) s.ruleSet = kRuleTaiwan;
    s.baseStake = Clamp(s.baseStake, kBaseStakeMin, kBaseStakeMax);
    s.stakePerPoint = Clamp(s.stakePerPoint, kStakePerPointMin, kStakePerPointMax);
    s.minPoints = Clamp(s.minPoints, kMinPointsMin, kMinPointsMax);
    for (int seat = 0; seat < 4; ++seat) {
        if (s.role[seat] >= roles::kRoleCount) s.role[seat] = kDefaultRoles[seat];
    }
    s.effectsVolume = Clamp(s.effectsVolume, kLevelMin, kLevelMax);
    s.musicVolume = Clamp(s.musicVolume, kLevelMin, kLevelMax);
    s.playSpeed = Clamp(s.playSpeed, kLevelMin, kLevelMax);
    for (RankingTable &column : s.ranking) {
        // Forcing the last byte to NUL keeps every name terminated, even one read from a file as
        // 21 non-NUL bytes.
        for (auto &name : column.name)
            name[kRankingNameBytes - 1] = 0;
    }
}
