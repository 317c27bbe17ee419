// Table layout: every place below was worked out by hand from the layout's rules and tables (sums of x
// advances, records, mirrored widths), not recomputed by the code under test.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "mahjong/core/seat_tiles.h"
#include "mahjong/table_layout.h"

namespace {

using S = TileImageSet;
using F = TileFaceSet;

constexpr Tile k1Char = 0x00;   // kind 0
constexpr Tile kDots4 = 0x13;   // kind 12
constexpr Tile kBamboo1 = 0x20; // kind 18
constexpr Tile kBamboo6 = 0x25; // kind 23
constexpr Tile kSouth = 0x31;   // kind 28
constexpr Tile kWhiteT = 0x34;  // kind 31
constexpr Tile kRedT = 0x36;    // kind 33
constexpr Tile kPlum = 0x40;    // kind 36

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

TEST(TableLayout, ScreenSidesAreATrueModulo) {
    struct Case {
        int seat, local, side;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 1},  {0, 1, 3},  {3, 2, 1},  {0, 3, 1},
                          {2, 3, 3}, {-1, 0, 3}, {2, -3, 1}, {-5, 2, 1}, {9, 1, 0}};
    for (const Case &c : cases) {
        EXPECT_EQ(ScreenSide(c.seat, c.local), c.side) << c.seat << " from " << c.local;
        EXPECT_EQ(SideSeat(c.side, c.local), ((c.seat % 4) + 4) % 4) << c.seat << " from " << c.local;
    }
}

TEST(TableLayout, HandSlotsOfEverySide) {
    struct Case {
        int side, slot, faceUp;
        Tile tile;
        int bodyWidth;
        Want want;
    };
    const Case cases[] = {
        // Bottom: x is the sum of the x advances up to the slot's index.
        {0,
         0,
         0,
         k1Char,
         73,
         {.x = 14,
          .y = 470,
          .view = 0,
          .priority = 8001,
          .set = S::kUprightBody,
          .face = F::kUpright,
          .kind = 0,
          .faceX = 6,
          .faceY = 26,
          .slant = 4.8}},
        {0,
         8,
         0,
         kRedT,
         73,
         {.x = 357,
          .y = 470,
          .view = 8,
          .priority = 8009,
          .set = S::kUprightBody,
          .face = F::kUpright,
          .kind = 33,
          .faceX = 8,
          .faceY = 26,
          .slant = 0.0}},
        {0,
         16,
         1,
         kBamboo6,
         73,
         {.x = 715,
          .y = 478,
          .view = 16,
          .priority = 8001,
          .set = S::kLyingFaceUp,
          .face = F::kLying,
          .kind = 23,
          .faceX = 14,
          .faceY = 4,
          .slant = 1.7}},
        {0, 10, 2, kBamboo6, 73, {.x = 444, .y = 478, .view = 10, .priority = 8007, .set = S::kLyingFaceDown}},
        // Right: record 16 - slot, mirrored x = 800 - x - floor(73 x rate); backs mirrored, face-up not.
        {1,
         0,
         0,
         k1Char,
         73,
         {.x = 760, .y = 456, .rate = 1.0, .priority = 1150, .level = 0, .mirrored = true, .set = S::kSideBack}},
        {1,
         16,
         1,
         kBamboo6,
         73,
         {.x = 560, .y = 218, .rate = 0.57, .priority = 990, .level = 16, .set = S::kRightWhole, .kind = 23}},
        {1,
         6,
         2,
         kBamboo6,
         73,
         {.x = 666, .y = 346, .rate = 0.74, .priority = 1090, .level = 6, .mirrored = true, .set = S::kSideLyingBack}},
        {1,
         16,
         0,
         k1Char,
         60, // a narrower body: 0.57 x 60 = 34.2
         {.x = 567, .y = 218, .rate = 0.57, .priority = 990, .level = 16, .mirrored = true, .set = S::kSideBack}},
        {-3,
         16,
         0,
         k1Char,
         60,
         {.x = 567, .y = 218, .rate = 0.57, .priority = 990, .level = 16, .mirrored = true, .set = S::kSideBack}},
        // Left: record = slot, unmirrored.
        {3, 0, 0, k1Char, 73, {.x = 199, .y = 218, .rate = 0.57, .priority = 990, .level = 16, .set = S::kSideBack}},
        {3,
         15,
         1,
         kRedT,
         73,
         {.x = -12, .y = 434, .rate = 0.97, .priority = 1140, .level = 1, .set = S::kLeftWhole, .kind = 33}},
        {3,
         16,
         2,
         kRedT,
         73,
         {.x = -33, .y = 456, .rate = 1.0, .priority = 1150, .level = 0, .set = S::kSideLyingBack}},
        // Top: x 223 + 20 (16 - slot), view 16 - slot, small faces at floor(0.45 x lying face x).
        {2,
         0,
         0,
         k1Char,
         73,
         {.x = 543, .y = 216, .rate = 0.45, .view = 16, .priority = 1001, .level = 15, .set = S::kTopBack}},
        {2,
         16,
         1,
         k1Char,
         73,
         {.x = 223,
          .y = 220,
          .rate = 0.45,
          .view = 0,
          .priority = 1001,
          .level = 15,
          .set = S::kLyingFaceUp,
          .face = F::kSmall,
          .kind = 0,
          .faceX = 11,
          .faceY = 2,
          .slant = -1.7}},
        {2,
         8,
         1,
         kRedT,
         73,
         {.x = 383,
          .y = 220,
          .rate = 0.45,
          .view = 8,
          .priority = 1009,
          .level = 15,
          .set = S::kLyingFaceUp,
          .face = F::kSmall,
          .kind = 33,
          .faceX = 3,
          .faceY = 2,
          .slant = 0.0}},
        {2,
         9,
         2,
         kRedT,
         73,
         {.x = 363, .y = 220, .rate = 0.45, .view = 7, .priority = 1008, .level = 15, .set = S::kLyingFaceDown}},
        // Nothing for an empty slot or a slot past the hand.
        {0, 3, 0, kNoTile, 73, {}},
        {1, 17, 0, k1Char, 73, {}},
        {2, -1, 0, k1Char, 73, {}},
    };
    for (const Case &c : cases)
        Check(HandSlotPlace(c.side, c.slot, c.faceUp, c.tile, c.bodyWidth), c.want,
              "side " + std::to_string(c.side) + " slot " + std::to_string(c.slot) + " face-up " +
                  std::to_string(c.faceUp));
}

TEST(TableLayout, MeldTileOrder) {
    const Tile k4Char = 0x03, k5Char = 0x04, k6Char = 0x05;
    struct Case {
        Meld meld;
        int side;
        Tile shown[4];
    };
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

TEST(TableLayout, MeldTilesAndKongFourthTilesOfEverySide) {
    struct Case {
        const char *what;
        int side, m, t; // t 3: the kong's fourth tile
        Meld meld;
        Want want;
    };
    const Meld chowLow = MakeMeld(kMeldChow, kDots4, 0); // shows dots 5, 4, 6
    const Meld chowHigh = MakeMeld(kMeldChow, kBamboo1, 2);
    const Meld pong = MakeMeld(kMeldPong, kSouth);
    const Meld kong = MakeMeld(kMeldKong, kSouth);
    const Meld kongRed = MakeMeld(kMeldKong, kRedT);
    const Meld hidden = MakeMeld(kMeldConcealedKong, kWhiteT);
    const Case cases[] = {
        {"bottom chow claimed lowest, 1st",
         0,
         1,
         0,
         chowLow,
         {.x = 130,
          .y = 478,
          .view = 3,
          .priority = 8004,
          .set = S::kLyingFaceUp,
          .face = F::kLying,
          .kind = 13,
          .faceX = 19,
          .faceY = 4,
          .slant = -2.4}},
        {"bottom chow claimed lowest, 2nd",
         0,
         1,
         1,
         chowLow,
         {.x = 170,
          .y = 478,
          .view = 4,
          .priority = 8005,
          .set = S::kLyingFaceUp,
          .face = F::kLying,
          .kind = 12,
          .faceX = 17,
          .faceY = 4,
          .slant = -2.9}},
        {"bottom chow claimed lowest, 3rd",
         0,
         1,
         2,
         chowLow,
         {.x = 210,
          .y = 478,
          .view = 5,
          .priority = 8006,
          .set = S::kLyingFaceUp,
          .face = F::kLying,
          .kind = 14,
          .faceX = 15,
          .faceY = 4,
          .slant = -3.8}},
        {"bottom concealed kong, back 0",
         0,
         0,
         0,
         hidden,
         {.x = 0, .y = 478, .view = 0, .priority = 8001, .set = S::kLyingFaceDown}},
        {"bottom concealed kong, back 2",
         0,
         0,
         2,
         hidden,
         {.x = 80, .y = 478, .view = 2, .priority = 8003, .set = S::kLyingFaceDown}},
        {"bottom concealed kong, 4th face up",
         0,
         0,
         3,
         hidden,
         {.x = 34,
          .y = 443,
          .view = 1,
          .priority = 8502,
          .set = S::kLyingFaceUp,
          .face = F::kLying,
          .kind = 31,
          .faceX = 23,
          .faceY = 4,
          .slant = -1.9}},
        {"bottom kong in slot 2, 4th",
         0,
         2,
         3,
         kong,
         {.x = 298,
          .y = 443,
          .view = 7,
          .priority = 8508,
          .set = S::kLyingFaceUp,
          .face = F::kLying,
          .kind = 28,
          .faceX = 11,
          .faceY = 4,
          .slant = -8.3}},
        {"right pong, 1st (record 14, 14 px down)",
         1,
         0,
         0,
         pong,
         {.x = 725, .y = 429, .rate = 0.90, .priority = 1130, .level = 2, .set = S::kRightWhole, .kind = 28}},
        {"right pong, 3rd (record 16)",
         1,
         0,
         2,
         pong,
         {.x = 760, .y = 472, .rate = 1.0, .priority = 1150, .level = 0, .set = S::kRightWhole, .kind = 28}},
        {"right concealed kong, back 0 (record 11)",
         1,
         1,
         0,
         hidden,
         {.x = 680, .y = 373, .rate = 0.78, .priority = 1100, .level = 5, .mirrored = true, .set = S::kSideLyingBack}},
        {"right concealed kong, 4th (record 12, less dx)",
         1,
         1,
         3,
         hidden,
         {.x = 697, .y = 376, .rate = 0.80, .priority = 1110, .level = 4, .mirrored = true, .set = S::kSideLyingBack}},
        {"right kong in slot 4, 4th (record 3)",
         1,
         4,
         3,
         kongRed,
         {.x = 594, .y = 243, .rate = 0.59, .priority = 1020, .level = 13, .set = S::kRightWhole, .kind = 33}},
        {"top chow claimed highest, 1st",
         2,
         0,
         0,
         chowHigh,
         {.x = 545,
          .y = 220,
          .rate = 0.45,
          .view = 16,
          .priority = 1001,
          .level = 15,
          .set = S::kLyingFaceUp,
          .face = F::kSmall,
          .kind = 18,
          .faceX = 6,
          .faceY = 2,
          .slant = 1.7}},
        {"top chow claimed highest, 2nd",
         2,
         0,
         1,
         chowHigh,
         {.x = 525,
          .y = 220,
          .rate = 0.45,
          .view = 15,
          .priority = 1002,
          .level = 15,
          .set = S::kLyingFaceUp,
          .face = F::kSmall,
          .kind = 20,
          .faceX = 5,
          .faceY = 2,
          .slant = 2.2}},
        {"top chow claimed highest, 3rd",
         2,
         0,
         2,
         chowHigh,
         {.x = 505,
          .y = 220,
          .rate = 0.45,
          .view = 14,
          .priority = 1003,
          .level = 15,
          .set = S::kLyingFaceUp,
          .face = F::kSmall,
          .kind = 19,
          .faceX = 4,
          .faceY = 2,
          .slant = 2.5}},
        {"top kong in slot 1, 4th",
         2,
         1,
         3,
         kong,
         {.x = 465,
          .y = 206,
          .rate = 0.45,
          .view = 12,
          .priority = 1055,
          .level = 15,
          .set = S::kLyingFaceUp,
          .face = F::kSmall,
          .kind = 28,
          .faceX = 4,
          .faceY = 2,
          .slant = 3.8}},
        {"top concealed kong, back 1",
         2,
         1,
         1,
         hidden,
         {.x = 465, .y = 220, .rate = 0.45, .view = 12, .priority = 1005, .level = 15, .set = S::kLyingFaceDown}},
        {"top concealed kong, 4th back",
         2,
         1,
         3,
         hidden,
         {.x = 465, .y = 206, .rate = 0.45, .view = 12, .priority = 1055, .level = 15, .set = S::kLyingFaceDown}},
        {"left pong, 1st",
         3,
         0,
         0,
         pong,
         {.x = 199, .y = 218, .rate = 0.57, .priority = 990, .level = 16, .set = S::kLeftWhole, .kind = 28}},
        {"left kong in slot 2, 3rd (record 8)",
         3,
         2,
         2,
         kongRed,
         {.x = 111, .y = 316, .rate = 0.66, .priority = 1070, .level = 8, .set = S::kLeftWhole, .kind = 33}},
        {"left kong in slot 2, 4th (record 7 plus dx, dy)",
         3,
         2,
         3,
         kongRed,
         {.x = 118, .y = 287, .rate = 0.64, .priority = 1060, .level = 9, .set = S::kLeftWhole, .kind = 33}},
        {"left concealed kong, 4th back",
         3,
         2,
         3,
         hidden,
         {.x = 118, .y = 287, .rate = 0.64, .priority = 1060, .level = 9, .set = S::kSideLyingBack}},
        {"a pong has no 4th", 0, 0, 3, pong, {}},
        {"empty meld slot", 1, 0, 0, kNoMeld, {}},
        {"meld slot past the five", 0, 5, 0, pong, {}},
    };
    for (const Case &c : cases)
        Check(c.t == 3 ? KongFourthPlace(c.side, c.m, c.meld) : MeldTilePlace(c.side, c.m, c.t, c.meld), c.want,
              c.what);
}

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

TEST(TableLayout, FlowersOfEverySide) {
    const Tile gappy[kFlowerSlots] = {kPlum, kNoTile, 0x42, 0x43, kNoTile, kNoTile, kNoTile, kNoTile};
    const Tile full[kFlowerSlots] = {0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47};
    struct Case {
        const char *what;
        int side, f;
        const Tile *flowers;
        Want want;
    };
    const Case cases[] = {
        {"bottom 0",
         0,
         0,
         gappy,
         {.x = 80,
          .y = 440,
          .view = 1,
          .priority = 7501,
          .set = S::kLyingFaceUp,
          .face = F::kLying,
          .kind = 36,
          .faceX = 23,
          .faceY = 4,
          .slant = -1.9}},
        {"bottom empty slot", 0, 1, gappy, {}},
        {"bottom 2 after one shown flower",
         0,
         2,
         gappy,
         {.x = 122,
          .y = 440,
          .view = 3,
          .priority = 7503,
          .set = S::kLyingFaceUp,
          .face = F::kLying,
          .kind = 38,
          .faceX = 19,
          .faceY = 4,
          .slant = -2.4}},
        {"bottom 3",
         0,
         3,
         gappy,
         {.x = 164,
          .y = 440,
          .view = 4,
          .priority = 7504,
          .set = S::kLyingFaceUp,
          .face = F::kLying,
          .kind = 39,
          .faceX = 17,
          .faceY = 4,
          .slant = -2.9}},
        {"bottom 7 of eight",
         0,
         7,
         full,
         {.x = 378,
          .y = 440,
          .view = 8,
          .priority = 7508,
          .set = S::kLyingFaceUp,
          .face = F::kLying,
          .kind = 43,
          .faceX = 8,
          .faceY = 4,
          .slant = 0.0}},
        {"right 0 (record 15, 15 px down)",
         1,
         0,
         gappy,
         {.x = 742, .y = 449, .rate = 0.97, .priority = 1155, .level = 7, .set = S::kRightWhole, .kind = 36}},
        {"right 2 past an empty slot",
         1,
         2,
         gappy,
         {.x = 708, .y = 411, .rate = 0.85, .priority = 1133, .level = 5, .set = S::kRightWhole, .kind = 38}},
        {"right 7",
         1,
         7,
         full,
         {.x = 641, .y = 331, .rate = 0.66, .priority = 1078, .level = 0, .set = S::kRightWhole, .kind = 43}},
        {"top 0",
         2,
         0,
         gappy,
         {.x = 532,
          .y = 238,
          .rate = 0.45,
          .view = 15,
          .priority = 1102,
          .level = 15,
          .set = S::kLyingFaceUp,
          .face = F::kSmall,
          .kind = 36,
          .faceX = 5,
          .faceY = 2,
          .slant = 2.2}},
        {"top 2",
         2,
         2,
         gappy,
         {.x = 492,
          .y = 238,
          .rate = 0.45,
          .view = 13,
          .priority = 1104,
          .level = 15,
          .set = S::kLyingFaceUp,
          .face = F::kSmall,
          .kind = 38,
          .faceX = 4,
          .faceY = 2,
          .slant = 2.9}},
        {"left 0",
         3,
         0,
         gappy,
         {.x = 206, .y = 241, .rate = 0.58, .priority = 1012, .level = 15, .set = S::kLeftWhole, .kind = 36}},
        {"left stops at the first empty slot", 3, 2, gappy, {}},
        {"left 7",
         3,
         7,
         full,
         {.x = 131, .y = 338, .rate = 0.70, .priority = 1089, .level = 8, .set = S::kLeftWhole, .kind = 43}},
        {"slot past the eight", 0, 8, full, {}},
    };
    for (const Case &c : cases)
        Check(FlowerPlace(c.side, c.f, c.flowers), c.want, c.what);
}

TEST(TableLayout, WallPositionsOfBothRuleSets) {
    struct Case {
        int rules, position;
        Want want;
    };
    const Want left36 = {.x = 104, .y = 418, .rate = 0.60, .priority = 4170, .level = 0, .set = S::kSideLyingBack};
    const Want left69 = {.x = 221, .y = 275, .rate = 0.37, .priority = 3010, .level = 15, .set = S::kSideLyingBack};
    const Want top72 = {
        .x = 287, .y = 255, .rate = 0.31, .view = 0, .priority = 2010, .level = 15, .set = S::kLyingFaceDown};
    const Want right108 = {
        .x = 550, .y = 261, .rate = 0.35, .priority = 3000, .level = 16, .mirrored = true, .set = S::kSideLyingBack};
    const Case cases[] = {
        // Bottom: the first half mirrored from x 549 leftwards, the second from x 225 rightwards.
        {kRuleTaiwan,
         0,
         {.x = 549,
          .y = 422,
          .rate = 0.45,
          .view = 0,
          .priority = 7010,
          .level = 0,
          .mirrored = true,
          .set = S::kLyingFaceDown}},
        {kRuleTaiwan,
         1,
         {.x = 549,
          .y = 438,
          .rate = 0.45,
          .view = 0,
          .priority = 7000,
          .level = 0,
          .mirrored = true,
          .set = S::kLyingFaceDown}},
        {kRuleTaiwan,
         17,
         {.x = 397,
          .y = 438,
          .rate = 0.45,
          .view = 8,
          .priority = 7008,
          .level = 0,
          .mirrored = true,
          .set = S::kLyingFaceDown}},
        {kRuleTaiwan,
         18,
         {.x = 377, .y = 422, .rate = 0.45, .view = 8, .priority = 7018, .level = 0, .set = S::kLyingFaceDown}},
        {kRuleTaiwan,
         35,
         {.x = 225, .y = 438, .rate = 0.45, .view = 0, .priority = 7000, .level = 0, .set = S::kLyingFaceDown}},
        // Left: stack i holds 70 - 2i (upper) and 71 - 2i; stack 17 at level 0.
        {kRuleTaiwan, 36, left36},
        {kRuleTaiwan, 37, {.x = 108, .y = 429, .rate = 0.60, .priority = 3170, .level = 0, .set = S::kSideLyingBack}},
        {kRuleTaiwan, 69, left69},
        {kRuleTaiwan, 70, {.x = 225, .y = 261, .rate = 0.35, .priority = 4000, .level = 16, .set = S::kSideLyingBack}},
        {kRuleTaiwan, 71, {.x = 226, .y = 269, .rate = 0.35, .priority = 3000, .level = 16, .set = S::kSideLyingBack}},
        // Top: the first half from x 287 rightwards, the second mirrored from x 509 leftwards.
        {kRuleTaiwan, 72, top72},
        {kRuleTaiwan,
         89,
         {.x = 391, .y = 265, .rate = 0.31, .view = 8, .priority = 2008, .level = 15, .set = S::kLyingFaceDown}},
        {kRuleTaiwan,
         90,
         {.x = 405,
          .y = 255,
          .rate = 0.31,
          .view = 8,
          .priority = 2018,
          .level = 15,
          .mirrored = true,
          .set = S::kLyingFaceDown}},
        {kRuleTaiwan,
         107,
         {.x = 509,
          .y = 265,
          .rate = 0.31,
          .view = 0,
          .priority = 2000,
          .level = 15,
          .mirrored = true,
          .set = S::kLyingFaceDown}},
        // Right: mirrored records, the upper layer's x less dx.
        {kRuleTaiwan, 108, right108},
        {kRuleTaiwan,
         109,
         {.x = 549, .y = 269, .rate = 0.35, .priority = 2000, .level = 16, .mirrored = true, .set = S::kSideLyingBack}},
        {kRuleTaiwan,
         142,
         {.x = 653, .y = 418, .rate = 0.60, .priority = 3017, .level = 0, .mirrored = true, .set = S::kSideLyingBack}},
        {kRuleTaiwan,
         143,
         {.x = 649, .y = 429, .rate = 0.60, .priority = 2017, .level = 0, .mirrored = true, .set = S::kSideLyingBack}},
        {kRuleTaiwan, 144, {}},
        {kRuleTaiwan, -1, {}},
        // Hong Kong: each side's last stack dropped and the rest closed up.
        {kRuleHongKong,
         33,
         {.x = 244, .y = 438, .rate = 0.45, .view = 1, .priority = 7001, .level = 0, .set = S::kLyingFaceDown}},
        {kRuleHongKong, 34, left36},
        {kRuleHongKong, 67, left69},
        {kRuleHongKong, 68, top72},
        {kRuleHongKong, 102, right108},
        {kRuleHongKong,
         135,
         {.x = 640, .y = 416, .rate = 0.58, .priority = 2016, .level = 0, .mirrored = true, .set = S::kSideLyingBack}},
        {kRuleHongKong, 136, {}},
        {7, 34, left36}, // any other rule set value counts as Hong Kong
    };
    for (const Case &c : cases)
        Check(WallPlace(c.rules, c.position), c.want,
              "rules " + std::to_string(c.rules) + " position " + std::to_string(c.position));
}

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

TEST(TableLayout, RiverPlaces) {
    struct Case {
        int side, index, place;
        Want want;
    };
    const Want last97 = {.x = 577,
                         .y = 399,
                         .rate = 0.80,
                         .view = 16,
                         .priority = 3300,
                         .level = 2,
                         .set = S::kLyingFaceUp,
                         .face = F::kLying,
                         .kind = 23,
                         .faceX = 14,
                         .faceY = 4,
                         .slant = 1.7};
    const Case cases[] = {
        {0,
         0,
         86,
         {.x = 228,
          .y = 399,
          .rate = 0.80,
          .view = 3,
          .priority = 3303,
          .level = 2,
          .set = S::kLyingFaceUp,
          .face = F::kLying,
          .kind = 23,
          .faceX = 19,
          .faceY = 4,
          .slant = -2.4}},
        {0,
         9,
         95,
         {.x = 515,
          .y = 399,
          .rate = 0.80,
          .view = 14,
          .priority = 3302,
          .level = 2,
          .set = S::kLyingFaceUp,
          .face = F::kLying,
          .kind = 23,
          .faceX = 11,
          .faceY = 4,
          .slant = 2.5}},
        // The eleventh discard opens the row above the first ten.
        {0,
         10,
         72,
         {.x = 240,
          .y = 372,
          .rate = 0.73,
          .view = 3,
          .priority = 3253,
          .level = 4,
          .set = S::kLyingFaceUp,
          .face = F::kLying,
          .kind = 23,
          .faceX = 19,
          .faceY = 4,
          .slant = -2.4}},
        {0, 24, 97, last97},
        // Past the list: stacked on the last place.
        {0, 25, 97, last97},
        {0, 84, 97, last97},
        {1,
         0,
         41,
         {.x = 532,
          .y = 299,
          .rate = 0.58,
          .view = 16,
          .priority = 3100,
          .level = 10,
          .set = S::kLyingFaceUp,
          .face = F::kLying,
          .kind = 23,
          .faceX = 14,
          .faceY = 4,
          .slant = 1.7}},
        {1,
         19,
         49,
         {.x = 394,
          .y = 321,
          .rate = 0.64,
          .view = 10,
          .priority = 3156,
          .level = 8,
          .set = S::kLyingFaceUp,
          .face = F::kLying,
          .kind = 23,
          .faceX = 7,
          .faceY = 4,
          .slant = 7.2}},
        {1,
         25,
         26,
         {.x = 498,
          .y = 278,
          .rate = 0.56,
          .view = 15,
          .priority = 3051,
          .level = 12,
          .set = S::kLyingFaceUp,
          .face = F::kLying,
          .kind = 23,
          .faceX = 12,
          .faceY = 4,
          .slant = 2.2}},
        {2,
         0,
         2,
         {.x = 293,
          .y = 260,
          .rate = 0.48,
          .view = 3,
          .priority = 3003,
          .level = 14,
          .set = S::kLyingFaceUp,
          .face = F::kLying,
          .kind = 23,
          .faceX = 19,
          .faceY = 4,
          .slant = -2.4}},
        {2,
         5,
         7,
         {.x = 397,
          .y = 260,
          .rate = 0.48,
          .view = 10,
          .priority = 3006,
          .level = 14,
          .set = S::kLyingFaceUp,
          .face = F::kLying,
          .kind = 23,
          .faceX = 7,
          .faceY = 4,
          .slant = 7.2}},
        {2,
         30,
         15,
         {.x = 262,
          .y = 278,
          .rate = 0.56,
          .view = 2,
          .priority = 3052,
          .level = 12,
          .set = S::kLyingFaceUp,
          .face = F::kLying,
          .kind = 23,
          .faceX = 21,
          .faceY = 4,
          .slant = -2.1}},
        {3,
         0,
         28,
         {.x = 228,
          .y = 299,
          .rate = 0.58,
          .view = 1,
          .priority = 3101,
          .level = 10,
          .set = S::kLyingFaceUp,
          .face = F::kLying,
          .kind = 23,
          .faceX = 23,
          .faceY = 4,
          .slant = -1.9}},
        {3,
         21,
         70,
         {.x = 182,
          .y = 372,
          .rate = 0.73,
          .view = 1,
          .priority = 3251,
          .level = 4,
          .set = S::kLyingFaceUp,
          .face = F::kLying,
          .kind = 23,
          .faceX = 23,
          .faceY = 4,
          .slant = -1.9}},
        {-1,
         40,
         85,
         {.x = 197,
          .y = 399,
          .rate = 0.80,
          .view = 2,
          .priority = 3302,
          .level = 2,
          .set = S::kLyingFaceUp,
          .face = F::kLying,
          .kind = 23,
          .faceX = 21,
          .faceY = 4,
          .slant = -2.1}},
        {0, -1, -1, {}},
    };
    for (const Case &c : cases) {
        const std::string what = "side " + std::to_string(c.side) + " discard " + std::to_string(c.index);
        EXPECT_EQ(RiverPlaceIndex(c.side, c.index), c.place) << what;
        Check(RiverPlace(c.side, c.index, kBamboo6), c.want, what);
    }
    EXPECT_FALSE(RiverGridPlace(98, kBamboo6).Shown());
    EXPECT_FALSE(RiverGridPlace(0, kNoTile).Shown());
}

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

TEST(TableLayout, DrawFlightTargets) {
    struct Case {
        int rules, position, side;
        FlightTarget want;
    };
    const Case cases[] = {
        {kRuleTaiwan, 0, 0, {726, 438, 1.0}},     {kRuleTaiwan, 35, 0, {726, 438, 1.0}},
        {kRuleTaiwan, 36, 0, {726, 438, 1.8}},    {kRuleTaiwan, 71, 1, {576, 205, 0.864}},
        {kRuleTaiwan, 72, 2, {222, 193, 0.5}},    {kRuleTaiwan, 108, 3, {-23, 447, 1.71}},
        {kRuleTaiwan, 143, 3, {-23, 447, 1.71}},  {kRuleHongKong, 34, 0, {726, 438, 1.8}},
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
    std::vector<std::pair<R, int>> hand, flowers = {{R::kFlower, 0}, {R::kFlower, 1}};
    for (int s = 6; s < kHandSlots; ++s)
        hand.push_back({R::kHand, s});
    auto join = [&](std::vector<std::pair<R, int>> melds) {
        std::vector<std::pair<R, int>> all = hand;
        all.insert(all.end(), flowers.begin(), flowers.end());
        all.insert(all.end(), melds.begin(), melds.end());
        return all;
    };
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
    for (int f = 0; f < kFlowerSlots; ++f)
        seat.flowers[f] = static_cast<Tile>(kPlum + f);
    for (Meld &m : seat.melds)
        m = MakeMeld(kMeldKong, kSouth);
    SeatTile tiles[kSeatTilesMax];
    for (int side = 0; side < kSides; ++side)
        EXPECT_EQ(SeatTilePlaces(side, seat, tiles), kSeatTilesMax) << side;
}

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
