// Tile faces of the data set: the picture of each tile kind (suit * 9 + rank, 0-43) drawn at any size.
// Characters are a blue numeral over a red 萬, circles the dot patterns of real tiles, bamboo green
// sticks (the one of bamboo a single big stick), winds and dragons big glyphs (白 a blue frame), the
// eight flowers their glyph with a small number 1-4 and a coloured corner. Kinds 34 and 35 are blank.
//
// A face is designed on a 30 x 40 grid and drawn four times larger than asked, then reduced: a pixel
// takes the most frequent ink of its 4 x 4 block when that ink covers a quarter of it, else the ivory
// ground, so thin strokes survive small sizes. A face squeezed flatter than 3 : 4 (the lying and small
// faces) is foreshortened as a whole, dots becoming ellipses.
#pragma once

#include <cstdint>

#include "tools/assetgen/action_file_builder.h"

namespace assetgen {

// Palette entries of the tile pictures: the same in every palette of the tile file, except the
// back's colours (kBack...), which each palette sets to its own hue.
namespace tileink {
constexpr uint8_t kKey = 0;
constexpr uint8_t kOutline = 1;
constexpr uint8_t kIvory = 2;      // the face and its ground
constexpr uint8_t kIvoryRim = 3;   // the face's border
constexpr uint8_t kIvoryLight = 4; // lit edges of the ivory layer
constexpr uint8_t kIvoryShade = 5; // shaded edges of the ivory layer
constexpr uint8_t kBackLight = 8;
constexpr uint8_t kBack = 9;
constexpr uint8_t kBackMid = 10;
constexpr uint8_t kBackShade = 11;
constexpr uint8_t kBackDark = 12;
constexpr uint8_t kBlack = 16;
constexpr uint8_t kBlue = 17;
constexpr uint8_t kBlueLight = 18;
constexpr uint8_t kRed = 19;
constexpr uint8_t kRedLight = 20;
constexpr uint8_t kGreen = 21;
constexpr uint8_t kGreenLight = 22;
constexpr uint8_t kGreenDark = 23;
constexpr uint8_t kOrange = 24;
constexpr uint8_t kPurple = 25;
} // namespace tileink

constexpr int kFaceSupersample = 4;

// The face of a kind at width x height, ground kIvory.
Canvas TileFace(int kind, int width, int height);
// The same face before reduction: kFaceSupersample times the size in each direction, its glyph
// strokes `bolder` large pixels heavier (for faces that are resampled into a slanted shape).
Canvas TileFaceLarge(int kind, int width, int height, int bolder = 0);
// The reduction rule: the ink that stands for `count` samples.
uint8_t FaceInkOf(const uint8_t *samples, int count);

} // namespace assetgen
