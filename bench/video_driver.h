// The SDL video driver a benchmark of the player's window runs on: the display's when one opens (under
// X, Xvfb will do), else SDL's dummy driver, which sends nothing to a screen. Call before anything
// opens SDL's video; the benchmark prints the name it returns, so a run says what it timed.
#pragma once

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/window.h"

namespace bench {

inline bool Set(const char *name) {
    const char *v = std::getenv(name);
    return v != nullptr && *v != '\0';
}

inline std::string ChooseVideoDriver() {
    if (!Set("SDL_VIDEODRIVER") && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return "none";
    }
    std::string name = SDL_GetCurrentVideoDriver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return name;
}

// plat::Init for a benchmark that starts the back end again and again in one process: SDL's x11 driver
// now and then refuses such a start (about one in fifty under Xvfb) where the next one is taken, so a
// refused start is tried again a few times before the benchmark gives up. The back end tries only
// drivers that show a window, so a refused start never times SDL's offscreen driver instead.
inline bool InitPlatform(const plat::Config &config, std::string *error) {
    for (int attempt = 0; attempt < 10; ++attempt)
        if (plat::Init(config, error)) return true;
    return false;
}

// The line a benchmark prints first.
inline std::string VideoDriverLine(const std::string &driver) {
    return "the player's window timed on SDL's '" + driver + "' video driver" +
           (driver == "dummy" ? " (no display found: a fallback that sends nothing to a screen)" : "");
}

} // namespace bench
