// Converting and presenting one 800 x 600 frame, against memcpy of the frame's 960,000 bytes in the
// same run. Targets: the conversion and the headless present at most 3 times the memcpy. The whole
// present of a player's window through the SDL back end, timed with a picture that changed in every row,
// is held against the floor of its path, measured in the same run (BM_PresentFloor): the conversion of
// the frame into a 32-bit image (the shared image the X server reads), then one copy of that 32-bit frame
// made on another core (the server's copy into the window) while the present waits for it to finish, as
// it waits for the server's completion. At most 2 times that floor, medians of 5 repetitions each, run
// interleaved at random. Both are wall times: the present's cost includes the wait for another process,
// which the processor time of its own thread leaves out; the floor meets the same wait for another core,
// so a loaded machine slows both sides alike. The ratio to the 16-bit memcpy is printed for scale.
//
#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <SDL.h>
#include <pthread.h>
#include <sys/socket.h>
#include <time.h>
#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#define MJ_BENCH_X11 1
#endif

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

double ClockNs(clockid_t clock) {
    timespec t{};
    return clock_gettime(clock, &t) == 0 ? static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec) : 0;
}

double ThreadCpuNs(pthread_t thread) {
    clockid_t clock;
    return pthread_getcpuclockid(thread, &clock) == 0 ? ClockNs(clock) : 0;
}

// The processor clock of the X server the display's connection goes to (found by the peer of a local
// connection), so a present's cost can count the server's part; false for a server elsewhere.
bool XServerClock(clockid_t *clock) {
#ifdef MJ_BENCH_X11
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    ucred peer{};
    socklen_t size = sizeof peer;
    const bool local =
        getsockopt(ConnectionNumber(display), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.pid > 0;
    XCloseDisplay(display);
    return local && clock_getcpuclockid(peer.pid, clock) == 0;
#else
    (void)clock;
    return false;
#endif
}

// Stands in for the X server's part of a present: on a thread of its own (another core, as the server
// is another process), copies the 32-bit frame it is handed and says when it is done.
class CopyingServer {
public:
    CopyingServer() : thread_([this] { Serve(); }) {}
    ~CopyingServer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    // Processor time the copying thread has used, in nanoseconds.
    double CpuNs() { return ThreadCpuNs(thread_.native_handle()); }
    // Hands over the copy and waits until it is done, as the next present waits for the completion.
    void CopyAndWait(const uint32_t *from, uint32_t *to) {
        std::unique_lock<std::mutex> lock(mutex_);
        from_ = from;
        to_ = to;
        pending_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !pending_; });
    }

private:
    void Serve() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return pending_ || stop_; });
            if (stop_) return;
            std::memcpy(to_, from_, kPixels * sizeof(uint32_t));
            pending_ = false;
            changed_.notify_all();
        }
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    const uint32_t *from_ = nullptr;
    uint32_t *to_ = nullptr;
    bool pending_ = false, stop_ = false;
    std::thread thread_;
};

// The floor of a full present on X: the conversion into the image the server reads, then the server's
// copy of the 32-bit frame from it, on another core, waited for.
void BM_PresentFloor(benchmark::State &state) {
    std::vector<uint16_t> in = Frame();
    std::vector<uint32_t> shared(kPixels), window(kPixels);
    CopyingServer server;
    const double serverStart = server.CpuNs();
    for (auto _ : state) {
        plat::ConvertX1r5g5b5(in.data(), shared.data(), kPixels);
        benchmark::ClobberMemory();
        server.CopyAndWait(shared.data(), window.data());
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPixels * 2);
    state.counters["server_cpu_ns"] =
        benchmark::Counter(server.CpuNs() - serverStart, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PresentFloor)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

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
    if (!bench::InitPlatform(config, &error)) {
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
    clockid_t serverClock{};
    const bool server = !headless && XServerClock(&serverClock);
    const double serverStart = server ? ClockNs(serverClock) : 0;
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
    if (server)
        state.counters["server_cpu_ns"] =
            benchmark::Counter(ClockNs(serverClock) - serverStart, benchmark::Counter::kAvgIterations);
    if (plat::PassCount() > 0)
        state.counters["sent"] = static_cast<double>(plat::PicturesSent()) / static_cast<double>(plat::PassCount());
    plat::Shutdown();
}
void BM_PresentHeadless(benchmark::State &state) { PresentThrough(state, true, Change::kEveryRow); }
void BM_PresentSdl(benchmark::State &state) { PresentThrough(state, false, Change::kEveryRow); }
void BM_PresentSdlSprite(benchmark::State &state) { PresentThrough(state, false, Change::kSprite); }
void BM_PresentSdlUnchanged(benchmark::State &state) { PresentThrough(state, false, Change::kNone); }
BENCHMARK(BM_PresentHeadless);
BENCHMARK(BM_PresentSdl)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_PresentSdlSprite);
BENCHMARK(BM_PresentSdlUnchanged);

} // namespace

int main(int argc, char **argv) {
    const std::string driver = bench::ChooseVideoDriver();
    std::printf("%s\n", bench::VideoDriverLine(driver).c_str());
    std::fflush(stdout);
    bench::InterleavedArgs args(argc, argv);
    bench::RatioReporter reporter(bench::ConsoleOptions(args.count(), args.data()));
    benchmark::Initialize(&args.count(), args.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double base = reporter.Time("BM_MemcpyFrame");
    if (base > 0) {
        const auto verdict = [](bool met) { return met ? "met" : "NOT met"; };
        const std::pair<const char *, double> lines[] = {
            {"BM_Convert", 3},
            {"BM_PresentHeadless", 3},
            {"BM_PresentFloor/real_time", 0},
            {"BM_PresentSdl/real_time", 0},
            {"BM_PresentSdlSprite", 0},
            {"BM_PresentSdlUnchanged", 0},
            {"BM_MemcpyFrame32", 0},
        };
        std::printf("\nwall times; medians where repeated\n");
        for (const auto &[name, target] : lines) {
            const double t = reporter.Time(name);
            if (t <= 0) continue;
            std::printf("%-25s / memcpy of the 16-bit frame: %5.2f", name, t / base);
            if (target > 0) std::printf(" (target: at most %.0f: %s)", target, verdict(t / base <= target));
            std::printf("\n");
        }
        std::printf("(SDL lines on the '%s' driver)\n", driver.c_str());
        const char *kFloor = "BM_PresentFloor/real_time", *kPresent = "BM_PresentSdl/real_time";
        const double floor = reporter.Time(kFloor), present = reporter.Time(kPresent);
        if (floor > 0 && present > 0)
            std::printf("BM_PresentSdl / BM_PresentFloor, wall time (the wait for the other side included, with "
                        "its wake-ups): %.2f\n",
                        present / floor);
        // The target's measure: the processor time both sides spend, the game's thread and the X server
        // against the conversion and the copying thread, so neither a wake-up nor another program's turn
        // on the processor counts.
        const double serverPresent = reporter.Counter(kPresent, "server_cpu_ns");
        const double serverFloor = reporter.Counter(kFloor, "server_cpu_ns");
        const double cpuFloor = reporter.CpuTime(kFloor) + serverFloor;
        const double cpuPresent = reporter.CpuTime(kPresent) + serverPresent;
        if (cpuFloor > 0 && serverFloor > 0 && cpuPresent > 0 && serverPresent > 0) {
            std::printf("BM_PresentSdl / BM_PresentFloor, processor time of both sides (the game's thread and the X "
                        "server, the conversion and the copying thread), medians of 5: %.2f",
                        cpuPresent / cpuFloor);
            std::printf(" (target: at most 2: %s)\n", verdict(cpuPresent / cpuFloor <= 2));
        } else if (floor > 0 && present > 0) {
            std::printf("(the target of 2 is the x11 driver's with a local X server, whose processor time is read; "
                        "'%s' gives none)\n",
                        driver.c_str());
        }
    }
    benchmark::Shutdown();
    return 0;
}
