// The seat reactions' choices that need no screen: which event a claim shows (the again-events) and
// how variants are drawn (each once before any repeats).
#include <gtest/gtest.h>

#include <set>

#include "mahjong/core/hand_ops.h"
#include "mahjong/seat_panels.h"
#include "mahjong/table_sprites.h"

namespace {

// The claimed meld sits in slot 1 of five. The again-event is shown only when that meld is of the
// claim's kind. For kong claims, an exposed kong and a concealed kong count as one kind, whichever
// is held. A held kong does not turn a pong claim into its again-event, and a win on a discard
// never changes.
TEST(SeatPanels, ASecondMeldOfTheSameKindShowsItsAgainEvent) {
    const Meld chow = MakeMeld(kMeldChow, MakeTile(0, 2), 1);
    const Meld pong = MakeMeld(kMeldPong, MakeTile(1, 4));
    const Meld kong = MakeMeld(kMeldKong, MakeTile(2, 7));
    const Meld concealed = MakeMeld(kMeldConcealedKong, MakeTile(3, 0));
    struct Case {
        Meld held;
        int event;
        int shown;
    } cases[] = {
        {kNoMeld, kReactPong, kReactPong},
        {pong, kReactPong, kSeatEventPongAgain},
        {kong, kReactPong, kReactPong}, // a kong is not a pong
        {chow, kReactChow, kSeatEventChowAgain},
        {pong, kReactChow, kReactChow},
        {kong, kReactKong, kSeatEventKongAgain},
        {concealed, kReactKong, kSeatEventKongAgain},
        {kong, kReactConcealedKong, kSeatEventKongAgain},
        {pong, kReactKong, kReactKong},
        {pong, kReactWinOnDiscard, kReactWinOnDiscard},
    };
    for (const Case &c : cases) {
        const Meld melds[5] = {kNoMeld, c.held, kNoMeld, kNoMeld, kNoMeld};
        EXPECT_EQ(SeatEventAgain(c.event, melds), c.shown) << "event " << c.event << " meld " << c.held;
    }
}

// Three picks in a row over one shared used mask must give all three variants, and so must every
// later round. This holds for three seeds across four rounds, so the mask has to start over once
// all are used.
TEST(SeatPanels, EveryVariantIsUsedOnceBeforeAnyRepeats) {
    const roles::RoleList three = {3, {36, 37, 38}};
    for (uint32_t seed : {1u, 2u, 99u}) {
        TableRandomSeed(seed);
        uint16_t used = 0;
        for (int round = 0; round < 4; ++round) {
            std::set<int> seen;
            for (int i = 0; i < 3; ++i)
                seen.insert(SeatVariantPick(three, used));
            EXPECT_EQ(seen, (std::set<int>{36, 37, 38})) << "seed " << seed << " round " << round;
        }
    }
    // An empty list answers -1. A one-entry list keeps answering its only entry, call after call.
    const roles::RoleList none = {0, {}};
    uint16_t used = 0;
    EXPECT_EQ(SeatVariantPick(none, used), -1);
    const roles::RoleList one = {1, {5}};
    EXPECT_EQ(SeatVariantPick(one, used), 5);
    EXPECT_EQ(SeatVariantPick(one, used), 5);
}

} // namespace
