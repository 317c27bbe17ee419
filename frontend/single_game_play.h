// A single game at the table with the local player at the mouse: the play screen's view, the human turn
// controls on the local seat and the in-play menu (saving into the settings' slots, loading one, the
// options written to the settings), around SingleGameStart. The set-up screen runs it after its start
// button; the resume of a single-game slot runs it with the resume flag set.
#pragma once

// The player at the table, for every mode that seats a person (the single game, the king ladder, the
// story, a network match): the in-play menu's hooks (options in the settings, the settings' save slots,
// the main flow's state) and the human turn controls on `localSeat`. Install after the table view is up
// and remove before it goes; Remove puts the computer player back on the seat. In a match the menu's
// save and load pages do nothing (the menu checks that itself).
void PlayerAtTableInstall(int localSeat);
void PlayerAtTableRemove();

// Runs the game to its end, or until the in-play menu leaves it or loads a slot (the flow state then
// says where to go); returns SingleGameStart's result.
int SingleGamePlay();
