// Table layout: every place below was worked out by hand from the layout's formulas and tables (sums of x
// advances, records, mirrored widths), not recomputed by the code under test.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "mahjong/core/seat_tiles.h"
#include "mahjong/table_layout.h"

namespace {

using S = TileImageSet;
using F = TileFaceSet;

// Each listed kind is 9 times the high nibble plus the low nibble; for example, 0x25 gives 18 + 5
// = 23, and 0x40 gives 36 + 0 = 36.
constexpr Tile k1Char = 0x00;   // kind 0
constexpr Tile kDots4 = 0x13;   // kind 12
constexpr Tile kBamboo1 = 0x20; // kind 18
constexpr Tile kBamboo6 = 0x25; // kind 23
constexpr Tile kSouth = 0x31;   // kind 28
constexpr Tile kWhiteT = 0x34;  // kind 31
constexpr Tile kRedT = 0x36;    // kind 33
constexpr Tile kPlum = 0x40;    // kind 36

// Expected fields of one TilePlace. The defaults describe a place with nothing shown (set kNone),
// and Check then compares nothing else.
struct Want {
    int x = 0, y = 0;
    double rate = 1.0;
    int view = kNoView, priority = 0, level = kOwnPalette;
    bool mirrored = false;
    S set = S::kNone;
    F face = F::kNone;
    int kind = -1, faceX = 0, faceY = 0;
    double slant = 0.0;
};

// A tile with no face pasted: place, scale, view, priority, palette level, image set, and the kind of a
// whole side tile.
Want Bare(int x, int y, double rate, int view, int priority, int level, S set, int kind = -1) {
    // The brace order must follow Want's field order: not mirrored, no face, face offset 0, 0 and
    // no slant.
    return {x, y, rate, view, priority, level, false, set, F::kNone, kind, 0, 0, 0.0};
}
// The same with a face: face set, kind, face x, face y, slant.
Want Faced(int x, int y, double rate, int view, int priority, int level, S set, F face, int kind, int faceX, int faceY,
           double slant) {
    return {x, y, rate, view, priority, level, false, set, face, kind, faceX, faceY, slant};
}
// Takes a copy, so one base Want can be used both plain and mirrored.
Want Mirrored(Want w) {
    w.mirrored = true;
    return w;
}
// Short aliases keep the case tables on one line each.
constexpr int kNo = kNoView;
constexpr int kOwn = kOwnPalette;

// The image set is compared first. For an unshown place Check stops there, so the other fields of
// a place that draws nothing may hold anything. SCOPED_TRACE names the case in every failure.
void Check(const TilePlace &p, const Want &w, const std::string &what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(p.set, w.set);
    if (w.set == S::kNone) return;
    EXPECT_EQ(p.x, w.x);
    EXPECT_EQ(p.y, w.y);
    EXPECT_DOUBLE_EQ(p.rate, w.rate);
    EXPECT_EQ(p.view, w.view);
    EXPECT_EQ(p.priority, w.priority);
    EXPECT_EQ(p.paletteLevel, w.level);
    EXPECT_EQ(p.mirrored, w.mirrored);
    EXPECT_EQ(p.face, w.face);
    EXPECT_EQ(p.kind, w.kind);
    EXPECT_EQ(p.faceX, w.faceX);
    EXPECT_EQ(p.faceY, w.faceY);
    EXPECT_DOUBLE_EQ(p.slant, w.slant);
}

// Every case fits side = (seat - local) taken into 0..3 even when negative. For example, seat 2
// and local -3 give 5, which is 1; seat -5 and local 2 give -7, which is 1; seat 9 and local 1
// give 8, which is 0.
TEST(TableLayout, ScreenSidesAreATrueModulo) {
    struct Case {
        int seat, local, side;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 1},  {0, 1, 3},  {3, 2, 1},  {0, 3, 1},
                          {2, 3, 3}, {-1, 0, 3}, {2, -3, 1}, {-5, 2, 1}, {9, 1, 0}};
    for (const Case &c : cases) {
        EXPECT_EQ(ScreenSide(c.seat, c.local), c.side) << c.seat << " from " << c.local;
        // SideSeat undoes ScreenSide and gives the seat back normalised. For seat -5: ((-5 % 4) +
        // 4) % 4 = (-1 + 4) % 4 = 3.
        EXPECT_EQ(SideSeat(c.side, c.local), ((c.seat % 4) + 4) % 4) << c.seat << " from " << c.local;
    }
}

// faceUp 0 draws the hand standing (upright on the bottom, backs elsewhere), 1 lying face up, and
// 2 lying face down. On the bottom the view equals the slot. Lying tiles sit 8 pixels lower (478)
// than standing ones (470).
TEST(TableLayout, HandSlotsOfEverySide) {
    struct Case {
        int side, slot, faceUp;
        Tile tile;
        int bodyWidth;
        Want want;
    };
    // The right side's width term uses the body width passed in: 0.57 x 73 = 41.61 gives 41, so
    // 800 - 199 - 41 = 560. Side -3 lands on side 1, and the left side places slot 16 at record
    // 13's x of 30.
    const Case cases[] = {
        // Bottom: x is the sum of the x advances up to the slot's index.
        {0, 0, 0, k1Char, 73, Faced(14, 470, 1.0, 0, 8001, kOwn, S::kUprightBody, F::kUpright, 0, 6, 26, 4.8)},
        {0, 8, 0, kRedT, 73, Faced(357, 470, 1.0, 8, 8009, kOwn, S::kUprightBody, F::kUpright, 33, 8, 26, 0.0)},
        {0, 16, 1, kBamboo6, 73, Faced(715, 478, 1.0, 16, 8001, kOwn, S::kLyingFaceUp, F::kLying, 23, 14, 4, 1.7)},
        {0, 10, 2, kBamboo6, 73, Bare(444, 478, 1.0, 10, 8007, kOwn, S::kLyingFaceDown)},
        // Right: row place 16 - slot, mirrored x = 800 - x - floor(73 x rate); backs mirrored, face-up not.
        // Place 16 is record 13's: 800 - 30 - floor(62.05).
        {1, 0, 0, k1Char, 73, Mirrored(Bare(708, 396, 0.85, kNo, 1150, 0, S::kSideBack))},
        {1, 16, 1, kBamboo6, 73, Bare(560, 218, 0.57, kNo, 990, 16, S::kRightWhole, 23)},
        {1, 6, 2, kBamboo6, 73, Mirrored(Bare(643, 318, 0.67, kNo, 1090, 6, S::kSideLyingBack))},
        // A narrower body: 0.57 x 60 = 34.2.
        {1, 16, 0, k1Char, 60, Mirrored(Bare(567, 218, 0.57, kNo, 990, 16, S::kSideBack))},
        {-3, 16, 0, k1Char, 60, Mirrored(Bare(567, 218, 0.57, kNo, 990, 16, S::kSideBack))},
        // Left: row place = slot, unmirrored; the drawn slot at record 13's place, on the screen.
        {3, 0, 0, k1Char, 73, Bare(199, 218, 0.57, kNo, 990, 16, S::kSideBack)},
        {3, 15, 1, kRedT, 73, Bare(45, 381, 0.81, kNo, 1140, 1, S::kLeftWhole, 33)},
        {3, 16, 2, kRedT, 73, Bare(30, 396, 0.85, kNo, 1150, 0, S::kSideLyingBack)},
        // Top: x 223 + 20 (16 - slot), view 16 - slot, small faces at floor(0.45 x lying face x).
        {2, 0, 0, k1Char, 73, Bare(543, 216, 0.45, 16, 1001, 15, S::kTopBack)},
        {2, 16, 1, k1Char, 73, Faced(223, 220, 0.45, 0, 1001, 15, S::kLyingFaceUp, F::kSmall, 0, 11, 2, -1.7)},
        {2, 8, 1, kRedT, 73, Faced(383, 220, 0.45, 8, 1009, 15, S::kLyingFaceUp, F::kSmall, 33, 3, 2, 0.0)},
        {2, 9, 2, kRedT, 73, Bare(363, 220, 0.45, 7, 1008, 15, S::kLyingFaceDown)},
        // Nothing for an empty slot or a slot past the hand.
        {0, 3, 0, kNoTile, 73, Want{}},
        {1, 17, 0, k1Char, 73, Want{}},
        {2, -1, 0, k1Char, 73, Want{}},
    };
    // Each case is labelled with side, slot and face-up mode, so a failing row can be found among
    // the table's rows.
    for (const Case &c : cases)
        Check(HandSlotPlace(c.side, c.slot, c.faceUp, c.tile, c.bodyWidth), c.want,
              "side " + std::to_string(c.side) + " slot " + std::to_string(c.slot) + " face-up " +
                  std::to_string(c.faceUp));
}

// A chow's third MakeMeld argument marks which tile was claimed: 0 the lowest, 1 the middle, 2 the
// highest. In all three cases the claimed tile is shown second, for example 5, 4, 6 when the 4 was
// claimed.
TEST(TableLayout, MeldTileOrder) {
    const Tile k4Char = 0x03, k5Char = 0x04, k6Char = 0x05;
    struct Case {
        Meld meld;
        int side;
        Tile shown[4];
    };
    // A concealed kong on the bottom shows three backs and the face only as its fourth tile. The
    // right and left sides show no face for it at all. Side 4 counts as the bottom.
    const Case cases[] = {
        {MakeMeld(kMeldChow, k4Char, 0), 0, {k5Char, k4Char, k6Char, kNoTile}}, // claimed lowest
        {MakeMeld(kMeldChow, k4Char, 1), 2, {k4Char, k5Char, k6Char, kNoTile}}, // middle
        {MakeMeld(kMeldChow, k4Char, 2), 3, {k4Char, k6Char, k5Char, kNoTile}}, // highest
        {MakeMeld(kMeldPong, kSouth), 1, {kSouth, kSouth, kSouth, kNoTile}},
        {MakeMeld(kMeldKong, kSouth), 1, {kSouth, kSouth, kSouth, kSouth}},
        {MakeMeld(kMeldConcealedKong, kWhiteT), 0, {kNoTile, kNoTile, kNoTile, kWhiteT}},
        {MakeMeld(kMeldConcealedKong, kWhiteT), 4, {kNoTile, kNoTile, kNoTile, kWhiteT}}, // side 4 is the bottom
        {MakeMeld(kMeldConcealedKong, kWhiteT), 1, {kNoTile, kNoTile, kNoTile, kNoTile}},
        {MakeMeld(kMeldConcealedKong, kWhiteT), 3, {kNoTile, kNoTile, kNoTile, kNoTile}},
        {kNoMeld, 0, {kNoTile, kNoTile, kNoTile, kNoTile}},
    };
    for (const Case &c : cases)
        for (int t = 0; t < 4; ++t)
            EXPECT_EQ(MeldTileShown(c.meld, t, c.side), c.shown[t]) << std::hex << c.meld << " tile " << t;

    // A chow stored with a run that leaves its suit shows no kind and no face.
    const TilePlace bad = MeldTilePlace(0, 0, 2, MakeMeld(kMeldChow, 0x07, 0));
    EXPECT_EQ(bad.set, S::kLyingFaceUp);
    EXPECT_EQ(bad.kind, -1);
    EXPECT_EQ(bad.face, F::kNone);
    EXPECT_FALSE(MeldTilePlace(1, 0, 0, MakeMeld(kMeldChow, 0x08, 0)).Shown()); // no whole tile of no kind
}

// t 3 is routed to KongFourthPlace, and t 0 to 2 go to MeldTilePlace. On the bottom, priority is
// 8001 + 3m + t and the view is 3m + t. The fourth tile takes its meld's middle view and priority
// plus 500, and stands 35 pixels higher (443 against 478).
TEST(TableLayout, MeldTilesAndKongFourthTilesOfEverySide) {
    struct Case {
        const char *what;
        int side, m, t; // t 3: the kong's fourth tile
        Meld meld;
        Want want;
    };
    // Dots 4 is kind 12, so the tiles are shown as kinds 13, 12 and 14, with the claimed 4 in the
    // middle.
    const Meld chowLow = MakeMeld(kMeldChow, kDots4, 0); // shows dots 5, 4, 6
    const Meld chowHigh = MakeMeld(kMeldChow, kBamboo1, 2);
    const Meld pong = MakeMeld(kMeldPong, kSouth);
    const Meld kong = MakeMeld(kMeldKong, kSouth);
    const Meld kongRed = MakeMeld(kMeldKong, kRedT);
    const Meld hidden = MakeMeld(kMeldConcealedKong, kWhiteT);
    // Top meld tiles step 20 pixels to the left with priority rising by one. The top kong's fourth
    // keeps its middle tile's x and view, stands 14 pixels higher, and adds 50 to the priority
    // (1005 becomes 1055). A left meld's row place is 3m + t, and a right meld's is 14 - 3m + t.
    const Case cases[] = {
        {"bottom chow claimed lowest, 1st", 0, 1, 0, chowLow,
         Faced(130, 478, 1.0, 3, 8004, kOwn, S::kLyingFaceUp, F::kLying, 13, 19, 4, -2.4)},
        {"bottom chow claimed lowest, 2nd", 0, 1, 1, chowLow,
         Faced(170, 478, 1.0, 4, 8005, kOwn, S::kLyingFaceUp, F::kLying, 12, 17, 4, -2.9)},
        {"bottom chow claimed lowest, 3rd", 0, 1, 2, chowLow,
         Faced(210, 478, 1.0, 5, 8006, kOwn, S::kLyingFaceUp, F::kLying, 14, 15, 4, -3.8)},
        {"bottom concealed kong, back 0", 0, 0, 0, hidden, Bare(0, 478, 1.0, 0, 8001, kOwn, S::kLyingFaceDown)},
        {"bottom concealed kong, back 2", 0, 0, 2, hidden, Bare(80, 478, 1.0, 2, 8003, kOwn, S::kLyingFaceDown)},
        {"bottom concealed kong, 4th face up", 0, 0, 3, hidden,
         Faced(34, 443, 1.0, 1, 8502, kOwn, S::kLyingFaceUp, F::kLying, 31, 23, 4, -1.9)},
        {"bottom kong in slot 2, 4th", 0, 2, 3, kong,
         Faced(298, 443, 1.0, 7, 8508, kOwn, S::kLyingFaceUp, F::kLying, 28, 11, 4, -8.3)},
        // Right: row place 14 - 3 m + t, moved down by the record the place lies at (13 p / 16, rounded).
        {"right pong, 1st (place 14, 11 px down)", 1, 0, 0, pong,
         Bare(685, 379, 0.79, kNo, 1130, 2, S::kRightWhole, 28)},
        {"right pong, 3rd (place 16, 13 px down)", 1, 0, 2, pong,
         Bare(708, 409, 0.85, kNo, 1150, 0, S::kRightWhole, 28)},
        {"right concealed kong, back 0 (place 11)", 1, 1, 0, hidden,
         Mirrored(Bare(652, 339, 0.70, kNo, 1100, 5, S::kSideLyingBack))},
        {"right concealed kong, 4th (place 12, less dx)", 1, 1, 3, hidden,
         Mirrored(Bare(671, 336, 0.73, kNo, 1110, 4, S::kSideLyingBack))},
        {"right kong in slot 4, 4th (place 3)", 1, 4, 3, kongRed,
         Bare(588, 234, 0.58, kNo, 1020, 13, S::kRightWhole, 33)},
        {"top chow claimed highest, 1st", 2, 0, 0, chowHigh,
         Faced(545, 220, 0.45, 16, 1001, 15, S::kLyingFaceUp, F::kSmall, 18, 6, 2, 1.7)},
        {"top chow claimed highest, 2nd", 2, 0, 1, chowHigh,
         Faced(525, 220, 0.45, 15, 1002, 15, S::kLyingFaceUp, F::kSmall, 20, 5, 2, 2.2)},
        {"top chow claimed highest, 3rd", 2, 0, 2, chowHigh,
         Faced(505, 220, 0.45, 14, 1003, 15, S::kLyingFaceUp, F::kSmall, 19, 4, 2, 2.5)},
        {"top kong in slot 1, 4th", 2, 1, 3, kong,
         Faced(465, 206, 0.45, 12, 1055, 15, S::kLyingFaceUp, F::kSmall, 28, 4, 2, 3.8)},
        {"top concealed kong, back 1", 2, 1, 1, hidden, Bare(465, 220, 0.45, 12, 1005, 15, S::kLyingFaceDown)},
        {"top concealed kong, 4th back", 2, 1, 3, hidden, Bare(465, 206, 0.45, 12, 1055, 15, S::kLyingFaceDown)},
        {"left pong, 1st", 3, 0, 0, pong, Bare(199, 218, 0.57, kNo, 990, 16, S::kLeftWhole, 28)},
        {"left kong in slot 2, 3rd (place 8)", 3, 2, 2, kongRed, Bare(130, 296, 0.64, kNo, 1070, 8, S::kLeftWhole, 33)},
        {"left kong in slot 2, 4th (place 7 plus dx, dy)", 3, 2, 3, kongRed,
         Bare(136, 270, 0.62, kNo, 1060, 9, S::kLeftWhole, 33)},
        {"left concealed kong, 4th back", 3, 2, 3, hidden, Bare(136, 270, 0.62, kNo, 1060, 9, S::kSideLyingBack)},
        {"a pong has no 4th", 0, 0, 3, pong, Want{}},
        {"empty meld slot", 1, 0, 0, kNoMeld, Want{}},
        {"meld slot past the five", 0, 5, 0, pong, Want{}},
    };
    // The same Check serves both functions, because an unshown fourth tile or meld slot is
    // expected as a default Want.
    for (const Case &c : cases)
        Check(c.t == 3 ? KongFourthPlace(c.side, c.m, c.meld) : MeldTilePlace(c.side, c.m, c.t, c.meld), c.want,
              c.what);
}

// The side row is the records' line from record 0 to record 13: place p lies between the records round
// 13 p / 16, its values within rounding of the line through them, farther places never nearer.
TEST(TableLayout, TheSideRowRunsAlongTheRecordsToRecord13) {
    // c picks the two records a place lies between and f is the fraction; for p = 5, c = 4.0625,
    // so records 4 and 5 with f = 0.0625. The rate tolerance allows two-decimal rounding, and the
    // checks against the previous place require x to fall, y to grow and the rate never to shrink.
    for (int p = 0; p < kSideRecords; ++p) {
        SCOPED_TRACE("place " + std::to_string(p));
        const double c = 13.0 * p / 16;
        const SideRecord &a = kSideRecordTable[static_cast<int>(c)];
        // std::min keeps the second index inside the record table at the row's last place.
        const SideRecord &b = kSideRecordTable[std::min(static_cast<int>(c) + 1, kSideRecords - 1)];
        const double f = c - static_cast<int>(c);
        const SideRecord &r = kSideRowTable[p];
        EXPECT_NEAR(r.x, a.x + f * (b.x - a.x), 0.5);
        EXPECT_NEAR(r.y, a.y + f * (b.y - a.y), 0.5);
        EXPECT_NEAR(r.rate, a.rate + f * (b.rate - a.rate), 0.005 + 1e-9);
        EXPECT_NEAR(r.dx, a.dx + f * (b.dx - a.dx), 0.5);
        EXPECT_NEAR(r.dy, a.dy + f * (b.dy - a.dy), 0.5);
        if (p > 0) {
            EXPECT_LT(r.x, kSideRowTable[p - 1].x);
            EXPECT_GT(r.y, kSideRowTable[p - 1].y);
            EXPECT_GE(r.rate, kSideRowTable[p - 1].rate);
        }
    }
    // SideRowRecord rounds 13p / 16 to the nearest record, halves upward: 5 gives 4.06, so 4; 8
    // gives 6.5, so 7; 16 gives exactly 13.
    EXPECT_EQ(SideRowRecord(0), 0);
    EXPECT_EQ(SideRowRecord(5), 4); // 4.06
    EXPECT_EQ(SideRowRecord(8), 7); // 6.5 rounds up
    EXPECT_EQ(SideRowRecord(16), 13);
}

// Melds sit in slots 0, 2 and 4 with gaps between. The right side lists every filled slot in
// reverse, 4, 2, 0, while the other sides stop at the first empty slot and list only 0.
TEST(TableLayout, MeldSlotOrder) {
    const Meld p = MakeMeld(kMeldPong, kSouth);
    const Meld melds[kMeldSlots] = {p, kNoMeld, p, kNoMeld, p};
    struct Case {
        int side;
        std::vector<int> order;
    };
    const Case cases[] = {{0, {0}}, {1, {4, 2, 0}}, {2, {0}}, {3, {0}}};
    for (const Case &c : cases) {
        int order[kMeldSlots] = {};
        const int n = MeldSlotOrder(c.side, melds, order);
        EXPECT_EQ(std::vector<int>(order, order + n), c.order) << "side " << c.side;
    }
}

// On the bottom an empty slot draws nothing and takes no room: slot 2 follows at 122 = 80 + 42.
// Bottom priority is 7500 + view. The top row moves 20 pixels per slot whether or not the slots
// before it are empty (532, then 492 for slot 2). Side-row priorities climb 11 per flower: 1160 to
// 1237 on the right and 1012 to 1089 on the left, over seven.
TEST(TableLayout, FlowersOfEverySide) {
    const Tile gappy[kFlowerSlots] = {kPlum, kNoTile, 0x42, 0x43, kNoTile, kNoTile, kNoTile, kNoTile};
    const Tile full[kFlowerSlots] = {0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47};
    struct Case {
        const char *what;
        int side, f;
        const Tile *flowers;
        Want want;
    };
    // In the right-side x sums, the last term is 28 + f; for flower 7 it is 35.
    const Case cases[] = {
        {"bottom 0", 0, 0, gappy, Faced(80, 440, 1.0, 1, 7501, kOwn, S::kLyingFaceUp, F::kLying, 36, 23, 4, -1.9)},
        {"bottom empty slot", 0, 1, gappy, Want{}},
        {"bottom 2 after one shown flower", 0, 2, gappy,
         Faced(122, 440, 1.0, 3, 7503, kOwn, S::kLyingFaceUp, F::kLying, 38, 19, 4, -2.4)},
        {"bottom 3", 0, 3, gappy, Faced(164, 440, 1.0, 4, 7504, kOwn, S::kLyingFaceUp, F::kLying, 39, 17, 4, -2.9)},
        {"bottom 7 of eight", 0, 7, full,
         Faced(378, 440, 1.0, 8, 7508, kOwn, S::kLyingFaceUp, F::kLying, 43, 8, 4, 0.0)},
        // The right row mirrors the left one: record 2 + f, moved 28 + f inward and f down.
        {"right 0 (record 2)", 1, 0, gappy, Bare(800 - 178 - 42 - 28, 241, 0.58, kNo, 1160, 15, S::kRightWhole, 36)},
        {"right stops at the first empty slot", 1, 2, gappy, Want{}},
        {"right 7", 1, 7, full, Bare(800 - 96 - 51 - 35, 338, 0.70, kNo, 1237, 8, S::kRightWhole, 43)},
        {"top 0", 2, 0, gappy, Faced(532, 238, 0.45, 15, 1102, 15, S::kLyingFaceUp, F::kSmall, 36, 5, 2, 2.2)},
        {"top 2", 2, 2, gappy, Faced(492, 238, 0.45, 13, 1104, 15, S::kLyingFaceUp, F::kSmall, 38, 4, 2, 2.9)},
        {"left 0", 3, 0, gappy, Bare(206, 241, 0.58, kNo, 1012, 15, S::kLeftWhole, 36)},
        {"left stops at the first empty slot", 3, 2, gappy, Want{}},
        {"left 7", 3, 7, full, Bare(131, 338, 0.70, kNo, 1089, 8, S::kLeftWhole, 43)},
        {"slot past the eight", 0, 8, full, Want{}},
    };
    // This is the three-argument FlowerPlace, which takes no melds and so no kong fourth tiles
    // into account.
    for (const Case &c : cases)
        Check(FlowerPlace(c.side, c.f, c.flowers), c.want, c.what);
}

// A kong's fourth tile stands in the bottom flower row's band: no flower may lie under one, however
// many kongs and flowers there are, and the flowers keep their order left to right.
TEST(TableLayout, NoKongCoversABottomFlower) {
    // The five-argument FlowerPlace takes the body width and the seat's melds. Each flower's span
    // is checked against every shown kong fourth tile in the same case.
    const Tile full[kFlowerSlots] = {0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47};
    const Meld kong = MakeMeld(kMeldKong, kSouth), pong = MakeMeld(kMeldPong, kWhiteT);
    struct Case {
        const char *what;
        Meld melds[kMeldSlots];
    };
    const Case cases[] = {
        {"a pong and an exposed kong", {pong, kong, kNoMeld, kNoMeld, kNoMeld}},
        {"a concealed kong first", {MakeMeld(kMeldConcealedKong, kRedT), pong, kNoMeld, kNoMeld, kNoMeld}},
        {"four kongs", {kong, kong, kong, kong, kNoMeld}},
    };
    // A span is the drawn face's width with 4 pixels of margin on each side, so faces that merely
    // touch still count as overlapping.
    auto span = [](const TilePlace &p) {
        const int face = p.x + p.faceX;
        return std::pair<int, int>{face - 4, face + layout::mj::kLyingFaceWidth + 4};
    };
    for (const Case &c : cases) {
        int lastX = -1000;
        for (int f = 0; f < kFlowerSlots; ++f) {
            const TilePlace flower = FlowerPlace(0, f, full, kTileBodyWidth, c.melds);
            ASSERT_TRUE(flower.Shown()) << c.what << " flower " << f;
            EXPECT_GT(flower.x, lastX) << c.what << " flower " << f;
            lastX = flower.x;
            for (int m = 0; m < kMeldSlots; ++m) {
                const TilePlace fourth = KongFourthPlace(0, m, c.melds[m]);
                if (!fourth.Shown()) continue;
                const auto a = span(flower), b = span(fourth);
                // The spans are disjoint when the flower's span ends at or before the kong's span
                // begins, or begins at or after the kong's span ends.
                EXPECT_TRUE(a.second <= b.first || a.first >= b.second)
                    << c.what << ": flower " << f << " at " << flower.x << " under the kong of meld " << m;
            }
        }
    }
    // Without melds the row is the one the table gives (from x 80, each shown flower moving it on).
    EXPECT_EQ(FlowerPlace(0, 2, full, kTileBodyWidth, nullptr).x, 80 + 42 + 42);
}

// Taiwan has 36 positions per side: bottom 0-35, left 36-71, top 72-107, right 108-143. On the
// bottom, the even position of a stack is its upper tile, 16 pixels higher with priority 10 more
// (7010 against 7000). On the left, priority is 4000 or 3000 plus 10 per stack, for example 4170
// for stack 17's upper tile.
TEST(TableLayout, WallPositionsOfBothRuleSets) {
    struct Case {
        int rules, position;
        Want want;
    };
    const Want left36 = Bare(104, 418, 0.60, kNo, 4170, 0, S::kSideLyingBack);
    const Want left69 = Bare(221, 275, 0.37, kNo, 3010, 15, S::kSideLyingBack);
    const Want top72 = Bare(287, 255, 0.31, 0, 2010, 15, S::kLyingFaceDown);
    const Want right108 = Mirrored(Bare(550, 261, 0.35, kNo, 3000, 16, S::kSideLyingBack));
    // Bottom stacks are 19 pixels apart: position 17, which is stack 8, sits at 549 - 8 x 19 =
    // 397.
    const Case cases[] = {
        // Bottom: the first half mirrored from x 549 leftwards, the second from x 225 rightwards.
        {kRuleTaiwan, 0, Mirrored(Bare(549, 422, 0.45, 0, 7010, 0, S::kLyingFaceDown))},
        {kRuleTaiwan, 1, Mirrored(Bare(549, 438, 0.45, 0, 7000, 0, S::kLyingFaceDown))},
        {kRuleTaiwan, 17, Mirrored(Bare(397, 438, 0.45, 8, 7008, 0, S::kLyingFaceDown))},
        {kRuleTaiwan, 18, Bare(377, 422, 0.45, 8, 7018, 0, S::kLyingFaceDown)},
        {kRuleTaiwan, 35, Bare(225, 438, 0.45, 0, 7000, 0, S::kLyingFaceDown)},
        // Left: stack i holds 70 - 2i (upper) and 71 - 2i; stack 17 at level 0.
        {kRuleTaiwan, 36, left36},
        {kRuleTaiwan, 37, Bare(108, 429, 0.60, kNo, 3170, 0, S::kSideLyingBack)},
        {kRuleTaiwan, 69, left69},
        {kRuleTaiwan, 70, Bare(225, 261, 0.35, kNo, 4000, 16, S::kSideLyingBack)},
        {kRuleTaiwan, 71, Bare(226, 269, 0.35, kNo, 3000, 16, S::kSideLyingBack)},
        // Top: the first half from x 287 rightwards, the second mirrored from x 509 leftwards.
        {kRuleTaiwan, 72, top72},
        {kRuleTaiwan, 89, Bare(391, 265, 0.31, 8, 2008, 15, S::kLyingFaceDown)},
        {kRuleTaiwan, 90, Mirrored(Bare(405, 255, 0.31, 8, 2018, 15, S::kLyingFaceDown))},
        {kRuleTaiwan, 107, Mirrored(Bare(509, 265, 0.31, 0, 2000, 15, S::kLyingFaceDown))},
        // Right: mirrored records, the upper layer's x less dx.
        {kRuleTaiwan, 108, right108},
        {kRuleTaiwan, 109, Mirrored(Bare(549, 269, 0.35, kNo, 2000, 16, S::kSideLyingBack))},
        {kRuleTaiwan, 142, Mirrored(Bare(653, 418, 0.60, kNo, 3017, 0, S::kSideLyingBack))},
        {kRuleTaiwan, 143, Mirrored(Bare(649, 429, 0.60, kNo, 2017, 0, S::kSideLyingBack))},
        {kRuleTaiwan, 144, Want{}},
        {kRuleTaiwan, -1, Want{}},
        // Hong Kong: each side's last stack dropped and the rest closed up.
        {kRuleHongKong, 33, Bare(244, 438, 0.45, 1, 7001, 0, S::kLyingFaceDown)},
        {kRuleHongKong, 34, left36},
        {kRuleHongKong, 67, left69},
        {kRuleHongKong, 68, top72},
        {kRuleHongKong, 102, right108},
        {kRuleHongKong, 135, Mirrored(Bare(640, 416, 0.58, kNo, 2016, 0, S::kSideLyingBack))},
        {kRuleHongKong, 136, Want{}},
        {7, 34, left36}, // any other rule set value counts as Hong Kong
    };
    // Each case is labelled with both the rule set and the position, since one position number
    // means a different place under each rule set.
    for (const Case &c : cases)
        Check(WallPlace(c.rules, c.position), c.want,
              "rules " + std::to_string(c.rules) + " position " + std::to_string(c.position));
}

// For each rule set the table must give exactly count shown places (144 or 136), all at distinct
// points. Every slot from count up to kWallPositions must draw nothing.
TEST(TableLayout, WallLayoutFillsEveryPositionOnce) {
    for (int rules : {kRuleTaiwan, kRuleHongKong}) {
        const WallLayoutTable wall = WallLayout(rules);
        EXPECT_EQ(wall.count, rules == kRuleTaiwan ? 144 : 136);
        std::set<std::pair<int, int>> places;
        for (int i = 0; i < wall.count; ++i) {
            EXPECT_TRUE(wall.place[i].Shown()) << i;
            places.insert({wall.place[i].x, wall.place[i].y});
        }
        EXPECT_EQ(static_cast<int>(places.size()), wall.count) << "two positions share a place";
        for (int i = wall.count; i < kWallPositions; ++i)
            EXPECT_FALSE(wall.place[i].Shown()) << i;
    }
}

// RiverPlaceIndex turns a side's discard number into a grid place, and each grid place carries its
// own scale, priority and face offset. All cases use bamboo 6, so the kind is 23 throughout. Side
// -1 is read as side 3, whose discard 40 lies past its list and so lands on its last place, 85. A
// negative discard gives -1 and no place.
TEST(TableLayout, RiverPlaces) {
    struct Case {
        int side, index, place;
        Want want;
    };
    const Want last97 = Faced(577, 399, 0.80, 16, 3300, 2, S::kLyingFaceUp, F::kLying, 23, 14, 4, 1.7);
    const Case cases[] = {
        {0, 0, 86, Faced(228, 399, 0.80, 3, 3303, 2, S::kLyingFaceUp, F::kLying, 23, 19, 4, -2.4)},
        {0, 9, 95, Faced(515, 399, 0.80, 14, 3302, 2, S::kLyingFaceUp, F::kLying, 23, 11, 4, 2.5)},
        // The eleventh discard opens the row above the first ten.
        {0, 10, 72, Faced(240, 372, 0.73, 3, 3253, 4, S::kLyingFaceUp, F::kLying, 23, 19, 4, -2.4)},
        {0, 24, 97, last97},
        // Past the list: stacked on the last place.
        {0, 25, 97, last97},
        {0, 84, 97, last97},
        {1, 0, 41, Faced(532, 299, 0.58, 16, 3100, 10, S::kLyingFaceUp, F::kLying, 23, 14, 4, 1.7)},
        {1, 19, 49, Faced(394, 321, 0.64, 10, 3156, 8, S::kLyingFaceUp, F::kLying, 23, 7, 4, 7.2)},
        {1, 25, 26, Faced(498, 278, 0.56, 15, 3051, 12, S::kLyingFaceUp, F::kLying, 23, 12, 4, 2.2)},
        {2, 0, 2, Faced(293, 260, 0.48, 3, 3003, 14, S::kLyingFaceUp, F::kLying, 23, 19, 4, -2.4)},
        {2, 5, 7, Faced(397, 260, 0.48, 10, 3006, 14, S::kLyingFaceUp, F::kLying, 23, 7, 4, 7.2)},
        {2, 30, 15, Faced(262, 278, 0.56, 2, 3052, 12, S::kLyingFaceUp, F::kLying, 23, 21, 4, -2.1)},
        {3, 0, 28, Faced(228, 299, 0.58, 1, 3101, 10, S::kLyingFaceUp, F::kLying, 23, 23, 4, -1.9)},
        {3, 21, 70, Faced(182, 372, 0.73, 1, 3251, 4, S::kLyingFaceUp, F::kLying, 23, 23, 4, -1.9)},
        {-1, 40, 85, Faced(197, 399, 0.80, 2, 3302, 2, S::kLyingFaceUp, F::kLying, 23, 21, 4, -2.1)},
        {0, -1, -1, Want{}},
    };
    for (const Case &c : cases) {
        const std::string what = "side " + std::to_string(c.side) + " discard " + std::to_string(c.index);
        EXPECT_EQ(RiverPlaceIndex(c.side, c.index), c.place) << what;
        Check(RiverPlace(c.side, c.index, kBamboo6), c.want, what);
    }
    // Grid place 98 and an empty tile both give no shown place.
    EXPECT_FALSE(RiverGridPlace(98, kBamboo6).Shown());
    EXPECT_FALSE(RiverGridPlace(0, kNoTile).Shown());
}

// owner records which side first used each place. A place may come back only within the same
// side's list, and no place may be left without an owner.
TEST(TableLayout, RiverPlaceListsShareOutTheGrid) {
    // Every grid place belongs to exactly one side; only a side's own last places repeat.
    std::vector<int> owner(kRiverPlaces, -1);
    for (int side = 0; side < kSides; ++side)
        for (int i = 0; i < kRiverPlacesPerSide; ++i) {
            const int p = RiverPlaceIndex(side, i);
            ASSERT_GE(p, 0);
            ASSERT_LT(p, kRiverPlaces);
            EXPECT_TRUE(owner[p] == -1 || owner[p] == side) << "place " << p;
            owner[p] = side;
        }
    for (int p = 0; p < kRiverPlaces; ++p)
        EXPECT_NE(owner[p], -1) << "place " << p << " unused";
}

// The target depends on the receiving side; side -3 gives side 1's target. The scale also varies
// with the position drawn from: Taiwan positions 0 and 35 give 1.0 but 36 gives 1.8, while Hong
// Kong position 101 gives 1.0 but 34 and 102 give 1.8.
TEST(TableLayout, DrawFlightTargets) {
    struct Case {
        int rules, position, side;
        FlightTarget want;
    };
    const Case cases[] = {
        {kRuleTaiwan, 0, 0, {726, 438, 1.0}},     {kRuleTaiwan, 35, 0, {726, 438, 1.0}},
        {kRuleTaiwan, 36, 0, {726, 438, 1.8}},    {kRuleTaiwan, 71, 1, {576, 205, 0.864}},
        {kRuleTaiwan, 72, 2, {222, 193, 0.5}},    {kRuleTaiwan, 108, 3, {40, 387, 1.71}},
        {kRuleTaiwan, 143, 3, {40, 387, 1.71}},   {kRuleHongKong, 34, 0, {726, 438, 1.8}},
        {kRuleHongKong, 101, 0, {726, 438, 1.0}}, {kRuleHongKong, 102, 0, {726, 438, 1.8}},
        {kRuleTaiwan, 36, -3, {576, 205, 0.864}},
    };
    for (const Case &c : cases) {
        const FlightTarget t = DrawFlightTarget(c.rules, c.position, c.side);
        EXPECT_EQ(t.x, c.want.x) << c.position;
        EXPECT_EQ(t.y, c.want.y) << c.position;
        EXPECT_DOUBLE_EQ(t.rate, c.want.rate) << c.position;
    }
}

// x and y move by (target - start) / 6, truncated, per frame, while the rate moves exactly. From
// 549 to 726 the step is 177 / 6 = 29.5, which truncates to 29, so frame 3 gives 636 and frame 6
// gives 723. The y step is 16 / 6, which truncates to 2. Frames past 6 hold frame 6's values.
TEST(TableLayout, DrawFlightStepsAreTruncatedSixths) {
    struct Case {
        FlightTarget start, target;
        int frame;
        FlightTarget want;
    };
    const Case cases[] = {
        {{549, 422, 0.45}, {726, 438, 1.0}, 0, {549, 422, 0.45}},
        {{549, 422, 0.45}, {726, 438, 1.0}, 3, {636, 428, 0.725}}, // steps of 29 and 2
        {{549, 422, 0.45}, {726, 438, 1.0}, 6, {723, 434, 1.0}},   // short of the target by the truncation
        {{549, 422, 0.45}, {726, 438, 1.0}, 9, {723, 434, 1.0}},
        {{226, 269, 0.35}, {-23, 447, 1.71}, 6, {-20, 443, 1.71}}, // -249 / 6 truncates towards 0: -41
    };
    for (const Case &c : cases) {
        const FlightTarget f = DrawFlightFrame(c.start, c.target, c.frame);
        EXPECT_EQ(f.x, c.want.x) << c.frame;
        EXPECT_EQ(f.y, c.want.y) << c.frame;
        EXPECT_NEAR(f.rate, c.want.rate, 1e-12) << c.frame;
    }
}

TEST(TableLayout, SeatTilesInRedrawOrder) {
    // Hand slots 0 to 5 stay empty and make no tiles. Meld 2 is empty, so meld 3 lies beyond a
    // gap.
    Seat seat{};
    EmptySeatTiles(seat);
    for (int s = 6; s < kHandSlots; ++s)
        seat.hand[s] = k1Char;
    seat.flowers[0] = kPlum;
    seat.flowers[1] = 0x41;
    seat.melds[0] = MakeMeld(kMeldPong, kSouth);
    seat.melds[1] = MakeMeld(kMeldConcealedKong, kWhiteT);
    seat.melds[3] = MakeMeld(kMeldPong, kRedT); // after a gap: drawn on the right side only
    using R = SeatTileRole;
    struct Case {
        int side;
        std::vector<std::pair<R, int>> order; // (role, slot) of every tile made
    };
    // Every side is expected to give the hand tiles first, then the flowers, then its own meld
    // order.
    std::vector<std::pair<R, int>> hand, flowers = {{R::kFlower, 0}, {R::kFlower, 1}};
    for (int s = 6; s < kHandSlots; ++s)
        hand.push_back({R::kHand, s});
    auto join = [&](std::vector<std::pair<R, int>> melds) {
        std::vector<std::pair<R, int>> all = hand;
        all.insert(all.end(), flowers.begin(), flowers.end());
        all.insert(all.end(), melds.begin(), melds.end());
        return all;
    };
    // The bottom takes melds 0 and 1 and stops at the gap. The right side draws melds 3, 1 and 0.
    // Each kong's fourth tile comes right after its meld's three tiles.
    const Case cases[] = {
        {0, join({{R::kMeld, 0},
                  {R::kMeld, 0},
                  {R::kMeld, 0},
                  {R::kMeld, 1},
                  {R::kMeld, 1},
                  {R::kMeld, 1},
                  {R::kKongFourth, 1}})},
        {1, join({{R::kMeld, 3},
                  {R::kMeld, 3},
                  {R::kMeld, 3},
                  {R::kMeld, 1},
                  {R::kMeld, 1},
                  {R::kMeld, 1},
                  {R::kKongFourth, 1},
                  {R::kMeld, 0},
                  {R::kMeld, 0},
                  {R::kMeld, 0}})},
    };
    for (const Case &c : cases) {
        SeatTile tiles[kSeatTilesMax];
        const int n = SeatTilePlaces(c.side, seat, tiles);
        std::vector<std::pair<R, int>> got;
        for (int i = 0; i < n; ++i)
            got.push_back({tiles[i].role, tiles[i].slot});
        EXPECT_EQ(got, c.order) << "side " << c.side;
    }

    // A full seat stays within the bound: 16 hand tiles and a drawn one, eight flowers, five kongs.
    for (Tile &t : seat.hand)
        t = k1Char;
    // Every slot is now filled: 17 hand tiles, 8 flowers, and 5 kongs of 3 tiles plus a fourth,
    // which makes 17 + 8 + 20 = 45 tiles on every side.
    for (int f = 0; f < kFlowerSlots; ++f)
        seat.flowers[f] = static_cast<Tile>(kPlum + f);
    for (Meld &m : seat.melds)
        m = MakeMeld(kMeldKong, kSouth);
    SeatTile tiles[kSeatTilesMax];
    for (int side = 0; side < kSides; ++side)
        EXPECT_EQ(SeatTilePlaces(side, seat, tiles), kSeatTilesMax) << side;
}

// HandTitleFrame always gives y 60, and its zoom is 6 minus the frame, down to 1 at frame 5. From
// frame 5 each picture rests at its own x, as frame 9 equalling frame 5 for picture 2 shows.
TEST(TableLayout, HandTitle) {
    EXPECT_EQ(HandTitlePictures(1, 3), (std::array<int, 4>{63, 66, 65, 67}));
    EXPECT_EQ(HandTitleVoice(1, 3), 7);
    struct Case {
        int picture, frame, x, zoom;
    };
    const Case cases[] = {{0, 0, 900, 6}, {0, 5, 225, 1}, {3, 1, 834, 5}, {1, 3, 564, 3},
                          {2, 5, 455, 1}, {3, 5, 570, 1}, {2, 9, 455, 1}};
    for (const Case &c : cases) {
        const TitleFrame f = HandTitleFrame(c.picture, c.frame);
        EXPECT_EQ(f.x, c.x) << c.picture << " " << c.frame;
        EXPECT_EQ(f.y, 60);
        EXPECT_EQ(f.zoom, c.zoom) << c.picture << " " << c.frame;
    }
}

} // namespace
