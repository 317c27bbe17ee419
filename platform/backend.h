// The interface between the platform layer's front (window.cpp, message_queue.cpp) and its two back
// ends. Internal to platform/.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

namespace plat {

class Backend {
public:
    virtual ~Backend() = default;
    // Moves pending operating-system (or scripted) events into the message queue.
    virtual void PumpEvents() = 0;
    virtual void DesktopSize(int *width, int *height) = 0;
    virtual bool CreateWindow(const char *title, int width, int height, bool decorated) = 0;
    virtual Rect WindowRect() = 0;
    virtual Rect ClientRect() = 0;
    virtual void PlaceWindow(int x, int y, int width, int height, bool decorated, bool topmost) = 0;
    virtual void ShowWindow() = 0;
    // Shows one top-down 800 x 600 x1r5g5b5 picture, converting it (ConvertX1r5g5b5) on the way.
    // False when nothing was sent to the display (the window already shows that picture).
    virtual bool Show(const uint16_t *pixels) = 0;
    // The last picture shown as 0xFFRRGGBB pixels, where the back end keeps it (headless).
    virtual const std::vector<uint32_t> *Frame() const { return nullptr; }
    virtual int SetFullScreen() = 0;
    virtual void RestoreMode() = 0;
    virtual void CursorPos(int *x, int *y) = 0;
    // Called after every present with the pass count (headless: frame dumps and the watchdog).
    virtual void AfterPresent(uint64_t passes) { (void)passes; }
    // True when the back end runs on the real clock and an idle pump may yield the processor.
    virtual bool RealTime() const = 0;
};

std::unique_ptr<Backend> MakeSdlBackend(const Config &config, std::string *error);
std::unique_ptr<Backend> MakeHeadlessBackend(const Config &config, std::string *error);

// The back end in use (null before Init).
Backend *CurrentBackend();

} // namespace plat
