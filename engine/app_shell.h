// The application shell: single instance, the main window and its procedure, start-up, the frame
// step that every screen loop calls, fatal errors and shut-down.
#pragma once

#include <cstdint>

// Ends the program: logs the message to stderr, keeps the last picture animating until a left
// double-click or close (at once in headless runs), then shuts down with exit code 3. Guarded
// against re-entry.
[[noreturn]] void FatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Debug text hook; draws nothing in this system.
void DebugPrint(int x, int y, uint16_t colour, const char* text);

// Releases the engine and ends the process with exit code 3.
[[noreturn]] void AppShutdown();
