// The frame step that every screen loop calls, and the shell's globals those loops read: the quit
// flag, the frame timer, the main window and the game directory.
//
// There is no central loop: every screen runs its own loop around FrameStep, which ends when the
// screen's own condition holds, when the flow state changes or when the quit flag is 1.
#pragma once

#include <string>

#include "platform/messages.h"

// The shell's globals, alive for the whole run.
struct AppGlobals {
    plat::Hwnd mainWindow; // the one main window
    int windowedDecorated; // 1: caption and system menu; 0: pop-up (chosen at creation)
    int windowedWidth;     // outer size that gives an 800 x 600 client area
    int windowedHeight;
    int fullScreen;            // 1 while the display shows the game full screen
    int windowedX, windowedY;  // outer position that centres the client area on the desktop
    int frameTimer;            // the 30 Hz frame timer
    int quit;                  // 1: every loop must end
    std::string gameDirectory; // current directory at start, always ending in '/'
};

extern AppGlobals g_app;

// Removes and dispatches at most one waiting message.
void PumpMessage();
// One update of the engine state and one drawing of the display list; 1 when the frame timer fired.
int FrameUpdate();
// FrameUpdate, PumpMessage, ScreenPresent; returns what FrameUpdate returned.
int FrameStep();
// Ticks the timers and pumps a message a round until the frame timer fires, then presents once.
void FrameWait();

// What FrameUpdate polls first on every update (the program installs the match client's poll through
// AppMain); nullptr polls nothing.
void FrameSetPoll(void (*poll)());
