/*
 * Holds the stone rules on plain arrays, without engine calls. The model functions move the
 * falling column, placed by the column and the row of its top stone, over the well, and write it
 * into the well on landing. The clear-pass functions act on the well alone: MarkClears finds the
 * threes into a Marks grid, RemoveMarked empties them, GravityRow and Gravity drop the stones, and
 * ClearPass loops these steps. The column and the preview hold kinds 0..6, while the well stores
 * kind + 1, so that 0 means empty.
 */
#include "frontend/tinygames/stone_model.h"

#include <cstring>
#include <initializer_list>

#include "mahjong/core/random.h"

namespace stone {
namespace {

// Each stone is Random() % 7, giving kinds 0..6.
void DrawColumn(uint8_t (&kinds)[3]) {
    for (uint8_t &k : kinds)
        k = static_cast<uint8_t>(Random() % kKinds);
}

bool Inside(int r, int c) { return r >= 0 && r < kRows && c >= 0 && c < kColumns; }

// Marks a three and, on the sides across its line (dr, dc), each neighbour of the same kind.
void MarkThree(const uint8_t (&well)[kRows][kColumns], Marks &marks, int r, int c, int dr, int dc, int sr, int sc) {
    // The three's own cells are inside the well by the callers' checks; only the side neighbours
    // need Inside. Diagonal calls pass sr = sc = 0, so they mark no neighbours. For example, with
    // a 3 in row 5, columns 2..4, and another 3 at row 4, column 3, that fourth stone is marked
    // too.
    const uint8_t k = well[r][c];
    for (int i = -1; i <= 1; ++i) {
        const int rr = r + i * dr, cc = c + i * dc;
        marks[rr][cc] = 1;
        for (int side : {-1, 1}) {
            const int nr = rr + side * sr, nc = cc + side * sc;
            if ((sr || sc) && Inside(nr, nc) && well[nr][nc] == k) marks[nr][nc] = 1;
        }
    }
}

} // namespace

void ModelStart(Model &m) {
    // Zeroes the well, the level, the chain counter and the score together.
    std::memset(&m, 0, sizeof m);
    DrawColumn(m.column);
    DrawColumn(m.next);
    m.x = kStartX;
    m.y = 0;
    m.falling = true;
}

// Row y + 3 is the one just under the bottom stone; at y = 13 it is 16, off the well, so the
// column cannot fall.
bool CanFall(const Model &m) { return m.y + 3 < kRows && m.well[m.y + 3][m.x] == 0; }

bool MoveSideways(Model &m, int dx) {
    const int nx = m.x + dx;
    if (nx < 0 || nx >= kColumns) return false;
    // All three rows that the column spans must be free in the new column.
    for (int i = 0; i < 3; ++i)
        if (m.well[m.y + i][nx] != 0) return false;
    m.x = nx;
    return true;
}

void Cycle(Model &m) {
    // {a, b, c} becomes {c, a, b}.
    const uint8_t bottom = m.column[2];
    m.column[2] = m.column[1];
    m.column[1] = m.column[0];
    m.column[0] = bottom;
}

void Land(Model &m) {
    for (int i = 0; i < 3; ++i)
        m.well[m.y + i][m.x] = static_cast<uint8_t>(m.column[i] + 1);
    m.falling = false;
}

int MarkClears(const uint8_t (&well)[kRows][kColumns], Marks &marks) {
    std::memset(marks, 0, sizeof(Marks));
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const uint8_t k = well[r][c];
            if (k == 0) continue;
            // Each stone is tested as the middle of a three, so both its neighbours must lie
            // inside. A run of four is found from two middles, but the 0/1 marks count each cell
            // once.
            const bool inRow = c >= 1 && c <= kColumns - 2;
            const bool inColumn = r >= 1 && r <= kRows - 2;
            if (inRow && well[r][c - 1] == k && well[r][c + 1] == k) MarkThree(well, marks, r, c, 0, 1, 1, 0);
            if (inColumn && well[r - 1][c] == k && well[r + 1][c] == k) MarkThree(well, marks, r, c, 1, 0, 0, 1);
            if (inRow && inColumn) {
                // The two diagonals: top-left to bottom-right, then bottom-left to top-right.
                if (well[r - 1][c - 1] == k && well[r + 1][c + 1] == k) MarkThree(well, marks, r, c, 1, 1, 0, 0);
                if (well[r + 1][c - 1] == k && well[r - 1][c + 1] == k) MarkThree(well, marks, r, c, -1, 1, 0, 0);
            }
        }
    }
    int n = 0;
    for (auto &row : marks)
        for (uint8_t v : row)
            n += v;
    return n;
}

void RemoveMarked(uint8_t (&well)[kRows][kColumns], const Marks &marks) {
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            if (marks[r][c]) well[r][c] = 0;
}

bool GravityRow(uint8_t (&well)[kRows][kColumns], int row) {
    bool moved = false;
    for (int c = 0; c < kColumns; ++c) {
        // For each empty cell with any stone above it, rows 0..row of that column shift down one
        // and row 0 empties. For example, a stone at row 3 over empty rows 4 and 5 reaches row 4
        // after one look at row 5, and row 5 after the next.
        if (well[row][c] != 0) continue;
        bool above = false;
        for (int r = row - 1; r >= 0; --r)
            above = above || well[r][c] != 0;
        if (!above) continue;
        for (int r = row; r > 0; --r)
            well[r][c] = well[r - 1][c];
        well[0][c] = 0;
        moved = true;
    }
    return moved;
}

bool Gravity(uint8_t (&well)[kRows][kColumns]) {
    bool any = false;
    for (int row = kRows - 1; row >= 1; --row) {
        // Each look moves every column's stones one row at most; a column of the well holds 16 rows.
        for (int look = 0; look < kRows && GravityRow(well, row); ++look)
            any = true;
    }
    return any;
}

int ClearPass(uint8_t (&well)[kRows][kColumns]) {
    int chain = 0;
    Marks marks;
    // Every round empties at least three cells of a well of 128, so the pass ends.
    while (chain <= kRows * kColumns && MarkClears(well, marks) > 0) {
        RemoveMarked(well, marks);
        ++chain;
        // If nothing fell, no new three can form among the stones left, so the pass ends.
        if (!Gravity(well)) break;
    }
    return chain;
}

bool BookChain(Model &m, int c) {
    // For example, a counter of 8 plus c = 3 gives 11: the counter goes back to 0 and the level
    // rises. Chain 2 scores 8 * 255 = 2040.
    if (c <= 0) return false;
    m.score += ChainScore(c);
    m.chainCounter += c;
    // The counter can pass 10 in one step (9 + 2): it still starts again.
    if (m.chainCounter < kChainsPerLevel) return false;
    m.chainCounter = 0;
    // At level 9 the counter still starts again, but the level stays.
    if (m.level >= kLevels - 1) return false;
    ++m.level;
    return true;
}

bool NextColumn(Model &m) {
    // The preview is copied before the new preview is drawn. The position and `falling` are set
    // even when the entry is blocked.
    std::memcpy(m.column, m.next, sizeof m.column);
    DrawColumn(m.next);
    m.x = kStartX;
    m.y = 0;
    m.falling = true;
    for (int i = 0; i < 3; ++i)
        if (m.well[i][kStartX] != 0) return false;
    return true;
}

} // namespace stone
