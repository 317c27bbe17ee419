// The display-list pass timed against a memcpy of one 800 x 600 frame in the same loop, for the
// benchmarks of scenes built on the display list. Sets the counters "vs_memcpy" (the pass over the
// copy), "ms_per_pass" and "share_of_paced_pass" (the pass as a fraction of the 16.7 ms of a pass
// paced at 60 a second).
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "engine/display.h"
#include "engine/screen.h"

inline void DisplayPassTimed(benchmark::State &state) {
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    std::vector<Colour> from(kScreenPixels, 0x1234), to(kScreenPixels);
    Clock::duration drawing{}, copying{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        DisplayFrame();
        benchmark::DoNotOptimize(g_screen.drawBuffer);
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        std::memcpy(to.data(), from.data(), kScreenBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        drawing += t1 - t0;
        copying += t2 - t1;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["vs_memcpy"] = seconds(drawing) / seconds(copying);
    state.counters["ms_per_pass"] = seconds(drawing) / runs * 1000;
    state.counters["share_of_paced_pass"] = seconds(drawing) / runs / (1.0 / 60);
}
