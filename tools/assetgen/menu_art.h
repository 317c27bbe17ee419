// Shared drawing for the front end's pictures (opening, ranking, credits, menus): a palette with a
// long two-colour gradient beside the HueRamp inks, gradient grounds, framed buttons with shadowed
// labels, and short synthesised music loops and chimes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/action_file_builder.h"
#include "tools/writers/wav_writer.h"

namespace assetgen::art {

// Inks beside the HueRamp convention: a gold accent, a soft shadow, the ranking names' white (15),
// then a gradient from index kGradientFirst (the top colour) to kGradientLast (the bottom colour).
constexpr uint8_t kInkGold = 13;
constexpr uint8_t kInkShadow = 14;
constexpr uint8_t kInkName = 15;
constexpr uint8_t kGradientFirst = 16;
constexpr uint8_t kGradientLast = 254;

mjw::RgbPalette Palette(mjw::Rgb hue, mjw::Rgb top, mjw::Rgb bottom);
// The gradient ink at a fraction 0..1 of the way from top to bottom.
uint8_t GradientInk(double t);

// A w x h ground of the palette's gradient, top to bottom, with faint diagonal bands when `bands`.
Canvas Ground(int w, int h, bool bands = true);
// A text with a one-pixel dark shadow, centred (x < 0) or from x; `baseline` < 0 centres vertically.
Canvas &ShadowLabel(Canvas &c, const std::string &utf8, int size, uint8_t ink, int x = -1, int baseline = -1);
// A framed button of the hue's ramp with a label; `lit` draws it brighter with a gold frame.
Canvas Button(int w, int h, const std::string &utf8, int size, bool lit);

// The path of a game file (written with backslashes) below the game directory.
std::string GamePath(const std::string &gameDir, const char *gamePath);
// Writes an FLC film of the canvases (one palette, word deltas) as a game file; false after saying why.
bool SaveFilm(const std::string &gameDir, const char *gamePath, const std::vector<Canvas> &frames,
              const mjw::RgbPalette &palette, uint32_t speedMs);

// The smallest part of a picture, centred on the picture's centre, that holds all its ink: a sprite
// with a centred hot spot shows the same, and the screen draws fewer pixels.
Canvas CropAboutCentre(const Canvas &c);

// A looping piece of music: a chord progression in the given key (Hz of the root), `bars` bars at
// `bpm`, with a soft bass and an arpeggio of the given wave.
mjw::WavSound MusicLoop(double root, int bars, double bpm, int wave, unsigned seed);
// A short bell-like chime of a given pitch.
mjw::WavSound Chime(double hz, double seconds);

} // namespace assetgen::art
