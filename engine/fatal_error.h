// Fatal errors and shut-down: the one way the engine ends the program on a broken invariant or a bad
// data file, and the release of the engine at the end of every run.
#pragma once

#include <cstdint>
#include <string>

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

// Test seam: while set, AppShutdown releases the engine as usual and then calls the hook instead of
// ending the process, so a test can run the whole program in-process. The hook must not return
// (ThrowAppShutdown throws AppShutdownCaught). The next AppMain may start the engine again.
struct AppShutdownCaught {};
using AppShutdownHook = void (*)();
void SetAppShutdownHook(AppShutdownHook hook);
[[noreturn]] void ThrowAppShutdown();
