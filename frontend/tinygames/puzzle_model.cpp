#include "frontend/tinygames/puzzle_model.h"

#include "mahjong/core/random.h"

namespace puzzle {

void GridReset(Grid &g, int n) {
    g = Grid{};
    g.n = n;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            g.cell[r][c] = static_cast<uint8_t>(r * n + c + 1);
    g.cell[n - 1][n - 1] = 0;
    g.emptyColumn = g.emptyRow = n - 1;
}

bool GridSolved(const Grid &g) {
    for (int i = 0; i < g.n * g.n - 1; ++i)
        if (g.cell[i / g.n][i % g.n] != i + 1) return false;
    return true;
}

bool MoveEmpty(Grid &g, int direction) {
    const int c = g.emptyColumn + kDx[direction], r = g.emptyRow + kDy[direction];
    if (c < 0 || r < 0 || c >= g.n || r >= g.n) return false;
    g.cell[g.emptyRow][g.emptyColumn] = g.cell[r][c];
    g.cell[r][c] = 0;
    g.emptyColumn = c;
    g.emptyRow = r;
    return true;
}

namespace {
bool Allowed(const Grid &g, int d, int previous) {
    if (previous >= 0 && d == Reverse(previous)) return false;
    const int c = g.emptyColumn + kDx[d], r = g.emptyRow + kDy[d];
    return c >= 0 && r >= 0 && c < g.n && r < g.n;
}
} // namespace

int Scramble(Grid &g, int *moves, int capacity) {
    int made = 0;
    int previous = -1;
    // A pass ends solved with a chance of at most 3 in 40, so a second pass is rare and a hundredth
    // never comes; past that bound one more move settles it, since every move from the solved grid
    // takes a tile out of its place.
    for (int pass = 0; pass < 100 && (pass == 0 || GridSolved(g)); ++pass) {
        const int count = Random() % 40 + g.n * g.n;
        for (int i = 0; i < count; ++i) {
            int d = Random() % 4;
            // At most two of the four directions are refused (an edge or corner, and the reverse), so
            // a draw is allowed with a chance of one in two or better; the bound only guards the loop.
            for (int tries = 0; tries < 1000 && !Allowed(g, d, previous); ++tries)
                d = Random() % 4;
            for (int k = 0; k < 4 && !Allowed(g, d, previous); ++k)
                d = k;
            if (!MoveEmpty(g, d)) break;
            if (moves && made < capacity) moves[made] = d;
            ++made;
            previous = d;
        }
    }
    for (int d = 0; d < 4 && GridSolved(g); ++d) {
        if (d != Reverse(previous) && MoveEmpty(g, d)) {
            if (moves && made < capacity) moves[made] = d;
            ++made;
            previous = d;
        }
    }
    return made;
}

bool CellAt(const Grid &g, int x, int y, int *column, int *row) {
    if (x < kBoardX || y < kBoardY || x >= kBoardX + kBoardSide || y >= kBoardY + kBoardSide) return false;
    const int s = TileSide(g.n);
    const int c = (x - kBoardX) / s, r = (y - kBoardY) / s;
    // Every grid size divides 420; the guard keeps a cell index on the grid all the same.
    if (c >= g.n || r >= g.n) return false;
    *column = c;
    *row = r;
    return true;
}

int SlideDirection(const Grid &g, int column, int row) {
    if (column < 0 || row < 0 || column >= g.n || row >= g.n || g.cell[row][column] == 0) return -1;
    for (int d = 0; d < 4; ++d)
        if (column + kDx[d] == g.emptyColumn && row + kDy[d] == g.emptyRow) return d;
    return -1;
}

bool Slide(Grid &g, int column, int row) {
    const int d = SlideDirection(g, column, row);
    if (d < 0) return false;
    // The tile moves one way, the empty cell the other.
    return MoveEmpty(g, Reverse(d));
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
