// The application shell: single instance, the main window and its procedure, start-up, the frame
// step that every screen loop calls, fatal errors and shut-down.
//
// There is no central loop: after start-up the shell hands control to the main flow (GameMain), and
// every screen runs its own loop around FrameStep, which ends when the screen's own condition holds,
// when the flow state changes or when the quit flag is 1.
#pragma once

#include <cstdint>
#include <string>

#include "platform/messages.h"
#include "platform/window.h"

// The shell's globals, alive for the whole run.
struct AppGlobals {
    int lineHeight;        // text metrics: height plus external leading
    plat::Hwnd mainWindow; // the one main window
    int windowedDecorated; // 1: caption and system menu; 0: pop-up (chosen at creation)
    int windowedWidth;     // outer size that gives an 800 x 600 client area
    int windowedHeight;
    int aveCharWidth;          // text metrics: average character width
    int fullScreen;            // 1 while the display shows the game full screen
    int windowedX, windowedY;  // outer position that centres the client area on the desktop
    int frameTimer;            // the 30 Hz frame timer
    int quit;                  // 1: every loop must end
    std::string gameDirectory; // current directory at start, always ending in '/'
};

extern AppGlobals g_app;

// The program entry: 0 when another copy runs (no window is opened); otherwise never returns
// (shut-down ends the process with exit code 3).
int AppMain();
// The same with the platform configuration given (tests) instead of read from the environment.
int AppMain(const plat::Config &config);

// 1 when another copy holds the single-instance lock.
int SingleInstanceCheck();
// Creates, places and shows the main window; AppInit runs while the window is created.
void MainWindowCreate();
plat::LResult MainWndProc(plat::Hwnd window, uint32_t message, plat::WParam wparam, plat::LParam lparam);
// Start-up of the engine, run for the window's create message. A failure sets the quit flag.
void AppInit(plat::Hwnd window);
// Switches between full screen and the window; a refused full screen stays windowed.
void ToggleFullScreen();
// Removes and dispatches at most one waiting message.
void PumpMessage();
// One update of the engine state and one drawing of the display list; 1 when the frame timer fired.
int FrameUpdate();
// FrameUpdate, PumpMessage, ScreenPresent; returns what FrameUpdate returned.
int FrameStep();
// Ticks the timers and pumps a message a round until the frame timer fires, then presents once.
void FrameWait();

// Ends the program: logs the message to stderr, keeps the last picture animating until a left
// double-click or close (at once in headless runs), then shuts down with exit code 3. A fatal error
// raised while an earlier one waits goes straight to shut-down.
[[noreturn]] void FatalError(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Debug text hook; draws nothing in this system.
void DebugPrint(int x, int y, uint16_t colour, const char *text);

// Releases the engine and ends the process with exit code 3.
[[noreturn]] void AppShutdown();

// Test seam: while a hook is set, FatalError formats its message and hands it to the hook instead of
// taking the shut-down path. The hook must not return (ThrowFatalError throws FatalErrorCaught).
struct FatalErrorCaught {
    std::string message; // the formatted message, Big5 as given
};
using FatalErrorHook = void (*)(const char *message);
void SetFatalErrorHook(FatalErrorHook hook);
[[noreturn]] void ThrowFatalError(const char *message);
