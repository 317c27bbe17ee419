/*
 * Holds the screen parts the tiny games share. TinyScreenOpen marks memory and sounds, loads the
 * music and the game's action group, and starts the background. TinyHudStart adds the level
 * number, the pause and exit buttons, an optional time bar, a timer and the score. TinyScreenClose
 * frees all of that and rolls memory and sounds back to the marks, so it must pair with
 * TinyScreenOpen. Between those calls, helpers wait, pause, count time into the score and keep the
 * best score. g_tinyStatus mirrors what is shown for other code to read, and it is cleared when
 * the HUD is freed.
 */
#include "frontend/tinygames/tiny_game_common.h"

#include "engine/action.h"
#include "engine/common_sound.h"
#include "engine/display.h"
#include "engine/fade.h"
#include "engine/frame_step.h"
#include "engine/input.h"
#include "engine/memory_arena.h"
#include "engine/sound_manager.h"
#include "engine/timer.h"
#include "engine/transition.h"
#include "engine/viewport.h"
#include "frontend/common_assets.h"
#include "frontend/screen_kit.h"
#include "frontend/settings_file.h"

namespace lt = layout::tinygame;

// Updated as the HUD changes (level, score, displays, pause) and reset by TinyHudFree.
TinyGameStatus g_tinyStatus;

namespace {

int CommonGroup() { return g_commonAssets.actionGroup; }

// The common action group holds the action (a missing common file leaves the games without it).
bool CommonHas(int action) {
    return ActionGroupLoaded(CommonGroup()) && action < ActionGroupTotalAction(CommonGroup());
}

// Returns -1 when the common group lacks the action; FreeAction accepts that -1, so callers need
// no check.
int StartCommonAction(int number, layout::Point at, int32_t priority, double rate, int viewport, int endType) {
    if (!CommonHas(number)) return -1;
    const int a = ActionUse();
    ActionActive(a, at.x, at.y, CommonGroup(), number, 0, priority, endType, rate, viewport);
    return a;
}

// Leaves -1 behind, so a second call does nothing.
void FreeAction(int &a) {
    if (a >= 0) ActionFree(a);
    a = -1;
}

void FreeDisplay(int &d) {
    if (d >= 0) DisplayFree(d);
    d = -1;
}

} // namespace

void TinyScreenOpen(TinyHud &hud, const char *music, const char *file) {
    // The marks come before any load, so the rollback in TinyScreenClose releases everything
    // loaded here and afterwards.
    hud.savePoint = MemorySavePoint();
    hud.soundMark = SoundMark();
    hud.music = SoundLoadWav((g_app.gameDirectory + music).c_str());
    hud.group = ActionGroupLoad((g_app.gameDirectory + file).c_str());
    hud.background = ActionUse();
    // The background is action 0 of the game's own group.
    ActionActive(hud.background, 400, 600, hud.group, 0, 0, kTinyBackgroundLayer, kEndHold, 1.0, 0);
}

void TinyHudStart(TinyHud &hud, const TinyHudPlaces &places, int storedBest) {
    hud.levelDisplay = TinyNumberStart(places.level, places.levelText);
    g_tinyStatus.levelDisplay = hud.levelDisplay;
    TinyButtonsStart(hud, places.pause, places.exit);
    // Only a place with x >= 0 gets a time bar.
    if (places.timeBar.x >= 0) TinyTimeBarStart(hud, places.timeBar);
    hud.timer = TimerUse();
    TinyScoreStart(hud, places.score, places.best, storedBest);
}

void TinyScreenClose(TinyHud &hud) {
    // Timers and HUD items go first, then the fade-out, and only after that the group, the sounds
    // and the memory are released.
    FreeAction(hud.background);
    if (hud.timer >= 0) TimerFree(hud.timer);
    hud.timer = -1;
    TinyHudFree(hud);
    CommonSoundPlay(CommonSound::kClick, 1);
    TinyFadeOut();
    ActionGroupFree(hud.group);
    SoundRelease(hud.soundMark);
    MemoryLoadPoint(hud.savePoint);
    hud = TinyHud{};
}

void TinyButtonsStart(TinyHud &hud, layout::Point pause, layout::Point exit) {
    hud.pauseButton = StartCommonAction(lt::kButtonAction, pause, kTinyButtonLayer, lt::kButtonRate, 0, kEndLoop);
    hud.exitButton = StartCommonAction(lt::kButtonAction, exit, kTinyButtonLayer, lt::kButtonRate, 0, kEndLoop);
}

void TinyTimeBarStart(TinyHud &hud, layout::Point at) {
    hud.timeBarX = at.x;
    hud.timeBarY = at.y;
    hud.timeViewport = ViewportUse();
    ViewportSet(hud.timeViewport, at.x, at.y, lt::kTimeBarWidth, lt::kTimeBarHeight);
    // The bar is seen through a viewport; TinyTimeBarFull sets it back to full size, and
    // TinyTimeBarTick resizes it by -1 in width for each unit of time.
    hud.timeBar = StartCommonAction(lt::kTimeBarAction, {1, 1}, kTinyTimeBarLayer, 1.0, hud.timeViewport, kEndLoop);
}

void TinyTimeBarFull(TinyHud &hud) {
    if (hud.timeViewport >= 0)
        ViewportSet(hud.timeViewport, hud.timeBarX, hud.timeBarY, lt::kTimeBarWidth, lt::kTimeBarHeight);
}

void TinyTimeBarTick(TinyHud &hud) {
    if (hud.timeViewport >= 0) ViewportResize(hud.timeViewport, -1, 0);
}

int TinyNumberStart(layout::Point at, const char *text, int spacing, int32_t priority) {
    const GlyphTable &t = g_commonAssets.glyphs[0];
    const int d = DisplayUse();
    // Without the common group the number is drawn with no palette.
    const Palette *palette = ActionGroupLoaded(CommonGroup()) ? ActionGroupPalette(CommonGroup(), 0) : nullptr;
    DisplayActiveNumber(d, at.x, at.y, t.picture, t.count, priority, palette, 1.0, 0, text);
    if (spacing != 0) DisplayWidth(d, spacing);
    return d;
}

void TinyScoreStart(TinyHud &hud, layout::Point score, layout::Point best, int storedBest) {
    hud.storedBest = storedBest;
    // "    0" is five wide, like the "%5d" in TinyScoreShow.
    hud.scoreDisplay = TinyNumberStart(score, "    0", -1);
    hud.bestDisplay = TinyNumberStart(best, "0");
    g_tinyStatus.bestDisplay = hud.bestDisplay;
    DisplayPrintf(hud.bestDisplay, "%d", storedBest);
}

void TinyScoreShow(const TinyHud &hud, int score) {
    g_tinyStatus.score = score;
    DisplayPrintf(hud.scoreDisplay, "%5d", score);
    // The best display follows a beating score live, but storedBest changes only through the
    // settings via TinyBestKeep.
    if (score > hud.storedBest) DisplayPrintf(hud.bestDisplay, "%d", score);
}

void TinyHudFree(TinyHud &hud) {
    FreeAction(hud.pauseButton);
    FreeAction(hud.exitButton);
    FreeAction(hud.timeBar);
    if (hud.timeViewport >= 0) ViewportFree(hud.timeViewport);
    hud.timeViewport = -1;
    FreeDisplay(hud.scoreDisplay);
    FreeDisplay(hud.bestDisplay);
    FreeDisplay(hud.levelDisplay);
    g_tinyStatus = TinyGameStatus{};
}

void TinyLevelStart() {
    CommonSoundPlay(CommonSound::kReady, 1);
    // Step 32 of a 256-level cross-fade: seven drawn steps.
    ScreenTransition(0, 0, kTransitionCrossFade, 1, 32, nullptr);
    WaitCommonSound(CommonSound::kReady);
    CommonSoundPlay(CommonSound::kGo, 1);
}

void TinyWait(double seconds) {
    const int t = TimerUse();
    TimerSet(t, seconds, nullptr);
    // Uses its own timer and returns early when the app quits.
    while (!TimerFired(t) && !g_app.quit)
        FrameStep();
    TimerFree(t);
}

void TinyTimerStart(int timer, double seconds) {
    TimerSet(timer, seconds, nullptr);
    // A paused timer keeps its pause through TimerSet.
    if (g_timers[timer].state == 2) TimerResume(timer);
}

void TinyPause(int group, int panel, Colour boxColour, int timer) {
    CommonSoundPlay(CommonSound::kClick, 1);
    // Only a timer the code takes as running is paused, and only that one is resumed, so a stopped
    // timer stays stopped.
    const bool running = timer >= 0 && g_timers[timer].state == 3;
    if (running) TimerPause(timer);
    g_tinyStatus.paused = true;
    ScreenFreeze(1, 32, 10);
    const layout::Point at = lt::kPanelAnchor;
    const int box = DisplayUse();
    DisplayActiveHyaline(box, at.x - lt::kPanelBoxLeft, at.y - lt::kPanelBoxUp, lt::kPanelBoxWidth, lt::kPanelBoxHeight,
                         boxColour, kTinyPanelBoxLayer, 1.0, 128, 0);
    int a = -1;
    if (ActionGroupLoaded(group) && panel < ActionGroupTotalAction(group)) {
        a = ActionUse();
        ActionActive(a, at.x, at.y, group, panel, 0, kTinyPanelLayer, kEndHold, 1.0, 0);
    }
    // The frozen screen and the panel stay until a click.
    MouseWaitClick();
    if (a >= 0) ActionFree(a);
    DisplayFree(box);
    ScreenUnfreeze();
    g_tinyStatus.paused = false;
    if (running) TimerResume(timer);
}

void TinyCountUp(TinyHud &hud, int &score, int &timeLeft, int perUnit) {
    CommonSoundPlay(CommonSound::kCoinLoop, 1, 1);
    // One unit per tick: for example, 30 units at 27 points each add 810 points over 30 ticks,
    // with the bar and the score updated each tick.
    while (timeLeft > 0 && !g_app.quit) {
        RunTicks(1);
        score += perUnit;
        --timeLeft;
        g_tinyStatus.timeLeft = timeLeft;
        TinyTimeBarTick(hud);
        TinyScoreShow(hud, score);
    }
    CommonSoundStop(CommonSound::kCoinLoop);
    CommonSoundPlay(CommonSound::kDing, 1);
    WaitCommonSound(CommonSound::kDing);
}

bool TinyBestKeep(int score, int32_t &best) {
    // An equal score neither changes the best nor saves the settings.
    if (score <= best) return false;
    best = score;
    SettingsSave();
    return true;
}

void TinyFadeIn() {
    DisplayFrame();
    ScreenFade(0, kFadeInFromBlack, 1, 16, 16);
}

void TinyFadeOut() { ScreenFade(0, kFadeOutToBlack, 1, 16, 16); }
