/*
 * Checks Taiwan-rule scoring in two ways. The first test runs a table of ScoreCase rows through
 * ExpectScore, which is defined in core_support. Each row names a hand, the situation fields it
 * overrides, the pattern rows with their counts, and the total tai. The second test checks the
 * pattern table itself: its size, values, padded Big5 names and the dealer-continuation formula.
 * It also checks that ScoreTrial scores a seat and then puts back the game state it touched.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core_support.h"
#include "mahjong/core/hand_tests.h"
#include "mahjong/core/scoring.h"
#include "platform/text/big5.h"

// Most rows share one hand and change one situation field, so any change in a total comes from
// that field. Rows without a dealer entry show that the default winner is not seat 0.
TEST(ScoringTaiwan, PatternsAndTheirInteractions) {
    // 67s waits on 5s or 8s, so winning on 8s is two-sided and does not score single wait. Later
    // rows reuse this hand with different situation fields.
    const char *plain = "123m 456m 789p 234s 67s 55p | win 8s"; // two-sided wait, all chows
    // Totals expose the row values when combined with the 2v-1 dealer rule checked below. With
    // continuation 2 the dealer flag is 3, giving 5 points; adding concealed and all chows (3
    // together) gives 8. A discarding dealer with continuation 1 gives flag 2, 3 points and a
    // total of 6. Self-drawn gives the dealer row 1 as payer, so concealed self-drawn alone is
    // worth 3 of the 4.
    const ScoreCase cases[] = {
        {"single wait on the pair clears all chows",
         "123m 456m 789p 234s 678s 5p | win 5p",
         {},
         {{kTwConcealed, 1}, {kTwSingleWait, 1}},
         2},
        {"all chows on a two-sided wait", plain, {}, {{kTwConcealed, 1}, {kTwAllChows, 1}}, 3},
        {"dealer with two continuations: 2v-1",
         plain,
         {.winner = 0, .continuation = 2},
         {{kTwDealer, 3}, {kTwConcealed, 1}, {kTwAllChows, 1}},
         8},
        {"the dealer discarded",
         plain,
         {.discarder = 0, .continuation = 1},
         {{kTwDealer, 2}, {kTwConcealed, 1}, {kTwAllChows, 1}},
         6},
        {"self-drawn concealed: the combined row alone, no all chows",
         plain,
         {.self = true},
         {{kTwDealer, 1}, {kTwConcealedSelfDrawn, 1}},
         4},
        {"last tile",
         plain,
         {.self = true, .tilesLeft = 0},
         {{kTwDealer, 1}, {kTwConcealedSelfDrawn, 1}, {kTwLastTile, 1}},
         5},
        {"not the last tile yet",
         plain,
         {.self = true, .tilesLeft = 1},
         {{kTwDealer, 1}, {kTwConcealedSelfDrawn, 1}},
         4},
        {"kong replacement",
         plain,
         {.self = true, .replacement = 1},
         {{kTwDealer, 1}, {kTwConcealedSelfDrawn, 1}, {kTwKongReplacement, 1}},
         5},
        {"own flower: one point, and no all chows",
         "123m 456m 789p 234s 67s 55p | flowers 2f 3f | win 8s",
         {},
         {{kTwConcealed, 1}, {kTwOwnFlowers, 1}},
         2},
        {"a full flower set replaces its own-wind point",
         "123m 456m 789p 234s 67s 55p | flowers 1f 2f 3f 4f | win 8s",
         {},
         {{kTwConcealed, 1}, {kTwFourFlowers, 1}},
         3},
        {"full set plus the other own flower",
         "123m 456m 789p 234s 67s 55p | flowers 1f 2f 3f 4f 6f | win 8s",
         {},
         {{kTwConcealed, 1}, {kTwOwnFlowers, 1}, {kTwFourFlowers, 1}},
         4},
        {"East round, East seat: round wind counts 2, seat wind 0",
         "EEE 123m 456m 789p 234s 5p | win 5p",
         {.winner = 2, .discarder = 3, .wind = 0},
         {{kTwConcealed, 1}, {kTwRoundWind, 1}, {kTwSeatWind, 1}, {kTwSingleWait, 1}},
         4},
        {"three dragon pongs: only big three",
         "PPP FFF CCC 123m 456p 9s | win 9s",
         {},
         {{kTwConcealed, 1}, {kTwBigThreeDragons, 1}, {kTwThreeConcealedPongs, 1}, {kTwSingleWait, 1}},
         12},
        {"two dragon pongs and the third as pair: only small three",
         "PPP FFF C 123m 456p 789s | win C",
         {},
         {{kTwConcealed, 1}, {kTwLittleThreeDragons, 1}, {kTwSingleWait, 1}},
         6},
        {"five concealed pongs and a white pong",
         "111m 222p 333s 777m PPP 5p | win 5p",
         {},
         {{kTwConcealed, 1}, {kTwWhiteDragon, 1}, {kTwFiveConcealedPongs, 1}, {kTwAllPongs, 1}, {kTwSingleWait, 1}},
         15},
        {"a red pong",
         "CCC 123m 456p 789s 111s 5p | win 5p",
         {},
         {{kTwConcealed, 1}, {kTwRedDragon, 1}, {kTwSingleWait, 1}},
         3},
        {"open hand self-drawn: self-draw alone",
         "456m 789p 234s 67s 55p | chow 123m | win 8s",
         {.self = true},
         {{kTwDealer, 1}, {kTwSelfDrawn, 1}},
         2},
        {"the other full flower set",
         "123m 456m 789p 234s 67s 55p | flowers 5f 6f 7f 8f | win 8s",
         {},
         {{kTwConcealed, 1}, {kTwFourSeasons, 1}},
         3},
        {"a green pong",
         "FFF 123m 456p 789s 111s 5p | win 5p",
         {},
         {{kTwConcealed, 1}, {kTwGreenDragon, 1}, {kTwSingleWait, 1}},
         3},
        {"four wind pongs clear the wind rows",
         "EEE SSS WWW NNN 123m 5p | win 5p",
         {},
         {{kTwConcealed, 1}, {kTwFourConcealedPongs, 1}, {kTwBigFourWinds, 1}, {kTwSingleWait, 1}},
         23},
        {"three wind pongs and a pair",
         "EEE SSS WWW NN 123m 45p | win 6p",
         {},
         {{kTwConcealed, 1}, {kTwThreeConcealedPongs, 1}, {kTwLittleFourWinds, 1}},
         11},
        {"honours only is one group",
         "EEE SSS WWW PPP FFF C | win C",
         {},
         {{kTwConcealed, 1},
          {kTwRoundWind, 1},
          {kTwSeatWind, 2},
          {kTwLittleThreeDragons, 1},
          {kTwFiveConcealedPongs, 1},
          {kTwAllPongs, 1},
          {kTwOneSuit, 1},
          {kTwSingleWait, 1}},
         28},
        {"one suit with honours",
         "111m 234m 567m 789m EEE C | win C",
         {},
         {{kTwConcealed, 1}, {kTwRoundWind, 1}, {kTwOneSuitWithHonours, 1}, {kTwSingleWait, 1}},
         7},
        {"all pongs with three concealed",
         "111m 999p 555s E | pong 2p | pong 3s | win E",
         {},
         {{kTwThreeConcealedPongs, 1}, {kTwAllPongs, 1}, {kTwSingleWait, 1}},
         7},
        {"won on the pong's tile: that pong is not concealed",
         "111m 999p 55s EE | pong 2p | pong 3s | win 5s",
         {},
         {{kTwAllPongs, 1}},
         4},
        {"all melded never scores single wait",
         "5p | chow 123m | chow 456m | chow 789p | chow 234s | pong N | win 5p",
         {},
         {{kTwAllMelded, 1}},
         2},
        {"four kongs",
         "5p | kong 1m | kong 2m | ckong 3m | kong E | pong 9s | win 5p",
         {},
         {{kTwRoundWind, 1}, {kTwAllPongs, 1}, {kTwAllMelded, 1}, {kTwFourKongs, 1}},
         15},
        {"melded pongs of 1m 2m 3m are not chows", "456p 78p 55s | pong 1m | pong 2m | pong 3m | win 9p", {}, {}, 0},
        {"concealed 111222333 still reads as chows",
         "111222333m 456p 78p 55s | win 9p",
         {},
         {{kTwConcealed, 1}, {kTwAllChows, 1}, {kTwThreeConcealedPongs, 1}},
         5},
        {"heavenly win",
         plain,
         {.winner = 0, .self = true, .firstGoRound = 1},
         {{kTwDealer, 1}, {kTwConcealedSelfDrawn, 1}, {kTwHeavenlyWin, 1}},
         28},
        {"earthly win",
         plain,
         {.self = true, .firstGoRound = 1},
         {{kTwDealer, 1}, {kTwConcealedSelfDrawn, 1}, {kTwEarthlyWin, 1}},
         20},
        {"ready in the first go-round",
         plain,
         {.firstGoRound = 1, .ready = 1},
         {{kTwConcealed, 1}, {kTwAllChows, 1}, {kTwEarthlyWin, 1}, {kTwEarthlyReady, 1}},
         23},
        {"ready declared on the first discard scores later",
         plain,
         {.ready = 1, .earlyReady = 1},
         {{kTwConcealed, 1}, {kTwAllChows, 1}, {kTwEarthlyReady, 1}},
         7},
        {"a late ready scores nothing", plain, {.ready = 1}, {{kTwConcealed, 1}, {kTwAllChows, 1}}, 3},
        {"dealer's early ready",
         plain,
         {.winner = 0, .ready = 1, .earlyReady = 1},
         {{kTwDealer, 1}, {kTwConcealed, 1}, {kTwAllChows, 1}, {kTwHeavenlyReady, 1}},
         12},
    };
    // Each case reports its own failures, so one wrong row does not hide the rest.
    for (const ScoreCase &c : cases)
        ExpectScore(c);
}

// Works on the global table directly, so it starts from ResetTable to drop flags left by earlier
// tests.
TEST(ScoringTaiwan, TablePointsAndTrials) {
    ResetTable(kRuleTaiwan);
    // The number of Taiwan pattern rows. The stats report prints one legend line for each.
    EXPECT_EQ(ScoreCountTw(), 36);
    EXPECT_EQ(ScoreValueTw(kTwBigFourWinds), 16);
    // Lookups one past the end or below zero give 0 points and an empty name rather than failing.
    EXPECT_EQ(ScoreValueTw(kPatternRowsTw), 0);
    EXPECT_EQ(ScoreValueTw(-1), 0);
    EXPECT_STREQ(ScoreNameTw(kPatternRowsTw), "");
    // Each name is padded to 8 bytes. The two Big5 characters take 4 bytes, so 4 spaces follow;
    // the three-character name takes 6 bytes plus 2 spaces.
    EXPECT_EQ(std::string(ScoreNameTw(kTwDealer)), std::string(mjtext::Big5("莊家")) + "    ");
    EXPECT_EQ(std::string(ScoreNameTw(kTwSevenFlowersRobOne)), std::string(mjtext::Big5("七搶一")) + "  ");
    // A four-character name fills all 8 bytes, so it has no padding and converts back to UTF-8
    // unchanged.
    EXPECT_EQ(mjtext::Big5ToUtf8(ScoreNameTw(kTwConcealedSelfDrawn)), "門清自摸");
    int tai = 0;
    for (int i = 0; i < kPatternRowsTw; ++i) {
        EXPECT_EQ(std::strlen(ScoreNameTw(i)), 8u) << i;
        // Checks every name for a stray '?' byte.
        EXPECT_EQ(std::strchr(ScoreNameTw(i), '?'), nullptr) << i;
        tai += ScoreValueTw(i);
    }
    // The sum of the base values of all rows. Any change to a single value in the table moves this
    // total.
    EXPECT_EQ(tai, 166);

    // Points of the dealer row by continuation.
    for (auto [flag, points] : {std::pair{1, 1}, {2, 3}, {3, 5}, {11, 21}}) {
        // Only the flag is set here, so ScorePoints computes 2*flag-1 without scoring a hand: 1→1,
        // 2→3, 3→5 and 11→21.
        PatternFlags[kTwDealer] = static_cast<uint8_t>(flag);
        EXPECT_EQ(ScorePoints(kTwDealer), points) << flag;
    }

    // A trial scores the named seat and puts back the hand result and slot 16.
    SetSeatHand(1, "123m 456m 789p 234s 67s 55p | win 1m");
    // The hand is still running before the trial. The trial must leave it that way even though
    // scoring needs a winner.
    g_play.handResult = kHandRunning;
    // Seat 2 is current, so seat 1's trial win counts as won on a discard and does not score
    // self-drawn.
    g_play.currentSeat = 2;
    // Scores seat 1 as if it won on the given tile, which replaces the win tile written by
    // SetSeatHand.
    ScoreTrial(1, MakeTile(2, 7));
    // Concealed plus all chows, the same 3 as the plain two-sided case above.
    EXPECT_EQ(ScoreTotal(), 3);
    EXPECT_EQ(g_play.handResult, kHandRunning);
    // The drawn slot is left holding MakeTile(0,0) after the trial.
    EXPECT_EQ(g_seats[1].hand[kDrawnSlot], MakeTile(0, 0));
    // The record switch keeps the value it had before the trial.
    EXPECT_EQ(ScoreRecordSwitch(), 1);
    // With no winner nothing is scored.
    ScoreHand();
    // handResult is still kHandRunning, so ScoreHand finds no winner and leaves the total at 0.
    EXPECT_EQ(ScoreTotal(), 0);
}
