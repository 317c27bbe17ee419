#include <gtest/gtest.h>

#include <cstring>

#include "core_support.h"
#include "mahjong/core/scoring.h"
#include "platform/text/big5.h"

namespace {

constexpr ScoreContext kHk{.rule = kRuleHongKong};

ScoreContext Hk(ScoreContext ctx) {
    ctx.rule = kRuleHongKong;
    return ctx;
}

} // namespace

TEST(ScoringHongKong, PatternsAndTheirInteractions) {
    const char *chows = "123m 456m 789p 23s 55p | win 4s"; // two-sided wait, all chows
    const ScoreCase cases[] = {
        {"thirteen orphans skips the suit and terminal checks",
         "19m 19p 19s ESWNPF C | win C",
         kHk,
         {{48, 1}, {57, 1}},
         41},
        {"round and seat wind on one pong: 2 and 0",
         "EEE 123m 456p 789s 2p | win 2p",
         Hk({.winner = 2, .discarder = 3, .wind = 0}),
         {{0, 1}, {1, 1}, {15, 1}, {30, 1}, {57, 1}},
         5},
        {"all chows", chows, kHk, {{2, 1}, {30, 1}, {57, 1}}, 3},
        {"all chows lost by winning on the pair",
         "123m 456m 789p 234s 5p | win 5p",
         kHk,
         {{15, 1}, {30, 1}, {57, 1}},
         3},
        {"all chows lost to an honour pair", "123m 456m 789p 23s EE | win 4s", kHk, {{57, 1}}, 1},
        {"concealed self-draw: row 3 alone, all chows kept", chows, Hk({.self = true}), {{2, 1}, {3, 1}, {30, 1}}, 5},
        {"concealed self-draw on the last tile",
         chows,
         Hk({.self = true, .tilesLeft = 0}),
         {{2, 1}, {3, 1}, {9, 1}, {30, 1}},
         6},
        {"concealed self-draw on a kong replacement",
         chows,
         Hk({.self = true, .replacement = 1}),
         {{2, 1}, {3, 1}, {10, 1}, {30, 1}},
         6},
        {"open self-draw: 58 only, no last tile or replacement",
         "456m 789p 23s 55p | chow 123m | win 4s",
         Hk({.self = true, .tilesLeft = 0, .replacement = 1}),
         {{2, 1}, {30, 1}, {58, 1}},
         3},
        {"big three dragons", "PPP FFF CCC 123m 5p | win 5p", kHk, {{8, 1}, {11, 1}, {15, 1}, {30, 1}, {57, 1}}, 15},
        {"small three dragons", "PPP FFF C 123m 456p | win C", kHk, {{7, 1}, {15, 1}, {57, 1}}, 7},
        {"one dragon pong", "CCC 123m 456p 789s 1p | win 1p", kHk, {{6, 1}, {15, 1}, {57, 1}}, 3},
        {"four concealed pongs (waiting on 6s or 7s)",
         "111m 999p 555s EEE 7s | win 7s",
         kHk,
         {{0, 1}, {12, 1}, {13, 1}, {57, 1}},
         35},
        {"a pong completed by the discard is not concealed",
         "111m 999p 55s EEE 77s | win 5s",
         kHk,
         {{0, 1}, {11, 1}, {13, 1}, {57, 1}},
         7},
        {"four melds on a discard: 16 clears single wait",
         "5p | pong 1m | pong 9m | pong 2s | pong E | win 5p",
         kHk,
         {{0, 1}, {13, 1}, {14, 1}, {16, 1}, {30, 1}, {37, 1}},
         10},
        {"four melds self-drawn",
         "5p | pong 1m | pong 9m | pong 2s | pong E | win 5p",
         Hk({.self = true}),
         {{0, 1}, {13, 1}, {14, 1}, {15, 1}, {17, 1}, {30, 1}, {37, 1}, {58, 1}},
         11},
        {"one suit with honours and a straight",
         "123m 456m 789m EEE S | win S",
         kHk,
         {{0, 1}, {15, 1}, {19, 1}, {22, 1}, {57, 1}},
         9},
        {"two suits; old and young; closed five read from the chows",
         "123m 456m 789p 123p 5m | win 5m",
         kHk,
         {{15, 1}, {20, 1}, {30, 1}, {37, 1}, {46, 1}, {57, 1}},
         6},
        {"one suit; the straight is read greedily from the hand slots",
         "111m 234m 567m 888m 9m | win 9m",
         kHk,
         {{18, 1}, {22, 1}, {57, 1}},
         14},
        {"all simples", "234m 345p 456s 678m 2p | win 2p", kHk, {{30, 1}, {31, 1}, {57, 1}}, 3},
        {"a white pong", "PPP 123m 456p 789s 1p | win 1p", kHk, {{4, 1}, {15, 1}, {57, 1}}, 3},
        {"three kongs", "123m 5p | kong 1s | ckong 9p | kong E | win 5p", kHk, {{0, 1}, {15, 1}, {24, 1}, {30, 1}}, 13},
        {"dealer's ready declared on the first discard",
         "123m 456m 789p 23s 55p | win 4s",
         Hk({.winner = 0, .ready = 1, .earlyReady = 1}),
         {{2, 1}, {30, 1}, {57, 1}, {59, 1}, {60, 1}},
         12},
        {"all five groups", "123m 456p 789s EEE C | win C", kHk, {{0, 1}, {15, 1}, {21, 1}, {57, 1}}, 8},
        {"two kongs", "123m 5p | kong 1s | ckong 9p | pong E | win 5p", kHk, {{0, 1}, {15, 1}, {23, 1}, {30, 1}}, 4},
        {"four kongs",
         "5p | kong 1m | kong 2s | ckong 9p | kong E | win 5p",
         kHk,
         {{0, 1}, {13, 1}, {16, 1}, {25, 1}, {30, 1}},
         48},
        {"big four winds clear both wind rows",
         "EEE SSS WWW NNN 5p | win 5p",
         kHk,
         {{12, 1}, {13, 1}, {15, 1}, {19, 1}, {27, 1}, {30, 1}, {45, 1}, {57, 1}},
         99},
        {"small four winds",
         "EEE SSS WWW N 123m | win N",
         kHk,
         {{11, 1}, {15, 1}, {19, 1}, {26, 1}, {33, 1}, {40, 1}, {57, 1}},
         30},
        {"earthly win", chows, Hk({.firstGoRound = 1}), {{2, 1}, {29, 1}, {30, 1}, {57, 1}}, 13},
        {"heavenly win",
         chows,
         Hk({.winner = 0, .self = true, .firstGoRound = 1}),
         {{2, 1}, {3, 1}, {28, 1}, {30, 1}},
         25},
        {"identical chows", "123m 123m 456p 789s 5p | win 5p", kHk, {{15, 1}, {30, 1}, {34, 1}, {46, 1}, {57, 1}}, 5},
        {"seven pairs that read as two pairs of identical chows keeps 35",
         "123m 123m 789m 789m 5p | win 5p",
         kHk,
         {{15, 1}, {20, 1}, {30, 1}, {35, 1}, {37, 1}, {47, 1}, {57, 1}},
         22},
        {"the same chow in three suits",
         "123m 123p 123s 789m 5p | win 5p",
         kHk,
         {{15, 1}, {30, 1}, {36, 1}, {37, 1}, {57, 1}},
         7},
        {"four of a kind as a pong and a chow", "111m 123m 456p 78s 99s | win 6s", kHk, {{38, 1}, {57, 1}}, 2},
        {"four of a kind as the pair and two chows",
         "123m 123m 11m 456p 78s | win 9s",
         kHk,
         {{2, 1}, {34, 1}, {39, 1}, {57, 1}},
         5},
        {"terminals in every set, with honours",
         "123m 789m 123p EEE 9s | win 9s",
         kHk,
         {{0, 1}, {15, 1}, {33, 1}, {37, 1}, {40, 1}, {57, 1}},
         7},
        {"terminals in every set, no honours",
         "123m 789m 123p 999p 9s | win 9s",
         kHk,
         {{15, 1}, {33, 1}, {37, 1}, {41, 1}, {57, 1}},
         7},
        {"all pongs of 2, 5, 8",
         "222m 555p 888s 22p 55s | win 2p",
         kHk,
         {{11, 1}, {13, 1}, {30, 1}, {31, 1}, {43, 1}, {57, 1}},
         28},
        {"three numbers",
         "111m 222p 333s 11p 22s | win 1p",
         kHk,
         {{11, 1}, {13, 1}, {30, 1}, {33, 1}, {44, 1}, {57, 1}},
         18},
        {"all terminals clear two numbers, all pongs, no fives",
         "111m 999p 111s 99m 9s | win 9s",
         kHk,
         {{11, 1}, {55, 1}, {57, 1}},
         43},
        {"closed five", "46m 123p 456s 789p 11s | win 5m", kHk, {{15, 1}, {37, 1}, {46, 1}, {57, 1}}, 4},
        {"seven pairs that also read as chows",
         "11m 22m 33m 11p 22p 33p 9s | win 9s",
         kHk,
         {{15, 1}, {33, 1}, {35, 1}, {47, 1}, {57, 1}},
         20},
        {"plain seven pairs", "11m 55m 99p 22p EE CC 7s | win 7s", kHk, {{15, 1}, {21, 1}, {47, 1}, {57, 1}}, 14},
        {"three consecutive pongs clear identical chows",
         "222m 333m 444m 789p 5s | win 5s",
         kHk,
         {{11, 1}, {15, 1}, {30, 1}, {49, 1}, {57, 1}},
         7},
        {"four consecutive pongs",
         "222m 333m 444m 555m 9s | win 9s",
         kHk,
         {{12, 1}, {13, 1}, {15, 1}, {20, 1}, {50, 1}, {57, 1}},
         76},
        {"three-colour pongs of 9s",
         "999m 999p 999s 123m 5p | win 5p",
         kHk,
         {{11, 1}, {15, 1}, {30, 1}, {51, 1}, {57, 1}},
         7},
        {"three-colour pongs of 8s",
         "888m 888p 888s 123m 5p | win 5p",
         kHk,
         {{11, 1}, {15, 1}, {30, 1}, {51, 1}, {57, 1}},
         7},
        {"all honours clears all pongs and two numbers",
         "EEE SSS PPP FFF C | win C",
         kHk,
         {{0, 1}, {1, 2}, {7, 1}, {12, 1}, {15, 1}, {52, 1}, {57, 1}},
         79},
        {"all green with a kong",
         "234s 234s FFF 8s | kong 6s | win 8s",
         kHk,
         {{5, 1}, {15, 1}, {19, 1}, {30, 1}, {33, 1}, {34, 1}, {53, 1}},
         48},
        {"terminals and honours",
         "111m 999p EEE 111s 9s | win 9s",
         kHk,
         {{0, 1}, {12, 1}, {13, 1}, {15, 1}, {33, 1}, {40, 1}, {44, 1}, {54, 1}, {57, 1}},
         51},
        {"melded pongs of 1m 2m 3m are pongs, not chows",
         "45p 55s | pong 1m | pong 2m | pong 3m | win 6p",
         kHk,
         {{30, 1}, {49, 1}},
         3},
        {"ready with a concealed hand", chows, Hk({.ready = 1}), {{2, 1}, {30, 1}, {57, 1}, {59, 1}}, 4},
        {"ready declared on the first discard",
         chows,
         Hk({.ready = 1, .earlyReady = 1}),
         {{2, 1}, {30, 1}, {57, 1}, {59, 1}, {61, 1}},
         8},
    };
    for (const ScoreCase &c : cases)
        ExpectScore(c);
}

TEST(ScoringHongKong, NineGatesClearsOneSuit) {
    const std::map<int, int> flags = ScoreOf("1112345678999m | win 5m", kHk);
    EXPECT_EQ(flags.count(56), 1u);
    EXPECT_EQ(flags.count(18), 0u);
}

TEST(ScoringHongKong, TableAndPointRules) {
    ResetTable(kRuleHongKong);
    EXPECT_EQ(ScoreCountHk(), 63);
    EXPECT_EQ(ScoreValueHk(12), 30);
    EXPECT_EQ(ScoreValueHk(63), 0);
    EXPECT_EQ(std::string(ScoreNameHk(30)), std::string(mjtext::Big5("將")) + "      ");
    EXPECT_EQ(mjtext::Big5ToUtf8(ScoreNameHk(56)), "九連寶燈");
    EXPECT_STREQ(ScoreNameHk(63), "");
    int tai = 0;
    for (int i = 0; i < 63; ++i) {
        EXPECT_EQ(std::strlen(ScoreNameHk(i)), 8u) << i;
        EXPECT_EQ(std::strchr(ScoreNameHk(i), '?'), nullptr) << i;
        tai += ScoreValueHk(i);
    }
    EXPECT_EQ(tai, 596);
    // Round and seat wind rows: a wind that is both counts 2 on the round row and 0 on the seat row.
    struct Case {
        int round, seat, row0, row1;
    };
    for (Case c : {Case{1, 1, 2, 0}, Case{1, 2, 1, 1}, Case{1, 0, 1, 1}}) {
        PatternFlags[0] = static_cast<uint8_t>(c.round);
        PatternFlags[1] = static_cast<uint8_t>(c.seat);
        EXPECT_EQ(ScorePoints(0), c.row0);
        EXPECT_EQ(ScorePoints(1), c.row1);
    }
}
