/*
 * Shared helpers for the front end's screens: data paths under the settings directory, frame loops
 * that keep the screen drawing while they wait, and zoom helpers for sprites. Each loop runs whole
 * frames through FrameStep and checks the quit flag on every pass, so a quit request ends any of
 * these waits.
 */
#include "frontend/screen_kit.h"

#include "engine/action.h"
#include "engine/action_group.h"
#include "engine/common_sound.h"
#include "engine/frame_step.h"
#include "frontend/common_assets.h"
#include "frontend/settings_file.h"

std::string GameFile(const char *path) { return SettingsDirectory() + path; }

const Palette *CommonGlyphPalette() {
    const int group = g_commonAssets.actionGroup;
    return ActionGroupLoaded(group) ? ActionGroupPalette(group, 0) : nullptr;
}

// The count adds up what FrameStep returns, so n is measured in frame-timer ticks, not frames; n
// of 0 or less runs no frame.
void RunTicks(int n, const std::function<void()> &afterFrame) {
    int ticks = 0;
    while (ticks < n && !g_app.quit) {
        ticks += FrameStep();
        if (afterFrame) afterFrame();
    }
}

// The 600-frame cap ends the wait even if the sound never reports that it stopped.
void WaitCommonSound(CommonSound sound) {
    for (int i = 0; i < 600 && CommonSoundIsPlaying(sound) && !g_app.quit; ++i)
        FrameStep();
}

// A negative action (no button) is never hit-tested and never counts as hit.
bool TinyButtonHit(int action, int x, int y) { return action >= 0 && ActionHitTest(action, x, y); }

void ZoomInAndSettle(int action, int ownAction, double rateFrom, double rateTo, double step,
                     const std::function<bool()> &stopAfterFrame) {
    ActionAutoRate(action, kAutoRateShrink, rateFrom, rateTo, step, 0);
    while (ActionGetAutoRate(action) != 0 && !g_app.quit) {
        FrameStep();
        if (stopAfterFrame && stopAfterFrame()) break;
    }
    ActionAutoRateStop(action);
    // The shrink may have moved the sprite to another action, so it is put back on ownAction only
    // when it differs, then given the final rate.
    if (ActionGetNo(action) != ownAction) ActionChangeAction(action, g_actions[action].group, ownAction);
    SetRateInPlace(action, rateTo);
}

void SetRateInPlace(int action, double rate) {
    ActionRate(action, rate);
    int x = 0, y = 0;
    ActionGetXY(action, &x, &y);
    ActionSetXY(action, x, y);
}
