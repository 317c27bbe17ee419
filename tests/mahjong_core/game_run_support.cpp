/*
 * Sets up a whole game with four computer seats from one seed and runs it with a view attached.
 * Both random streams get the same seed, so the mode, the first dealer and the play that follows
 * come from the seed alone.
 */
#include "game_support.h"

#include "core_support.h"
#include "mahjong/core/game_driver.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/random.h"
#include "mahjong/core/turn.h"

int RunComputerGame(int ruleSet, uint32_t seed, TableView &view, int roundLimit) {
    ClearTable();
    RandomSeed(seed);
    RandomSeed2(seed);
    // The seed picks the mode by remainder, and venue and level take that same value.
    g_play.mode = SingleGameMode(static_cast<int>(seed % kSingleGameModes));
    g_play.venue = g_play.level = g_play.mode;
    g_play.ruleSet = static_cast<RuleSet>(ruleSet);
    g_play.basePoints = 1000;
    g_play.pointsPerTai = 500;
    g_play.minimumTai = 0;
    g_play.roundLimit = static_cast<uint8_t>(roundLimit);
    for (int s = 0; s < kSeats; ++s) {
        g_seats[s].controller = kControllerComputer;
        g_seats[s].screenSide = static_cast<uint8_t>(s);
        g_seats[s].money = 50000;
    }
    g_play.roundFirstDealer = g_play.dealer = static_cast<uint8_t>(Random() % 4);
    TurnSetSpeed(9);
    TableViewSet(&view);
    const int result = GameRun();
    // The view is detached once GameRun returns, because the caller's view may go out of scope
    // after this call.
    TableViewSet(nullptr);
    return result;
}
