// Screen layout shared by the screens and the data set generator: the positions, hot spots and hit
// boxes that the game leaves to its art. A picture's size and hot spot are drawn by the generator
// and read by the screen's hit tests, so both take them from here and cannot drift apart.
//
// Each screen adds one namespace below, named after its action file, with the places it uses; values
// are in screen pixels (800 x 600) unless a comment says otherwise.
#pragma once

namespace layout {

struct Point {
    int x, y;
};

// A rectangle: left, top, width and height.
struct Box {
    int x, y, width, height;
    constexpr bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    constexpr Point Centre() const { return {x + width / 2, y + height / 2}; }
};

} // namespace layout

// "play\mj.rom": the tile pictures that the table composes its tiles from (a body with a face pasted
// on it, engine/tile_image.h). Every per-kind set has 44 pictures indexed by suit * 9 + rank (the
// flowers at 36-43; 34 and 35 are blank); every per-view set has 17, one per view 0-16.
namespace layout::mj {

constexpr char kFile[] = "play\\mj.rom";
constexpr int kKinds = 44;
constexpr int kViews = 17;

// Action numbers; the picture number inside each is the view or the kind.
constexpr int kUprightBodies = 0;   // standing tiles of the bottom hand, face to be pasted
constexpr int kLyingBodies = 1;     // tiles lying face up, face to be pasted
constexpr int kLyingBackBodies = 2; // tiles lying face down (bottom hand, walls)
constexpr int kTopBacks = 3;        // standing tiles of the top side, seen from behind
constexpr int kSideBacks = 4;       // pictures kSideUprightBack and kSideLyingBack
constexpr int kUprightFaces = 5;    // faces of the standing bottom hand
constexpr int kLyingFaces = 6;      // faces of lying tiles: bottom lying hand, melds, flowers, rivers
constexpr int kSmallFaces = 7;      // faces of the top side's lying tiles
constexpr int kRightLyingTiles = 8; // whole face-up tiles of the right side (drawn unmirrored)
constexpr int kLeftLyingTiles = 9;  // whole face-up tiles of the left side
constexpr int kActions = 10;

// Pictures of kSideBacks, drawn as they are on the left side and mirrored on the right.
constexpr int kSideUprightBack = 0;
constexpr int kSideLyingBack = 1;

// The file's palettes: the faces use the same entries in every one, only the backs' colours differ,
// so any of them can be the table's tile palette.
constexpr int kPalettes = 32;

// Face sizes as drawn (a caller that scales a tile scales its face to match), and where they go.
constexpr int kUprightFaceWidth = 30, kUprightFaceHeight = 40;
constexpr int kLyingFaceWidth = 30, kLyingFaceHeight = 28;
constexpr int kSmallFaceWidth = 13, kSmallFaceHeight = 12;
constexpr int kUprightFaceY = 26;
constexpr int kLyingFaceY = 4;
constexpr int kTopFaceY = 2;

// One view of a tile, by its place in the bottom row (index 0 leftmost): the x advance and priority
// offset of the bottom hand slot with that index, and where the face goes on the upright and on the
// lying body of that view (row i of the face starts at face x + trunc(i / slant); slant 0 is straight).
// The bodies are drawn in these perspectives, so the generator and the table read the same table.
struct ViewRow {
    int xAdvance, priorityOffset;
    int uprightFaceX;
    double uprightSlant;
    int lyingFaceX;
    double lyingSlant;
};

constexpr ViewRow kViewRows[kViews] = {
    {14, 1, 6, 4.8, 25, -1.7},  {42, 2, 6, 5.5, 23, -1.9},  {42, 3, 6, 5.9, 21, -2.1},  {42, 4, 6, 6.9, 19, -2.4},
    {42, 5, 6, 8.3, 17, -2.9},  {42, 6, 7, 9.9, 15, -3.8},  {44, 7, 7, 12.4, 13, -4.9}, {44, 8, 8, 21.2, 11, -8.3},
    {45, 9, 8, 0.0, 8, 0.0},    {45, 8, 8, 0.0, 7, 0.0},    {42, 7, 11, -20.2, 7, 7.2}, {41, 6, 13, -14.8, 9, 5.3},
    {42, 5, 16, -9.8, 9, 3.8},  {41, 4, 18, -8.1, 11, 2.9}, {42, 3, 22, -6.7, 11, 2.5}, {41, 2, 25, -6.0, 12, 2.2},
    {64, 1, 28, -5.1, 14, 1.7},
};

} // namespace layout::mj
