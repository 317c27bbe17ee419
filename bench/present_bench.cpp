// Converting and presenting one 800 x 600 frame, against memcpy of the frame's 960,000 bytes in the
// same run. Targets: the conversion and the headless present at most 3 times the memcpy. The whole
// present of a player's window through the SDL back end, timed with a picture that changed in every row,
// is held against the floor of its path, measured in the same run (BM_PresentFloor): the conversion of
// the frame into a 32-bit image (the shared image the X server reads) plus one copy of that 32-bit frame
// (the server's copy into the window), at most 2 times that floor at the median (5 repetitions each).
// The floor is what any present on X must cost; the ratio to the 16-bit memcpy is printed for scale.
//
// The SDL present runs on the display's video driver when one opens (under X, Xvfb will do: the
// picture then goes through the X server, and the time includes waiting until it has taken it), else
// on SDL's dummy driver, which sends nothing anywhere; the first line printed names the driver.
// Two more SDL lines show the passes a player mostly sees: a 64 x 64 box moving over a still picture,
// and the same picture again (nothing is sent). memcpy of the 32-bit frame is printed for scale.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "bench/ratio_reporter.h"
#include "bench/video_driver.h"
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

// The floor of a full present on X: the conversion into the image the server reads, and the server's
// copy of the 32-bit frame from it.
void BM_PresentFloor(benchmark::State &state) {
    std::vector<uint16_t> in = Frame();
    std::vector<uint32_t> shared(kPixels), window(kPixels);
    for (auto _ : state) {
        plat::ConvertX1r5g5b5(in.data(), shared.data(), kPixels);
        benchmark::ClobberMemory();
        std::memcpy(window.data(), shared.data(), kPixels * sizeof(uint32_t));
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPixels * 2);
}
BENCHMARK(BM_PresentFloor)->Repetitions(5)->ReportAggregatesOnly(true);

enum class Change { kEveryRow, kSprite, kNone };

// The whole present of a back end, unpaced. Headless: the conversion and keeping the frame. SDL (the
// back end a player runs, in a window of 800 x 600): finding the changed rows, converting them for the
// display and sending them; back to back, so on X each present also waits until the server has taken
// the picture before (at 60 passes a second it long has). kEveryRow alternates two pictures that differ in
// every row (the most a pass can cost); kSprite moves a 64 x 64 box over a still picture (a pass of a
// menu or the table); kNone presents the same picture again (a screen waiting for a click).
void PresentThrough(benchmark::State &state, bool headless, Change change) {
    plat::Config config;
    config.headless = headless;
    config.passRate = 0;
    config.sound = false;
    config.refuseFullScreen = true;
    std::string error;
    if (!plat::Init(config, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const plat::Hwnd window = plat::CreateMainWindow("bench", 800, 600, false, plat::DefWindowProc);
    if (window == 0) {
        state.SkipWithError("no window");
        plat::Shutdown();
        return;
    }
    plat::ShowWindow(window);
    std::vector<uint16_t> a = Frame(), b = a;
    for (auto &p : b)
        p ^= 0x0421;
    std::vector<uint16_t> moving = a;
    int pass = 0;
    for (auto _ : state) {
        const uint16_t *picture = a.data();
        if (change == Change::kEveryRow) {
            picture = (pass & 1) != 0 ? b.data() : a.data();
        } else if (change == Change::kSprite) {
            // The box moves 8 pixels right and 6 down a pass; where it was is put back first.
            const int step = pass % 60;
            const int x = 100 + step * 8, y = 100 + step * 6;
            const int was = (pass + 59) % 60;
            for (int r = 0; r < 64; ++r)
                std::copy_n(a.begin() + (100 + was * 6 + r) * 800 + 100 + was * 8, 64,
                            moving.begin() + (100 + was * 6 + r) * 800 + 100 + was * 8);
            for (int r = 0; r < 64; ++r)
                std::fill_n(moving.begin() + (y + r) * 800 + x, 64, static_cast<uint16_t>(0x7C00));
            picture = moving.data();
        }
        benchmark::DoNotOptimize(plat::Present(picture, 800, 600));
        benchmark::ClobberMemory();
        ++pass;
    }
    state.SetBytesProcessed(state.iterations() * kPixels * 2);
    if (plat::PassCount() > 0)
        state.counters["sent"] = static_cast<double>(plat::PicturesSent()) / static_cast<double>(plat::PassCount());
    plat::Shutdown();
}
void BM_PresentHeadless(benchmark::State &state) { PresentThrough(state, true, Change::kEveryRow); }
void BM_PresentSdl(benchmark::State &state) { PresentThrough(state, false, Change::kEveryRow); }
void BM_PresentSdlSprite(benchmark::State &state) { PresentThrough(state, false, Change::kSprite); }
void BM_PresentSdlUnchanged(benchmark::State &state) { PresentThrough(state, false, Change::kNone); }
BENCHMARK(BM_PresentHeadless);
BENCHMARK(BM_PresentSdl)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PresentSdlSprite);
BENCHMARK(BM_PresentSdlUnchanged);

} // namespace

int main(int argc, char **argv) {
    const std::string driver = bench::ChooseVideoDriver();
    std::printf("%s\n", bench::VideoDriverLine(driver).c_str());
    std::fflush(stdout);
    bench::RatioReporter reporter(bench::ConsoleOptions(argc, argv));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double base = reporter.Time("BM_MemcpyFrame");
    if (base > 0) {
        const auto verdict = [](bool met) { return met ? "met" : "NOT met"; };
        const std::pair<const char *, double> lines[] = {
            {"BM_Convert", 3},          {"BM_PresentHeadless", 3},     {"BM_PresentFloor", 0},  {"BM_PresentSdl", 0},
            {"BM_PresentSdlSprite", 0}, {"BM_PresentSdlUnchanged", 0}, {"BM_MemcpyFrame32", 0},
        };
        for (const auto &[name, target] : lines) {
            const double t = reporter.Time(name);
            if (t <= 0) continue;
            std::printf("%-22s / memcpy of the 16-bit frame: %5.2f", name, t / base);
            if (target > 0) std::printf(" (target: at most %.0f: %s)", target, verdict(t / base <= target));
            std::printf("\n");
        }
        std::printf("(SDL lines on the '%s' driver)\n", driver.c_str());
        const double floor = reporter.Time("BM_PresentFloor"), present = reporter.Time("BM_PresentSdl");
        if (floor > 0 && present > 0) {
            std::printf("BM_PresentSdl / BM_PresentFloor (conversion + the server's 32-bit copy), medians: %.2f",
                        present / floor);
            if (driver == "x11")
                std::printf(" (target: at most 2: %s)\n", verdict(present / floor <= 2));
            else
                std::printf(" (the target of 2 is the x11 driver's; '%s' sends nothing to a server)\n", driver.c_str());
        }
    }
    benchmark::Shutdown();
    return 0;
}
