/*
 * Two separate streams share one linear congruential step; the fixed-seed switch only changes what
 * RandomReseed feeds the game stream.
 */
#include "mahjong/core/random.h"

#include <ctime>

namespace {
uint32_t s_state = 1;
uint32_t s_state2 = 1;
bool s_fixed = false;
uint32_t s_fixedSeed = 0;

// Advances the state in place and returns bits 16 to 30 of it.
int Step(uint32_t &state) {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}
} // namespace

void RandomSeed(uint32_t seed) { s_state = seed; }

void RandomFixSeed(bool fixed, uint32_t seed) {
    s_fixed = fixed;
    s_fixedSeed = seed;
}

int RandomReseed() {
    const uint32_t seed = s_fixed ? s_fixedSeed : static_cast<uint32_t>(std::time(nullptr));
    RandomSeed(seed);
    return static_cast<int>(seed);
}

int Random() { return Step(s_state); }

void RandomSeed2(uint32_t seed) { s_state2 = seed; }

int Random2() { return Step(s_state2); }
