// The assets every screen shares, loaded once by the main flow and valid for the whole run: the common
// sound bank ("menu\snd_all.rom", played through CommonSoundPlay by the names of
// resources/common_sounds.h) and the common action group
// ("system\common.rom") with its seven glyph tables, the digit pictures that number displays draw with.
//
// The file names and the tables' layout are the data set's (resources/common_files.h). Each table
// carries its count, so a display never reads a picture past the end of its table.
//
// A missing common action file leaves the group handle -1 and the tables empty (count 0): number
// displays then draw nothing. A damaged one is refused by the loader.
#pragma once

#include <cstdint>
#include <string>

#include "resources/common_files.h"

struct Image;

struct GlyphTable {
    Image *picture[kGlyphTableMax];
    int count; // pictures held; 0 while the group is not loaded
};

struct CommonAssets {
    int32_t soundBase;   // index of the bank's first sound; -1 when the bank is missing
    int32_t actionGroup; // the common action group; -1 when not loaded
    GlyphTable glyphs[kGlyphTables];
    int32_t memorySavePoint; // taken before loading, returned on free
    int32_t soundMark;
};

extern CommonAssets g_commonAssets;

// Takes a memory save point and a sound mark, loads the bank (and hands its base to the common sound
// calls) and the action group, and fills the glyph tables. `baseDir` ends in '/'.
void CommonAssetsLoad(const std::string &baseDir);

// Frees the action group, returns to the memory save point and releases the sounds since the mark.
// The common sounds are silent afterwards.
void CommonAssetsFree();
