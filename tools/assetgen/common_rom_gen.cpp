// Writes "system\common.rom" into the game directory.
#include "resources/common_files.h"
#include "tools/assetgen/common_rom.h"
#include "tools/assetgen/generator.h"

MJ_ASSET_GENERATOR(common_rom) { return assetgen::CommonRom().Save(gameDir, kCommonActionFile); }
