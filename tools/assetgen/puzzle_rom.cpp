// Writes "tinygame\puzzle.rom" (the background with the board and preview frames and the labels, the
// four grid-size labels, the pause panel) and the 26 puzzle pictures "tinygame\puzzle\puzzleNN.pcx":
// our own drawings, 420 x 420 in 256 colours: landscapes, patterns and mahjong tiles, each painted in
// full colour by a small formula and reduced to a colour cube with ordered dithering.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "resources/layout.h"
#include "tools/assetgen/generator.h"
#include "tools/assetgen/table_tiles.h"
#include "tools/assetgen/tile_faces.h"
#include "tools/assetgen/tinygame_art.h"
#include "tools/writers/picture_writers.h"

namespace assetgen {
namespace {

namespace lp = layout::puzzle;
// The pictures are square with this side. The board frame and the preview size are derived from it
// too.
constexpr int kSide = lp::kPictureSide;
constexpr double kPi = 3.14159265358979;

// Components are meant to be in 0..1. Mix does not clamp them; Quantise does.
struct Colour {
    double r, g, b;
};
// Linear blend with t clamped to 0..1, so factors such as y * 1.6 that run past 1 simply stay at
// b.
Colour Mix(Colour a, Colour b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
// h is wrapped into 0..1 even when it is negative, then scaled to six sectors. For example, h =
// -0.25 becomes 0.75, then 4.5, which picks sector 4 with f = 0.5.
Colour Hsv(double h, double s, double v) {
    h = std::fmod(std::fmod(h, 1.0) + 1.0, 1.0) * 6;
    const int i = static_cast<int>(h);
    const double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0:
        return {v, t, p};
    case 1:
        return {q, v, p};
    case 2:
        return {p, v, t};
    case 3:
        return {p, q, v};
    case 4:
        return {t, p, v};
    default:
        return {v, p, q};
    }
}

// The pictures' palette: a 6 x 6 x 6 colour cube, then 40 greys.
mjw::RgbPalette CubePalette() {
    // Cube index i = r * 36 + g * 6 + b, with each level times 51 to span 0..255; index 215 is
    // white. The 40 greys follow at 216 to 255.
    mjw::RgbPalette p{};
    for (int i = 0; i < 216; ++i)
        p[i] = {static_cast<uint8_t>(i / 36 * 51), static_cast<uint8_t>(i / 6 % 6 * 51),
                static_cast<uint8_t>(i % 6 * 51)};
    for (int i = 0; i < 40; ++i) {
        const auto v = static_cast<uint8_t>(i * 255 / 39);
        p[216 + i] = {v, v, v};
    }
    return p;
}

// A 4 x 4 ordered-dither threshold matrix holding each of 0 to 15 once.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// d is a per-pixel threshold between 0 and 1, and each channel's level is v * 5 + d truncated and
// clamped to 0..5. A channel of 0.5 gives 2.5, so pixels whose matrix entry is 8 or more get level
// 3 and the rest get level 2, half each. The three levels form the cube index.
uint8_t Quantise(Colour c, int x, int y) {
    const double d = (kBayer[y & 3][x & 3] + 0.5) / 16.0;
    auto level = [&](double v) { return std::clamp(static_cast<int>(std::clamp(v, 0.0, 1.0) * 5 + d), 0, 5); };
    return static_cast<uint8_t>(level(c.r) * 36 + level(c.g) * 6 + level(c.b));
}

// Landscapes: a sky gradient, a sun or moon, layered ridges and water, by variant.
Colour Landscape(int v, double x, double y) {
    const double hue = 0.55 + 0.09 * v;
    // Every fourth variant (3, 7, ...) is a night scene with a darker sky, a pale moon and stars.
    const bool night = v % 4 == 3;
    Colour sky = night ? Mix({0.02, 0.03, 0.15}, {0.1, 0.1, 0.35}, y * 1.5)
                       : Mix(Hsv(hue, 0.6, 0.9), Hsv(hue + 0.45, 0.5, 1.0), y * 1.6);
    const double sx = 0.3 + 0.1 * (v % 5), sy = 0.25 + 0.04 * (v % 3);
    const double sd = std::hypot(x - sx, y - sy);
    // Inside radius 0.08 the sun or moon is solid. By day the sky is brightened by 0.25 - sd,
    // which Mix clamps, so beyond 0.25 nothing changes.
    if (sd < 0.08) return night ? Colour{0.95, 0.95, 0.8} : Colour{1.0, 0.9, 0.4};
    if (!night)
        sky = Mix(sky, {1.0, 0.95, 0.7}, 0.25 - sd);
    else if (std::fmod(std::sin(x * 913.1 + y * 417.7) * 43758.5, 1.0) > 0.995)
        return {1, 1, 1};
    Colour out = sky;
    // Three ridges, each lower on the picture than the one before. Later layers overwrite earlier
    // ones, so the nearest, darkest ridge wins below its line.
    for (int layer = 0; layer < 3; ++layer) {
        const double base = 0.45 + 0.12 * layer;
        const double ridge = base + 0.06 * std::sin(x * (5 + 3 * layer + v) + v * 1.7 + layer) +
                             0.03 * std::sin(x * (17 + layer * 5) + v);
        if (y > ridge) out = Hsv(0.3 - 0.05 * layer + 0.02 * v, 0.55, (night ? 0.25 : 0.7) - 0.15 * layer);
    }
    // Odd variants put water over the bottom fifth, replacing any ridge there.
    if (v % 2 == 1 && y > 0.8) { // water with ripples
        const double ripple = 0.5 + 0.5 * std::sin(y * 120 + std::sin(x * 20) * 2);
        out = Mix(Hsv(0.58, 0.6, night ? 0.3 : 0.6), Hsv(0.55, 0.3, night ? 0.4 : 0.9), ripple * 0.5);
    }
    return out;
}

// Patterns: checks, rings, spirals, stripes, waves, a sunburst, by variant.
Colour Pattern(int v, double x, double y) {
    // Centred polar coordinates, used by the rings, spiral and sunburst cases.
    const double cx = x - 0.5, cy = y - 0.5, r = std::hypot(cx, cy), a = std::atan2(cy, cx);
    // The hue moves by 0.13 per variant, so variants that reach the same pattern case still differ
    // in colour.
    const double hue = 0.13 * v;
    switch (v % 6) {
    case 0: {
        const int i = static_cast<int>(x * 7), j = static_cast<int>(y * 7);
        return Hsv(hue + 0.08 * ((i + j) % 5), (i + j) % 2 ? 0.7 : 0.35, (i + j) % 2 ? 0.9 : 0.6);
    }
    case 1:
        return Hsv(hue + r * 1.2, 0.65, 0.55 + 0.4 * (std::sin(r * 60) > 0));
    case 2:
        return Hsv(hue + a / (2 * kPi), 0.7, 0.5 + 0.45 * (std::sin(a * 3 + r * 40) > 0));
    case 3:
        return Hsv(hue + 0.25 * std::floor((x + y) * 6) / 6, 0.6, 0.85 - 0.3 * (std::fmod((x + y) * 12, 1.0) > 0.5));
    case 4:
        return Hsv(hue + 0.5 * std::sin(x * 9) * std::cos(y * 9), 0.6,
                   0.6 + 0.35 * std::sin(std::hypot(cx + 0.2, cy) * 50) * std::sin(std::hypot(cx - 0.2, cy) * 50));
    default: {
        // The angle is cut into 16 sectors, and sectors alternate saturation by parity.
        const int ray = static_cast<int>((a + kPi) / (2 * kPi) * 16);
        return r < 0.12 ? Hsv(hue + 0.1, 0.8, 1.0) : Hsv(hue + 0.05 * ray, ray % 2 ? 0.8 : 0.4, 0.9 - 0.5 * r);
    }
    }
}

// Mahjong tiles: nine faces on a felt table, each on an ivory body with a green back edge.
std::vector<uint8_t> TilePicture(int v, const std::vector<uint8_t> &base) {
    std::vector<uint8_t> px = base;
    const mjw::RgbPalette tp = TilePalette(0);
    const int tw = 110, th = 128, gapX = 24, gapY = 10;
    for (int i = 0; i < 9; ++i) {
        // Spreads the nine faces over the 34 kinds. Variant 0 gives 0, 4, 8 and so on up to 32.
        const int kind = (v * 7 + i * 4) % 34;
        const Canvas face = TileFace(kind, tw - 16, th - 20);
        // Tiles are 110 wide with 24-pixel gaps, so the columns start at 24, 158 and 292. Rows
        // start at 18, 160 and 302, and each tile is 134 pixels high including its back edge.
        const int ox = gapX + (i % 3) * (tw + gapX), oy = gapY + 8 + (i / 3) * (th + gapY + 4);
        for (int y = 0; y < th + 6; ++y)
            for (int x = 0; x < tw; ++x) {
                // The body is ivory, and its bottom 6 rows are the green back edge. A dark
                // one-pixel outline runs round the whole tile, and the face is drawn over it from
                // 8 pixels in and 10 pixels down.
                Colour c = y >= th ? Colour{0.1, 0.45, 0.3} : Colour{0.96, 0.93, 0.84};
                if (x == 0 || x == tw - 1 || y == 0 || y == th + 5) c = {0.15, 0.15, 0.12};
                const int fx = x - 8, fy = y - 10;
                if (fx >= 0 && fy >= 0 && fx < face.Width() && fy < face.Height()) {
                    // Face pixels are palette indices in tile palette 0. They are turned back into
                    // full colour so they can be requantised into the cube.
                    const mjw::Rgb k = tp[face.At(fx, fy)];
                    c = {k.r / 255.0, k.g / 255.0, k.b / 255.0};
                }
                const int X = ox + x, Y = oy + y;
                // Dithering uses picture coordinates, so the tiles' dither lines up with the felt.
                // Pixels beyond kSide on either axis are dropped.
                if (X < kSide && Y < kSide) px[static_cast<size_t>(Y) * kSide + X] = Quantise(c, X, Y);
            }
    }
    return px;
}

std::vector<uint8_t> Picture(int number) {
    std::vector<uint8_t> px(static_cast<size_t>(kSide) * kSide);
    // Numbers start at 1 and cycle landscape, pattern, tiles. Number 26 gives kind 1 (a pattern)
    // with variant 8.
    const int kind = (number - 1) % 3, variant = (number - 1) / 3;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Pixel centres are normalised to 0..1 for the formulas.
            const double u = (x + 0.5) / kSide, w = (y + 0.5) / kSide;
            Colour c = kind == 0   ? Landscape(variant, u, w)
                       : kind == 1 ? Pattern(variant, u, w)
                                   : Mix({0.05, 0.35, 0.22}, {0.02, 0.22, 0.14}, std::hypot(u - 0.5, w - 0.5) * 1.6);
            // A thin frame, so the corner tiles show where the picture ends.
            if (x < 3 || y < 3 || x >= kSide - 3 || y >= kSide - 3) c = {0.1, 0.1, 0.1};
            px[static_cast<size_t>(y) * kSide + x] = Quantise(c, x, y);
        }
    // Tile pictures copy this felt-and-frame ground and overlay the tiles, so they are quantised
    // twice, pixel by pixel.
    return kind == 2 ? TilePicture(variant, px) : px;
}

Canvas Background() {
    Canvas c = TinyBackdrop();
    TinyBox(c, lp::kBoard.x - 6, lp::kBoard.y - 6, lp::kPictureSide + 12, lp::kPictureSide + 12);
    // The preview side is the picture side times kPreviewRate, truncated. Its box adds 4 pixels
    // all round, while the board's box adds 6.
    const int preview = static_cast<int>(lp::kPictureSide * lp::kPreviewRate);
    TinyBox(c, lp::kPreview.x - 4, lp::kPreview.y - 4, preview + 8, preview + 8);
    TinyLabel(c, "拼圖", 120, 258, 40);
    TinyBox(c, 110, 300, 180, 50);
    TinyLabel(c, "關卡", 128, 332);
    TinyBox(c, 182, 358, 132, 40);
    TinyLabel(c, "時間", 124, 386);
    TinyBox(c, 110, 402, 180, 44);
    TinyLabel(c, "分數", 118, 430, 18);
    TinyBox(c, 40, 20, 200, 58);
    TinyLabel(c, "最高分", 48, 46, 18);
    TinyLabel(c, "暫停", lp::kPause.x + layout::tinygame::kButtonLabelDx, lp::kPause.y + 8);
    TinyLabel(c, "離開", lp::kExit.x + layout::tinygame::kButtonLabelDx, lp::kExit.y + 8);
    TinyLabel(c, "點一下空格旁的圖塊，把它推進空格", 323, 530, 18);
    return c;
}

} // namespace
} // namespace assetgen

MJ_ASSET_GENERATOR(puzzle_rom) {
    using namespace assetgen;
    ActionFile f;
    const int pal = f.Palette(TinyPalette({240, 190, 90}, {30, 60, 50}, {20, 30, 60}));
    TinyStill(f, "background", f.Picture(Background(), HotSpot::kBelowBottomCentre), pal);
    std::vector<mjw::ActionPictureEntry> labels;
    // The four labels are pictures 0 to 3 of one action, so picture n - 2 reads n × n.
    for (int n = 2; n <= 5; ++n) {
        Canvas l(64, 30);
        l.Ramp(0, 0, 64, 30).Frame(0, 0, 64, 30, kInkOutline, 2);
        l.Label(std::to_string(n) + "×" + std::to_string(n), 20, kInkOutline);
        labels.push_back(f.Picture(l));
    }
    f.Scripted("grid sizes", {op::Picture(30, 0, 1, pal)}, labels);
    TinyStill(f, "pause", TinyPausePanel(f), pal);
    // The rom is written before any picture, so a failure here writes no pictures.
    if (!f.Save(gameDir, lp::kFile)) return false;
    const mjw::RgbPalette palette = CubePalette();
    for (int n = 1; n <= lp::kPictures; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, lp::kPictureFormat, n);
        std::string path = name;
        // Backslashes in the format's result become forward slashes. The result is then appended
        // to gameDir with no separator added.
        std::replace(path.begin(), path.end(), '\\', '/');
        const std::vector<uint8_t> px = Picture(n);
        // The first failed write stops the loop, leaving the pictures already written in place.
        if (!SaveDataFile(gameDir + path, mjw::PcxFile(px.data(), kSide, kSide, palette))) return false;
    }
    return true;
}
