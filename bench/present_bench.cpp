// Converting and presenting one 800 x 600 frame, against memcpy of the frame's 960,000 bytes in the
// same run. Targets: the conversion and the headless present at most 3 times the memcpy; the whole
// present through the SDL back end at most 6 times (the display takes a 32-bit frame, twice the bytes).
// Two more lines show where the SDL present's time goes: memcpy of the 32-bit frame, and SDL's own copy
// of an 800 x 600 32-bit surface to another in the same format (the renderer's copy to the window).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "bench/ratio_reporter.h"
#include "platform/message_queue.h"
#include "platform/window.h"

namespace {
constexpr int kPixels = 800 * 600;

std::vector<uint16_t> Frame() {
    std::vector<uint16_t> f(kPixels);
    uint32_t s = 12345;
    for (auto &p : f) {
        s = s * 214013 + 2531011;
        p = static_cast<uint16_t>(s >> 16);
    }
    return f;
}

// memcpy of a frame of 16-bit pixels (the baseline) or of 32-bit ones (what the display takes).
template <typename Pixel> void MemcpyFrame(benchmark::State &state) {
    std::vector<Pixel> in(kPixels, static_cast<Pixel>(0xFF123456u)), out(kPixels);
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), kPixels * sizeof(Pixel));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPixels * static_cast<int64_t>(sizeof(Pixel)));
}
BENCHMARK(MemcpyFrame<uint16_t>)->Name("BM_MemcpyFrame");
BENCHMARK(MemcpyFrame<uint32_t>)->Name("BM_MemcpyFrame32");

void BM_Convert(benchmark::State &state) {
    std::vector<uint16_t> in = Frame();
    std::vector<uint32_t> out(kPixels);
    for (auto _ : state) {
        plat::ConvertX1r5g5b5(in.data(), out.data(), kPixels);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPixels * 2);
}
BENCHMARK(BM_Convert);

void BM_SdlCopy32(benchmark::State &state) {
    SDL_Surface *from = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface *to = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_RGB888);
    if (from == nullptr || to == nullptr) {
        state.SkipWithError(SDL_GetError());
    } else {
        SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
        for (auto _ : state) {
            SDL_BlitSurface(from, nullptr, to, nullptr);
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed(state.iterations() * kPixels * 4);
    }
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
}
BENCHMARK(BM_SdlCopy32);

// The whole present of a back end, unpaced. Headless: the conversion and keeping the frame. SDL (the
// back end a player runs): the conversion into the streaming texture, the renderer's copy to the window
// and the present, on SDL's dummy video driver (chosen in main): no display is needed, and the renderer
// is SDL's software one, as on a machine without a usable GPU.
void PresentThrough(benchmark::State &state, bool headless) {
    plat::Config config;
    config.headless = headless;
    config.passRate = 0;
    config.sound = false;
    std::string error;
    if (!plat::Init(config, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (plat::CreateMainWindow("bench", 800, 600, false, plat::DefWindowProc) == 0) {
        state.SkipWithError("no window");
        plat::Shutdown();
        return;
    }
    std::vector<uint16_t> in = Frame();
    for (auto _ : state) {
        benchmark::DoNotOptimize(plat::Present(in.data(), 800, 600));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPixels * 2);
    plat::Shutdown();
}
void BM_PresentHeadless(benchmark::State &state) { PresentThrough(state, true); }
void BM_PresentSdl(benchmark::State &state) { PresentThrough(state, false); }
BENCHMARK(BM_PresentHeadless);
BENCHMARK(BM_PresentSdl);

} // namespace

int main(int argc, char **argv) {
    // The SDL present runs without a display on SDL's dummy driver, chosen here rather than by the caller.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    bench::RatioReporter reporter(bench::ConsoleOptions(argc, argv));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double base = reporter.Time("BM_MemcpyFrame");
    if (base > 0) {
        const std::pair<const char *, const char *> lines[] = {
            {"BM_Convert", " (target: at most 3)"},
            {"BM_PresentHeadless", " (target: at most 3)"},
            {"BM_PresentSdl", " (target: at most 6)"},
            {"BM_MemcpyFrame32", ""},
            {"BM_SdlCopy32", ""},
        };
        for (const auto &[name, target] : lines) {
            const double t = reporter.Time(name);
            if (t > 0) std::printf("%-18s / memcpy of the 16-bit frame: %5.2f%s\n", name, t / base, target);
        }
    }
    benchmark::Shutdown();
    return 0;
}
