// The stone game's rules without the engine: the well of 8 columns by 16 rows, the falling column of
// three stones with its preview, the moves, the landing, the clear pass (three equal stones in a row,
// column or diagonal, with their same-kind neighbours), gravity, the chain score and the level rise.
// The screen (stone_game.cpp) owns the sprites, sounds, timers and input and asks this model what to
// show; every random choice draws from the game's generator (mahjong/core/random.h).
#pragma once

#include <cstdint>

namespace stone {

constexpr int kRows = 16;
constexpr int kColumns = 8;
constexpr int kKinds = 7;
constexpr int kLevels = 10;
constexpr int kStartX = 4;
constexpr int kChainsPerLevel = 10;
constexpr int kChainPoints = 255;

// Fall period in seconds by level.
constexpr double kFallPeriod[kLevels] = {1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.45, 0.35, 0.25, 0.15};

// The player's and the game's commands, in the order the game numbers them.
enum Command { kNone = 0, kLeft = 1, kRight = 2, kDown = 3, kDrop = 4, kCycle = 5, kLand = 6, kGameOver = 7 };

struct Model {
    uint8_t well[kRows][kColumns]; // 0 empty, else stone kind + 1; row 0 at the top
    uint8_t column[3];             // the falling column's kinds, top to bottom
    uint8_t next[3];               // the preview
    int x, y;                      // the column's well column and the row of its top stone
    bool falling;
    int level;        // 0..9
    int chainCounter; // chain rounds toward the next level
    int score;
};

using Marks = uint8_t[kRows][kColumns];

// An empty well, level 0, the first column and its preview drawn at random, falling from the top.
void ModelStart(Model &m);
// The column can move one row down (the row below it is in the well and empty).
bool CanFall(const Model &m);
// Moves left or right when the three cells beside the column are empty; false when blocked.
bool MoveSideways(Model &m, int dx);
// The bottom kind goes to the top and the others move down one.
void Cycle(Model &m);
// Writes the column's three kinds into the well; the column stops falling.
void Land(Model &m);
// Marks the stones the clear pass removes; returns how many are marked.
int MarkClears(const uint8_t (&well)[kRows][kColumns], Marks &marks);
// Empties the marked cells.
void RemoveMarked(uint8_t (&well)[kRows][kColumns], const Marks &marks);
// One look at a row during gravity: every empty cell of `row` pulls each stone above it in its column
// down one row. True when something moved (the screen then waits and looks at the same row again).
bool GravityRow(uint8_t (&well)[kRows][kColumns], int row);
// Gravity to rest: rows 15 up to 1, each looked at again while it moved. True when anything moved.
bool Gravity(uint8_t (&well)[kRows][kColumns]);
// The whole clear pass without pauses: mark, remove, gravity, until nothing is marked. Returns the
// chain length (the number of rounds that removed stones).
int ClearPass(uint8_t (&well)[kRows][kColumns]);
// Points of a clear pass of chain length c: c cubed times 255.
constexpr int ChainScore(int c) { return c * c * c * kChainPoints; }
// Books a clear pass of length c > 0: score and chain counter; at 10 or more chain rounds the counter
// starts again at 0 and the level rises below level 9. True when the level rose.
bool BookChain(Model &m, int c);
// The preview becomes the falling column at the top of column 4 and a new preview is drawn. True when
// the column can enter (false: game over, a stone lies in column 4, rows 0 to 2).
bool NextColumn(Model &m);
// What the level display shows: the level counted from 1.
constexpr int LevelShown(int level) { return level + 1; }

} // namespace stone
