// The who game's screen: the choice of 13- or 16-tile hands, a one-suit hand shown as a fan, the nine
// candidates the player marks, the OK button shown while exactly n are marked, the answer reveal, the
// count-up, the time-out banner, pause and exit, the zoom title after the last round, and the best
// score kept in the settings. The rules live in who_model.h.
//
// Marker row 2 of each candidate shows either the right mark (action 6) or the wrong mark (action 7),
// so the "two marker rows" and the three marks agree: row 1 is the wait marker (action 5).
#pragma once

#include "frontend/tinygames/who_model.h"

// The whole game (tiny game 3).
void WhoGameRun();
// The running round's deal and marks, for walkthroughs to steer by.
const who::Deal &WhoGameDeal();
const who::Marks &WhoGameMarks();
