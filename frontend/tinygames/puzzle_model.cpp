#include "frontend/tinygames/puzzle_model.h"

#include "mahjong/core/random.h"

namespace puzzle {

void GridReset(Grid &grid, int n) {
    grid = Grid{};
    grid.n = n;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            grid.cell[r][c] = static_cast<uint8_t>(r * n + c + 1);
    grid.cell[n - 1][n - 1] = 0;
    grid.emptyColumn = grid.emptyRow = n - 1;
}

bool GridSolved(const Grid &grid) {
    for (int i = 0; i < grid.n * grid.n - 1; ++i)
        if (grid.cell[i / grid.n][i % grid.n] != i + 1) return false;
    return true;
}

bool MoveEmpty(Grid &grid, int direction) {
    const int c = grid.emptyColumn + kDx[direction], r = grid.emptyRow + kDy[direction];
    if (c < 0 || r < 0 || c >= grid.n || r >= grid.n) return false;
    grid.cell[grid.emptyRow][grid.emptyColumn] = grid.cell[r][c];
    grid.cell[r][c] = 0;
    grid.emptyColumn = c;
    grid.emptyRow = r;
    return true;
}

namespace {
bool Allowed(const Grid &grid, int d, int previous) {
    if (previous >= 0 && d == Reverse(previous)) return false;
    const int c = grid.emptyColumn + kDx[d], r = grid.emptyRow + kDy[d];
    return c >= 0 && r >= 0 && c < grid.n && r < grid.n;
}
} // namespace

int Scramble(Grid &grid, int *moves, int capacity) {
    int made = 0;
    int previous = -1;
    // A pass ends solved with a chance of at most 3 in 40, so a second pass is rare and a hundredth
    // never comes; past that bound one more move settles it, since every move from the solved grid
    // takes a tile out of its place.
    for (int pass = 0; pass < 100 && (pass == 0 || GridSolved(grid)); ++pass) {
        const int count = Random() % 40 + grid.n * grid.n;
        for (int i = 0; i < count; ++i) {
            int d = Random() % 4;
            // At most two of the four directions are refused (an edge or corner, and the reverse), so
            // a draw is allowed with a chance of one in two or better; the bound only guards the loop.
            for (int tries = 0; tries < 1000 && !Allowed(grid, d, previous); ++tries)
                d = Random() % 4;
            for (int k = 0; k < 4 && !Allowed(grid, d, previous); ++k)
                d = k;
            if (!MoveEmpty(grid, d)) break;
            if (moves && made < capacity) moves[made] = d;
            ++made;
            previous = d;
        }
    }
    for (int d = 0; d < 4 && GridSolved(grid); ++d) {
        if (d != Reverse(previous) && MoveEmpty(grid, d)) {
            if (moves && made < capacity) moves[made] = d;
            ++made;
            previous = d;
        }
    }
    return made;
}

bool CellAt(const Grid &grid, int x, int y, int *column, int *row) {
    if (x < kBoardX || y < kBoardY || x >= kBoardX + kBoardSide || y >= kBoardY + kBoardSide) return false;
    const int s = TileSide(grid.n);
    const int c = (x - kBoardX) / s, r = (y - kBoardY) / s;
    // Every grid size divides 420; the guard keeps a cell index on the grid all the same.
    if (c >= grid.n || r >= grid.n) return false;
    *column = c;
    *row = r;
    return true;
}

int SlideDirection(const Grid &grid, int column, int row) {
    if (column < 0 || row < 0 || column >= grid.n || row >= grid.n || grid.cell[row][column] == 0) return -1;
    for (int d = 0; d < 4; ++d)
        if (column + kDx[d] == grid.emptyColumn && row + kDy[d] == grid.emptyRow) return d;
    return -1;
}

bool Slide(Grid &grid, int column, int row) {
    const int d = SlideDirection(grid, column, row);
    if (d < 0) return false;
    // The tile moves one way, the empty cell the other.
    return MoveEmpty(grid, Reverse(d));
}

int DrawPicture(bool (&used)[kPictures]) {
    bool any = false;
    for (bool u : used)
        any = any || !u;
    if (!any)
        for (bool &u : used)
            u = false;
    int number = Random() % kPictures;
    while (used[number])
        number = Random() % kPictures;
    used[number] = true;
    return number + 1;
}

void CutTile(const uint8_t *picture, int width, int height, int n, int column, int row, uint8_t *tile) {
    const int s = TileSide(n);
    for (int y = 0; y < s; ++y) {
        const int by = row * s + y;
        const int py = width > 0 && height > 0 ? by * height / kBoardSide : 0;
        for (int x = 0; x < s; ++x) {
            const int bx = column * s + x;
            const int px = bx * width / kBoardSide;
            tile[y * s + x] = width > 0 && height > 0 ? picture[py * width + px] : 0;
        }
    }
}

} // namespace puzzle
