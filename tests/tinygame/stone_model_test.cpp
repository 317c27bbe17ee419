// The stone game's model: landings, every clear shape with its extra marks, gravity, chains and their
// points, the level rise, the next column and game over.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frontend/tinygames/stone_model.h"
#include "mahjong/core/random.h"

namespace {

using stone::kColumns;
using stone::kRows;
using Well = uint8_t[kRows][kColumns];

// A well from text rows, bottom rows last: '.' empty, a digit the stone kind + 1. Rows not given are
// empty at the top.
void Fill(Well &w, const std::vector<std::string> &rows) {
    std::memset(w, 0, sizeof(Well));
    const int top = kRows - static_cast<int>(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        for (int c = 0; c < kColumns; ++c)
            w[top + i][c] = rows[i][c] == '.' ? 0 : static_cast<uint8_t>(rows[i][c] - '0');
}

std::vector<std::string> Bottom(const Well &w, int n) {
    std::vector<std::string> out;
    for (int r = kRows - n; r < kRows; ++r) {
        std::string s;
        for (int c = 0; c < kColumns; ++c)
            s += w[r][c] ? static_cast<char>('0' + w[r][c]) : '.';
        out.push_back(s);
    }
    return out;
}

std::vector<std::string> MarkRows(const stone::Marks &m, int n) {
    std::vector<std::string> out;
    for (int r = kRows - n; r < kRows; ++r) {
        std::string s;
        for (int c = 0; c < kColumns; ++c)
            s += m[r][c] ? 'x' : '.';
        out.push_back(s);
    }
    return out;
}

struct ClearCase {
    const char *name;
    std::vector<std::string> well;  // bottom rows
    std::vector<std::string> marks; // the same rows
};

TEST(StoneModel, ClearShapesAndTheirExtraMarks) {
    const ClearCase cases[] = {
        {"horizontal three", {"........", "..111..."}, {"........", "..xxx..."}},
        {"horizontal at the left edge", {"........", "111....."}, {"........", "xxx....."}},
        {"horizontal at the right edge", {"........", ".....222"}, {"........", ".....xxx"}},
        {"a same kind above a horizontal three goes with it", {"...1....", "..111..."}, {"...x....", "..xxx..."}},
        {"a same kind below a horizontal three goes with it", {"..111...", "....1..."}, {"..xxx...", "....x..."}},
        {"another kind above stays", {"...2....", "..111..."}, {"........", "..xxx..."}},
        {"a same kind beside a horizontal three is no three", {"........", ".1.111.."}, {"........", "...xxx.."}},
        {"vertical three", {"...3....", "...3....", "...3...."}, {"...x....", "...x....", "...x...."}},
        {"a same kind beside a vertical three goes with it",
         {"...3....", "...33...", "...3...."},
         {"...x....", "...xx...", "...x...."}},
        {"vertical at the left wall", {"4.......", "4.......", "4......."}, {"x.......", "x.......", "x......."}},
        {"falling diagonal", {"5.......", ".5......", "..5....."}, {"x.......", ".x......", "..x....."}},
        {"rising diagonal", {".....6..", "....6...", "...6...."}, {".....x..", "....x...", "...x...."}},
        {"a diagonal marks no neighbours", {"5.......", "55......", "..5....."}, {"x.......", ".x......", "..x....."}},
        {"two of a kind are no three", {"........", "..11...."}, {"........", "........"}},
        {"four in a row all go", {"........", "22222..."}, {"........", "xxxxx..."}},
    };
    for (const ClearCase &c : cases) {
        Well w;
        Fill(w, c.well);
        stone::Marks m;
        const int n = stone::MarkClears(w, m);
        EXPECT_EQ(MarkRows(m, static_cast<int>(c.marks.size())), c.marks) << c.name;
        int expected = 0;
        for (const std::string &row : c.marks)
            for (char ch : row)
                expected += ch == 'x';
        EXPECT_EQ(n, expected) << c.name;
    }
}

TEST(StoneModel, GravityPullsStonesDownRowByRow) {
    Well w;
    Fill(w, {"1.......", "2.......", "........", ".3......", "........", "........"});
    // Row 15 is empty under both columns: each look pulls everything above down one row.
    EXPECT_TRUE(stone::GravityRow(w, kRows - 1));
    EXPECT_EQ(Bottom(w, 6),
              (std::vector<std::string>{"........", "1.......", "2.......", "........", ".3......", "........"}));
    EXPECT_TRUE(stone::Gravity(w));
    EXPECT_EQ(Bottom(w, 3), (std::vector<std::string>{"........", "1.......", "23......"}));
    EXPECT_FALSE(stone::Gravity(w)) << "a well at rest does not move";
}

TEST(StoneModel, ChainsAndTheirPoints) {
    Well w;
    Fill(w, {"..2.....", "..1.....", "33111..."});
    EXPECT_EQ(stone::ClearPass(w), 1) << "the 1s and the touching 1 above go; the 2 lands beside the 3s";
    EXPECT_EQ(Bottom(w, 2), (std::vector<std::string>{"........", "332....."}));
    Fill(w, {"..2.....", "..3.....", "22111...", "33.44..."});
    // Round 1: the 1s go; the 3 and the 2 above them fall, the 3 beside two 3s and the 2 beside two 2s:
    // round 2 takes both rows' threes at once.
    Well copy;
    std::memcpy(copy, w, sizeof(Well));
    EXPECT_EQ(stone::ClearPass(copy), 2);
    EXPECT_EQ(stone::ChainScore(1), 255);
    EXPECT_EQ(stone::ChainScore(2), 2040);
    EXPECT_EQ(stone::ChainScore(3), 6885);
}

TEST(StoneModel, LevelRisesAtTenChainRoundsEvenPastTenAndStopsAtNine) {
    stone::Model m;
    RandomSeed(7);
    stone::ModelStart(m);
    EXPECT_EQ(stone::LevelShown(m.level), 1);
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(stone::BookChain(m, 1));
    EXPECT_EQ(m.chainCounter, 9);
    EXPECT_TRUE(stone::BookChain(m, 2)) << "9 + 2 passes 10: the level still rises";
    EXPECT_EQ(m.chainCounter, 0);
    EXPECT_EQ(m.level, 1);
    EXPECT_EQ(stone::LevelShown(m.level), 2);
    EXPECT_EQ(m.score, 9 * 255 + 2040);
    m.level = 9;
    EXPECT_FALSE(stone::BookChain(m, 10)) << "no level past 9";
    EXPECT_EQ(m.level, 9);
    EXPECT_EQ(m.chainCounter, 0);
    EXPECT_FALSE(stone::BookChain(m, 0));
}

TEST(StoneModel, MovesLandingsCycleAndGameOver) {
    RandomSeed(3);
    stone::Model m;
    stone::ModelStart(m);
    m.column[0] = 0, m.column[1] = 1, m.column[2] = 2;
    stone::Cycle(m);
    EXPECT_EQ((std::vector<int>{m.column[0], m.column[1], m.column[2]}), (std::vector<int>{2, 0, 1}));
    // Falls to the floor: the top stone ends in row 13.
    int falls = 0;
    while (stone::CanFall(m) && falls < 100) {
        ++m.y;
        ++falls;
    }
    EXPECT_EQ(m.y, 13);
    stone::Land(m);
    EXPECT_FALSE(m.falling);
    EXPECT_EQ(m.well[13][4], 3);
    EXPECT_EQ(m.well[15][4], 2);
    // The next column lands on top of the first.
    ASSERT_TRUE(stone::NextColumn(m));
    EXPECT_EQ(m.x, 4);
    EXPECT_EQ(m.y, 0);
    while (stone::CanFall(m) && falls < 200)
        ++m.y, ++falls;
    EXPECT_EQ(m.y, 10);
    // Sideways moves are blocked by stones beside the column and by the walls.
    m.well[11][3] = 1;
    EXPECT_FALSE(stone::MoveSideways(m, -1));
    EXPECT_TRUE(stone::MoveSideways(m, 1));
    m.x = 7;
    EXPECT_FALSE(stone::MoveSideways(m, 1));
    m.x = 0;
    EXPECT_FALSE(stone::MoveSideways(m, -1));
    // A stone in column 4, rows 0 to 2, ends the game when the next column comes.
    for (int r = 0; r < 3; ++r) {
        stone::Model full;
        stone::ModelStart(full);
        full.well[r][4] = 1;
        EXPECT_FALSE(stone::NextColumn(full)) << "row " << r;
    }
}

} // namespace
