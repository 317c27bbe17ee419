// Headless table games: hands per second in each rule set with four computer seats, and the computer
// player's decision times (median, 99th percentile, maximum; CPU time of the thread) over those hands. Both are also
// given as ratios to a baseline measured in the same run: dealing a hand (refilling the wall and dealing the four
// seats), the least work every hand does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <vector>

#include "headless_game.h"
#include "mahjong/core/computer_player.h"
#include "mahjong/core/game_driver.h"
#include "mahjong/core/hand_ops.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/random.h"
#include "mahjong/core/seat_decider.h"
#include "mahjong/core/table_view.h"
#include "mahjong/core/turn.h"
#include "mahjong/core/wall.h"

namespace {

using Clock = std::chrono::steady_clock;

class CountingView : public TableView {
public:
    void HandEnded(int) override { ++hands; }
    long hands = 0;
};

// Microseconds of CPU time this thread has used: a decision's time without the moments the machine
// gave the core to another process.
double ThreadMicros() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

// A decision's position: everything the computer player reads, so the decision can be timed again.
struct Position {
    PlayState play;
    Seat seats[kSeats];
    SuitCount wall[kSuits];
    int seat, discarder;
    Tile tile; // kNoTile: the seat's turn, else a claim on this discard
    double micros;
};

Position Capture(int seat, int discarder, Tile tile) {
    Position p;
    p.play = g_play;
    std::memcpy(p.seats, g_seats, sizeof p.seats);
    for (int s = 0; s < kSuits; ++s)
        p.wall[s] = WallGetSuit(s);
    p.seat = seat, p.discarder = discarder, p.tile = tile;
    return p;
}

// Runs the decision of a captured position; its CPU time in microseconds.
double Decide(const Position &p) {
    g_play = p.play;
    std::memcpy(g_seats, p.seats, sizeof g_seats);
    WallSetRule(p.play.ruleSet);
    for (int s = 0; s < kSuits; ++s)
        WallGetSuit(s) = p.wall[s];
    const double t0 = ThreadMicros();
    if (p.tile == kNoTile)
        benchmark::DoNotOptimize(AiTurnDecide(p.seat));
    else
        benchmark::DoNotOptimize(AiClaimDecide(p.seat, p.discarder, p.tile));
    return ThreadMicros() - t0;
}

// Every seat's decider: decides through the computer player and times each decision (the choice, not
// carrying it out). The slowest positions are kept, to be timed again alone: on a shared machine a
// single reading can include time the core spent elsewhere.
class TimingDecider : public SeatDecider {
public:
    TurnChoice Turn(int seat) override {
        TurnChoice choice;
        Time(seat, -1, kNoTile, [&] { choice = AiTurnDecide(seat); });
        return choice;
    }
    ClaimChoice Claim(int seat, int discarder, Tile tile) override {
        ClaimChoice choice;
        Time(seat, discarder, tile, [&] { choice = AiClaimDecide(seat, discarder, tile); });
        return choice;
    }
    std::vector<double> times;
    std::vector<Position> slowest;

private:
    template <typename Decision> void Time(int seat, int discarder, Tile tile, Decision decide) {
        Position p = Capture(seat, discarder, tile);
        const double t0 = ThreadMicros();
        decide();
        p.micros = ThreadMicros() - t0;
        times.push_back(p.micros);
        // A min-heap of the slowest 2,000 readings (about the slowest 1 %).
        constexpr size_t kKept = 2000;
        const auto faster = [](const Position &a, const Position &b) { return a.micros > b.micros; };
        if (slowest.size() < kKept) {
            slowest.push_back(p);
            std::push_heap(slowest.begin(), slowest.end(), faster);
        } else if (p.micros > slowest.front().micros) {
            std::pop_heap(slowest.begin(), slowest.end(), faster);
            slowest.back() = p;
            std::push_heap(slowest.begin(), slowest.end(), faster);
        }
    }
};

// Microseconds to deal one hand.
double DealBaseline(int rule) {
    return MicrosPerCall(rule, 20000, [] {
        WallReset();
        HandReset();
        WallDeal();
        WallReplaceFlowers();
        benchmark::DoNotOptimize(g_seats[0].hand[0]);
    });
}

void BM_HeadlessHands(benchmark::State &state) {
    const int rule = static_cast<int>(state.range(0));
    const double deal = DealBaseline(rule);
    CountingView view;
    const double perHand = MicrosPerHand(state, rule, view);
    state.counters["hands"] = static_cast<double>(view.hands);
    state.counters["hands_per_s"] = 1e6 / perHand;
    state.counters["us_per_hand"] = perHand;
    state.counters["hand_to_deal_ratio"] = perHand / deal;
}
BENCHMARK(BM_HeadlessHands)->Arg(0)->Arg(1)->ArgName("taiwan")->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_DecisionTime(benchmark::State &state) {
    const int rule = static_cast<int>(state.range(0));
    const double deal = DealBaseline(rule);
    CountingView view;
    TimingDecider timing;
    TableViewSet(&view);
    for (int s = 0; s < kSeats; ++s)
        SeatDeciderSet(s, &timing);
    // The first scoring of each rule set converts its pattern names to Big5 once per process: a start-up
    // cost, not a decision's, so one game of each is played before timing.
    for (int warm = 0; warm < 2; ++warm) {
        SetUpGame(warm, 1000000, 1);
        GameRun();
    }
    timing.times.clear();
    uint32_t seed = 1;
    for (auto _ : state) {
        SetUpGame(rule, seed++, 1);
        benchmark::DoNotOptimize(GameRun());
    }
    TableViewSet(nullptr);
    for (int s = 0; s < kSeats; ++s)
        SeatDeciderSet(s, nullptr);
    // The slowest positions again, each three times alone: the least of the three is the decision's cost.
    double slowestAlone = 0;
    for (const Position &p : timing.slowest) {
        double least = 1e12;
        for (int i = 0; i < 3; ++i)
            least = std::min(least, Decide(p));
        slowestAlone = std::max(slowestAlone, least);
    }
    std::vector<double> &t = timing.times;
    std::sort(t.begin(), t.end());
    const auto at = [&t](double q) { return t[std::min(t.size() - 1, static_cast<size_t>(q * t.size()))]; };
    state.counters["decisions"] = static_cast<double>(t.size());
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = slowestAlone;
    state.counters["max_as_read_us"] = t.back();
    state.counters["p99_to_deal_ratio"] = at(0.99) / deal;
    state.counters["max_to_deal_ratio"] = slowestAlone / deal;
}
BENCHMARK(BM_DecisionTime)->Arg(0)->Arg(1)->ArgName("taiwan")->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

BENCHMARK_MAIN();
