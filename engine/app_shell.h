// The application shell: single instance, the main window and its procedure, start-up and the
// full-screen switch. The program composes itself here: AppMain is handed what to run (the game
// body, the match client's poll and socket events, seeding) and calls nothing above
// the engine by name.
//
// After start-up the shell hands control to the game body; every screen then runs its own loop around
// FrameStep (engine/frame_step.h). Fatal errors and shut-down are in engine/fatal_error.h.
#pragma once

#include <cstdint>

#include "engine/fatal_error.h"
#include "engine/frame_step.h"
#include "platform/messages.h"
#include "platform/window.h"

// What the program runs inside the shell. Every entry may be null: nothing is run or called there.
struct AppParts {
    int (*gameMain)() = nullptr;                                         // the game body, once the window is up
    void (*netPoll)() = nullptr;                                         // first in every frame update
    void (*netSocketEvent)(uintptr_t wparam, intptr_t lparam) = nullptr; // a socket's event message
    int (*randomReseed)() = nullptr;                                     // seeding, during start-up
};

// The program entry with the platform configuration read at start: 0 when another copy runs (no
// window is opened); otherwise never returns (shut-down ends the process with exit code 3).
int AppMain(const AppParts &parts, const plat::Config &config);

// 1 when another copy holds the single-instance lock.
int SingleInstanceCheck();
// Creates, places and shows the main window; AppInit runs while the window is created.
void MainWindowCreate();
plat::LResult MainWndProc(plat::Hwnd window, uint32_t message, plat::WParam wparam, plat::LParam lparam);
// Start-up of the engine, run for the window's create message. A failure sets the quit flag.
void AppInit(plat::Hwnd window);
// Switches between full screen and the window; a refused full screen stays windowed.
void ToggleFullScreen();
