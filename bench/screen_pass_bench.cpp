// The passes of the title demo and the menus as a player's window runs them (build/bench/screen_pass_bench,
// release build, with the generated data set in build/game): the program's screens on the SDL back end,
// on the 60-passes-a-second schedule a player's window keeps, each pass timed from the end of one
// present to the picture of the next sent to the display (plat::LastPassSeconds: the frame update with
// the display list, the message and the present, not the pacing wait). The walk: the opening left to
// run to its end, the home menu with the pointer over each button in turn, then its start button, the
// main menu with the pointer over each entry, then quit. Only steady passes count, as in the menus' walk
// test: passes of the title demo once the logos are over, and of a menu while it takes input (loading
// and the fades between screens are left out).
//
// By default the passes run back to back: the program's clock is the virtual one, moved on by each
// pass's pacing wait instead of sleeping through it, so every pass updates, draws and presents what the
// paced window's pass does at that moment, through the same X server; only the idle wait between passes
// is left out (the walk takes a few seconds). The wait is left out because on a virtual machine it
// hands the processor back to the host, and the first work after it pays for that: a fixed piece of
// work a fraction of a millisecond long, paced the same way, has a 99th percentile many times its
// median there, whoever the program is. --paced runs the walk on the real clock, sleeping between
// passes as a player's window does (about 75 seconds), and times that fixed work under the same pacing
// in the same run (BM_FixedWorkPaced: a frame converted and compared three times), so the machine's
// own tail stands next to the screens'.
//
// Each screen's line gives its passes' median, 99th percentile and slowest in milliseconds of wall time,
// and the 99th percentile and slowest of the processor time the pass took (the thread's own time); the
// target is a 99th percentile under 2 ms. "x the memcpy" is the 99th percentile over one memcpy of an
// 800 x 600 16-bit frame measured in the same run. Under X (Xvfb will do) the picture goes through the
// X server; with no display the window is SDL's dummy one, said in the first line printed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/video_driver.h"
#include "engine/app_shell.h"
#include "engine/frame_step.h"
#include "frontend/common_assets.h"
#include "frontend/flow_state.h"
#include "frontend/home_menu.h"
#include "frontend/main_flow.h"
#include "frontend/main_menu.h"
#include "frontend/opening.h"
#include "frontend/settings_file.h"
#include "frontend/walk_traces.h"
#include "platform/clock.h"
#include "platform/message_queue.h"
#include "platform/window.h"
#include "resources/layout.h"

namespace {

namespace H = layout::homemenu;
namespace M = layout::mainmenu;

constexpr int kHoverPasses = 60; // a second on each button or entry
constexpr int kPassRate = 60;
bool s_paced = false; // --paced: the real clock, sleeping between passes

std::map<std::string, std::vector<double>> s_passMs, s_passCpuMs;
double s_cpuAtHookEnd = 0; // the thread's processor time when the last present hook ended, ms

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_nsec) / 1e6;
}
const char *s_lastScreen = nullptr;
int s_screenPasses = 0; // passes since the current steady screen began
bool s_walked = false;
std::string s_walkError;

const char *SteadyScreen() {
    if (g_flowState == kFlowHomeMenu && g_homeMenuTrace.ready) return "home menu";
    if (g_flowState == kFlowMainMenu && g_mainMenuTrace.ready) return "main menu";
    if (g_flowState == kFlowOpening && g_titleDemoTrace.logosShown == 2) return "title demo";
    return nullptr;
}

void Move(layout::Point p) { plat::InputMouseMove(p.x, p.y); }

// After every present: the pass just ended is counted for its screen, then the walk's input.
void OnPresent(uint64_t, const uint32_t *) {
    const double cpu = ThreadCpuMs();
    const char *screen = SteadyScreen();
    if (screen != nullptr && screen == s_lastScreen) {
        s_passMs[screen].push_back(plat::LastPassSeconds() * 1000);
        s_passCpuMs[screen].push_back(cpu - s_cpuAtHookEnd);
        ++s_screenPasses;
    } else {
        s_screenPasses = 0;
    }
    s_lastScreen = screen;
    struct AtEnd {
        ~AtEnd() { s_cpuAtHookEnd = ThreadCpuMs(); }
    } atEnd;
    if (screen == nullptr || s_screenPasses % kHoverPasses != 0) return;
    const int step = s_screenPasses / kHoverPasses;
    if (std::strcmp(screen, "home menu") == 0) {
        // Each button twice, then start.
        if (step < 2 * H::kButtons) {
            Move(H::kButtonPlace[step % H::kButtons]);
        } else {
            Move(H::kButtonPlace[0]);
            plat::InputMouseButton(0, true, H::kButtonPlace[0].x, H::kButtonPlace[0].y);
            plat::InputMouseButton(0, false, H::kButtonPlace[0].x, H::kButtonPlace[0].y);
        }
    } else if (std::strcmp(screen, "main menu") == 0) {
        if (step < M::kEntries) {
            Move(M::kEntryPlace[step]);
        } else {
            g_app.quit = 1;
        }
    }
}

// The program's engine on the SDL back end, started in the data set's directory; the walk runs once.
void Walk() {
    if (s_walked) return;
    s_walked = true;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    const fs::path game = exe.parent_path().parent_path() / "game";
    if (ec || !fs::exists(game / "demo")) {
        s_walkError = "the data set is not built (build/game)";
        return;
    }
    // A game directory of the run's own whose data folders are the build's: the settings file the
    // screens read is the defaults', and nothing of a player's is read or written.
    char scratch[] = "/tmp/mjscreenpassXXXXXX";
    if (mkdtemp(scratch) == nullptr) {
        s_walkError = "no scratch directory";
        return;
    }
    // Gone however the walk ends (its links only; the build's data stays).
    struct RemoveScratch {
        const char *path;
        ~RemoveScratch() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } removeScratch{scratch};
    for (const fs::directory_entry &entry : fs::directory_iterator(game, ec))
        if (entry.is_directory())
            fs::create_directory_symlink(entry.path(), fs::path(scratch) / entry.path().filename(), ec);
    if (chdir(scratch) != 0) {
        s_walkError = "cannot enter the scratch directory";
        return;
    }
    plat::Config config;
    config.headless = false;
    config.sound = false;
    config.passRate = kPassRate;
    config.refuseFullScreen = true; // the window, pixel for pixel
    std::string error;
    if (!bench::InitPlatform(config, &error)) {
        s_walkError = error;
        return;
    }
    // Back to back: the pacing wait moves the virtual clock instead of sleeping (plat::SleepMs).
    if (!s_paced) plat::UseVirtualClock(true, plat::TickMs());
    MainWindowCreate();
    if (g_app.quit) {
        s_walkError = "the engine did not start";
        return;
    }
    SettingsSetDirectory(g_app.gameDirectory);
    CommonAssetsLoad(g_app.gameDirectory);
    SettingsLoad();
    plat::SetPresentHook(OnPresent);
    g_flowState = kFlowOpening;
    while (!g_app.quit && (g_flowState == kFlowOpening || g_flowState == kFlowHomeMenu || g_flowState == kFlowMainMenu))
        FlowStep();
    plat::SetPresentHook(nullptr);
    plat::UseVirtualClock(false);
}

void ScreenPasses(benchmark::State &state, const char *screen) {
    Walk();
    if (!s_walkError.empty()) {
        state.SkipWithError(s_walkError.c_str());
        return;
    }
    std::vector<double> ms = s_passMs[screen];
    if (ms.empty()) {
        state.SkipWithError("the screen was not reached");
        return;
    }
    std::vector<double> cpu = s_passCpuMs[screen];
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    const double p99 = ms[ms.size() * 99 / 100];
    for (auto _ : state)
        state.SetIterationTime(p99 / 1000);
    state.counters["passes"] = static_cast<double>(ms.size());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = p99;
    state.counters["max_ms"] = ms.back();
    state.counters["cpu_p99_ms"] = cpu[cpu.size() * 99 / 100];
    state.counters["cpu_max_ms"] = cpu.back();
}
void BM_TitleDemoPasses(benchmark::State &state) { ScreenPasses(state, "title demo"); }
void BM_HomeMenuPasses(benchmark::State &state) { ScreenPasses(state, "home menu"); }
void BM_MainMenuPasses(benchmark::State &state) { ScreenPasses(state, "main menu"); }
// The time reported is the 99th percentile of the screen's passes.
BENCHMARK(BM_TitleDemoPasses)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeMenuPasses)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainMenuPasses)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MemcpyFrame(benchmark::State &state) {
    std::vector<uint16_t> in(800 * 600, 0x1234), out(800 * 600);
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), in.size() * sizeof(uint16_t));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);

// The machine's own tail under the window's pacing: the same fixed work each pass (a frame converted
// to the window's 32-bit pixels and compared with the last one, three times: about the screens'
// median pass), on the real clock at 60 passes a second for as many passes as the walk's screens had.
void BM_FixedWorkPaced(benchmark::State &state) {
    std::vector<uint16_t> frame(800 * 600, 0x1234);
    std::vector<uint32_t> now(frame.size()), last(frame.size());
    std::vector<double> ms;
    size_t passes = 0;
    for (const auto &screen : s_passMs)
        passes += screen.second.size();
    passes = std::max<size_t>(passes, 600);
    using Clock = std::chrono::steady_clock;
    Clock::time_point next = Clock::now();
    for (auto _ : state) {
        for (size_t i = 0; i < passes; ++i) {
            const double start = ThreadCpuMs();
            for (int k = 0; k < 3; ++k) {
                frame[(i * 7919 + k) % frame.size()] ^= 1;
                plat::ConvertX1r5g5b5(frame.data(), now.data(), static_cast<int>(frame.size()));
                benchmark::DoNotOptimize(std::memcmp(now.data(), last.data(), now.size() * sizeof(uint32_t)));
                now.swap(last);
            }
            ms.push_back(ThreadCpuMs() - start);
            next += std::chrono::microseconds(1000000 / kPassRate);
            std::this_thread::sleep_until(next);
        }
        std::sort(ms.begin(), ms.end());
        state.SetIterationTime(ms[ms.size() * 99 / 100] / 1000);
    }
    state.counters["passes"] = static_cast<double>(ms.size());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters["max_ms"] = ms.back();
}

const char *ScreenOf(const char *benchmark) {
    if (std::strcmp(benchmark, "BM_TitleDemoPasses") == 0) return "title demo";
    if (std::strcmp(benchmark, "BM_HomeMenuPasses") == 0) return "home menu";
    return "main menu";
}

} // namespace

int main(int argc, char **argv) {
    // --paced is this program's own flag; the library would refuse it.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--paced") == 0)
            s_paced = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    if (s_paced)
        benchmark::RegisterBenchmark("BM_FixedWorkPaced", BM_FixedWorkPaced)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    const std::string driver = bench::ChooseVideoDriver();
    std::printf("%s\n", bench::VideoDriverLine(driver).c_str());
    std::printf("passes %s\n", s_paced ? "paced on the real clock, sleeping between them (--paced)"
                                       : "back to back on the paced schedule (the virtual clock; --paced sleeps)");
    std::fflush(stdout);
    bench::RatioReporter reporter(bench::ConsoleOptions(argc, argv));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double base = reporter.Time("BM_MemcpyFrame");
    for (const char *name : {"BM_TitleDemoPasses", "BM_HomeMenuPasses", "BM_MainMenuPasses"}) {
        const double t = reporter.Time(std::string(name) + "/iterations:1/manual_time");
        const auto cpu = s_passCpuMs.find(ScreenOf(name));
        if (t <= 0 || base <= 0 || cpu == s_passCpuMs.end()) continue;
        std::vector<double> c = cpu->second;
        std::sort(c.begin(), c.end());
        std::printf("%-20s 99th percentile %.2f ms wall, %.2f ms of the processor (target: under 2 ms); %.1f x the "
                    "memcpy\n",
                    name, t, c[c.size() * 99 / 100], t / base);
    }
    const double fixed = reporter.Time("BM_FixedWorkPaced/iterations:1/manual_time");
    if (fixed > 0)
        std::printf("%-20s 99th percentile %.2f ms of the processor for the same fixed work each pass: the "
                    "machine's own tail at this pacing\n",
                    "BM_FixedWorkPaced", fixed);
    benchmark::Shutdown();
    return 0;
}
