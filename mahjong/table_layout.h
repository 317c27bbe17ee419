// Table layout: where every tile of the table goes on the 800 x 600 play screen, as pure arithmetic.
// Given a seat's screen side and a slot (hand slot, meld tile, flower slot, wall position, river
// discard), the functions here say the place (x, y), the scale, which tile image to compose (body set,
// view, face set and face offset with its slant), the display priority, the shaded palette level and
// whether the display is mirrored. They make no sprite and read no game state: the sprite side of the
// table view turns a TilePlace into a tile image and a display, and tests check the numbers.
//
// Screen sides: 0 bottom (the local player), 1 right, 2 top, 3 left; every side argument is taken
// modulo 4 (a true modulo). Every display of a table tile is drawn keyed; TilePlace::mirrored adds the
// mirror flag.
//
// Choices made:
// - A river holds up to 85 discards but each side has 25 places. A 26th and later discard lies on the
//   side's last place, stacked on the tiles already there (the place lists end by stacking their own
//   last two discards the same way; a later display of equal priority is drawn on top).
// - The top side's kong fourth tile sits over the middle tile of its meld, above every hand and meld
//   tile of that side and below its flower row, which stands in front of it (resources/table_layers.h
//   holds every tile's layer).
// - The right side's mirrored x needs the composed tile image's width: the body width x rate in whole
//   pixels, cut to the tile image's buffer width. Each function takes the body width; the default is
//   that buffer width (73), right for bodies as wide as the buffer.
// - The left and right hands and melds stand at the places of a side row (kSideRowTable): the records'
//   line squeezed to end at record 13. Records 14-16 lie in the bottom corners under the local hand, and
//   on the right past the window's edge, where the right side's melds (which take the places nearest
//   the player) and the left side's drawn tile would be cut. A hand slot or meld tile keeps the priority
//   and palette level of its place's number, so the row's order and shading stay as they were; the
//   right side's meld tiles move down by the record their place lies at (SideRowRecord).
// - The right side's flower row is the left side's, mirrored: records 2-9, each moved 28 + f pixels
//   inward and f down, drawn above that side's hand so no hand tile hides it; the row stops at the first
//   empty slot. Beside the right side's melds (the records nearest the player) it would lie in the bottom
//   right corner under the local player's drawn tile, partly past the window's edge.
// - A tile that is neither a playing tile nor a flower (damaged data), or a chow whose run does not fit
//   in its suit, gets kind -1: a lying body is drawn without a face, and a whole side tile (which has
//   no body without a kind) is not drawn.
#pragma once

#include <array>
#include <cstdint>

#include "engine/tile_image.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/tile.h"
#include "resources/layout.h"

constexpr int kSides = 4;
constexpr int kViews = 17;
constexpr int kSideRecords = 17;
constexpr int kWallRecords = 18;
constexpr int kRiverRows = 7;
constexpr int kRiverColumns = 14;
constexpr int kRiverPlaces = kRiverRows * kRiverColumns; // 98
constexpr int kRiverPlacesPerSide = 25;
constexpr int kTileBodyWidth = kMjImgWidth;

// The bottom side draws through the tile palette itself, not a shaded copy.
constexpr int kOwnPalette = -1;
constexpr int kNoView = -1;

// ---- The tables ----

// One row per view index 0-16: the bottom hand's x advance and priority offset of the slot with that
// index, and the face offset and slant of the upright and lying bodies of that view.
struct ViewRow {
    int xAdvance;
    int priorityOffset;
    int uprightFaceX;
    double uprightSlant;
    int lyingFaceX;
    double lyingSlant;
};
constexpr ViewRow kViewRows[kViews] = {
    {14, 1, 6, 4.8, 25, -1.7},  // 0
    {42, 2, 6, 5.5, 23, -1.9},  // 1
    {42, 3, 6, 5.9, 21, -2.1},  // 2
    {42, 4, 6, 6.9, 19, -2.4},  // 3
    {42, 5, 6, 8.3, 17, -2.9},  // 4
    {42, 6, 7, 9.9, 15, -3.8},  // 5
    {44, 7, 7, 12.4, 13, -4.9}, // 6
    {44, 8, 8, 21.2, 11, -8.3}, // 7
    {45, 9, 8, 0.0, 8, 0.0},    // 8
    {45, 8, 8, 0.0, 7, 0.0},    // 9
    {42, 7, 11, -20.2, 7, 7.2}, // 10
    {41, 6, 13, -14.8, 9, 5.3}, // 11
    {42, 5, 16, -9.8, 9, 3.8},  // 12
    {41, 4, 18, -8.1, 11, 2.9}, // 13
    {42, 3, 22, -6.7, 11, 2.5}, // 14
    {41, 2, 25, -6.0, 12, 2.2}, // 15
    {64, 1, 28, -5.1, 14, 1.7}, // 16
};

// A place on the left or right side (the right side mirrors it): x, y, scale and an offset (dx, dy).
struct SideRecord {
    int x;
    int y;
    double rate;
    int dx;
    int dy;
};

// The left and right sides' hand places, record 0-16 (0 farthest from the player); the offset is that of
// a kong's fourth tile.
constexpr SideRecord kSideRecordTable[kSideRecords] = {
    {199, 218, 0.57, -3, -14}, // 0
    {189, 230, 0.57, -4, -13}, // 1
    {178, 241, 0.58, -4, -15}, // 2
    {168, 253, 0.59, -5, -13}, // 3
    {157, 265, 0.61, -5, -15}, // 4
    {148, 276, 0.61, -4, -16}, // 5
    {136, 289, 0.63, -4, -14}, // 6
    {124, 302, 0.64, -6, -15}, // 7
    {111, 316, 0.66, -5, -16}, // 8
    {96, 331, 0.70, -4, -14},  // 9
    {80, 346, 0.74, -9, -17},  // 10
    {64, 362, 0.78, -5, -21},  // 11
    {49, 378, 0.80, -4, -14},  // 12
    {30, 396, 0.85, -9, -20},  // 13
    {10, 415, 0.90, -7, -25},  // 14
    {-12, 434, 0.97, -6, -22}, // 15
    {-33, 456, 1.00, 0, -20},  // 16
};

// The left and right hands' row, place 0-16 (0 farthest from the player): the records' line from record
// 0 to record 13 in sixteen equal steps (each value interpolated and rounded, the rate to hundredths).
// The records past 13 lie in the bottom corners, where the local hand stands and, on the right, past the
// window's edge; a seat's seventeen places (sixteen tiles and a drawn one, its melds among them) all fit
// on this shorter line, a little closer together, in the same order, and every one is clear of the local
// hand. Hand slots and meld tiles stand at row places; the flowers keep the records.
constexpr int kSideRowNearRecord = 13;
constexpr SideRecord kSideRowTable[kSideRecords] = {
    {199, 218, 0.57, -3, -14}, // 0: record 0
    {191, 228, 0.57, -4, -13}, // 1
    {182, 237, 0.58, -4, -14}, // 2
    {174, 246, 0.58, -4, -14}, // 3
    {165, 256, 0.60, -5, -14}, // 4
    {156, 266, 0.61, -5, -15}, // 5
    {149, 275, 0.61, -4, -16}, // 6
    {140, 285, 0.62, -4, -15}, // 7
    {130, 296, 0.64, -5, -15}, // 8: record 6.5
    {120, 306, 0.65, -6, -15}, // 9
    {109, 318, 0.67, -5, -16}, // 10
    {97, 330, 0.70, -4, -14},  // 11
    {84, 342, 0.73, -8, -16},  // 12
    {71, 355, 0.76, -7, -19},  // 13
    {58, 368, 0.79, -5, -18},  // 14
    {45, 381, 0.81, -5, -15},  // 15
    {30, 396, 0.85, -9, -20},  // 16: record 13
};
// The record a row place lies at, rounded: how far the right side's meld tiles are moved down.
constexpr int SideRowRecord(int place) {
    return (kSideRowNearRecord * place + (kSideRecords - 1) / 2) / (kSideRecords - 1);
}

// The left and right walls' stacks 0-17: the lower layer's place and scale, and the upper layer's
// offset from it.
constexpr SideRecord kWallRecordTable[kWallRecords] = {
    {226, 269, 0.35, -1, -8},  // 0
    {221, 275, 0.37, -2, -6},  // 1
    {216, 282, 0.37, -2, -6},  // 2
    {211, 290, 0.38, -2, -7},  // 3
    {205, 298, 0.40, -3, -6},  // 4
    {199, 306, 0.42, -3, -6},  // 5
    {193, 314, 0.43, -2, -7},  // 6
    {187, 323, 0.43, -2, -8},  // 7
    {181, 332, 0.43, -2, -9},  // 8
    {173, 342, 0.46, -2, -9},  // 9
    {167, 352, 0.46, -2, -10}, // 10
    {159, 362, 0.49, -3, -10}, // 11
    {151, 372, 0.51, -3, -10}, // 12
    {144, 383, 0.51, -3, -12}, // 13
    {135, 393, 0.54, -3, -12}, // 14
    {127, 404, 0.57, -4, -11}, // 15
    {118, 416, 0.58, -4, -12}, // 16
    {108, 429, 0.60, -4, -11}, // 17
};

// The river grid's rows (row 0 farthest from the player).
struct RiverRow {
    int startX;
    int step;
    int y;
    double zoom;
    int paletteLevel;
};
constexpr RiverRow kRiverRowTable[kRiverRows] = {
    {253, 20, 260, 0.48, 14}, // 0
    {241, 21, 278, 0.56, 12}, // 1
    {228, 23, 299, 0.58, 10}, // 2
    {213, 25, 321, 0.64, 8},  // 3
    {198, 27, 345, 0.68, 6},  // 4
    {182, 29, 372, 0.73, 4},  // 5
    {166, 31, 399, 0.80, 2},  // 6
};
constexpr int kRiverColumnViews[kRiverColumns] = {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16};
constexpr int kRiverColumnPriority[kRiverColumns] = {1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 3, 2, 1, 0};

// The grid places each side fills, one per discard 0-24.
constexpr int kRiverPlaceLists[kSides][kRiverPlacesPerSide] = {
    {86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 96, 97, 97},
    {41, 55, 69, 40, 54, 68, 39, 53, 67, 38, 52, 66, 37, 51, 65, 36, 50, 64, 35, 49, 63, 13, 27, 12, 26},
    {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 0, 1, 14, 15, 15},
    {28, 42, 56, 29, 43, 57, 30, 44, 58, 31, 45, 59, 32, 46, 60, 33, 47, 61, 34, 48, 62, 70, 71, 84, 85},
};

struct ScreenPoint {
    int x;
    int y;
};

// Where a drawn wall tile flies to, by the drawing seat's side.
struct FlightTarget {
    int x;
    int y;
    double rate;
};
// Each lies by the place the drawn tile then takes in the hand; the left one 10 pixels right of and 9 above
// the left hand's drawn slot (row place 16).
constexpr FlightTarget kDrawFlightTargets[kSides] = {
    {726, 438, 1.0}, {576, 205, 0.48}, {222, 193, 0.5}, {40, 387, 0.95}};
constexpr double kDrawFlightSideWallFactor = 1.8;
constexpr int kDrawFlightFrames = 6;

// Dice: start points by the rolling side (plus rand() mod 48 in x and y), landing points of dice 1-3
// (plus rand() mod 24).
constexpr ScreenPoint kDiceStart[kSides] = {{695, 470}, {600, 170}, {270, 180}, {5, 360}};
constexpr ScreenPoint kDiceLanding[3] = {{385, 300}, {325, 345}, {455, 335}};
constexpr int kDiceStartSpread = 48;
constexpr int kDiceLandingSpread = 24;
constexpr int kDiceSteps = 8;
constexpr int kDiceTumbleFrames = 30;
constexpr int kDiceFacePicture = layout::play::kDiceFaceBase; // picture face + 16 of the table group

// The hand title: four pictures fly in from x 900 to their places at y 60 in 5 frames, shrinking
// from zoom 6 by 1 a frame; the small corner title stands at (525, 553).
constexpr int kTitleStartX = 900;
constexpr int kTitleX[4] = {225, 340, 455, 570};
constexpr int kTitleY = 60;
constexpr int kTitleFrames = 5;
constexpr int kTitleStartZoom = 6;
constexpr ScreenPoint kTitleCorner = {525, 553};
constexpr int kTitleWindPicture = layout::play::kTitleWindFirst; // + round; the hand's number is 62 + dealer passes
constexpr int kTitleWordWind = layout::play::kTitleWindWord;
constexpr int kTitleWordHand = layout::play::kTitleHandWord;

// The hand title's pictures left to right (round wind, the word for wind, the hand's number, the word
// for hand), its voice's offset from the voice set base, and picture i's place and zoom after `frame`
// of its 5 frames (0 the start, off the screen at x 900).
struct TitleFrame {
    int x;
    int y;
    int zoom;
};
constexpr std::array<int, 4> HandTitlePictures(int round, int dealerPasses) {
    return {kTitleWindPicture + round, kTitleWordWind, kTitleWindPicture + dealerPasses, kTitleWordHand};
}
constexpr int HandTitleVoice(int round, int dealerPasses) { return 4 * round + dealerPasses; }
TitleFrame HandTitleFrame(int picture, int frame);

// Claim word pictures (chow, pong, kong, win among the table animations) and where they stand.
constexpr int kClaimWordChow = layout::play::kClaimWordFirst;
constexpr int kClaimWordPong = layout::play::kClaimWordFirst + 1;
constexpr int kClaimWordKong = layout::play::kClaimWordFirst + 2;
constexpr int kClaimWordWin = layout::play::kClaimWordFirst + 3;
constexpr double kClaimWordZoom = 2.0;
constexpr ScreenPoint kClaimWordPoints[kSides] = {{400, 466}, {644, 300}, {400, 240}, {166, 300}};

// The dealer marker, at the dealer's side (resources/layout.h says why there).
constexpr ScreenPoint kDealerMarkerPoints[kSides] = {
    {layout::play::kDealerPoint[0].x, layout::play::kDealerPoint[0].y},
    {layout::play::kDealerPoint[1].x, layout::play::kDealerPoint[1].y},
    {layout::play::kDealerPoint[2].x, layout::play::kDealerPoint[2].y},
    {layout::play::kDealerPoint[3].x, layout::play::kDealerPoint[3].y}};

// ---- Placement ----

// Which image a tile is composed from. The sets with views (upright body, lying bodies, top back) take
// TilePlace::view; the side backs are single images; the whole side tiles are indexed by kind.
enum class TileImageSet : uint8_t {
    kNone,          // nothing is drawn here
    kUprightBody,   // upright body of the view (the bottom's concealed hand)
    kLyingFaceUp,   // face-up lying body of the view
    kLyingFaceDown, // face-down lying body of the view
    kTopBack,       // the top side's upright back of the view
    kSideBack,      // the left and right sides' upright back
    kSideLyingBack, // the left and right sides' face-down lying back
    kRightWhole,    // the right side's whole face-up lying tile of the kind (no face pasted)
    kLeftWhole,     // the left side's whole face-up lying tile of the kind (no face pasted)
};

enum class TileFaceSet : uint8_t { kNone, kUpright, kLying, kSmall };

struct TilePlace {
    int x = 0;
    int y = 0;
    double rate = 1.0; // the scale the tile is drawn at
    int view = kNoView;
    int priority = 0;
    int paletteLevel = kOwnPalette; // shaded palette 0-16, or the tile palette itself
    bool mirrored = false;
    TileImageSet set = TileImageSet::kNone;
    TileFaceSet face = TileFaceSet::kNone;
    int kind = -1; // suit x 9 + rank (flowers 36-43) for the face and whole-tile sets; -1 none
    int faceX = 0;
    int faceY = 0;
    double slant = 0.0; // 0 pastes the face straight

    bool Shown() const { return set != TileImageSet::kNone; }
};

// The screen side of a seat seen from the local seat, and back (true modulo: any int is fine).
constexpr int ScreenSide(int seat, int localSeat) { return SeatMod(seat - localSeat); }
constexpr int SideSeat(int side, int localSeat) { return SeatMod(side + localSeat); }

// The composed tile image's width: body width x rate in whole pixels, cut to the image buffer.
int TileImageWidth(double rate, int bodyWidth = kTileBodyWidth);

// A hand slot 0-16 of a side; faceUp 0 concealed, 1 lying face up, 2 lying face down. An empty slot
// (kNoTile) is not drawn.
TilePlace HandSlotPlace(int side, int slot, int faceUp, Tile tile, int bodyWidth = kTileBodyWidth);

// The tile a meld shows at tile place t (0-2, 3 a kong's fourth), or kNoTile for a back: a chow shows
// its claimed tile in the middle and the other two in rank order; a concealed kong shows backs, but
// its fourth tile lies face up on the bottom side.
Tile MeldTileShown(Meld meld, int t, int side);
// Tile t (0-2) of meld slot m (0-4), and the fourth tile of a kong in slot m (not shown for other melds).
TilePlace MeldTilePlace(int side, int m, int t, Meld meld, int bodyWidth = kTileBodyWidth);
TilePlace KongFourthPlace(int side, int m, Meld meld, int bodyWidth = kTileBodyWidth);
// The meld slots in the order they are drawn: the right side from slot 4 down, skipping empty slots;
// the other sides from slot 0 up to the first empty slot. Returns the count written to order.
int MeldSlotOrder(int side, const Meld melds[kMeldSlots], int order[kMeldSlots]);

// Flower slot f (0-7) with the seat's flower slots: the bottom row moves on only past flowers shown,
// the left side stops at the first empty slot; an empty slot is not drawn. Given the seat's melds, a
// bottom flower that would lie under a kong's fourth tile (which stands in the flower row's band)
// moves on past it, and so do the flowers after it: no meld tile covers a flower.
TilePlace FlowerPlace(int side, int f, const Tile flowers[kFlowerSlots], int bodyWidth = kTileBodyWidth,
                      const Meld *melds = nullptr);

// Every tile of one seat in the order a hand redraw makes them: the non-empty hand slots, the flowers
// shown, then per meld slot drawn (MeldSlotOrder) its three tiles and a kong's fourth. At most
// 17 + 8 + 20. The seat's hand, melds, flowers and face-up value are read; nothing else.
enum class SeatTileRole : uint8_t { kHand, kFlower, kMeld, kKongFourth };
struct SeatTile {
    SeatTileRole role;
    int slot; // hand slot, flower slot or meld slot
    int t;    // tile of the meld (0-2, 3 the fourth); 0 otherwise
    TilePlace place;
};
constexpr int kSeatTilesMax = kHandSlots + kFlowerSlots + kMeldSlots * 4;
int SeatTilePlaces(int side, const Seat &seat, SeatTile out[kSeatTilesMax], int bodyWidth = kTileBodyWidth);

// The wall: 144 positions under the Taiwan rules, 136 under the Hong Kong rules (every other rule
// set value counts as Hong Kong), 36 or 34 a side. Positions 0.. lie on the bottom, then the left, the
// top and the right; the even position of a stack is its upper layer. A position outside the wall is
// not drawn.
int WallSize(int ruleSet);
int WallTilesPerSide(int ruleSet);
TilePlace WallPlace(int ruleSet, int position, int bodyWidth = kTileBodyWidth);
struct WallLayoutTable {
    int count = 0;
    std::array<TilePlace, kWallPositions> place{};
};
WallLayoutTable WallLayout(int ruleSet, int bodyWidth = kTileBodyWidth);

// The grid place (0-97) of a side's discard index (-1 for a negative index; past the list, the last
// place), and the tile's place there.
int RiverPlaceIndex(int side, int index);
TilePlace RiverGridPlace(int place, Tile tile);
TilePlace RiverPlace(int side, int index, Tile tile);

// Where the tile drawn from a wall position flies to, for the drawing seat's side: the side's target,
// with the rate x 1.8 when the position lies on the left or right wall.
FlightTarget DrawFlightTarget(int ruleSet, int position, int side);
// The flight's place after `frame` of its 6 frames (0 the start): each frame moves by the whole-pixel
// sixth of the distance (truncated) and grows the rate by a sixth of the change.
FlightTarget DrawFlightFrame(const FlightTarget &start, const FlightTarget &target, int frame);
