// Writes "system\common.rom" into the game directory.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/assetgen/common_rom.h"
#include "tools/assetgen/generator.h"

MJ_ASSET_GENERATOR(common_rom) {
    const std::string path = gameDir + "system/common.rom";
    if (!mjw::SaveFile(path, assetgen::CommonRomBytes())) {
        std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}
