#include "mahjong/core/random.h"

#include <ctime>

namespace {
uint32_t g_state = 1;
uint32_t g_state2 = 1;
bool g_fixed = false;
uint32_t g_fixedSeed = 0;

int Step(uint32_t &state) {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}
} // namespace

void RandomSeed(uint32_t seed) { g_state = seed; }

void RandomFixSeed(bool fixed, uint32_t seed) {
    g_fixed = fixed;
    g_fixedSeed = seed;
}

int RandomReseed() {
    const uint32_t seed = g_fixed ? g_fixedSeed : static_cast<uint32_t>(std::time(nullptr));
    RandomSeed(seed);
    return static_cast<int>(seed);
}

int Random() { return Step(g_state); }

void RandomSeed2(uint32_t seed) { g_state2 = seed; }

int Random2() { return Step(g_state2); }
