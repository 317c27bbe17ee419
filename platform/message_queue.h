// The message queue: what the window system does for our windows.
//
// - Windows are procedures registered under a handle; DispatchMessage calls the target's procedure.
//   Dispatch is re-entrant: the message is removed before its handler runs and no lock is held
//   meanwhile, so a handler may run a whole nested screen loop.
// - PeekMessage first moves the back end's pending events into the queue, then removes at most one
//   message. It never blocks. PostMessage may be called from any thread.
// - Raw input from the back ends (or the headless input script) is turned into messages here:
//   successive mouse moves merge into the last queued move; double-clicks are made here (a press of
//   the same button within 500 ms and a 4 x 4 pixel box of the previous press becomes a double-click
//   message, which consumes the pair); while Alt is held every key arrives as a system key, so
//   Alt+Enter toggles full screen and Alt+F4 closes (through DefWindowProc) and neither reaches the
//   game's key state.
#pragma once

#include <cstdint>

#include "platform/messages.h"

namespace plat {

constexpr uint32_t kDoubleClickMs = 500;
constexpr int kDoubleClickBox = 2; // pixels either side of the first press

// Registers a window procedure; returns its handle.
Hwnd RegisterWindowProc(WndProc proc);
// The window that keyboard and mouse input goes to (the main window).
void SetInputWindow(Hwnd window);
Hwnd InputWindow();

bool PeekMessage(Msg *out);
void TranslateMessage(const Msg &msg);
LResult DispatchMessage(const Msg &msg);
// Thread-safe; false when the window does not exist.
bool PostMessage(Hwnd window, uint32_t message, WParam wparam, LParam lparam);
LResult SendMessage(Hwnd window, uint32_t message, WParam wparam, LParam lparam);
// The default handling: Alt+F4 posts a close; everything else does nothing.
LResult DefWindowProc(Hwnd window, uint32_t message, WParam wparam, LParam lparam);
// Messages waiting (tests).
int QueuedMessageCount();
// Forgets every window, queued message and input state (Init and tests).
void ResetMessageQueue();

// Raw input from the back ends. Scan codes are keyboard set 1 (8 bits) with the extended flag apart.
void InputKey(int scanCode, bool extended, bool down, bool repeat);
void InputMouseMove(int x, int y);
// button 0 left, 1 right. `ageMs`: how long ago the window system took the press or release (events
// wait in its queue while the game is busy and pumps nothing): a double-click is judged by when the
// presses were made, not by when the game came to read them.
void InputMouseButton(int button, bool down, int x, int y, uint32_t ageMs = 0);
void InputClose();
void InputPaint();
void InputMoved(int x, int y);

// The virtual-key code of a set-1 scan code (0 when it has none we care about).
uint32_t VirtualKeyOfScanCode(int scanCode, bool extended);

} // namespace plat
