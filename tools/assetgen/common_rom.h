// The common action file "system\common.rom": the pictures every screen shares. Digit fonts for the
// seven glyph tables (actions 0, 1, 11, 18, 20 with 11 pictures: the digits and one sign; actions 19
// and 26 with 17: the digits, a separator and six boxed symbols), the countdown clock and its end
// (16, 17), a sparkle (27), and numbered placeholder boxes for the other actions up to 33 so that every
// action keeps its number until the screens that use it bring their own art. Nine palettes: the
// sprite effects draw the countdown digits in palette 8.
#pragma once

#include "tools/assetgen/action_file_builder.h"

namespace assetgen {

constexpr int kCommonRomActions = 34;
constexpr int kCommonRomPalettes = 9;

// The whole file, described; its image is the same bytes on every run.
ActionFile CommonRom();
mjw::Bytes CommonRomBytes();

} // namespace assetgen
