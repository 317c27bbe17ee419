// The role picture files: for every row of the role table its large portraits (the top side's and the
// sides'), one action per expression, and its picture file (small portrait, the portrait's expression
// effect and the panel's effect). Each role is a flat coloured figure of its own: face shape, skin,
// hair colour and style, clothes colour and an accessory differ; the expressions change the eyes,
// brows and mouth, and every expression animates its mouth as if speaking.
#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "resources/layout.h"
#include "resources/role_table.h"
#include "tools/assetgen/action_file_builder.h"
#include "tools/assetgen/generator.h"
#include "tools/assetgen/role_files.h"

namespace assetgen {
namespace {

namespace lr = layout::role;

// The role palette: outline, skin 3-6, hair 7-10, clothes 11-14, then the features' colours.
constexpr uint8_t kSkin = 3, kHair = 7, kClothes = 11;
// The feature inks follow the ramps at 15 to 24, and kGlow starts a four-ink ramp at 24 to 27.
// RolePalette fills every one of these, and any index it leaves alone stays black.
constexpr uint8_t kEyeWhite = 15, kPupil = 16, kMouth = 17, kBlush = 18, kMouthInside = 19, kGlasses = 20, kTear = 21,
                  kAccent = 22, kBeard = 23, kGlow = 24; // kGlow..kGlow+3 the effects' ramp

// Head shapes, hair styles and accessories that Figure switches on.
enum Shape { kRound, kOval, kSquare, kLong };
enum Hair { kShort, kSpiky, kLongHair, kBun, kTwinBuns, kBald, kBuzz };
enum Extra { kNone, kGlassesOn, kBeardOn, kFlower, kEarrings };

// One figure's appearance: the head shape, the three colours that become four-step ramps, the hair
// style, and an accessory coloured by accent.
struct Look {
    Shape shape;
    mjw::Rgb skin;
    mjw::Rgb hair;
    Hair hairStyle;
    mjw::Rgb clothes;
    Extra extra;
    mjw::Rgb accent;
};

// By role; row 2 (role 0 in the story's costume) has a look of its own.
constexpr Look kLooks[roles::kRoleCount] = {
    {kOval, {250, 220, 195}, {40, 40, 70}, kLongHair, {90, 170, 240}, kEarrings, {240, 240, 120}},    // 雲兒
    {kSquare, {205, 150, 105}, {30, 25, 20}, kSpiky, {240, 130, 40}, kNone, {0, 0, 0}},               // 阿虎
    {kOval, {245, 215, 190}, {70, 45, 30}, kBun, {80, 180, 110}, kFlower, {250, 120, 160}},           // 柳青青
    {kLong, {225, 180, 145}, {170, 170, 170}, kShort, {130, 90, 60}, kBeardOn, {180, 180, 180}},      // 老周
    {kRound, {235, 190, 150}, {110, 70, 40}, kShort, {240, 200, 50}, kNone, {0, 0, 0}},               // 金寶
    {kOval, {250, 225, 210}, {225, 225, 235}, kLongHair, {160, 90, 200}, kEarrings, {120, 220, 220}}, // 白玉蘭
    {kRound, {200, 145, 100}, {90, 55, 30}, kShort, {40, 110, 60}, kBeardOn, {90, 55, 30}},           // 大熊
    {kRound, {252, 225, 205}, {240, 120, 160}, kTwinBuns, {250, 150, 190}, kFlower, {255, 255, 255}}, // 小桃
    {kLong, {240, 205, 180}, {120, 120, 120}, kBald, {235, 235, 235}, kGlassesOn, {60, 60, 60}},      // 胡博士
    {kOval, {245, 210, 185}, {150, 70, 40}, kLongHair, {210, 50, 60}, kNone, {0, 0, 0}},              // 秋月
    {kSquare, {195, 140, 95}, {235, 235, 235}, kBald, {120, 130, 60}, kBeardOn, {235, 235, 235}},     // 阿土伯
    {kRound, {235, 195, 165}, {25, 25, 30}, kBun, {60, 170, 150}, kEarrings, {250, 220, 80}},         // 翠姨
    {kSquare, {215, 170, 130}, {20, 20, 20}, kBuzz, {120, 125, 135}, kNone, {0, 0, 0}},               // 石頭
    {kLong, {245, 220, 205}, {15, 15, 35}, kLongHair, {60, 50, 140}, kGlassesOn, {200, 60, 120}},     // 夜鶯
};
// This look has role 0's skin and hair colours, but a bun, red clothes and a flower.
constexpr Look kStoryLook = {kOval, {250, 220, 195}, {40, 40, 70}, kBun, {200, 40, 60}, kFlower, {255, 215, 60}};

// Row 2 takes the story look; every other row takes the look of its role.
const Look &LookOfRow(int row) { return row == 2 ? kStoryLook : kLooks[roles::RoleOfRow(row)]; }

// Scales each channel by percent and clamps it to 0 to 255. For example, 200 at 115 becomes 230,
// and 240 at 115 gives 276, clamped to 255.
mjw::Rgb Shade(mjw::Rgb c, int percent) {
    auto f = [&](int v) { return static_cast<uint8_t>(std::clamp(v * percent / 100, 0, 255)); };
    return {f(c.r), f(c.g), f(c.b)};
}

// Each ramp runs light to dark from its first index. Skin is 105/95/85/75 percent, hair
// 115/100/85/70, clothes 110/96/82/68, and the glow is 140/120/100/80 percent of the clothes
// colour. Glasses take the accent colour only with kGlassesOn. The beard takes the accent with
// kBeardOn and the hair colour otherwise.
mjw::RgbPalette RolePalette(const Look &look) {
    mjw::RgbPalette p{};
    p[kInkOutline] = {30, 20, 20};
    p[kInkGround] = {40, 40, 50};
    for (int i = 0; i < 4; ++i) {
        p[kSkin + i] = Shade(look.skin, 105 - 10 * i);
        p[kHair + i] = Shade(look.hair, 115 - 15 * i);
        p[kClothes + i] = Shade(look.clothes, 110 - 14 * i);
        p[kGlow + i] = Shade(look.clothes, 140 - 20 * i);
    }
    p[kEyeWhite] = {250, 250, 250};
    p[kPupil] = {30, 25, 40};
    p[kMouth] = {190, 60, 70};
    p[kBlush] = {245, 150, 150};
    p[kMouthInside] = {110, 20, 30};
    p[kGlasses] = look.extra == kGlassesOn ? look.accent : mjw::Rgb{60, 60, 60};
    p[kTear] = {110, 180, 255};
    p[kAccent] = look.accent;
    p[kBeard] = look.extra == kBeardOn ? look.accent : look.hair;
    p[0] = {255, 255, 255}; // the loader exchanges 0 and 255: 0 stays the key colour
    p[255] = {0, 0, 0};
    return p;
}

// Fills an ellipse shaded from its top left (light) to its bottom right (dark) over four inks.
void ShadedEllipse(Canvas &c, int cx, int cy, int rx, int ry, uint8_t first) {
    // d is the squared distance normalised to the ellipse, and pixels with d above 1 are outside.
    // Light is the mean of x/rx and y/ry plus 0.6*d, and the ink step is clamp(int(light*2+1.2),
    // 0, 3). The centre gives step 1. A point at (-0.7rx, -0.7ry) gives light -0.11 and step 0,
    // the lightest. A point at (0.7rx, 0.7ry) gives 1.29 and step 3.
    for (int y = -ry; y <= ry; ++y)
        for (int x = -rx; x <= rx; ++x) {
            const double d = static_cast<double>(x * x) / (rx * rx) + static_cast<double>(y * y) / (ry * ry);
            if (d > 1.0) continue;
            const double light = (static_cast<double>(x) / rx + static_cast<double>(y) / ry) * 0.5 + d * 0.6;
            c.Plot(cx + x, cy + y, static_cast<uint8_t>(first + std::clamp(static_cast<int>(light * 2 + 1.2), 0, 3)));
        }
}

// A rounded box, shaded the same way: the square face.
void ShadedBox(Canvas &c, int cx, int cy, int rx, int ry, uint8_t first) {
    // ex and ey measure how far a pixel lies past the inner rectangle, which is inset by corner =
    // rx/3. Corner pixels farther than `corner` from it are skipped, which rounds the box. The
    // shading uses no distance term and a bias of 1.4, so the centre again gets step 1.
    const int corner = rx / 3;
    for (int y = -ry; y <= ry; ++y)
        for (int x = -rx; x <= rx; ++x) {
            const int ex = std::max(0, std::abs(x) - (rx - corner)), ey = std::max(0, std::abs(y) - (ry - corner));
            if (ex * ex + ey * ey > corner * corner) continue;
            const double light = (static_cast<double>(x) / rx + static_cast<double>(y) / ry) * 0.5;
            c.Plot(cx + x, cy + y, static_cast<uint8_t>(first + std::clamp(static_cast<int>(light * 2 + 1.4), 0, 3)));
        }
}

// A curve through (cx - hw, cy), (cx, cy + depth), (cx + hw, cy): a smile for positive depth.
void Curve(Canvas &c, int cx, int cy, int hw, int depth, int thick, uint8_t ink) {
    // A parabola: y = cy + depth*(1-t*t) with t = x/hw, so the ends sit at cy and the middle at
    // cy+depth. With hw 8 and depth 4, x = ±4 gives t 0.5 and y cy+3. Each column is a vertical
    // run `thick` pixels tall, centred on y.
    for (int x = -hw; x <= hw; ++x) {
        const double t = static_cast<double>(x) / hw;
        const int y = cy + static_cast<int>(std::lround(depth * (1 - t * t)));
        c.Fill(cx + x, y - thick / 2, 1, thick, ink);
    }
}

// The area between the line y = cy and the curve of depth `depth`: an open mouth.
void OpenMouth(Canvas &c, int cx, int cy, int hw, int depth, bool tongue) {
    // Each column fills from cy to the curve in the mouth's inside ink, then marks the curve point
    // with the outline; afterwards the straight edge at cy is outlined. A negative depth opens
    // upwards. The tongue, an ellipse two thirds of the way down, is drawn only when the depth
    // exceeds 4 either way.
    for (int x = -hw; x <= hw; ++x) {
        const double t = static_cast<double>(x) / hw;
        const int d = static_cast<int>(std::lround(depth * (1 - t * t)));
        for (int k = 0; k <= std::abs(d); ++k)
            c.Plot(cx + x, cy + (d >= 0 ? k : -k), kMouthInside);
        c.Plot(cx + x, cy + d, kInkOutline);
    }
    c.Fill(cx - hw, cy, 2 * hw + 1, 1, kInkOutline);
    if (tongue && std::abs(depth) > 4) c.Ellipse(cx, cy + depth * 2 / 3, hw / 2, std::abs(depth) / 3, kMouth);
}

// The head's centre and its half width and half height, shared by Eyes, Mouth and the glasses.
struct Face {
    int cx, cy, rx, ry; // the head
};

void Eyes(Canvas &c, const Face &f, int expression, bool blink) {
    // Features scale with s = rx/30. For rx 30: er is 6, the eyes sit 12 pixels either side of cx
    // and 5% of ry above cy, and the brows sit 11 pixels higher. er never drops below 3.
    const double s = f.rx / 30.0;
    const int ey = f.cy - static_cast<int>(f.ry * 0.05);
    const int brow = ey - static_cast<int>(11 * s);
    const int er = std::max(3, static_cast<int>(6 * s));
    for (int side : {-1, 1}) {
        const int ex = f.cx + side * static_cast<int>(f.rx * 0.42);
        // Brows: slanted by the mood (inner end down when angry, up when sad).
        int tilt = 0;
        if (expression == lr::kExpressionAngry) tilt = 4;
        if (expression == lr::kExpressionSad) tilt = -4;
        const int lift = expression == lr::kExpressionSurprised ? -4 : expression == lr::kExpressionDetermined ? 2 : 0;
        for (int x = -er - 1; x <= er + 1; ++x) {
            const int inner = side * x < 0 ? 1 : 0; // towards the nose
            // Only the half of the brow towards the nose moves. Its shift grows linearly to tilt
            // at x = ±(er+1), and y grows downwards. Angry pushes that end 4 down and sad lifts it
            // 4; with er 6, x 3 shifts by 4*3/7 = 1.
            const int y = brow + lift + (inner ? tilt * (-side * x) / (er + 1) : 0);
            c.Fill(ex + x, y, 1, 2, kHair + 3);
        }
        // Thinking adds a second bar 3 pixels above the right brow.
        if (expression == lr::kExpressionThinking && side == 1) c.Fill(ex - er, brow - 3, 2 * er + 2, 2, kHair + 3);

        const bool closedHappy = expression == lr::kExpressionSmile || expression == lr::kExpressionLaugh;
        // A blink overrides every expression. Smile and laugh draw the eye as an upward arch, with
        // depth -er/2-1, or -4 for er 6. Every other expression draws an open eye.
        if (blink) {
            c.Fill(ex - er, ey, 2 * er + 1, 2, kInkOutline);
        } else if (closedHappy) {
            Curve(c, ex, ey + 1, er, -er / 2 - 1, 2, kInkOutline);
        } else {
            const int big = expression == lr::kExpressionSurprised ? er + 2 : er;
            c.Ellipse(ex, ey, big, big * 4 / 5, kInkOutline);
            c.Ellipse(ex, ey, big - 1, big * 4 / 5 - 1, kEyeWhite);
            int px = ex, py = ey;
            // Thinking moves the pupil up and left, and sad moves it down by 1.
            if (expression == lr::kExpressionThinking) px -= er / 2, py -= er / 3;
            if (expression == lr::kExpressionSad) py += 1;
            c.Disc(px, py, expression == lr::kExpressionSurprised ? er / 3 + 1 : er / 2 + 1, kPupil);
            c.Plot(px - 1, py - 1, kEyeWhite);
            if (expression == lr::kExpressionDetermined || expression == lr::kExpressionAngry) {
                // The upper lid comes down a little.
                c.Fill(ex - big, ey - big, 2 * big + 1, big * 3 / 4, kSkin + 1);
                c.Fill(ex - big, ey - big / 4, 2 * big + 1, 1, kInkOutline);
            }
        }
        // The tear falls from the right eye only and never while blinking. The blush is drawn even
        // during a blink.
        if (expression == lr::kExpressionSad && side == 1 && !blink) c.Ellipse(ex + 1, ey + er + 4, 2, 3, kTear);
        if (expression == lr::kExpressionSmile || expression == lr::kExpressionLaugh)
            c.Ellipse(ex + side * 2, ey + er + 4, er, er / 2, kBlush);
    }
}

// The mouth sits 52% of ry below the head's centre, with half width w = 8*s, at least 4. `open`
// gives the speaking frame. Laugh is open in both states, and only its depth changes, w+2 against
// w. Surprised is a ring in both, larger when open. The default covers neutral and any other
// number.
void Mouth(Canvas &c, const Face &f, int expression, bool open) {
    const double s = f.rx / 30.0;
    const int mx = f.cx, my = f.cy + static_cast<int>(f.ry * 0.52);
    const int w = std::max(4, static_cast<int>(8 * s));
    switch (expression) {
    case lr::kExpressionSmile:
        if (open)
            OpenMouth(c, mx, my - 2, w, w * 2 / 3, false);
        else
            Curve(c, mx, my - 2, w, 4, 2, kInkOutline);
        break;
    case lr::kExpressionLaugh:
        OpenMouth(c, mx, my - 3, w + 2, open ? w + 2 : w, true);
        break;
    case lr::kExpressionAngry:
        if (open)
            OpenMouth(c, mx, my + 3, w, -w / 2 - 2, false), c.Fill(mx - w + 2, my + 2, 2 * w - 3, 1, kEyeWhite);
        else
            Curve(c, mx, my + 2, w, -4, 2, kInkOutline);
        break;
    case lr::kExpressionSurprised:
        c.Ellipse(mx, my, open ? w / 2 + 2 : w / 2, open ? w / 2 + 3 : w / 2, kInkOutline);
        c.Ellipse(mx, my, open ? w / 2 : w / 2 - 2, open ? w / 2 + 1 : w / 2 - 2, kMouthInside);
        break;
    case lr::kExpressionSad:
        if (open)
            OpenMouth(c, mx, my + 2, w * 2 / 3, -w / 2, false);
        else
            Curve(c, mx, my + 2, w * 2 / 3, -3, 2, kInkOutline);
        break;
    case lr::kExpressionThinking:
        if (open)
            c.Ellipse(mx + w / 2, my, 2, 2, kMouthInside);
        else
            c.Fill(mx, my, w, 2, kInkOutline);
        break;
    case lr::kExpressionDetermined:
        if (open) {
            OpenMouth(c, mx, my - 1, w, w / 2, false);
            c.Fill(mx - w + 2, my, 2 * w - 3, 2, kEyeWhite);
        } else {
            Curve(c, mx, my, w, 2, 2, kInkOutline);
        }
        break;
    default:
        if (open)
            c.Ellipse(mx, my, w / 2, w / 3 + 1, kMouthInside);
        else
            c.Fill(mx - w / 2, my, w, 2, kMouth);
        break;
    }
}

// The figure: shoulders and clothes, neck, hair behind, head, hair on top, the face and the accessory.
// (cx, cy) the centre of the head, r its half width; the picture is w x h.
Canvas Figure(const Look &look, int w, int h, int cx, int cy, int r, int expression, bool open, bool blink) {
    // For r 30, the radii are: round 32 by 31, square 30 by 32, oval 28 by 36 and long 28 by 40.
    const int rx = look.shape == kRound ? r + 2 : look.shape == kSquare ? r : r - 2;
    const int ry = look.shape == kRound  ? r + 1
                   : look.shape == kOval ? r * 6 / 5
                   : look.shape == kLong ? r * 4 / 3
                                         : r + 2;
    const Face f{cx, cy, rx, ry};
    Canvas out(w, h);

    // Clothes: shoulders rounding into a body that widens downwards, lit from the left, with a collar.
    Canvas body(w, h);
    // The shoulders start 4 pixels below the head. The body's half width is r/2 + sqrt(dy*r*3.2),
    // capped at 7r/4. For r 30 that is 15 at dy 0, about 45 at dy 10, and 52 from dy 20 on. Each
    // row is cut into four shade bands, lightest on the left.
    const int shoulders = cy + ry + 4;
    const int widest = r * 7 / 4;
    for (int y = shoulders; y < h; ++y) {
        const int dy = y - shoulders;
        const int half = std::min(widest, r / 2 + static_cast<int>(std::sqrt(static_cast<double>(dy) * r * 3.2)));
        for (int x = -half; x <= half; ++x) {
            const int shade = std::clamp((x + half) * 4 / (2 * half + 1), 0, 3);
            body.Plot(cx + x, y, static_cast<uint8_t>(kClothes + shade));
        }
    }
    // The collar is a triangle that narrows downwards. It starts at half width r/2, one row above
    // the shoulders, for 2r/3 rows, in the darkest clothes ink.
    for (int y = shoulders - 1; y < shoulders + r * 2 / 3; ++y) {
        const int half = std::max(0, r / 2 - (y - shoulders) * 3 / 4);
        body.Fill(cx - half, y, 2 * half + 1, 1, kClothes + 3);
    }
    // A seam down the front and two buttons.
    body.Fill(cx, shoulders + r * 2 / 3, 1, h, kClothes + 3);
    body.Disc(cx + 3, shoulders + r, 1, kAccent).Disc(cx + 3, shoulders + r + r / 2, 1, kAccent);
    // Each layer is rimmed on its own before compositing, so each keeps its outline where it
    // overlaps a lower one.
    body.Rim(kInkOutline);
    Canvas neck(w, h);
    // The neck runs from 8 pixels inside the head's bottom to 6 below the shoulders, and is
    // 2*(r/4)+1 wide.
    neck.Fill(cx - r / 4, cy + ry - 8, 2 * (r / 4) + 1, shoulders - (cy + ry - 8) + 6, kSkin + 2);
    neck.Rim(kInkOutline);

    Canvas back(w, h);
    // The long hair behind runs from the head's top to r below the shoulders. Its half width rx+6
    // narrows by one every 3 rows below the shoulders, and its outer 4 columns are darker.
    if (look.hairStyle == kLongHair) {
        // Hair falling behind the head onto the shoulders.
        for (int y = cy - ry; y < shoulders + r; ++y) {
            const int half = rx + 6 - std::max(0, y - shoulders) / 3;
            for (int x = -half; x <= half; ++x)
                back.Plot(cx + x, y, static_cast<uint8_t>(kHair + 1 + (std::abs(x) > half - 4 ? 2 : 0)));
        }
        back.Rim(kInkOutline);
    }

    Canvas head(w, h);
    if (look.shape == kSquare)
        ShadedBox(head, cx, cy, rx, ry, kSkin);
    else
        ShadedEllipse(head, cx, cy, rx, ry, kSkin);
    // The ears are drawn before Rim so the head and ears share one outline ring.
    head.Ellipse(cx - rx, cy + 2, 4, 6, kSkin + 1).Ellipse(cx + rx, cy + 2, 4, 6, kSkin + 2); // ears
    head.Rim(kInkOutline);
    // The nose: a short shade line.
    head.Fill(cx + 1, cy + ry / 5, 2, ry / 5, kSkin + 3);

    // Hair on top: a cap over the crown down to a fringe line, with locks down the sides.
    Canvas top(w, h);
    // The fringe line is 2ry/5 above the centre. cap draws within an ellipse larger than the head
    // (rx+4 by ry+6, centred 2 above cy) down to cy+sideDepth. Above the fringe it fills the full
    // width; below, only the locks within 3 pixels of the head's sides and beyond. The ink
    // lightens leftwards: for rx 28, x -28 gives kHair and x 28 gives kHair+2.
    const int fringe = cy - ry * 2 / 5;
    auto cap = [&](int sideDepth) {
        for (int y = cy - ry - 6; y <= cy + sideDepth; ++y)
            for (int x = -rx - 4; x <= rx + 4; ++x) {
                const double dx = static_cast<double>(x) / (rx + 4), dy = static_cast<double>(y - cy + 2) / (ry + 6);
                if (dx * dx + dy * dy > 1.0) continue;
                const bool crown = y <= fringe;
                const bool lock = std::abs(x) >= rx - 3;
                if (crown || lock)
                    top.Plot(cx + x, y, static_cast<uint8_t>(kHair + std::clamp((x + rx) * 3 / (2 * rx + 1), 0, 3)));
            }
    };
    switch (look.hairStyle) {
    case kShort:
        cap(0);
        break;
    case kLongHair:
        cap(ry / 2);
        break;
    case kSpiky:
        cap(-ry / 4);
        // Seven spikes rx/3 apart each rise 10 rows, narrowing from 7 pixels wide (2*3+1) to 1.
        for (int i = -3; i <= 3; ++i) {
            const int bx = cx + i * rx / 3;
            for (int k = 0; k < 10; ++k)
                top.Fill(bx - (10 - k) / 3, cy - ry - 2 - k, 2 * ((10 - k) / 3) + 1, 1, kHair + 1);
        }
        break;
    case kBun:
        cap(0);
        ShadedEllipse(top, cx, cy - ry - r / 4, r / 2, r / 3 + 1, kHair);
        break;
    case kTwinBuns:
        cap(0);
        ShadedEllipse(top, cx - rx, cy - ry + r / 4, r / 3 + 2, r / 3 + 2, kHair);
        ShadedEllipse(top, cx + rx, cy - ry + r / 4, r / 3 + 2, r / 3 + 2, kHair);
        break;
    // The buzz cut is one flat ink over the crown down to just past the fringe, with no side
    // locks.
    case kBuzz:
        for (int y = cy - ry - 2; y <= fringe + 2; ++y)
            for (int x = -rx; x <= rx; ++x) {
                const double dx = static_cast<double>(x) / (rx + 1), dy = static_cast<double>(y - cy) / (ry + 2);
                if (dx * dx + dy * dy <= 1.0) top.Plot(cx + x, y, kHair + 2);
            }
        break;
    // The bald style has no cap, only a patch of hair above each ear.
    case kBald:
        ShadedEllipse(top, cx - rx + 1, cy - ry / 4, 5, ry / 3, kHair);
        ShadedEllipse(top, cx + rx - 1, cy - ry / 4, 5, ry / 3, kHair);
        break;
    }
    top.Rim(kInkOutline);

    // The face layer is pasted last, so the eyes and mouth lie over the hair.
    Canvas face(w, h);
    Eyes(face, f, expression, blink);
    Mouth(face, f, expression, open);
    if (look.extra == kBeardOn) {
        Canvas beard(w, h);
        // The beard fills an ellipse from ry/3 below the centre to r/3 below the chin. Ink 0 then
        // cuts out the mouth's pixels and a band within 4 rows of the mouth line. Ink 0 stays the
        // key colour, so these cuts leave holes. After the beard is pasted, the mouth is drawn a
        // second time so it sits on top.
        for (int y = cy + ry / 3; y <= cy + ry + r / 3; ++y)
            for (int x = -rx; x <= rx; ++x) {
                const double dx = static_cast<double>(x) / rx, dy = static_cast<double>(y - cy) / (ry + r / 3);
                if (dx * dx + dy * dy <= 1.0) beard.Plot(cx + x, y, kBeard);
            }
        // The mouth shows through the beard.
        Canvas cut(w, h);
        Mouth(cut, f, expression, open);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (cut.At(x, y) || (std::abs(x - cx) < rx / 2 + 2 && std::abs(y - (cy + ry * 52 / 100)) < 4))
                    beard.Plot(x, y, 0);
        beard.Rim(kInkOutline);
        face.Paste(beard, 0, 0);
        Mouth(face, f, expression, open);
    }
    if (look.extra == kGlassesOn) {
        for (int side : {-1, 1}) {
            // The rings reuse the eye centres from Eyes (0.42rx across, 0.05ry up), so they sit on
            // the eyes; a 7-pixel bridge joins them.
            const int ex = cx + side * static_cast<int>(rx * 0.42), ey = cy - static_cast<int>(ry * 0.05);
            face.Ring(ex, ey, r / 4 + 2, 2, kGlasses);
        }
        face.Fill(cx - 3, cy - static_cast<int>(ry * 0.05) - 1, 7, 2, kGlasses);
    }
    if (look.extra == kFlower) {
        // Five petals sit 72 degrees apart, 5 pixels from a point near the head's top right, with
        // a centre in the mouth's red.
        const int fx = cx + rx - 2, fy = cy - ry + 4;
        for (int p = 0; p < 5; ++p) {
            const double a = p * 2 * 3.14159265358979 / 5;
            face.Disc(fx + static_cast<int>(5 * std::cos(a)), fy + static_cast<int>(5 * std::sin(a)), 3, kAccent);
        }
        face.Disc(fx, fy, 2, kMouth);
    }
    if (look.extra == kEarrings) {
        face.Disc(cx - rx, cy + 10, 3, kAccent).Disc(cx + rx, cy + 10, 3, kAccent);
    }

    // Layers are stacked bottom to top, so long hair shows behind the neck and head, and the face
    // lies above everything.
    out.Paste(body, 0, 0).Paste(back, 0, 0).Paste(neck, 0, 0).Paste(head, 0, 0).Paste(top, 0, 0).Paste(face, 0, 0);
    return out;
}

// The expression actions of a large portrait file. Each speaks (its mouth moves) for about a second and
// ends; the neutral one blinks instead.
ActionFile LargePortraits(const Look &look, bool topSide) {
    // Top portraits use r 30 with the head at y 50, and side portraits use r 38 at y 74. place
    // gives top pictures xOffset -(400 - w/2) and yOffset h, and gives side pictures the side
    // box's position negated.
    ActionFile f;
    f.Palette(RolePalette(look));
    const int w = topSide ? lr::kTopPortraitWidth : lr::kSidePortraitBox.width;
    const int h = topSide ? lr::kTopPortraitHeight : lr::kSidePortraitBox.height;
    const int r = topSide ? 30 : 38;
    const int cx = w / 2, cy = topSide ? 50 : 74;
    auto place = [&](mjw::ActionPictureEntry p) {
        if (topSide) {
            p.xOffset = static_cast<int16_t>(-(400 - w / 2));
            p.yOffset = static_cast<int16_t>(h);
        } else {
            p.xOffset = static_cast<int16_t>(-lr::kSidePortraitBox.x);
            p.yOffset = static_cast<int16_t>(-lr::kSidePortraitBox.y);
        }
        return p;
    };
    for (int e = 0; e < lr::kExpressions; ++e) {
        const mjw::ActionPictureEntry still = place(f.Picture(Figure(look, w, h, cx, cy, r, e, false, false)));
        // Neutral holds picture 0 (still) for 24, shows the blink for 3, then the still for 8.
        // Every other expression alternates still and open, 5 each, and ends on the still held 10.
        // Both total 35.
        if (e == lr::kExpressionNeutral) {
            const mjw::ActionPictureEntry blink = place(f.Picture(Figure(look, w, h, cx, cy, r, e, false, true)));
            f.Scripted("neutral", {Step({op::Picture(24, 0)}), Step({op::Picture(3, 1)}), Step({op::Picture(8, 0)})},
                       {still, blink});
            continue;
        }
        const mjw::ActionPictureEntry open = place(f.Picture(Figure(look, w, h, cx, cy, r, e, true, false)));
        f.Scripted("expression",
                   {Step({op::Picture(5, 1)}), Step({op::Picture(5, 0)}), Step({op::Picture(5, 1)}),
                    Step({op::Picture(5, 0)}), Step({op::Picture(5, 1)}), Step({op::Picture(10, 0)})},
                   {still, open});
    }
    return f;
}

// The picture file: the small portrait, the expression effect (rays bursting round the portrait) and
// the panel effect (a frame round the panel lighting up and fading).
ActionFile PictureFile(const Look &look) {
    ActionFile f;
    f.Palette(RolePalette(look));
    // The small portrait is a neutral figure with head radius 17 at y 26, framed in outline and a
    // glow ink, in a single step.
    const int s = lr::kSmallPortraitSize;
    Canvas small(s, s, kInkGround);
    small.Paste(Figure(look, s, s, s / 2, 26, 17, lr::kExpressionNeutral, false, false), 0, 0);
    small.Frame(0, 0, s, s, kInkOutline).Frame(1, 1, s - 2, s - 2, kGlow + 1);
    f.Scripted("portrait", {Step({op::Picture(1, 0)})}, {f.Picture(small, HotSpot::kCentre)});

    std::vector<mjw::ActionPictureEntry> rays;
    // There are eight rays, 45 degrees apart and turned by 0.2 radians. Each is a run of radius-2
    // discs from s/2+2+3i to s/2+7+3i, so the rays move 3 pixels outwards per picture. Pictures 3
    // and 4 both use the darkest glow ink.
    for (int i = 0; i < 5; ++i) {
        Canvas c(s + 40, s + 40);
        const int cx = c.Width() / 2, cy = c.Height() / 2;
        for (int k = 0; k < 8; ++k) {
            const double a = k * 3.14159265358979 / 4 + 0.2;
            for (int d = s / 2 + 2 + 3 * i; d < s / 2 + 8 + 3 * i; ++d)
                c.Disc(cx + static_cast<int>(d * std::cos(a)), cy + static_cast<int>(d * std::sin(a)), 2,
                       static_cast<uint8_t>(kGlow + std::min(3, i)));
        }
        rays.push_back(f.Picture(c, HotSpot::kCentre));
    }
    f.Scripted("expression effect",
               {Step({op::Picture(3, 0)}), Step({op::Picture(3, 1)}), Step({op::Picture(3, 2)}),
                Step({op::Picture(3, 3)}), Step({op::Picture(4, 4)})},
               rays);

    std::vector<mjw::ActionPictureEntry> glow;
    // The canvas is 14 pixels larger than the plate, and the offsets of 7 split that margin. Frame
    // i is 4-i pixels thick in glow ink i, thinning from 4 to 1. The steps flicker between 0 and
    // 1, then fade through 2 and 3.
    const int pw = layout::play::kPlateWidth + 14, ph = layout::play::kPlateHeight + 14;
    for (int i = 0; i < 4; ++i) {
        Canvas c(pw, ph);
        c.Frame(0, 0, pw, ph, kInkOutline).Frame(1, 1, pw - 2, ph - 2, static_cast<uint8_t>(kGlow + i), 4 - i);
        mjw::ActionPictureEntry p = f.Picture(c);
        p.xOffset = p.yOffset = 7;
        glow.push_back(p);
    }
    f.Scripted("panel effect",
               {Step({op::Picture(4, 0)}), Step({op::Picture(4, 1)}), Step({op::Picture(4, 0)}),
                Step({op::Picture(4, 1)}), Step({op::Picture(4, 2)}), Step({op::Picture(4, 3)})},
               glow);
    return f;
}

} // namespace

// Both public entry points map a table row to its look through LookOfRow.
ActionFile RoleLargePortraits(int row, bool topSide) { return LargePortraits(LookOfRow(row), topSide); }
ActionFile RolePictureFile(int row) { return PictureFile(LookOfRow(row)); }

// The head radius is 3/10 of the width, with the head centre r+8 from the top, always smiling. For
// width 76, r is 22 and the centre is at y 30. The palette is written only when a pointer is
// given.
Canvas RoleSetupPortrait(int row, int width, int height, mjw::RgbPalette *palette) {
    const Look &look = LookOfRow(row);
    if (palette != nullptr) *palette = RolePalette(look);
    const int r = width * 3 / 10;
    return Figure(look, width, height, width / 2, r + 8, r, lr::kExpressionSmile, false, false);
}

} // namespace assetgen

// Save is called before `&& ok` is read, so every file is attempted even after a failure. A name
// is marked written even when its save failed, so no later row retries it.
MJ_ASSET_GENERATOR(role_files) {
    using namespace assetgen;
    // Rows may share files: each file is written once, from the first row that names it.
    std::set<std::string> written;
    bool ok = true;
    auto save = [&](const char *name, const ActionFile &file) {
        ok = file.Save(gameDir, std::string("role\\") + name + ".rom") && ok;
        written.insert(name);
    };
    for (int row = 0; row < roles::kRows; ++row) {
        const roles::RoleRow &r = roles::kRoleTable[row];
        // A shared file is built from the look of the first row that names it.
        if (!written.count(r.topPortrait)) save(r.topPortrait, RoleLargePortraits(row, true));
        if (!written.count(r.sidePortrait)) save(r.sidePortrait, RoleLargePortraits(row, false));
        for (const char *picture : r.pictureFile)
            if (!written.count(picture)) save(picture, RolePictureFile(row));
    }
    return ok;
}
