/*
 * Checks the Hong Kong scoring. A table of hands gives the rows each must flag and its total, and
 * further cases require a row read from chows or pongs to be backed by a real split of the hand.
 * Other cases cover the spread of a kind held four times, nine gates, and the row table's names
 * and values. A random test builds thousands of hands crowded into one or two suits, lists every
 * split of each with Splits, and requires each set-based row the scoring flags to be held by some
 * split together with the melds. Hands are written as concealed tiles, then melds after bars, then
 * the winning tile.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core_support.h"
#include "mahjong/core/scoring.h"
#include "platform/text/big5.h"

namespace {

// The plain Hong Kong context: every field but the rule keeps its default, so the winner is not
// the dealer, the win is on a discard and nothing is ready.
constexpr ScoreContext kHk{.rule = kRuleHongKong};

// Lets a case name only the fields it needs, such as Hk({.self = true}), while the rule is always
// forced to Hong Kong.
ScoreContext Hk(ScoreContext ctx) {
    ctx.rule = kRuleHongKong;
    return ctx;
}

} // namespace

TEST(ScoringHongKong, PatternsAndTheirInteractions) {
    const char *chows = "123m 456m 789p 23s 55p | win 4s"; // two-sided wait, all chows
    // Each entry holds a name, the hand, the context, the rows flagged with their counts, and the
    // total. Several entries show one row replacing others: a concealed self-draw flags the
    // combined row instead of concealed, and all melded self-drawn replaces all melded while
    // adding single wait and self-drawn.
    const ScoreCase cases[] = {
        {"thirteen orphans skips the suit and terminal checks",
         "19m 19p 19s ESWNPF C | win C",
         kHk,
         {{kHkThirteenOrphans, 1}, {kHkConcealed, 1}},
         41},
        {"round and seat wind on one pong: 2 and 0",
         "EEE 123m 456p 789s 2p | win 2p",
         Hk({.winner = 2, .discarder = 3, .wind = 0}),
         {{kHkRoundWind, 1}, {kHkSeatWind, 1}, {kHkSingleWait, 1}, {kHkPairOf258, 1}, {kHkConcealed, 1}},
         5},
        {"all chows", chows, kHk, {{kHkAllChows, 1}, {kHkPairOf258, 1}, {kHkConcealed, 1}}, 3},
        {"all chows lost by winning on the pair",
         "123m 456m 789p 234s 5p | win 5p",
         kHk,
         {{kHkSingleWait, 1}, {kHkPairOf258, 1}, {kHkConcealed, 1}},
         3},
        {"all chows lost to an honour pair", "123m 456m 789p 23s EE | win 4s", kHk, {{kHkConcealed, 1}}, 1},
        {"concealed self-draw: the combined row alone, all chows kept",
         chows,
         Hk({.self = true}),
         {{kHkAllChows, 1}, {kHkConcealedSelfDrawn, 1}, {kHkPairOf258, 1}},
         5},
        {"concealed self-draw on the last tile",
         chows,
         Hk({.self = true, .tilesLeft = 0}),
         {{kHkAllChows, 1}, {kHkConcealedSelfDrawn, 1}, {kHkLastTile, 1}, {kHkPairOf258, 1}},
         6},
        {"concealed self-draw on a kong replacement",
         chows,
         Hk({.self = true, .replacement = 1}),
         {{kHkAllChows, 1}, {kHkConcealedSelfDrawn, 1}, {kHkKongReplacement, 1}, {kHkPairOf258, 1}},
         6},
        {"open self-draw: self-drawn only, no last tile or replacement",
         "456m 789p 23s 55p | chow 123m | win 4s",
         Hk({.self = true, .tilesLeft = 0, .replacement = 1}),
         {{kHkAllChows, 1}, {kHkPairOf258, 1}, {kHkSelfDrawn, 1}},
         3},
        {"big three dragons",
         "PPP FFF CCC 123m 5p | win 5p",
         kHk,
         {{kHkBigThreeDragons, 1},
          {kHkThreeConcealedPongs, 1},
          {kHkSingleWait, 1},
          {kHkPairOf258, 1},
          {kHkConcealed, 1}},
         15},
        {"small three dragons",
         "PPP FFF C 123m 456p | win C",
         kHk,
         {{kHkLittleThreeDragons, 1}, {kHkSingleWait, 1}, {kHkConcealed, 1}},
         7},
        {"one dragon pong",
         "CCC 123m 456p 789s 1p | win 1p",
         kHk,
         {{kHkRedDragon, 1}, {kHkSingleWait, 1}, {kHkConcealed, 1}},
         3},
        {"four concealed pongs (waiting on 6s or 7s)",
         "111m 999p 555s EEE 7s | win 7s",
         kHk,
         {{kHkRoundWind, 1}, {kHkFourConcealedPongs, 1}, {kHkAllPongs, 1}, {kHkConcealed, 1}},
         35},
        {"a pong completed by the discard is not concealed",
         "111m 999p 55s EEE 77s | win 5s",
         kHk,
         {{kHkRoundWind, 1}, {kHkThreeConcealedPongs, 1}, {kHkAllPongs, 1}, {kHkConcealed, 1}},
         7},
        {"four melds on a discard: all melded clears single wait",
         "5p | pong 1m | pong 9m | pong 2s | pong E | win 5p",
         kHk,
         {{kHkRoundWind, 1},
          {kHkAllPongs, 1},
          {kHkFourExposedPongs, 1},
          {kHkAllMelded, 1},
          {kHkPairOf258, 1},
          {kHkOldAndYoung, 1}},
         10},
        {"four melds self-drawn",
         "5p | pong 1m | pong 9m | pong 2s | pong E | win 5p",
         Hk({.self = true}),
         {{kHkRoundWind, 1},
          {kHkAllPongs, 1},
          {kHkFourExposedPongs, 1},
          {kHkSingleWait, 1},
          {kHkAllMeldedSelfDrawn, 1},
          {kHkPairOf258, 1},
          {kHkOldAndYoung, 1},
          {kHkSelfDrawn, 1}},
         11},
        {"one suit with honours and a straight",
         "123m 456m 789m EEE S | win S",
         kHk,
         {{kHkRoundWind, 1}, {kHkSingleWait, 1}, {kHkOneSuitWithHonours, 1}, {kHkStraight, 1}, {kHkConcealed, 1}},
         9},
        {"two suits; old and young; closed five read from the chows",
         "123m 456m 789p 123p 5m | win 5m",
         kHk,
         {{kHkSingleWait, 1},
          {kHkTwoSuits, 1},
          {kHkPairOf258, 1},
          {kHkOldAndYoung, 1},
          {kHkClosedFive, 1},
          {kHkConcealed, 1}},
         6},
        {"one suit; no straight, since the only split is 99 111 234 567 888",
         "111m 234m 567m 888m 9m | win 9m",
         kHk,
         {{kHkOneSuit, 1}, {kHkConcealed, 1}},
         11},
        {"all simples",
         "234m 345p 456s 678m 2p | win 2p",
         kHk,
         {{kHkPairOf258, 1}, {kHkAllSimples, 1}, {kHkConcealed, 1}},
         3},
        {"a white pong",
         "PPP 123m 456p 789s 1p | win 1p",
         kHk,
         {{kHkWhiteDragon, 1}, {kHkSingleWait, 1}, {kHkConcealed, 1}},
         3},
        {"three kongs",
         "123m 5p | kong 1s | ckong 9p | kong E | win 5p",
         kHk,
         {{kHkRoundWind, 1}, {kHkSingleWait, 1}, {kHkThreeKongs, 1}, {kHkPairOf258, 1}},
         13},
        {"dealer's ready declared on the first discard",
         "123m 456m 789p 23s 55p | win 4s",
         Hk({.winner = 0, .ready = 1, .earlyReady = 1}),
         {{kHkAllChows, 1}, {kHkPairOf258, 1}, {kHkConcealed, 1}, {kHkReady, 1}, {kHkHeavenlyReady, 1}},
         12},
        {"all five groups",
         "123m 456p 789s EEE C | win C",
         kHk,
         {{kHkRoundWind, 1}, {kHkSingleWait, 1}, {kHkAllFiveGroups, 1}, {kHkConcealed, 1}},
         8},
        {"two kongs",
         "123m 5p | kong 1s | ckong 9p | pong E | win 5p",
         kHk,
         {{kHkRoundWind, 1}, {kHkSingleWait, 1}, {kHkTwoKongs, 1}, {kHkPairOf258, 1}},
         4},
        {"four kongs",
         "5p | kong 1m | kong 2s | ckong 9p | kong E | win 5p",
         kHk,
         {{kHkRoundWind, 1}, {kHkAllPongs, 1}, {kHkAllMelded, 1}, {kHkFourKongs, 1}, {kHkPairOf258, 1}},
         48},
        {"big four winds clear both wind rows",
         "EEE SSS WWW NNN 5p | win 5p",
         kHk,
         {{kHkFourConcealedPongs, 1},
          {kHkAllPongs, 1},
          {kHkSingleWait, 1},
          {kHkOneSuitWithHonours, 1},
          {kHkBigFourWinds, 1},
          {kHkPairOf258, 1},
          {kHkTwoNumbers, 1},
          {kHkConcealed, 1}},
         99},
        {"small four winds",
         "EEE SSS WWW N 123m | win N",
         kHk,
         {{kHkThreeConcealedPongs, 1},
          {kHkSingleWait, 1},
          {kHkOneSuitWithHonours, 1},
          {kHkLittleFourWinds, 1},
          {kHkNoFives, 1},
          {kHkTerminalOrHonourInEverySet, 1},
          {kHkConcealed, 1}},
         30},
        {"earthly win",
         chows,
         Hk({.firstGoRound = 1}),
         {{kHkAllChows, 1}, {kHkEarthlyWin, 1}, {kHkPairOf258, 1}, {kHkConcealed, 1}},
         13},
        {"heavenly win",
         chows,
         Hk({.winner = 0, .self = true, .firstGoRound = 1}),
         {{kHkAllChows, 1}, {kHkConcealedSelfDrawn, 1}, {kHkHeavenlyWin, 1}, {kHkPairOf258, 1}},
         25},
        {"identical chows",
         "123m 123m 456p 789s 5p | win 5p",
         kHk,
         {{kHkSingleWait, 1}, {kHkPairOf258, 1}, {kHkIdenticalChows, 1}, {kHkClosedFive, 1}, {kHkConcealed, 1}},
         5},
        {"seven pairs that read as two pairs of identical chows keeps that row",
         "123m 123m 789m 789m 5p | win 5p",
         kHk,
         {{kHkSingleWait, 1},
          {kHkTwoSuits, 1},
          {kHkPairOf258, 1},
          {kHkTwoIdenticalChowPairs, 1},
          {kHkOldAndYoung, 1},
          {kHkSevenPairs, 1},
          {kHkConcealed, 1}},
         22},
        {"the same chow in three suits",
         "123m 123p 123s 789m 5p | win 5p",
         kHk,
         {{kHkSingleWait, 1}, {kHkPairOf258, 1}, {kHkSameChowThreeSuits, 1}, {kHkOldAndYoung, 1}, {kHkConcealed, 1}},
         7},
        {"four of a kind as a pong and a chow",
         "111m 123m 456p 78s 99s | win 6s",
         kHk,
         {{kHkFourInPongAndChow, 1}, {kHkConcealed, 1}},
         2},
        {"four of a kind as the pair and two chows",
         "123m 123m 11m 456p 78s | win 9s",
         kHk,
         {{kHkAllChows, 1}, {kHkIdenticalChows, 1}, {kHkFourInPairAndChows, 1}, {kHkConcealed, 1}},
         5},
        {"terminals in every set, with honours",
         "123m 789m 123p EEE 9s | win 9s",
         kHk,
         {{kHkRoundWind, 1},
          {kHkSingleWait, 1},
          {kHkNoFives, 1},
          {kHkOldAndYoung, 1},
          {kHkTerminalOrHonourInEverySet, 1},
          {kHkConcealed, 1}},
         7},
        {"terminals in every set, no honours",
         "123m 789m 123p 999p 9s | win 9s",
         kHk,
         {{kHkSingleWait, 1}, {kHkNoFives, 1}, {kHkOldAndYoung, 1}, {kHkTerminalInEverySet, 1}, {kHkConcealed, 1}},
         7},
        {"all pongs of 2, 5, 8",
         "222m 555p 888s 22p 55s | win 2p",
         kHk,
         {{kHkThreeConcealedPongs, 1},
          {kHkAllPongs, 1},
          {kHkPairOf258, 1},
          {kHkAllSimples, 1},
          {kHkAllPongsOf258, 1},
          {kHkConcealed, 1}},
         28},
        {"three numbers",
         "111m 222p 333s 11p 22s | win 1p",
         kHk,
         {{kHkThreeConcealedPongs, 1},
          {kHkAllPongs, 1},
          {kHkPairOf258, 1},
          {kHkNoFives, 1},
          {kHkThreeNumbers, 1},
          {kHkConcealed, 1}},
         18},
        {"all terminals clear two numbers, all pongs, no fives",
         "111m 999p 111s 999m 9s | win 9s",
         kHk,
         {{kHkFourConcealedPongs, 1}, {kHkSingleWait, 1}, {kHkAllTerminals, 1}, {kHkConcealed, 1}},
         72},
        {"closed five",
         "46m 123p 456s 789p 11s | win 5m",
         kHk,
         {{kHkSingleWait, 1}, {kHkOldAndYoung, 1}, {kHkClosedFive, 1}, {kHkConcealed, 1}},
         4},
        {"seven pairs that also read as chows",
         "11m 22m 33m 11p 22p 33p 9s | win 9s",
         kHk,
         {{kHkSingleWait, 1}, {kHkNoFives, 1}, {kHkTwoIdenticalChowPairs, 1}, {kHkSevenPairs, 1}, {kHkConcealed, 1}},
         20},
        {"plain seven pairs",
         "11m 55m 99p 22p EE CC 7s | win 7s",
         kHk,
         {{kHkSingleWait, 1}, {kHkAllFiveGroups, 1}, {kHkSevenPairs, 1}, {kHkConcealed, 1}},
         14},
        {"three consecutive pongs clear identical chows",
         "222m 333m 444m 789p 5s | win 5s",
         kHk,
         {{kHkThreeConcealedPongs, 1},
          {kHkSingleWait, 1},
          {kHkPairOf258, 1},
          {kHkThreeConsecutivePongs, 1},
          {kHkConcealed, 1}},
         7},
        {"four consecutive pongs",
         "222m 333m 444m 555m 9s | win 9s",
         kHk,
         {{kHkFourConcealedPongs, 1},
          {kHkAllPongs, 1},
          {kHkSingleWait, 1},
          {kHkTwoSuits, 1},
          {kHkFourConsecutivePongs, 1},
          {kHkConcealed, 1}},
         76},
        {"three-colour pongs of 9s",
         "999m 999p 999s 123m 5p | win 5p",
         kHk,
         {{kHkThreeConcealedPongs, 1},
          {kHkSingleWait, 1},
          {kHkPairOf258, 1},
          {kHkThreeColourPongs, 1},
          {kHkConcealed, 1}},
         7},
        {"three-colour pongs of 8s",
         "888m 888p 888s 123m 5p | win 5p",
         kHk,
         {{kHkThreeConcealedPongs, 1},
          {kHkSingleWait, 1},
          {kHkPairOf258, 1},
          {kHkThreeColourPongs, 1},
          {kHkConcealed, 1}},
         7},
        {"all honours clears all pongs and two numbers",
         "EEE SSS PPP FFF C | win C",
         kHk,
         {{kHkRoundWind, 1},
          {kHkSeatWind, 2},
          {kHkLittleThreeDragons, 1},
          {kHkFourConcealedPongs, 1},
          {kHkSingleWait, 1},
          {kHkAllHonours, 1},
          {kHkConcealed, 1}},
         79},
        {"all green with a kong",
         "234s 234s FFF 8s | kong 6s | win 8s",
         kHk,
         {{kHkGreenDragon, 1},
          {kHkSingleWait, 1},
          {kHkOneSuitWithHonours, 1},
          {kHkPairOf258, 1},
          {kHkNoFives, 1},
          {kHkIdenticalChows, 1},
          {kHkAllGreen, 1}},
         48},
        {"terminals and honours",
         "111m 999p EEE 111s 9s | win 9s",
         kHk,
         {{kHkRoundWind, 1},
          {kHkFourConcealedPongs, 1},
          {kHkAllPongs, 1},
          {kHkSingleWait, 1},
          {kHkNoFives, 1},
          {kHkTerminalOrHonourInEverySet, 1},
          {kHkThreeNumbers, 1},
          {kHkTerminalsAndHonours, 1},
          {kHkConcealed, 1}},
         51},
        {"melded pongs of 1m 2m 3m are pongs, not chows",
         "45p 55s | pong 1m | pong 2m | pong 3m | win 6p",
         kHk,
         {{kHkPairOf258, 1}, {kHkThreeConsecutivePongs, 1}},
         3},
        {"ready with a concealed hand",
         chows,
         Hk({.ready = 1}),
         {{kHkAllChows, 1}, {kHkPairOf258, 1}, {kHkConcealed, 1}, {kHkReady, 1}},
         4},
        {"ready declared on the first discard",
         chows,
         Hk({.ready = 1, .earlyReady = 1}),
         {{kHkAllChows, 1}, {kHkPairOf258, 1}, {kHkConcealed, 1}, {kHkReady, 1}, {kHkEarthlyReady, 1}},
         8},
    };
    for (const ScoreCase &c : cases)
        ExpectScore(c);
}

// A row flagged because of particular chows or pongs read greedily from the hand holds only when the hand,
// with those sets taken out, still splits into a pair and sets (melds stay apart). Each touched row has a
// hand the greedy reading flagged that no split with its sets holds, and a hand whose sets are a real
// split; a refused row also stops clearing or skipping the rows it would have.
TEST(ScoringHongKong, SetRowsNeedTheirSetsInARealSplit) {
    struct Case {
        const char *what;
        const char *hand;
        int row;
        bool flagged;
    };
    // flagged says whether the row must appear. Each false case names the only split the tiles
    // allow, which lacks the sets a greedy reading would take, e.g. 11222333m plus a winning 4m
    // splits only as 123 123 234.
    const Case cases[] = {
        {"three concealed pongs: 99s 555p and 2m 3m, which only split as 123 123 234", "11222333m 555p 99s | win 4m",
         kHkThreeConcealedPongs, false},
        {"three concealed pongs: 9s 111m 222p 333s 456m", "111m 222p 333s 456m 9s | win 9s", kHkThreeConcealedPongs,
         true},
        {"straight: 99p 111 123 456 789", "111m 123m 456m 789m 9p | win 9p", kHkStraight, true},
        {"no straight: the only split is 99 111 234 567 888", "111m 234m 567m 888m 9m | win 9m", kHkStraight, false},
        {"no straight: the only split is 11 234 567 789 888", "1123456778889p | win 8p", kHkStraight, false},
        {"no straight: the only split is 44 123 567 789 999", "23m 44m 567m 789m 999m | win 1m", kHkStraight, false},
        {"old and young, which a refused straight no longer skips", "23m 44m 567m 789m 999m | win 1m", kHkOldAndYoung,
         true},
        {"identical chows: 55s 123m 123m 456p 789s", "112233m 456p 789s 5s | win 5s", kHkIdenticalChows, true},
        {"no identical chows: the only split is 22 345 456 567 678", "2344555666778m | win 2m", kHkIdenticalChows,
         false},
        {"two pairs of identical chows: 11m 123m 123m 456p 456p", "123m 123m 456p 456p 1m | win 1m",
         kHkTwoIdenticalChowPairs, true},
        {"no two pairs: 123p 123p and 456p 456p are in no split together", "1223344455667p | win 1p",
         kHkTwoIdenticalChowPairs, false},
        {"... but 44 123 123 567 456 holds one of them: identical chows", "1223344455667p | win 1p", kHkIdenticalChows,
         true},
        {"no two pairs and no identical chows: no split holds 456s 456s", "4445555666678s | win 4s",
         kHkTwoIdenticalChowPairs, false},
        {"... nor one pair of them", "4445555666678s | win 4s", kHkIdenticalChows, false},
        {"the same chow in three suits: 55p 123m 123p 123s 789m", "123m 123p 123s 789m 5p | win 5p",
         kHkSameChowThreeSuits, true},
        {"not the same chow in three suits: the dots split only as 555 678", "567m 55678p 567s 99s | win 5p",
         kHkSameChowThreeSuits, false},
        {"old and young with a melded 789m: 55s 123m 456p 789p", "123m 456p 789p 5s | chow 789m | win 5s",
         kHkOldAndYoung, true},
        {"no old and young beside a melded 789m: the hand splits only as 99s 111 234 567",
         "111m 234m 567m 9s | chow 789m | win 9s", kHkOldAndYoung, false},
        {"no old and young: the only split is 33 111 234 345 789", "111m 234m 33m 34m 789m | win 5m", kHkOldAndYoung,
         false},
        {"terminal or honour in every set: 9s 123m 789m 123p EEE", "123m 789m 123p EEE 9s | win 9s",
         kHkTerminalOrHonourInEverySet, true},
        {"not in every set: 111m and 123m read from one 1m pong; the split is 111 234",
         "111m 234m 789p EEE 9s | win 9s", kHkTerminalOrHonourInEverySet, false},
        {"terminal in every set: 9s 123m 789m 123p 999p", "123m 789m 123p 999p 9s | win 9s", kHkTerminalInEverySet,
         true},
        {"not in every set: the split is 11p 111m 234m 789p 999s", "111m 234m 789p 999s 1p | win 1p",
         kHkTerminalInEverySet, false},
        {"closed five: 55s 123m 456m 789p 123s", "123m 46m 789p 55s 123s | win 5m", kHkClosedFive, true},
        {"no closed five beside a melded 345s: the hand splits only as 44 345 567 NNN",
         "3444567s NNN | chow 345s | win 5s", kHkClosedFive, false},
        {"three consecutive pongs: 55s 222m 333m 444m 789p", "222m 333m 444m 789p 5s | win 5s",
         kHkThreeConsecutivePongs, true},
        {"no three consecutive pongs: the only split is 99p 123 234 234 456", "1222333444m 6m 99p | win 5m",
         kHkThreeConsecutivePongs, false},
        {"... and the identical chows they would clear stay", "1222333444m 6m 99p | win 5m", kHkIdenticalChows, true},
        {"nor three concealed pongs", "1222333444m 6m 99p | win 5m", kHkThreeConcealedPongs, false},
    };
    // ScoreOf gives a map keyed by row, so count is 1 or 0.
    for (const Case &c : cases)
        EXPECT_EQ(ScoreOf(c.hand, kHk).count(c.row), c.flagged ? 1u : 0u) << c.what << ": " << c.hand;
}

// A kind held four times is spread over sets when some split of the hand has its pong and a chow that
// holds it (四歸一), or has it as the pair and two chows that hold it (四歸二); melds supply their sets. The
// chows read greedily need not be those of the split.
TEST(ScoringHongKong, FourOfAKindSpreadNeedsASplitThatSpreadsIt) {
    struct Case {
        const char *what;
        const char *hand;
        bool pongAndChow, pairAndChows;
    };
    // Melded sets count toward the four as hand sets do: a melded pong of 3p or a melded chow 345p
    // plus the held 3p still makes a spread. A kong of all four 5m spreads nothing.
    const Case cases[] = {
        {"pong and chow: 99s 111m 123m 456p 678s", "111m 123m 456p 78s 99s | win 6s", true, false},
        {"pong and chow: 11p 222p 333p 345p 345s, though the reading takes 123p", "1122233345p 345s | win 3p", true,
         false},
        {"pong and chow, the pong melded", "345p 1p 789s 234m | pong 3p | win 1p", true, false},
        {"pong and chow, the chow melded", "333p 1p 789s 234m | chow 345p | win 1p", true, false},
        {"pong and chow, both melded", "9p 234m 456s | pong 3p | chow 345p | win 9p", true, false},
        {"pair and chows: 11m 123m 123m 456p 789s", "123m 123m 11m 456p 78s | win 9s", false, true},
        {"pair and chows: 88m 234m 666m 678m 789m, though the reading takes 678m twice", "234m 666677888m 9m | win 8m",
         false, true},
        {"pair and chows, one chow melded", "123m 11m 456p 78s | chow 123m | win 9s", false, true},
        {"neither: the 4m and 5m only split as 345 345 456 456", "334444555566m 9p | win 9p", false, false},
        {"neither: the 5m are a kong", "234m 678m 99p 12s | kong 5m | win 3s", false, false},
    };
    for (const Case &c : cases) {
        const std::map<int, int> flags = ScoreOf(c.hand, kHk);
        EXPECT_EQ(flags.count(kHkFourInPongAndChow), c.pongAndChow ? 1u : 0u) << c.what << ": " << c.hand;
        EXPECT_EQ(flags.count(kHkFourInPairAndChows), c.pairAndChows ? 1u : 0u) << c.what << ": " << c.hand;
    }
}

namespace {

// A winning hand built from a pair and four sets, some of them melds, as counts and as notation.
struct BuiltHand {
    // Notation for ScoreOf: concealed tiles sorted, then the melds, then the winning tile.
    std::string text;
    KindCounts hand{};                       // the hand slots, winning tile included
    std::vector<std::pair<bool, int>> melds; // (pong, kind): pongs, kongs and chows by their lowest kind
    // Kind index of the winning tile, always taken from the concealed tiles.
    int win = -1;
    bool self = false;
};

// Kinds 0-8, 9-17 and 18-26 are the three suits and 27-33 are honours written with z, so 4 gives
// 5m and 30 gives 4z.
std::string KindText(int k) { return std::to_string(k % 9 + 1) + "mpsz"[k / 9]; }

// Random hands crowded into one or two suits, where greedy readings go wrong; false when a kind would be
// held five times.
bool BuildHand(std::mt19937 &rng, BuiltHand &out) {
    // Reset first, because a rejected attempt may have half filled out.
    out = BuiltHand{};
    // Counts concealed and melded tiles together, so the limit of four holds across both.
    int all[kKinds] = {};
    // Two favoured suits are drawn, and they may be the same one.
    const int suits[2] = {static_cast<int>(rng() % 3), static_cast<int>(rng() % 3)};
    auto suit = [&] {
        // Six draws in ten take the first favoured suit, three the second, and one any of the
        // four, where 3 stands for honours.
        const unsigned r = rng() % 10;
        return r < 6 ? suits[0] : r < 9 ? suits[1] : static_cast<int>(rng() % 4);
    };
    auto anyKind = [&](int s) {
        // Honours have seven kinds from 27; suit s has nine kinds from s * 9.
        return s == 3 ? 27 + static_cast<int>(rng() % 7) : s * 9 + static_cast<int>(rng() % 9);
    };
    std::vector<int> tiles;
    const int pair = anyKind(suit());
    tiles = {pair, pair};
    all[pair] += 2;
    std::string melds;
    for (int i = 0; i < 4; ++i) {
        const int s = suit();
        // Honours never form a chow; a suit set is a chow two times in three.
        const bool chow = s != 3 && rng() % 3 != 0;
        // One set in six is melded rather than held.
        const bool meld = rng() % 6 == 0;
        // A chow starts at rank 0-6, so k + 2 stays in the same suit.
        const int k = chow ? s * 9 + static_cast<int>(rng() % 7) : anyKind(s);
        // A fifth copy of any kind rejects the whole hand.
        for (int d = 0; d < 3; ++d)
            if (++all[chow ? k + d : k] > 4) return false;
        if (meld) {
            out.melds.emplace_back(!chow, k);
            // Writes a chow in the 456m style: the digits of k and k + 1, then k + 2 with its suit
            // letter.
            melds += chow ? " | chow " + KindText(k).substr(0, 1) + KindText(k + 1).substr(0, 1) + KindText(k + 2)
                          : " | pong " + KindText(k);
        } else {
            for (int d = 0; d < 3; ++d)
                tiles.push_back(chow ? k + d : k);
        }
    }
    // The tiles always include the pair, so after the shuffle the last tile is a random concealed
    // tile and becomes the win.
    std::shuffle(tiles.begin(), tiles.end(), rng);
    out.win = tiles.back();
    tiles.pop_back();
    std::sort(tiles.begin(), tiles.end());
    for (int k : tiles) {
        out.text += KindText(k) + " ";
        ++out.hand[k];
    }
    // The win counts in the hand but is written after "| win" in the text.
    ++out.hand[out.win];
    out.text += melds + " | win " + KindText(out.win);
    out.self = rng() % 2 == 0;
    return true;
}

// Every split of the hand counts into a pair and sets (pong, kind), found by trying every set at the
// lowest kind left: no greedy choice.
void Splits(KindCounts &c, int pair, std::vector<std::pair<bool, int>> &sets,
            std::vector<std::pair<int, std::vector<std::pair<bool, int>>>> &out) {
    int k = 0;
    // The lowest kind still held must start the pair, a pong or a chow, because nothing lower is
    // left to finish a chow. Trying each choice and undoing it lists every split.
    while (k < kKinds && c[k] == 0)
        ++k;
    // With nothing left, a split counts only if a pair was taken on the way.
    if (k == kKinds) {
        if (pair >= 0) out.emplace_back(pair, sets);
        return;
    }
    if (pair < 0 && c[k] >= 2) {
        c[k] -= 2;
        Splits(c, k, sets, out);
        c[k] += 2;
    }
    if (c[k] >= 3) {
        c[k] -= 3;
        sets.emplace_back(true, k);
        Splits(c, pair, sets, out);
        sets.pop_back();
        c[k] += 3;
    }
    // A chow needs a suit kind of rank 6 or below and one copy each of the next two kinds.
    if (IsSuitKind(k) && KindRank(k) <= 6 && c[k + 1] > 0 && c[k + 2] > 0) {
        for (int d = 0; d < 3; ++d)
            --c[k + d];
        sets.emplace_back(false, k);
        Splits(c, pair, sets, out);
        sets.pop_back();
        for (int d = 0; d < 3; ++d)
            ++c[k + d];
    }
}

} // namespace

// The yardstick for the rows read from sets: over many random winning hands, a row the scoring flags has
// some split of the hand (melds included) that really holds it.
TEST(ScoringHongKong, EverySetRowFlaggedHasASplitThatHoldsIt) {
    // The fixed seed makes the same hands on every run, so a failure can be reproduced.
    std::mt19937 rng(20261213);
    int hands = 0, flaggedRows = 0;
    BuiltHand h;
    // Stops at 20000 accepted hands or 40000 attempts; builds rejected for a fifth copy are not
    // counted.
    for (int attempt = 0; attempt < 40000 && hands < 20000; ++attempt) {
        if (!BuildHand(rng, h)) continue;
        ++hands;
        const std::map<int, int> flags = ScoreOf(h.text, Hk({.self = h.self}));
        std::vector<std::pair<int, std::vector<std::pair<bool, int>>>> splits;
        std::vector<std::pair<bool, int>> sets;
        KindCounts c = h.hand;
        // Only the concealed counts are split; the melds are added to each split inside holds.
        Splits(c, -1, sets, splits);
        auto holds = [&](int row) {
            for (const auto &[pair, handSets] : splits) {
                // every joins the split's sets with the melds. Concealed pongs, the straight,
                // identical chows and closed five look only at handSets; the other rows look at
                // every.
                std::vector<std::pair<bool, int>> every = handSets;
                every.insert(every.end(), h.melds.begin(), h.melds.end());
                auto has = [&](const std::vector<std::pair<bool, int>> &v, bool pong, int k) {
                    return std::find(v.begin(), v.end(), std::make_pair(pong, k)) != v.end();
                };
                int concealed = 0, twins = 0;
                for (auto [pong, k] : handSets)
                    if (pong && (h.self || k != h.win || h.hand[k] == 4)) ++concealed;
                // Identical concealed chows count in pairs per kind: three 123m make one twin,
                // four make two.
                for (int k = 0; k < kSuitKinds; ++k)
                    twins +=
                        static_cast<int>(std::count(handSets.begin(), handSets.end(), std::make_pair(false, k))) / 2;
                bool ok = false;
                switch (row) {
                case kHkThreeConcealedPongs:
                    ok = concealed >= 3;
                    break;
                case kHkStraight:
                    // The straight needs concealed chows at ranks 0, 3 and 6 of one suit.
                    for (int s = 0; s < 3; ++s)
                        ok = ok || (has(handSets, false, s * 9) && has(handSets, false, s * 9 + 3) &&
                                    has(handSets, false, s * 9 + 6));
                    break;
                case kHkIdenticalChows:
                case kHkTwoIdenticalChowPairs:
                    ok = twins >= (row == kHkIdenticalChows ? 1 : 2);
                    break;
                case kHkSameChowThreeSuits:
                    for (int r = 0; r < 7; ++r)
                        ok = ok || (has(every, false, r) && has(every, false, 9 + r) && has(every, false, 18 + r));
                    break;
                case kHkOldAndYoung:
                    for (int s = 0; s < 3; ++s)
                        ok = ok || (has(every, false, s * 9) && has(every, false, s * 9 + 6)) ||
                             (has(every, true, s * 9) && has(every, true, s * 9 + 8));
                    break;
                case kHkTerminalOrHonourInEverySet:
                case kHkTerminalInEverySet: {
                    // Both rows use this one check: the pair and every pong must be an honour or
                    // rank 0 or 8, and every chow must start at rank 0 or 6 to hold a terminal.
                    auto end = [](int k) { return !IsSuitKind(k) || KindRank(k) == 0 || KindRank(k) == 8; };
                    ok = end(pair);
                    for (auto [pong, k] : every)
                        ok = ok && (pong ? end(k) : KindRank(k) == 0 || KindRank(k) == 6);
                    break;
                }
                case kHkClosedFive:
                    // Closed five needs a concealed chow starting one kind below the win, so the
                    // winning tile is its middle.
                    ok = has(handSets, false, h.win - 1);
                    break;
                case kHkFourInPongAndChow:
                case kHkFourInPairAndChows:
                    for (int k = 0; k < kSuitKinds; ++k) {
                        // held adds 3 for a melded pong of k and 1 for a melded chow covering k,
                        // while chows counts each chow of k's suit, concealed or melded, that
                        // covers k.
                        int held = h.hand[k], chows = 0;
                        for (auto [pong, lo] : h.melds)
                            held += pong ? (lo == k) * 3 : (lo <= k && k < lo + 3);
                        for (auto [pong, lo] : every)
                            chows += !pong && KindSuit(lo) == KindSuit(k) && lo <= k && k < lo + 3;
                        if (held != 4) continue;
                        // For pong and chow, a pong of k and exactly one chow covering it; for
                        // pair and chows, k as the pair and exactly two chows.
                        ok = ok || (row == kHkFourInPongAndChow ? has(every, true, k) && chows == 1
                                                                : pair == k && chows == 2);
                    }
                    break;
                case kHkThreeConsecutivePongs:
                    for (int k = 0; k < kSuitKinds; ++k)
                        ok = ok || (KindRank(k) <= 6 && has(every, true, k) && has(every, true, k + 1) &&
                                    has(every, true, k + 2));
                    break;
                default:
                    break;
                }
                // One split that holds the row is enough.
                if (ok) return true;
            }
            return false;
        };
        for (int row : {kHkThreeConcealedPongs, kHkStraight, kHkIdenticalChows, kHkTwoIdenticalChowPairs,
                        kHkSameChowThreeSuits, kHkOldAndYoung, kHkTerminalOrHonourInEverySet, kHkTerminalInEverySet,
                        kHkClosedFive, kHkThreeConsecutivePongs, kHkFourInPongAndChow, kHkFourInPairAndChows}) {
            if (flags.count(row) == 0) continue;
            ++flaggedRows;
            EXPECT_TRUE(holds(row)) << "row " << row << ": " << h.text << (h.self ? " (self-drawn)" : "");
        }
    }
    // These floors make sure the random source gave enough hands and flagged rows for the check to
    // mean something.
    EXPECT_GT(hands, 10000);
    EXPECT_GT(flaggedRows, 1000);
}

TEST(ScoringHongKong, NineGatesClearsOneSuit) {
    // Nine gates in characters, won on 5m; the one-suit row it would also match must be cleared.
    const std::map<int, int> flags = ScoreOf("1112345678999m | win 5m", kHk);
    EXPECT_EQ(flags.count(kHkNineGates), 1u);
    EXPECT_EQ(flags.count(kHkOneSuit), 0u);
}

TEST(ScoringHongKong, TableAndPointRules) {
    ResetTable(kRuleHongKong);
    // There are 63 rows. kPatternRowsHk lies past the last one, so it gives a value of 0 and an
    // empty name.
    EXPECT_EQ(ScoreCountHk(), 63);
    EXPECT_EQ(ScoreValueHk(kHkFourConcealedPongs), 30);
    EXPECT_EQ(ScoreValueHk(kPatternRowsHk), 0);
    // Every name is 8 bytes of Big5: the pair row's single two-byte character is followed by six
    // spaces.
    EXPECT_EQ(std::string(ScoreNameHk(kHkPairOf258)), std::string(mjtext::Big5("將")) + "      ");
    EXPECT_EQ(mjtext::Big5ToUtf8(ScoreNameHk(kHkNineGates)), "九連寶燈");
    EXPECT_STREQ(ScoreNameHk(kPatternRowsHk), "");
    int tai = 0;
    for (int i = 0; i < kPatternRowsHk; ++i) {
        EXPECT_EQ(std::strlen(ScoreNameHk(i)), 8u) << i;
        EXPECT_EQ(std::strchr(ScoreNameHk(i), '?'), nullptr) << i;
        tai += ScoreValueHk(i);
    }
    // The values of all rows sum to 596.
    EXPECT_EQ(tai, 596);
    // Round and seat wind rows: a wind that is both counts 2 on the round row and 0 on the seat row.
    struct Case {
        int round, seat, row0, row1;
    };
    // Only round flag 1 with seat flag 1 moves the count onto the round row (2 and 0); the other
    // two pairings give 1 on each row.
    for (Case c : {Case{1, 1, 2, 0}, Case{1, 2, 1, 1}, Case{1, 0, 1, 1}}) {
        // ScorePoints reads the flags straight from PatternFlags, so they are set here without
        // scoring a hand.
        PatternFlags[kHkRoundWind] = static_cast<uint8_t>(c.round);
        PatternFlags[kHkSeatWind] = static_cast<uint8_t>(c.seat);
        EXPECT_EQ(ScorePoints(kHkRoundWind), c.row0);
        EXPECT_EQ(ScorePoints(kHkSeatWind), c.row1);
    }
}
