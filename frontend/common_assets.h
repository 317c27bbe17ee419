// The assets every screen shares, loaded once by the main flow and valid for the whole run: the common
// sound bank ("menu\snd_all.rom", played through CommonSoundPlay by index) and the common action group
// ("system\common.rom") with its seven glyph tables, the digit pictures that number displays draw with.
//
// Tables 0-4 hold pictures 0-10 (digits 0-9 and one sign) of actions 0, 1, 11, 18 and 20; tables 5 and
// 6 hold pictures 0-16 (digits, a separator and six symbols) of actions 19 and 26. Each table carries
// its count, so a display never reads a picture past the end of its table.
//
// A missing common action file leaves the group handle -1 and the tables empty (count 0): number
// displays then draw nothing. A damaged one is refused by the loader.
#pragma once

#include <cstdint>
#include <string>

struct Image;

constexpr int kGlyphTables = 7;
constexpr int kGlyphTableMax = 17;
// The common action each table takes its pictures from, and how many.
constexpr int kGlyphTableAction[kGlyphTables] = {0, 1, 11, 18, 20, 19, 26};
constexpr int kGlyphTableCount[kGlyphTables] = {11, 11, 11, 11, 11, 17, 17};

struct GlyphTable {
    Image *picture[kGlyphTableMax];
    int count; // pictures held; 0 while the group is not loaded
};

struct CommonAssets {
    int32_t soundBase;   // index of common sound 0; -1 when the bank is missing
    int32_t actionGroup; // the common action group; -1 when not loaded
    GlyphTable glyphs[kGlyphTables];
    int32_t memorySavePoint; // taken before loading, returned on free
    int32_t soundMark;
};

extern CommonAssets g_commonAssets;

constexpr const char kCommonSoundFile[] = "menu/snd_all.rom";
constexpr const char kCommonActionFile[] = "system/common.rom";

// Takes a memory save point and a sound mark, loads the bank (and hands its base to the common sound
// calls) and the action group, and fills the glyph tables. `baseDir` ends in '/'.
void CommonAssetsLoad(const std::string &baseDir);

// Frees the action group, returns to the memory save point and releases the sounds since the mark.
// The common sounds are silent afterwards.
void CommonAssetsFree();
