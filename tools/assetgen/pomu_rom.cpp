// Writes "tinygame\pomu.rom": the dice game's background with its isometric 7 x 7 board (each diamond
// exactly inside its cell's click box), the click mask, the die in its stills (plain, the mark on top,
// on the left face, on the right face), its roll animations (a hop toward the next cell that hands over
// to the still of the state it reaches) and the pause panel.
#include <cmath>
#include <cstdlib>
#include <string>

#include "resources/layout.h"
#include "tools/assetgen/generator.h"
#include "tools/assetgen/tinygame_art.h"

namespace assetgen {
namespace {

namespace lp = layout::pomu;

constexpr uint8_t kCellLight = tgink::kFirstExtra, kCellDark = tgink::kFirstExtra + 1;
constexpr uint8_t kCellEdge = tgink::kFirstExtra + 2;
constexpr uint8_t kDieTop = tgink::kFirstExtra + 3, kDieLeft = tgink::kFirstExtra + 4,
                  kDieRight = tgink::kFirstExtra + 5, kMark = tgink::kFirstExtra + 6;

mjw::RgbPalette PomuPalette() {
    mjw::RgbPalette p = TinyPalette({120, 220, 140}, {40, 70, 40}, {20, 40, 60});
    p[kCellLight] = {200, 220, 160};
    p[kCellDark] = {140, 180, 110};
    p[kCellEdge] = {60, 90, 50};
    p[kDieTop] = {250, 250, 245};
    p[kDieLeft] = {205, 205, 200};
    p[kDieRight] = {170, 170, 168};
    p[kMark] = {220, 30, 40};
    return p;
}

// Which part of the die a picture pixel shows: 0 none, 1 top face, 2 left face, 3 right face, with the
// face coordinates (u, v) in 0..1 for the mark.
int DiePart(int x, int y, double *u, double *v) {
    // Picture coordinates: bottom face diamond centred at (28, 40), half sizes 28 x 14; height 32.
    const double px = x + 0.5, py = y + 0.5;
    const double tx = (px - 28) / 28, ty = (py - 8) / 14; // top face centre (28, 8)
    if (std::fabs(tx) + std::fabs(ty) <= 1) {
        *u = (tx + ty + 1) / 2;
        *v = (ty - tx + 1) / 2;
        return 1;
    }
    if (px < 28) {
        // Left face: between the top face's left-bottom edge and the bottom face's.
        const double s = px / 28; // 0 at the left corner, 1 at the middle
        const double top = 8 + 14 * s, bottom = top + 32;
        if (px >= 0 && py >= top && py <= bottom) {
            *u = s;
            *v = (py - top) / 32;
            return 2;
        }
    } else {
        const double s = (56 - px) / 28;
        const double top = 8 + 14 * s, bottom = top + 32;
        if (px <= 56 && py >= top && py <= bottom) {
            *u = 1 - s;
            *v = (py - top) / 32;
            return 3;
        }
    }
    return 0;
}

// The die with the mark on face `markFace` (0 none, 1 top, 2 left, 3 right).
Canvas Die(int markFace) {
    Canvas c(lp::kDieWidth, lp::kDieHeight);
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            double u = 0, v = 0;
            const int part = DiePart(x, y, &u, &v);
            if (part == 0) continue;
            uint8_t ink = part == 1 ? kDieTop : part == 2 ? kDieLeft : kDieRight;
            if (part == markFace && std::hypot(u - 0.5, v - 0.5) < 0.2) ink = kMark;
            c.Plot(x, y, ink);
        }
    // Outline: every lit pixel next to the key, and the two front edges.
    Canvas out = c;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            if (!c.At(x, y)) continue;
            if (!c.At(x - 1, y) || !c.At(x + 1, y) || !c.At(x, y - 1) || !c.At(x, y + 1)) out.Plot(x, y, kInkOutline);
        }
    return out;
}

mjw::ActionPictureEntry DiePicture(ActionFile &f, const Canvas &c) {
    mjw::ActionPictureEntry picture = f.Picture(c);
    picture.xOffset = lp::kDieHotX;
    picture.yOffset = lp::kDieHotY;
    return picture;
}

Canvas Background() {
    Canvas c = TinyBackdrop();
    for (int a = 0; a < 7; ++a)
        for (int b = 0; b < 7; ++b) {
            const int x0 = lp::CellX(a, b), y0 = lp::CellY(a, b);
            for (int my = 0; my < lp::kCellBoxHeight; ++my)
                for (int mx = 0; mx < lp::kCellBoxWidth; ++mx) {
                    if (lp::MaskValue(mx, my) != 0) continue;
                    const int dx = std::abs(2 * mx + 1 - lp::kCellBoxWidth),
                              dy = std::abs(2 * my + 1 - lp::kCellBoxHeight);
                    const bool edge = dx + 2 * dy > lp::kCellBoxWidth - 6;
                    c.Plot(x0 + mx, y0 + my, edge ? kCellEdge : (a + b) % 2 ? kCellDark : kCellLight);
                }
        }
    TinyLabel(c, "滾骰子", 560, 470, 40);
    TinyBox(c, 120, 330, 170, 48);
    TinyLabel(c, "關卡", 138, 362);
    TinyBox(c, 191, 382, 132, 36);
    TinyLabel(c, "時間", 134, 408);
    TinyBox(c, 120, 426, 170, 44);
    TinyLabel(c, "分數", 128, 454, 18);
    TinyBox(c, 30, 40, 200, 70);
    TinyLabel(c, "最高分", 40, 68, 18);
    TinyLabel(c, "暫停", lp::kPause.x + layout::tinygame::kButtonLabelDx, lp::kPause.y + 8);
    TinyLabel(c, "離開", lp::kExit.x + layout::tinygame::kButtonLabelDx, lp::kExit.y + 8);
    TinyLabel(c, "把骰子滾到影子的格上，紅點朝上", 360, 520, 18);
    TinyLabel(c, "點同一行或列的格子，或用方向鍵", 360, 548, 18);
    return c;
}

} // namespace
} // namespace assetgen

MJ_ASSET_GENERATOR(pomu_rom) {
    using namespace assetgen;
    ActionFile f;
    const int pal = f.Palette(PomuPalette());
    TinyStill(f, "background", f.Picture(Background(), HotSpot::kBelowBottomCentre), pal);
    // Actions 1-4 are not used by the game; they keep the numbers of the stills and rolls in place.
    for (int n = 1; n <= 4; ++n) {
        Canvas dot(4, 4, kInkOutline);
        TinyStill(f, "spare " + std::to_string(n), f.Picture(dot), pal);
    }
    Canvas mask(lp::kMaskWidth, lp::kMaskHeight);
    for (int y = 0; y < lp::kMaskHeight; ++y)
        for (int x = 0; x < lp::kMaskWidth; ++x)
            mask.Plot(x, y, static_cast<uint8_t>(lp::MaskValue(x, y)));
    TinyStill(f, "click mask", f.Picture(mask), pal);
    // Actions 6-9: plain, the mark on top, on the right face, on the left face.
    const Canvas stills[4] = {Die(0), Die(1), Die(3), Die(2)};
    for (int i = 0; i < 4; ++i)
        TinyStill(f, "die " + std::to_string(6 + i), DiePicture(f, stills[i]), pal);
    // The rolls: each hops half a cell up and half a cell down toward its direction, then hands over
    // to the still of the state it reaches.
    for (int roll = lp::kFirstRoll; roll <= lp::kLastRoll; ++roll) {
        int direction = 0, from = 6, to = 6;
        for (int s = 1; s <= 6; ++s)
            for (int d = 0; d < 4; ++d)
                if (lp::kDieStates[s].roll[d] == roll) {
                    direction = d;
                    from = lp::kDieStates[s].still;
                    to = lp::kDieStates[lp::kDieStates[s].next[d]].still;
                }
        const int da = lp::kDirectionDa[direction], db = lp::kDirectionDb[direction];
        const int sx = 52 * (da + db), sy = 26 * (db - da); // screen move of one cell
        std::vector<mjw::Bytes> steps = {
            op::Picture(2, 0, 1, pal, sx / 4, -sy / 4 + 10),
            op::Picture(2, 0, 1, pal, sx / 4, -sy / 4),
            op::Picture(2, 1, 1, pal, sx / 4, -sy / 4),
            Step({op::FollowUp(to), op::Picture(2, 1, 1, pal, sx - 3 * (sx / 4), -(sy - 3 * (sy / 4)) - 10)}),
        };
        f.Scripted("roll " + std::to_string(roll), std::move(steps),
                   {DiePicture(f, stills[from - 6]), DiePicture(f, stills[to - 6])});
    }
    TinyStill(f, "pause", TinyPausePanel(f), pal);
    return f.Save(gameDir, lp::kFile);
}
