// The sliding puzzle's rules without the engine: nine levels over four grid sizes, the grid of tiles
// with its empty cell, the scramble by random legal moves of the empty cell, clicks and slides, the
// solved test, the choice of an unused picture and the cutting of a picture into tiles. The screen
// (puzzle_game.cpp) owns the sprites, sounds, timers and input.
//
// A scramble that happens to end solved (likely on the 2 x 2 grid, whose moves go round in a cycle of
// 12) is scrambled further until it is not, so a level never starts already solved. A picture that is
// not 420 x 420 is cut as if scaled to 420 x 420, so no tile reads outside the picture.
#pragma once

#include <cstdint>

namespace puzzle {

constexpr int kLevels = 9;
constexpr int kPictures = 26;
constexpr int kBoardSide = 420;
constexpr int kBoardX = 323, kBoardY = 74;
constexpr int kTimeFull = 112;
constexpr int kMaxGrid = 5;

constexpr int kClassOfLevel[kLevels] = {0, 1, 1, 2, 2, 2, 3, 3, 3};
constexpr int kGridOfClass[4] = {2, 3, 4, 5};
constexpr int GridOfLevel(int level) { return kGridOfClass[kClassOfLevel[level]]; }
constexpr int TileSide(int n) { return kBoardSide / n; }
// Points per second left when a level of grid n is solved.
constexpr int PointsPerSecond(int n) { return n * n * n; }

// Directions of a move of the empty cell (and of the neighbour looked at from a clicked tile).
enum Direction { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };
constexpr int kDx[4] = {0, 0, -1, 1};
constexpr int kDy[4] = {-1, 1, 0, 0};
constexpr int Reverse(int d) { return d ^ 1; }

struct Grid {
    int n;
    uint8_t cell[kMaxGrid][kMaxGrid]; // [row][column]: tile 1..n*n, 0 empty
    int emptyColumn, emptyRow;
};

// Tiles 1..n*n in reading order, the last cell empty.
void GridReset(Grid &grid, int n);
// Cells in reading order hold 1, 2, ..., n*n - 1 (the last cell is not looked at).
bool GridSolved(const Grid &grid);
// Moves the empty cell one step (the tile there moves into the old empty cell); false off the board.
bool MoveEmpty(Grid &grid, int direction);
// rand() % 40 + n*n moves of the empty cell, each drawn with rand() % 4 until it stays on the board
// and does not undo the move before; again (continuing from the last move) while the grid is solved.
// When `moves` is given, every direction made is appended there (at most `capacity`), for tests.
// Returns the number of moves made.
int Scramble(Grid &grid, int *moves = nullptr, int capacity = 0);
// The cell under a screen point on the board; false outside it.
bool CellAt(const Grid &grid, int x, int y, int *column, int *row);
// The direction from a tile's cell to the empty neighbour, tried up, down, left, right; -1 when the
// cell is empty or has no empty neighbour.
int SlideDirection(const Grid &grid, int column, int row);
// Slides the tile at the cell into the empty neighbour; false when it cannot move.
bool Slide(Grid &grid, int column, int row);
// A random picture number 1..26 that `used` does not mark yet, then marked. When every picture has
// been used the flags start again.
int DrawPicture(bool (&used)[kPictures]);
// Copies tile (column, row) of an n x n cut of a width x height picture into `tile` (side TileSide(n)
// bytes square), reading the picture as if it were scaled to 420 x 420.
void CutTile(const uint8_t *picture, int width, int height, int n, int column, int row, uint8_t *tile);

} // namespace puzzle
