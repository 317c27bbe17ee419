#include "tools/assetgen/common_rom.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "resources/common_files.h"
#include "resources/layout.h"
#include "resources/role_table.h"
#include "tools/assetgen/action_file_builder.h"
#include "tools/assetgen/chat_art.h"
#include "tools/assetgen/tinygame_art.h"

namespace assetgen {
namespace {

// A 5 x 7 pixel face of the few characters the fonts need; '#' is ink.
struct Glyph5x7 {
    char c;
    const char *rows[7];
};
constexpr Glyph5x7 kFace[] = {
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {':', {".....", "..#..", "..#..", ".....", "..#..", "..#..", "....."}},
    {',', {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'#', {"#####", "#...#", "#...#", "#...#", "#...#", "#...#", "#####"}},
};

const Glyph5x7 &FaceOf(char c) {
    for (const Glyph5x7 &g : kFace) {
        if (g.c == c) return g;
    }
    return kFace[sizeof kFace / sizeof kFace[0] - 1];
}

uint8_t RampInk(int y, int height) { return static_cast<uint8_t>(kInkRampFirst + y * kInkRampSteps / height); }

// Ink in the ramp colour, ringed by a one-pixel outline; with `boxed` the character is cut out of a
// framed ramp instead.
Canvas GlyphPicture(char c, int scale, bool boxed) {
    const Glyph5x7 &g = FaceOf(c);
    const int w = 5 * scale + 2, h = 7 * scale + 2;
    Canvas p(w, h);
    auto ink = [&](int x, int y) {
        int gx = (x - 1) / scale, gy = (y - 1) / scale;
        return x >= 1 && y >= 1 && gx < 5 && gy < 7 && g.rows[gy][gx] == '#';
    };
    if (boxed) p.Ramp(0, 0, w, h).Frame(0, 0, w, h, kInkOutline);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (boxed) {
                if (ink(x, y)) p.Plot(x, y, kInkGround);
            } else if (ink(x, y)) {
                p.Plot(x, y, RampInk(y, h));
            } else {
                bool near = false;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx)
                        near = near || ink(x + dx, y + dy);
                }
                if (near) p.Plot(x, y, kInkOutline);
            }
        }
    }
    return p;
}

// A framed box with a number in it: stands for an action whose art comes with its screen.
Canvas NumberedBox(int number) {
    const int scale = 2, gw = 5 * scale + 2, gh = 7 * scale + 2;
    std::string digits = std::to_string(number);
    const int w = static_cast<int>(digits.size()) * gw + 8, h = gh + 8;
    Canvas p(w, h, kInkGround);
    p.Frame(0, 0, w, h, kInkOutline);
    for (size_t i = 0; i < digits.size(); ++i) {
        const Canvas d = GlyphPicture(digits[i], scale, false);
        for (int y = 0; y < d.Height(); ++y) {
            for (int x = 0; x < d.Width(); ++x) {
                if (d.At(x, y)) p.Plot(4 + static_cast<int>(i) * gw + x, 4 + y, d.At(x, y));
            }
        }
    }
    return p;
}

// A ramp inside an outline `border` pixels wide: the ground of the shared buttons and banners.
Canvas FramedRamp(int w, int h, int border) {
    Canvas c(w, h);
    c.Fill(0, 0, w, h, kInkOutline).Ramp(border, border, w - 2 * border, h - 2 * border);
    return c;
}

// A clock face: a ring with a hand at `angle` degrees (0 up, clockwise); `filled` fills the face.
Canvas Clock(int size, int angle, bool filled) {
    Canvas p(size, size);
    const double c = (size - 1) / 2.0, r = size / 2.0 - 1;
    const double a = angle * 3.14159265358979 / 180;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double dx = x - c, dy = y - c, d = std::sqrt(dx * dx + dy * dy);
            if (d > r) continue;
            if (d > r - 3) {
                p.Plot(x, y, kInkOutline);
            } else if (filled) {
                p.Plot(x, y, RampInk(y, size));
            } else {
                // The hand: close to the segment from the centre towards the angle.
                double along = dx * std::sin(a) - dy * std::cos(a);
                double across = std::fabs(dx * std::cos(a) + dy * std::sin(a));
                p.Plot(x, y, (along >= 0 && along <= r - 5 && across < 1.5) ? RampInk(0, 1) : kInkGround);
            }
        }
    }
    return p;
}

// A four-pointed star of the given reach, shaded from its bright centre out to the points.
Canvas Sparkle(int size, int reach) {
    Canvas p(size, size);
    const int c = size / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int dx = std::abs(x - c), dy = std::abs(y - c);
            if (dx * dy <= reach && dx + dy <= reach) p.Plot(x, y, RampInk(dx + dy, reach + 1));
        }
    }
    return p;
}

// Nine hue ramps. The pictures here use only the outline, the ground and the ramp, so the other
// entries (the text inks, the exchanged key pair) stay black, as the file has always carried them.
void AddPalettes(ActionFile &f) {
    const std::array<mjw::Rgb, kCommonRomPalettes> hues = {{
        {250, 250, 250}, // 0 white
        {250, 200, 60},  // 1 gold
        {120, 230, 120}, // 2 green
        {90, 220, 250},  // 3 cyan
        {150, 180, 255}, // 4 light blue
        {255, 160, 200}, // 5 pink
        {230, 190, 150}, // 6 skin tones
        {200, 150, 255}, // 7 violet
        {255, 90, 60},   // 8 red: the countdown
    }};
    for (const mjw::Rgb &hue : hues) {
        mjw::RgbPalette pal = HueRamp(hue);
        pal[0] = pal[kInkText] = pal[kInkWhite] = pal[255] = mjw::Rgb{};
        // The role names' inks, the same as the name plates' (TextToImage's outline and text).
        pal[layout::play::kPlateOutlineInk] = {16, 10, 8};
        pal[layout::play::kPlateTextInk] = {255, 248, 215};
        f.Palette(pal);
    }
}

// An action showing its pictures one after another, `delay` frames each, in `palette`; a font
// (`animate` false) shows only its first picture and keeps the rest for number displays to pick.
void Show(ActionFile &f, const std::string &name, const std::vector<Canvas> &canvases, int palette, int delay,
          HotSpot hot, bool animate = true) {
    std::vector<mjw::ActionPictureEntry> pictures;
    std::vector<mjw::Bytes> steps;
    for (size_t i = 0; i < canvases.size(); ++i) {
        pictures.push_back(f.Picture(canvases[i], hot));
        if (animate || i == 0) steps.push_back(op::Picture(delay, static_cast<int>(i), 0, palette));
    }
    f.Scripted(name, std::move(steps), pictures);
}

// The six game modes' marks of the home menu's save list: a short word on a small plate, readable
// beside the date.
void ModeMarks(std::vector<Canvas> &pics) {
    for (const char *word : {"桌一", "桌二", "桌三", "桌四", "王者", "故事"}) {
        Canvas c = FramedRamp(36, 16, 1); // as tall as the digits, so a line reads level
        c.Label(word, 15, kInkText, -1, 14);
        pics.push_back(c);
    }
}

// A picture with `margin` empty columns added on either side.
Canvas Margined(const Canvas &c, int margin) {
    if (margin <= 0) return c;
    Canvas out(c.Width() + 2 * margin, c.Height());
    out.Paste(c, margin, 0);
    return out;
}

// A digit font: the ten digits, then the signs, then the boxed symbols. A font drawn with a negative
// character spacing carries that much room in empty side columns (`margin` on either side), so its
// characters stand apart.
void Font(ActionFile &f, int number, int scale, const std::string &signs, const std::string &boxed, int palette,
          bool modeMarks = false, int margin = 0) {
    std::vector<Canvas> pics;
    for (char c = '0'; c <= '9'; ++c)
        pics.push_back(Margined(GlyphPicture(c, scale, false), margin));
    for (char c : signs)
        pics.push_back(Margined(GlyphPicture(c, scale, false), margin));
    for (char c : boxed)
        pics.push_back(Margined(GlyphPicture(c, scale, true), margin));
    if (modeMarks) ModeMarks(pics);
    Show(f, "font" + std::to_string(number), pics, palette, 1, HotSpot::kTopLeft, false);
}

// A role's name as the name plates paste it: the text in the plates' text ink inside a one-pixel
// outline, on the key colour, 26 pixels high.
Canvas RoleName(int role) {
    const std::string name = roles::kRoleNames[role];
    Canvas probe(200, 26);
    probe.Label(name, 22, layout::play::kPlateTextInk, 1, 21);
    int right = 0;
    for (int y = 0; y < probe.Height(); ++y)
        for (int x = 0; x < probe.Width(); ++x)
            if (probe.At(x, y)) right = std::max(right, x);
    Canvas c(right + 3, 26);
    c.Paste(probe, 0, 0).Outline(layout::play::kPlateTextInk, layout::play::kPlateOutlineInk);
    return c;
}

// The discard pointer: a downward arrow bobbing over the shown discard.
Canvas Pointer(int lift) {
    Canvas c(24, 34);
    for (int y = 0; y < 22; ++y) {
        const int half = y < 10 ? 4 : 11 - (y - 10);
        if (half > 0) c.Fill(12 - half, y + 8 - lift, 2 * half, 1, RampInk(y, 22));
    }
    c.Outline(kInkRampFirst, kInkOutline);
    for (int v = kInkRampFirst + 1; v < kInkRampFirst + kInkRampSteps; ++v)
        c.Outline(static_cast<uint8_t>(v), kInkOutline);
    return c;
}

} // namespace

ActionFile CommonRom() {
    ActionFile f;
    AddPalettes(f);
    for (int n = 0; n < kCommonRomActions; ++n) {
        switch (n) {
        case 0:
            Font(f, n, 3, ":", "", 0);
            break;
        case 1:
            Font(f, n, 3, "-", "", 1);
            break; // the sign is a minus
        case 11:
            Font(f, n, 4, ",", "", 2);
            break;
        case kGlyphTableAction[layout::mainmenu::kPointsGlyphTable]:
            // The sign marks points; the main menu draws the points with a negative spacing.
            Font(f, n, 3, "P", "", 3, false, layout::mainmenu::kPointsGlyphMargin);
            break;
        case 20:
            Font(f, n, 2, ".", "", 4);
            break;
        case 19:
            Font(f, n, 2, "/", "", 5, true);
            break; // a date separator, then the six game modes' marks
        case 26:
            Font(f, n, 3, "-", "123456", 7);
            break; // a separator, then the six stages
        case 16: {
            std::vector<Canvas> hands;
            for (int a = 0; a < 360; a += 30)
                hands.push_back(Clock(48, a, false));
            Show(f, "clock", hands, 8, 3, HotSpot::kCentre);
            break;
        }
        case 17:
            Show(f, "clock end", {Clock(48, 0, true), Clock(48, 0, false)}, 8, 4, HotSpot::kCentre);
            break;
        case layout::common::kRoleNames: {
            std::vector<Canvas> names;
            for (int role = 0; role < roles::kRoleCount; ++role)
                names.push_back(RoleName(role));
            Show(f, "role names", names, layout::common::kRoleNamePalette, 1, HotSpot::kTopLeft, false);
            break;
        }
        case layout::common::kDiscardPointer:
            Show(f, "discard pointer", {Pointer(0), Pointer(2), Pointer(4), Pointer(6), Pointer(4), Pointer(2)}, 1, 2,
                 HotSpot::kBottomCentre);
            break;
        case 27: {
            std::vector<Canvas> stars;
            for (int reach : {2, 5, 9, 13, 9, 5})
                stars.push_back(Sparkle(29, reach));
            Show(f, "sparkle", stars, 1, 2, HotSpot::kCentre);
            break;
        }
        case layout::common::kVenueEmblem: {
            namespace C = layout::common;
            std::vector<mjw::ActionPictureEntry> pictures;
            for (const char *name : {"第一桌", "第二桌", "第三桌", "第四桌"}) {
                Canvas c = FramedRamp(C::kEmblemWidth, C::kEmblemHeight, 3);
                c.Label(name, 26, kInkText);
                mjw::ActionPictureEntry p = f.Picture(c);
                p.xOffset = static_cast<int16_t>(C::kEmblemWidth / 2);
                p.yOffset = 0;
                pictures.push_back(p);
            }
            f.Scripted("venue emblem", {op::Picture(255, 0, 0, C::kEmblemPalette)}, pictures);
            break;
        }
        case layout::common::kCloseButton: {
            namespace C = layout::common;
            Canvas c = FramedRamp(C::kCloseWidth, C::kCloseHeight, 2);
            c.Label("返回", 24, kInkText);
            Show(f, "close", {c}, 0, 255, HotSpot::kBottomCentre);
            break;
        }
        case layout::common::kOkButton: {
            namespace C = layout::common;
            Canvas c = FramedRamp(C::kOkWidth, C::kOkHeight, 2);
            c.Label("確定", 24, kInkText);
            Show(f, "ok", {c}, 0, 255, HotSpot::kBottomCentre);
            break;
        }
        case layout::common::kScrollThumb: {
            namespace C = layout::common;
            Canvas c = FramedRamp(C::kThumbWidth, C::kThumbHeight, 1);
            Show(f, "scroll thumb", {c}, 0, 255, HotSpot::kTopLeft);
            break;
        }
        case layout::common::kNameBanner: {
            namespace C = layout::common;
            Canvas c = FramedRamp(C::kBannerWidth, C::kBannerHeight, 3);
            // The entry box lies over the banner's right part; the words sit left of and below it.
            const int boxLeft =
                C::kNameBox.x - (C::kBannerStart.x + C::kBannerStep * C::kBannerTicks - C::kBannerHotSpot.x);
            c.Label("請輸入大名", 22, kInkText, 14, 58);
            c.Label("Enter 確定   Esc 取消", 16, kInkText, boxLeft - 40, 96);
            mjw::ActionPictureEntry p = f.Picture(c);
            p.xOffset = static_cast<int16_t>(C::kBannerHotSpot.x);
            p.yOffset = static_cast<int16_t>(C::kBannerHotSpot.y);
            f.Scripted("name banner", {op::Picture(255, 0, 0, 0)}, {p});
            break;
        }
        default:
            // The tiny games' time bar, button, banners and signs; numbered boxes for the rest.
            if (TinyCommonAction(f, n) || ChatOverlayCommonAction(f, n)) break;
            Show(f, "box" + std::to_string(n), {NumberedBox(n)}, 0, 1, HotSpot::kTopLeft);
            break;
        }
    }
    return f;
}

mjw::Bytes CommonRomBytes() { return CommonRom().Bytes(); }

} // namespace assetgen
