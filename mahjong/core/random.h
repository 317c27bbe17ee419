// The game's random generator: the classic 15-bit linear congruential formula, so that a run repeats
// from its seed. Every random choice of the game draws from it and reduces the value with %.
// Presentation-only randomness may use the second stream so it does not disturb the game's.
#pragma once

#include <cstdint>

constexpr int kRandomMax = 0x7FFF;

// Seeds the game stream.
void RandomSeed(uint32_t seed);
// Seeds the game stream from the clock in whole seconds, or from the fixed seed when one is given;
// returns the seed used.
int RandomReseed();
// Gives (or with `fixed` false, takes back) the seed RandomReseed uses instead of the clock. The
// program hands in MJ_SEED here, read and checked with the other switches at start.
void RandomFixSeed(bool fixed, uint32_t seed);
// The next value of the game stream, 0..32767.
int Random();

// The presentation stream (sparkles, shakes and the like).
void RandomSeed2(uint32_t seed);
int Random2();
