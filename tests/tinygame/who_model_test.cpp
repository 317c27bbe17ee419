// The who game's model: the deal has exactly n waits for every n and both hand sizes, never more than
// four of a kind and the right number of tiles; it ends for every n; the waits agree with a decomposer
// of our own; the marks and the check.
#include <gtest/gtest.h>

#include <array>

#include "frontend/tinygames/who_model.h"
#include "mahjong/core/random.h"

namespace {

// One suit: can the counts split into sets and one pair? Plain recursion, independent of the game's.
bool Complete(std::array<int, 9> c, bool pairLeft) {
    int i = 0;
    while (i < 9 && c[i] == 0)
        ++i;
    if (i == 9) return !pairLeft;
    if (c[i] >= 3) {
        auto d = c;
        d[i] -= 3;
        if (Complete(d, pairLeft)) return true;
    }
    if (pairLeft && c[i] >= 2) {
        auto d = c;
        d[i] -= 2;
        if (Complete(d, false)) return true;
    }
    if (i <= 6 && c[i + 1] && c[i + 2]) {
        auto d = c;
        --d[i], --d[i + 1], --d[i + 2];
        if (Complete(d, pairLeft)) return true;
    }
    return false;
}

TEST(WhoModel, EveryDealHasExactlyNWaitsAndEndsForEveryN) {
    for (int sets : {4, 5}) {
        for (int n = 1; n <= who::kMaxLevel; ++n) {
            for (uint32_t seed = 1; seed <= 12; ++seed) {
                RandomSeed(seed * 31 + n);
                const who::Deal d = who::DealHand(n, sets);
                ASSERT_EQ(d.waits, n);
                ASSERT_FALSE(d.fallback) << "random draws found a hand (sets " << sets << ", n " << n << ")";
                int tiles = 0;
                std::array<int, 9> counts{};
                for (int k = 0; k < 9; ++k) {
                    ASSERT_LE(d.counts[k], 4);
                    tiles += d.counts[k];
                    counts[k] = d.counts[k];
                }
                ASSERT_EQ(tiles, who::HandTiles(sets));
                for (int k = 0; k < 9; ++k) {
                    auto plus = counts;
                    ++plus[k];
                    ASSERT_EQ(d.wait[k], plus[k] <= 4 && Complete(plus, true)) << "kind " << k;
                }
            }
            // The fixed hands that end a run of unlucky draws have n waits as well.
            const who::Deal fixed = who::FixedHand(n, sets);
            EXPECT_EQ(fixed.waits, n) << "sets " << sets;
            int tiles = 0;
            for (uint8_t c : fixed.counts)
                tiles += c;
            EXPECT_EQ(tiles, who::HandTiles(sets));
        }
    }
}

TEST(WhoModel, HandSlotsAreSortedTilesOfTheSuit) {
    RandomSeed(11);
    const who::Deal d = who::DealHand(3, 5);
    Tile slots[17];
    ASSERT_EQ(who::HandSlots(d, 2, slots), 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(TileSuit(slots[i]), 2);
        if (i > 0) {
            EXPECT_LE(slots[i - 1], slots[i]);
        }
    }
    EXPECT_EQ(slots[16], kNoTile);
}

TEST(WhoModel, MarksAreLimitedToNAndTheCheckIsExactSetEquality) {
    who::Deal d{};
    d.wait[2] = d.wait[5] = true;
    d.waits = 2;
    who::Marks m;
    who::MarksOffer(m);
    EXPECT_TRUE(who::MarksToggle(m, 2, 2));
    EXPECT_TRUE(who::MarksToggle(m, 4, 2));
    EXPECT_FALSE(who::MarksToggle(m, 5, 2)) << "n marks already";
    EXPECT_EQ(m.marked, 2);
    EXPECT_FALSE(who::MarksCorrect(m, d));
    EXPECT_TRUE(who::MarksToggle(m, 4, 2)) << "a marked one is freed";
    EXPECT_TRUE(who::MarksToggle(m, 5, 2));
    EXPECT_TRUE(who::MarksCorrect(m, d));
    EXPECT_FALSE(who::MarksToggle(m, 9, 2));
    who::Marks one;
    who::MarksOffer(one);
    EXPECT_TRUE(who::MarksToggle(one, 0, 1));
    EXPECT_FALSE(who::MarksToggle(one, 1, 1)) << "with n = 1 only one mark";
    EXPECT_EQ(who::RoundNumber(1, 0), 1);
    EXPECT_EQ(who::RoundNumber(7, 2), 21);
    EXPECT_EQ(40 * who::PointsPerUnit(7), 13720);
    EXPECT_EQ(who::SetsOfRuleSet(1), 5);
    EXPECT_EQ(who::SetsOfRuleSet(0), 4);
}

} // namespace
