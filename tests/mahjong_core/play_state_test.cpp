/*
 * Checks small table rules and the core's random and fatal paths. Each test resets the shared
 * table or generator state it reads. The tests cover where a flower lands in a seat's list and
 * when a ready counts as early. They also check that the game generator repeats a fixed sequence
 * from seed 1, unmoved by the second stream, and that a broken invariant exits with code 3.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core_support.h"
#include "mahjong/core/core_fatal.h"
#include "mahjong/core/random.h"
#include "mahjong/core/wall.h"

TEST(Records, FlowerAddFillsTheFirstEmptySlotAndKeepsAFullList) {
    Tile flowers[kFlowerSlots];
    for (Tile &t : flowers)
        t = kNoTile;
    flowers[1] = MakeTile(4, 6);
    // Slot 0 is empty, so the flower goes there; slot 1 is already taken, so the next lands in
    // slot 2.
    EXPECT_EQ(FlowerAdd(flowers, MakeTile(4, 0)), 0);
    EXPECT_EQ(FlowerAdd(flowers, MakeTile(4, 1)), 2);
    for (int i = 3; i < kFlowerSlots; ++i)
        FlowerAdd(flowers, MakeTile(4, 2));
    const std::vector<Tile> full(flowers, flowers + kFlowerSlots);
    // With every slot filled, the add returns kFlowerSlots and leaves the list as it was.
    EXPECT_EQ(FlowerAdd(flowers, MakeTile(4, 7)), kFlowerSlots);
    EXPECT_EQ(std::vector<Tile>(flowers, flowers + kFlowerSlots), full);
}

TEST(Records, EarlyReadyOnlyOnTheFirstDiscardOfAnUnbrokenFirstGoRound) {
    struct Case {
        const char *what;
        int firstGoRound;
        int riverCount;
        Meld claim; // a meld somewhere at the table
        bool early;
    };
    const Case cases[] = {
        {"first discard, nothing claimed", 1, 1, kNoMeld, true},
        {"a concealed kong is no claim", 1, 1, MakeMeld(kMeldConcealedKong, MakeTile(0, 0)), true},
        {"second discard", 1, 2, kNoMeld, false},
        {"a discard already passed unclaimed", 0, 1, kNoMeld, false},
        {"someone claimed a pong", 1, 1, MakeMeld(kMeldPong, MakeTile(0, 0)), false},
    };
    for (const Case &c : cases) {
        ResetTable(kRuleTaiwan);
        g_play.firstGoRound = c.firstGoRound;
        g_seats[2].riverCount = static_cast<uint8_t>(c.riverCount);
        // A meld on seat 3 stands for a claim anywhere at the table while seat 2 declares.
        g_seats[3].melds[0] = c.claim;
        EXPECT_EQ(IsEarlyReady(2), c.early) << c.what;
    }
    // Seats outside 0 to 3 are never early.
    EXPECT_FALSE(IsEarlyReady(-1));
    EXPECT_FALSE(IsEarlyReady(4));
}

TEST(Records, TheGeneratorRepeatsTheClassicSequence) {
    RandomSeed(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int v : expected)
        EXPECT_EQ(Random(), v);
    // With the seed fixed at 1, a reseed returns 1 and the sequence starts over at 41.
    RandomFixSeed(true, 1);
    EXPECT_EQ(RandomReseed(), 1);
    EXPECT_EQ(Random(), 41);
    RandomFixSeed(false, 0);
    // The presentation stream does not move the game stream.
    RandomSeed(1);
    RandomSeed2(5);
    Random2();
    EXPECT_EQ(Random(), 41);
}

TEST(CoreFatalDeathTest, ABrokenInvariantEndsTheRunWithCodeThree) {
    // The threadsafe style runs each death test in a freshly started copy of the test binary.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CoreFatal("table %d broken", 7), ::testing::ExitedWithCode(3), "table 7 broken");
    EXPECT_EXIT(WallGetSuit(9), ::testing::ExitedWithCode(3), "no suit 9");
}
