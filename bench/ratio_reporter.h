// The console reporter the benchmark programs share: it prints the usual table and keeps each
// benchmark's time per iteration (the median when it was repeated) so that main can print ratios to
// a baseline measured in the same run. A custom reporter does not get the library's reading of
// --benchmark_color and --benchmark_counters_tabular, so ConsoleOptions reads them from the command
// line the same way (call it before benchmark::Initialize, which removes the flags it knows).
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
            } else if (r.run_type == Run::RT_Iteration) {
                times_[name] = r.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Time per iteration in the benchmark's unit, the median of its repetitions when it was repeated;
    // 0 when it did not run. The name is the benchmark's full name ("BM_Score/1", "BM_Call/real_time").
    double Time(const std::string &name) const {
        if (auto it = medians_.find(name); it != medians_.end()) return it->second;
        if (auto it = times_.find(name); it != times_.end()) return it->second;
        return 0;
    }

private:
    std::map<std::string, double> times_, medians_;
};

} // namespace bench
