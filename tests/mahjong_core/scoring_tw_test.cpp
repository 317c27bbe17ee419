#include <gtest/gtest.h>

#include <cstring>

#include "core_support.h"
#include "mahjong/core/hand_tests.h"
#include "mahjong/core/scoring.h"
#include "platform/text/big5.h"

TEST(ScoringTaiwan, PatternsAndTheirInteractions) {
    const char *plain = "123m 456m 789p 234s 67s 55p | win 8s"; // two-sided wait, all chows
    const ScoreCase cases[] = {
        {"single wait on the pair clears all chows", "123m 456m 789p 234s 678s 5p | win 5p", {}, {{2, 1}, {33, 1}}, 2},
        {"all chows on a two-sided wait", plain, {}, {{2, 1}, {18, 1}}, 3},
        {"dealer with two continuations: 2v-1", plain, {.winner = 0, .continuation = 2}, {{0, 3}, {2, 1}, {18, 1}}, 8},
        {"the dealer discarded", plain, {.discarder = 0, .continuation = 1}, {{0, 2}, {2, 1}, {18, 1}}, 6},
        {"self-drawn concealed: row 3 alone, no all chows", plain, {.self = true}, {{0, 1}, {3, 1}}, 4},
        {"last tile", plain, {.self = true, .tilesLeft = 0}, {{0, 1}, {3, 1}, {16, 1}}, 5},
        {"not the last tile yet", plain, {.self = true, .tilesLeft = 1}, {{0, 1}, {3, 1}}, 4},
        {"kong replacement", plain, {.self = true, .replacement = 1}, {{0, 1}, {3, 1}, {17, 1}}, 5},
        {"own flower: one point, and no all chows",
         "123m 456m 789p 234s 67s 55p | flowers 2f 3f | win 8s",
         {},
         {{2, 1}, {6, 1}},
         2},
        {"a full flower set replaces its own-wind point",
         "123m 456m 789p 234s 67s 55p | flowers 1f 2f 3f 4f | win 8s",
         {},
         {{2, 1}, {7, 1}},
         3},
        {"full set plus the other own flower",
         "123m 456m 789p 234s 67s 55p | flowers 1f 2f 3f 4f 6f | win 8s",
         {},
         {{2, 1}, {6, 1}, {7, 1}},
         4},
        {"East round, East seat: round wind counts 2, seat wind 0",
         "EEE 123m 456m 789p 234s 5p | win 5p",
         {.winner = 2, .discarder = 3, .wind = 0},
         {{2, 1}, {4, 1}, {5, 1}, {33, 1}},
         4},
        {"three dragon pongs: only big three",
         "PPP FFF CCC 123m 456p 9s | win 9s",
         {},
         {{2, 1}, {15, 1}, {19, 1}, {33, 1}},
         12},
        {"two dragon pongs and the third as pair: only small three",
         "PPP FFF C 123m 456p 789s | win C",
         {},
         {{2, 1}, {14, 1}, {33, 1}},
         6},
        {"five concealed pongs and a white pong",
         "111m 222p 333s 777m PPP 5p | win 5p",
         {},
         {{2, 1}, {11, 1}, {21, 1}, {22, 1}, {33, 1}},
         15},
        {"a red pong", "CCC 123m 456p 789s 111s 5p | win 5p", {}, {{2, 1}, {13, 1}, {33, 1}}, 3},
        {"open hand self-drawn: self-draw alone",
         "456m 789p 234s 67s 55p | chow 123m | win 8s",
         {.self = true},
         {{0, 1}, {1, 1}},
         2},
        {"the other full flower set",
         "123m 456m 789p 234s 67s 55p | flowers 5f 6f 7f 8f | win 8s",
         {},
         {{2, 1}, {8, 1}},
         3},
        {"a green pong", "FFF 123m 456p 789s 111s 5p | win 5p", {}, {{2, 1}, {12, 1}, {33, 1}}, 3},
        {"four wind pongs clear the wind rows",
         "EEE SSS WWW NNN 123m 5p | win 5p",
         {},
         {{2, 1}, {20, 1}, {28, 1}, {33, 1}},
         23},
        {"three wind pongs and a pair", "EEE SSS WWW NN 123m 45p | win 6p", {}, {{2, 1}, {19, 1}, {27, 1}}, 11},
        {"honours only is one group",
         "EEE SSS WWW PPP FFF C | win C",
         {},
         {{2, 1}, {4, 1}, {5, 2}, {14, 1}, {21, 1}, {22, 1}, {24, 1}, {33, 1}},
         28},
        {"one suit with honours", "111m 234m 567m 789m EEE C | win C", {}, {{2, 1}, {4, 1}, {25, 1}, {33, 1}}, 7},
        {"all pongs with three concealed",
         "111m 999p 555s E | pong 2p | pong 3s | win E",
         {},
         {{19, 1}, {22, 1}, {33, 1}},
         7},
        {"won on the pong's tile: that pong is not concealed",
         "111m 999p 55s EE | pong 2p | pong 3s | win 5s",
         {},
         {{22, 1}},
         4},
        {"all melded never scores single wait",
         "5p | chow 123m | chow 456m | chow 789p | chow 234s | pong N | win 5p",
         {},
         {{23, 1}},
         2},
        {"four kongs",
         "5p | kong 1m | kong 2m | ckong 3m | kong E | pong 9s | win 5p",
         {},
         {{4, 1}, {22, 1}, {23, 1}, {26, 1}},
         15},
        {"melded pongs of 1m 2m 3m are not chows", "456p 78p 55s | pong 1m | pong 2m | pong 3m | win 9p", {}, {}, 0},
        {"concealed 111222333 still reads as chows",
         "111222333m 456p 78p 55s | win 9p",
         {},
         {{2, 1}, {18, 1}, {19, 1}},
         5},
        {"heavenly win", plain, {.winner = 0, .self = true, .firstGoRound = 1}, {{0, 1}, {3, 1}, {29, 1}}, 28},
        {"earthly win", plain, {.self = true, .firstGoRound = 1}, {{0, 1}, {3, 1}, {30, 1}}, 20},
        {"ready in the first go-round",
         plain,
         {.firstGoRound = 1, .ready = 1},
         {{2, 1}, {18, 1}, {30, 1}, {32, 1}},
         23},
        {"ready declared on the first discard scores later",
         plain,
         {.ready = 1, .earlyReady = 1},
         {{2, 1}, {18, 1}, {32, 1}},
         7},
        {"a late ready scores nothing", plain, {.ready = 1}, {{2, 1}, {18, 1}}, 3},
        {"dealer's early ready",
         plain,
         {.winner = 0, .ready = 1, .earlyReady = 1},
         {{0, 1}, {2, 1}, {18, 1}, {31, 1}},
         12},
    };
    for (const ScoreCase &c : cases)
        ExpectScore(c);
}

TEST(ScoringTaiwan, TablePointsAndTrials) {
    ResetTable(kRuleTaiwan);
    EXPECT_EQ(ScoreCountTw(), 36);
    EXPECT_EQ(ScoreValueTw(28), 16);
    EXPECT_EQ(ScoreValueTw(36), 0);
    EXPECT_EQ(ScoreValueTw(-1), 0);
    EXPECT_STREQ(ScoreNameTw(36), "");
    EXPECT_EQ(std::string(ScoreNameTw(0)), std::string(mjtext::Big5("莊家")) + "    ");
    EXPECT_EQ(std::string(ScoreNameTw(10)), std::string(mjtext::Big5("七搶一")) + "  ");
    EXPECT_EQ(mjtext::Big5ToUtf8(ScoreNameTw(3)), "門清自摸");
    int tai = 0;
    for (int i = 0; i < 36; ++i) {
        EXPECT_EQ(std::strlen(ScoreNameTw(i)), 8u) << i;
        EXPECT_EQ(std::strchr(ScoreNameTw(i), '?'), nullptr) << i;
        tai += ScoreValueTw(i);
    }
    EXPECT_EQ(tai, 166);

    // Points of the dealer row by continuation.
    for (auto [flag, points] : {std::pair{1, 1}, {2, 3}, {3, 5}, {11, 21}}) {
        PatternFlags[0] = static_cast<uint8_t>(flag);
        EXPECT_EQ(ScorePoints(0), points) << flag;
    }

    // A trial scores the named seat and puts back the hand result and slot 16.
    SetSeatHand(1, "123m 456m 789p 234s 67s 55p | win 1m");
    g_play.handResult = kHandRunning;
    g_play.currentSeat = 2;
    ScoreTrial(1, MakeTile(2, 7));
    EXPECT_EQ(ScoreTotal(), 3);
    EXPECT_EQ(g_play.handResult, kHandRunning);
    EXPECT_EQ(g_seats[1].hand[kDrawnSlot], MakeTile(0, 0));
    EXPECT_EQ(ScoreRecordSwitch(), 1);
    // With no winner nothing is scored.
    ScoreHand();
    EXPECT_EQ(ScoreTotal(), 0);
}
