/*
 * Binds the hidden key sequences to their effects and gives the input module a way to read the
 * current network kind. The unlock, face-up and ladder-win effects check the flow state first, so
 * typing one of them on another screen changes nothing. The two hook effects set their flag on any
 * screen.
 */
#include "frontend/hidden_key_effects.h"

#include "engine/input.h"
#include "frontend/ending.h"
#include "frontend/flow_state.h"
#include "frontend/settings.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/save_slot.h"
#include "mahjong/core/table_view.h"

namespace {

constexpr int kUnlockAll = 1000;

void ArmDealPatternHook() { g_play.dealPatternHook = 1; }

void ArmTilePickerHook() { g_play.tilePickerHook = 1; }

void UnlockEverything() {
    if (g_flowState == kFlowHomeMenu) g_settings.unlockPoints = kUnlockAll;
}

void ToggleFaceUp() {
    if (g_flowState != kFlowInPlay) return;
    for (Seat &seat : g_seats)
        seat.faceUp = seat.faceUp == 0 ? 1 : 0;
    // The table shows every hand again the way it now lies.
    for (int seat = 0; seat < kSeats; ++seat)
        View().HandChanged(seat);
}

void LadderWin() {
    // Leaves only seat 0 with money and records the hand as won by seat 0. This happens only in a
    // king ladder match that is in play.
    if (g_flowState != kFlowInPlay || g_play.mode != kModeKingLadder) return;
    for (int seat = 1; seat < kSeats; ++seat)
        g_seats[seat].money = 0;
    g_play.handResult = HandWonBy(0);
}

int NetKindNow() { return g_play.netKind; }

} // namespace

void HiddenKeyEffectsInstall() {
    KeySetSequenceEffect(kHiddenDealPatternHook, ArmDealPatternHook);
    KeySetSequenceEffect(kHiddenTilePickerHook, ArmTilePickerHook);
    KeySetSequenceEffect(kHiddenUnlock, UnlockEverything);
    KeySetSequenceEffect(kHiddenEnding, EndingFromHomeMenu);
    KeySetSequenceEffect(kHiddenFaceUp, ToggleFaceUp);
    KeySetSequenceEffect(kHiddenLadderWin, LadderWin);
    KeySetNetKindSource(NetKindNow);
}
