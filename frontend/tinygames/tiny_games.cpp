/*
 * Indexes a constant table of game entry points by menu item after a range check, so an item
 * outside 0..3 calls nothing.
 */
#include "frontend/tinygames/tiny_games.h"

#include "frontend/tinygames/dice_game.h"
#include "frontend/tinygames/puzzle_game.h"
#include "frontend/tinygames/stone_game.h"
#include "frontend/tinygames/who_game.h"

void (*const g_tinyGames[kTinyGames])() = {StoneGameRun, PuzzleRun, DiceGameRun, WhoGameRun};

void TinyGameRun(int item) {
    if (item >= 0 && item < kTinyGames) g_tinyGames[item]();
}
