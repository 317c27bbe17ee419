#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/input.h"
#include "frontend/flow_state.h"
#include "frontend/hidden_key_effects.h"
#include "frontend/settings.h"
#include "mahjong/core/game_driver.h"
#include "mahjong/core/play_state.h"
#include "platform/messages.h"

namespace {

void Type(const std::vector<int> &scanCodes) {
    for (int code : scanCodes) {
        intptr_t param = static_cast<intptr_t>(code) << 16;
        KeyMessage(plat::kWmKeyDown, param);
        KeyMessage(plat::kWmKeyUp, param | (intptr_t{3} << 30));
    }
}

const std::vector<int> kDealHook = {0x2C, 0x15, 0x10, 0x16, 0x23, 0x2E, 0x19, 0x21};
const std::vector<int> kTilePicker = {0x2C, 0x15, 0x30, 0x19, 0x10};
const std::vector<int> kUnlock = {0x2C, 0x15, 0x30, 0x19, 0x10, 0x2E, 0x16, 0x21};
const std::vector<int> kFaceUp = {0x2C, 0x15, 0x16, 0x19, 0x23, 0x10, 0x2C, 0x15};
const std::vector<int> kLadderWin = {0x2C, 0x15, 0x2E, 0x21, 0x30, 0x19, 0x23, 0x10};

class HiddenKeyEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_play = {};
        for (Seat &s : g_seats)
            s = {};
        g_settings.unlockPoints = 0;
        g_flowState = kFlowMainMenu;
        KeyInit();
        HiddenKeyEffectsInstall();
    }
};

TEST_F(HiddenKeyEffectsTest, EffectsHoldOnlyInTheirState) {
    Type(kDealHook);
    EXPECT_EQ(g_play.dealPatternHook, 1);

    // The unlock sequence ends with the tile-picker one, so both run; unlocking needs the home menu.
    Type(kUnlock);
    EXPECT_EQ(g_play.tilePickerHook, 1);
    EXPECT_EQ(g_settings.unlockPoints, 0);
    g_flowState = kFlowHomeMenu;
    Type(kUnlock);
    EXPECT_EQ(g_settings.unlockPoints, 1000);

    Type(kFaceUp);
    EXPECT_EQ(g_seats[2].faceUp, 0);
    g_flowState = kFlowInPlay;
    Type(kFaceUp);
    for (const Seat &s : g_seats)
        EXPECT_EQ(s.faceUp, 1);
    Type(kFaceUp);
    for (const Seat &s : g_seats)
        EXPECT_EQ(s.faceUp, 0);
}

TEST_F(HiddenKeyEffectsTest, LadderWinOnlyInTheKingLadder) {
    for (Seat &s : g_seats)
        s.money = 5000;
    g_flowState = kFlowInPlay;
    g_play.mode = SingleGameMode(0);
    Type(kLadderWin);
    EXPECT_EQ(g_play.handResult, 0);
    EXPECT_EQ(g_seats[1].money, 5000);

    g_play.mode = kModeKingLadder;
    Type(kLadderWin);
    EXPECT_EQ(g_play.handResult, 1);
    EXPECT_EQ(g_seats[0].money, 5000);
    for (int seat = 1; seat < kSeats; ++seat)
        EXPECT_EQ(g_seats[seat].money, 0);
}

// The unlock sequence typed at the home menu ends with the tile picker's: the hook it arms there, and any
// hook armed during a game and left unused, is dropped when play opens and when it closes, so the next
// game never opens a test screen it was not asked for in.
TEST_F(HiddenKeyEffectsTest, HooksTypedOutsidePlayReachNoGame) {
    g_flowState = kFlowHomeMenu;
    Type(kUnlock);
    Type(kDealHook);
    EXPECT_EQ(g_play.tilePickerHook, 1);
    EXPECT_EQ(g_play.dealPatternHook, 1);
    PlayInit();
    EXPECT_EQ(g_play.tilePickerHook, 0);
    EXPECT_EQ(g_play.dealPatternHook, 0);

    g_flowState = kFlowInPlay;
    Type(kTilePicker);
    EXPECT_EQ(g_play.tilePickerHook, 1);
    PlayFree();
    EXPECT_EQ(g_play.tilePickerHook, 0);
}

TEST_F(HiddenKeyEffectsTest, NothingDuringANetworkMatch) {
    g_play.netKind = kNetLan;
    Type(kDealHook);
    EXPECT_EQ(g_play.dealPatternHook, 0);
    g_play.netKind = kNetNone;
    Type(kDealHook);
    EXPECT_EQ(g_play.dealPatternHook, 1);
}

} // namespace
