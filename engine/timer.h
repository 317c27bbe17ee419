// Timers: 16 slots that measure periods on the millisecond clock and either set a fired flag or call a
// function each period. The frame timer of the shell is one of them. Differences of clock readings
// are taken as signed 32-bit, so the clock may wrap.
#pragma once

#include <cstdint>

constexpr int kTimerCount = 16;

using TimerCallback = void (*)(uint32_t newStart);

struct TimerSlot {
    int state; // 0 free, 1 taken, 2 paused, 3 running
    int fired;
    uint32_t start;     // ms
    uint32_t period;    // ms, at least 1
    uint32_t remaining; // ms left while paused
    TimerCallback callback;
    int everSet; // TimerSet has run since TimerUse
};

extern TimerSlot g_timers[kTimerCount];

void TimerInit();
int TimerUse(); // fatal "資源不足(TimerUse)" when none is free
void TimerFree(int timer);
// Starts the timer with a period of floor(seconds * 1000) ms (at least 1 ms); a paused timer stays
// paused with the whole new period remaining.
void TimerSet(int timer, double seconds, TimerCallback callback);
// Advances every running timer; several periods missed at once fire once.
void TimerTick();
int TimerFired(int timer); // reads and clears the fired flag; 0 while paused
void TimerPause(int timer);
void TimerResume(int timer);
// Waits for its own timer, calling the function (when given) and FrameUpdate each round and presenting
// when the frame timer fired. Window messages are not handled meanwhile.
void TimerWait(double seconds, void (*function)());
