#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "core_support.h"
#include "mahjong/core/hand_tests.h"
#include "mahjong/core/scoring.h"
#include "mahjong/core/wall.h"

namespace {

// Slots 0-15 of a hand from the notation (rest empty).
std::vector<Tile> Slots16(const std::string &text) {
    std::vector<Tile> slots = TilesOf(text);
    slots.resize(16, kNoTile);
    return slots;
}

std::string Names(const std::vector<Tile> &tiles) { return TilesText(tiles.data(), static_cast<int>(tiles.size())); }

} // namespace

TEST(HandTests, WaitsOfTypicalAndSpecialHands) {
    struct Case {
        int rule;
        const char *hand;
        const char *waits;
    };
    const Case cases[] = {
        {kRuleHongKong, "2345678m 111p 999s", "2m 5m 8m"},
        {kRuleHongKong, "1112345678999m", "1m 2m 3m 4m 5m 6m 7m 8m 9m"},
        // Four 1m held: the only shape wait would be a fifth copy.
        {kRuleHongKong, "1111m 234p 567p 888s", ""},
        {kRuleHongKong, "11m 22m 33p 44p 55s 66s E", "E"},
        {kRuleTaiwan, "11m 22m 33p 44p 55s 66s E", ""},
        {kRuleHongKong, "19m 19p 19s ESWNPFC", "1m 9m 1p 9p 1s 9s E S W N P F C"},
        {kRuleHongKong, "19m 19p 19s ESWNPF 1m", "C"},
        {kRuleTaiwan, "19m 19p 19s ESWNPFC", ""},
        {kRuleTaiwan, "123m 456m 789p 234s 678s 5p", "5p"},
        {kRuleTaiwan, "123m 456m 789p 234s 67s 55p", "5s 8s"},
        {kRuleTaiwan, "EE 111m 222p 333s 99s 1f", "9s E"}, // a flower slot is no tile
    };
    for (const Case &c : cases) {
        ResetTable(c.rule);
        const std::vector<Tile> hand = Slots16(c.hand);
        const int n = HandWaitsAny(hand.data());
        EXPECT_EQ(Names(ListedTiles()), c.waits) << c.hand;
        EXPECT_EQ(n, static_cast<int>(ListedTiles().size()));
        // With no minimum tai the full win test agrees with the shape-only one.
        SetSeatHand(1, c.hand);
        HandWaits(1, g_seats[1].hand);
        EXPECT_EQ(Names(ListedTiles()), c.waits) << c.hand;
    }
}

TEST(HandTests, WaitsNeverNameACopyHeldInTheSeatsMelds) {
    ResetTable(kRuleHongKong);
    SetSeatHand(1, "23m 44p | kong 1m | pong E | pong S | pong W");
    HandWaitsAny(g_seats[1].hand, 1);
    EXPECT_EQ(Names(ListedTiles()), "4m");
    HandWaits(1, g_seats[1].hand);
    EXPECT_EQ(Names(ListedTiles()), "4m");
}

TEST(HandTests, WaitsAvailableSkipsKindsWithNoCopyLeft) {
    ResetTable(kRuleHongKong);
    SetSeatHand(1, "2345678m 111p 999s");
    WallGetSuit(0).remaining[4] = 0; // every 5m seen
    EXPECT_EQ(HandWaitsAvailable(1, g_seats[1].hand), 2);
    EXPECT_EQ(Names(ListedTiles()), "2m 8m");
}

TEST(HandTests, SpecialHandsNeedExactPairs) {
    ResetTable(kRuleHongKong);
    struct Case {
        const char *hand;
        Tile tile;
        int wins;
    };
    const Case cases[] = {
        {"11m 22m 33p 44p 55s 66s C", MakeTile(3, 6), 1},
        {"1111m 22m 33p 44p 55s 6s", MakeTile(2, 5), 0}, // a kind held four times is not two pairs
        {"19m 19p 19s ESWNPF 9s", MakeTile(3, 6), 1},
        {"19m 19p 19s ESWN 99s", MakeTile(3, 4), 0}, // White and Green missing, two duplicates
    };
    for (const Case &c : cases) {
        const std::vector<Tile> hand = Slots16(c.hand);
        EXPECT_EQ(HandCanWinShape(hand.data(), c.tile), c.wins) << c.hand;
        EXPECT_EQ(HandCanWin(1, hand.data(), c.tile), c.wins) << c.hand;
    }
    // Bad tiles never count: an empty slot or a damaged value as the winning tile.
    const std::vector<Tile> hand = Slots16("2345678m 111p 999s");
    EXPECT_EQ(HandCanWinShape(hand.data(), kNoTile), 0);
    EXPECT_EQ(HandCanWin(1, hand.data(), 0x0150), 0);
    EXPECT_EQ(HandCanPong(hand.data(), 0x4444), 0);
}

TEST(HandTests, MinimumTaiDecidesTheWinButNotTheShape) {
    ResetTable(kRuleTaiwan);
    g_play.currentSeat = 2; // seat 2 discarded; seat 1 wins on it
    SetSeatHand(1, "123m 456m 789p 234s 678s 5p");
    const Tile five = MakeTile(1, 4);
    for (int minimum : {0, 1, 2, 3}) {
        g_play.minimumTai = minimum;
        // Concealed 1 + single wait 1: two tai.
        EXPECT_EQ(HandCanWin(1, g_seats[1].hand, five), minimum <= 2 ? 1 : 0) << minimum;
        EXPECT_EQ(HandCanWinShape(g_seats[1].hand, five), 1);
    }
    // The trial puts back what it borrowed.
    g_play.handResult = kHandRunning;
    g_seats[1].hand[kDrawnSlot] = MakeTile(0, 0);
    const std::vector<Tile> before(g_seats[1].hand, g_seats[1].hand + kHandSlots);
    EXPECT_EQ(HandMinPoints(1, g_seats[1].hand, five), 0);
    EXPECT_EQ(g_play.handResult, kHandRunning);
    EXPECT_EQ(std::vector<Tile>(g_seats[1].hand, g_seats[1].hand + kHandSlots), before);
    // HandWaits lists only the waits that reach the minimum: 5s/8s give all chows, 2 tai more.
    SetSeatHand(1, "123m 456m 789p 234s 67s 55p");
    g_play.minimumTai = 3;
    EXPECT_EQ(HandWaits(1, g_seats[1].hand), 2);
    g_play.minimumTai = 4;
    EXPECT_EQ(HandWaits(1, g_seats[1].hand), 0);
    EXPECT_EQ(HandWaitsAny(g_seats[1].hand), 2);
}

// The win lists are made in one pass that scores each complete shape once (and answers the scoring's own
// single-wait question from the list in hand); they must still be exactly the shape-only waits that pass
// the full win test tile by tile, over random ready hands with melds, minimums and thin walls.
TEST(HandTests, WinListsAreTheShapeWaitsThatPassTheWinTest) {
    std::mt19937 rng(11);
    int listed = 0;
    for (int rule : {kRuleTaiwan, kRuleHongKong}) {
        for (int iter = 0; iter < 600; ++iter) {
            ResetTable(rule);
            g_play.currentSeat = static_cast<int32_t>(rng() % 4);
            g_play.minimumTai = static_cast<int32_t>(rng() % 4);
            const int seat = static_cast<int>(rng() % 4);
            Seat &s = g_seats[seat];
            // A winning hand of sets and a pair, some sets melded, less one tile; a few random tiles spoil it.
            const int sets = rule == kRuleTaiwan ? 5 : 4, melded = static_cast<int>(rng() % 3);
            std::vector<Tile> hand;
            for (int i = 0; i < sets; ++i) {
                const int k = static_cast<int>(rng() % kKinds);
                const bool chow = k < kSuitKinds && KindRank(k) <= 6 && rng() % 2 == 0;
                if (i < melded) {
                    s.melds[i] = MakeMeld(chow ? kMeldChow : kMeldPong, IndexToTile(k));
                    continue;
                }
                for (int d = 0; d < 3; ++d)
                    hand.push_back(IndexToTile(chow ? k + d : k));
            }
            const Tile pair = IndexToTile(static_cast<int>(rng() % kKinds));
            hand.insert(hand.end(), {pair, pair});
            hand.erase(hand.begin() + static_cast<long>(rng() % hand.size()));
            if (rng() % 4 == 0) hand[rng() % hand.size()] = IndexToTile(static_cast<int>(rng() % kKinds));
            std::shuffle(hand.begin(), hand.end(), rng);
            std::copy(hand.begin(), hand.end(), s.hand);
            for (int k = 0; k < kKinds; k += 1 + static_cast<int>(rng() % 5))
                WallGetSuit(KindSuit(k)).remaining[KindRank(k)] = static_cast<uint8_t>(rng() % 2);

            HandWaitsAny(s.hand, seat);
            const std::vector<Tile> shapes = ListedTiles();
            std::vector<Tile> wins, available;
            for (Tile t : shapes) {
                if (HandCanWin(seat, s.hand, t) == 0) continue;
                wins.push_back(t);
                if (WallRemaining(t) > 0) available.push_back(t);
            }
            const std::string where = Names(hand) + " rule " + std::to_string(rule);
            EXPECT_EQ(HandWaits(seat, s.hand), static_cast<int>(wins.size())) << where;
            EXPECT_EQ(Names(ListedTiles()), Names(wins)) << where;
            EXPECT_EQ(HandWaitsAvailable(seat, s.hand), static_cast<int>(available.size())) << where;
            EXPECT_EQ(Names(ListedTiles()), Names(available)) << where;
            listed += static_cast<int>(wins.size());
        }
    }
    EXPECT_GT(listed, 300); // the hands were mostly ready, so the comparison had lists to compare
}

TEST(HandTests, TheWinTestScoresTheSeatItIsToldNotAMatchingOne) {
    ResetTable(kRuleTaiwan);
    g_play.currentSeat = 2;
    g_play.minimumTai = 3;
    // Same slots, but seat 3 holds its own flower (North = 4f): one tai more.
    SetSeatHand(1, "123m 456m 789p 234s 678s 5p");
    SetSeatHand(3, "123m 456m 789p 234s 678s 5p | flowers 4f");
    const Tile five = MakeTile(1, 4);
    EXPECT_EQ(HandMinPoints(1, g_seats[1].hand, five), 0);
    EXPECT_EQ(HandMinPoints(3, g_seats[3].hand, five), 1);
    // A copy of a hand (held by no seat) is scored as the named seat's hand.
    const std::vector<Tile> copy(g_seats[3].hand, g_seats[3].hand + 16);
    EXPECT_EQ(HandMinPoints(3, copy.data(), five), 1);
    EXPECT_EQ(HandMinPoints(7, copy.data(), five), 0);
}

TEST(HandTests, ChowOptionsByRank) {
    struct Case {
        const char *hand;
        const char *tile;
        int mask;
    };
    const Case cases[] = {
        {"23m", "1m", 4}, {"78m", "9m", 1}, {"134m", "2m", 6}, {"1245m", "3m", 7}, {"13p", "2m", 0},
        {"SW", "E", 0},   {"57s", "6s", 2}, {"89s", "7s", 4},  {"12s", "3s", 1},
    };
    for (const Case &c : cases) {
        std::vector<Tile> hand = TilesOf(c.hand);
        hand.resize(kHandSlots, kNoTile);
        EXPECT_EQ(HandChowOptions(hand.data(), TilesOf(c.tile)[0]), c.mask) << c.hand << " + " << c.tile;
    }
    std::vector<Tile> hand = TilesOf("23m");
    hand.resize(kHandSlots, kNoTile);
    EXPECT_EQ(HandChowOptions(hand.data(), MakeTile(4, 0)), 0);
    EXPECT_EQ(HandChowOptions(hand.data(), kNoTile), 0);
}

TEST(HandTests, KongCandidatesAndAddedKongs) {
    ResetTable(kRuleTaiwan);
    SetSeatHand(0, "5555m 12p E 9s | pong E | pong 9s | win 1s");
    g_seats[0].lastPong = g_seats[0].melds[1]; // the 9s pong was claimed this turn
    EXPECT_EQ(HandKongCandidates(0), 2);
    EXPECT_EQ(Names(ListedTiles()), "5m E");
    int slot = -1;
    EXPECT_EQ(HandAddKongCheck(0, MakeTile(2, 8), &slot), 1);
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(HandTileList[0], MakeTile(2, 8));
    EXPECT_EQ(HandAddKongCheck(0, MakeTile(2, 7), &slot), 0);
    g_seats[0].lastPong = kNoMeld;
    EXPECT_EQ(HandKongCandidates(0), 3);
    EXPECT_EQ(HandKongCandidates(9), 0);
    const std::vector<Tile> hand = Slots16("555m E");
    EXPECT_EQ(HandCanKong(hand.data(), MakeTile(0, 4)), 1);
    EXPECT_EQ(HandCanPong(hand.data(), MakeTile(3, 0)), 0);
}

TEST(HandTests, ReadyDiscardFindsTheTileToLetGo) {
    ResetTable(kRuleHongKong);
    // Discarding the drawn C leaves 2345678m waiting.
    SetSeatHand(1, "2345678m 111p 999s | win C");
    const std::vector<Tile> before(g_seats[1].hand, g_seats[1].hand + kHandSlots);
    EXPECT_EQ(HandReadyDiscard(1), 3);
    EXPECT_EQ(Names(ListedTiles()), "C 2m 5m 8m");
    // Keeping the drawn 9s, the first slot whose discard leaves a wait is slot 0 (2m): then C is awaited.
    SetSeatHand(1, "2345678m C 111p 99s | win 9s");
    EXPECT_EQ(HandReadyDiscard(1), 1);
    EXPECT_EQ(Names(ListedTiles()), "2m C");
    EXPECT_EQ(g_seats[1].hand[0], MakeTile(0, 1));
    SetSeatHand(1, "1357m 1357p 135s C | win F");
    EXPECT_EQ(HandReadyDiscard(1), 0);
    SetSeatHand(1, "2345678m 111p 999s | win C");
    HandReadyDiscard(1);
    EXPECT_EQ(std::vector<Tile>(g_seats[1].hand, g_seats[1].hand + kHandSlots), before);
}

TEST(HandTests, PassingRuleAndClaimEligibility) {
    ResetTable(kRuleTaiwan);
    const Tile tile = MakeTile(1, 4);
    auto discard = [](int seat, Tile t) { g_seats[seat].river[g_seats[seat].riverCount++] = t; };
    // Seat 1 let the same tile go since seat 3's last turn: seat 3 may not take seat 2's copy...
    discard(1, tile);
    discard(2, tile);
    EXPECT_EQ(AiDiscardBetween(3, 2, tile), 1);
    EXPECT_EQ(AiDiscardBetween(0, 2, tile), 1);
    // ...but seat 1 itself, the next after the discarder, is never blocked.
    EXPECT_EQ(AiDiscardBetween(1, 2, tile), 0);
    EXPECT_EQ(AiDiscardBetween(3, 2, MakeTile(1, 5)), 0);

    SetSeatHand(0, "55p 123m 456m 789m 111s 23s");
    SetSeatHand(3, "123m");
    EXPECT_EQ(AiCanClaim(0, 2, tile), 0);           // a pong, but blocked by the passing rule
    EXPECT_EQ(AiCanClaim(0, 2, MakeTile(2, 3)), 1); // 4s wins
    EXPECT_EQ(AiCanClaim(0, 2, MakeTile(0, 8)), 0); // not the next seat, nothing to claim
    EXPECT_EQ(AiCanClaim(3, 2, MakeTile(0, 8)), 1); // the next seat is asked for its chows
    g_seats[3].ready = 1;
    EXPECT_EQ(AiCanClaim(3, 2, MakeTile(0, 8)), 0); // a ready seat only claims wins
    g_seats[0].ready = 1;
    EXPECT_EQ(AiCanClaim(0, 2, MakeTile(2, 3)), 1);
    discard(1, MakeTile(2, 3));
    EXPECT_EQ(AiCanClaim(0, 2, MakeTile(2, 3)), 0); // even a win passes over a tile let go
}

TEST(HandTests, MeldsAllConcealedKongs) {
    ResetTable(kRuleTaiwan);
    EXPECT_EQ(AiMeldsAllType3(0), 1);
    SetSeatHand(0, "1m | ckong E | ckong 5p");
    EXPECT_EQ(AiMeldsAllType3(0), 1);
    SetSeatHand(0, "1m | ckong E | kong 5p");
    EXPECT_EQ(AiMeldsAllType3(0), 0);
}

TEST(HandTests, DamagedValuesNeverReachACount) {
    // Values from a damaged store or a bad peer: every test answers within range and nothing is read or
    // written out of bounds (the sanitizer build checks the latter).
    std::mt19937 rng(5);
    for (int rule : {kRuleHongKong, kRuleTaiwan}) {
        for (int iter = 0; iter < 2000; ++iter) {
            ResetTable(rule);
            for (Seat &s : g_seats) {
                for (Tile &t : s.hand)
                    t = static_cast<Tile>(rng() % 3 == 0 ? rng() : rng() % 0x60);
                for (Meld &m : s.melds)
                    m = static_cast<Meld>(rng() % 2 == 0 ? rng() : kNoMeld);
                for (Tile &t : s.flowers)
                    t = static_cast<Tile>(rng());
                s.windNumber = static_cast<uint8_t>(rng());
                s.riverCount = static_cast<uint8_t>(rng());
                s.lastPong = static_cast<uint16_t>(rng());
            }
            g_play.round = static_cast<uint8_t>(rng());
            g_play.dealer = static_cast<uint8_t>(rng());
            g_play.currentSeat = static_cast<int32_t>(rng() % 4);
            const int seat = static_cast<int>(rng() % 4);
            const Tile tile = static_cast<Tile>(rng() % 3 == 0 ? rng() : rng() % 0x60);
            EXPECT_LE(HandWaitsAny(g_seats[seat].hand, seat), kKinds);
            EXPECT_LE(HandWaits(seat, g_seats[seat].hand), kKinds);
            EXPECT_LE(HandKongCandidates(seat), kKinds);
            EXPECT_LE(HandChowOptions(g_seats[seat].hand, tile), 7);
            EXPECT_GE(HandReadyDiscard(seat), 0);
            EXPECT_GE(AiCanClaim(seat, static_cast<int>(rng() % 4), tile), 0);
            HandAddKongCheck(seat, tile);
            g_play.handResult = seat + 1;
            ScoreHand();
            EXPECT_GE(ScoreTotal(), 0);
        }
    }
}
