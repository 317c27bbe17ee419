// The ending credits: credit lines rising from the bottom of the screen, pictures drifting in from the
// right along a white line, the top and bottom of the screen darkened. They end when the last line
// has stood for 150 frames, on a left click or when the program quits. Run after a ranking insert and
// by a hidden key sequence on the home menu.
#pragma once

// flag non-zero: the flow state is the home menu afterwards; zero: the opening.
void EndingScreen(int flag);

// The hidden key sequence's effect: on the home menu, pauses the screen and its music, shows the
// credits and carries on where it was.
void EndingFromHomeMenu();

// The home menu's music while it runs (-1 otherwise), which the credits from the home menu pause.
extern int g_menuMusic;
