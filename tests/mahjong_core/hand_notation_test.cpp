/*
 * Checks the hand notation: parsing concealed tiles, melds, flowers and the winning tile into a
 * HandSpec, and refusing malformed text with a non-empty message. It also checks loading a parsed
 * hand into a seat, which refuses a hand that does not fit or a seat that does not exist.
 */
#include <gtest/gtest.h>

#include "core_support.h"
#include "mahjong/core/hand_notation.h"

TEST(HandNotation, ReadsTilesMeldsFlowersAndWin) {
    HandSpec parsed;
    std::string error;
    ASSERT_TRUE(
        ParseHand("123m 9p EEC 7z | pong 5s | chow 345m@1 | kong N | ckong 2z | flowers 1f 8f | win 8s", parsed, &error))
        << error;
    // Written order is kept, and 7z spells the same tile as C, so "EEC 7z" reads back as E E C C.
    EXPECT_EQ(TilesText(parsed.hand.data(), static_cast<int>(parsed.hand.size())), "1m 2m 3m 9p E E C C");
    ASSERT_EQ(parsed.melds.size(), 4u);
    EXPECT_EQ(parsed.melds[0], MakeMeld(kMeldPong, MakeTile(2, 4)));
    // The @1 suffix becomes the meld's third argument, the claimed position inside the run that
    // starts at 3m.
    EXPECT_EQ(parsed.melds[1], MakeMeld(kMeldChow, MakeTile(0, 2), 1));
    EXPECT_EQ(parsed.melds[2], MakeMeld(kMeldKong, MakeTile(3, 3)));
    EXPECT_EQ(parsed.melds[3], MakeMeld(kMeldConcealedKong, MakeTile(3, 1)));
    EXPECT_EQ(TilesText(parsed.flowers.data(), 2), "1f 8f");
    EXPECT_EQ(parsed.win, MakeTile(2, 7));
}

TEST(HandNotation, RefusesBadTextWithAMessage) {
    const char *bad[] = {
        "123",            // digits without a suit
        "0m",             // no rank 0
        "8z",             // seven honours only
        "9f",             // eight flowers only
        "12x",            // unknown letter
        "1m | chow 357m", // not a run
        "1m | chow 8m",   // a run cannot start at 8
        "1m | pong 5s6s", // two kinds
        "1m | pong 1f",   // flowers are not melded
        "1m | flowers 1m",
        "1m | win 1m 2m",
        "1m | chow 123m@3",
        "1m | sing 5s",
    };
    for (const char *text : bad) {
        HandSpec parsed;
        std::string error;
        EXPECT_FALSE(ParseHand(text, parsed, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(HandNotation, LoadsASeatAndRefusesOverfullHands) {
    ResetTable(kRuleTaiwan);
    SetSeatHand(2, "123m 456m | pong E | flowers 3f | win 7m");
    // Concealed tiles fill slots from 0, the win tile sits in slot 16, and the slots between stay
    // empty.
    EXPECT_EQ(TilesText(g_seats[2].hand, 17), "1m 2m 3m 4m 5m 6m -- -- -- -- -- -- -- -- -- -- 7m");
    EXPECT_EQ(g_seats[2].melds[0], MakeMeld(kMeldPong, MakeTile(3, 0)));
    EXPECT_EQ(g_seats[2].melds[1], kNoMeld);
    EXPECT_EQ(g_seats[2].flowers[0], MakeTile(4, 2));
    HandSpec parsed = ParseOrFail("11112222333344445m");
    // The text holds seventeen concealed tiles, one more than slots 0-15 can take, so the load
    // fails; seat 4 fails because seats run 0-3.
    EXPECT_FALSE(LoadSeatHand(2, parsed));
    EXPECT_FALSE(LoadSeatHand(4, HandSpec{}));
    // A value that names no tile prints as "?" followed by its hex digits.
    EXPECT_EQ(TileName(0x0150), "?0150");
}
