// The king ladder's screens: the stage map of the main menu (KingSelect) and the run itself (KingPlay,
// flow state 5): six one-round matches against the computer on a map of six stages; the player must
// finish in the top two (the last stage: first) to move on, a failed stage is played again, and the
// run total of the player's money at the passed stages goes into ranking column 0 when the sixth stage
// is won. The rules of the run are in king_model.h.
//
// Resuming a run from a save slot restores the table from the slot and skips the stage's set-up,
// except for what belongs to the ladder itself: no network, one round, the local seat 0 and the
// stage's music. A slot whose run fields are out of range resumes nothing (the resume flag is cleared
// and the run does not start).
#pragma once

#include <cstdint>

// The stage map from the main menu: 1 to play, 0 to go back.
int KingSelect();
// The whole ladder (flow state 5); returns when the run is over, left or the program quits.
void KingPlay();
// Writes the run's fields (the stages' roles, the stage, the total) into a save slot; SaveSlotWrite
// calls it for the king ladder's game mode.
void KingSave(uint8_t *slot);
