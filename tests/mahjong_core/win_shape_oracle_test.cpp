// The win-shape and wait tests against an exhaustive search written here, independent of the library:
// every way to cover the lowest remaining kind (as a pong, as the lowest tile of a chow, or as the pair)
// is tried, so no greedy shortcut can hide a fault.
#include <gtest/gtest.h>

#include <random>

#include "core_support.h"
#include "mahjong/core/hand_tests.h"

namespace {

// Finds the lowest kind still held and tries each way to use it up: as a pong, as the lowest tile
// of a chow, or as the pair if one is still owed. Counts are put back after every try, so the
// caller's array comes back unchanged. It succeeds once every count is zero and no pair is owed.
// Example: one each of kinds 0, 1 and 2 plus two of kind 5, with the pair owed: the chow takes
// 0-2, then kind 5 is the pair, so the answer is true.
bool OracleSplit(KindCounts &c, bool pairLeft) {
    int k = 0;
    while (k < kKinds && c[k] == 0)
        ++k;
    if (k == kKinds) return !pairLeft;
    if (c[k] >= 3) {
        c[k] -= 3;
        const bool ok = OracleSplit(c, pairLeft);
        c[k] += 3;
        if (ok) return true;
    }
    // The test k % 9 <= 6 keeps k + 2 inside the same nine-kind suit, and k < 27 keeps chows out
    // of the kinds from 27 up. A kind at index 7 or 8 can only end a chow, never start one.
    if (k < 27 && k % 9 <= 6 && c[k + 1] > 0 && c[k + 2] > 0) {
        --c[k], --c[k + 1], --c[k + 2];
        const bool ok = OracleSplit(c, pairLeft);
        ++c[k], ++c[k + 1], ++c[k + 2];
        if (ok) return true;
    }
    // The recursive call passes false, so at most one pair is ever taken from a hand.
    if (pairLeft && c[k] >= 2) {
        c[k] -= 2;
        const bool ok = OracleSplit(c, false);
        c[k] += 2;
        if (ok) return true;
    }
    return false;
}

// Any count above four is refused before the search, so five copies of a kind never make a win.
// The counts are taken by value, which lets the search change them freely.
bool OracleWin(KindCounts c) {
    for (uint8_t v : c)
        if (v > 4) return false;
    return OracleSplit(c, true);
}

// Asks for sets alone, with no pair. An all-zero vector returns true.
bool OracleSets(KindCounts c) {
    for (uint8_t v : c)
        if (v > 4) return false;
    return OracleSplit(c, false);
}

// A kind held four times does not count toward the seven pairs, so a hand such as 4+2+2+2+2+2
// fails that test. For the other shape, all thirteen listed kinds must be present, and their
// copies must make up all 14 tiles, which leaves exactly one of them doubled and nothing else
// held.
bool OracleSpecial(const KindCounts &c) {
    int total = 0, pairs = 0;
    for (uint8_t v : c) {
        total += v;
        pairs += v == 2;
    }
    if (total != 14) return false;
    if (pairs == 7) return true;
    static const int kOrphans[13] = {0, 8, 9, 17, 18, 26, 27, 28, 29, 30, 31, 32, 33};
    int orphanTiles = 0;
    for (int k : kOrphans) {
        if (c[k] == 0) return false;
        orphanTiles += c[k];
    }
    return orphanTiles == 14;
}

// Calls f(counts) for every vector of n counts (each 0..maxCount, total at most maxTotal) placed at first.
template <class F> void ForEachGroupVector(int first, int n, int maxCount, int maxTotal, F f) {
    KindCounts c{};
    // Fixes the counts one slot at a time, never letting the running total pass maxTotal. Each
    // slot is reset to zero on the way back, so later branches start from zeros.
    std::function<void(int, int)> rec = [&](int i, int total) {
        if (i == n) {
            f(c, total);
            return;
        }
        for (int v = 0; v <= maxCount && total + v <= maxTotal; ++v) {
            c[first + i] = static_cast<uint8_t>(v);
            rec(i + 1, total + v);
        }
        c[first + i] = 0;
    };
    rec(0, 0);
}

} // namespace

TEST(WinShapeOracle, EverySingleSuitVectorAgrees) {
    // A number suit and the honours, every count vector of up to 14 tiles (and counts of 5 up to 11).
    struct Group {
        int first, n;
    };
    // Runs kinds 0-8 as one number suit, then kinds 27-33 as the honours.
    for (Group g : {Group{0, 9}, Group{27, 7}}) {
        long checked = 0;
        ForEachGroupVector(g.first, g.n, 4, 14, [&](const KindCounts &c, int total) {
            // The total mod 3 chooses the check: 2 means a possible win, 0 means sets only (which
            // can never be a win shape), and 1 means a hand one tile short whose waits are listed.
            if (total % 3 == 2) {
                ASSERT_EQ(HandIsWinShape(c) != 0, OracleWin(c)) << "group " << g.first << " total " << total;
            } else if (total % 3 == 0) {
                ASSERT_EQ(HandDecompose(c) != 0, OracleSets(c)) << "group " << g.first;
                ASSERT_EQ(HandIsWinShape(c), 0);
            } else if (total <= 13) {
                // Waits of a one-tile-short hand: kinds that complete it, never a fifth copy.
                const int n = CountsWaits(c);
                std::vector<Tile> expected;
                for (int k = 0; k < kKinds; ++k) {
                    KindCounts plus = c;
                    // A kind already at four copies is skipped, so it is never expected as a wait.
                    if (plus[k] >= 4) continue;
                    ++plus[k];
                    if (OracleWin(plus)) expected.push_back(IndexToTile(k));
                }
                ASSERT_EQ(n, static_cast<int>(expected.size()));
                ASSERT_EQ(ListedTiles(), expected);
            }
            ++checked;
        });
        EXPECT_GT(checked, 10000);
        // A second pass allows counts of five, up to 11 tiles. Any vector holding a five must be
        // refused as a win shape.
        ForEachGroupVector(g.first, g.n, 5, 11, [&](const KindCounts &c, int) {
            bool five = false;
            for (uint8_t v : c)
                five = five || v == 5;
            if (five) {
                ASSERT_EQ(HandIsWinShape(c), 0);
            }
        });
    }
}

namespace {

// A random hand of one rule set: melds, then concealed tiles, from a real set of 136 tiles. Built from
// random sets and a pair, with some tiles swapped for random ones, so wins and near-wins are common.
struct RandomHand {
    std::vector<Meld> melds;
    std::vector<Tile> concealed; // 3n + 2 tiles; the last is the tile tested
};

// Draws from a pool of four copies per kind. When take finds too few copies, or a swap cannot be
// made, the whole hand is thrown away and drawn again.
RandomHand MakeRandomHand(std::mt19937 &rng, int sets) {
    for (;;) {
        int left[kKinds];
        for (int &v : left)
            v = 4;
        RandomHand h;
        auto take = [&](int k, int n) {
            if (left[k] < n) return false;
            left[k] -= n;
            return true;
        };
        // The first meldCount sets become melds and the rest stay concealed, so meldCount runs
        // from 0 to sets.
        const int meldCount = static_cast<int>(rng() % (sets + 1));
        bool ok = true;
        for (int i = 0; i < sets && ok; ++i) {
            const int k = static_cast<int>(rng() % kKinds);
            const int kind = static_cast<int>(rng() % 5); // chow, pong, kong, concealed kong, chow again
            // A chow is chosen only when k can start one; otherwise the set falls through to a
            // pong. Kongs appear only among the melds, while a concealed set of kind 2 or 3
            // becomes three of a kind.
            const bool chow = (kind == 0 || kind == 4) && k < 27 && k % 9 <= 6;
            if (chow) {
                ok = take(k, 1) && take(k + 1, 1) && take(k + 2, 1);
                if (i < meldCount)
                    h.melds.push_back(MakeMeld(kMeldChow, IndexToTile(k)));
                else
                    for (int d = 0; d < 3; ++d)
                        h.concealed.push_back(IndexToTile(k + d));
            } else if (i < meldCount && (kind == 2 || kind == 3)) {
                ok = take(k, 4);
                h.melds.push_back(MakeMeld(kind == 2 ? kMeldKong : kMeldConcealedKong, IndexToTile(k)));
            } else {
                ok = take(k, 3);
                if (i < meldCount)
                    h.melds.push_back(MakeMeld(kMeldPong, IndexToTile(k)));
                else
                    for (int d = 0; d < 3; ++d)
                        h.concealed.push_back(IndexToTile(k));
            }
        }
        const int pair = static_cast<int>(rng() % kKinds);
        ok = ok && take(pair, 2);
        if (!ok) continue;
        h.concealed.push_back(IndexToTile(pair));
        h.concealed.push_back(IndexToTile(pair));
        // Up to two concealed tiles are swapped for random kinds, and each old copy goes back to
        // the pool. This turns many wins into near-wins.
        const int swaps = static_cast<int>(rng() % 3);
        for (int s = 0; s < swaps && ok; ++s) {
            const size_t at = rng() % h.concealed.size();
            const int k = static_cast<int>(rng() % kKinds);
            if (!take(k, 1)) {
                ok = false;
                break;
            }
            ++left[TileToIndex(h.concealed[at])];
            h.concealed[at] = IndexToTile(k);
        }
        if (!ok) continue;
        // The shuffle makes the last concealed tile, which is the tested one, a random member of
        // the hand.
        std::shuffle(h.concealed.begin(), h.concealed.end(), rng);
        return h;
    }
}

} // namespace

TEST(WinShapeOracle, SeededMixedHandsWithMeldsAgreeInBothRuleSets) {
    // The fixed seed repeats the same 40000 hands on every run.
    std::mt19937 rng(20261212);
    for (int rule : {kRuleHongKong, kRuleTaiwan}) {
        ResetTable(rule);
        // Five sets for the Taiwan rules and four for Hong Kong, so a hand holds 17 or 14 tiles
        // with its melds.
        const int sets = rule == kRuleTaiwan ? 5 : 4;
        int wins = 0, waitsChecked = 0;
        for (int iter = 0; iter < 40000; ++iter) {
            const RandomHand h = MakeRandomHand(rng, sets);
            Seat &seat = g_seats[1];
            for (Tile &t : seat.hand)
                t = kNoTile;
            for (Meld &m : seat.melds)
                m = kNoMeld;
            for (size_t i = 0; i < h.melds.size(); ++i)
                seat.melds[i] = h.melds[i];
            const int n = static_cast<int>(h.concealed.size());
            // Every concealed tile but the last goes into the hand; the last is passed as the
            // winning tile.
            for (int i = 0; i + 1 < n; ++i)
                seat.hand[i] = h.concealed[i];
            const Tile tile = h.concealed[n - 1];

            KindCounts counts{};
            for (Tile t : h.concealed)
                ++counts[TileToIndex(t)];
            // The special shapes count only under the Hong Kong rules and only for a hand with no
            // melds.
            const bool special = rule == kRuleHongKong && h.melds.empty() && OracleSpecial(counts);
            const bool expectWin = OracleWin(counts) || special;
            ASSERT_EQ(HandCanWinShape(seat.hand, tile) != 0, expectWin) << TilesText(h.concealed.data(), n);
            wins += expectWin;

            // Waits of the hand without its last tile; held copies include the seat's melds.
            KindCounts held = counts;
            // base is the hand without its tested tile. held also adds each meld's tiles (chow one
            // each of three kinds, pong three, kong four), so a kind whose four copies are all in
            // view is never expected as a wait.
            --held[TileToIndex(tile)];
            KindCounts base = held;
            for (Meld m : h.melds) {
                const int k = TileToIndex(MeldTile(m));
                if (MeldKind(m) == kMeldChow)
                    ++held[k], ++held[k + 1], ++held[k + 2];
                else
                    held[k] += MeldKind(m) == kMeldPong ? 3 : 4;
            }
            std::vector<Tile> expected;
            for (int k = 0; k < kKinds; ++k) {
                if (held[k] >= 4) continue;
                KindCounts plus = base;
                ++plus[k];
                const bool sp = rule == kRuleHongKong && h.melds.empty() && OracleSpecial(plus);
                if (OracleWin(plus) || sp) expected.push_back(IndexToTile(k));
            }
            ASSERT_EQ(HandWaitsAny(seat.hand, 1), static_cast<int>(expected.size())) << TilesText(seat.hand, 16);
            ASSERT_EQ(ListedTiles(), expected) << TilesText(seat.hand, 16);
            // Counts only the hands that have at least one wait.
            waitsChecked += !expected.empty();
        }
        EXPECT_GT(wins, 5000) << "the sample should hold many wins";
        EXPECT_GT(waitsChecked, 5000);
    }
}
