// The millisecond clock: a 32-bit wrapping counter (differences are taken as signed 32-bit) and
// sleep. In headless runs the clock is virtual and advances only when the program sleeps, presents
// or reads it, so runs repeat exactly.
#pragma once

#include <cstdint>

namespace plat {

uint32_t TickMs();
void SleepMs(uint32_t ms);

// Headless back end: use the virtual clock (tests call this; MJ_HEADLESS=1 turns it on at start).
void UseVirtualClock(bool on, uint32_t start = 0);
bool VirtualClockOn();
// Moves the virtual clock forward (no effect on the real clock).
void AdvanceVirtualClock(uint32_t ms);

} // namespace plat
