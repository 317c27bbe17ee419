// The king ladder's map ("menu\king.rom"), the story's introduction, board, help pages and ending
// ("play\saystory.rom", "play\story.rom", "story\helpNN.tga", "play\ending.rom"), the four teacher
// pages ("system\teacher1.rom" to "teacher4.rom") and the two short outcome tunes (win and lost). The
// places and numbers come from resources/king_story_layout.h.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "resources/king_story_layout.h"
#include "tools/assetgen/generator.h"
#include "tools/assetgen/menu_art.h"
#include "tools/writers/picture_writers.h"
#include "tools/writers/wav_writer.h"

namespace assetgen {
namespace {

using Entry = mjw::ActionPictureEntry;

// Wraps the canvas as a picture and then sets its hot spot explicitly, overriding whatever Picture
// chose. Offsets are stored as int16_t.
Entry At(ActionFile &f, const Canvas &c, int hx, int hy) {
    Entry p = f.Picture(c);
    p.xOffset = static_cast<int16_t>(hx);
    p.yOffset = static_cast<int16_t>(hy);
    return p;
}

// The frame is 2 pixels of `frame` ink around a ramp. The label's baseline is set 10 pixels above
// the bottom only on plates taller than 40. Smaller plates, such as the 90 x 40 help button, pass
// -1 and leave the placement to ShadowLabel.
Canvas Plate(int w, int h, const std::string &text, int size, uint8_t frame = kInkOutline) {
    Canvas c(w, h);
    c.Fill(0, 0, w, h, frame).Ramp(2, 2, w - 4, h - 4);
    art::ShadowLabel(c, text, size, kInkText, -1, h > 40 ? h - 10 : -1);
    return c;
}

Canvas Sign(const std::string &text, uint8_t ink) {
    // Three nested ellipses about (130, 55): an outline with radii 128 x 53, a gold band 5 pixels
    // inside it, and the inner fill 8 pixels further in.
    Canvas c(260, 110);
    c.Ellipse(130, 55, 128, 53, kInkOutline).Ellipse(130, 55, 123, 48, art::kInkGold);
    c.Ellipse(130, 55, 115, 42, kInkRampFirst + 1);
    art::ShadowLabel(c, text, 52, ink);
    return c;
}

// A crowned figure; `mood` 0 plain, 1 cheering (arms up), 2 downcast.
Canvas Figure(int mood) {
    // The body, head and eyes are common to every mood. Mood 2 gets a ground-coloured body, a flat
    // mouth and a crown 10 pixels lower, while mood 1 adds raised arms topped with stars.
    Canvas c(150, 200);
    c.Ellipse(75, 160, 48, 40, kInkOutline).Ellipse(75, 160, 45, 37, mood == 2 ? kInkGround : kInkRampFirst + 2);
    c.Disc(75, 82, 34, kInkOutline).Disc(75, 82, 31, kInkWhite);
    c.Disc(63, 78, 4, kInkOutline).Disc(87, 78, 4, kInkOutline);
    if (mood == 2)
        c.Fill(62, 98, 26, 3, kInkOutline);
    else
        c.Ellipse(75, 96, 12, 6, kInkOutline).Ellipse(75, 94, 11, 5, kInkWhite);
    // The crown.
    const int cy = mood == 2 ? 56 : 46;
    c.Fill(48, cy, 54, 12, art::kInkGold);
    for (int k = 0; k < 3; ++k)
        c.Star(52 + 23 * k, cy - 4, 10, art::kInkGold);
    if (mood == 1) {
        c.Fill(20, 100, 10, 50, kInkOutline).Fill(120, 100, 10, 50, kInkOutline);
        c.Star(25, 92, 14, art::kInkGold).Star(125, 92, 14, art::kInkGold);
    }
    // Recolouring after drawing turns every gold pixel of the downcast figure, including its
    // crown, into ramp ink.
    if (mood == 2) c.Recolour(art::kInkGold, kInkRampFirst + 5);
    return c;
}

// A round marker with a small flag.
Canvas Pin(uint8_t ink, const std::string &mark) {
    // A pole 3 pixels wide from row 4 to 43 carries a flag to its right, and an ellipse base is
    // centred at (22, 46). The mark is labelled on the flag at (24, 15).
    Canvas c(44, 56);
    c.Fill(20, 4, 3, 40, kInkOutline).Fill(23, 4, 18, 12, ink);
    c.Ellipse(22, 46, 20, 9, kInkOutline).Ellipse(22, 46, 17, 7, ink);
    if (!mark.empty()) art::ShadowLabel(c, mark, 14, kInkWhite, 24, 15);
    return c;
}

// A dotted path between two points, its hot spot on the first. No dot falls on a stage's sign, marker or
// the place of its number, so the path never covers their words: dots there are left out, and where fewer than four of
// the straight line's would be left, the path bends out to the side that leaves the most dots showing.
Entry Path(ActionFile &f, layout::Point a, layout::Point b) {
    namespace K = layout::king;
    // Each stage box is widened by 5 pixels on every side, and every stage is checked for each
    // dot.
    auto onAStage = [](int x, int y) {
        for (int i = 0; i < K::kStages; ++i) {
            for (const layout::Box box : {K::StageSignBox(i), K::StagePinBox(i), K::StageNumberBox(i)})
                if (x >= box.x - 5 && x < box.x + box.width + 5 && y >= box.y - 5 && y < box.y + box.height + 5)
                    return true;
        }
        return false;
    };
    // The dots of a curve bent by `bend` pixels at its middle, about 12 pixels apart; those on a stage
    // are left out.
    auto dots = [&](int bend) {
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        // (nx, ny) is the unit normal of the segment. The curve's control point is the midpoint
        // pushed `bend` pixels along it, so opposite signs bend to opposite sides.
        const double nx = -(b.y - a.y) / length, ny = (b.x - a.x) / length;
        const double cx = (a.x + b.x) / 2.0 + nx * bend, cy = (a.y + b.y) / 2.0 + ny * bend;
        std::vector<layout::Point> out;
        // The dot count grows with the bend: a length of 240 and a bend of 60 give n = 25, so 26
        // dots are tried.
        const int n = static_cast<int>((length + std::abs(bend)) / 12);
        for (int k = 0; k <= n; ++k) {
            const double t = static_cast<double>(k) / n, u = 1 - t;
            // A quadratic Bézier curve with t running from 0 to 1, so the first and last dots fall
            // on a and b before filtering.
            const int x = static_cast<int>(u * u * a.x + 2 * u * t * cx + t * t * b.x);
            const int y = static_cast<int>(u * u * a.y + 2 * u * t * cy + t * t * b.y);
            if (!onAStage(x, y)) out.push_back({x, y});
        }
        return out;
    };
    // The straight line is tried first. Bends of 60, -60, 100 and -100 are tried in that order
    // only while fewer than four dots remain, and a bend replaces the current best only if it
    // keeps strictly more dots. If the straight line keeps 3 dots and the 60 bend keeps 7, the 60
    // bend is used and the rest are not tried.
    std::vector<layout::Point> best = dots(0);
    for (int bend : {60, -60, 100, -100})
        if (best.size() < 4) {
            std::vector<layout::Point> other = dots(bend);
            if (other.size() > best.size()) best = std::move(other);
        }
    // The bounds start at a, so the hot spot lies inside the canvas even when a's own dot was
    // filtered out.
    int left = a.x, top = a.y, right = a.x, bottom = a.y;
    for (const layout::Point &p : best) {
        left = std::min(left, p.x), top = std::min(top, p.y);
        right = std::max(right, p.x), bottom = std::max(bottom, p.y);
    }
    // Leaves 6 pixels of margin on every side for the radius-4 dots. The width of right - left + 7
    // is taken after shifting left, which gives 6 pixels on the right plus 1 for the inclusive
    // edge.
    left -= 6, top -= 6;
    Canvas c(right - left + 7, bottom - top + 7);
    for (const layout::Point &p : best)
        c.Disc(p.x - left, p.y - top, 4, kInkOutline).Disc(p.x - left, p.y - top, 3, art::kInkGold);
    return At(f, c, a.x - left, a.y - top);
}

constexpr const char *kStageNames[layout::king::kStages] = {"台北", "高雄", "香港", "澳門", "深圳", "皇城"};
constexpr const char *kStageNumbers[layout::king::kStages] = {"一", "二", "三", "四", "五", "六"};

// The order of the Animation and Scripted calls fixes the index of each entry, as numbered in the
// comments. Palette 0 is the map palette, and palette 1 is the hue ramp the number font selects.
bool KingFile(const std::string &gameDir) {
    namespace K = layout::king;
    ActionFile f;
    f.Palette(art::Palette({220, 170, 60}, {30, 60, 40}, {110, 140, 70}));
    f.Palette(HueRamp({250, 220, 120}));
    // 0: the map, with the six sites drawn where the stages stand.
    Canvas map = art::Ground(800, 600);
    art::ShadowLabel(map, "王者之路", 48, art::kInkGold, 280, 70);
    for (int i = 0; i < K::kStages; ++i) {
        const layout::Point p = K::kStagePlace[i];
        // Each stage's site is a flat ellipse at its place on the map.
        map.Ellipse(p.x, p.y, 40, 12, kInkGround);
    }
    f.Animation("map", {f.Picture(map, HotSpot::kBelowBottomCentre)}, 0, 255);
    for (int i = 0; i < K::kStages; ++i) // 1-6: the stage markers
        f.Animation("stage marker", {f.Picture(Pin(kInkRampFirst + 1, kStageNumbers[i]), HotSpot::kBottomCentre)}, 0,
                    255);
    for (int i = 0; i < K::kStages - 1; ++i) // 7-11: the paths
        f.Animation("path", {Path(f, K::kStagePlace[i], K::kStagePlace[i + 1])}, 0, 255);
    for (int i = 0; i < K::kStages; ++i) { // 12-17: the stage pictures
        Canvas c = Plate(K::kStageWidth, K::kStageHeight, kStageNames[i], 18);
        art::ShadowLabel(c, std::string("第") + kStageNumbers[i] + "關", 11, art::kInkGold, 14, 13);
        // The hot spot is moved off centre by the stage's kSignShift. Its negative y puts the
        // anchor kStagePictureDrop pixels above the canvas, so the plate hangs below the stage
        // point.
        f.Animation("stage", {At(f, c, K::kStageWidth / 2 - K::kSignShift[i], -K::kStagePictureDrop)}, 0, 255);
    }
    // 18: the number font (digits, then the points mark), palette 1.
    std::vector<Entry> glyphs;
    for (int d = 0; d < K::kFontPictures; ++d) {
        // Digits get 16-pixel cells and the points mark at index 10 gets a 24-pixel cell. Each is
        // labelled twice: in outline ink one pixel down and right for a shadow, then in white on
        // top.
        Canvas g(d == 10 ? 24 : 16, 24);
        const std::string s = d == 10 ? "台" : std::string(1, static_cast<char>('0' + d));
        g.Label(s, d == 10 ? 20 : 24, kInkOutline, 2, 21).Label(s, d == 10 ? 20 : 24, kInkWhite, 1, 20);
        glyphs.push_back(f.Picture(g));
    }
    f.Animation("font", glyphs, 1, 255);
    f.Animation("figure", {f.Picture(Figure(0), HotSpot::kBottomCentre)}, 0, 255);                 // 19
    f.Animation("current", {f.Picture(Pin(art::kInkGold, "王"), HotSpot::kBottomCentre)}, 0, 255); // 20
    // 21-25: the walks to the next stage; each ends on the current-stage marker.
    for (int i = 0; i < K::kStages - 1; ++i) {
        // Each frame's position is taken from the total fraction, and only the difference from the
        // previous frame is emitted, so rounding never drifts. With dx = 100 over 6 frames, x runs
        // 16, 33, 50, 66, 83, 100, giving steps of 16, 17, 17, 16, 17, 17 that sum to exactly 100.
        const layout::Point a = K::kStagePlace[i], b = K::kStagePlace[i + 1];
        std::vector<mjw::Bytes> steps;
        int movedX = 0, movedY = 0;
        for (int s = 1; s <= K::kWalkFrames; ++s) {
            const int x = (b.x - a.x) * s / K::kWalkFrames, y = (b.y - a.y) * s / K::kWalkFrames;
            if (s == K::kWalkFrames)
                steps.push_back(Step({op::FollowUp(K::kCurrent), op::Picture(1, s % 2, 1, 0, x - movedX, y - movedY)}));
            else
                steps.push_back(Step({op::Picture(1, s % 2, 1, 0, x - movedX, y - movedY)}));
            movedX = x;
            movedY = y;
        }
        // The pin is pasted at the top of a 62-row canvas with its hot spot on row 61, so it
        // stands 6 pixels above where the plain pin stands.
        Canvas lifted(44, 62);
        lifted.Paste(Pin(art::kInkGold, "王"), 0, 0);
        f.Scripted("walk", std::move(steps),
                   {f.Picture(Pin(art::kInkGold, "王"), HotSpot::kBottomCentre), At(f, lifted, 22, 61)});
    }
    f.Animation("failed marker", {f.Picture(Pin(kInkGround, "敗"), HotSpot::kBottomCentre)}, 0, 255); // 26
    f.Animation("failed figure", {f.Picture(Figure(2), HotSpot::kBottomCentre)}, 0, 255);             // 27
    f.Animation("failed sign", {f.Picture(Sign("失敗", kInkWhite), HotSpot::kCentre)}, 0, 255);       // 28
    f.Animation("passed sign", {f.Picture(Sign("過關", art::kInkGold), HotSpot::kCentre)}, 0, 255);   // 29
    f.Animation("passed figure", {f.Picture(Figure(1), HotSpot::kBottomCentre)}, 0, 255);             // 30
    // A failed save returns false and stops the generator's chain.
    return f.Save(gameDir, K::kFile);
}

// What each square shows: the pattern its hand asks for (and the rules), or the event.
struct SquareLabel {
    const char *name;
    // A null rules pointer is what makes a square an event square, both for its flat fill and for
    // leaving out the rules tag.
    const char *rules; // nullptr for event squares
};
// Indexed by square number, 0 to 27.
constexpr SquareLabel kSquareLabels[layout::story::kSquares] = {
    {"起點", nullptr}, {"清一色", "台"},   {"三相逢", "港"},    {"機會", nullptr},  {"小四喜", "台"},
    {"七對子", "港"},  {"四暗刻", "港"},   {"五暗刻", "台"},    {"+5000", nullptr}, {"小三元", "台"},
    {"綠一色", "港"},  {"字一色", "港"},   {"命運", nullptr},   {"九連寶燈", "港"}, {"-10000", nullptr},
    {"清老頭", "港"},  {"碰碰胡", "台"},   {"全將碰", "港"},    {"雙龍抱", "港"},   {"命運", nullptr},
    {"大三元", "台"},  {"三色同刻", "港"}, {"+20000", nullptr}, {"十三么", "港"},   {"機會", nullptr},
    {"四連刻", "港"},  {"大四喜", "台"},   {"四槓", "台"},
};

// Face k becomes picture k + 1 of the chance animation; picture 0 is the card back.
constexpr const char *kChanceFaces[5] = {"前進兩格", "前進三格", "前往第二十三格", "獲得 20000", "獲得 5000"};
constexpr const char *kFateFaces[7] = {"損失 4000", "獲得 8000", "回到本圈起點", "後退三格",
                                       "休息一下",  "後退兩格",  "後退四格"};

// Event squares get a flat fill (gold for the goal), while hand squares get the ramp and a gold
// rules tag in the corner.
Canvas Square(int j, bool goal) {
    namespace S = layout::story;
    const SquareLabel &l = kSquareLabels[j];
    Canvas c(S::kSquareWidth, S::kSquareHeight);
    const bool event = l.rules == nullptr;
    c.Fill(0, 0, c.Width(), c.Height(), kInkOutline);
    if (event)
        c.Fill(2, 2, c.Width() - 4, c.Height() - 4, goal ? art::kInkGold : kInkRampFirst + 5);
    else
        c.Ramp(2, 2, c.Width() - 4, c.Height() - 4);
    const std::string name = goal ? "終點" : l.name;
    // size() counts UTF-8 bytes, and each of these CJK characters takes 3. "九連寶燈" is 12 bytes and
    // gets size 15, while "清一色" is 9 bytes and gets 18.
    art::ShadowLabel(c, name, name.size() > 9 ? 15 : 18, event ? kInkWhite : kInkText, -1, 27);
    if (!event) art::ShadowLabel(c, l.rules, 11, art::kInkGold, 3, 12);
    return c;
}

Canvas Card(const std::string &text, bool back, uint8_t ink) {
    Canvas c(220, 140);
    // The outline is 4 pixels wide. Backs take the given ink and a gold inner frame, while faces
    // are white with outline text.
    c.Fill(0, 0, 220, 140, kInkOutline).Fill(4, 4, 212, 132, back ? ink : kInkWhite);
    if (back) c.Frame(10, 10, 200, 120, art::kInkGold, 3);
    art::ShadowLabel(c, text, back ? 44 : 28, back ? kInkWhite : kInkOutline);
    return c;
}

// The marker: a pawn of the layout's geometry (kPawnHotSpot, kPawnBaseBelow, kPawnTopAbove), drawn just
// inside the board's ring beside its square (layout::story::MarkerPlace).
using layout::story::kPawnHeight;
using layout::story::kPawnHotSpot;
using layout::story::kPawnWidth;
// Its base (the outline's ellipse about (17, 56), 15 x 6) and the top of its head (row 11) where the layout
// says.
static_assert(kPawnHotSpot.y + layout::story::kPawnBaseBelow == 56 && layout::story::kPawnBaseHalfWidth == 15 &&
                  layout::story::kPawnBaseHalfHeight == 6 && kPawnHotSpot.y - layout::story::kPawnTopAbove == 11,
              "the pawn's base and head where the layout says");

// `lift` raises the whole pawn inside a canvas of unchanged size, so the shared hot spot stays put
// while the figure rises. At lift 0 the head disc's top is row 22 - 11 = 11 and the base is
// centred on row 56, matching the static_assert above.
Canvas Pawn(int side, int lift) {
    Canvas c(kPawnWidth, kPawnHeight);
    const uint8_t ink = static_cast<uint8_t>(kInkRampFirst + side);
    c.Ellipse(17, 56 - lift, 15, 6, kInkOutline).Ellipse(17, 55 - lift, 12, 4, ink);
    c.Fill(11, 32 - lift, 12, 24, kInkOutline).Fill(13, 34 - lift, 8, 21, ink);
    c.Disc(17, 22 - lift, 11, kInkOutline).Disc(17, 22 - lift, 8, art::kInkGold);
    return c;
}

bool StoryFile(const std::string &gameDir) {
    namespace S = layout::story;
    ActionFile f;
    f.Palette(art::Palette({90, 170, 230}, {20, 40, 70}, {60, 100, 140}));
    for (int j = 0; j < S::kSquares; ++j) // 0-27
        f.Animation("square", {f.Picture(Square(j, false), HotSpot::kCentre)}, 0, 255);
    f.Animation("goal", {f.Picture(Square(0, true), HotSpot::kCentre)}, 0, 255); // 28
    std::vector<Entry> chance = {f.Picture(Card("機會", true, kInkRampFirst + 1), HotSpot::kCentre)};
    for (const char *t : kChanceFaces)
        chance.push_back(f.Picture(Card(t, false, 0), HotSpot::kCentre));
    // A single step showing the card back. The five faces follow it as pictures 1 to 5.
    f.Scripted("chance", {Step({op::Picture(255, 0)})}, chance); // 29
    f.Scripted("plus", {Step({op::Picture(255, 0)})},
               {f.Picture(Sign("獲得", art::kInkGold), HotSpot::kCentre),
                f.Picture(Card("獲得 5000", false, 0), HotSpot::kCentre),
                f.Picture(Card("獲得 20000", false, 0), HotSpot::kCentre)}); // 30: the sign, squares 8 and 22
    std::vector<Entry> fate = {f.Picture(Card("命運", true, kInkRampFirst + 6), HotSpot::kCentre)};
    for (const char *t : kFateFaces)
        fate.push_back(f.Picture(Card(t, false, 0), HotSpot::kCentre));
    f.Scripted("fate", {Step({op::Picture(255, 0)})}, fate); // 31
    f.Scripted("minus", {Step({op::Picture(255, 0)})},
               {f.Picture(Sign("損失", kInkWhite), HotSpot::kCentre),
                f.Picture(Card("損失 10000", false, 0), HotSpot::kCentre)}); // 32: the sign, square 14
    f.Animation("help button", {f.Picture(Plate(90, 40, "說明", 22), HotSpot::kCentre)}, 0, 255);              // 33
    f.Animation("passed", {f.Picture(Sign("過關", art::kInkGold), HotSpot::kCentre)}, 0, 255);                 // 34
    f.Animation("failed", {f.Picture(Sign("失敗", kInkWhite), HotSpot::kCentre)}, 0, 255);                     // 35
    f.Animation("roll", {f.Picture(Plate(160, 56, "擲骰子", 30), HotSpot::kCentre)}, 0, 255);                  // 36
    f.Animation("rolled", {f.Picture(Plate(160, 56, "擲骰子", 30, art::kInkGold), HotSpot::kCentre)}, 0, 255); // 37
    for (int side = 0; side < 4; ++side)                                                                       // 38-41
        f.Animation("marker", {At(f, Pawn(side, 0), kPawnHotSpot.x, kPawnHotSpot.y)}, 0, 255);
    for (int j = 0; j < S::kSquares; ++j) { // 42-69: a hop on the square
        // Squares 0-7 use pawn colour 0, 8-13 colour 1, 14-21 colour 2 and 22-27 colour 3. Every
        // square still gets its own hop animation.
        const int side = j < 8 ? 0 : j < 14 ? 1 : j < 22 ? 2 : 3;
        std::vector<Entry> hop;
        // Eight frames rise to 10 pixels and fall back, holding the ground position for the last
        // two.
        for (int lift : {0, 4, 8, 10, 8, 4, 0, 0})
            hop.push_back(At(f, Pawn(side, lift), kPawnHotSpot.x, kPawnHotSpot.y));
        f.Animation("walk", hop, 0, 1);
    }
    f.Animation("help close", {f.Picture(Plate(100, 40, "關閉", 22), HotSpot::kCentre)}, 0, 255); // 70
    f.Animation("help closed", {f.Picture(Plate(100, 40, "關閉", 22, art::kInkGold), HotSpot::kCentre)}, 0, 255);
    return f.Save(gameDir, S::kFile);
}

// Writes the lines of a page centred from the top, `gap` pixels apart.
void Lines(Canvas &c, const std::vector<std::string> &lines, int size, int top, int gap, int x = -1) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool heading = !lines[i].empty() && lines[i][0] == '#';
        const std::string text = heading ? lines[i].substr(1) : lines[i];
        if (!text.empty())
            art::ShadowLabel(c, text, heading ? size + 6 : size, heading ? art::kInkGold : kInkText, heading ? -1 : x,
                             top + static_cast<int>(i) * gap);
    }
}

bool IntroFile(const std::string &gameDir) {
    ActionFile f;
    f.Palette(art::Palette({90, 170, 230}, {20, 40, 70}, {60, 100, 140}));
    Canvas c = art::Ground(800, 600);
    // Eleven lines at 40-pixel gaps put the last baseline at 490 on the 600-high ground.
    Lines(c,
          {"#故事模式", "", "棋盤上有二十八格，擲一顆骰子前進，走完兩圈就完成故事。", "大部分的格子是一局牌：",
           "系統會發給你一副預設的手牌，並說明這格要求的台型。", "用這個台型胡牌就過關，否則要付 40000 元。",
           "機會、命運與加減錢的格子會給錢、扣錢或讓你移動。", "錢用完時故事就結束；完成兩圈後，",
           "剩下的錢會登上故事模式排行榜。", "", "隨時可以在牌局選單中存檔，之後從存檔繼續。"},
          24, 90, 40, 70);
    f.Animation("intro", {f.Picture(c, HotSpot::kCentre)}, 0, 255);
    return f.Save(gameDir, layout::story::kIntroFile);
}

// The help page of each hand square: the pattern asked for and what it is.
struct HelpText {
    int square;
    const char *lines[4];
};
constexpr HelpText kHelp[] = {
    {1, {"台灣十六張：清一色", "整副牌只用同一種花色", "（萬、筒或條其中一種），", "不能有字牌。"}},
    {2, {"香港十三張：三相逢", "三種花色各有一組", "相同數字的順子，", "例如一二三萬、筒、條。"}},
    {4, {"台灣十六張：小四喜", "東南西北四種風牌，", "三種做成刻子，", "另一種做成對子（將）。"}},
    {5, {"香港十三張：七對子", "手牌由七個對子組成，", "不必有順子或刻子。", ""}},
    {6, {"香港十三張：四暗刻", "四組刻子都是自己摸來的，", "沒有碰別人的牌。", ""}},
    {7, {"台灣十六張：五暗刻", "五組刻子都是自己摸來的，", "沒有碰別人的牌。", ""}},
    {9, {"台灣十六張：小三元", "中發白三種箭牌，", "兩種做成刻子，", "另一種做成對子。"}},
    {10, {"香港十三張：綠一色", "只用綠色的牌：", "二三四六八條與青發。", ""}},
    {11, {"香港十三張：字一色", "整副牌只有字牌", "（風牌與箭牌）。", ""}},
    {13, {"香港十三張：九連寶燈", "同一花色的一一一二三四", "五六七八九九九，", "再加同花色任一張。"}},
    {15, {"香港十三張：清老頭", "只用一和九的牌，", "全部做成刻子與對子。", ""}},
    {16, {"台灣十六張：碰碰胡", "五組都是刻子（或槓），", "再加一個對子，", "沒有順子。"}},
    {17, {"香港十三張：全將碰", "只用二、五、八的牌，", "全部做成刻子與對子。", ""}},
    {18, {"香港十三張：雙龍抱", "兩對完全相同的順子，", "例如兩組二三四萬", "與兩組六七八筒。"}},
    {20, {"台灣十六張：大三元", "中發白三種箭牌", "都做成刻子。", ""}},
    {21, {"香港十三張：三色同刻", "萬、筒、條各有一組", "相同數字的刻子。", ""}},
    {23, {"香港十三張：十三么", "一九萬筒條與七種字牌", "各一張，再加其中一張", "做成對子。"}},
    {25, {"香港十三張：四連刻", "同一花色四組數字相連的", "刻子，例如三四五六筒。", ""}},
    {26, {"台灣十六張：大四喜", "東南西北四種風牌", "都做成刻子。", ""}},
    {27, {"台灣十六張：四槓", "手中有四組槓。", "摸到第四張時記得開槓。", ""}},
};

bool HelpPages(const std::string &gameDir) {
    namespace S = layout::story;
    const mjw::RgbPalette pal = art::Palette({90, 170, 230}, {250, 245, 225}, {220, 205, 170});
    // Each page is drawn in palette indices, then looked up in `pal` and written as opaque BGRA,
    // the byte order of an uncompressed true-colour (type 2) 32-bit TGA.
    for (const HelpText &h : kHelp) {
        Canvas c = art::Ground(S::kHelpWidth, S::kHelpHeight, false);
        c.Frame(0, 0, S::kHelpWidth, S::kHelpHeight, kInkOutline, 3);
        // The words stay clear of the page's top (where the top seat's name plate lies over it) and of the
        // band where the claim buttons stand during a hand (page rows 279-323).
        art::ShadowLabel(c, h.lines[0], 34, art::kInkGold, -1, 88);
        // The lines are placed at 132, 172 and 212, and empty strings are skipped. The closing
        // line at 262 stays above the 279-323 band.
        for (int i = 1; i < 4; ++i)
            if (h.lines[i][0] != '\0') art::ShadowLabel(c, h.lines[i], 26, kInkOutline, -1, 92 + 40 * i);
        art::ShadowLabel(c, "用這個台型胡牌才算過關", 22, kInkRampFirst + 6, -1, 262);
        std::vector<mjw::Bgra> px(static_cast<size_t>(S::kHelpWidth) * S::kHelpHeight);
        for (int y = 0; y < S::kHelpHeight; ++y)
            for (int x = 0; x < S::kHelpWidth; ++x) {
                const mjw::Rgb rgb = pal[c.At(x, y)];
                px[static_cast<size_t>(y) * S::kHelpWidth + x] = {rgb.b, rgb.g, rgb.r, 255};
            }
        char name[32];
        // Square 1 becomes "story/help01.tga".
        std::snprintf(name, sizeof name, "story/help%02d.tga", h.square);
        if (!SaveDataFile(gameDir + name, mjw::TgaFile(px.data(), S::kHelpWidth, S::kHelpHeight, 2, 32))) return false;
    }
    return true;
}

bool EndingFile(const std::string &gameDir) {
    ActionFile f;
    f.Palette(art::Palette({240, 200, 90}, {40, 20, 60}, {200, 120, 60}));
    Canvas glow(600, 200);
    glow.Ellipse(300, 100, 290, 90, art::kInkGold).Ellipse(300, 100, 260, 70, kInkRampFirst + 1);
    f.Animation("glow", {f.Picture(glow, HotSpot::kCentre)}, 0, 255); // 0
    Canvas title(600, 120);
    art::ShadowLabel(title, "故事完成", 72, art::kInkGold);
    f.Animation("title", {f.Picture(title, HotSpot::kCentre)}, 0, 255); // 1
    Canvas stars(700, 300);
    for (int k = 0; k < 12; ++k)
        stars.Star(40 + 57 * k, 40 + (k * 97) % 220, 18, art::kInkGold);
    f.Animation("stars", {f.Picture(stars, HotSpot::kCentre)}, 0, 255); // 2
    std::vector<Entry> film;
    for (int k = 0; k < 8; ++k) {
        // Rings only: the darkened board shows through the film.
        Canvas c(800, 600);
        // Ring radii grow from 40 to 285 over the eight frames, which the script steps through in
        // order.
        c.Ring(400, 300, 40 + 35 * k, 6, art::kInkGold);
        film.push_back(f.Picture(c, HotSpot::kCentre));
    }
    f.Scripted(
        "film",
        [&] {
            std::vector<mjw::Bytes> steps;
            for (int k = 0; k < 8; ++k)
                steps.push_back(Step({op::Picture(4, k)}));
            return steps;
        }(),
        film);                                                          // 3
    // Repeats the title picture so that the thanks entry keeps index 5.
    f.Animation("spare", {f.Picture(title, HotSpot::kCentre)}, 0, 255); // 4
    Canvas thanks(600, 160);
    art::ShadowLabel(thanks, "故事完成", 72, art::kInkGold, -1, 70);
    art::ShadowLabel(thanks, "按一下滑鼠繼續", 28, kInkText, -1, 140);
    f.Animation("thanks", {f.Picture(thanks, HotSpot::kCentre)}, 0, 255); // 5
    return f.Save(gameDir, layout::story_ending::kFile);
}

Canvas Arrow(bool up) {
    namespace T = layout::teacher;
    Canvas c(T::kArrowSize, T::kArrowSize);
    c.Fill(0, 0, T::kArrowSize, T::kArrowSize, kInkOutline).Ramp(2, 2, T::kArrowSize - 4, T::kArrowSize - 4);
    // Row r of the triangle is 2r + 1 pixels wide about column 16. Pointing up, the apex is on row
    // 10 and the 19-wide base on row 19; pointing down, the rows are mirrored from 21 to 12.
    for (int r = 0; r < 10; ++r) {
        const int y = up ? 10 + r : 21 - r;
        c.Fill(16 - r, y, 2 * r + 1, 1, kInkWhite);
    }
    return c;
}

// A page of text `width` wide; headings start with '#'.
Canvas Page(int width, const std::vector<std::string> &lines, int size) {
    // The canvas is as tall as the text: 30 on top, one gap per line, and 20 below. kHowToPlay's
    // 26 lines at size 24 (gap 38) give 30 + 988 + 20 = 1038 rows, and line i's baseline is 30 +
    // 38i + 12.
    const int gap = size + 14;
    Canvas c(width, 30 + gap * static_cast<int>(lines.size()) + 20, art::kGradientFirst + 200);
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool heading = !lines[i].empty() && lines[i][0] == '#';
        const std::string text = heading ? lines[i].substr(1) : lines[i];
        if (text.empty()) continue;
        const int baseline = 30 + gap * static_cast<int>(i) + size / 2;
        if (heading)
            art::ShadowLabel(c, text, size + 4, art::kInkGold, -1, baseline);
        else
            c.Label(text, size, kInkOutline, 12, baseline);
    }
    return c;
}

const std::vector<std::string> kHowToPlay = {
    "#怎麼打麻將",
    "四個人圍著桌子，各坐一方：東南西北。",
    "每人先拿到一副手牌：",
    "台灣規則十六張，香港規則十三張。",
    "輪到你時先摸一張牌，再打出一張牌。",
    "目標是讓手牌組成：",
    "若干組「面子」加上一個「對子」。",
    "#面子",
    "順子：同花色三張連號，例如三四五萬。",
    "刻子：三張相同的牌，例如三張紅中。",
    "槓：四張相同的牌，槓後要補摸一張。",
    "#吃、碰、槓",
    "吃：上家打出的牌可以湊成你的順子。",
    "碰：任何人打出的牌湊成你的刻子。",
    "槓：別人打出第四張，或自己摸到。",
    "吃碰過的面子要亮在桌上。",
    "#胡牌",
    "手牌只差一張就能完成，叫做聽牌。",
    "摸到那張牌叫自摸，",
    "別人打出那張牌也可以胡。",
    "胡牌的人向輸家收錢，",
    "台數或番數越多，收得越多。",
    "#花牌",
    "台灣規則有八張花牌，",
    "摸到時亮在桌上並補摸一張。",
    "自己門風的花可以加台。",
};

const std::vector<std::string> kTaiwan = {
    "#台灣十六張",    "五組面子加一對。", "莊家：一台，",       "連莊每次多一台。", "自摸：一台。",
    "門清：一台。",   "門清自摸：三台。", "圈風、門風：",       "各一台。",         "中發白刻子：",
    "各一台。",       "花牌：自己門風",   "的花每張一台。",     "平胡：二台。",     "三暗刻：二台。",
    "碰碰胡：四台。", "混一色：四台。",   "小三元：四台。",     "四暗刻：五台。",   "五暗刻：八台。",
    "清一色：八台。", "大三元：八台。",   "小四喜：八台。",     "大四喜：十六台。", "天胡：二十四台。",
    "#付錢",          "放槍的人付：",     "底 + 台數 × 每台。", "自摸時三家都付。",
};

const std::vector<std::string> kHongKong = {
    "#香港十三張",      "四組面子加一對。", "以番數計分，",     "沒有花牌。",     "圈風、門風：",   "各一番。",
    "平胡：一番。",     "門清自摸：三番。", "中發白刻子：",     "各一番。",       "三暗刻：二番。", "對對胡：三番。",
    "湊一色：三番。",   "小三元：五番。",   "七對子：七番。",   "清一色：十番。", "大三元：十番。", "小四喜：二十番。",
    "四暗刻：三十番。", "十三么、字一色、", "綠一色、大四喜：", "四十番。",       "#付錢",          "放槍的人付雙倍，",
    "其他兩家付一倍；", "自摸時三家",       "都付雙倍。",
};

const std::vector<std::string> kScoring = {
    "#台數與番數怎麼算",
    "胡牌後，把手牌中所有成立的",
    "台型（或番型）加起來，就是總數。",
    "有些台型會取代別的台型，",
    "例如門清自摸取代門清與自摸。",
    "#最低台數",
    "每場可以設定最低台數，",
    "不夠台數的手牌不能胡。",
    "#一把錢的計算",
    "台灣：底分加上台數乘以每台的錢。",
    "香港：放槍者與自摸時的輸家付雙倍。",
    "沒有任何台型的胡牌叫屁胡，",
    "按表上最後一列計算。",
    "#流局",
    "牌摸完了還沒有人胡，就是流局，",
    "莊家連莊，不用付錢。",
    "#破產",
    "有人的錢輸光時，這一場就結束。",
};

const std::vector<std::string> kTips = {
    "#打牌的小技巧",
    "先看手上哪一種花色最多，",
    "朝清一色或混一色發展。",
    "孤張的字牌最好早點打掉，",
    "別人碰了字牌時要小心。",
    "#聽牌",
    "聽的牌越多，胡牌的機會越大。",
    "兩面聽（例如三四等二或五）",
    "比單吊好。",
    "#防守",
    "注意別人打過的牌，",
    "打出別人已經打過的牌比較安全。",
    "有人聽牌時，少打生張。",
    "#故事模式",
    "每一格都會告訴你要做的台型，",
    "按「說明」可以隨時再看一次。",
    "#王者之路",
    "每一關要拿到前兩名才能過關，",
    "最後一關一定要拿第一。",
    "同分時，你排在對手之後。",
};

bool TeacherFiles(const std::string &gameDir) {
    namespace T = layout::teacher;
    for (int item = 0; item < T::kPages; ++item) {
        ActionFile f;
        f.Palette(art::Palette({150, 110, 70}, {60, 40, 30}, {140, 100, 60}));
        Canvas bg = art::Ground(800, 600);
        const char *titles[T::kPages] = {"基本玩法", "台灣與香港規則", "計分方法", "小技巧"};
        art::ShadowLabel(bg, titles[item], 40, art::kInkGold, -1, 80);
        // Page 1 is the only two-pane page. Page 3 uses the kSingleLast pane, and pages 0 and 2
        // use kSingle.
        const bool two = item == 1;
        for (const T::Pane &p : two ? std::vector<T::Pane>{T::kLeft, T::kRight}
                                    : std::vector<T::Pane>{item == 3 ? T::kSingleLast : T::kSingle}) {
            bg.Frame(p.view.x - 4, p.view.y - 4, p.view.width + 8, p.view.height + 8, kInkOutline, 4);
            // Each pane's scroll track is the thumb's column, tall enough for the thumb's whole
            // travel plus its own height.
            bg.Fill(p.thumb.x, p.thumb.y, layout::common::kThumbWidth, p.thumbTravel + layout::common::kThumbHeight,
                    kInkGround);
        }
        f.Animation("background", {f.Picture(bg, HotSpot::kCentre)}, 0, 255);     // 0
        f.Animation("up", {f.Picture(Arrow(true), HotSpot::kCentre)}, 0, 255);    // 1
        f.Animation("down", {f.Picture(Arrow(false), HotSpot::kCentre)}, 0, 255); // 2
        if (!two) {
            // Page 0 shows kHowToPlay, page 2 kScoring and page 3 kTips.
            const std::vector<std::string> &text = item == 0 ? kHowToPlay : item == 2 ? kScoring : kTips;
            f.Animation("page", {f.Picture(Page(T::kSingle.view.width, text, 24))}, 0, 255); // 3
        } else {
            f.Animation("left page", {f.Picture(Page(T::kLeft.view.width, kTaiwan, 22))}, 0, 255);     // 3
            f.Animation("right page", {f.Picture(Page(T::kRight.view.width, kHongKong, 22))}, 0, 255); // 4
            for (int k = 0; k < 2; ++k) {
                Canvas d(56, 56);
                d.Star(28, 28, 26, art::kInkGold).Disc(28, 28, 8, kInkRampFirst + 2 + k);
                f.Animation("decoration", {f.Picture(d, HotSpot::kCentre)}, 0, 255); // 5, 6
            }
            f.Animation("right up", {f.Picture(Arrow(true), HotSpot::kCentre)}, 0, 255);    // 7
            f.Animation("right down", {f.Picture(Arrow(false), HotSpot::kCentre)}, 0, 255); // 8
        }
        char path[40];
        // kFile is a printf format filled with the 1-based page number.
        std::snprintf(path, sizeof path, T::kFile, item + 1);
        if (!f.Save(gameDir, path)) return false;
    }
    return true;
}

bool OutcomeTunes(const std::string &gameDir) {
    // The two tunes differ only in the chime's first argument, 880.0 against 196.0.
    return SaveDataFile(gameDir + "music/win.wav", mjw::WavBytes(art::Chime(880.0, 1.2))) &&
           SaveDataFile(gameDir + "music/lost.wav", mjw::WavBytes(art::Chime(196.0, 1.2)));
}

} // namespace
} // namespace assetgen

MJ_ASSET_GENERATOR(king_story) {
    using namespace assetgen;
    // The chain stops at the first failing writer, so the later files are not written.
    return KingFile(gameDir) && StoryFile(gameDir) && IntroFile(gameDir) && HelpPages(gameDir) && EndingFile(gameDir) &&
           TeacherFiles(gameDir) && OutcomeTunes(gameDir);
}
