/*
 * Checks that SaveSlotWrite puts the current game into slot g_play.slotIndex of the settings and
 * writes the whole settings file, keeps the slot's earlier bytes when any write step fails, and
 * saves nothing for an index outside 0 to 7. It also checks that TableSetupFromSettings clamps
 * out-of-range settings. The fixture resets the global settings, play state, seats and wall before
 * each test and clears the write-fault hook after it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "frontend/save_game.h"
#include "frontend/settings.h"
#include "frontend/settings_file.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/save_slot.h"
#include "mahjong/core/wall.h"
#include "temp_dir.h"

namespace {

using plat::SetWriteFaultHook;
using plat::WriteStep;

class SaveGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsSetDirectory(dir_.path());
        SettingsDefault();
        g_play = PlayState{};
        for (Seat &s : g_seats)
            s = Seat{};
        WallSetRule(kRuleTaiwan);
        WallReset();
        g_play.mode = SingleGameMode(1);
        g_play.ruleSet = kRuleTaiwan;
        g_play.slotIndex = 3;
        // A distinctive amount in seat 2 that the test can find again in the saved bytes.
        g_seats[2].money = 4321;
    }
    void TearDown() override { SetWriteFaultHook(nullptr); }
    TempDir dir_;
};

TEST_F(SaveGameTest, ASaveLandsInItsSlotOfTheFile) {
    g_play.saveRequested = 1;
    ASSERT_EQ(SaveSlotWrite(), 1);
    EXPECT_EQ(g_play.saveRequested, 0);
    const std::vector<uint8_t> file = ReadBytes(SettingsFilePath());
    ASSERT_EQ(file.size(), kSettingsFileBytes);
    // Slot 3 begins 540 + 3 × 1228 = 4224 bytes into the file.
    const uint8_t *slot = file.data() + 540 + 1228 * 3;
    // A first byte of 1 marks the slot as used. The failed-save test sets the same byte.
    EXPECT_EQ(slot[0], 1);
    int32_t money;
    // Read as four raw bytes in host order, the way they were written.
    std::memcpy(&money, slot + slot_offset::kMoney + 8, 4);
    EXPECT_EQ(money, 4321);
    EXPECT_EQ(std::memcmp(slot, g_settings.saveSlot[3].bytes, kSaveSlotBytes), 0);
}

TEST_F(SaveGameTest, AFailedSaveKeepsTheSlotsPreviousBytes) {
    for (WriteStep failing : {WriteStep::kCreate, WriteStep::kWrite, WriteStep::kSync, WriteStep::kRename}) {
        uint8_t *slot = g_settings.saveSlot[3].bytes;
        for (int i = 0; i < kSaveSlotBytes; ++i)
            slot[i] = static_cast<uint8_t>(i * 7);
        // Every byte is given a known value that differs from its neighbours, so any partial
        // overwrite by a failed save shows up in the comparison.
        slot[0] = 1;
        uint8_t before[kSaveSlotBytes];
        std::memcpy(before, slot, sizeof before);
        static WriteStep s_failing;
        s_failing = failing;
        // The lambda captures nothing, so the step to fail reaches it through the static above. It
        // returns false only for that step, which makes that step fail.
        SetWriteFaultHook([](WriteStep step) { return step != s_failing; });
        EXPECT_EQ(SaveSlotWrite(), 0);
        EXPECT_EQ(std::memcmp(before, slot, sizeof before), 0) << "step " << static_cast<int>(failing);
        SetWriteFaultHook(nullptr);
    }
}

TEST_F(SaveGameTest, ASlotIndexOutOfRangeSavesNothing) {
    const Settings before = g_settings;
    for (int index : {-1, 8, 1000}) {
        g_play.slotIndex = index;
        EXPECT_EQ(SaveSlotWrite(), 0);
        EXPECT_EQ(std::memcmp(&before, &g_settings, sizeof before), 0);
    }
}

// Each value is clamped: 0 becomes kStakePerPointMin, rule set 7 becomes Taiwan, role 99 becomes
// 13, and speed −4 becomes 0.
TEST_F(SaveGameTest, SettingsOutOfRangeAreBroughtIntoRangeForTheTable) {
    g_settings.stakePerPoint = 0;
    g_settings.ruleSet = 7;
    g_settings.role[1] = 99;
    g_settings.playSpeed = -4;
    const TableSetup setup = TableSetupFromSettings();
    EXPECT_EQ(setup.pointsPerTai, kStakePerPointMin);
    EXPECT_EQ(setup.ruleSet, kRuleTaiwan);
    EXPECT_EQ(setup.roles[1], 13);
    EXPECT_EQ(setup.speed, 0);
}

} // namespace
