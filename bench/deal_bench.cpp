// Arranged deals and the statistics recorder.
// - BM_ArrangedDeal: generating one seat's arranged hand and roughing it up (five tiles replaced, every
//   slot swapped) on a full wall, over the luck assist's patterns of the rule set; the baseline is a plain
//   random deal of one seat, measured in the same run.
// - BM_RecorderShare: what the statistics recorder adds to headless hands. The headless games run with the
//   recorder on and its reports written into a scratch share; the recorder's own time per recorded hand
//   (the tally plus its share of a report every 600 hands) is measured alone, and its share of a hand's
//   time is given as a ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <unistd.h>

#include "headless_game.h"
#include "mahjong/core/arranged_deal.h"
#include "mahjong/core/game_driver.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/random.h"
#include "mahjong/core/scoring.h"
#include "mahjong/core/stats.h"
#include "mahjong/core/table_view.h"
#include "mahjong/core/turn.h"
#include "mahjong/core/wall.h"

namespace {

using Clock = std::chrono::steady_clock;

void EmptySeat(Seat &s) {
    for (Tile &t : s.hand)
        t = kNoTile;
}

// Microseconds for a plain random deal of one seat on a full wall.
double PlainDeal(int rule) {
    return MicrosPerCall(rule, 200000, [] {
        WallRefill();
        EmptySeat(g_seats[1]);
        WallDealSeat(1);
        benchmark::DoNotOptimize(g_seats[1].hand[3]);
    });
}

void BM_ArrangedDeal(benchmark::State &state) {
    const int rule = static_cast<int>(state.range(0));
    const double plain = PlainDeal(rule);
    WallSetRule(rule);
    RandomSeed(7);
    long deals = 0;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        WallRefill();
        EmptySeat(g_seats[1]);
        const int kind = 1 + static_cast<int>(deals & 1);
        DealGenerate(1, DealPatternFor(kind, static_cast<int>((deals >> 1) % 6)));
        DealSetReplaceCount(5);
        DealReplaceTiles();
        DealSwapTiles();
        benchmark::DoNotOptimize(g_seats[1].hand[3]);
        ++deals;
    }
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / static_cast<double>(deals);
    state.counters["us_per_deal"] = us;
    state.counters["plain_deal_us"] = plain;
    state.counters["ratio_to_plain_deal"] = us / plain;
}
BENCHMARK(BM_ArrangedDeal)->Arg(0)->Arg(1)->ArgName("taiwan")->Iterations(200000);

class CountingView : public TableView {
public:
    void HandEnded(int result) override {
        ++hands;
        wins += result > 0;
    }
    long hands = 0, wins = 0;
};

// Microseconds the recorder spends per recorded hand: three patterns tallied, a report every 600.
double RecorderPerHand(int rule) {
    g_play.ruleSet = static_cast<RuleSet>(rule);
    constexpr int kHands = 6000;
    const auto t0 = Clock::now();
    for (int i = 0; i < kHands; ++i) {
        std::fill(std::begin(PatternFlags), std::end(PatternFlags), 0);
        PatternFlags[1 + i % 5] = PatternFlags[11 + i % 7] = PatternFlags[20 + i % 9] = 1;
        g_play.handResult = 1 + i % 4;
        g_play.currentSeat = i % 3;
        StatsScoreRecord();
    }
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / kHands;
}

void BM_RecorderShare(benchmark::State &state) {
    const int rule = static_cast<int>(state.range(0));
    const std::filesystem::path share =
        std::filesystem::temp_directory_path() / ("deal_bench_share_" + std::to_string(::getpid()));
    StatsSetShareDirectory(share.c_str());
    CountingView view;
    const double perHand = MicrosPerHand(state, rule, view);
    const double recorder = RecorderPerHand(rule);
    StatsSetShareDirectory(nullptr);
    std::filesystem::remove_all(share);
    const double winShare = static_cast<double>(view.wins) / static_cast<double>(view.hands);
    state.counters["hands_per_s"] = 1e6 / perHand;
    state.counters["recorder_us_per_win"] = recorder;
    state.counters["recorder_share_of_hand"] = recorder * winShare / perHand;
}
BENCHMARK(BM_RecorderShare)->Arg(0)->Arg(1)->ArgName("taiwan")->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace

BENCHMARK_MAIN();
