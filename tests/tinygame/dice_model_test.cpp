// The dice game's model: the state table's reversibility, every stage's set-up walk reaching a start
// from which the target can be reached in state 1, rolls, obstacles, the keys, the toward-rule and the
// click mask's mapping of screen points to cells.
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <tuple>

#include "frontend/tinygames/dice_model.h"
#include "mahjong/core/random.h"
#include "resources/layout.h"

namespace {

TEST(DiceModel, EveryRollIsUndoneByTheOppositeRoll) {
    for (int s = 1; s <= 6; ++s)
        for (int d = 0; d < 4; ++d) {
            const int there = dice::kDieStates[s].next[d];
            ASSERT_GE(there, 1);
            ASSERT_LE(there, 6);
            EXPECT_EQ(dice::kDieStates[there].next[dice::Opposite(d)], s) << "state " << s << " direction " << d;
        }
}

// Whether the target can be reached in state 1 from the board's start, by breadth-first search.
bool Solvable(const dice::Board &start) {
    std::set<std::tuple<int, int, int>> seen;
    std::deque<dice::Board> queue{start};
    seen.insert({start.die.a, start.die.b, start.state});
    while (!queue.empty()) {
        dice::Board b = queue.front();
        queue.pop_front();
        for (int d = 0; d < 4; ++d) {
            dice::Board next = b;
            const dice::RollResult r = dice::Roll(next, d);
            if (r == dice::kSolved) return true;
            if (r == dice::kBlocked) continue;
            if (seen.insert({next.die.a, next.die.b, next.state}).second) queue.push_back(next);
        }
    }
    return false;
}

TEST(DiceModel, EveryStageSetUpStartsAwayFromTheTargetAndCanBeSolved) {
    for (int stage = 0; stage < dice::kStages; ++stage) {
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            RandomSeed(seed);
            dice::Board b;
            dice::StageSetUp(b, stage);
            const dice::Stage &st = dice::kStageTable[stage];
            ASSERT_EQ(b.target, st.target);
            ASSERT_FALSE(b.die == b.target) << "stage " << stage + 1 << " seed " << seed;
            ASSERT_EQ(b.cell[b.die.a][b.die.b], b.state);
            for (int i = 0; i < st.obstacleCount; ++i)
                ASSERT_EQ(b.cell[st.obstacle[i].a][st.obstacle[i].b], dice::kObstacle);
            ASSERT_TRUE(Solvable(b)) << "stage " << stage + 1 << " seed " << seed;
        }
    }
}

TEST(DiceModel, RollsObstaclesWrongStateAndPoints) {
    dice::Board b{};
    b.target = {3, 3};
    b.die = {3, 2};
    b.state = 3; // rolling direction 3 from state 3 gives 6
    b.cell[3][2] = 3;
    b.cell[2][2] = dice::kObstacle;
    EXPECT_EQ(dice::Roll(b, 2), dice::kBlocked) << "toward an obstacle";
    EXPECT_EQ(b.die, (dice::Cell{3, 2}));
    EXPECT_EQ(dice::Roll(b, 3), dice::kWrongState);
    EXPECT_EQ(b.state, 6);
    EXPECT_EQ(b.cell[3][2], dice::kFree);
    EXPECT_FALSE(b.solved);
    // Away and back: state 6 again; from state 1 next to the target the roll solves.
    b.die = {3, 2};
    b.state = 1;
    b.cell[3][3] = 0;
    b.cell[3][2] = 1;
    b.target = {3, 3};
    // From state 1, direction 3 gives state 3: no solve. Put the die so that the roll ends in state 1.
    b.state = dice::kDieStates[1].next[dice::Opposite(3)]; // rolling 3 from here gives 1
    EXPECT_EQ(dice::Roll(b, 3), dice::kSolved);
    EXPECT_TRUE(b.solved);
    dice::Board edge{};
    edge.die = {0, 0};
    edge.state = 1;
    EXPECT_EQ(dice::Roll(edge, 0), dice::kBlocked) << "off the board";
    EXPECT_EQ(20 * dice::PointsPerUnit(8), 14580);
}

TEST(DiceModel, TowardAndKeysPickTheDirection) {
    dice::Board b{};
    b.die = {3, 3};
    b.state = 1;
    struct Case {
        dice::Cell cell;
        int direction;
    } cases[] = {{{0, 3}, 2}, {{6, 3}, 1}, {{3, 0}, 0}, {{3, 6}, 3}, {{3, 3}, -1}, {{4, 4}, -1}, {{7, 3}, -1}};
    for (const Case &c : cases)
        EXPECT_EQ(dice::TowardDirection(b, c.cell), c.direction) << c.cell.a << "," << c.cell.b;
    EXPECT_EQ(dice::KeyDirection(b, 72), 1);
    EXPECT_EQ(dice::KeyDirection(b, 80), 2);
    EXPECT_EQ(dice::KeyDirection(b, 75), 0);
    EXPECT_EQ(dice::KeyDirection(b, 77), 3);
    EXPECT_EQ(dice::KeyDirection(b, 57), -1);
    b.die = {6, 0};
    EXPECT_EQ(dice::KeyDirection(b, 72), -1) << "a at its top";
    EXPECT_EQ(dice::KeyDirection(b, 75), -1) << "b at its bottom";
    b.die = {0, 6};
    EXPECT_EQ(dice::KeyDirection(b, 80), -1);
    EXPECT_EQ(dice::KeyDirection(b, 77), -1);
}

TEST(DiceModel, TheClickMaskMapsEveryPointToTheDiamondUnderIt) {
    uint8_t mask[layout::pomu::kMaskWidth * layout::pomu::kMaskHeight];
    for (int y = 0; y < layout::pomu::kMaskHeight; ++y)
        for (int x = 0; x < layout::pomu::kMaskWidth; ++x)
            mask[y * layout::pomu::kMaskWidth + x] = static_cast<uint8_t>(layout::pomu::MaskValue(x, y));
    // Each cell's diamond centre, and points just inside its four corners, map to the cell.
    for (int a = 0; a < dice::kSize; ++a)
        for (int b = 0; b < dice::kSize; ++b) {
            const dice::Cell c{a, b};
            const int cx = dice::CellX(c) + 52, cy = dice::CellY(c) + 26;
            EXPECT_EQ(dice::HitCell(mask, cx, cy), c);
            EXPECT_EQ(dice::HitCell(mask, cx - 48, cy), c);
            EXPECT_EQ(dice::HitCell(mask, cx + 48, cy), c);
            EXPECT_EQ(dice::HitCell(mask, cx, cy - 23), c);
            EXPECT_EQ(dice::HitCell(mask, cx, cy + 23), c);
        }
    // Between diamonds the mask hands the point to the neighbour whose diamond holds it: every point
    // of the board's area lands on the cell whose diamond holds it, or nowhere off the board.
    for (int y = 150; y < 450; y += 3)
        for (int x = 40; x < 780; x += 3) {
            const dice::Cell hit = dice::HitCell(mask, x, y);
            if (hit.a < 0) continue;
            const int dx = 2 * (x - dice::CellX(hit)) + 1 - 104, dy = 2 * (y - dice::CellY(hit)) + 1 - 52;
            EXPECT_LE(std::abs(dx) + 2 * std::abs(dy), 104 + 2) << x << "," << y;
        }
    EXPECT_EQ(dice::HitCell(mask, 10, 10), (dice::Cell{-1, -1}));
    // The top-left corner of cell (0, 0)'s box is the neighbour (0, -1): off the board.
    EXPECT_EQ(dice::HitCell(mask, dice::CellX({0, 0}) + 2, dice::CellY({0, 0}) + 2), (dice::Cell{-1, -1}));
}

} // namespace
