/*
 * Prints a finished game's ranking on standard output, one line per seat, under a heading that
 * names the rule set.
 */
#include "mahjong/ranking_print.h"

#include <cstdio>

#include "mahjong/core/play_state.h"

void RankingPrint(const GameRanking &r) {
    // The rule set is read from the live play state, not the ranking, and any set other than
    // Taiwan prints as Hong Kong.
    std::printf("final ranking (%s rules):\n", g_play.ruleSet == kRuleTaiwan ? "Taiwan" : "Hong Kong");
    for (int i = 0; i < kSeats; ++i)
        std::printf("  %d. seat %d  money %d\n", i + 1, r.seat[i], r.money[i]);
    std::fflush(stdout);
}
