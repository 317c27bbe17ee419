// The dice game's screen: the isometric board with its obstacles and the target's ghost, the die
// rolling cell by cell with its animations and sounds, mouse and keys, the time bar, the stage clear
// with its count-up, the time-out replay with a new walk, pause and exit, the zoom title after the
// ninth stage, and the best score kept in the settings. The rules live in dice_model.h.
//
// The time-out banner is the shared TinyGameEndShow, so the dice game and the others drop the same
// banner the same way. A click mask that is not 104 x 52 bytes of an 8-bit picture is not read: a
// click then takes the cell whose box it hits first.
#pragma once

#include "frontend/tinygames/dice_model.h"

// The whole game (tiny game 2).
void DiceGameRun();
// The running stage's board, for walkthroughs to steer by.
const dice::Board &DiceGameBoard();
