/*
 * Implements the dice rules on a plain Board. StageSetUp builds a stage by walking the die at
 * random away from the target, and Roll moves the die and checks for the solve. TowardDirection,
 * KeyDirection and HitCell turn clicks and keys into directions. The board's cells hold 0 for
 * free, 9 for an obstacle and the die's state on the die's cell, and StageSetUp and Roll keep that
 * mark in step with die and state.
 */
#include "frontend/tinygames/dice_model.h"

#include <cstring>

#include "mahjong/core/random.h"

namespace dice {

void StageSetUp(Board &board, int stage) {
    // Zeroing makes every cell kFree and solved false.
    std::memset(&board, 0, sizeof board);
    const Stage &st = kStageTable[stage];
    for (int i = 0; i < st.obstacleCount; ++i)
        board.cell[st.obstacle[i].a][st.obstacle[i].b] = kObstacle;
    board.target = st.target;
    Cell at = st.target;
    int state = 1;
    // 100 steps on the first stage, 180 on the ninth.
    const int steps = 10 * stage + 100;
    for (int i = 0; i < steps; ++i) {
        int d = Random() % 4;
        Cell to{at.a + kDa[d], at.b + kDb[d]};
        // Every cell has a neighbour on the board, so a draw lands on it with a chance of at least
        // one in two; the bound only guards the loop.
        for (int tries = 0; tries < 1000 && !OnBoard(to); ++tries) {
            d = Random() % 4;
            to = {at.a + kDa[d], at.b + kDb[d]};
        }
        // A refused step still counts toward `steps`, so the die can end nearer the target than
        // the count suggests.
        if (!OnBoard(to) || board.cell[to.a][to.b] != kFree || to == st.target) continue;
        at = to;
        // The state follows the same table Roll uses, so the start is the state the walk reaches.
        state = kDieStates[state].next[d];
    }
    board.die = at;
    board.state = state;
    board.cell[at.a][at.b] = static_cast<uint8_t>(state);
    board.solved = false;
}

RollResult Roll(Board &board, int direction) {
    // A direction of -1 from the input helpers lands here and moves nothing.
    if (direction < 0 || direction > 3) return kBlocked;
    const Cell to{board.die.a + kDa[direction], board.die.b + kDb[direction]};
    if (!OnBoard(to) || board.cell[to.a][to.b] == kObstacle) return kBlocked;
    board.cell[board.die.a][board.die.b] = kFree;
    board.state = kDieStates[board.state].next[direction];
    board.die = to;
    board.cell[to.a][to.b] = static_cast<uint8_t>(board.state);
    // The die stays on the target whatever its state; only state 1 solves the stage.
    if (to == board.target) {
        if (board.state == 1) {
            board.solved = true;
            return kSolved;
        }
        return kWrongState;
    }
    return kRolled;
}

int TowardDirection(const Board &board, Cell cell) {
    if (!OnBoard(cell)) return -1;
    // Same b: an a smaller than the die's gives direction 2, a larger one gives 1. Die (3, 3) and
    // click (5, 3) give 1, and the die moves one cell to (4, 3).
    if (cell.b == board.die.b && cell.a != board.die.a) return cell.a < board.die.a ? 2 : 1;
    if (cell.a == board.die.a && cell.b != board.die.b) return cell.b < board.die.b ? 0 : 3;
    return -1;
}

int KeyDirection(const Board &board, int scanCode) {
    switch (scanCode) {
    case 72:
        // Up rolls with +1 in a; -1 at the last a, where the roll would leave the board.
        return board.die.a < kSize - 1 ? 1 : -1;
    case 80:
        return board.die.a > 0 ? 2 : -1;
    case 75:
        return board.die.b > 0 ? 0 : -1;
    case 77:
        return board.die.b < kSize - 1 ? 3 : -1;
    default:
        return -1;
    }
}

// Scans a, then b; the first box holding the point wins even where boxes overlap, and the mask
// byte then shifts to a neighbour. A point in the box of (2, 3) over mask byte 2 gives direction
// 1, which is (3, 3).
Cell HitCell(const uint8_t *mask, int x, int y) {
    for (int a = 0; a < kSize; ++a) {
        for (int b = 0; b < kSize; ++b) {
            const Cell c{a, b};
            const int mx = x - CellX(c), my = y - CellY(c);
            if (mx < 0 || my < 0 || mx >= kCellBoxWidth || my >= kCellBoxHeight) continue;
            // The mask is laid out row by row, kCellBoxWidth bytes to a row.
            const int m = mask[my * kCellBoxWidth + mx];
            Cell hit = c;
            if (m >= 1 && m <= 4) {
                // Mask values name the neighbours in direction order: 1 is direction 0, and so on.
                hit = {a + kDa[m - 1], b + kDb[m - 1]};
            }
            // The first box holding the point decides, even when its correction leaves the board.
            return OnBoard(hit) ? hit : Cell{-1, -1};
        }
    }
    return {-1, -1};
}

} // namespace dice
