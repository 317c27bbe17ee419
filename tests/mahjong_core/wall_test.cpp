#include <gtest/gtest.h>

#include "core_support.h"
#include "mahjong/core/arranged_deal.h"
#include "mahjong/core/random.h"
#include "mahjong/core/wall.h"

namespace {

// Copies of each tile (five suits, nine ranks) held anywhere at the table: hands, melds, flowers, rivers.
struct Ledger {
    int held[kSuits][9] = {};
    void Add(Tile t) {
        ASSERT_TRUE(IsPlayingTile(t) || IsFlowerTile(t)) << TileName(t);
        ++held[TileSuit(t)][TileRank(t)];
    }
};

Ledger CountTable() {
    Ledger l;
    for (const Seat &s : g_seats) {
        for (Tile t : s.hand)
            if (t != kNoTile) l.Add(t);
        for (Tile t : s.flowers)
            if (t != kNoTile) l.Add(t);
        for (int i = 0; i < s.riverCount; ++i)
            l.Add(s.river[i]);
    }
    return l;
}

// Every kind: copies in the wall plus copies at the table equal the full set.
void ExpectConserved(const Ledger &extra = Ledger{}) {
    const Ledger table = CountTable();
    for (int suit = 0; suit < kSuits; ++suit) {
        const SuitCount &sc = WallGetSuit(suit);
        for (int r = 0; r < sc.kinds; ++r) {
            ASSERT_LE(sc.remaining[r], sc.copies) << suit << "/" << r;
            ASSERT_EQ(sc.remaining[r] + table.held[suit][r] + extra.held[suit][r], sc.copies) << suit << "/" << r;
        }
    }
}

int g_menuCalls = 0;
// Picks the menu's first row: seat 0 gets that pattern's hand.
int MenuDealsSeatZero() {
    ++g_menuCalls;
    return 0;
}

Tile g_pickerAnswer = kNoTile;
int Picker() { return g_pickerAnswer == kNoTile ? -1 : g_pickerAnswer; }

} // namespace

TEST(Wall, RuleConstantsOfBothRuleSets) {
    WallSetRule(kRuleHongKong);
    const RuleConstants hk = WallGetRule();
    EXPECT_EQ(
        (std::vector<int>{hk.tilesDealt, hk.suitsInPlay, hk.firstHandSlot, hk.dice, hk.wallSize, hk.tilesPerSide}),
        (std::vector<int>{13, 4, 3, 2, 136, 34}));
    WallSetRule(kRuleTaiwan);
    const RuleConstants tw = WallGetRule();
    EXPECT_EQ(
        (std::vector<int>{tw.tilesDealt, tw.suitsInPlay, tw.firstHandSlot, tw.dice, tw.wallSize, tw.tilesPerSide}),
        (std::vector<int>{16, 5, 0, 3, 144, 36}));
    EXPECT_EQ(WallRuleSet(), kRuleTaiwan);
}

TEST(Wall, ResetFillsEveryKindAndEmptiesTheSeats) {
    ResetTable(kRuleTaiwan);
    g_seats[2].hand[5] = MakeTile(0, 0);
    g_seats[2].melds[0] = MakeMeld(kMeldPong, MakeTile(0, 0));
    g_seats[2].flowers[0] = MakeTile(4, 0);
    g_seats[2].riverCount = 4;
    WallGetSuit(1).remaining[3] = 0;
    EXPECT_EQ(WallReset(), -1);
    EXPECT_EQ(WallTotal(), 144); // 4 x 9 x 3 + 4 x 7 + 8, the flowers refilled under either rule set
    EXPECT_EQ(g_seats[2].hand[5], kNoTile);
    EXPECT_EQ(g_seats[2].melds[0], kNoMeld);
    EXPECT_EQ(g_seats[2].flowers[0], kNoTile);
    EXPECT_EQ(g_seats[2].riverCount, 0);
}

TEST(Wall, DealFillsTheRuleSetsSlots) {
    for (int rule : {kRuleHongKong, kRuleTaiwan}) {
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            ResetTable(rule);
            RandomSeed(seed);
            EXPECT_EQ(WallDeal(), 4);
            const RuleConstants &rc = WallGetRule();
            for (const Seat &s : g_seats) {
                for (int i = 0; i < kHandSlots; ++i) {
                    const bool dealt = i >= rc.firstHandSlot && i < rc.firstHandSlot + rc.tilesDealt;
                    if (!dealt) {
                        EXPECT_EQ(s.hand[i], kNoTile) << "slot " << i;
                    } else if (rule == kRuleHongKong) {
                        EXPECT_TRUE(IsPlayingTile(s.hand[i])) << TileName(s.hand[i]);
                    } else {
                        EXPECT_TRUE(IsPlayingTile(s.hand[i]) || IsFlowerTile(s.hand[i])) << TileName(s.hand[i]);
                    }
                }
            }
            EXPECT_EQ(WallTotal(), 144 - 4 * rc.tilesDealt);
            ExpectConserved();
        }
    }
}

TEST(Wall, FlowersAreReplacedByNonFlowersInTheOrderFound) {
    ResetTable(kRuleTaiwan);
    RandomSeed(7);
    // Seat 2 holds three flowers among ordinary tiles; take them all out of the wall first.
    const std::vector<Tile> tiles = TilesOf("123m 5f 456p 2f 789s 8f EEE");
    for (size_t i = 0; i < tiles.size(); ++i) {
        g_seats[2].hand[i] = tiles[i];
        --WallGetSuit(TileSuit(tiles[i])).remaining[TileRank(tiles[i])];
    }
    EXPECT_EQ(WallReplaceFlowers(), 3);
    EXPECT_EQ(TilesText(g_seats[2].flowers, 4), "5f 2f 8f --");
    for (Tile t : g_seats[2].hand)
        EXPECT_FALSE(IsFlowerTile(t)) << TileName(t);
    EXPECT_EQ(WallTotal(), 144 - 15 - 3); // 15 tiles held, 3 replacements drawn
    ExpectConserved();

    // Nothing happens under the Hong Kong rules.
    WallSetRule(kRuleHongKong);
    g_seats[1].hand[3] = MakeTile(4, 0);
    EXPECT_EQ(WallReplaceFlowers(), 0);
    EXPECT_EQ(g_seats[1].hand[3], MakeTile(4, 0));
}

TEST(Wall, LongSeededRunsConserveEveryKind) {
    for (int rule : {kRuleHongKong, kRuleTaiwan}) {
        RandomSeed(12345 + rule);
        for (int hand = 0; hand < 60; ++hand) {
            ResetTable(rule);
            WallDeal();
            WallReplaceFlowers();
            ExpectConserved();
            // Draw and discard round the table until 4 tiles are left.
            int seat = 0;
            while (WallTotal() - (rule == kRuleHongKong ? 8 : 0) > 4) {
                const Tile t = WallDraw(seat);
                ASSERT_NE(t, kNoTile);
                if (rule == kRuleHongKong) {
                    ASSERT_TRUE(IsPlayingTile(t)) << TileName(t);
                }
                Seat &s = g_seats[seat];
                if (IsFlowerTile(t)) {
                    FlowerAdd(s.flowers, t);
                    continue; // the seat draws again
                }
                ASSERT_LT(s.riverCount, kRiverSlots);
                s.river[s.riverCount++] = t;
                ExpectConserved();
                seat = (seat + 1) % kSeats;
            }
        }
    }
}

TEST(Wall, TheHiddenTestScreensAreAskedOnceAndTheirTilesCountedOutOnce) {
    ResetTable(kRuleTaiwan);
    DealSetScreenHooks(MenuDealsSeatZero, Picker);
    g_menuCalls = 0;
    g_play.dealPatternHook = 1;
    EXPECT_EQ(WallDeal(), 0);
    EXPECT_EQ(g_menuCalls, 1);
    EXPECT_EQ(g_play.dealPatternHook, 0);
    ExpectConserved();

    const int before = WallTotal();
    struct Case {
        Tile answer;
        bool taken;
    };
    const Case cases[] = {
        {MakeTile(1, 4), true},  // 5p is in the wall
        {MakeTile(3, 0), true},  // so is East (the menu row dealt dragons)
        {0x0150, false},         // no such tile
        {MakeTile(0, 9), false}, // no rank 10
    };
    int drawn = 0;
    for (const Case &c : cases) {
        g_pickerAnswer = c.answer;
        g_play.tilePickerHook = 1;
        const int left = WallRemaining(c.answer);
        const Tile t = WallDraw(0);
        ++drawn;
        EXPECT_EQ(g_play.tilePickerHook, 0);
        EXPECT_EQ(t == c.answer, c.taken) << TileName(c.answer);
        if (c.taken) {
            EXPECT_EQ(WallRemaining(c.answer), left - 1);
        }
        EXPECT_EQ(WallTotal(), before - drawn); // exactly one copy per draw
        g_seats[0].river[g_seats[0].riverCount++] = t;
    }
    ExpectConserved();

    // An exhausted kind is refused; other seats never see the picker.
    WallGetSuit(2).remaining[0] = 0;
    g_seats[0].river[g_seats[0].riverCount++] = MakeTile(2, 0); // keep the books: pretend it was drawn
    g_pickerAnswer = MakeTile(2, 0);
    g_play.tilePickerHook = 1;
    EXPECT_NE(WallDraw(1), MakeTile(2, 0));
    EXPECT_EQ(g_play.tilePickerHook, 1);
    DealSetScreenHooks(nullptr, nullptr);
}

TEST(Wall, AnEmptyWallGivesNoTileInsteadOfSpinning) {
    ResetTable(kRuleHongKong);
    for (int suit = 0; suit < 4; ++suit)
        for (uint8_t &r : WallGetSuit(suit).remaining)
            r = 0;
    WallGetSuit(1).remaining[6] = 1;
    // Only a single 7p is left (and the flowers, which are not in play): it is found, then nothing.
    EXPECT_EQ(WallDraw(2), MakeTile(1, 6));
    EXPECT_EQ(WallDraw(2), kNoTile);
    EXPECT_EQ(WallRandomPick(4), kNoTile);
    EXPECT_EQ(WallTotal(), 8);
}

TEST(Wall, ThePickFavoursSuitsWithFewerKinds) {
    // Under the Taiwan rules one attempt in five lands on the flowers, whatever the copies left.
    RandomSeed(99);
    int flowers = 0;
    const int picks = 20000;
    for (int i = 0; i < picks; ++i) {
        ResetTable(kRuleTaiwan);
        flowers += IsFlowerTile(WallRandomPick(5));
    }
    EXPECT_NEAR(flowers, picks / 5, picks / 50);
}

TEST(Wall, ASeedRepeatsTheDeal) {
    auto deal = [](uint32_t seed) {
        ResetTable(kRuleTaiwan);
        RandomSeed(seed);
        WallDeal();
        WallReplaceFlowers();
        std::vector<Tile> all;
        for (const Seat &s : g_seats)
            all.insert(all.end(), s.hand, s.hand + kHandSlots);
        return all;
    };
    EXPECT_EQ(deal(42), deal(42));
    EXPECT_NE(deal(42), deal(43));
}

TEST(Wall, ThePresetDealLeavesEverySeatAWholeHand) {
    for (int rule : {kRuleHongKong, kRuleTaiwan}) {
        ResetTable(rule);
        RandomSeed(3);
        WallDealPreset(0, 5);
        const RuleConstants &rc = WallGetRule();
        for (const Seat &s : g_seats) {
            int held = 0;
            for (Tile t : s.hand)
                held += t != kNoTile;
            EXPECT_EQ(held, rc.tilesDealt);
        }
        ExpectConserved();
    }
}
