// One pass of the display list under the table's typical load: a full-screen 8-bit background and 250
// tile displays drawn scaled (rates 0.31 to 0.8, as the wall, the river and the side hands use).
// "vs_memcpy" is the pass over one memcpy of an 800 x 600 frame measured in the same run; "ms_per_pass"
// is the pass in milliseconds (the target is under 2 ms, against the 16.7 ms of a pass paced at 60 a
// second); "share_of_paced_pass" is the same as a fraction of those 16.7 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "display_pass_timing.h"
#include "engine/blit.h"
#include "engine/display.h"
#include "engine/memory_arena.h"
#include "engine/screen.h"
#include "engine/tile_image.h"
#include "engine/viewport.h"

namespace {

struct Scene {
    Palette palette{};
    std::vector<uint8_t> backgroundPixels, bodyPixels, facePixels;
    Image background{}, body{}, face{};

    Scene() {
        MemoryInit();
        ScreenInit();
        ViewportInit();
        DisplayInit();
        for (int i = 0; i < 256; ++i)
            palette.entry[i] = static_cast<Colour>(i * 0x0123 & 0x7FFF);
        backgroundPixels.resize(kScreenPixels);
        for (int i = 0; i < kScreenPixels; ++i)
            backgroundPixels[i] = static_cast<uint8_t>(1 + (i / kScreenWidth + i % kScreenWidth) % 200);
        background = Image{kImageIndexed,           kScreenWidth, kScreenHeight,
                           backgroundPixels.data(), &palette,     static_cast<uint32_t>(kScreenPixels)};
        bodyPixels.assign(40 * 52, 3);
        for (int x = 0; x < 40; ++x)
            bodyPixels[x] = bodyPixels[51 * 40 + x] = 2;
        body = Image{kImageIndexed, 40, 52, bodyPixels.data(), &palette, 40 * 52};
        facePixels.assign(24 * 24, 5);
        face = Image{kImageIndexed, 24, 24, facePixels.data(), &palette, 24 * 24};
        MjImgInit(&palette);

        const int bg = DisplayUse();
        DisplayActive(bg, 0, 0, &background, 0, 0, nullptr, 1.0, 0);
        const double rates[] = {0.31, 0.45, 0.6, 0.8};
        for (int i = 0; i < 250; ++i) {
            const int slot = MjImgUse();
            Image *tile = MjImgMake(slot, 1.0, &body, &face, 8, 12, i % 3 == 0 ? 4.8 : 0, 0, 0);
            const int d = DisplayUse();
            DisplayActive(d, 30 + (i % 25) * 29, 40 + (i / 25) * 52, tile, kDrawKey, 10 + i, nullptr, rates[i % 4], 0);
        }
    }
};

Scene &TheScene() {
    static Scene scene;
    return scene;
}

void BM_DisplayPassTableLoad(benchmark::State &state) {
    TheScene();
    DisplayPassTimed(state);
}
BENCHMARK(BM_DisplayPassTableLoad)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
