/*
 * Runs 16 timer slots on the platform millisecond clock. A slot moves from free (0) to taken (1)
 * through TimerUse, to running (3) through TimerSet, and between paused (2) and running through
 * TimerPause and TimerResume. TimerTick advances each running slot. It either calls the slot's
 * callback with the new start or sets the fired flag, which TimerFired reads and clears. TimerWait
 * combines these calls into a blocking wait that relies on FrameUpdate to tick.
 */
#include "engine/timer.h"

#include <cmath>

#include "engine/fatal_error.h"
#include "engine/frame_step.h"
#include "engine/screen.h"
#include "platform/clock.h"
#include "platform/text/big5.h"

TimerSlot g_timers[kTimerCount];

namespace {
[[noreturn]] void UseError(const char *operation) { FatalError(mjtext::Big5("資源使用錯誤(%s)"), operation); }

// Any state other than free counts as taken, so a paused or running timer can be freed or set
// again.
bool Taken(int timer) { return timer >= 0 && timer < kTimerCount && g_timers[timer].state != 0; }
} // namespace

void TimerInit() {
    for (auto &t : g_timers)
        t = TimerSlot{0, 0, 0, 1, 0, nullptr, 0};
}

int TimerUse() {
    for (int i = 0; i < kTimerCount; ++i) {
        if (g_timers[i].state == 0) {
            // everSet starts at 0, so TimerFired is fatal until TimerSet has run.
            g_timers[i] = TimerSlot{1, 0, 0, 1, 0, nullptr, 0};
            return i;
        }
    }
    FatalError("%s", mjtext::Big5("資源不足(TimerUse)"));
}

void TimerFree(int timer) {
    if (!Taken(timer)) UseError("TimerFree");
    g_timers[timer].state = 0;
}

void TimerSet(int timer, double seconds, TimerCallback callback) {
    if (!Taken(timer)) UseError("TimerSet");
    TimerSlot &t = g_timers[timer];
    bool wasPaused = t.state == 2;
    double ms = std::floor(seconds * 1000.0);
    // A period below 1 ms could never be ticked (and would divide by zero).
    t.period = ms < 1.0 ? 1u : (ms > 2147483647.0 ? 2147483647u : static_cast<uint32_t>(ms));
    t.fired = 0;
    t.callback = callback;
    t.start = plat::TickMs();
    t.state = 3;
    t.everSet = 1;
    if (wasPaused) {
        t.state = 2;
        t.remaining = t.period;
    }
}

void TimerTick() {
    uint32_t now = plat::TickMs();
    for (auto &t : g_timers) {
        if (t.state != 3) continue;
        // The signed difference survives a clock wrap: a start of 0xFFFFFFF0 and a now of 0x10
        // give 32.
        int32_t elapsed = static_cast<int32_t>(now - t.start);
        if (elapsed < 0) {
            // A start in the future (the clock jumped back) would fire on every pass: begin again now.
            t.start = now;
        } else if (static_cast<uint32_t>(elapsed) >= t.period) {
            // Whole periods only, so a late tick does not drift off the clock's grid.
            t.start += t.period * (static_cast<uint32_t>(elapsed) / t.period);
        } else {
            continue;
        }
        // A timer with a callback never sets fired, so TimerFired on it stays 0.
        if (t.callback != nullptr) {
            t.callback(t.start);
        } else {
            t.fired = 1;
        }
    }
}

int TimerFired(int timer) {
    if (!Taken(timer) || !g_timers[timer].everSet) UseError("TimerFired");
    TimerSlot &t = g_timers[timer];
    // The flag is kept while paused, so a fire from before the pause is reported after
    // TimerResume.
    if (t.state == 2) return 0;
    int f = t.fired;
    t.fired = 0;
    return f;
}

void TimerPause(int timer) {
    if (!Taken(timer)) UseError("TimerPause");
    TimerSlot &t = g_timers[timer];
    // left = start + period - now. A period of 100 that started at 1000, paused at 1030, leaves
    // 70. An overdue or out-of-range value restarts with the whole period.
    int32_t left = static_cast<int32_t>(t.period + t.start - plat::TickMs());
    t.remaining = (left < 0 || static_cast<uint32_t>(left) > t.period) ? t.period : static_cast<uint32_t>(left);
    t.state = 2;
}

void TimerResume(int timer) {
    if (!Taken(timer) || g_timers[timer].state != 2) FatalError("%s", mjtext::Big5("timer之前沒有Pause(TimerResume)"));
    TimerSlot &t = g_timers[timer];
    t.state = 3;
    // Backdates the start so the next fire comes after the remaining time. With remaining 70 and
    // period 100, start = now - 30.
    t.start = plat::TickMs() + t.remaining - t.period;
}

void TimerWait(double seconds, void (*function)()) {
    // Takes one of the 16 slots, so TimerWait is fatal when all are in use.
    int timer = TimerUse();
    TimerSet(timer, seconds, nullptr);
    // FrameUpdate ticks the timers, this one included.
    while (!TimerFired(timer)) {
        if (function != nullptr) function();
        if (FrameUpdate()) ScreenPresent();
    }
    TimerFree(timer);
}
