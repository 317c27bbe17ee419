// Showing 800 x 600 pictures in an SDL window on an X display through a shared-memory image, on a
// connection of our own, without waiting for the server: a present converts into the image and asks
// the server to copy the rows that changed, and only the next present waits (if the server is still
// copying) before it writes the image again. At 60 passes a second that wait is over long before, so the
// server's copy costs the game's loop nothing. Internal to platform/.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/shown_frame.h"

struct SDL_Window;

namespace plat {

class X11ShmWindow {
public:
    // Null when the window is not on an X display, the display has no shared memory (a remote one), or
    // its pixels are not 32-bit XRGB.
    static std::unique_ptr<X11ShmWindow> Open(SDL_Window *window);
    virtual ~X11ShmWindow() = default;

    // Waits until the server has taken the image sent last, so it may be written again.
    virtual void WaitIdle() = 0;
    // Row y of the image (800 pixels 0xFFRRGGBB); write only between WaitIdle and Send.
    virtual uint32_t *Row(int y) = 0;
    // Asks the server to copy rows first .. first + count - 1 of each run to the window and returns at
    // once.
    virtual void Send(const ShownFrame::Run *runs, int count) = 0;
};

} // namespace plat
