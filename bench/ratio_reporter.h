// The console reporter the benchmark programs share: it prints the usual table and keeps each
// benchmark's time per iteration, wall and processor (the median when it was repeated), so that main
// can print ratios to a baseline measured in the same run, saying which of the two it divides. A custom
// reporter does not get the library's reading of --benchmark_color and --benchmark_counters_tabular,
// so ConsoleOptions reads them from the command line the same way (call it before
// benchmark::Initialize, which removes the flags it knows).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace bench {

// The value of --name=value (or "true" for a bare --name); null when the flag is absent. The last
// one given counts, as in the library.
inline const char *FlagValue(int argc, char **argv, const char *name) {
    const char *value = nullptr;
    const size_t n = std::strlen(name);
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        if (std::strncmp(a, "--", 2) != 0 || std::strncmp(a + 2, name, n) != 0) continue;
        if (a[2 + n] == '\0') value = "true";
        if (a[2 + n] == '=') value = a + 3 + n;
    }
    return value;
}

inline bool FlagIsFalse(const char *v) {
    for (const char *no : {"false", "no", "off", "0", "f", "n", "False", "No", "Off", "FALSE", "NO", "OFF"})
        if (std::strcmp(v, no) == 0) return true;
    return false;
}

inline benchmark::ConsoleReporter::OutputOptions ConsoleOptions(int argc, char **argv) {
    using Reporter = benchmark::ConsoleReporter;
    const char *color = FlagValue(argc, argv, "benchmark_color");
    bool useColor = false;
    if (color == nullptr || std::strcmp(color, "auto") == 0) {
        const char *term = std::getenv("TERM");
        useColor = isatty(STDOUT_FILENO) != 0 && term != nullptr && std::strcmp(term, "dumb") != 0;
    } else {
        useColor = !FlagIsFalse(color);
    }
    const char *tabular = FlagValue(argc, argv, "benchmark_counters_tabular");
    const bool useTabular = tabular != nullptr && !FlagIsFalse(tabular);
    return static_cast<Reporter::OutputOptions>((useColor ? Reporter::OO_Color : Reporter::OO_None) |
                                                (useTabular ? Reporter::OO_Tabular : Reporter::OO_None));
}

// The command line with --benchmark_enable_random_interleaving=true put first (a later flag of the
// caller's still counts): the repetitions then run in a random order among all the benchmarks', so a
// stretch of other work on the machine is spread over both sides of a ratio. Hand count() and data()
// to ConsoleOptions and benchmark::Initialize in place of argc and argv.
class InterleavedArgs {
public:
    InterleavedArgs(int argc, char **argv) : args_(argv, argv + argc) {
        args_.insert(args_.begin() + 1, interleave_);
        count_ = static_cast<int>(args_.size());
        args_.push_back(nullptr);
    }
    InterleavedArgs(const InterleavedArgs &) = delete; // args_ points into the object
    InterleavedArgs &operator=(const InterleavedArgs &) = delete;
    int &count() { return count_; }
    char **data() { return args_.data(); }

private:
    char interleave_[48] = "--benchmark_enable_random_interleaving=true";
    std::vector<char *> args_;
    int count_ = 0;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &r : runs) {
            if (r.error_occurred) continue;
            // The name without the repetition count, so a ratio does not depend on how often it ran.
            benchmark::BenchmarkName key = r.run_name;
            key.repetitions.clear();
            const std::string name = key.str();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                medians_[name] = r.GetAdjustedRealTime();
                cpuMedians_[name] = r.GetAdjustedCPUTime();
                for (const auto &[counter, value] : r.counters)
                    counterMedians_[name + "." + counter] = value.value;
            } else if (r.run_type == Run::RT_Iteration) {
                times_[name] = r.GetAdjustedRealTime();
                cpuTimes_[name] = r.GetAdjustedCPUTime();
                for (const auto &[counter, value] : r.counters)
                    counters_[name + "." + counter] = value.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Time per iteration in the benchmark's unit, the median of its repetitions when it was repeated;
    // 0 when it did not run. The name is the benchmark's full name ("BM_Score/1", "BM_Call/real_time").
    double Time(const std::string &name) const { return Find(name, medians_, times_); }
    // The same in the processor time of the benchmark's thread: what the work itself took, without the
    // time other programs had the processor (the library's "CPU" column).
    double CpuTime(const std::string &name) const { return Find(name, cpuMedians_, cpuTimes_); }
    // A user counter of the benchmark as the library reports it (the median when it was repeated); 0
    // when it has none.
    double Counter(const std::string &name, const std::string &counter) const {
        return Find(name + "." + counter, counterMedians_, counters_);
    }

private:
    static double Find(const std::string &name, const std::map<std::string, double> &medians,
                       const std::map<std::string, double> &times) {
        if (auto it = medians.find(name); it != medians.end()) return it->second;
        if (auto it = times.find(name); it != times.end()) return it->second;
        return 0;
    }
    std::map<std::string, double> times_, medians_, cpuTimes_, cpuMedians_, counters_, counterMedians_;
};

} // namespace bench
