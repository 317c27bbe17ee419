// Converting and presenting one 800 x 600 frame, against memcpy of the frame's 960,000 bytes in the
// same run. Target: present at most 3 times the memcpy.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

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

void BM_MemcpyFrame(benchmark::State &state) {
    std::vector<uint16_t> in = Frame();
    std::vector<uint16_t> out(kPixels);
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), kPixels * sizeof(uint16_t));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPixels * 2);
}
BENCHMARK(BM_MemcpyFrame);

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

// The whole present of the headless back end (conversion and keeping the frame), unpaced.
void BM_PresentHeadless(benchmark::State &state) {
    plat::Config config;
    config.headless = true;
    config.passRate = 0;
    std::string error;
    if (!plat::Init(config, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    plat::CreateMainWindow("bench", 800, 600, false, plat::DefWindowProc);
    std::vector<uint16_t> in = Frame();
    for (auto _ : state) {
        benchmark::DoNotOptimize(plat::Present(in.data(), 800, 600));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPixels * 2);
    plat::Shutdown();
}
BENCHMARK(BM_PresentHeadless);

// Keeps each benchmark's time per iteration (the median when repeated) so that main can print the
// ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &r : runs) {
            if (r.error_occurred) continue;
            const std::string &name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                medians[name] = r.GetAdjustedRealTime();
            } else if (r.run_type == Run::RT_Iteration) {
                times[name] = r.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Time(const std::string &name) const {
        if (auto it = medians.find(name); it != medians.end()) return it->second;
        if (auto it = times.find(name); it != times.end()) return it->second;
        return 0;
    }
    std::map<std::string, double> times, medians;
};
} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double base = reporter.Time("BM_MemcpyFrame");
    if (base > 0) {
        for (const char *name : {"BM_Convert", "BM_PresentHeadless"}) {
            double t = reporter.Time(name);
            if (t > 0) std::printf("%s / memcpy of the frame: %.2f (target: at most 3)\n", name, t / base);
        }
    }
    benchmark::Shutdown();
    return 0;
}
