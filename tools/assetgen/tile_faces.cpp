/*
 * Draws tile faces by kind. TileFaceLarge makes a Sketch whose canvas is kFaceSupersample times
 * the target size and maps it to a 30 x 40 grid. It then sends kind / 9 to one suit painter, which
 * draws in grid units. TileFace reduces each n x n block of that canvas to one pixel with
 * FaceInkOf. Glyphs come from fonts that are opened once per pixel size and cached for the whole
 * run. Kinds outside 0-43, and honour ranks 7 and 8, give a blank ivory face.
 */
#include "tools/assetgen/tile_faces.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/assetgen/glyph_font.h"

namespace assetgen {
namespace {

using namespace tileink;

// The grid is always 30 x 40, whatever the target size. A 30 x 28 lying face is therefore squashed
// vertically to 70%.
constexpr double kGridW = 30, kGridH = 40;

// Fonts by pixel size, opened once for the whole run.
const GlyphFont &FontOfSize(int pixels) {
    // The map holds unique_ptrs, so a returned reference stays valid when later sizes are added.
    static std::map<int, std::unique_ptr<GlyphFont>> fonts;
    auto &f = fonts[pixels];
    if (!f) f = std::make_unique<GlyphFont>(pixels);
    return *f;
}

// A face being drawn on the large canvas, in grid units (30 x 40 for the whole face).
class Sketch {
public:
    // Faces narrower than 20 pixels count as small, and the painters then simplify or enlarge
    // their marks. bolder_ is added to the weight of every glyph.
    Sketch(int width, int height, int bolder)
        : canvas_(width * kFaceSupersample, height * kFaceSupersample, kIvory), sx_(canvas_.Width() / kGridW),
          sy_(canvas_.Height() / kGridH), small_(width < 20), bolder_(bolder) {}

    Canvas &Result() { return canvas_; }

    // An ellipse of grid radius r (round on the upright face).
    void Disc(double cx, double cy, double r, uint8_t ink) { Ellipse(cx, cy, r, r, ink); }
    // The pixel bounds are widened by one on each side to make up for truncation. Each pixel
    // centre is then tested against the ellipse equation.
    void Ellipse(double cx, double cy, double rx, double ry, uint8_t ink) {
        const int x0 = static_cast<int>((cx - rx) * sx_) - 1, x1 = static_cast<int>((cx + rx) * sx_) + 1;
        const int y0 = static_cast<int>((cy - ry) * sy_) - 1, y1 = static_cast<int>((cy + ry) * sy_) + 1;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const double u = ((x + 0.5) / sx_ - cx) / rx, v = ((y + 0.5) / sy_ - cy) / ry;
                if (u * u + v * v <= 1.0) canvas_.Plot(x, y, ink);
            }
    }
    // Both edges are rounded to the nearest pixel, so rectangles that meet in grid units meet with
    // no gap or overlap.
    void Rect(double x, double y, double w, double h, uint8_t ink) {
        const int x0 = static_cast<int>(std::lround(x * sx_)), x1 = static_cast<int>(std::lround((x + w) * sx_));
        const int y0 = static_cast<int>(std::lround(y * sy_)), y1 = static_cast<int>(std::lround((y + h) * sy_));
        canvas_.Fill(x0, y0, x1 - x0, y1 - y0, ink);
    }
    // The four bands lie inside the rectangle, each t units thick; they overlap at the corners.
    void FrameRect(double x, double y, double w, double h, double t, uint8_t ink) {
        Rect(x, y, w, t, ink);
        Rect(x, y + h - t, w, t, ink);
        Rect(x, y, t, h, ink);
        Rect(x + w - t, y, t, h, ink);
    }
    // A triangle filling the corner at (x, y) with legs of `leg` grid units pointing into the face.
    void Corner(double x, double y, double leg, bool right, uint8_t ink) {
        // The whole canvas is scanned. Pixels within `leg` of the corner in the u + v sense form a
        // right triangle, kept to one side of x and below y.
        for (int py = 0; py < canvas_.Height(); ++py)
            for (int px = 0; px < canvas_.Width(); ++px) {
                const double u = std::abs((px + 0.5) / sx_ - x), v = std::abs((py + 0.5) / sy_ - y);
                const bool side = right ? (px + 0.5) / sx_ <= x : (px + 0.5) / sx_ >= x;
                if (side && (py + 0.5) / sy_ >= y && u + v <= leg) canvas_.Plot(px, py, ink);
            }
    }

    // A circle of the circles suit: a ring of the ink, an ivory gap and a centre.
    void Coin(double cx, double cy, double r, uint8_t ink, uint8_t centre) {
        // The order matters, each disc covering the last. On small faces the ivory gap and the
        // centre shrink (0.45 and 0.3), which leaves a thicker ring.
        Disc(cx, cy, r, ink);
        Disc(cx, cy, r * (small_ ? 0.45 : 0.62), kIvory);
        Disc(cx, cy, r * (small_ ? 0.3 : 0.36), centre);
    }

    // A bamboo stick: a rounded green rod with a dark rim, a light stripe and joints.
    void Stick(double cx, double cy, double w, double h, uint8_t ink, uint8_t light, uint8_t dark) {
        // The dark silhouette is drawn first: a body plus two half-height elliptic caps. Small
        // faces stop there; larger ones add an inset rod, a stripe and a middle joint.
        const double top = cy - h / 2, r = w / 2;
        Rect(cx - r, top + r * 0.6, w, h - r * 1.2, dark);
        Ellipse(cx, top + r * 0.6, r, r * 0.6, dark);
        Ellipse(cx, top + h - r * 0.6, r, r * 0.6, dark);
        if (small_) return;
        const double in = std::max(0.7, w * 0.2);
        Rect(cx - r + in, top + in, w - 2 * in, h - 2 * in, ink);
        Rect(cx - r * 0.15, top + in + 0.6, std::max(0.5, w * 0.18), h - 2 * in - 1.2, light);
        Rect(cx - r, cy - 0.45, w, 0.9, dark); // the joint in the middle
    }

    // A character of the font centred at (cx, cy), `size` grid units tall, made bolder by `weight`
    // (in large pixels) so that its strokes survive the reduction.
    void Glyph(const std::string &utf8, double cx, double cy, double size, uint8_t ink, int weight = -1) {
        // The glyph is rendered at a size of at least 8 pixels into a square cell twice that size.
        // Its inked bounding box is then found, so centring goes by the ink and not by font
        // metrics.
        const int em = std::max(8, static_cast<int>(std::lround(size * sx_)));
        const int cell = em * 2;
        std::vector<uint8_t> bits(static_cast<size_t>(cell) * cell, 0);
        FontOfSize(em).Print(utf8, em / 2, em * 3 / 2, 1, cell, cell, bits.data());
        int x0 = cell, y0 = cell, x1 = -1, y1 = -1;
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x)
                if (bits[y * cell + x]) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        // A glyph that inks nothing draws nothing.
        if (x1 < 0) return;
        if (weight < 0) weight = 1;
        weight += bolder_;
        // Ink extents in large pixels; the glyph is foreshortened with the face (sy / sx).
        const double q = sy_ / sx_;
        const double gw = x1 - x0 + 1 + 2 * weight, gh = (y1 - y0 + 1 + 2 * weight) * q;
        const int ox = static_cast<int>(std::lround(cx * sx_ - gw / 2)),
                  oy = static_cast<int>(std::lround(cy * sy_ - gh / 2));
        for (int ty = 0; ty < static_cast<int>(gh); ++ty)
            for (int tx = 0; tx < static_cast<int>(gw); ++tx) {
                // Each target pixel maps back to a source pixel and is inked if any set bit lies
                // within `weight` of it. This dilation is why both extents grow by 2 * weight.
                const int sx = x0 - weight + tx, sy = y0 - weight + static_cast<int>(ty / q);
                bool lit = false;
                for (int dy = -weight; dy <= weight && !lit; ++dy)
                    for (int dx = -weight; dx <= weight && !lit; ++dx) {
                        const int bx = sx + dx, by = sy + dy;
                        lit = bx >= 0 && by >= 0 && bx < cell && by < cell && bits[by * cell + bx];
                    }
                if (lit) canvas_.Plot(ox + tx, oy + ty, ink);
            }
    }

    bool Small() const { return small_; }

private:
    Canvas canvas_;
    double sx_, sy_;
    bool small_;
    int bolder_;
};

const char *const kNumerals[9] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};

// Small faces get a larger numeral (22) and a smaller 萬 (16), so the numeral survives the
// reduction.
void Characters(Sketch &s, int rank) {
    if (s.Small()) {
        s.Glyph(kNumerals[rank], 15, 12, 22, kBlue);
        s.Glyph("萬", 15, 32, 16, kRed);
        return;
    }
    s.Glyph(kNumerals[rank], 15, 10, 17, kBlue);
    s.Glyph("萬", 15, 29.5, 20, kRed);
}

struct Dot {
    double x, y;
    uint8_t ink;
};

void Circles(Sketch &s, int rank) {
    constexpr uint8_t B = kBlue, G = kGreen, R = kRed;
    // Each entry holds rank + 1 dots; entry 0 stays empty because one circle is drawn apart below.
    static const std::vector<Dot> kLayouts[9] = {
        {},
        {{15, 10.5, G}, {15, 29.5, B}},
        {{7, 8, B}, {15, 20, R}, {23, 32, G}},
        {{8, 10.5, B}, {22, 10.5, G}, {8, 29.5, G}, {22, 29.5, B}},
        {{7.5, 8.5, B}, {22.5, 8.5, G}, {15, 20, R}, {7.5, 31.5, G}, {22.5, 31.5, B}},
        {{8.5, 7.5, G}, {21.5, 7.5, G}, {8.5, 21.5, R}, {21.5, 21.5, R}, {8.5, 33, R}, {21.5, 33, R}},
        {{6, 5.5, G}, {15, 9, G}, {24, 12.5, G}, {8.5, 23, R}, {21.5, 23, R}, {8.5, 34, R}, {21.5, 34, R}},
        {{8.5, 5.5, B},
         {21.5, 5.5, B},
         {8.5, 15, B},
         {21.5, 15, B},
         {8.5, 25, B},
         {21.5, 25, B},
         {8.5, 34.5, B},
         {21.5, 34.5, B}},
        {{6, 7, B}, {15, 7, B}, {24, 7, B}, {6, 20, R}, {15, 20, R}, {24, 20, R}, {6, 33, G}, {15, 33, G}, {24, 33, G}},
    };
    // The radius shrinks as the count grows, and small faces add 0.5.
    static const double kRadius[9] = {0, 7.5, 6.2, 6.2, 5.6, 5.2, 4.6, 4.6, 4.6};
    // One circle is a medallion: a blue ring, eight green dots 45 degrees apart at radius 8.3, and
    // a red centre with an ivory spot.
    if (rank == 0) {
        s.Disc(15, 20, 13.5, kBlue);
        s.Disc(15, 20, 11.5, kIvory);
        for (int i = 0; i < 8; ++i) {
            const double a = i * 3.14159265 / 4;
            s.Disc(15 + 8.3 * std::cos(a), 20 + 8.3 * std::sin(a), 2.2, kGreen);
        }
        s.Disc(15, 20, 4.5, kRed);
        s.Disc(15, 20, 2, kIvory);
        return;
    }
    const double r = kRadius[rank] + (s.Small() ? 0.5 : 0);
    for (const Dot &d : kLayouts[rank]) {
        // Blue and green coins get a light centre of their own colour; red coins stay solid red.
        const uint8_t centre = d.ink == B ? kBlueLight : d.ink == G ? kGreenLight : kRedLight;
        s.Coin(d.x, d.y, r, d.ink, d.ink == R ? kRed : centre);
    }
}

void Bamboo(Sketch &s, int rank) {
    const bool small = s.Small();
    auto stick = [&](double x, double y, double w, double h, bool red = false) {
        if (red)
            s.Stick(x, y, w, h, kRed, kRedLight, kRed);
        else
            s.Stick(x, y, w, h, kGreen, kGreenLight, kGreenDark);
    };
    // Small faces get wider sticks, so the green survives the reduction.
    const double w = small ? 5.5 : 5.0;
    switch (rank) {
    case 0: // one big stick with red joints and a red sprout
        s.Stick(15, 22, 10, 33, kGreen, kGreenLight, kGreenDark);
        s.Rect(10, 13, 10, 1.6, kRed);
        s.Rect(10, 30, 10, 1.6, kRed);
        s.Disc(15, 4.5, 3.2, kRed);
        break;
    case 1:
        stick(15, 10.5, w, 15);
        stick(15, 29.5, w, 15);
        break;
    case 2:
        stick(15, 10.5, w, 15);
        stick(9, 29.5, w, 15);
        stick(21, 29.5, w, 15);
        break;
    case 3:
        for (double x : {9.0, 21.0})
            for (double y : {10.5, 29.5})
                stick(x, y, w, 15);
        break;
    case 4:
        for (double x : {6.5, 23.5})
            for (double y : {10.5, 29.5})
                stick(x, y, w, 15);
        // Five of bamboo puts a red stick between the four corner sticks.
        stick(15, 20, w, 15, true);
        break;
    case 5:
        for (double x : {6.0, 15.0, 24.0})
            for (double y : {10.5, 29.5})
                stick(x, y, w, 15);
        break;
    case 6:
        stick(15, 7, w, 11, true);
        for (double x : {6.0, 15.0, 24.0})
            for (double y : {21.0, 33.5})
                stick(x, y, w, 11);
        break;
    case 7:
        for (double x : {3.8, 11.3, 18.7, 26.2})
            for (double y : {10.5, 29.5})
                stick(x, y, small ? 4.6 : 4.4, 15);
        break;
    case 8:
        for (int c = 0; c < 3; ++c)
            for (double y : {7.0, 20.0, 33.0})
                stick(6 + 9 * c, y, w, 11, c == 1);
        break;
    }
}

void Honour(Sketch &s, int rank) {
    static const char *const kWinds[4] = {"東", "南", "西", "北"};
    // Ranks 0-3 are the winds, 4 the blue frame, 5 發 and 6 中.
    if (rank < 4) {
        s.Glyph(kWinds[rank], 15, 20, 27, kBlack);
    } else if (rank == 4) { // White: a blue frame
        s.FrameRect(3.5, 4, 23, 32, 2.6, kBlue);
        s.FrameRect(7.5, 8, 15, 24, 1.0, kBlue);
    } else {
        s.Glyph(rank == 5 ? "發" : "中", 15, 20, 27, rank == 5 ? kGreen : kRed);
    }
}

// Ranks 0-3 are the flowers 梅 蘭 菊 竹 and ranks 4-7 the seasons 春 夏 秋 冬, the sets the scoring names
// 梅蘭竹菊 and 春夏秋冬. Each set runs East, South, West, North: the seat whose wind is w owns ranks w and
// w + 4, the pair numbered w + 1 on the face.
void Flower(Sketch &s, int rank) {
    static const char *const kNames[8] = {"梅", "蘭", "菊", "竹", "春", "夏", "秋", "冬"};
    static const uint8_t kInks[8] = {kRed, kPurple, kOrange, kGreen, kGreen, kRed, kOrange, kBlue};
    const bool season = rank >= 4;
    const uint8_t mark = season ? kRed : kBlue;
    // The top-right corner gets two triangles: an 11-unit one in the set's colour, and a 7-unit
    // one in a lighter ink over it.
    s.Corner(30, 0, 11, true, mark);
    s.Corner(30, 0, 7, true, season ? kOrange : kBlueLight);
    // For example, rank 6 (秋) gives '1' + 2, so it shows 3.
    const char digit[2] = {static_cast<char>('1' + rank % 4), 0};
    s.Glyph(digit, 5, 6.5, s.Small() ? 14 : 13, mark, s.Small() ? 2 : 0);
    s.Glyph(kNames[rank], 15, 23.5, s.Small() ? 26 : 23, kInks[rank]);
}

} // namespace

// Picks the most frequent non-ivory ink among the samples and keeps it only if it covers at least
// a quarter of them. With 16 samples it needs 4. Ties go to the lower ink value because the
// comparison is strict.
uint8_t FaceInkOf(const uint8_t *samples, int count) {
    int tally[256] = {};
    for (int i = 0; i < count; ++i)
        ++tally[samples[i]];
    int best = -1;
    for (int v = 0; v < 256; ++v)
        if (v != kIvory && tally[v] > 0 && (best < 0 || tally[v] > tally[best])) best = v;
    return best >= 0 && tally[best] * 4 >= count ? static_cast<uint8_t>(best) : kIvory;
}

Canvas TileFaceLarge(int kind, int width, int height, int bolder) {
    Sketch s(width, height, bolder);
    // kind / 9 gives suit 3 for kinds 27-35 and suit 4 for 36-43. Kinds 36-43 are the flowers with
    // rank 0-7.
    if (kind >= 0 && kind < 44) {
        const int suit = kind / 9, rank = kind % 9;
        switch (suit) {
        case 0:
            Characters(s, rank);
            break;
        case 1:
            Circles(s, rank);
            break;
        case 2:
            Bamboo(s, rank);
            break;
        case 3:
            if (rank < 7) Honour(s, rank);
            break;
        default:
            Flower(s, rank);
            break;
        }
    }
    return s.Result();
}

Canvas TileFace(int kind, int width, int height) {
    const Canvas large = TileFaceLarge(kind, width, height);
    Canvas out(width, height, kIvory);
    constexpr int n = kFaceSupersample;
    uint8_t block[n * n];
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Sample i is read row by row from the n x n block under the output pixel.
            for (int i = 0; i < n * n; ++i)
                block[i] = large.At(x * n + i % n, y * n + i / n);
            out.Plot(x, y, FaceInkOf(block, n * n));
        }
    return out;
}

} // namespace assetgen
