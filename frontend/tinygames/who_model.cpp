/*
 * Deals a one-suit hand with a given number of waits and tracks the round's marks. DealDraw builds
 * random sets and a pair, then removes one tile. WaitsOf tests each of the nine kinds added back
 * with HandIsWinShape. DealHand repeats draws until the waits equal n, else it takes the fixed
 * table.
 */
#include "frontend/tinygames/who_model.h"

#include <cstring>

#include "mahjong/core/hand_tests.h"
#include "mahjong/core/random.h"

namespace who {
namespace {

// One hand per n (1..7) and per size, each with exactly n waits.
constexpr uint8_t kFixed13[kMaxLevel][kKindsInSuit] = {
    {1, 4, 0, 0, 0, 4, 2, 2, 0}, {1, 2, 3, 1, 1, 0, 3, 1, 1}, {2, 2, 2, 0, 1, 1, 1, 3, 1}, {3, 2, 3, 2, 0, 0, 1, 1, 1},
    {1, 3, 3, 2, 1, 3, 0, 0, 0}, {3, 1, 1, 4, 1, 1, 1, 1, 0}, {0, 3, 3, 3, 1, 3, 0, 0, 0},
};
constexpr uint8_t kFixed16[kMaxLevel][kKindsInSuit] = {
    {2, 4, 0, 1, 1, 3, 3, 2, 0}, {2, 1, 1, 0, 3, 0, 3, 3, 3}, {1, 3, 4, 2, 3, 0, 1, 1, 1}, {1, 1, 2, 2, 1, 3, 2, 2, 2},
    {0, 0, 4, 2, 3, 2, 3, 2, 0}, {0, 1, 1, 4, 2, 2, 3, 2, 1}, {3, 3, 4, 2, 2, 1, 1, 0, 0},
};

} // namespace

int WaitsOf(const uint8_t (&counts)[kKindsInSuit], bool (&wait)[kKindsInSuit]) {
    int n = 0;
    for (int k = 0; k < kKindsInSuit; ++k) {
        // A fresh zeroed copy per kind, so each test adds just the one tile of kind k.
        KindCounts all{};
        for (int i = 0; i < kKindsInSuit; ++i)
            all[i] = counts[i];
        all[k] = static_cast<uint8_t>(all[k] + 1);
        wait[k] = HandIsWinShape(all) != 0;
        n += wait[k];
    }
    return n;
}

void DealDraw(int sets, Deal &deal) {
    deal = Deal{};
    deal.sets = sets;
    bool tooMany = true;
    // A kind over four comes up in a minority of draws; the bound only guards the loop.
    for (int tries = 0; tries < 10000 && tooMany; ++tries) {
        std::memset(deal.counts, 0, sizeof deal.counts);
        for (int s = 0; s < sets; ++s) {
            // Runs come with chance (sets - 1) / sets, 3 in 4 for four sets; a start of 0..6 keeps
            // k + 2 inside the nine kinds.
            if (Random() % sets != 0) {
                const int k = Random() % 7;
                ++deal.counts[k];
                ++deal.counts[k + 1];
                ++deal.counts[k + 2];
            } else {
                deal.counts[Random() % 9] += 3;
            }
        }
        // The pair makes sets * 3 + 2 tiles, 14 or 17, before one is removed.
        deal.counts[Random() % 9] += 2;
        tooMany = false;
        for (uint8_t c : deal.counts)
            tooMany = tooMany || c > 4;
    }
    // Picks a kind to remove at random. The scan after it falls back to the first nonzero kind,
    // which exists since the hand holds 14 or 17 tiles.
    int k = Random() % 9;
    for (int tries = 0; tries < 10000 && deal.counts[k] == 0; ++tries)
        k = Random() % 9;
    for (int i = 0; i < kKindsInSuit && deal.counts[k] == 0; ++i)
        k = i;
    --deal.counts[k];
    deal.waits = WaitsOf(deal.counts, deal.wait);
}

Deal FixedHand(int n, int sets) {
    Deal deal{};
    deal.sets = sets;
    std::memcpy(deal.counts, (sets == 5 ? kFixed16 : kFixed13)[n - 1], sizeof deal.counts);
    deal.waits = WaitsOf(deal.counts, deal.wait);
    deal.fallback = true;
    return deal;
}

Deal DealHand(int n, int sets) {
    Deal deal{};
    for (int attempt = 0; attempt < kDealAttempts; ++attempt) {
        DealDraw(sets, deal);
        if (deal.waits == n) return deal;
    }
    return FixedHand(n, sets);
}

int HandSlots(const Deal &deal, int suit, Tile (&slots)[17]) {
    int n = 0;
    for (Tile &t : slots)
        t = kNoTile;
    // Kinds go in ascending order: counts {2, 0, 0, 1, ...} give kinds 0, 0, 3.
    for (int k = 0; k < kKindsInSuit; ++k)
        for (int c = 0; c < deal.counts[k] && n < 17; ++c)
            slots[n++] = MakeTile(suit, k);
    return n;
}

void MarksOffer(Marks &m) {
    for (uint8_t &s : m.state)
        s = kOffered;
    m.marked = 0;
}

bool MarksToggle(Marks &m, int k, int n) {
    if (k < 0 || k >= kKindsInSuit || m.state[k] == kNotOffered) return false;
    if (m.state[k] == kMarked) {
        m.state[k] = kOffered;
        --m.marked;
        return true;
    }
    // With n = 2 and two marked, a third click returns false and the screen plays no blip.
    if (m.marked >= n) return false;
    m.state[k] = kMarked;
    ++m.marked;
    return true;
}

bool MarksCorrect(const Marks &m, const Deal &deal) {
    for (int k = 0; k < kKindsInSuit; ++k)
        if ((m.state[k] == kMarked) != deal.wait[k]) return false;
    return true;
}

} // namespace who
