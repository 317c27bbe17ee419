// The stone game's screen: the well with its stones, the falling column and its preview, the fall
// timer by level, keys and mouse, the clear pass shown flash by flash, the chain signs, the level rise,
// pause and exit, game over with the zoom title, and the best score kept in the settings. The rules
// live in stone_model.h.
//
// Choices made:
// - The level display shows the level counted from 1 ("1" at the start, "2" after the first rise).
// - The mouse steers the column toward the column under the pointer after a move; the target is
//   forgotten once the column reaches it or a key moves the column, so keys and mouse do not fight.
// - Input never replaces a landing, a game over or a drop already under way.
#pragma once

#include "frontend/tinygames/stone_model.h"

// The whole game (tiny game 0).
void StoneGameRun();
// The running game's model and command, for walkthroughs to steer by.
const stone::Model &StoneGameModel();
int StoneGameCommand();
