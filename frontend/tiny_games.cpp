/*
 * Runs a tiny game by its number through a table of run functions; a number outside the table does
 * nothing.
 */
#include "frontend/tiny_games.h"

#include "frontend/dice_game.h"
#include "frontend/puzzle_game.h"
#include "frontend/stone_game.h"
#include "frontend/who_game.h"

void (*const g_tinyGames[kTinyGames])() = {StoneGameRun, PuzzleRun, DiceGameRun, WhoGameRun};

void TinyGameRun(int item) {
    if (item >= 0 && item < kTinyGames) g_tinyGames[item]();
}
