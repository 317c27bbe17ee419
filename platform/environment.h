// The one reader of the program's environment: every MJ_* switch (docs/environment.md) is read and
// checked here, once at start, into a plat::Config that the program hands on: the platform layer takes
// its part through plat::Init, the rules core its seed, the game driver its ranking print. Platform
// modules read that configuration, never the environment.
//
// Before Init (tests that use a piece of the platform layer alone) the configuration is the
// environment's, read once. The desktop's own directories ($XDG_CONFIG_HOME, $HOME) are looked up
// when asked, since tests and users may move them while the program runs.
#pragma once

#include <string>

#include "platform/window.h"

namespace plat {

// A switch is on when it is set, not empty and not "0". Every on/off switch reads through this, so
// the window, the clock and the sound agree on MJ_HEADLESS.
bool EnvironmentSwitch(const char *name);

// The configuration the environment gives (malformed values leave their defaults), read once.
const Config &EnvironmentConfig();

// The base of the desktop's configuration directories: $XDG_CONFIG_HOME when absolute, else
// $HOME/.config, else /tmp.
std::string ConfigHome();

} // namespace plat
