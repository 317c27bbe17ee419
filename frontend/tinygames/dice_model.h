// The dice game's rules without the engine: the 7 x 7 board in isometric view, the nine stages with
// their targets and obstacles, the die's state table (which picture it shows, which roll it plays and
// which state it reaches rolling each way), the set-up walk from the target, rolling, the mapping of a
// screen point to a cell through the click mask, and the keys. The screen (dice_game.cpp) owns the
// sprites, sounds, timers and input.
//
// The table is reversible (rolling one way and back returns to the state before), so the set-up walk,
// which rolls the die away from the target in state 1, always leaves a start that can be rolled back.
#pragma once

#include <cstdint>

#include "resources/layout.h"

namespace dice {

constexpr int kSize = 7;
constexpr int kStages = 9;
constexpr int kTimeFull = 112;
constexpr uint8_t kFree = 0;
constexpr uint8_t kObstacle = 9;

// Directions as changes of (a, b): 0 (0, -1), 1 (+1, 0), 2 (-1, 0), 3 (0, +1). 0 and 3, 1 and 2 are
// opposites.
inline constexpr const int (&kDa)[4] = layout::pomu::kDirectionDa;
inline constexpr const int (&kDb)[4] = layout::pomu::kDirectionDb;
constexpr int Opposite(int d) { return 3 - d; }

// The die's states 1..6 (the dice file's picture numbers and the next states), as the file lays them.
using DieState = layout::pomu::DieState;
inline constexpr const DieState (&kDieStates)[7] = layout::pomu::kDieStates;

struct Cell {
    int a, b;
    constexpr bool operator==(const Cell &) const = default;
};
constexpr bool OnBoard(Cell c) { return c.a >= 0 && c.b >= 0 && c.a < kSize && c.b < kSize; }

struct Stage {
    Cell target;
    int obstacleCount;
    Cell obstacle[9];
};
constexpr Stage kStageTable[kStages] = {
    {{3, 3}, 0, {}},
    {{3, 0}, 1, {{3, 1}}},
    {{0, 3}, 2, {{0, 2}, {0, 4}}},
    {{3, 6}, 3, {{2, 6}, {4, 6}, {3, 3}}},
    {{6, 3}, 5, {{6, 2}, {6, 4}, {3, 3}, {4, 2}, {4, 4}}},
    {{6, 0}, 5, {{6, 2}, {6, 4}, {4, 2}, {2, 0}, {4, 0}}},
    {{0, 0}, 7, {{2, 0}, {4, 0}, {5, 1}, {0, 2}, {0, 4}, {1, 5}, {2, 2}}},
    {{0, 6}, 8, {{2, 4}, {1, 2}, {0, 4}, {4, 2}, {2, 6}, {4, 5}, {2, 2}, {4, 4}}},
    {{6, 6}, 9, {{5, 6}, {6, 2}, {6, 4}, {2, 5}, {2, 6}, {4, 6}, {4, 4}, {4, 2}, {2, 4}}},
};

// Where a cell is drawn: its clickable box's top-left corner and its sprites' priority.
constexpr int CellX(Cell c) { return layout::pomu::CellX(c.a, c.b); }
constexpr int CellY(Cell c) { return layout::pomu::CellY(c.a, c.b); }
constexpr int CellPriority(Cell c) { return 700 - 100 * c.a + 10 * c.b; }
constexpr int kCellBoxWidth = layout::pomu::kCellBoxWidth, kCellBoxHeight = layout::pomu::kCellBoxHeight;

struct Board {
    uint8_t cell[kSize][kSize]; // [a][b]: 0 free, 9 obstacle, 1..6 the die's state on its cell
    Cell die;
    int state; // 1..6
    Cell target;
    bool solved;
};

// Clears the board, puts stage s's obstacles and target, and makes 10s + 100 random steps from the
// target in state 1 (a step draws a direction until its cell is on the board, and moves only onto a
// free cell that is not the target). The die stands where the walk ended.
void StageSetUp(Board &board, int stage);

enum RollResult { kBlocked = 0, kRolled = 1, kSolved = 2, kWrongState = 3 };
// Rolls the die one cell (nothing when that cell is off the board or an obstacle). Landing on the
// target in state 1 solves the stage.
RollResult Roll(Board &board, int direction);
// The direction that rolls the die one cell toward a cell in its row or column; -1 for the die's own
// cell, for a cell elsewhere and for a cell off the board.
int TowardDirection(const Board &board, Cell cell);
// The direction a key (set-1 scan code: 72 up, 80 down, 75 left, 77 right) rolls, -1 for none or
// when it would leave the board.
int KeyDirection(const Board &board, int scanCode);
// Points per unit of time left on stage s (0..8): (s + 1) cubed.
constexpr int PointsPerUnit(int stage) { return (stage + 1) * (stage + 1) * (stage + 1); }

// The cell under a screen point: the first cell (a, then b, from 0) whose clickable box holds the
// point, corrected by the click mask's byte at the point (0 the cell itself, 1 to 4 a neighbour:
// (0, -1), (+1, 0), (-1, 0), (0, +1)). {-1, -1} when no box holds the point or the correction leaves
// the board. `mask` holds kCellBoxWidth x kCellBoxHeight bytes.
Cell HitCell(const uint8_t *mask, int x, int y);

} // namespace dice
