// The data set's shared files and the layout of their glyph tables, for the game and the generator
// alike: the common sound bank and the common action group ("system\common.rom"), whose seven glyph
// tables are the digit pictures that number displays draw with.
//
// Tables 0-4 hold pictures 0-10 (digits 0-9 and one sign) of actions 0, 1, 11, 18 and 20; tables 5 and
// 6 hold pictures 0-16 (digits, a separator and six symbols) of actions 19 and 26.
#pragma once

constexpr const char kCommonSoundFile[] = "menu/snd_all.rom";
constexpr const char kCommonActionFile[] = "system/common.rom";

constexpr int kGlyphTables = 7;
constexpr int kGlyphTableMax = 17;
// The common action each table takes its pictures from, and how many.
constexpr int kGlyphTableAction[kGlyphTables] = {0, 1, 11, 18, 20, 19, 26};
constexpr int kGlyphTableCount[kGlyphTables] = {11, 11, 11, 11, 11, 17, 17};
