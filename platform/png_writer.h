// Writes 0x??RRGGBB pictures as 8-bit RGB PNG files (frame capture).
#pragma once

#include <cstdint>
#include <string>

namespace plat {

bool WritePng(const std::string &path, const uint32_t *argb, int width, int height, std::string *error);

} // namespace plat
