#include "tools/assetgen/tile_bodies.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "resources/layout.h"
#include "tools/assetgen/tile_faces.h"

namespace assetgen {
namespace {

using namespace tileink;
namespace mj = layout::mj;

struct Pt {
    double x, y;
};

// A convex four-cornered shape; edge i runs from corner i to corner i + 1.
struct Quad {
    std::array<Pt, 4> p;

    double Side(int i, double x, double y) const {
        const Pt &a = p[i], &b = p[(i + 1) % 4];
        return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    }
    double Winding() const { return Side(0, p[2].x, p[2].y) >= 0 ? 1 : -1; }
    bool Inside(double x, double y) const {
        const double w = Winding();
        for (int i = 0; i < 4; ++i)
            if (w * Side(i, x, y) < 0) return false;
        return true;
    }
    // The edge a point outside lies furthest beyond.
    int Beyond(double x, double y) const {
        const double w = Winding();
        int edge = 0;
        double worst = 1e30;
        for (int i = 0; i < 4; ++i) {
            const Pt &a = p[i], &b = p[(i + 1) % 4];
            const double d = w * Side(i, x, y) / std::hypot(b.x - a.x, b.y - a.y);
            if (d < worst) worst = d, edge = i;
        }
        return edge;
    }
};

// A tile drawn as its main face pushed back `depth` pixels along `step` (see the header).
struct Slab {
    Quad face;
    Pt step;
    int depth;
    bool ivoryFace;    // the main face is the ivory front (else the back)
    double frontLayer; // the share of the depth next to the main face that is of the main face's layer
    int litEdge;       // pushing out of this edge shows the lit surface; the others are shaded
};

// The main face's inner pixels take faceInk (x, y) when given, the ground otherwise.
Canvas PaintSlab(const Slab &s, const std::function<uint8_t(int, int)> &faceInk = nullptr) {
    double maxX = 0, maxY = 0;
    for (const Pt &c : s.face.p) {
        maxX = std::max({maxX, c.x, c.x + s.depth * s.step.x});
        maxY = std::max({maxY, c.y, c.y + s.depth * s.step.y});
    }
    const int w = static_cast<int>(std::ceil(maxX)) + 1, h = static_cast<int>(std::ceil(maxY)) + 1;
    Canvas out(w, h, kKey);
    std::vector<uint8_t> onFace(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double cx = x + 0.5, cy = y + 0.5;
            if (s.face.Inside(cx, cy)) {
                onFace[y * w + x] = 1;
                out.Plot(x, y, s.ivoryFace ? kIvory : kBack);
                continue;
            }
            for (int k = 1; k <= s.depth; ++k) {
                if (!s.face.Inside(cx - k * s.step.x, cy - k * s.step.y)) continue;
                const int edge = s.face.Beyond(cx - (k - 1) * s.step.x, cy - (k - 1) * s.step.y);
                const bool sameLayer = k <= s.frontLayer * s.depth;
                const bool ivory = sameLayer == s.ivoryFace, lit = edge == s.litEdge;
                out.Plot(x, y, ivory ? (lit ? kIvoryLight : kIvoryShade) : (lit ? kBackMid : kBackShade));
                break;
            }
        }
    auto face = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && onFace[y * w + x]; };
    Canvas shaded = out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (out.At(x, y) == kKey) continue;
            const bool open = out.At(x - 1, y) == kKey || out.At(x + 1, y) == kKey || out.At(x, y - 1) == kKey ||
                              out.At(x, y + 1) == kKey || x == 0 || y == 0 || x == w - 1 || y == h - 1;
            if (open) {
                shaded.Plot(x, y, kOutline);
            } else if (face(x, y)) {
                const bool rim = !face(x - 1, y) || !face(x + 1, y) || !face(x, y - 1) || !face(x, y + 1);
                if (rim)
                    shaded.Plot(x, y, s.ivoryFace ? kIvoryRim : kBackDark);
                else if (!s.ivoryFace && !face(x, y - 2))
                    shaded.Plot(x, y, kBackLight); // a gloss along the back's upper edge
                else if (faceInk)
                    shaded.Plot(x, y, faceInk(x, y));
            }
        }
    return shaded;
}

double Lean(double slant, double rows) { return slant == 0 ? 0 : rows / slant; }

// The main face around a face pasted at (faceX, faceY): `side` pixels of margin left and right,
// `above` above and below, its rows leaning as the pasted face's rows do.
Quad AroundFace(double faceX, double faceY, int faceWidth, int faceHeight, double slant, double side, double above) {
    const double top = faceY - above, bottom = faceY + faceHeight + above;
    const double left = faceX - side, right = faceX + faceWidth + side;
    return {{{{left + Lean(slant, top - faceY), top},
              {right + Lean(slant, top - faceY), top},
              {right + Lean(slant, bottom - faceY), bottom},
              {left + Lean(slant, bottom - faceY), bottom}}}};
}

Slab MakeSlab(const Quad &face, Pt step, int depth, bool ivoryFace, int litEdge) {
    return {face, step, depth, ivoryFace, ivoryFace ? 0.55 : 0.45, litEdge};
}

// The standing tile's front in a view: the face's 30 x 40 and a margin of 5 beside, 4 above and below,
// leaning with the view's slant. Its top shows above it, turned towards the middle as the lying
// tiles of that view are.
Slab Standing(int view, bool ivory) {
    const mj::ViewRow &v = mj::kViewRows[view];
    const Quad face = AroundFace(v.uprightFaceX, mj::kUprightFaceY, mj::kUprightFaceWidth, mj::kUprightFaceHeight,
                                 v.uprightSlant, 5, 4);
    return MakeSlab(face, {-Lean(v.lyingSlant, 1), -1}, mj::kUprightFaceY - 4, ivory, 0);
}

// The lying tile's top in a view: the face's 30 x 28 and a margin of 6 beside, 3 above and below (a
// small face still clears the rim when the top side draws the body at 0.45); its thickness shows
// below, leaning as standing tiles of the view do.
Slab Lying(int view, TileSide side) {
    const mj::ViewRow &v = mj::kViewRows[view];
    const Quad face =
        AroundFace(v.lyingFaceX, mj::kLyingFaceY, mj::kLyingFaceWidth, mj::kLyingFaceHeight, v.lyingSlant, 6, 3);
    return MakeSlab(face, {Lean(v.uprightSlant, 1), 1}, 12, side == TileSide::kFaceUp, 2);
}

// The left side's tiles: their row runs from the far end (up right) to the near end (down left), a
// tile's width being (-21, 22) at rate 1; a lying tile's length lies across the row, 34 pixels.
constexpr Pt kRowStep = {-21, 22};
constexpr Pt kLyingOrigin = {22, 38}; // far corner of a lying tile, on the player's side
constexpr double kLyingLength = 40;

Slab SideLying(bool faceUp) {
    const Pt a = kLyingOrigin;
    const Quad face = {{{a,
                         {a.x + kLyingLength, a.y},
                         {a.x + kLyingLength + kRowStep.x, a.y + kRowStep.y},
                         {a.x + kRowStep.x, a.y + kRowStep.y}}}};
    return MakeSlab(face, {0.15, 1}, 8, faceUp, 2);
}

Canvas SideLyingTile(int kind, bool right) {
    const Slab s = SideLying(true);
    const Canvas face = TileFaceLarge(kind, mj::kUprightFaceWidth, mj::kUprightFaceHeight);
    constexpr int n = kFaceSupersample;
    // The face is set upright across the row, leaning only part of the row's slant so that it stays
    // legible: 18 rows along the row for its width, 27 pixels across it for its height.
    constexpr double kRows = 18, kLength = 27, kLeanShare = 0.5;
    const Pt centre = {kLyingOrigin.x + (kLyingLength + kRowStep.x) / 2, kLyingOrigin.y + kRowStep.y / 2};
    auto ink = [&](int x, int y) {
        uint8_t samples[n * n];
        for (int i = 0; i < n * n; ++i) {
            const double dx = x + (i % n + 0.5) / n - centre.x, dy = y + (i / n + 0.5) / n - centre.y;
            const double along = dy / kRows + 0.5;
            const double across = (dx - dy * kRowStep.x / kRowStep.y * kLeanShare) / kLength + 0.5;
            samples[i] = kIvory;
            if (along < 0 || along >= 1 || across < 0 || across >= 1) continue;
            // The face's top points away from the player, across the row; its right runs along the row,
            // towards the near end on the left side and the far end on the right side (drawn mirrored).
            const double u = right ? 1 - along : along, v = 1 - across;
            samples[i] = face.At(static_cast<int>(u * face.Width()), static_cast<int>(v * face.Height()));
        }
        return FaceInkOf(samples, n * n);
    };
    Canvas left = PaintSlab(s, ink);
    if (!right) return left;
    Canvas mirrored(left.Width(), left.Height());
    for (int y = 0; y < left.Height(); ++y)
        for (int x = 0; x < left.Width(); ++x)
            mirrored.Plot(left.Width() - 1 - x, y, left.At(x, y));
    return mirrored;
}

} // namespace

Canvas UprightBody(int view) { return PaintSlab(Standing(view, true)); }

Canvas TopBack(int view) { return PaintSlab(Standing(view, false)); }

Canvas LyingBody(int view, TileSide side) { return PaintSlab(Lying(view, side)); }

Canvas SideUprightBack() {
    // The back: far top (33, 3), 44 pixels tall; the thickness goes towards the player, left.
    const Pt far = {33, 3};
    const Quad face = {{{far,
                         {far.x, far.y + 44},
                         {far.x + kRowStep.x, far.y + kRowStep.y + 44},
                         {far.x + kRowStep.x, far.y + kRowStep.y}}}};
    return PaintSlab(MakeSlab(face, {-1, -0.25}, 11, false, 3));
}

Canvas SideLyingBack() { return PaintSlab(SideLying(false)); }

Canvas LeftLyingTile(int kind) { return SideLyingTile(kind, false); }

Canvas RightLyingTile(int kind) { return SideLyingTile(kind, true); }

} // namespace assetgen
