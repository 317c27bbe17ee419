// Drawing helpers shared by the tiny games' data set files: palettes made of a hue ramp with extra
// colours, backgrounds with a vertical gradient, framed boxes and labels, the pause panel, and the
// common actions the games share (time bar, round button, time-up banner, clear sign, zoom title).
#pragma once

#include <string>

#include "tools/assetgen/action_file_builder.h"

namespace assetgen {

// Extra palette entries every tiny-game palette holds beside the hue ramp's 0-12.
namespace tgink {
constexpr uint8_t kPanel = 13;      // a dark panel
constexpr uint8_t kPanelLight = 14; // its light rim
constexpr uint8_t kLabel = 15;      // label ink (warm white)
constexpr uint8_t kFirstExtra = 16; // 16-63: the file's own colours
constexpr uint8_t kGradient = 64;   // 64-95: the background's gradient, top to bottom
constexpr int kGradientSteps = 32;
} // namespace tgink

// A hue ramp with the panel and label inks and a gradient from `top` to `bottom`.
mjw::RgbPalette TinyPalette(mjw::Rgb hue, mjw::Rgb top, mjw::Rgb bottom);
// An 800 x 600 canvas filled with the gradient.
Canvas TinyBackdrop();
// A framed dark box.
void TinyBox(Canvas &c, int x, int y, int w, int h);
// A label (UTF-8) in the label ink, its left end at x and its baseline at `baseline`.
void TinyLabel(Canvas &c, const std::string &utf8, int x, int baseline, int pixelHeight = 20);
// The pause panel (340 x 240): a title and a hint to click; hot spot as the layout places it.
mjw::ActionPictureEntry TinyPausePanel(ActionFile &f);
// A one-picture action that holds its picture.
int TinyStill(ActionFile &f, const std::string &name, const mjw::ActionPictureEntry &picture, int palette);

// The common action file's pictures for the tiny games, by common action number (2 time bar, 3 round
// button, 4 time-up banner dropping in, 5 the banner held, 6 clear sign, 7 and 8 the zoom title);
// false for another number. Drawn in the given palette of the common file.
bool TinyCommonAction(ActionFile &f, int number);

} // namespace assetgen
