// The data set generator's registry: every module that writes part of the default data set
// registers one generator under a name; main runs them all in name order into the game directory.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "tools/writers/byte_writer.h"

namespace assetgen {

// A generator writes its files below gameDir (which ends in '/'); it returns false after printing
// what went wrong.
using Generator = std::function<bool(const std::string &gameDir)>;

bool Register(const char *name, Generator fn);

// Writes one file of the data set (parent directories made); false after printing why it could not.
inline bool SaveDataFile(const std::string &path, const mjw::Bytes &bytes) {
    if (mjw::SaveFile(path, bytes)) return true;
    std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
}

} // namespace assetgen

// Registers a generator from a module of its own: MJ_ASSET_GENERATOR(fonts) { ...; return true; }
#define MJ_ASSET_GENERATOR(name)                                                                                       \
    static bool AssetGenerator_##name(const std::string &gameDir);                                                     \
    static const bool kAssetGeneratorRegistered_##name = assetgen::Register(#name, AssetGenerator_##name);             \
    static bool AssetGenerator_##name(const std::string &gameDir)
