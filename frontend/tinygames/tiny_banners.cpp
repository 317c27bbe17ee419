/*
 * Plays the short common banners of the tiny games. Each function starts its actions from the
 * common action group, steps frames until the show is over, and then frees them. The sounds always
 * play, while each action is started only when the group holds it, so a missing or short group
 * leaves only the sounds.
 */
#include "frontend/tinygames/tiny_banners.h"

#include "engine/action.h"
#include "engine/action_group.h"
#include "engine/common_sound.h"
#include "engine/fade.h"
#include "engine/frame_step.h"
#include "frontend/common_assets.h"
#include "frontend/screen_kit.h"
#include "frontend/tinygames/tiny_game_common.h"
#include "resources/layout.h"

namespace lt = layout::tinygame;

namespace {

bool CommonHas(int action) {
    const int group = g_commonAssets.actionGroup;
    // The group must be loaded and hold an action with this number.
    return ActionGroupLoaded(group) && action < ActionGroupTotalAction(group);
}

} // namespace

void TinyGameEndShow() {
    CommonSoundPlay(CommonSound::kBuzzer, 1);
    if (!CommonHas(lt::kTimeUpAction)) return;
    const int a = ActionUse();
    ActionActive(a, lt::kTimeUpStart.x, lt::kTimeUpStart.y, g_commonAssets.actionGroup, lt::kTimeUpAction, 0,
                 kTinyPanelLayer, kEndHold, 1.0, 0);
    // Waits until the action's script changes to another action number, counting the ticks
    // FrameStep returns, with 300 ticks at most.
    for (int ticks = 0; ActionGetNo(a) == lt::kTimeUpAction && ticks < 300 && !g_app.quit;)
        ticks += FrameStep();
    ActionFree(a);
}

void TitleZoomShow() {
    ScreenFreeze(1, 32, 10);
    const int group = g_commonAssets.actionGroup;
    int halves[2] = {-1, -1};
    const int numbers[2] = {lt::kTitleTopAction, lt::kTitleBottomAction};
    const layout::Point places[2] = {lt::kTitleTop, lt::kTitleBottom};
    for (int i = 0; i < 2; ++i) {
        if (!CommonHas(numbers[i])) continue;
        halves[i] = ActionUse();
        ActionActive(halves[i], places[i].x, places[i].y, group, numbers[i], 0, kTinyPanelLayer, kEndHold, 0.1, 0);
    }
    CommonSoundPlay(CommonSound::kWhoosh, 1);
    double rate = 0.1;
    // Only frames for which FrameStep returns nonzero are counted. After 30 of them the rate is
    // 0.1 + 30 * 0.03 = 1.0, which the loop below sets exactly.
    for (int frame = 0; frame < 30 && !g_app.quit;) {
        if (!FrameStep()) continue;
        ++frame;
        rate += 0.03;
        // Placed again at each rate, so each half grows about its own centre.
        for (int i = 0; i < 2; ++i)
            if (halves[i] >= 0) {
                ActionRate(halves[i], rate);
                ActionSetXY(halves[i], places[i].x, places[i].y);
            }
        if (frame == 20) CommonSoundPlay(CommonSound::kCrash, 1);
    }
    for (int i = 0; i < 2; ++i)
        if (halves[i] >= 0) {
            ActionRate(halves[i], 1.0);
            ActionSetXY(halves[i], places[i].x, places[i].y);
        }
    TinyWait(2.0);
    for (int h : halves)
        if (h >= 0) ActionFree(h);
    ScreenUnfreeze();
}

void TinyLevelClearShow(TinyHud &hud, int &score, int &timeLeft, int perUnit) {
    int sign = -1;
    // Checks only that the group is loaded, not the count of its actions.
    if (ActionGroupLoaded(g_commonAssets.actionGroup)) {
        sign = ActionUse();
        ActionActive(sign, layout::tinygame::kClearPlace.x, layout::tinygame::kClearPlace.y, g_commonAssets.actionGroup,
                     layout::tinygame::kClearAction, 0, kTinyPanelLayer, kEndHold, 1.0, 0);
    }
    CommonSoundPlay(CommonSound::kFanfare, 1);
    // The count into the score starts only after the fanfare has finished.
    TinyWait(0.5);
    WaitCommonSound(CommonSound::kFanfare);
    TinyCountUp(hud, score, timeLeft, perUnit);
    if (sign >= 0) ActionFree(sign);
}
