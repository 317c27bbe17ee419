// The files of the default data set, with what the game needs of each: the completeness test loads
// every one of them through the game's own loaders and checks these counts. A generator that adds a
// file adds its row here.
#pragma once

#include <cstdint>

#include "resources/layout.h"

namespace assetgen {

enum class DataKind {
    kActionFile,   // "PCDATA01"
    kSoundArchive, // "HOVROM01"
    kWave,         // a plain wave file
    kFont,         // a headerless bitmap font of exactly `count` bytes
    kFace,         // the text surface's 16-pixel face
    kFilm,         // FLC or FLI
    kPicture,      // PCX, BMP or TGA by its extension
};

// An action the screens use: its number and the pictures it must have at least.
struct NeededAction {
    int number;
    int pictures;
};

struct DataFile {
    const char *path; // as the game names it, below the game directory
    DataKind kind;
    int count;    // action files: actions at least; sound archives: sounds exactly; fonts: bytes
    int palettes; // action files: palettes at least
    const NeededAction *actions;
    int actionCount;
};

// The common action file: the glyph tables' fonts, the countdown clock and its end, the sparkle.
constexpr NeededAction kCommonActions[] = {{0, 11},  {1, 11},  {11, 11}, {18, 11}, {20, 11},
                                           {19, 17}, {26, 17}, {16, 1},  {17, 1},  {27, 1}};

// The tile file: the per-view bodies and backs, the side backs, and the per-kind faces and side tiles.
constexpr NeededAction kMjActions[] = {{layout::mj::kUprightBodies, layout::mj::kViews},
                                       {layout::mj::kLyingBodies, layout::mj::kViews},
                                       {layout::mj::kLyingBackBodies, layout::mj::kViews},
                                       {layout::mj::kTopBacks, layout::mj::kViews},
                                       {layout::mj::kSideBacks, 2},
                                       {layout::mj::kUprightFaces, layout::mj::kKinds},
                                       {layout::mj::kLyingFaces, layout::mj::kKinds},
                                       {layout::mj::kSmallFaces, layout::mj::kKinds},
                                       {layout::mj::kRightLyingTiles, layout::mj::kKinds},
                                       {layout::mj::kLeftLyingTiles, layout::mj::kKinds}};

constexpr DataFile kDataSet[] = {
    {"system\\common.rom", DataKind::kActionFile, 28, 9, kCommonActions,
     sizeof kCommonActions / sizeof kCommonActions[0]},
    {"menu\\snd_all.rom", DataKind::kSoundArchive, 16, 0, nullptr, 0},
    {"system\\font_a24.rom", DataKind::kFont, 256 * 48, 0, nullptr, 0},
    {"system\\font_e24.rom", DataKind::kFont, 3 * 157 * 72, 0, nullptr, 0},
    {"system\\font_l24.rom", DataKind::kFont, 91 * 157 * 72, 0, nullptr, 0},
    {"system\\face16.rom", DataKind::kFace, 0, 0, nullptr, 0},
    {layout::mj::kFile, DataKind::kActionFile, layout::mj::kActions, layout::mj::kPalettes, kMjActions,
     sizeof kMjActions / sizeof kMjActions[0]},
};

} // namespace assetgen
