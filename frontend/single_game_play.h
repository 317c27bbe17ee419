// A single game at the table with the local player at the mouse: the play screen's view, the human turn
// controls on the local seat and the in-play menu (saving into the settings' slots, loading one, the
// options written to the settings), around SingleGameStart. The set-up screen runs it after its start
// button; the resume of a single-game slot runs it with the resume flag set.
#pragma once

// Runs the game to its end, or until the in-play menu leaves it or loads a slot (the flow state then
// says where to go); returns SingleGameStart's result.
int SingleGamePlay();
