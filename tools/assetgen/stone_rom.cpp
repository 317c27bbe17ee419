// Writes "tinygame\stone.rom": the stone game's background (the well, the preview box and the labels),
// three sets of seven stones, each kind its own colour and shape, the pause panel and the chain signs.
#include <cmath>
#include <string>

#include "resources/layout.h"
#include "tools/assetgen/generator.h"
#include "tools/assetgen/tinygame_art.h"

namespace assetgen {
namespace {

namespace ls = layout::stone;
constexpr int kWellColumns = 8;

// Stone kinds: three shades each (light, mid, dark) at 16 + 3k.
constexpr mjw::Rgb kStoneHues[7] = {{230, 60, 60},  {250, 170, 40}, {240, 230, 70}, {70, 200, 90},
                                    {60, 170, 240}, {150, 90, 230}, {240, 240, 245}};
// Kind k's three shades sit at palette entries kFirstExtra + 3k + s, so the seven kinds take 21
// consecutive entries.
uint8_t Shade(int kind, int s) { return static_cast<uint8_t>(tgink::kFirstExtra + 3 * kind + s); }

mjw::RgbPalette StonePalette() {
    mjw::RgbPalette p = TinyPalette({120, 170, 230}, {20, 30, 70}, {60, 40, 90});
    for (int k = 0; k < 7; ++k) {
        const mjw::Rgb h = kStoneHues[k];
        auto scale = [](mjw::Rgb c, int pct) {
            auto f = [&](int v) { return static_cast<uint8_t>(std::min(255, v * pct / 100)); };
            return mjw::Rgb{f(c.r), f(c.g), f(c.b)};
        };
        // The light shade lies halfway between the hue and white; the dark shade is the hue at
        // 55%.
        p[Shade(k, 0)] = {static_cast<uint8_t>((h.r + 255) / 2), static_cast<uint8_t>((h.g + 255) / 2),
                          static_cast<uint8_t>((h.b + 255) / 2)};
        p[Shade(k, 1)] = h;
        p[Shade(k, 2)] = scale(h, 55);
    }
    return p;
}

// Whether a point (relative to the stone's centre, radius r) lies in kind k's shape.
bool InShape(int k, double x, double y, double r) {
    // Most shapes are symmetric, so they test the absolute offsets; only the triangle uses the
    // signed y.
    const double ax = std::fabs(x), ay = std::fabs(y);
    switch (k) {
    case 0: // circle
        return x * x + y * y <= r * r;
    case 1: // square
        return ax <= r * 0.85 && ay <= r * 0.85;
    case 2: // diamond
        return ax + ay <= r * 1.1;
    case 3: // triangle, point up
        // With y growing downward, the width is zero at y = -r (the top point) and widens toward
        // the base at 0.8r.
        return y >= -r && y <= r * 0.8 && ax <= (y + r) * 0.55;
    case 4: { // four-pointed star
        // The product bound keeps the arms thin near the axes, and the sum bound caps their
        // length.
        return ax * ay <= r * r * 0.12 && ax + ay <= r * 1.15;
    }
    case 5: // hexagon
        return ay <= r * 0.87 && ax * 0.87 + ay * 0.5 <= r * 0.87;
    default: // cross
        return (ax <= r * 0.35 && ay <= r) || (ay <= r * 0.35 && ax <= r);
    }
}

// A stone of kind k in style s: 0 glossy, 1 flat with a dark rim, 2 ringed with a light core.
Canvas Stone(int k, int style) {
    Canvas c(ls::kStoneWidth, ls::kStoneHeight);
    // This centre and radius leave a margin inside the stone picture.
    const double cx = 16.5, cy = 16, r = 14;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (!InShape(k, dx, dy, r)) continue;
            // A pixel is on the rim if it lies in the shape but not in the shape shrunk by 2, so
            // the rim is about two pixels wide.
            const bool edge = !InShape(k, dx, dy, r - 2);
            uint8_t ink = Shade(k, 1);
            if (edge) {
                ink = style == 1 ? kInkOutline : Shade(k, 2);
            } else if (style == 0) {
                // Light is positive toward the top-left: at dx = dy = -10, light = 20/28 ≈ 0.71,
                // which picks the light shade.
                const double light = -(dx + dy) / (2 * r);
                ink = Shade(k, light > 0.25 ? 0 : light < -0.35 ? 2 : 1);
            } else if (style == 2) {
                // The core uses the same shape scaled to 45% of the radius.
                ink = InShape(k, dx, dy, r * 0.45) ? Shade(k, 0) : Shade(k, 1);
            }
            c.Plot(x, y, ink);
        }
    return c;
}

Canvas Background() {
    Canvas c = TinyBackdrop();
    // The well is kWellColumns stones wide and 16 stones tall.
    const int wellW = kWellColumns * ls::kStoneWidth, wellH = 16 * ls::kStoneHeight;
    TinyBox(c, ls::kWell.x - 4, ls::kWell.y, wellW + 8, wellH + 4);
    // The well's floor colour is filled from the top of the canvas down to the well's bottom.
    c.Fill(ls::kWell.x, 0, wellW, wellH + ls::kWell.y, kInkGround);
    for (int col = 1; col < kWellColumns; ++col)
        c.Fill(ls::kWell.x + col * ls::kStoneWidth, 0, 1, wellH + ls::kWell.y, tgink::kPanel);
    // The preview box holds a column of three stones.
    TinyBox(c, ls::kNext.x - 6, ls::kNext.y - 6, ls::kStoneWidth + 12, 3 * ls::kStoneHeight + 12);
    TinyLabel(c, "下一組", ls::kNext.x - 14, ls::kNext.y - 12, 18);
    TinyLabel(c, "彩石連珠", 120, 200, 44);
    TinyBox(c, 110, 300, 180, 70);
    TinyLabel(c, "關卡", 128, 343);
    TinyBox(c, 110, 390, 180, 60);
    TinyLabel(c, "分數", 118, 428, 18);
    TinyBox(c, 40, 40, 200, 70);
    TinyLabel(c, "最高分", 48, 68, 18);
    TinyLabel(c, "暫停", ls::kPause.x + layout::tinygame::kButtonLabelDx, ls::kPause.y + 8);
    TinyLabel(c, "離開", ls::kExit.x + layout::tinygame::kButtonLabelDx, ls::kExit.y + 8);
    TinyLabel(c, "← → 移動  ↓ 加速  空白鍵 換色  Enter 落下", 20, 585, 16);
    return c;
}

Canvas ChainSign(int c) {
    Canvas p(200, 70);
    // The sign is a ramp fill inside a two-pixel outline frame.
    p.Ramp(0, 0, 200, 70).Frame(0, 0, 200, 70, kInkOutline, 2);
    p.Label(std::to_string(c) + " 連鎖", 44, kInkOutline, -1, -1);
    return p;
}

} // namespace
} // namespace assetgen

MJ_ASSET_GENERATOR(stone_rom) {
    using namespace assetgen;
    ActionFile f;
    const int pal = f.Palette(StonePalette());
    TinyStill(f, "background", f.Picture(Background(), HotSpot::kBelowBottomCentre), pal);
    // The set index doubles as the stone style passed to Stone.
    for (int set = 0; set < ls::kStoneSets; ++set) {
        std::vector<mjw::ActionPictureEntry> stones;
        for (int k = 0; k < 7; ++k)
            stones.push_back(f.Picture(Stone(k, set)));
        // Each set's script has a single step over its seven stone pictures, one per kind in kind
        // order.
        f.Scripted("stones " + std::to_string(set + 1), {op::Picture(30, 0, 1, pal)}, stones);
    }
    TinyStill(f, "pause", TinyPausePanel(f), pal);
    std::vector<mjw::ActionPictureEntry> signs;
    std::vector<mjw::Bytes> steps;
    // Signs are made for chains of 1 to 9; step c - 1 refers to the picture for chain c.
    for (int c = 1; c <= 9; ++c) {
        signs.push_back(f.Picture(ChainSign(c), HotSpot::kCentre));
        steps.push_back(op::Picture(250, c - 1, 1, pal));
    }
    f.Scripted("chain sign", std::move(steps), signs);
    Canvas burst(240, 120);
    // A smaller star is drawn over a larger one in a different ramp ink.
    burst.Star(120, 60, 58, kInkRampFirst + 2).Star(120, 60, 40, kInkRampFirst);
    TinyStill(f, "chain burst", f.Picture(burst, HotSpot::kCentre), pal);
    return f.Save(gameDir, ls::kFile);
}
