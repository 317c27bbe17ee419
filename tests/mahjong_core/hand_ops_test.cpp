/*
 * Tests the hand arrays and the operations that change the shared table in g_play and g_seats. The
 * arrays are sorted, compacted, shifted, and given flowers and melds. The operations cover
 * discard, pong, kong, chow and ready, along with claim resolution, the passing rule over a
 * loopback network link, wall draws and the computer's self-drawn win. Every operation works on
 * the globals, so each test or case first calls Table or ResetTable. Misuse is fatal: the process
 * exits with code 3, which the death tests check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_support.h"
#include "mahjong/core/computer_player.h"
#include "mahjong/core/hand_ops.h"
#include "mahjong/core/hand_tests.h"
#include "mahjong/core/match_link.h"
#include "mahjong/core/turn.h"
#include "mahjong/core/wall.h"

namespace {

// The concealed tiles of a seat in slot order, empties left out.
std::string HandOf(int seat) {
    std::vector<Tile> tiles;
    for (Tile t : g_seats[seat].hand)
        if (t != kNoTile) tiles.push_back(t);
    return TilesText(tiles.data(), static_cast<int>(tiles.size()));
}

// Sends notation through TilesOf and TilesText so expected text is spelled like HandOf's output;
// for example "55p" becomes "5p 5p".
std::string Tiles(const std::string &text) {
    const std::vector<Tile> t = TilesOf(text);
    return TilesText(t.data(), static_cast<int>(t.size()));
}

// Starts a live hand with 40 wall tiles and no minimum tai, so draws and win tests in the cases
// below have something to work on.
void Table(int rule) {
    ResetTable(rule);
    g_play.minimumTai = 0;
    g_play.tilesLeft = 40;
    g_play.handResult = kHandRunning;
}

TEST(HandArrays, SortCompactShiftAndTheFullLists) {
    Tile hand[kHandSlots];
    const std::vector<Tile> t = TilesOf("9m 3p 1m 5s 2m 1z 7m 4p 9s 2m 6p 3s 8m 1p 5m 7s");
    for (int i = 0; i < kHandSlots; ++i)
        hand[i] = i < 16 ? t[i] : kNoTile;
    hand[3] = kNoTile; // 5s is gone: its slot stays empty through the sort
    // A null flower array sorts only the hand; empty slot 3 stays put, and slot 16 stays empty
    // because only sixteen tiles were placed.
    HandSort(hand, nullptr);
    EXPECT_EQ(hand[3], kNoTile);
    EXPECT_EQ(TilesText(hand, 17), "1m 2m 2m -- 5m 7m 8m 9m 1p 3p 4p 6p 3s 7s 9s E --");

    hand[3] = MakeTile(2, 4);
    // Compaction also re-sorts: the 5s written into slot 3 lands between 3s and 7s, with no gap
    // left.
    HandCompact(hand);
    EXPECT_EQ(TilesText(hand, 17), "1m 2m 2m 5m 7m 8m 9m 1p 3p 4p 6p 3s 5s 7s 9s E --");
    // Emptying slots 0 and 5 drops 1m and 8m; compaction packs toward slot 15, leaving the freed
    // slots at the front.
    hand[0] = hand[5] = kNoTile;
    HandCompact(hand); // 14 tiles end up in slots 2-15
    EXPECT_EQ(TilesText(hand, 17), "-- -- 2m 2m 5m 7m 9m 1p 3p 4p 6p 3s 5s 7s 9s E --");
    // Every tile moves up one slot, so E reaches slot 16 and slot 2 empties.
    HandShift(hand);
    EXPECT_EQ(TilesText(hand, 17), "-- -- -- 2m 2m 5m 7m 9m 1p 3p 4p 6p 3s 5s 7s 9s E");

    Tile flowers[kFlowerSlots];
    for (int i = 0; i < kFlowerSlots; ++i)
        flowers[i] = static_cast<Tile>(0x47 - i);
    // With all flower slots already filled, FlowerAdd reports 8.
    EXPECT_EQ(FlowerAdd(flowers, 0x40), 8);
    HandSort(nullptr, flowers);
    EXPECT_EQ(flowers[0], 0x40);
    EXPECT_EQ(flowers[7], 0x47);

    Table(kRuleTaiwan);
    // Five pongs fill the meld row, and lastPong follows the most recent one.
    for (int i = 0; i < 5; ++i)
        MeldAdd(1, kMeldPong, static_cast<Tile>(0x20 + i), 0);
    EXPECT_EQ(g_seats[1].lastPong, MakeMeld(kMeldPong, 0x24));
    // The meld row is already full, so the chow leaves slot 4 as the fifth pong.
    MeldAdd(1, kMeldChow, 0x00, 1);
    EXPECT_EQ(g_seats[1].melds[4], MakeMeld(kMeldPong, 0x24));
}

TEST(HandArrays, ACompactOfSeventeenTilesIsFatal) {
    Tile hand[kHandSlots];
    // With every one of the kHandSlots slots holding a tile, compaction has nowhere to go; it must
    // exit with code 3 and that message.
    for (int i = 0; i < kHandSlots; ++i)
        hand[i] = static_cast<Tile>(i % 9);
    EXPECT_EXIT(HandCompact(hand), ::testing::ExitedWithCode(3), "cannot be compacted");
}

TEST(HandOperations, DiscardPongKongChowAndTheirLayouts) {
    Table(kRuleTaiwan);
    // Sixteen concealed tiles plus the drawn E in slot 16; discarding slot 16 throws the E, and
    // the turn moves to the claims phase.
    SetSeatHand(0, "123m 456m 789m 55p 67p 123s | win 1z");
    g_play.currentSeat = 0;
    HandDiscard(0, 16, 0);
    EXPECT_EQ(g_play.lastDiscard, MakeTile(3, 0));
    EXPECT_EQ(g_play.turnPhase, kPhaseClaims);
    EXPECT_EQ(g_seats[0].lastStep, kStepDiscarded);
    EXPECT_EQ(g_seats[0].noDiscardYet, 0);
    EXPECT_NE(g_play.shownDiscard, 0);
    EXPECT_EQ(g_seats[0].hand[kDrawnSlot], kNoTile);
    EXPECT_EQ(g_seats[0].hand[0], MakeTile(0, 0));

    // Pong: the highest tile stands in slot 16 and is the new last discard.
    SetSeatHand(2, "EE 123m 456m 789m 55p 67p 9s");
    HandPong(2, MakeTile(3, 0));
    EXPECT_EQ(g_play.shownDiscard, 0);
    EXPECT_EQ(g_seats[2].melds[0], MakeMeld(kMeldPong, MakeTile(3, 0)));
    EXPECT_EQ(g_seats[2].lastPong, g_seats[2].melds[0]);
    EXPECT_EQ(HandOf(2), Tiles("123m 456m 789m 55p 67p 9s"));
    EXPECT_EQ(g_seats[2].hand[kDrawnSlot], MakeTile(2, 8));
    EXPECT_EQ(g_play.lastDiscard, MakeTile(2, 8));
    // The turn passes to the claimer in the act phase, with no draw.
    EXPECT_EQ(g_play.currentSeat, 2);
    EXPECT_EQ(g_play.turnPhase, kPhaseAct);
    EXPECT_EQ(g_seats[2].lastStep, kStepPonged);

    // Exposed kong: replacement draw, after-kong flag.
    g_play.currentSeat = 1;
    SetSeatHand(3, "777s 123m 456m 789m 55p 67p");
    // Three 7s from the hand plus the discarded one make the kong; slot 16 stays empty until the
    // replacement draw.
    HandKong(3, MakeTile(2, 6));
    EXPECT_EQ(g_seats[3].melds[0], MakeMeld(kMeldKong, MakeTile(2, 6)));
    EXPECT_EQ(HandOf(3), Tiles("123m 456m 789m 55p 67p"));
    EXPECT_EQ(g_seats[3].hand[kDrawnSlot], kNoTile);
    EXPECT_EQ(g_play.turnPhase, kPhaseDraw);
    EXPECT_EQ(g_seats[3].afterKong, 1);
    EXPECT_EQ(g_play.replacementDraw, 1);
    EXPECT_EQ(g_play.currentSeat, 3);

    // Chow: each mask bit picks the run and the claimed position.
    struct ChowCase {
        int mask;
        const char *hand;
        Meld meld;
        const char *left;
    };
    // The claimed tile is 5m. Mask 1 uses 34m and puts 5m third (position 2). Mask 2 uses 46m with
    // 5m in the middle (position 1). Mask 4 uses 67m with 5m first (position 0).
    const ChowCase chows[] = {
        {1, "34m 99p 123s 456s 789s 11p", MakeMeld(kMeldChow, 0x02, 2), "99p 123s 456s 789s 11p"},
        {2, "46m 99p 123s 456s 789s 11p", MakeMeld(kMeldChow, 0x03, 1), "99p 123s 456s 789s 11p"},
        {4, "67m 99p 123s 456s 789s 11p", MakeMeld(kMeldChow, 0x04, 0), "99p 123s 456s 789s 11p"},
    };
    for (const ChowCase &c : chows) {
        Table(kRuleHongKong);
        g_play.currentSeat = 0;
        SetSeatHand(1, c.hand);
        // The pending chow claim carries the mask, and HandChow reads it to decide which run to
        // form.
        ClaimSet(1, kClaimChow, c.mask, 0);
        HandChow(1, MakeTile(0, 4), 0);
        EXPECT_EQ(g_seats[1].melds[0], c.meld) << c.mask;
        std::vector<Tile> left = TilesOf(c.left);
        // The expected rest is sorted because HandOf reads slot order and the hand comes back
        // sorted after the chow.
        std::sort(left.begin(), left.end());
        EXPECT_EQ(HandOf(1), TilesText(left.data(), static_cast<int>(left.size()))) << c.mask;
        EXPECT_EQ(g_seats[1].lastStep, kStepChowed);
        EXPECT_EQ(g_play.turnPhase, kPhaseAct);
    }
}

TEST(HandOperations, KongsOfTheSeatsOwn) {
    Table(kRuleTaiwan);
    SetSeatHand(0, "2222m 456m 789m 55p 67p 9s | win 3s");
    // The four 2m leave the hand as a concealed kong, and the drawn 3s is folded into the sorted
    // hand before the replacement draw.
    HandKongSelf(0, MakeTile(0, 1), 0);
    EXPECT_EQ(g_seats[0].melds[0], MakeMeld(kMeldConcealedKong, MakeTile(0, 1)));
    EXPECT_EQ(HandOf(0), Tiles("456m 789m 55p 67p 3s 9s"));
    EXPECT_EQ(g_play.turnPhase, kPhaseDraw);
    EXPECT_EQ(g_seats[0].lastStep, kStepKong);

    SetSeatHand(1, "456m 789m 55p 67p 9s 11s | pong C | win C");
    // The drawn C joins the existing pong of C, so the meld becomes an exposed kong and lastPong
    // is cleared.
    HandKongSelf(1, MakeTile(3, 6), 0);
    EXPECT_EQ(g_seats[1].melds[0], MakeMeld(kMeldKong, MakeTile(3, 6)));
    EXPECT_EQ(g_seats[1].lastPong, kNoMeld);
    // The hand is sorted, so 1s comes before 9s.
    EXPECT_EQ(HandOf(1), Tiles("456m 789m 55p 67p 11s 9s"));
}

TEST(HandOperations, OutOfStepOperationsAreFatal) {
    struct Case {
        const char *what;
        void (*op)();
        const char *message;
    };
    // An empty message pattern matches any output, so these cases check only exit code 3.
    const Case cases[] = {
        {"discard of an empty slot", [] { HandDiscard(0, 5, 0); }, ""},
        {"discard past slot 16", [] { HandDiscard(0, 17, 0); }, ""},
        {"pong without a pair", [] { HandPong(0, MakeTile(1, 8)); }, ""},
        {"kong without three", [] { HandKong(0, MakeTile(0, 0)); }, ""},
        {"chow without its run", [] { ClaimSet(0, kClaimChow, 4, 0), HandChow(0, MakeTile(1, 0), 0); }, ""},
        {"added kong without a pong", [] { HandKongSelf(0, MakeTile(0, 4), 0); }, ""},
        {"concealed kong of two", [] { HandKongSelf(0, MakeTile(0, 0), 0); }, ""},
    };
    for (const Case &c : cases) {
        Table(kRuleTaiwan);
        // Five tiles in slots 0-4 leave slot 5 empty. The hand has a pair of 1m but nothing else
        // to meld, so each operation in the table is out of step.
        SetSeatHand(0, "11m 5m 9p 2s");
        EXPECT_EXIT(c.op(), ::testing::ExitedWithCode(3), c.message) << c.what;
    }
}

TEST(HandOperations, ReadyAndTheConcealedReadyOfHongKong) {
    struct Case {
        int rule;
        const char *hand;
        int concealed;
    };
    // Under the Hong Kong rule a concealed kong keeps the ready concealed but an exposed pong does
    // not; the Taiwan case stays 0 even though nothing is melded.
    const Case cases[] = {
        {kRuleHongKong, "123m 456m 789m 55p 6p", 1},
        {kRuleHongKong, "123m 456m 789m 5p | ckong E", 1},
        {kRuleHongKong, "456m 789m 55p 6p | pong E", 0},
        {kRuleTaiwan, "123m 456m 789m 55p 6p 111s 9s", 0},
    };
    for (const Case &c : cases) {
        Table(c.rule);
        // The local seat is 2, so seat 1's ready must not turn any hand face up.
        g_play.localSeat = 2;
        SetSeatHand(1, c.hand);
        HandReady(1, 0);
        EXPECT_EQ(g_seats[1].ready, 1);
        EXPECT_EQ(g_seats[1].concealedReady, c.concealed) << c.hand;
        EXPECT_EQ(g_seats[0].faceUp, 0); // only the local player's ready turns the others' hands
    }
    g_play.localSeat = 1;
    // Clearing ready lets seat 1 declare again, now as the local seat.
    g_seats[1].ready = 0;
    HandReady(1, 0);
    EXPECT_EQ(g_seats[0].faceUp, 1);
    EXPECT_EQ(g_seats[1].faceUp, 0);
}

TEST(HandOperations, AReadyRightAfterTheFirstDiscardIsEarly) {
    Table(kRuleTaiwan);
    g_play.firstGoRound = 1;
    g_play.currentSeat = 2;
    SetSeatHand(2, "123m 456m 789m 55p 67p 123s | win C");
    HandDiscard(2, 16, 0); // still in the middle of the table
    HandReady(2, 0);
    EXPECT_EQ(g_seats[2].earlyReady, 1);

    Table(kRuleTaiwan);
    g_play.firstGoRound = 1;
    g_play.currentSeat = 2;
    SetSeatHand(2, "123m 456m 789m 55p 67p 123s | win C");
    // With one tile already in its river, this discard is not the seat's first, so the ready is no
    // longer early.
    g_seats[2].river[0] = MakeTile(3, 5);
    g_seats[2].riverCount = 1; // an earlier discard of the seat
    HandDiscard(2, 16, 0);
    HandReady(2, 0);
    EXPECT_EQ(g_seats[2].earlyReady, 0);
}

// One resolution case: who discarded, each seat's claim, and the seat and kind expected to be
// served (-1 and kClaimNone when no one is served).
struct Claims {
    int discarder;
    ClaimKind claim[4];
    int seat; // -1 nobody
    ClaimKind kind;
};

TEST(Claims, PriorityThenNearnessAfterTheDiscarder) {
    const Claims cases[] = {
        // two wins: the nearer after the discarder
        {0, {kClaimNone, kClaimWin, kClaimNone, kClaimWin}, 1, kClaimWin},
        // from seat 2 the walk is 3, 0, 1: seat 0
        {2, {kClaimWin, kClaimWin, kClaimNone, kClaimNone}, 3 - 3, kClaimWin},
        // walk 0, 1, 2
        {3, {kClaimNone, kClaimWin, kClaimWin, kClaimNone}, 1, kClaimWin},
        // pong over chow
        {1, {kClaimNone, kClaimNone, kClaimChow, kClaimPong}, 3, kClaimPong},
        // win over a nearer pong
        {1, {kClaimPong, kClaimNone, kClaimNone, kClaimWin}, 3, kClaimWin},
        // kong over chow
        {0, {kClaimNone, kClaimChow, kClaimNone, kClaimKong}, 3, kClaimKong},
        // a lone pong two seats on
        {0, {kClaimNone, kClaimNone, kClaimPong, kClaimNone}, 2, kClaimPong},
        // a lone chow of the next seat
        {0, {kClaimNone, kClaimChow, kClaimNone, kClaimNone}, 1, kClaimChow},
        // a chow from any other seat never stands
        {0, {kClaimNone, kClaimNone, kClaimChow, kClaimNone}, -1, kClaimNone},
        // nobody
        {2, {kClaimNone, kClaimNone, kClaimNone, kClaimNone}, -1, kClaimNone},
        // the discarder's own stale claim is ignored
        {2, {kClaimPong, kClaimNone, kClaimWin, kClaimNone}, 0, kClaimPong},
    };
    for (const Claims &c : cases) {
        Table(kRuleTaiwan);
        for (int s = 0; s < 4; ++s)
            g_seats[s].claim = c.claim[s];
        // Each case resets the table so no claim from the previous case carries over.
        const ClaimServed served = ClaimResolve(c.discarder);
        EXPECT_EQ(served.seat, c.seat) << "discarder " << c.discarder;
        EXPECT_EQ(served.kind, c.kind) << "discarder " << c.discarder;
    }
}

TEST(Claims, WhenTheHumanIsAsked) {
    struct Case {
        const char *what;
        int discarder;
        const char *hand; // seat 0's hand
        ClaimKind claims[4];
        int open;
    };
    const Case cases[] = {
        {"own discard", 0, "55m", {kClaimNone, kClaimNone, kClaimNone, kClaimNone}, 0},
        {"a win of a seat between comes first",
         2,
         "123m 456m 789m 123p 456p 5s",
         {kClaimNone, kClaimNone, kClaimNone, kClaimWin},
         0},
        {"a win of its own, a later seat winning too",
         2,
         "123m 456m 789m 123p 456p 5s",
         {kClaimNone, kClaimWin, kClaimNone, kClaimNone},
         1},
        {"a pong while a later seat wins", 1, "55s 123m", {kClaimNone, kClaimNone, kClaimNone, kClaimNone}, 1},
        {"a pong while another seat wins", 2, "55s 123m", {kClaimNone, kClaimWin, kClaimNone, kClaimNone}, 0},
        {"chow for the next seat", 3, "46s 123m", {kClaimNone, kClaimNone, kClaimNone, kClaimNone}, 1},
        {"chow while another seat pongs", 3, "46s 123m", {kClaimNone, kClaimNone, kClaimPong, kClaimNone}, 0},
        {"chow is not for other seats", 2, "46s 123m", {kClaimNone, kClaimNone, kClaimNone, kClaimNone}, 0},
    };
    for (const Case &c : cases) {
        Table(kRuleTaiwan);
        SetSeatHand(0, c.hand);
        g_play.currentSeat = c.discarder;
        // The discarded tile is 5s, which completes seat 0's winning hand, pongs its 55s and fits
        // between its 4s and 6s.
        g_play.lastDiscard = MakeTile(2, 4);
        for (int s = 0; s < 4; ++s)
            g_seats[s].claim = c.claims[s];
        // Seat 0 is asked when it can use the tile and no claim already set would be served first,
        // by kind or by nearness after the discarder.
        EXPECT_EQ(ClaimOpen(0), c.open) << c.what;
    }
}

TEST(Claims, AnUnclaimedDiscardGoesToTheRiverAndTheNextSeatDraws) {
    Table(kRuleTaiwan);
    for (int s = 0; s < 4; ++s)
        SetSeatHand(s, "19m 19p 19s ESWN PFC 1m");
    g_play.currentSeat = 3;
    g_play.firstGoRound = 1;
    // Slot 12 of the sorted hand holds the C.
    HandDiscard(3, 12, 0); // the red dragon: nobody can use it
    TurnClaims();
    EXPECT_EQ(g_seats[3].riverCount, 1);
    EXPECT_EQ(g_seats[3].river[0], MakeTile(3, 6));
    EXPECT_EQ(g_play.currentSeat, 0);
    EXPECT_EQ(g_play.turnPhase, kPhaseDraw);
    // The first go-round flag drops once seat 3's discard goes unclaimed.
    EXPECT_EQ(g_play.firstGoRound, 0);
    EXPECT_EQ(g_play.shownDiscard, 0);
}

// A network match on one machine: every action sent comes straight back as its echo.
class LoopbackLink : public MatchLink {
public:
    // Claims and discards are applied at once, with 1 as the last argument where the tests' local
    // calls pass 0; a resolution is stored so NetReceivedResolution can hand it back.
    void NetSendAction(int action, int a, int b, int c) override {
        if (action == kNetActionClaim) ClaimSet(a, static_cast<ClaimKind>(b), c, 1);
        if (action == kNetActionResolution) kind_ = a, seat_ = b;
        if (action == kNetActionDiscard) HandDiscard(a, b, 1);
    }
    // Always reports a resolution waiting and returns the last one sent; before any send that is
    // kind 0 and seat -1.
    bool NetReceivedResolution(int *kind, int *seat) override {
        *kind = kind_;
        *seat = seat_;
        return true;
    }
    int kind_ = 0, seat_ = -1;
};

TEST(Claims, ThePassingRuleInANetworkMatch) {
    // Seat 2 holds a pair of 5s; seat 0 discards a 5s. When seat 3 (which discarded after seat 2's last
    // turn) let a 5s go unclaimed, seat 2 may not pong it now. Seat 1, the next seat, is not between.
    struct Case {
        const char *what;
        int blockerSeat; // -1 none
        Tile blockerTile;
        bool blocked;
    };
    const Case cases[] = {
        {"free to pong", -1, 0, false},
        {"seat 3 let a 5s pass", 3, MakeTile(2, 4), true},
        {"seat 3 let another tile pass", 3, MakeTile(2, 5), false},
        {"the next seat's 5s is older than seat 2's turn", 1, MakeTile(2, 4), false},
        {"seat 2's own earlier 5s does not block", 2, MakeTile(2, 4), false},
    };
    for (const Case &c : cases) {
        Table(kRuleTaiwan);
        LoopbackLink link;
        MatchLinkSet(&link);
        g_play.netKind = kNetLan;
        g_play.localSeat = 0;
        for (int s = 0; s < 4; ++s)
            SetSeatHand(s, s == 2 ? "55s 19m 19p ESWN PFC 1m" : "19m 19p 19s ESWN PFC 2m");
        // One earlier river tile stands for a discard the seat made, which the passing rule
        // compares with the new 5s.
        if (c.blockerSeat >= 0) {
            g_seats[c.blockerSeat].river[0] = c.blockerTile;
            g_seats[c.blockerSeat].riverCount = 1;
        }
        // Seat 0's slot 0 is replaced with the 5s it is about to discard.
        g_seats[0].hand[0] = MakeTile(2, 4);
        g_play.currentSeat = 0;
        g_play.tilesLeft = 20;
        HandDiscard(0, 0, 0);
        ASSERT_EQ(g_play.turnPhase, kPhaseClaims);
        TurnClaims();
        // The link is detached while it still exists, because it is a local of this loop
        // iteration.
        MatchLinkSet(nullptr);
        if (c.blocked) {
            EXPECT_EQ(g_seats[2].claim, kClaimNone) << c.what;
            EXPECT_EQ(g_play.currentSeat, 1) << c.what; // the next seat draws
            EXPECT_EQ(g_play.turnPhase, kPhaseDraw) << c.what;
        } else {
            EXPECT_EQ(g_seats[2].melds[0], MakeMeld(kMeldPong, MakeTile(2, 4))) << c.what;
            EXPECT_EQ(g_play.currentSeat, 2) << c.what;
            EXPECT_EQ(g_play.turnPhase, kPhaseAct) << c.what;
        }
    }
}

TEST(TurnPhases, DrawsFlowersAndTheEmptyWall) {
    Table(kRuleTaiwan);
    SetSeatHand(1, "123m 456m 789m 55p 67p 123s");
    // The wall total is kept so the test can show that drawing from an empty wall takes nothing.
    const int total = WallTotal();
    g_play.currentSeat = 1;
    g_play.tilesLeft = 0;
    g_play.turnPhase = kPhaseDraw;
    TurnDraw();
    EXPECT_EQ(g_play.handResult, kHandWallExhausted);
    EXPECT_EQ(WallTotal(), total);
    EXPECT_EQ(g_seats[1].hand[kDrawnSlot], kNoTile);

    // Only flowers left in the wall: each draw moves one to the flowers and the seat draws again.
    g_play.handResult = kHandRunning;
    for (int s = 0; s < 4; ++s)
        for (int r = 0; r < 9; ++r)
            WallGetSuit(s).remaining[r] = 0;
    g_play.tilesLeft = 10;
    g_play.drawPosition = 143;
    for (int i = 1; i <= 3; ++i) {
        TurnDraw();
        EXPECT_EQ(g_play.turnPhase, kPhaseDraw);
        EXPECT_EQ(g_seats[1].hand[kDrawnSlot], kNoTile);
        EXPECT_TRUE(IsFlowerTile(g_seats[1].flowers[i - 1]));
        EXPECT_EQ(g_play.tilesLeft, 10 - i);
    }
    // Three draws from position 143 leave the position at 2, so the draws took 143, 0 and 1.
    EXPECT_EQ(g_play.drawPosition, 2); // the position wraps round the wall

    // A replacement draw takes one more off the live tiles.
    g_play.replacementDraw = 1;
    TurnDraw();
    // tilesLeft goes from 7 to 5: one for the draw and one more for the replacement.
    EXPECT_EQ(g_play.tilesLeft, 5);
}

TEST(TurnPhases, SelfDrawnWinsOnlyAfterADrawAndNeverOnAKongReplacement) {
    struct Case {
        const char *what;
        LastStep lastStep;
        int afterKong;
        bool wins;
    };
    const Case cases[] = {
        {"after a draw", kStepDrew, 0, true},
        {"after a pong the slot 16 tile was never drawn", kStepPonged, 0, false},
        {"after a chow", kStepChowed, 0, false},
        {"replacement after an exposed kong from a discard", kStepDrew, 1, false},
    };
    for (const Case &c : cases) {
        Table(kRuleTaiwan);
        // The hand is ready and waiting on 8p, which sits in slot 16 as if just taken.
        SetSeatHand(2, "123m 456m 789m 55p 67p 123s | win 8p");
        g_seats[2].lastStep = c.lastStep;
        g_seats[2].afterKong = c.afterKong;
        g_play.currentSeat = 2;
        g_play.turnPhase = kPhaseAct;
        // The computer plays seat 2's turn; a win sets handResult to the seat plus one, so 3 marks
        // seat 2's win.
        AiTurn(2);
        EXPECT_EQ(g_play.handResult == 3, c.wins) << c.what;
        // afterKong is cleared whether or not the turn wins.
        EXPECT_EQ(g_seats[2].afterKong, 0) << c.what;
        if (!c.wins) {
            // Without a win the computer discards, so the turn moves to claims.
            EXPECT_EQ(g_play.turnPhase, kPhaseClaims) << c.what;
        }
    }
}

} // namespace
