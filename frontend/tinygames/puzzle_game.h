// The puzzle game's screen: nine levels of sliding pictures against a time bar, the preview and the
// class label, slides that glide, the level clear with its count-up, the time-out replay of the same
// picture, pause and exit, and the best score kept in the settings. The rules live in puzzle_model.h;
// the banners it shares with the other games in tiny_banners.h.
//
// A puzzle picture that is not 420 x 420 is shown and cut as if scaled to 420 x 420 (and the game says
// so on stderr), so the tiles never read outside the picture.
#pragma once

#include "frontend/tinygames/puzzle_model.h"

// The whole game (tiny game 1).
void PuzzleRun();
// The running level's grid, for walkthroughs to steer by.
const puzzle::Grid &PuzzleGrid();
// For walkthroughs: lays the running level's tiles one slide from solved (the gap just left of the
// last cell, the last-but-one tile in the last cell), shown where they lie, so that a test finishes a
// level with the click a player's last move is.
void PuzzleArrangeOneSlideFromSolved();
