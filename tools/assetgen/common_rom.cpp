#include "tools/assetgen/common_rom.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tools/writers/action_file_writer.h"

namespace assetgen {
namespace {

// Pixel values of the pictures: 0 is the key colour, 1 the outline, 2 a box's ground, 3-10 a
// top-to-bottom ramp of the palette's hue.
constexpr uint8_t kOutline = 1;
constexpr uint8_t kGround = 2;
constexpr uint8_t kRampFirst = 3;
constexpr int kRampSteps = 8;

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

struct Picture {
    int width, height;
    std::vector<uint8_t> pixels;
    uint8_t &At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

Picture Blank(int width, int height) { return Picture{width, height, std::vector<uint8_t>(width * height, 0)}; }

uint8_t Ramp(int y, int height) { return static_cast<uint8_t>(kRampFirst + y * kRampSteps / height); }

// Ink in the ramp colour, ringed by a one-pixel outline; with `boxed` the character is cut out of a
// filled box instead.
Picture GlyphPicture(char c, int scale, bool boxed) {
    const Glyph5x7 &g = FaceOf(c);
    const int w = 5 * scale + 2, h = 7 * scale + 2;
    Picture p = Blank(w, h);
    auto ink = [&](int x, int y) {
        int gx = (x - 1) / scale, gy = (y - 1) / scale;
        return x >= 1 && y >= 1 && gx < 5 && gy < 7 && g.rows[gy][gx] == '#';
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (boxed) {
                bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                p.At(x, y) = edge ? kOutline : ink(x, y) ? kGround : Ramp(y, h);
            } else if (ink(x, y)) {
                p.At(x, y) = Ramp(y, h);
            } else {
                bool near = false;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx)
                        near = near || ink(x + dx, y + dy);
                }
                if (near) p.At(x, y) = kOutline;
            }
        }
    }
    return p;
}

// A framed box with a number in it: stands for an action whose art comes with its screen.
Picture NumberedBox(int number) {
    const int scale = 2, gw = 5 * scale + 2, gh = 7 * scale + 2;
    std::string digits = std::to_string(number);
    const int w = static_cast<int>(digits.size()) * gw + 8, h = gh + 8;
    Picture p = Blank(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            p.At(x, y) = (x == 0 || y == 0 || x == w - 1 || y == h - 1) ? kOutline : kGround;
    }
    for (size_t i = 0; i < digits.size(); ++i) {
        Picture d = GlyphPicture(digits[i], scale, false);
        for (int y = 0; y < d.height; ++y) {
            for (int x = 0; x < d.width; ++x) {
                if (d.At(x, y)) p.At(4 + static_cast<int>(i) * gw + x, 4 + y) = d.At(x, y);
            }
        }
    }
    return p;
}

// A clock face: a ring with a hand at `angle` degrees (0 up, clockwise); `filled` fills the face.
Picture Clock(int size, int angle, bool filled) {
    Picture p = Blank(size, size);
    const double c = (size - 1) / 2.0, r = size / 2.0 - 1;
    const double a = angle * 3.14159265358979 / 180;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double dx = x - c, dy = y - c, d = std::sqrt(dx * dx + dy * dy);
            if (d > r) continue;
            if (d > r - 3) {
                p.At(x, y) = kOutline;
            } else if (filled) {
                p.At(x, y) = Ramp(y, size);
            } else {
                // The hand: close to the segment from the centre towards the angle.
                double along = dx * std::sin(a) - dy * std::cos(a);
                double across = std::fabs(dx * std::cos(a) + dy * std::sin(a));
                p.At(x, y) = (along >= 0 && along <= r - 5 && across < 1.5) ? Ramp(0, 1) : kGround;
            }
        }
    }
    return p;
}

// A four-pointed star of the given reach.
Picture Star(int size, int reach) {
    Picture p = Blank(size, size);
    const int c = size / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int dx = std::abs(x - c), dy = std::abs(y - c);
            if (dx * dy <= reach && dx + dy <= reach) p.At(x, y) = Ramp(dx + dy, reach + 1);
        }
    }
    return p;
}

// Nine palettes, each a hue ramp over the values 3-10 with a dark outline and a muted ground.
std::vector<mjw::RgbPalette> Palettes() {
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
    std::vector<mjw::RgbPalette> out;
    for (const mjw::Rgb &hue : hues) {
        mjw::RgbPalette pal{};
        pal[kOutline] = {24, 16, 16};
        pal[kGround] = {static_cast<uint8_t>(hue.r / 4), static_cast<uint8_t>(hue.g / 4),
                        static_cast<uint8_t>(hue.b / 4)};
        for (int i = 0; i < kRampSteps; ++i) {
            // Bright at the top, a little darker towards the bottom.
            int k = 100 - i * 6;
            pal[kRampFirst + i] = {static_cast<uint8_t>(hue.r * k / 100), static_cast<uint8_t>(hue.g * k / 100),
                                   static_cast<uint8_t>(hue.b * k / 100)};
        }
        out.push_back(pal);
    }
    return out;
}

struct Builder {
    mjw::ActionFileWriter writer;

    int Image(const Picture &p) { return writer.AddPcxLzss(p.pixels.data(), p.width, p.height); }

    // An action showing its pictures one after another, `delay` frames each, in `palette`.
    void Action(const std::string &name, const std::vector<Picture> &pictures, int palette, int delay, bool centred,
                bool animate = true) {
        mjw::ActionSpec spec;
        spec.name = name;
        for (size_t i = 0; i < pictures.size(); ++i) {
            mjw::ActionPictureSpec pic;
            pic.image = static_cast<uint16_t>(Image(pictures[i]));
            if (centred) {
                pic.xOffset = static_cast<int16_t>(pictures[i].width / 2);
                pic.yOffset = static_cast<int16_t>(pictures[i].height / 2);
            }
            spec.pictures.push_back(pic);
            if (animate || i == 0)
                spec.steps.push_back(mjw::ActionPictureOp(delay, static_cast<int>(i), 0, palette, 0, 0));
        }
        writer.AddAction(spec);
    }

    // A digit font: the ten digits, then the signs.
    void Font(int number, int scale, const std::string &signs, const std::string &boxed, int palette) {
        std::vector<Picture> pics;
        for (char c = '0'; c <= '9'; ++c)
            pics.push_back(GlyphPicture(c, scale, false));
        for (char c : signs)
            pics.push_back(GlyphPicture(c, scale, false));
        for (char c : boxed)
            pics.push_back(GlyphPicture(c, scale, true));
        Action("font" + std::to_string(number), pics, palette, 1, false, false);
    }
};

} // namespace

mjw::Bytes CommonRomBytes() {
    Builder b;
    for (const mjw::RgbPalette &pal : Palettes())
        b.writer.AddPalette(pal);
    for (int n = 0; n < kCommonRomActions; ++n) {
        switch (n) {
        case 0:
            b.Font(n, 3, ":", "", 0);
            break;
        case 1:
            b.Font(n, 3, "-", "", 1);
            break; // the sign is a minus
        case 11:
            b.Font(n, 4, ",", "", 2);
            break;
        case 18:
            b.Font(n, 3, "P", "", 3);
            break; // the sign marks points
        case 20:
            b.Font(n, 2, ".", "", 4);
            break;
        case 19:
            b.Font(n, 2, "/", "1234KS", 5);
            break; // a date separator, then the six game modes
        case 26:
            b.Font(n, 3, "-", "123456", 7);
            break; // a separator, then the six stages
        case 16: {
            std::vector<Picture> hands;
            for (int a = 0; a < 360; a += 30)
                hands.push_back(Clock(48, a, false));
            b.Action("clock", hands, 8, 3, true);
            break;
        }
        case 17:
            b.Action("clock end", {Clock(48, 0, true), Clock(48, 0, false)}, 8, 4, true);
            break;
        case 27: {
            std::vector<Picture> stars;
            for (int reach : {2, 5, 9, 13, 9, 5})
                stars.push_back(Star(29, reach));
            b.Action("sparkle", stars, 1, 2, true);
            break;
        }
        default:
            b.Action("box" + std::to_string(n), {NumberedBox(n)}, 0, 1, false);
            break;
        }
    }
    return b.writer.Finish();
}

} // namespace assetgen
