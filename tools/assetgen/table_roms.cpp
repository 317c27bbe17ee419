// The table's action files: "play\play.rom" (the table group: seat panels, name plate parts, dice, the
// hand title, claim words, ready markers, the drawn-hand notice, the flower replacement, the turn and
// dealer markers, the corner title and the win hint) and "play\effect.rom" (the human turn controls: the
// claim and pass buttons in their looks, the hover markers, the choice bursts and the hint mark; and the
// thinking bubbles).
// Numbers, places and palettes come from resources/layout.h; actions that a wait plays to its end are
// short finite scripts, the ones nothing waits for loop.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "resources/layout.h"
#include "tools/assetgen/action_file_builder.h"
#include "tools/assetgen/generator.h"
#include "tools/assetgen/table_art.h"

namespace assetgen {
namespace {

namespace lp = layout::play;

constexpr const char *kWinds[4] = {"東", "南", "西", "北"};

// The table group's palettes (layout::play::kPalette*), each with the plates' two text inks, and the
// plate palette with a second (red) ramp at 20-27 for the odd roles' background.
// The table palettes; with a level below 256 every colour is darkened to level / 256 of itself.
void AddTablePalettes(ActionFile &f, int level = 256) {
    const std::array<mjw::Rgb, lp::kPalettes> hues = {{
        {120, 170, 230}, // plates and panels
        {255, 205, 70},  // gold
        {250, 80, 60},   // red
        {90, 150, 255},  // blue
        {250, 244, 225}, // ivory dice
        {110, 220, 120}, // green
    }};
    for (int i = 0; i < lp::kPalettes; ++i) {
        mjw::RgbPalette p = TablePalette(hues[static_cast<size_t>(i)]);
        if (i == lp::kPalettePlate) {
            for (int k = 0; k < kInkRampSteps; ++k) {
                const int l = 100 - k * 6;
                p[kInkAltRampFirst + k] = {static_cast<uint8_t>(235 * l / 100), static_cast<uint8_t>(140 * l / 100),
                                           static_cast<uint8_t>(120 * l / 100)};
            }
        }
        if (i == lp::kPaletteDice) {
            p[kInkText] = {200, 20, 30}; // the red pip
            p[kInkPip] = {20, 20, 40};
        }
        if (level < 256)
            for (mjw::Rgb &c : p)
                c = {static_cast<uint8_t>(c.r * level / 256), static_cast<uint8_t>(c.g * level / 256),
                     static_cast<uint8_t>(c.b * level / 256)};
        f.Palette(p);
    }
}

// A rounded, outlined slab in the ramp (or the second ramp), the size given.
Canvas Slab(int w, int h, bool alt = false) {
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int cx = std::min(x, w - 1 - x), cy = std::min(y, h - 1 - y);
            if (cx + cy < 3) continue; // rounded corners
            const uint8_t first = alt ? kInkAltRampFirst : kInkRampFirst;
            c.Plot(x, y, static_cast<uint8_t>(first + y * kInkRampSteps / h));
        }
    return c;
}

// The plate background: a slab with a dark inset where the money stands.
Canvas PlateBackground(bool alt) {
    const int h = lp::kPlateHeight - lp::kPlateBackgroundAt.y;
    Canvas c = Slab(lp::kPlateWidth, h, alt);
    c.Rim(kInkOutline);
    const int top = lp::kMoneyAt.y - lp::kPlateBackgroundAt.y - 2;
    c.Fill(lp::kMoneyAt.x - 6, top, lp::kPlateWidth - 2 * (lp::kMoneyAt.x - 6), 20, kInkGround);
    c.Frame(lp::kMoneyAt.x - 6, top, lp::kPlateWidth - 2 * (lp::kMoneyAt.x - 6), 20, kInkOutline);
    if (alt) {
        // Corner studs tell the second background apart at a glance.
        c.Disc(6, h - 7, 2, kInkText).Disc(lp::kPlateWidth - 7, h - 7, 2, kInkText);
    }
    return c;
}

// A wind glyph of the plate: a small tile with the character in the plate's text inks.
Canvas PlateWind(int wind) {
    const int s = lp::kPlateWindSize;
    Canvas c = Slab(s, s);
    c.Rim(kInkOutline);
    Canvas g(s, s);
    g.Label(kWinds[wind], 16, lp::kPlateTextInk).Outline(lp::kPlateTextInk, lp::kPlateOutlineInk);
    return c.Paste(g, 0, 0);
}

Canvas PlateJoin() {
    Canvas c(8, lp::kPlateWindSize);
    for (int y = 0; y < lp::kPlateWindSize; ++y) {
        const int half = 3 - std::abs(y - lp::kPlateWindSize / 2) / 3;
        if (half > 0) c.Fill(4 - half, y, 2 * half, 1, kInkRampFirst + 2);
    }
    return c.Rim(kInkOutline);
}

// The seat panel behind the plate: a dark slab a little larger than the plate, rimmed in the side's
// ramp colour.
Canvas Panel(int side) {
    const int w = lp::kPlateWidth + 6, h = lp::kPlateHeight + 6;
    Canvas c(w, h, kInkGround);
    c.Frame(0, 0, w, h, kInkOutline).Frame(1, 1, w - 2, h - 2, static_cast<uint8_t>(kInkRampFirst + 2 * side), 2);
    return c;
}

// The pulsing frame of the turn marker, a little outside the panel.
Canvas TurnFrame(int glow) {
    const int w = lp::kPlateWidth + 14, h = lp::kPlateHeight + 14;
    Canvas c(w, h);
    c.Frame(0, 0, w, h, kInkOutline).Frame(1, 1, w - 2, h - 2, static_cast<uint8_t>(kInkRampFirst + glow), 3);
    return c.Frame(4, 4, w - 8, h - 8, kInkOutline);
}

// A die face 1-6 (or, with face 0, a die seen tumbling at an angle).
Canvas Die(int face, int turn = 0) {
    const int s = 21, m = s / 2;
    Canvas c(s, s);
    if (face == 0) {
        // A rotated square (or a square seen at a slant) with two pips showing.
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x) {
                const int dx = x - m, dy = y - m;
                const int a =
                    turn % 2 == 0 ? std::abs(dx) + std::abs(dy) : std::max(std::abs(dx), std::abs(dy)) * 4 / 3;
                if (a <= m + 1) c.Plot(x, y, a >= m ? kInkOutline : kInkRampFirst + (y * 4 / s));
            }
        c.Disc(m - 3 + turn % 3, m, 2, kInkPip).Disc(m + 3, m - 2 + turn % 3, 2, kInkPip);
        return c;
    }
    c = Slab(s, s);
    c.Rim(kInkOutline);
    const int lo = 5, mid = m, hi = s - 6;
    static const int kPips[7][6][2] = {
        {},
        {{mid, mid}},
        {{lo, lo}, {hi, hi}},
        {{lo, lo}, {mid, mid}, {hi, hi}},
        {{lo, lo}, {hi, lo}, {lo, hi}, {hi, hi}},
        {{lo, lo}, {hi, lo}, {mid, mid}, {lo, hi}, {hi, hi}},
        {{lo, lo}, {hi, lo}, {lo, mid}, {hi, mid}, {lo, hi}, {hi, hi}},
    };
    // The one and the four are red, the others dark, as on the dice people know.
    const uint8_t ink = face == 1 || face == 4 ? kInkText : kInkPip;
    for (int i = 0; i < face; ++i)
        c.Disc(kPips[face][i][0], kPips[face][i][1], face == 1 ? 4 : 2, ink);
    return c;
}

// A dealer marker: a gold disc with 莊 in dark ink.
Canvas DealerMarker() {
    const int s = lp::kDealerSize, m = s / 2;
    Canvas c(s, s);
    for (int r = m - 1; r >= 0; --r)
        c.Disc(m, m, r, static_cast<uint8_t>(kInkRampFirst + (m - 1 - r) * kInkRampSteps / m));
    c.Ring(m, m, m, 2, kInkOutline);
    return c.Label("莊", 20, kInkGround);
}

// A continuation digit or the word 連, outlined, on a small dark tag.
Canvas ContinuationGlyph(const std::string &text) {
    const int w = lp::kCountWidth, h = lp::kCountHeight;
    Canvas c(w, h);
    c.Fill(0, 0, w, h, kInkGround).Frame(0, 0, w, h, kInkOutline);
    Canvas g(w, h);
    g.Label(text, 15, kInkRampFirst).Outline(kInkRampFirst, kInkOutline);
    return c.Paste(g, 0, 0);
}

// A claim word, ready marker and the like: the text big in the ramp colour, in a thick outline,
// over an optional disc.
Canvas Word(const std::string &text, int px, int w, int h, bool disc, int light = 0) {
    Canvas c(w, h);
    if (disc) {
        c.Ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, kInkOutline)
            .Ellipse(w / 2, h / 2, w / 2 - 3, h / 2 - 3, kInkGround);
    }
    Canvas g(w, h);
    g.Label(text, px, static_cast<uint8_t>(kInkRampFirst + light))
        .Outline(static_cast<uint8_t>(kInkRampFirst + light), kInkOutline, 2);
    return c.Paste(g, 0, 0);
}

// A burst of rays around the centre, for the flower replacement and the win hint.
Canvas Burst(int size, int reach, int rays, int phase) {
    Canvas c(size, size);
    const double cx = size / 2.0, cy = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy);
            if (d > reach) continue;
            const double a = std::atan2(dy, dx) * rays / (2 * 3.14159265358979) + phase * 0.25;
            const double frac = a - std::floor(a);
            if (frac < 0.35 && d > reach * 0.3)
                c.Plot(x, y, static_cast<uint8_t>(kInkRampFirst + std::min(7, static_cast<int>(d * 8 / reach))));
        }
    return c;
}

// A numbered box: keeps an action's number until its screen brings the art.
Canvas Placeholder(int number) {
    Canvas c(40, 24, kInkGround);
    c.Frame(0, 0, 40, 24, kInkOutline).Label(std::to_string(number), 16, kInkText);
    return c;
}

// Steps of a finite animation through pictures 0..n-1 with the given delays.
std::vector<mjw::Bytes> Steps(const std::vector<int> &delays, int palette) {
    std::vector<mjw::Bytes> steps;
    for (size_t i = 0; i < delays.size(); ++i)
        steps.push_back(Step({op::Picture(delays[i], static_cast<int>(i), 1, palette)}));
    return steps;
}

// A picture placed with its top left corner at (-dx, -dy) of the point it is shown at.
mjw::ActionPictureEntry Offset(mjw::ActionPictureEntry p, int dx, int dy) {
    p.xOffset = static_cast<int16_t>(dx);
    p.yOffset = static_cast<int16_t>(dy);
    return p;
}

void AddPlayAction(ActionFile &f, int n) {
    const int gold = lp::kPaletteGold, red = lp::kPaletteRed, plate = lp::kPalettePlate;
    if (n == lp::kTurnMarker) {
        std::vector<Canvas> frames;
        for (int glow : {0, 2, 4, 6, 4, 2})
            frames.push_back(TurnFrame(glow));
        std::vector<mjw::ActionPictureEntry> pics;
        for (const Canvas &c : frames)
            pics.push_back(Offset(f.Picture(c), 7, 7));
        f.Scripted("turn marker", Steps({4, 4, 4, 4, 4, 4}, gold), pics);
    } else if (n == lp::kDealerMarker) {
        f.Still("dealer", {DealerMarker()}, gold, HotSpot::kCentre);
    } else if (n == lp::kContinuation) {
        std::vector<Canvas> glyphs;
        for (int d = 0; d <= 9; ++d)
            glyphs.push_back(ContinuationGlyph(std::to_string(d)));
        glyphs.push_back(ContinuationGlyph("連"));
        f.Still("continuation", glyphs, gold);
    } else if (n == lp::kCornerTitle) {
        std::vector<Canvas> titles;
        for (int i = 0; i < 16; ++i) {
            Canvas c(112, 28, kInkGround);
            c.Frame(0, 0, 112, 28, kInkOutline);
            Canvas g(112, 28);
            g.Label(std::string(kWinds[i / 4]) + "風" + kWinds[i % 4] + "局", 20, kInkRampFirst)
                .Outline(kInkRampFirst, kInkOutline);
            titles.push_back(c.Paste(g, 0, 0));
        }
        f.Still("corner title", titles, gold);
    } else if (n == lp::kDieTumbling) {
        std::vector<Canvas> frames;
        for (int t = 0; t < 4; ++t)
            frames.push_back(Die(0, t));
        f.Scripted("die tumbling", Steps({2, 2, 2, 2}, lp::kPaletteDice), f.Pictures(frames, HotSpot::kCentre));
    } else if (n == lp::kWinHint) {
        std::vector<Canvas> frames;
        for (int i = 0; i < 6; ++i) {
            Canvas c = Burst(72, 20 + 3 * i, 8, i);
            c.Paste(Word("胡", 30 + 2 * i, 72, 72, false, 0), 0, 0);
            frames.push_back(c);
        }
        f.Scripted("win hint", Steps({3, 3, 3, 3, 4, 8}, red), f.Pictures(frames, HotSpot::kCentre));
    } else if (n >= lp::kPanelFirst && n < lp::kPanelFirst + 4) {
        const Canvas c = Panel(n - lp::kPanelFirst);
        f.Scripted("panel", {Step({op::Picture(1, 0, 1, plate)})}, {Offset(f.Picture(c), 3, 3)});
    } else if (n > lp::kDiceFaceBase && n <= lp::kDiceFaceBase + 6) {
        f.Still("die face", {Die(n - lp::kDiceFaceBase)}, lp::kPaletteDice, HotSpot::kCentre);
    } else if (n == lp::kFlowerReplacement) {
        std::vector<Canvas> frames;
        for (int i = 0; i < 6; ++i) {
            Canvas c = Burst(200, 40 + 12 * i, 10, i);
            c.Paste(Word("補花", 28 + 8 * std::min(i, 4), 200, 200, false, 0), 0, 0);
            frames.push_back(c);
        }
        f.Scripted("flower replacement", Steps({3, 3, 3, 3, 6, 12}, lp::kPaletteGreen),
                   f.Pictures(frames, HotSpot::kCentre));
    } else if (n == lp::kPlateParts) {
        std::vector<Canvas> parts = {PlateBackground(false), PlateBackground(true)};
        for (int w = 0; w < 4; ++w)
            parts.push_back(PlateWind(w));
        parts.push_back(PlateJoin());
        f.Still("name plate parts", parts, plate);
    } else if (n == lp::kDrawnHand) {
        std::vector<Canvas> frames;
        for (int px : {40, 56, 72, 80, 80})
            frames.push_back(Word("流局", px, 220, 110, true, px == 80 ? 0 : 2));
        f.Scripted("drawn hand", Steps({2, 2, 2, 4, 30}, gold), f.Pictures(frames, HotSpot::kCentre));
    } else if (n >= lp::kClaimWordFirst && n < lp::kClaimWordFirst + 4) {
        static const char *kWords[4] = {"吃", "碰", "槓", "胡"};
        const std::string word = kWords[n - lp::kClaimWordFirst];
        f.Scripted("claim word", Steps({3, 3, 24}, n == lp::kClaimWordFirst + 3 ? red : gold),
                   f.Pictures({Word(word, 22, 40, 40, true, 4), Word(word, 26, 40, 40, true, 2),
                               Word(word, 28, 40, 40, true, 0)},
                              HotSpot::kCentre));
    } else if ((n >= lp::kReadyMarkFirst && n < lp::kReadyMarkFirst + 4) || n == lp::kReadyToggle) {
        f.Scripted("ready", Steps({10, 10}, red),
                   f.Pictures({Word("聽", 22, 34, 34, true, 0), Word("聽", 22, 34, 34, true, 3)}, HotSpot::kCentre));
    } else if (n >= lp::kConcealedReadyFirst && n < lp::kConcealedReadyFirst + 4) {
        f.Scripted(
            "concealed ready", Steps({10, 10}, lp::kPaletteBlue),
            f.Pictures({Word("暗聽", 22, 60, 36, true, 0), Word("暗聽", 22, 60, 36, true, 3)}, HotSpot::kCentre));
    } else if (n >= lp::kTitleWindFirst && n <= lp::kTitleHandWord) {
        const std::string text = n == lp::kTitleWindWord   ? "風"
                                 : n == lp::kTitleHandWord ? "局"
                                                           : kWinds[n - lp::kTitleWindFirst];
        f.Still("title", {Word(text, 80, 100, 100, false, 0)}, gold, HotSpot::kCentre);
    } else if (!AddResultPlayAction(f, n)) {
        f.Still("placeholder", {Placeholder(n)}, plate);
    }
}

} // namespace

mjw::RgbPalette TablePalette(mjw::Rgb hue) {
    mjw::RgbPalette p = HueRamp(hue);
    p[layout::play::kPlateOutlineInk] = {16, 10, 8};
    p[layout::play::kPlateTextInk] = {255, 248, 215};
    return p;
}

// A claim button's face: a rounded slab with its word; pressed sinks it (darker, the word moved down).
Canvas ButtonFace(const std::string &word, int light, bool pressed, int shrink = 0) {
    namespace le = layout::effect;
    const int w = le::kButtonWidth, h = le::kButtonHeight;
    Canvas c(w, h);
    const int inset = shrink;
    if (inset * 2 >= h - 4) return c;
    Canvas slab = Slab(w - 2 * inset, h - 2 * inset);
    if (pressed) slab.Fill(0, 0, w - 2 * inset, 3, kInkGround);
    slab.Rim(kInkOutline);
    c.Paste(slab, inset, inset);
    Canvas g(w, h);
    const uint8_t ink = static_cast<uint8_t>(light == 0 ? kInkWhite : kInkRampFirst + light);
    const int px = std::max(10, 28 - 3 * shrink);
    g.Label(word, px, ink, -1, -1).Outline(ink, kInkOutline, 1);
    return c.Paste(g, 0, pressed ? 2 : 0);
}

// A small triangle pointing at the hovered button from its left (right false) or right.
Canvas HoverMarker(bool right, int grow) {
    Canvas c(14, 18);
    for (int y = 0; y < 18; ++y) {
        const int half = 9 - std::abs(y - 9);
        const int len = std::min(13, half + grow);
        for (int x = 0; x < len; ++x)
            c.Plot(right ? 13 - x : x, y, static_cast<uint8_t>(kInkRampFirst + 1));
    }
    return c.Rim(kInkOutline);
}

// The claim buttons and their looks, the pass button, the choice bursts and the hint mark.
bool AddClaimControl(ActionFile &f, int n) {
    namespace le = layout::effect;
    static const char *kButtonWords[5] = {"吃", "碰", "槓", "聽", "胡"};
    const int gold = lp::kPaletteGold, red = lp::kPaletteRed, green = lp::kPaletteGreen;
    auto palette = [&](int b) { return b == 4 ? red : b == 3 ? lp::kPaletteBlue : gold; };
    if (n >= le::kButtonLitFirst && n < le::kButtonLitFirst + 5) {
        const int b = n - le::kButtonLitFirst;
        f.Still("button lit", {ButtonFace(kButtonWords[b], 0, false)}, palette(b));
        return true;
    }
    if (n >= le::kButtonReleasedFirst && n < le::kButtonReleasedFirst + 5) {
        const int b = n - le::kButtonReleasedFirst;
        std::vector<Canvas> frames;
        for (int shrink : {0, 4, 8, 12})
            frames.push_back(ButtonFace(kButtonWords[b], 0, false, shrink));
        f.Scripted("button released", Steps({2, 2, 2, 2}, palette(b)), f.Pictures(frames, HotSpot::kTopLeft));
        return true;
    }
    if (n >= le::kButtonPressedFirst && n < le::kButtonPressedFirst + 5) {
        const int b = n - le::kButtonPressedFirst;
        f.Scripted("button pressed", Steps({3, 3, 30}, palette(b)),
                   f.Pictures({ButtonFace(kButtonWords[b], 2, true), ButtonFace(kButtonWords[b], 4, true),
                               ButtonFace(kButtonWords[b], 6, true)},
                              HotSpot::kTopLeft));
        return true;
    }
    if (n == le::kHoverMarkerFirst || n == le::kHoverMarkerFirst + 1) {
        const bool right = n != le::kHoverMarkerFirst;
        f.Scripted(
            "hover marker", Steps({6, 6, 6, 6}, gold),
            f.Pictures({HoverMarker(right, 0), HoverMarker(right, 1), HoverMarker(right, 2), HoverMarker(right, 1)},
                       HotSpot::kCentre));
        return true;
    }
    if (n == le::kChoiceEffect || n == le::kWinChoiceEffect) {
        const bool win = n == le::kWinChoiceEffect;
        std::vector<Canvas> frames;
        const int size = win ? 120 : 70;
        for (int r = 0; r < 5; ++r) {
            Canvas c(size, size);
            const int radius = size / 10 + r * size / 11;
            c.Ring(size / 2, size / 2, radius, 3, static_cast<uint8_t>(kInkRampFirst + r));
            if (win) c.Paste(Burst(size, radius + 6, 12, r), 0, 0);
            frames.push_back(c);
        }
        f.Scripted(win ? "win choice" : "choice", Steps({2, 2, 2, 2, 2}, win ? red : gold),
                   f.Pictures(frames, HotSpot::kCentre));
        return true;
    }
    if (n == le::kPassFrame || n == le::kPassFrameClosing) {
        std::vector<Canvas> frames;
        if (n == le::kPassFrame) {
            frames.push_back(ButtonFace("過", 0, false));
        } else {
            for (int shrink : {2, 6, 10, 14})
                frames.push_back(ButtonFace("過", 0, false, shrink));
        }
        f.Scripted(n == le::kPassFrame ? "pass" : "pass closing",
                   Steps(std::vector<int>(frames.size(), n == le::kPassFrame ? 1 : 2), green),
                   f.Pictures(frames, HotSpot::kTopLeft));
        return true;
    }
    if (n == le::kHintHighlight) {
        std::vector<Canvas> frames;
        for (int glow : {0, 2, 4, 2}) {
            Canvas c(30, 16);
            for (int y = 0; y < 10; ++y)
                c.Fill(15 - (10 - y), y, 2 * (10 - y), 1, static_cast<uint8_t>(kInkRampFirst + glow));
            c.Rim(kInkOutline);
            frames.push_back(c);
        }
        f.Scripted("hint", Steps({6, 6, 6, 6}, red), f.Pictures(frames, HotSpot::kCentre));
        return true;
    }
    return false;
}

ActionFile PlayRom() {
    ActionFile f;
    AddTablePalettes(f);
    for (int n = 0; n < lp::kActions; ++n)
        AddPlayAction(f, n);
    return f;
}

ActionFile EffectRom() {
    namespace le = layout::effect;
    ActionFile f;
    AddTablePalettes(f);
    AddTablePalettes(f, le::kDimLevel); // the unlit claim buttons' palettes, at le::kDimPalettes
    for (int n = 0; n < le::kActions; ++n) {
        if (n >= le::kThinkingFirst && n < le::kThinkingFirst + 4) {
            // A thought bubble whose three dots light one after another.
            std::vector<Canvas> frames;
            for (int lit = 0; lit < 4; ++lit) {
                Canvas c(56, 40);
                c.Ellipse(28, 17, 26, 15, kInkOutline).Ellipse(28, 17, 24, 13, kInkWhite);
                c.Disc(12, 35, 3, kInkOutline).Disc(12, 35, 2, kInkWhite);
                for (int d = 0; d < 3; ++d)
                    c.Disc(16 + 12 * d, 17, 4, d < lit ? kInkRampFirst + 6 : kInkRampFirst + 1);
                frames.push_back(c);
            }
            f.Scripted("thinking", Steps({8, 8, 8, 8}, layout::play::kPaletteBlue),
                       f.Pictures(frames, HotSpot::kCentre));
        } else if (!AddClaimControl(f, n)) {
            f.Still("placeholder", {Placeholder(n)}, 0);
        }
    }
    return f;
}

} // namespace assetgen

MJ_ASSET_GENERATOR(table_roms) {
    return assetgen::PlayRom().Save(gameDir, layout::play::kFile) &&
           assetgen::EffectRom().Save(gameDir, layout::effect::kFile);
}
