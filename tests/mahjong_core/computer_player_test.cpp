#include <gtest/gtest.h>

#include <string>

#include "core_support.h"
#include "mahjong/core/computer_player.h"
#include "mahjong/core/hand_tests.h"
#include "mahjong/core/wall.h"

namespace {

void Table(int rule, int tilesLeft) {
    ResetTable(rule);
    g_play.tilesLeft = tilesLeft;
    g_play.handResult = kHandRunning;
    g_play.localSeat = 0;
    AiSetFavouredSeat(4);
    for (Seat &s : g_seats)
        s.screenSide = 1;
}

// The seat's turn after drawing slot 16; what it did, in the notation: "discard 5s", "kong E",
// "win", with " ready" when it declared ready.
std::string TurnOf(int rule, const std::string &hand, int tilesLeft = 60) {
    Table(rule, tilesLeft);
    SetSeatHand(1, hand);
    g_seats[1].lastStep = kStepDrew;
    g_play.currentSeat = 1;
    g_play.turnPhase = kPhaseAct;
    AiTurn(1);
    if (g_play.handResult == 2) return "win";
    if (g_play.turnPhase == kPhaseDraw) {
        for (int m = kMeldSlots - 1; m >= 0; --m)
            if (IsKongMeld(g_seats[1].melds[m])) return "kong " + TileName(MeldTile(g_seats[1].melds[m]));
    }
    std::string out = "discard " + TileName(g_play.lastDiscard);
    if (g_seats[1].ready) out += " ready";
    return out;
}

TEST(ComputerPlayer, TurnDecisions) {
    struct Case {
        int rule;
        const char *hand;
        const char *expected;
        int tilesLeft;
    };
    const Case cases[] = {
        // A lone wind goes before any suit tile, and the hand left waits: ready.
        {kRuleTaiwan, "123m 456m 789m 234p 678s E | win 9p", "discard E ready", 60},
        // The single next to a run is kept; the far one goes.
        {kRuleTaiwan, "123m 456m 789m 234p 678s 9p | win 5s", "discard 9p ready", 60},
        // A ready seat lets every drawn tile go...
        {kRuleTaiwan, "123m 456m 789m 234p 678s 5s | win 1p", "discard 1p", 60},
        // ...and wins when it can.
        {kRuleTaiwan, "123m 456m 789m 234p 678s 5s | win 5s", "win", 60},
        // Four of a kind held: a concealed kong instead of a discard.
        {kRuleHongKong, "1111m 456m 789p 23s N | win 9s", "kong 1m", 60},
        // The drawn tile extends a pong: an added kong.
        {kRuleHongKong, "456m 789p 23s 5p N | pong E | win E", "kong E", 60},
        // Hong Kong: five pairs point to seven pairs; a lone dragon goes (the last of the cheapest).
        {kRuleHongKong, "11m 55m 99p 22s EE 7p 3s F | win C", "discard C", 60},
    };
    for (const Case &c : cases) {
        std::string hand = c.hand;
        const bool ready = std::string(c.expected) == "discard 1p" || std::string(c.expected) == "win";
        Table(c.rule, c.tilesLeft);
        std::string got;
        if (ready) {
            SetSeatHand(1, hand);
            g_seats[1].ready = 1;
            g_seats[1].lastStep = kStepDrew;
            g_play.currentSeat = 1;
            AiTurn(1);
            got = g_play.handResult == 2 ? "win" : "discard " + TileName(g_play.lastDiscard);
        } else {
            got = TurnOf(c.rule, hand, c.tilesLeft);
        }
        EXPECT_EQ(got, c.expected) << c.hand;
    }
}

// What the seat claims on the discard of `discarder`.
int ClaimOf(int rule, int seat, int discarder, const std::string &hand, Tile tile, int tilesLeft, int *mask) {
    Table(rule, tilesLeft);
    SetSeatHand(seat, hand);
    g_play.currentSeat = discarder;
    AiClaim(seat, discarder, tile);
    *mask = g_seats[seat].chowMask;
    return g_seats[seat].claim;
}

TEST(ComputerPlayer, ClaimDecisions) {
    struct Case {
        const char *what;
        int seat, discarder;
        const char *hand;
        Tile tile;
        int tilesLeft;
        int claim;
        int mask; // checked for chows
    };
    const Tile e = MakeTile(3, 0);
    const Case cases[] = {
        {"a win is always claimed", 2, 0, "123m 456m 789m 234p 678s 5s", MakeTile(2, 4), 100, kClaimWin, 0},
        {"the next seat never kongs (and a fourth honour is no pong)", 1, 0, "EEE 13m 456p 79s 2p", e, 40, kClaimNone,
         0},
        {"the next seat pongs a suit tile it holds three of", 1, 0, "555p 13m 46p 79s 2s", MakeTile(1, 4), 40,
         kClaimPong, 0},
        {"a seat further on kongs", 2, 0, "EEE 13m 456p 79s 2p", e, 40, kClaimKong, 0},
        {"early, a concealed hand pongs no suit tile", 2, 0, "55p 13m 789p 79s 2s", MakeTile(1, 4), 60, kClaimNone, 0},
        {"later it does", 2, 0, "55p 13m 789p 79s 2s", MakeTile(1, 4), 40, kClaimPong, 0},
        {"early, an honour is ponged", 2, 0, "EE 13m 789p 79s 2s", e, 60, kClaimPong, 0},
        {"the next seat chows the form that leaves most sets", 1, 0, "13m 456p 79s 2p N", MakeTile(0, 1), 40,
         kClaimChow, 2},
        {"a chow is only for the next seat", 2, 0, "13m 456p 79s 2p N", MakeTile(0, 1), 40, kClaimNone, 0},
        {"a ready seat passes", 2, 0, "55p 13m 789p 79s 2s", MakeTile(1, 4), 40, kClaimNone, 0},
    };
    for (const Case &c : cases) {
        int mask = 0;
        Table(kRuleTaiwan, c.tilesLeft);
        SetSeatHand(c.seat, c.hand);
        if (std::string(c.what) == "a ready seat passes") g_seats[c.seat].ready = 1;
        g_play.currentSeat = c.discarder;
        AiClaim(c.seat, c.discarder, c.tile);
        mask = g_seats[c.seat].chowMask;
        EXPECT_EQ(g_seats[c.seat].claim, c.claim) << c.what;
        if (c.claim == kClaimChow) {
            EXPECT_EQ(mask, c.mask) << c.what;
        }
    }
    // The seat the luck assist favours claims only wins.
    int mask = 0;
    Table(kRuleTaiwan, 40);
    AiSetFavouredSeat(2);
    SetSeatHand(2, "EE 13m 789p 79s 2s");
    AiClaim(2, 0, e);
    EXPECT_EQ(g_seats[2].claim, kClaimNone);
    AiSetFavouredSeat(4);
    EXPECT_EQ(ClaimOf(kRuleTaiwan, 2, 0, "EE 13m 789p 79s 2s", e, 40, &mask), kClaimPong);
}

TEST(ComputerPlayer, AWaitingHandClaimsOnlyWhenTheNextDiscardLeavesMoreOuts) {
    struct Case {
        const char *hand;
        Tile tile;
        int worth;
    };
    const Case cases[] = {
        // Waits on 1p and 3s (4 unseen); after a pong of 1p, letting 1m go waits on 1m and 4m (6 unseen).
        {"123m 456m 789m 11p 33s", MakeTile(1, 0), 1},
        // Waits on 5s and 8s (8 unseen); after a pong of 5p no discard leaves more than a single wait.
        {"123m 456m 789m 55p 67s", MakeTile(1, 4), 0},
        // A hand that waits on nothing yet always finds a claim worth it.
        {"123m 456m 79m 55p 67s", MakeTile(1, 4), 1},
    };
    for (const Case &c : cases) {
        Table(kRuleHongKong, 40);
        SetSeatHand(2, c.hand);
        AiCopyHand(2);
        AiPrepare(2);
        EXPECT_EQ(AiClaimWorth(2, 1, c.tile), c.worth) << c.hand;
    }
}

TEST(ComputerPlayer, TwoAdjacentTilesAreOnlyEverATwoSidedPartial) {
    Table(kRuleTaiwan, 60);
    SetSeatHand(1, "45m");
    AiCopyHand(1);
    AiPrepare(1);
    AiSearchSuits(AiWork().own, 0);
    const AiWorkArea &w = AiWork();
    EXPECT_EQ(w.plain[0][0].type, kElemTwoSided);
    EXPECT_EQ(w.plain[0][0].kind, 3);
    EXPECT_EQ(w.plain[0][1].type, kElemEnd);
    EXPECT_EQ(w.plainTotal[0], 83); // outs of 3m and 6m: 8 unseen
}

TEST(ComputerPlayer, UnseenCountsStayWithinTheirRange) {
    // A river that names more copies than exist cannot push a count below 0.
    Table(kRuleTaiwan, 60);
    SetSeatHand(1, "5555m 123p");
    for (int i = 0; i < 6; ++i)
        g_seats[2].river[i] = MakeTile(0, 4);
    g_seats[2].riverCount = 6;
    AiCopyHand(1);
    AiPrepare(1);
    EXPECT_EQ(AiWork().unseen[4], 0);
    EXPECT_EQ(AiWork().unseen[0], 4);
}

} // namespace
