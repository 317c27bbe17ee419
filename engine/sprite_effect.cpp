/*
 * Runs three on-screen effects from the common action group chosen by SpriteEffectUseGroup. The
 * first is a turn countdown that shows a number above an animated action. The second is sparkle
 * animations spawned at random places each time a timer fires. The third moves the background
 * display and drops the screen. The Start calls set up the state, CountdownStep and SparkleStep
 * advance it on each call, and the Stop calls free the action, display or timer that Start took.
 */
#include "engine/sprite_effect.h"

#include <cstdlib>

#include "engine/action.h"
#include "engine/display.h"
#include "engine/fade.h"
#include "engine/timer.h"
#include "resources/common_files.h"
#include "resources/table_layers.h"

namespace {

constexpr int kCountdownAction = 16;
constexpr int kCountdownEndAction = 17;
constexpr int kCountdownDigitsAction = 18;
constexpr int kCountdownPalette = 8;
constexpr int kSparkleAction = 27;
constexpr int kSparklePriority = 12000;
// One of these playback rates is picked at random for each sparkle.
constexpr double kSparkleRates[4] = {0.3, 0.5, 0.8, 1.0};

struct Countdown {
    int running;
    int action;
    int display;
    int count;
    int framesPerTick;
    int counter;
    Image *digits[kGlyphTableMax];
    int digitCount;
} s_countdown;

struct Sparkles {
    int on;
    int timer;
    double period;
} s_sparkles;

// Stays -1 until SpriteEffectUseGroup sets it. Both the countdown and the sparkles check that the
// group is loaded before using it.
int s_group = -1; // the common action group

int (*s_backgroundDisplay)() = nullptr;
void (*s_playWait)(int) = nullptr;

void PlaceNumber() {
    int x = 0, y = 0;
    ActionGetXY(s_countdown.action, &x, &y);
    // Runs on every step, so the number follows the action, 4 pixels left of its point and 44
    // above it.
    DisplaySetXY(s_countdown.display, x - 4, y - 44);
}

void SpawnSparkle() {
    const int group = s_group;
    if (!ActionGroupLoaded(group)) return;
    const double rate = kSparkleRates[std::rand() % 4];
    // Sparkles land at x 137 to 662 and y 122 to 477.
    const int y = std::rand() % 356 + 122;
    const int x = std::rand() % 526 + 137;
    ActionActive(ActionUse(), x, y, group, kSparkleAction, 0, kSparklePriority, kEndFree, rate, 0);
}

} // namespace

void SpriteEffectUseGroup(int group) { s_group = group; }

void CountdownStart(int x, int y, int count, int framesPerTick, const CountdownRule &rule) {
    CountdownStop();
    // Only network matches and demo games show a countdown. Other calls only stop any countdown
    // that is running.
    if (!rule.networkMatch && !rule.demoGame) return;
    const int group = s_group;
    if (!ActionGroupLoaded(group)) return;
    if (rule.demoGame || rule.autoPlay) count = 3;
    Countdown &c = s_countdown;
    c.action = ActionUse();
    ActionActive(c.action, x, y, group, kCountdownAction, 0, layout::table_layer::kTurnCountdown, kEndLoop, 1.0, 0);
    const ActionRecord *digits = ActionGroupAction(group, kCountdownDigitsAction);
    // Clamped so the digit images fit the fixed table.
    c.digitCount = digits->pictureCount < kGlyphTableMax ? digits->pictureCount : kGlyphTableMax;
    for (int i = 0; i < c.digitCount; ++i)
        c.digits[i] = ActionGroupImage(group, kCountdownDigitsAction, i);
    c.display = DisplayUse();
    const Palette *palette =
        g_actionGroups[group].paletteCount > kCountdownPalette ? ActionGroupPalette(group, kCountdownPalette) : nullptr;
    DisplayActiveNumber(c.display, x - 4, y - 44, c.digits, c.digitCount, layout::table_layer::kTurnCountdown, palette,
                        1.0, 0, "");
    DisplayPrintf(c.display, "%d", count);
    c.count = count;
    c.framesPerTick = framesPerTick;
    c.counter = 0;
    c.running = 1;
}

int CountdownStep() {
    Countdown &c = s_countdown;
    if (!c.running) return 0;
    // Example: with count 3 and 60 frames per tick, the number shows 2 at call 60 and 1 at call
    // 120. At call 180 the action switches to the end action and the number is hidden, and from
    // call 240 on the step returns 1.
    if (++c.counter >= c.framesPerTick) {
        c.counter = 0;
        --c.count;
        if (c.count >= 1) {
            DisplayPrintf(c.display, "%d", c.count);
        } else if (c.count == 0) {
            ActionChangeAction(c.action, s_group, kCountdownEndAction);
            DisplayShow(c.display, 0);
        }
    }
    PlaceNumber();
    // The countdown stays running after it reports its end. Only CountdownStop frees its action
    // and display.
    return c.count < 0 ? 1 : 0;
}

void CountdownStop() {
    Countdown &c = s_countdown;
    if (!c.running) return;
    ActionFree(c.action);
    DisplayFree(c.display);
    c.running = 0;
}

void SparkleStart(int on, double period) {
    s_sparkles.on = on;
    s_sparkles.period = period;
    if (!on) return;
    s_sparkles.timer = TimerUse();
    // The first sparkle is spawned at once, and later ones come from SparkleStep when the timer
    // fires.
    TimerSet(s_sparkles.timer, period, nullptr);
    SpawnSparkle();
}

void SparkleStep() {
    if (s_sparkles.on && TimerFired(s_sparkles.timer)) SpawnSparkle();
}

void SparkleStop() {
    if (!s_sparkles.on) return;
    s_sparkles.on = 0;
    TimerFree(s_sparkles.timer);
}

void ScreenEffect(int flags) {
    if (flags & 1) {
        const int background = s_backgroundDisplay != nullptr ? s_backgroundDisplay() : -1;
        // Bit 1 moves the background display 10 pixels down for a one-frame wait and then back up.
        // Bit 2 drops the screen.
        if (background >= 0 && background < kDisplayCount && g_displays[background].state >= kDisplayPaused) {
            DisplayMoveXY(background, 0, 10);
            if (s_playWait != nullptr) s_playWait(1);
            // The wait may have ended the play screen and freed the display.
            if (g_displays[background].state >= kDisplayPaused) DisplayMoveXY(background, 0, -10);
        }
    }
    if (flags & 2) ScreenDrop(20, 10, 1);
}

void ScreenEffectSetPlayHooks(int (*backgroundDisplay)(), void (*playWait)(int frames)) {
    s_backgroundDisplay = backgroundDisplay;
    s_playWait = playWait;
}
