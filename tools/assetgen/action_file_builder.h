// Describing an action file in a few lines: pictures drawn from shapes and labels on 8-bit canvases,
// palettes made of hue ramps, scripts written as named operations, then the file saved into the game
// directory. For example, a blinking button with a label:
//
//     ActionFile f;
//     const int pal = f.Palette(HueRamp({90, 200, 250}));
//     Canvas up(120, 40);
//     up.Frame(0, 0, 120, 40, kInkOutline).Ramp(1, 1, 118, 38).Label("開始", 24, kInkText);
//     Canvas down = up;
//     down.Recolour(kInkText, kInkOutline);
//     f.Animation("start button", {f.Picture(up), f.Picture(down)}, pal, 8);
//     f.Save(gameDir, "menu\\example.rom");
//
// Pixel values follow one convention so that HueRamp palettes fit every canvas: 0 is the key colour,
// 1 the outline, 2 a dark ground, 3-10 a ramp of the hue from light to dark, 11 the text ink, 12 white.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "tools/writers/action_file_writer.h"

namespace assetgen {

constexpr uint8_t kInkKey = 0;
constexpr uint8_t kInkOutline = 1;
constexpr uint8_t kInkGround = 2;
constexpr uint8_t kInkRampFirst = 3;
constexpr int kInkRampSteps = 8;
constexpr uint8_t kInkText = 11;
constexpr uint8_t kInkWhite = 12;

// A palette for the convention above: the hue's ramp, a dark outline, a muted ground, light text.
mjw::RgbPalette HueRamp(mjw::Rgb hue, mjw::Rgb text = {255, 255, 240});

// An 8-bit picture under construction. Every shape is clipped to the canvas; each returns the canvas
// so that shapes chain.
class Canvas {
public:
    Canvas(int width, int height, uint8_t fill = kInkKey);
    int Width() const { return width_; }
    int Height() const { return height_; }
    uint8_t At(int x, int y) const;
    const std::vector<uint8_t> &Pixels() const { return pixels_; }

    Canvas &Plot(int x, int y, uint8_t value);
    Canvas &Fill(int x, int y, int w, int h, uint8_t value);
    Canvas &Frame(int x, int y, int w, int h, uint8_t value, int thickness = 1);
    // The hue ramp from light (top) to dark (bottom).
    Canvas &Ramp(int x, int y, int w, int h);
    Canvas &Disc(int cx, int cy, int radius, uint8_t value);
    Canvas &Ring(int cx, int cy, int radius, int thickness, uint8_t value);
    // A four-pointed star reaching `reach` pixels from its centre.
    Canvas &Star(int cx, int cy, int reach, uint8_t value);
    // A text (UTF-8) centred on the canvas, or from (x, baseline) when x >= 0, in the CJK font.
    Canvas &Label(const std::string &utf8, int pixelHeight, uint8_t value, int x = -1, int baseline = -1);
    Canvas &Recolour(uint8_t from, uint8_t to);
    // An ellipse filled with `value`.
    Canvas &Ellipse(int cx, int cy, int rx, int ry, uint8_t value);
    // Rings every pixel of value `ink` with `outline` (its 8 neighbours, grown `thickness` times); only
    // key-coloured pixels change.
    Canvas &Outline(uint8_t ink, uint8_t outline, int thickness = 1);
    // Every lit (non-zero) pixel on the rim of the lit area (next to the key colour or the canvas edge)
    // becomes `value`.
    Canvas &Rim(uint8_t value);
    // Copies the lit pixels (non-zero) of another canvas with its top left corner at (x, y).
    Canvas &Paste(const Canvas &from, int x, int y);

private:
    int width_, height_;
    std::vector<uint8_t> pixels_;
};

// Script operations by name (10 bytes each); a step is the operations up to its picture.
namespace op {
mjw::Bytes Picture(int delay, int picture, int repeat = 1, int palette = 0, int dx = 0, int dy = 0,
                   bool hidden = false);
mjw::Bytes LoopStart(int count);
mjw::Bytes LoopEnd();
mjw::Bytes TrailOn(int length, int palette);
mjw::Bytes TrailOff();
mjw::Bytes FollowUp(int action); // switch to this action when the picture ends
mjw::Bytes Sound(int number);    // added to the group's sound base
mjw::Bytes Spawn(int action, int groupId, int priorityDelta, int dx, int dy);
mjw::Bytes Effect(int flags);
} // namespace op
mjw::Bytes Step(std::initializer_list<mjw::Bytes> ops);

// Where a picture's hot spot lies. kBottomCentre is on the bottom row; kBelowBottomCentre just below it,
// for whole-screen pictures placed at the screen's bottom edge (y 600), which then cover row 0 too.
enum class HotSpot { kTopLeft, kCentre, kBottomCentre, kBelowBottomCentre };

class ActionFile {
public:
    explicit ActionFile(int id = -1);
    int Palette(const mjw::RgbPalette &palette);
    // Adds a picture as an image of the file (8-bit, or row-packed with `packed`) and returns a picture
    // entry for actions, its hot spot placed as asked. Both are drawn keyed, so they look alike;
    // a picture whose packed rows would be larger than its pixels (dithered art: runs of a pixel or
    // two) stays 8-bit even when `packed` is asked: its packed rows cost a run's set-up every pixel or
    // two to draw (about 13 times the keyed copy for a whole screen of them) and save nothing.
    mjw::ActionPictureEntry Picture(const Canvas &canvas, HotSpot hot = HotSpot::kTopLeft, bool packed = false);
    // Picture for each canvas in turn, every hot spot placed alike.
    std::vector<mjw::ActionPictureEntry> Pictures(const std::vector<Canvas> &canvases, HotSpot hot = HotSpot::kTopLeft);
    // An action showing its pictures one after another, `delay` frames each, in the palette; returns
    // the action's number.
    int Animation(const std::string &name, const std::vector<mjw::ActionPictureEntry> &pictures, int palette,
                  int delay = 4);
    // An action with a script of its own.
    int Scripted(const std::string &name, std::vector<mjw::Bytes> steps,
                 const std::vector<mjw::ActionPictureEntry> &pictures, uint32_t kind = 0);
    // An action of one step showing its first picture in the palette; the others are there for the game
    // to show in its place (digits, glyphs, a lit look). Returns the action's number.
    int Still(const std::string &name, const std::vector<Canvas> &canvases, int palette,
              HotSpot hot = HotSpot::kTopLeft);
    int Actions() const { return actions_; }
    mjw::Bytes Bytes() const { return writer_.Finish(); }
    // Writes the file below the game directory (the game's backslashes become '/'); false after
    // printing what went wrong.
    bool Save(const std::string &gameDir, const std::string &gamePath) const;

private:
    mjw::ActionFileWriter writer_;
    int actions_ = 0;
    int paletteCount_ = 0;
};

} // namespace assetgen
