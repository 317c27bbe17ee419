/*
 * Builds the pictures and palettes the tiny games share. TinyPalette lays the panel and label inks
 * and a 32-step gradient over a hue ramp, and TinyBackdrop paints every row with one of those
 * gradient entries, so the backdrop only shows its gradient under a palette built by TinyPalette.
 * TinyBox and TinyLabel draw onto a caller's canvas. TinyPausePanel and TinyCommonAction draw
 * pictures and register them in an ActionFile, and TinyCommonAction turns each common action
 * number into one scripted action.
 */
#include "tools/assetgen/tinygame_art.h"

#include <algorithm>

#include "resources/layout.h"

namespace assetgen {

namespace lt = layout::tinygame;

mjw::RgbPalette TinyPalette(mjw::Rgb hue, mjw::Rgb top, mjw::Rgb bottom) {
    mjw::RgbPalette p = HueRamp(hue);
    p[tgink::kPanel] = {28, 30, 44};
    p[tgink::kPanelLight] = {150, 160, 190};
    p[tgink::kLabel] = {255, 244, 214};
    for (int i = 0; i < tgink::kGradientSteps; ++i) {
        auto mix = [&](uint8_t a, uint8_t b) {
            // Integer interpolation: i = 0 gives a and i = 31 gives b. For a = 0, b = 255, i = 16
            // it gives 255 * 16 / 31 = 131. A falling pair (b < a) also works, since the
            // arithmetic is done in int.
            return static_cast<uint8_t>(a + (b - a) * i / (tgink::kGradientSteps - 1));
        };
        p[tgink::kGradient + i] = {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b)};
    }
    return p;
}

Canvas TinyBackdrop() {
    Canvas c(800, 600);
    for (int y = 0; y < 600; ++y)
        c.Fill(0, y, 800, 1, static_cast<uint8_t>(tgink::kGradient + y * tgink::kGradientSteps / 600));
    return c;
}

void TinyBox(Canvas &c, int x, int y, int w, int h) {
    c.Fill(x, y, w, h, tgink::kPanel);
    c.Frame(x, y, w, h, tgink::kPanelLight, 2);
    // The outline starts one pixel outside the given rectangle, so the box as drawn is w + 2 by h
    // + 2 and the caller's rectangle holds only the panel and its light rim.
    c.Frame(x - 1, y - 1, w + 2, h + 2, kInkOutline);
}

void TinyLabel(Canvas &c, const std::string &utf8, int x, int baseline, int pixelHeight) {
    // A dark shadow one pixel down and right keeps the label readable on any ground.
    c.Label(utf8, pixelHeight, kInkOutline, x + 1, baseline + 1);
    c.Label(utf8, pixelHeight, tgink::kLabel, x, baseline);
}

mjw::ActionPictureEntry TinyPausePanel(ActionFile &f) {
    Canvas p(lt::kPanelWidth, lt::kPanelHeight, tgink::kPanel);
    p.Frame(0, 0, p.Width(), p.Height(), kInkOutline, 2)
        .Frame(4, 4, p.Width() - 8, p.Height() - 8, tgink::kPanelLight, 2);
    p.Ramp(20, 40, p.Width() - 40, 70);
    p.Label("暫停", 48, kInkOutline, -1, 94);
    p.Label("按一下滑鼠繼續", 22, tgink::kLabel, -1, 170);
    // Registering the canvas yields the entry whose offsets are set next.
    mjw::ActionPictureEntry picture = f.Picture(p);
    // The panel lies inside the translucent box: 10 pixels in from its left and top edges.
    picture.xOffset = static_cast<int16_t>(lt::kPanelBoxLeft - 10);
    picture.yOffset = static_cast<int16_t>(lt::kPanelBoxUp - 10);
    return picture;
}

int TinyStill(ActionFile &f, const std::string &name, const mjw::ActionPictureEntry &picture, int palette) {
    // A single step showing the given picture in the given palette. The result is whatever
    // Scripted returns for the new action.
    return f.Scripted(name, {op::Picture(30, 0, 1, palette)}, {picture});
}

namespace {

// A plate of ramp colour with a text cut in dark: banners and signs of the common file.
Canvas Plate(int w, int h, const std::string &text, int pixelHeight) {
    Canvas p(w, h);
    // A dark outer frame, then a ground-coloured frame 5 pixels in, over the ramp fill.
    p.Ramp(0, 0, w, h).Frame(0, 0, w, h, kInkOutline, 3).Frame(5, 5, w - 10, h - 10, kInkGround, 2);
    p.Label(text, pixelHeight, kInkOutline, -1, -1);
    return p;
}

} // namespace

bool TinyCommonAction(ActionFile &f, int number) {
    switch (number) {
    case lt::kTimeBarAction: {
        Canvas bar(lt::kTimeBarWidth, lt::kTimeBarHeight);
        bar.Ramp(0, 0, bar.Width(), bar.Height()).Frame(0, 0, bar.Width(), bar.Height(), kInkOutline);
        // Tick marks every 8 pixels from x = 8, each 1 pixel wide and inset 3 pixels from the top
        // and bottom.
        for (int x = 8; x < bar.Width(); x += 8)
            bar.Fill(x, 3, 1, bar.Height() - 6, kInkGround);
        f.Scripted("time bar", {op::Picture(30, 0, 1, 2)}, {f.Picture(bar)});
        return true;
    }
    case lt::kButtonAction: {
        // c is the centre of the square button; each later disc is drawn over the earlier ones:
        // the outline, a body 4 pixels smaller, a highlight shifted 4 pixels up-left, then a small
        // spot near the top-left.
        const int s = lt::kButtonSide, c = s / 2;
        Canvas b(s, s);
        b.Disc(c, c, c - 1, kInkOutline)
            .Disc(c, c, c - 5, kInkRampFirst + 5)
            .Disc(c - 4, c - 4, c - 14, kInkRampFirst + 1);
        b.Disc(c - 16, c - 16, 10, kInkRampFirst);
        f.Scripted("round button", {op::Picture(30, 0, 1, 3)}, {f.Picture(b, HotSpot::kCentre)});
        return true;
    }
    case lt::kTimeUpAction: {
        // Drops kTimeUpFallStep pixels a tick, then hands over to the held banner.
        std::vector<mjw::Bytes> steps;
        for (int i = 0; i < lt::kTimeUpFallTicks; ++i) {
            // Only the last drop step carries the follow-up to kTimeUpHeld, bundled with its
            // picture step by Step. With kTimeUpFallTicks at zero the action would have no steps.
            if (i == lt::kTimeUpFallTicks - 1)
                steps.push_back(
                    Step({op::FollowUp(lt::kTimeUpHeld), op::Picture(1, 0, 1, 8, 0, -lt::kTimeUpFallStep)}));
            else
                steps.push_back(op::Picture(1, 0, 1, 8, 0, -lt::kTimeUpFallStep));
        }
        // The same plate is drawn again for kTimeUpHeld, so the banner looks unchanged when the
        // held action takes over.
        f.Scripted("time up", std::move(steps), {f.Picture(Plate(360, 90, "時間到", 56), HotSpot::kCentre)});
        return true;
    }
    case lt::kTimeUpHeld:
        f.Scripted("time up held", {op::Picture(30, 0, 1, 8)},
                   {f.Picture(Plate(360, 90, "時間到", 56), HotSpot::kCentre)});
        return true;
    case lt::kClearAction: {
        Canvas a = Plate(320, 100, "過關", 64);
        // A copy of the sign with kInkRampFirst repainted as kInkGround, registered beside the
        // original as a second picture.
        Canvas b = a;
        b.Recolour(kInkRampFirst, kInkGround);
        f.Scripted("clear", {op::Picture(6, 0, 1, 1), op::Picture(6, 1, 1, 1)},
                   {f.Picture(a, HotSpot::kCentre), f.Picture(b, HotSpot::kCentre)});
        return true;
    }
    case lt::kTitleTopAction:
        f.Scripted("title top", {op::Picture(30, 0, 1, 1)}, {f.Picture(Plate(340, 110, "遊戲", 80), HotSpot::kCentre)});
        return true;
    case lt::kTitleBottomAction:
        f.Scripted("title bottom", {op::Picture(30, 0, 1, 5)},
                   {f.Picture(Plate(340, 110, "結束", 80), HotSpot::kCentre)});
        return true;
    default:
        // The caller learns from false that this number is not a common action.
        return false;
    }
}

} // namespace assetgen
