// One pass of a tiny game's screen at its heaviest: the stone game with a full well (an 8-bit
// background, 128 stones, the column, its preview and the number displays) and the puzzle on its 5 x 5
// grid (25 tiles of 84 x 84 and the scaled preview). "vs_memcpy" is the pass over one memcpy of an
// 800 x 600 frame measured in the same run; "ms_per_pass" is the pass in milliseconds (the target is
// under 2 ms).
#include <benchmark/benchmark.h>

#include <vector>

#include "display_pass_timing.h"
#include "engine/blit.h"
#include "engine/display.h"
#include "engine/memory_arena.h"
#include "engine/screen.h"
#include "engine/viewport.h"
#include "frontend/tinygames/stone_model.h"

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

void BM_StonePassFullWell(benchmark::State &state) {
    Pictures &p = ThePictures();
    DisplayInit();
    const int bg = DisplayUse();
    DisplayActive(bg, 0, 0, &p.background, 0, 0, nullptr, 1.0, 0);
    for (int r = 0; r < stone::kRows; ++r)
        for (int c = 0; c < stone::kColumns; ++c) {
            const int d = DisplayUse();
            DisplayActive(d, 445 + 34 * c, 33 * r - 5, &p.stone, kDrawKey, (16 - r) * 10, nullptr, 1.0, 0);
        }
    for (int i = 0; i < 6; ++i) {
        const int d = DisplayUse();
        DisplayActive(d, 367, 101 + 33 * (i % 3), &p.stone, kDrawKey, 1000 - i, nullptr, 1.0, 0);
    }
    DisplayPassTimed(state);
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
    DisplayPassTimed(state);
}
BENCHMARK(BM_PuzzlePassFiveByFive)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
