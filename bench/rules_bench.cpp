// Rules core speed: win-shape tests, waits of ready hands and full scorings, each against a naive
// recursive decomposition measured in the same run (the baseline the ratios are given to). The waits
// come in three lists: the shape-only one (HandWaitsAny), and the two the game asks during play, which
// also score every completing tile for the minimum tai (HandWaits, and HandWaitsAvailable, which leaves
// out tiles no longer in the wall). Their target is a ratio to the naive shape-only list of a Taiwan
// ready hand measured in the same run: one list costs at most 0.6 naive lists (kWaitsTarget).
// Choices made: 0.6 is the 300 thousand lists a second first asked for, on our build machines where
// the naive list runs at about 180 thousand a second; held as a ratio it does not move with the machine
// or its load (the absolute rate missed 5 runs of 8 on a loaded machine with the code unchanged). Every
// ratio divides processor times of the benchmark's thread (the time another program had the processor
// counts on neither side), medians of 5 repetitions run interleaved at random among all the
// benchmarks'; the rates in lists a second are printed beside it for scale.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "mahjong/core/hand_tests.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/scoring.h"
#include "mahjong/core/wall.h"

namespace {

// The baseline: plain backtracking over every pair and every way to take a set, no shortcuts.
bool NaiveSets(KindCounts &c) {
    int k = 0;
    while (k < kKinds && c[k] == 0)
        ++k;
    if (k == kKinds) return true;
    if (c[k] >= 3) {
        c[k] -= 3;
        const bool ok = NaiveSets(c);
        c[k] += 3;
        if (ok) return true;
    }
    if (k < 27 && k % 9 <= 6 && c[k + 1] > 0 && c[k + 2] > 0) {
        --c[k], --c[k + 1], --c[k + 2];
        const bool ok = NaiveSets(c);
        ++c[k], ++c[k + 1], ++c[k + 2];
        if (ok) return true;
    }
    return false;
}

bool NaiveWin(KindCounts c) {
    for (int k = 0; k < kKinds; ++k) {
        if (c[k] > 4) return false;
    }
    for (int k = 0; k < kKinds; ++k) {
        if (c[k] < 2) continue;
        c[k] -= 2;
        const bool ok = NaiveSets(c);
        c[k] += 2;
        if (ok) return true;
    }
    return false;
}

int NaiveWaits(const KindCounts &hand) {
    int n = 0;
    KindCounts c = hand;
    for (int k = 0; k < kKinds; ++k) {
        if (c[k] >= 4) continue;
        ++c[k];
        n += NaiveWin(c);
        --c[k];
    }
    return n;
}

// 17-tile hands (five sets and a pair), half of them spoiled by one swapped tile.
std::vector<std::vector<Tile>> MakeHands(int count, int sets, bool spoil, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<std::vector<Tile>> hands;
    while (static_cast<int>(hands.size()) < count) {
        int left[kKinds];
        for (int &v : left)
            v = 4;
        std::vector<Tile> h;
        bool ok = true;
        for (int s = 0; s < sets && ok; ++s) {
            const int k = static_cast<int>(rng() % kKinds);
            if (rng() % 2 == 0 && k < 27 && k % 9 <= 6) {
                ok = left[k] > 0 && left[k + 1] > 0 && left[k + 2] > 0;
                if (ok)
                    for (int d = 0; d < 3; ++d)
                        --left[k + d], h.push_back(IndexToTile(k + d));
            } else {
                ok = left[k] >= 3;
                if (ok)
                    for (int d = 0; d < 3; ++d)
                        --left[k], h.push_back(IndexToTile(k));
            }
        }
        const int pair = static_cast<int>(rng() % kKinds);
        ok = ok && left[pair] >= 2;
        if (!ok) continue;
        left[pair] -= 2;
        h.push_back(IndexToTile(pair));
        h.push_back(IndexToTile(pair));
        if (spoil && hands.size() % 2 == 1) {
            const int k = static_cast<int>(rng() % kKinds);
            if (left[k] == 0) continue;
            h[rng() % (h.size() - 1)] = IndexToTile(k);
        }
        std::shuffle(h.begin(), h.end() - 1, rng);
        hands.push_back(h);
    }
    return hands;
}

std::vector<KindCounts> CountsOf(const std::vector<std::vector<Tile>> &hands) {
    std::vector<KindCounts> out;
    for (const auto &h : hands)
        out.push_back(CountHand(h.data(), static_cast<int>(h.size())));
    return out;
}

const std::vector<KindCounts> &ShapeCorpus() {
    static const std::vector<KindCounts> corpus = CountsOf(MakeHands(1024, 5, true, 1));
    return corpus;
}

// Ready hands: a winning hand less its last tile, in 16 slots (a Hong Kong hand of 13 tiles leaves the
// last three slots empty).
std::vector<std::vector<Tile>> MakeReady(int count, int sets, uint32_t seed) {
    std::vector<std::vector<Tile>> hands = MakeHands(count, sets, false, seed);
    for (auto &h : hands) {
        h.pop_back();
        h.resize(16, kNoTile);
    }
    return hands;
}

const std::vector<std::vector<Tile>> &ReadyCorpus() {
    static const std::vector<std::vector<Tile>> corpus = MakeReady(512, 5, 2);
    return corpus;
}

const std::vector<std::vector<Tile>> &ReadyCorpusHk() {
    static const std::vector<std::vector<Tile>> corpus = MakeReady(512, 4, 4);
    return corpus;
}

void SetUpTable(int rule) {
    g_play = PlayState{};
    for (Seat &s : g_seats)
        s = Seat{};
    g_play.ruleSet = static_cast<RuleSet>(rule);
    g_play.tilesLeft = 60;
    g_play.currentSeat = 2;
    WallSetRule(rule);
    WallReset();
    for (int i = 0; i < kSeats; ++i)
        g_seats[i].windNumber = static_cast<uint8_t>(i);
}

void BM_WinShapeNaive(benchmark::State &state) {
    const auto &corpus = ShapeCorpus();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NaiveWin(corpus[i]));
        i = (i + 1) % corpus.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_WinShape(benchmark::State &state) {
    const auto &corpus = ShapeCorpus();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandIsWinShape(corpus[i]));
        i = (i + 1) % corpus.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_WaitsNaive(benchmark::State &state) {
    std::vector<KindCounts> corpus;
    for (const auto &h : ReadyCorpus())
        corpus.push_back(CountHand(h.data(), 16));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NaiveWaits(corpus[i]));
        i = (i + 1) % corpus.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Waits(benchmark::State &state) {
    SetUpTable(kRuleTaiwan);
    const auto &corpus = ReadyCorpus();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandWaitsAny(corpus[i].data()));
        i = (i + 1) % corpus.size();
    }
    state.SetItemsProcessed(state.iterations());
}

// The lists the game asks during play, on the hand of seat 1 (as the turn driver asks them), with
// a minimum of 1 tai so that the scoring of each completing tile decides.
template <int (*Waits)(int, const Tile *)> void BM_WaitsScored(benchmark::State &state) {
    const int rule = static_cast<int>(state.range(0));
    SetUpTable(rule);
    g_play.minimumTai = 1;
    const auto &corpus = rule == kRuleTaiwan ? ReadyCorpus() : ReadyCorpusHk();
    Seat &s = g_seats[1];
    size_t i = 0;
    for (auto _ : state) {
        std::copy(corpus[i].begin(), corpus[i].end(), s.hand);
        benchmark::DoNotOptimize(Waits(1, s.hand));
        i = (i + 1) % corpus.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ScoreHand(benchmark::State &state) {
    const int rule = static_cast<int>(state.range(0));
    SetUpTable(rule);
    const auto hands = MakeHands(256, rule == kRuleTaiwan ? 5 : 4, false, 3);
    size_t i = 0;
    Seat &s = g_seats[1];
    g_play.handResult = 2;
    for (auto _ : state) {
        const auto &h = hands[i];
        for (size_t j = 0; j < h.size(); ++j)
            s.hand[j < h.size() - 1 ? j : kDrawnSlot] = h[j];
        ScoreHand();
        benchmark::DoNotOptimize(PatternFlags[0]);
        i = (i + 1) % hands.size();
    }
    state.SetItemsProcessed(state.iterations());
}

// Five repetitions each; the ratios below use the medians.
BENCHMARK(BM_WinShapeNaive)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_WinShape)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_WaitsNaive)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Waits)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_WaitsScored<HandWaits>)
    ->Name("BM_HandWaits")
    ->Arg(kRuleTaiwan)
    ->Arg(kRuleHongKong)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WaitsScored<HandWaitsAvailable>)
    ->Name("BM_HandWaitsAvailable")
    ->Arg(kRuleTaiwan)
    ->Arg(kRuleHongKong)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ScoreHand)->Arg(kRuleTaiwan)->Arg(kRuleHongKong)->Repetitions(5)->ReportAggregatesOnly(true);

// HandWaits and HandWaitsAvailable: one list costs at most this many naive shape-only lists.
constexpr double kWaitsTarget = 0.6;

void PrintRatios(const bench::RatioReporter &reporter) {
    const double naive = reporter.CpuTime("BM_WinShapeNaive"), shape = reporter.CpuTime("BM_WinShape");
    const double naiveWaits = reporter.CpuTime("BM_WaitsNaive"), waits = reporter.CpuTime("BM_Waits");
    std::printf("\nmedians of 5 runs each, interleaved; processor time of the benchmark's thread\n");
    if (naive > 0 && shape > 0)
        std::printf("win shape (17 tiles): %.1f ns (naive %.1f ns): %.2fx the baseline's speed\n", shape, naive,
                    naive / shape);
    if (naiveWaits > 0 && waits > 0)
        std::printf("shape-only waits of a ready hand: %.0f per second (naive %.0f): %.2fx\n", 1e9 / waits,
                    1e9 / naiveWaits, naiveWaits / waits);
    for (const char *name : {"BM_HandWaits", "BM_HandWaitsAvailable"}) {
        const double tw = reporter.CpuTime(std::string(name) + "/1"), hk = reporter.CpuTime(std::string(name) + "/0");
        auto met = [naiveWaits](double ns) { return ns / naiveWaits <= kWaitsTarget ? "met" : "missed"; };
        if (tw > 0 && hk > 0 && naiveWaits > 0)
            std::printf("%s: one list costs %.2f naive shape-only lists Taiwan (%s), %.2f Hong Kong (%s) against a "
                        "target of at most %.1f; %.0f thousand lists a second Taiwan, %.0f thousand Hong Kong (the "
                        "naive list: %.0f thousand)\n",
                        name + 3, tw / naiveWaits, met(tw), hk / naiveWaits, met(hk), kWaitsTarget, 1e6 / tw, 1e6 / hk,
                        1e6 / naiveWaits);
    }
    const double scoreTw = reporter.CpuTime("BM_ScoreHand/1"), scoreHk = reporter.CpuTime("BM_ScoreHand/0");
    if (scoreTw > 0 && scoreHk > 0 && naive > 0)
        std::printf("full scoring: %.0f per second Taiwan, %.0f Hong Kong; one scoring costs %.1f naive shape "
                    "tests (Taiwan)\n",
                    1e9 / scoreTw, 1e9 / scoreHk, scoreTw / naive);
}

} // namespace

int main(int argc, char **argv) {
    bench::InterleavedArgs args(argc, argv);
    bench::RatioReporter reporter(bench::ConsoleOptions(args.count(), args.data()));
    benchmark::Initialize(&args.count(), args.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
