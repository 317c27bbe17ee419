// Shared between the scoring core and the two pattern runners.
#pragma once

#include "mahjong/core/scoring.h"

namespace score_detail {

extern ScoreWork g_work;

// Chows taken greedily from counts over kinds 0-26 (lowest tiles into out); returns how many.
int GreedyChows(KindCounts counts, Tile *out, int max);
// The melded chows of the winner plus the greedy chows of the hand remainder (lowest tiles), the melded ones
// first (how many in *melded, when given).
int SetChows(Tile *out, int max, int *melded = nullptr);
// Single-wait test: HandWaitsAny of the winner's slots 0-15, asked at most once per scoring.
int WaitsOfWinner();
bool AnyFlower(int seat);
// The dragon rows of a rule set's table.
struct DragonRows {
    int white, green, red, little, big;
};
// The dragons: a white, a green and a red pong, or little three dragons (two pongs and the third as the
// pair), or big three dragons (all three pongs), the last two taking the place of the single dragon rows.
void ScoreDragons(uint8_t *f, const KindCounts &all, const DragonRows &rows);
// The four winds, in flag rows that differ by rule set: all four as pongs sets row `big`, three as pongs
// with the fourth as the pair row `little`. Either one clears the round and seat wind rows it takes
// the place of.
void ScoreFourWinds(uint8_t *f, const KindCounts &all, int little, int big, int roundWind, int seatWind);
// Heavenly and earthly ready: ready while the first go-round lasts, or declared right after the seat's
// first discard in it.
bool ReadyInFirstGoRound();
// The statistics tally that ends a scoring, unless it is a trial.
void ScoreTally();

} // namespace score_detail
