// How the program's on/off environment switches read. Every part of the platform layer that looks at
// MJ_HEADLESS must agree, or a headless window could run on the real clock and a real sound device.
#pragma once

#include <cstdlib>
#include <cstring>

namespace plat {

// A switch is on when it is set, not empty and not "0".
inline bool EnvironmentSwitch(const char *name) {
    const char *v = std::getenv(name);
    return v != nullptr && *v != '\0' && std::strcmp(v, "0") != 0;
}

} // namespace plat
