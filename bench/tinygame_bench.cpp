// One pass of a tiny game's screen at its heaviest: the stone game with a full well (an 8-bit
// background, 128 stones, the column, its preview and the number displays) and the puzzle on its 5 x 5
// grid (25 tiles of 84 x 84 and the scaled preview), each with its model's work for that pass (the
// stone's clear marks over the whole well, the puzzle's solved test). "vs_memcpy" is the pass over one
// memcpy of an 800 x 600 frame measured in the same run; "ms_per_pass" is the pass in milliseconds (the
// target is under 2 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "engine/blit.h"
#include "engine/display.h"
#include "engine/memory_arena.h"
#include "engine/screen.h"
#include "engine/viewport.h"
#include "frontend/puzzle_model.h"
#include "frontend/stone_model.h"
#include "mahjong/core/random.h"

namespace {

struct Pictures {
    Palette palette{};
    std::vector<uint8_t> backgroundPixels, stonePixels, tilePixels, picturePixels;
    Image background{}, stone{}, tile{}, picture{};

    Pictures() {
        MemoryInit();
        ScreenInit();
        ViewportInit();
        for (int i = 0; i < 256; ++i)
            palette.entry[i] = static_cast<Colour>(i * 0x0123 & 0x7FFF);
        backgroundPixels.resize(kScreenPixels);
        for (int i = 0; i < kScreenPixels; ++i)
            backgroundPixels[i] = static_cast<uint8_t>(64 + i / kScreenWidth * 32 / kScreenHeight);
        background = Image{kImageIndexed,           kScreenWidth, kScreenHeight,
                           backgroundPixels.data(), &palette,     static_cast<uint32_t>(kScreenPixels)};
        stonePixels.assign(34 * 33, 0);
        for (int y = 2; y < 31; ++y)
            for (int x = 2; x < 32; ++x)
                stonePixels[y * 34 + x] = static_cast<uint8_t>(16 + (x + y) % 3);
        stone = Image{kImageIndexed, 34, 33, stonePixels.data(), &palette, 34 * 33};
        tilePixels.assign(84 * 84, 7);
        tile = Image{kImageIndexed, 84, 84, tilePixels.data(), &palette, 84 * 84};
        picturePixels.assign(420 * 420, 9);
        picture = Image{kImageIndexed, 420, 420, picturePixels.data(), &palette, 420 * 420};
    }
};

Pictures &ThePictures() {
    static Pictures p;
    return p;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

template <typename Pass> void MeasurePasses(benchmark::State &state, Pass pass) {
    std::vector<Colour> from(kScreenPixels, 0x1234), to(kScreenPixels);
    using Clock = std::chrono::steady_clock;
    Clock::duration drawing{}, copying{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        pass();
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
    state.counters["vs_memcpy"] = Seconds(drawing) / Seconds(copying);
    state.counters["ms_per_pass"] = Seconds(drawing) / runs * 1000;
}

void BM_StonePassFullWell(benchmark::State &state) {
    Pictures &p = ThePictures();
    DisplayInit();
    const int bg = DisplayUse();
    DisplayActive(bg, 0, 0, &p.background, 0, 0, nullptr, 1.0, 0);
    stone::Model m;
    RandomSeed(1);
    stone::ModelStart(m);
    for (int r = 0; r < stone::kRows; ++r)
        for (int c = 0; c < stone::kColumns; ++c) {
            m.well[r][c] = static_cast<uint8_t>(1 + (r * 3 + c * 5) % 7);
            const int d = DisplayUse();
            DisplayActive(d, 445 + 34 * c, 33 * r - 5, &p.stone, kDrawKey, (16 - r) * 10, nullptr, 1.0, 0);
        }
    for (int i = 0; i < 6; ++i) {
        const int d = DisplayUse();
        DisplayActive(d, 367, 101 + 33 * (i % 3), &p.stone, kDrawKey, 1000 - i, nullptr, 1.0, 0);
    }
    stone::Marks marks;
    MeasurePasses(state, [&] { benchmark::DoNotOptimize(stone::MarkClears(m.well, marks)); });
}
BENCHMARK(BM_StonePassFullWell)->Unit(benchmark::kMillisecond);

void BM_PuzzlePassFiveByFive(benchmark::State &state) {
    Pictures &p = ThePictures();
    DisplayInit();
    const int bg = DisplayUse();
    DisplayActive(bg, 0, 0, &p.background, 0, 0, nullptr, 1.0, 0);
    const int preview = DisplayUse();
    DisplayActiveRate(preview, 119, 86, &p.picture, 0, 500, nullptr, 134, 134, 0);
    for (int t = 0; t < 25; ++t) {
        const int d = DisplayUse();
        DisplayActive(d, 323 + 84 * (t % 5), 74 + 84 * (t / 5), &p.tile, 0, 700 - t, nullptr, 1.0, 0);
    }
    puzzle::Grid g;
    puzzle::GridReset(g, 5);
    MeasurePasses(state, [&] { benchmark::DoNotOptimize(puzzle::GridSolved(g)); });
}
BENCHMARK(BM_PuzzlePassFiveByFive)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
