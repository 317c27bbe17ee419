// What the human turn controls offer before the player acts: the lit buttons of a turn and of a claim,
// the banner that names a refusal, the hint's tiles, the hand row's slot boundaries and the chow partners.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core_support.h"
#include "mahjong/core/computer_player.h"
#include "mahjong/core/hand_tests.h"
#include "mahjong/core/player_choices.h"

namespace {

// The lit buttons as letters in row order: c chow, p pong, k kong, r ready, w win ("-" none), then the
// banner when there is one.
std::string Lit(const uint8_t *lit, ControlBanner banner) {
    // Each lit button adds at most one letter and an empty row adds only "-", so the zeroed array
    // of kClaimButtons + 2 always keeps a terminating zero.
    char letters[kClaimButtons + 2] = {};
    int n = 0;
    // Letter b stands for button index b, so this string's order must follow the indices of the
    // lit array.
    const char names[] = "cpkrw";
    for (int b = 0; b < kClaimButtons; ++b)
        if (lit[b]) letters[n++] = names[b];
    // An empty row prints "-", so "- min" reads as no button with the below-minimum banner.
    if (n == 0) letters[n++] = '-';
    // Any other banner adds nothing, so a case expecting plain letters also checks that none of
    // the three named banners was raised.
    const char *named = banner == ControlBanner::kBelowMinimum   ? " min"
                        : banner == ControlBanner::kKongOfBefore ? " kong-before"
                        : banner == ControlBanner::kWinAfterKong ? " after-kong"
                                                                 : "";
    return std::string(letters) + named;
}

// Each case calls this first, so the seat and play fields a case does not set come from a fresh
// table and not from the case before.
void Table(int rule) {
    ResetTable(rule);
    g_play.handResult = kHandRunning;
    AiSetFavouredSeat(4);
}

// Each case puts a hand in seat 0 as the current seat and compares its lit turn buttons and
// banner. The win tile in the notation is the tile in the drawn slot.
TEST(PlayerChoices, TurnButtons) {
    struct Case {
        const char *what;
        int rule;
        const char *hand;
        LastStep lastStep;
        int ready;
        int afterKong;
        // A minimum above what the hand scores (10 here) refuses the win and, with it, ready.
        int minimumTai;
        const char *expected;
    };
    const Case cases[] = {
        {"a drawn winning tile; discarding it leaves the hand waiting", kRuleTaiwan,
         "123m 456m 789m 234p 678s 5s | win 5s", kStepDrew, 0, 0, 0, "rw"},
        {"the same win right after an exposed kong", kRuleTaiwan, "123m 456m 789m 234p 678s 5s | win 5s", kStepDrew, 0,
         1, 0, "r after-kong"},
        // Ready needs a wait that can win, which the minimum refuses too.
        {"a complete shape below the minimum tai", kRuleTaiwan, "123m 456m 789m 234p 678s 5s | win 5s", kStepDrew, 0, 0,
         10, "- min"},
        {"a ready seat is offered its win and nothing else", kRuleTaiwan, "123m 456m 789m 234p 678s 5s | win 5s",
         kStepDrew, 1, 0, 0, "w"},
        {"a ready seat without a win gets no button", kRuleTaiwan, "123m 456m 789m 234p 678s 5s | win 1p", kStepDrew, 1,
         0, 0, "-"},
        {"four of a kind held after a draw", kRuleHongKong, "1111m 456m 789p 23s N | win 9s", kStepDrew, 0, 0, 0, "k"},
        {"the drawn tile extends a pong", kRuleHongKong, "456m 789p 23s 5p N | pong E | win E", kStepDrew, 0, 0, 0,
         "k"},
        {"after a pong slot 16 is no drawn tile: no win, no kong", kRuleHongKong, "1111m 456m 789p 23s | win 3s",
         kStepPonged, 0, 0, 0, "-"},
        {"one tile from waiting after the discard", kRuleTaiwan, "123m 456m 789m 234p 678s E | win 9p", kStepDrew, 0, 0,
         0, "r"},
        {"far from waiting", kRuleTaiwan, "147m 258m 369p 14s ESWNP | win F", kStepDrew, 0, 0, 0, "-"},
    };
    for (const Case &c : cases) {
        Table(c.rule);
        SetSeatHand(0, c.hand);
        Seat &s = g_seats[0];
        s.lastStep = c.lastStep;
        s.ready = c.ready;
        s.afterKong = c.afterKong;
        g_play.minimumTai = c.minimumTai;
        g_play.currentSeat = 0;
        // Seat 0 is both the argument and g_play.currentSeat, as on that seat's own turn.
        const TurnButtons b = TurnButtonsDecide(0);
        EXPECT_EQ(Lit(b.lit, b.banner), c.expected) << c.what;
    }
}

// Seat 0 always discards. Only seat 1, the next seat, is offered a chow, and it alone gets the
// kong-before banner when holding three.
TEST(PlayerChoices, ClaimButtons) {
    struct Case {
        const char *what;
        int seat; // the discarder is seat 0
        const char *hand;
        const char *tile;
        int ready;
        int minimumTai;
        const char *river3; // seat 3's last discard (the passing rule), "" none
        const char *expected;
        // Chow forms as bits, the values ChowPartnerSlots takes; 4 is the discard at the low end,
        // as with 2m joining 3m 4m.
        int chowMask;
        // True wherever nothing is lit here, and also in the passing-rule case where pong and kong
        // stay lit; the chow case with the same river stays false.
        bool passAtOnce;
    };
    const Case cases[] = {
        {"nothing to claim", 2, "147m 258m 369p 14s ESWNP", "9s", 0, 0, "", "-", 0, true},
        {"the next seat: chow forms and a pong", 1, "22m 3m 4m 147p 258p 369s ESW", "2m", 0, 0, "", "cp", 4, false},
        {"the next seat holding three is refused the kong", 1, "222m 147p 258p 369s ESWN", "2m", 0, 0, "",
         "p kong-before", 0, false},
        {"a seat further on holding three: kong and pong, no chow", 2, "222m 3m 4m 147p 258p 369s ES", "2m", 0, 0, "",
         "pk", 0, false},
        {"a win on the discard", 2, "123m 456m 789m 234p 678s 5s", "5s", 0, 0, "", "w", 0, false},
        {"the win below the minimum", 2, "123m 456m 789m 234p 678s 5s", "5s", 0, 10, "", "- min", 0, true},
        {"a ready seat is offered only the win", 2, "123m 456m 789m 234p 55s 7s 7s", "7s", 1, 0, "", "w", 0, false},
        {"a ready seat with a pong in hand passes", 2, "123m 456m 789m 234p 666s 7s", "6s", 1, 0, "", "-", 0, true},
        {"the passing rule: the tile passed the claimer unclaimed", 2, "222m 147p 258p 369s ESWN", "2m", 0, 0, "2m",
         "pk", 0, true},
        {"the passing rule never stops a chow", 1, "22m 3m 4m 147p 258p 369s ESW", "2m", 0, 0, "2m", "cp", 4, false},
    };
    for (const Case &c : cases) {
        Table(kRuleTaiwan);
        SetSeatHand(c.seat, c.hand);
        g_seats[c.seat].ready = c.ready;
        g_play.minimumTai = c.minimumTai;
        g_play.currentSeat = 0;
        // A non-empty river3 gives seat 3 a single discard for the decision to compare with the
        // tile on offer.
        if (c.river3[0] != '\0') {
            g_seats[3].river[0] = TilesOf(c.river3)[0];
            g_seats[3].riverCount = 1;
        }
        const ClaimButtons b = ClaimButtonsDecide(c.seat, 0, TilesOf(c.tile)[0]);
        EXPECT_EQ(Lit(b.lit, b.banner), c.expected) << c.what;
        // chowMask is checked only when chow is lit.
        if (b.lit[kButtonChow]) {
            EXPECT_EQ(b.chowMask, c.chowMask) << c.what;
        }
        EXPECT_EQ(b.passAtOnce, c.passAtOnce) << c.what;
    }
    // The discarder itself is never asked.
    Table(kRuleTaiwan);
    // This hand wins on 5s for any other seat, yet seat 0 must still be passed at once on its own
    // discard.
    SetSeatHand(0, "123m 456m 789m 234p 678s 5s");
    EXPECT_TRUE(ClaimButtonsDecide(0, 0, TilesOf("5s")[0]).passAtOnce);
}

// Each case has a drawn tile, and the hint marks the discards it rates cheapest. Ties mark several
// slots, as W and N do.
TEST(PlayerChoices, HintMarksTheCheapestTiles) {
    struct Case {
        const char *hand;
        const char *marked; // the tiles of the marked slots, in slot order
    };
    const Case cases[] = {
        {"123m 456m 789m 234p 678s E | win 9p", "E"},
        {"123m 456m 789m 234p 678s 9p | win C", "C"},
        {"123m 456m 789m 234p 66s W | win N", "W N"},
    };
    for (const Case &c : cases) {
        Table(kRuleTaiwan);
        SetSeatHand(0, c.hand);
        g_seats[0].lastStep = kStepDrew;
        bool slots[kHandSlots];
        // HintSlots sets one flag per hand slot and returns how many it set; the count is checked
        // against the flags below.
        const int n = HintSlots(0, slots);
        std::string marked;
        // Walking the slots in order makes the expected string follow slot order.
        for (int i = 0; i < kHandSlots; ++i) {
            if (!slots[i]) continue;
            if (!marked.empty()) marked += ' ';
            marked += TileName(g_seats[0].hand[i]);
        }
        EXPECT_EQ(marked, c.marked) << c.hand;
        EXPECT_EQ(n, static_cast<int>(std::count(slots, slots + kHandSlots, true)));
        // The hint changes nothing of the seat.
        const std::string hand = c.hand;
        // The last word of the notation is the win tile, which SetSeatHand put in the drawn slot;
        // finding it still there shows the hint did not move it.
        EXPECT_EQ(g_seats[0].hand[kDrawnSlot], TilesOf(hand.substr(hand.rfind(' ') + 1))[0]);
    }
}

// Slot 0 spans x 14-55 and slot 1 starts at 56. Slots 8 and 9 meet between 396 and 397, slot 16
// runs from 710 to 799, and the row's band is y 490-544. Any point outside gives -1.
TEST(PlayerChoices, HandRowSlotBoundaries) {
    struct Case {
        int x, y, slot;
    };
    const Case cases[] = {
        {13, 500, -1},  {14, 500, 0},  {55, 500, 0},   {56, 500, 1},   {349, 500, 7},  {350, 500, 8},
        {396, 500, 8},  {397, 500, 9}, {709, 500, 15}, {710, 500, 16}, {799, 500, 16}, {800, 500, -1},
        {100, 489, -1}, {100, 490, 2}, {100, 544, 2},  {100, 545, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HandSlotAt(c.x, c.y), c.slot) << c.x << "," << c.y;
    // Slots 0 and 16 are marked on layer 1 and slot 8 on layer 9; slot 16's mark sits at x 750,
    // inside its span.
    EXPECT_EQ(HintMarkPlace(0).layer, 1);
    EXPECT_EQ(HintMarkPlace(8).layer, 9);
    EXPECT_EQ(HintMarkPlace(16).layer, 1);
    EXPECT_EQ(HintMarkPlace(16).x, 750);
}

TEST(PlayerChoices, ChowPartnerSlots) {
    Table(kRuleTaiwan);
    // Two copies of 2m: forms 1 and 2 take the later copy, form 4 the earlier one.
    SetSeatHand(0, "1m 2m 2m 4m 5m 147p 258p 369s E | win S");
    // The slots hold 0 1m, 1 2m, 2 2m, 3 4m and 4 5m. With 3m offered, form 1 takes 1m and 2m,
    // form 2 takes 2m and 4m, and form 4 takes 4m and 5m, so 1, 2 and 4 put the offered tile at
    // the top, middle and bottom.
    const Tile *hand = g_seats[0].hand;
    int slots[2];
    ASSERT_TRUE(ChowPartnerSlots(hand, TilesOf("3m")[0], 1, slots));
    EXPECT_EQ(slots[0], 0);
    EXPECT_EQ(slots[1], 2);
    ASSERT_TRUE(ChowPartnerSlots(hand, TilesOf("3m")[0], 2, slots));
    EXPECT_EQ(slots[0], 2);
    EXPECT_EQ(slots[1], 3);
    ASSERT_TRUE(ChowPartnerSlots(hand, TilesOf("3m")[0], 4, slots));
    EXPECT_EQ(slots[0], 3);
    EXPECT_EQ(slots[1], 4);
    ASSERT_TRUE(ChowPartnerSlots(hand, TilesOf("3m")[0], 1, slots));
    // Form 4 on 7m needs 8m and 9m, which the hand lacks.
    EXPECT_FALSE(ChowPartnerSlots(hand, TilesOf("7m")[0], 4, slots));
    // 3 sets two forms at once and is refused.
    EXPECT_FALSE(ChowPartnerSlots(hand, TilesOf("3m")[0], 3, slots));
}

} // namespace
