// The puzzle's model: grid sizes by level, scrambles that never reverse a move and never end solved,
// solved detection, clicks and slides, picture choice and the tile cut of pictures of any size.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "frontend/tinygames/puzzle_model.h"
#include "mahjong/core/random.h"

namespace {

// The table gives the grid side for each level index. TileSide is a tile's pixel side: 210 for 2 x
// 2 and 84 for 5 x 5, both filling 420. Fifty seconds left on a 4 x 4 grid give 3200, so 64 points
// a second.
TEST(PuzzleModel, LevelsGridSizesAndPoints) {
    const int grids[puzzle::kLevels] = {2, 3, 3, 4, 4, 4, 5, 5, 5};
    for (int level = 0; level < puzzle::kLevels; ++level)
        EXPECT_EQ(puzzle::GridOfLevel(level), grids[level]) << level;
    EXPECT_EQ(puzzle::TileSide(2), 210);
    EXPECT_EQ(puzzle::TileSide(5), 84);
    EXPECT_EQ(50 * puzzle::PointsPerSecond(4), 3200);
}

TEST(PuzzleModel, ScramblesNeverReverseStayOnTheBoardAndNeverEndSolved) {
    for (int n = 2; n <= 5; ++n) {
        for (uint32_t seed = 1; seed <= 400; ++seed) {
            // The fixed seed lets any failure, printed with its n and seed, be replayed exactly.
            RandomSeed(seed);
            puzzle::Grid g;
            puzzle::GridReset(g, n);
            ASSERT_TRUE(puzzle::GridSolved(g));
            int moves[4096];
            // Scramble writes its moves into the buffer and returns how many it made.
            const int made = puzzle::Scramble(g, moves, 4096);
            ASSERT_GE(made, n * n) << "n " << n << " seed " << seed;
            ASSERT_FALSE(puzzle::GridSolved(g)) << "n " << n << " seed " << seed;
            // Replaying the moves from the solved grid gives the same grid, each move on the board
            // and none undoing the one before.
            puzzle::Grid replay;
            puzzle::GridReset(replay, n);
            // The loop also stops at the buffer's size, so it never reads past it whatever count
            // came back.
            for (int i = 0; i < made && i < 4096; ++i) {
                if (i > 0) {
                    ASSERT_NE(moves[i], puzzle::Reverse(moves[i - 1])) << "n " << n << " seed " << seed;
                }
                // MoveEmpty refuses a move that would take the gap off the board, so each recorded
                // move has to be a legal one.
                ASSERT_TRUE(puzzle::MoveEmpty(replay, moves[i]));
            }
            // An equal grid shows the recorded moves are exactly the ones the scramble applied.
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < n; ++c)
                    ASSERT_EQ(replay.cell[r][c], g.cell[r][c]);
            // Every tile is there once.
            std::set<int> tiles;
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < n; ++c)
                    tiles.insert(g.cell[r][c]);
            // n * n distinct values means no tile was lost or doubled by the moves.
            ASSERT_EQ(static_cast<int>(tiles.size()), n * n);
        }
    }
}

TEST(PuzzleModel, SolvedIgnoresTheLastCellForEveryGridSize) {
    for (int n = 2; n <= 5; ++n) {
        puzzle::Grid g;
        puzzle::GridReset(g, n);
        EXPECT_TRUE(puzzle::GridSolved(g)) << n;
        // The gap's left neighbour takes the last cell, so the grid is no longer solved; moving
        // right puts it back.
        ASSERT_TRUE(puzzle::MoveEmpty(g, puzzle::kLeft));
        EXPECT_FALSE(puzzle::GridSolved(g)) << n;
        ASSERT_TRUE(puzzle::MoveEmpty(g, puzzle::kRight));
        EXPECT_TRUE(puzzle::GridSolved(g)) << n;
        // Two swapped tiles away from the gap must also count as unsolved.
        std::swap(g.cell[0][0], g.cell[0][1]);
        EXPECT_FALSE(puzzle::GridSolved(g)) << n;
    }
}

TEST(PuzzleModel, ClicksSlideTheTileNextToTheGapAndNothingElse) {
    puzzle::Grid g;
    puzzle::GridReset(g, 3); // gap at (2, 2); tiles of 140
    int c = -1, r = -1;
    // The board's left edge is x 323, so x 322 is outside it; y 494 is 74 + 3 * 140, one row past
    // the bottom.
    EXPECT_FALSE(puzzle::CellAt(g, 322, 100, &c, &r));
    EXPECT_FALSE(puzzle::CellAt(g, 400, 494, &c, &r));
    // x offset 285 falls in column 2 (280 to 419) and y offset 279 in row 1 (140 to 279), its last
    // pixel.
    ASSERT_TRUE(puzzle::CellAt(g, 323 + 140 * 2 + 5, 74 + 140 + 139, &c, &r));
    EXPECT_EQ(c, 2);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(puzzle::SlideDirection(g, 2, 1), puzzle::kDown) << "the gap lies below";
    EXPECT_EQ(puzzle::SlideDirection(g, 1, 2), puzzle::kRight);
    EXPECT_EQ(puzzle::SlideDirection(g, 0, 0), -1) << "no empty neighbour";
    EXPECT_EQ(puzzle::SlideDirection(g, 2, 2), -1) << "the gap itself";
    EXPECT_FALSE(puzzle::Slide(g, 0, 0));
    // The tile 6 moves down into the gap; the gap, value 0, and its recorded position take the
    // tile's old cell.
    ASSERT_TRUE(puzzle::Slide(g, 2, 1));
    EXPECT_EQ(g.cell[2][2], 6);
    EXPECT_EQ(g.cell[1][2], 0);
    EXPECT_EQ(g.emptyColumn, 2);
    EXPECT_EQ(g.emptyRow, 1);
}

TEST(PuzzleModel, NineLevelsNeverRepeatAPicture) {
    for (uint32_t seed = 1; seed < 50; ++seed) {
        RandomSeed(seed);
        bool used[puzzle::kPictures] = {};
        std::set<int> seen;
        for (int level = 0; level < puzzle::kLevels; ++level) {
            // The used flags carry over between draws, so nine draws over 49 seeds must give nine
            // distinct pictures in 1 to 26.
            const int p = puzzle::DrawPicture(used);
            ASSERT_GE(p, 1);
            ASSERT_LE(p, 26);
            seen.insert(p);
        }
        EXPECT_EQ(seen.size(), 9u);
    }
    bool all[puzzle::kPictures];
    for (bool &u : all)
        u = true;
    const int p = puzzle::DrawPicture(all);
    EXPECT_TRUE(p >= 1 && p <= 26) << "with every picture used the flags start again";
}

TEST(PuzzleModel, TilesOfAnyPictureSizeStayInsideThePicture) {
    // A 420 x 420 picture is cut exactly; smaller and larger ones are read as if scaled, so the tile
    // cut never reads outside them (the vector's bounds are checked).
    struct Size {
        int w, h;
    };
    // The sizes are exact, smaller, a single pixel, and larger and not square.
    for (Size s : {Size{420, 420}, Size{100, 60}, Size{1, 1}, Size{640, 480}}) {
        std::vector<uint8_t> picture(static_cast<size_t>(s.w) * s.h);
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x)
                picture[static_cast<size_t>(y) * s.w + x] = static_cast<uint8_t>((x + 3 * y) & 0xFF);
        for (int n = 2; n <= 5; ++n) {
            const int side = puzzle::TileSide(n);
            std::vector<uint8_t> tile(static_cast<size_t>(side) * side);
            // The bottom-right tile is cut, the one whose reads reach the picture's far edges.
            puzzle::CutTile(picture.data(), s.w, s.h, n, n - 1, n - 1, tile.data());
            if (s.w == 420) {
                // At 420 the tile's first pixel is picture pixel (420 - side, 420 - side) and its
                // last is the picture's last.
                EXPECT_EQ(tile[0], picture[static_cast<size_t>(420 - side) * 420 + 420 - side]);
                EXPECT_EQ(tile.back(), picture.back());
            }
            if (s.w == 1) {
                // A 1 x 1 picture has one pixel, so every tile pixel must be that pixel.
                EXPECT_EQ(tile.back(), picture[0]);
            }
        }
    }
}

} // namespace
