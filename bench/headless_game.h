// Shared by the game benchmarks. SetUpGame: the table of a headless game: stakes 1000 / 500, four wind rounds, every
// seat with 50,000, venue and level from the seed (0-3), the given controller in every seat, full speed.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "mahjong/core/game_driver.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/random.h"
#include "mahjong/core/table_view.h"
#include "mahjong/core/turn.h"
#include "mahjong/core/wall.h"

inline void SetUpGame(int rule, uint32_t seed, int controller) {
    g_play = PlayState{};
    for (Seat &s : g_seats)
        s = Seat{};
    RandomSeed(seed);
    g_play.mode = SingleGameMode(static_cast<int>(seed % kSingleGameModes));
    g_play.venue = g_play.level = g_play.mode;
    g_play.ruleSet = static_cast<RuleSet>(rule);
    g_play.basePoints = 1000;
    g_play.pointsPerTai = 500;
    g_play.roundLimit = 4;
    for (int s = 0; s < kSeats; ++s) {
        g_seats[s].controller = static_cast<Controller>(controller);
        g_seats[s].screenSide = static_cast<uint8_t>(s);
        g_seats[s].money = 50000;
    }
    g_play.roundFirstDealer = g_play.dealer = static_cast<uint8_t>(Random() % 4);
    TurnSetSpeed(9);
}

// Microseconds per call of body(), over n calls after seeding the game stream with 1 under the rule set.
template <class Body> double MicrosPerCall(int rule, int n, Body body) {
    WallSetRule(rule);
    RandomSeed(1);
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i)
        body();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / n;
}

// Plays one headless game of computer seats per benchmark iteration (seeds 1, 2 ...) with the view set;
// microseconds per hand, the view counting the hands in its `hands`.
template <class View> double MicrosPerHand(benchmark::State &state, int rule, View &view) {
    TableViewSet(&view);
    uint32_t seed = 1;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        SetUpGame(rule, seed++, 0);
        benchmark::DoNotOptimize(GameRun());
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    TableViewSet(nullptr);
    return us / static_cast<double>(view.hands);
}
