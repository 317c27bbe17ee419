#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core_support.h"
#include "game_support.h"
#include "mahjong/core/arranged_deal.h"
#include "mahjong/core/computer_player.h"
#include "mahjong/core/game_driver.h"
#include "mahjong/core/hand_ops.h"
#include "mahjong/core/match_link.h"
#include "mahjong/core/payments.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/random.h"
#include "mahjong/core/scoring.h"
#include "mahjong/core/venue.h"

namespace {

class ViewScope {
public:
    explicit ViewScope(TableView *v) { TableViewSet(v); }
    ~ViewScope() { TableViewSet(nullptr); }
};

class LinkScope {
public:
    explicit LinkScope(MatchLink *l) { MatchLinkSet(l); }
    ~LinkScope() { MatchLinkSet(nullptr); }
};

TEST(GameDriver, DemoGamesPlayOneWindRoundToTheirEnd) {
    for (int seed = 1; seed <= 20; ++seed) {
        ClearTable();
        CheckingView view;
        ViewScope scope(&view);
        RandomSeed(seed);
        EXPECT_EQ(DemoGameStart(TableSetup{}, seed % 4), 1);
        EXPECT_TRUE(view.errors.empty()) << "seed " << seed << ": " << view.errors.front();
        EXPECT_GE(view.hands, 4);
        EXPECT_EQ(view.sessionsOpen, 0);
        EXPECT_EQ(g_play.round, 0);
        EXPECT_EQ(g_play.demoFlag, 1);
        for (const Seat &s : g_seats)
            EXPECT_EQ(s.controller, 0);
    }
}

// The same checks as the release run of a thousand games, on a few seeds, so the sanitizers see them.
TEST(GameDriver, WholeGamesKeepEveryTileAndPayment) {
    for (int rule = 0; rule < 2; ++rule) {
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            CheckingView view;
            EXPECT_EQ(RunComputerGame(rule, seed, view), 1);
            EXPECT_TRUE(view.errors.empty()) << "seed " << seed << ": " << view.errors.front();
            EXPECT_EQ(view.sessionsOpen, 0);
        }
    }
}

TEST(GameDriver, ASingleGameSeatsTheHumanAtSeatZeroWithTheSettingsStakes) {
    ClearTable();
    CheckingView view;
    ViewScope scope(&view);
    RandomSeed(5);
    g_play.mode = SingleGameMode(2);
    TableSetup setup;
    setup.ruleSet = kRuleHongKong;
    setup.pointsPerTai = 0; // damaged settings: brought to the least stake
    setup.roles[3] = 200;
    EXPECT_EQ(GameStart(setup, nullptr), 1);
    EXPECT_EQ(g_play.pointsPerTai, 200);
    EXPECT_EQ(g_seats[3].role, 13);
    EXPECT_EQ(g_seats[0].controller, 1);
    EXPECT_EQ(g_play.venue, 2);
    EXPECT_EQ(g_play.roleVariant, 1);
    EXPECT_STREQ(g_play.musicName, "ks.wav");
    EXPECT_TRUE(view.errors.empty());

    g_play.mode = kModeNetwork; // not a single game
    EXPECT_EQ(GameStart(setup, nullptr), 0);
}

// A view that ends play after a number of hands, as the player leaving would.
class LeavingView : public CheckingView {
public:
    bool InPlay() override { return hands < leaveAfter; }
    int leaveAfter = 2;
};

TEST(GameDriver, LeavingEndsTheGameWithoutTheRanking) {
    ClearTable();
    struct Ranked : LeavingView {
        void ResultShow(const GameRanking &) override { ++shown; }
        int shown = 0;
    } view;
    EXPECT_EQ(RunComputerGame(kRuleTaiwan, 3, view), 0);
    EXPECT_EQ(view.hands, 2);
    EXPECT_EQ(view.shown, 0);
    EXPECT_EQ(view.sessionsOpen, 0);
}

// A network match on one machine (seat 0's): every action sent comes straight back as its echo and is
// carried out, as the match client does on each machine.
class LoopbackMatch : public CheckingView, public MatchLink {
public:
    void NetSendAction(int action, int a, int b, int c) override {
        ++sent;
        trace.push_back(action);
        switch (action) {
        case 3:
            dice[0] = a, dice[1] = b, dice[2] = c;
            break;
        case kNetActionDraw:
            drawn = static_cast<Tile>(b);
            break;
        case kNetActionDiscard:
            HandDiscard(a, b, 1);
            break;
        case kNetActionWin:
            HandWin(a, static_cast<Tile>(b), 1);
            break;
        case kNetActionKongSelf:
            HandKongSelf(a, static_cast<Tile>(b), 1);
            break;
        case kNetActionClaim:
            ClaimSet(a, static_cast<ClaimKind>(b), c, 1);
            break;
        case kNetActionResolution:
            kind = a, seat = b;
            break;
        case kNetActionReady:
            HandReady(a, 1);
            break;
        default:
            break;
        }
    }
    void NetSendHand(int, int s, const Tile *hand) override { std::memcpy(sentHands[s], hand, sizeof sentHands[s]); }
    void NetSync(int point) override {
        ++syncs;
        trace.push_back(kSync + point);
    }
    Tile NetReceivedTile(Tile) override { return drawn; }
    bool NetReceivedResolution(int *k, int *s) override {
        *k = kind, *s = seat;
        return true;
    }
    bool NetReceivedDice(int *faces, int count) override {
        for (int i = 0; i < count; ++i)
            faces[i] = dice[i];
        return true;
    }
    bool NetReceivedHand(int s, Tile *hand) override {
        std::memcpy(hand, sentHands[s], sizeof sentHands[s]);
        return true;
    }
    int dice[3] = {};
    Tile drawn = kNoTile;
    Tile sentHands[4][17];
    int kind = 0, seat = -1;
    int sent = 0, syncs = 0;
    // Actions sent and sync points met (kSync + point), in order.
    static constexpr int kSync = 100;
    std::vector<int> trace;
};

TEST(GameDriver, ANetworkMatchOnOneMachineKeepsEveryTileAndEndsLikeALocalOne) {
    for (int rule = 0; rule < 2; ++rule) {
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            struct Net : LoopbackMatch {
                void SessionOpen() override {
                    g_play.netKind = kNetLan;
                    g_play.mode = kModeNetwork;
                    LoopbackMatch::SessionOpen();
                }
            } net;
            LinkScope link(&net);
            EXPECT_EQ(RunComputerGame(rule, seed, net), 1);
            EXPECT_TRUE(net.errors.empty()) << "seed " << seed << ": " << net.errors.front();
            EXPECT_GT(net.sent, 100);
            EXPECT_GT(net.syncs, 100);
            EXPECT_GE(net.hands, 4);
        }
    }
    g_play.netKind = kNetNone;
}

// What the machine in seat 0 sends and where it waits, as the match client sees it: the session's first
// sync point, then per hand the dice, the dealt hands (and the flower-replaced hands under Taiwan rules),
// each draw sent and met, every discard resolved and met, and the hand's end.
TEST(GameDriver, ANetworkMatchSendsItsActionsAndMeetsItsSyncPointsInOrder) {
    constexpr int S = LoopbackMatch::kSync;
    for (int rule = 0; rule < 2; ++rule) {
        struct Net : LoopbackMatch {
            void SessionOpen() override {
                g_play.netKind = kNetLan;
                g_play.mode = kModeNetwork;
                LoopbackMatch::SessionOpen();
            }
        } net;
        LinkScope link(&net);
        ASSERT_EQ(RunComputerGame(rule, 21, net, 1), 1);
        const std::vector<int> &t = net.trace;
        ASSERT_FALSE(t.empty());
        EXPECT_EQ(t.front(), S + kSyncGameStart) << "rule " << rule;
        const auto count = [&t](int v) { return std::count(t.begin(), t.end(), v); };
        EXPECT_EQ(count(S + kSyncHandEnd), net.hands);
        EXPECT_EQ(count(3), net.hands); // the dice sent
        EXPECT_EQ(count(S + kSyncFlowerHand), rule == kRuleTaiwan ? net.hands : 0);
        EXPECT_EQ(count(kNetActionDraw), count(S + kSyncDrawnTile));
        EXPECT_EQ(count(kNetActionDiscard), count(kNetActionResolution));
        EXPECT_EQ(count(kNetActionResolution), count(S + kSyncResolution));
        EXPECT_EQ(count(S + kSyncAct), count(S + kSyncReady));
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i] == 3) { // the dice sent, then met, then the dealt hands in seat order
                ASSERT_LT(i + 1, t.size());
                EXPECT_EQ(t[i + 1], S + kSyncDice);
                for (int s = 0; s < 4 && i + 2 + s < t.size(); ++s)
                    EXPECT_EQ(t[i + 2 + s], S + kSyncDealtHand + s);
            }
            if (t[i] == kNetActionDraw) {
                ASSERT_LT(i + 1, t.size());
                EXPECT_EQ(t[i + 1], S + kSyncDrawnTile);
            }
        }
    }
    g_play.netKind = kNetNone;
}

int s_screensAsked = 0;

int MenuAnswersFirstRow() {
    ++s_screensAsked;
    return 0;
}

int PickerAnswersNone() {
    ++s_screensAsked;
    return -1;
}

// The seat the luck assist chose claims nothing but wins in its hand; a hand dealt from the hidden pattern
// menu (always seat 0's) favours no seat.
TEST(GameDriver, OnlyTheLuckAssistsSeatIsFavoured) {
    struct Watch : CheckingView {
        // The menu's sequence typed during play, before the first deal.
        void HandOpening(bool) override {
            if (favoured.empty()) g_play.dealPatternHook = 1;
        }
        void HandOpened() override {
            favoured.push_back(AiFavouredSeat());
            arranged.push_back(LuckAssistActive() != 0 ? LuckAssistSeat() : 4);
        }
        std::vector<int> favoured, arranged;
    };
    DealSetScreenHooks(MenuAnswersFirstRow, nullptr);
    s_screensAsked = 0;
    int assisted = 0;
    for (uint32_t seed = 3; seed <= 15; seed += 4) { // level 3: the luck assist may choose any seat
        Watch view;
        EXPECT_EQ(RunComputerGame(kRuleHongKong, seed, view), 1);
        EXPECT_TRUE(view.errors.empty()) << "seed " << seed << ": " << view.errors.front();
        ASSERT_FALSE(view.favoured.empty());
        EXPECT_EQ(view.favoured[0], 4) << "seed " << seed;
        EXPECT_EQ(view.favoured, view.arranged) << "seed " << seed;
        assisted +=
            static_cast<int>(std::count_if(view.favoured.begin(), view.favoured.end(), [](int s) { return s != 4; }));
    }
    EXPECT_EQ(s_screensAsked, 4);
    EXPECT_GT(assisted, 0);
    DealSetScreenHooks(nullptr, nullptr);
}

// A hidden test hook reaches only the game it was armed in: one armed before the game (its sequence typed
// at a menu) opens no test screen, and one armed over the game's result is gone once the game has ended.
TEST(GameDriver, TheHiddenTestHooksLastOneGame) {
    ClearTable();
    struct Result : CheckingView {
        void ResultShow(const GameRanking &) override {
            ++shown;
            g_play.dealPatternHook = g_play.tilePickerHook = 1;
        }
        int shown = 0;
    } view;
    ViewScope scope(&view);
    DealSetScreenHooks(MenuAnswersFirstRow, PickerAnswersNone);
    s_screensAsked = 0;
    RandomSeed(7);
    g_play.mode = SingleGameMode(1);
    g_play.dealPatternHook = g_play.tilePickerHook = 1;
    EXPECT_EQ(GameStart(TableSetup{}, nullptr), 1);
    EXPECT_EQ(view.shown, 1);
    EXPECT_EQ(s_screensAsked, 0);
    EXPECT_EQ(g_play.dealPatternHook, 0);
    EXPECT_EQ(g_play.tilePickerHook, 0);
    EXPECT_TRUE(view.errors.empty());
    DealSetScreenHooks(nullptr, nullptr);
}

TEST(GameDriver, TheDealMovesOn) {
    struct Case {
        const char *what;
        int dealer, continuation, result;
        int newDealer, newContinuation, passes;
    };
    const Case cases[] = {
        {"the dealer wins and keeps the deal", 2, 3, 3, 2, 4, 0},
        {"a drawn hand keeps the deal", 2, 0, kHandWallExhausted, 2, 1, 0},
        {"another seat wins", 3, 5, 1, 0, 0, 1},
        {"the tenth hand in a row passes the deal", 1, 9, 2, 2, 0, 1},
        {"ten drawn hands pass it too", 0, 9, kHandWallExhausted, 1, 0, 1},
    };
    for (const Case &c : cases) {
        ClearTable();
        g_play.dealer = static_cast<uint8_t>(c.dealer);
        g_play.continuationCount = static_cast<uint8_t>(c.continuation);
        g_play.handResult = c.result;
        g_play.currentSeat = c.result > 0 ? c.result - 1 : 0;
        for (Seat &s : g_seats)
            s.money = 100000;
        HandEnd();
        EXPECT_EQ(g_play.dealer, c.newDealer) << c.what;
        EXPECT_EQ(g_play.continuationCount, c.newContinuation) << c.what;
        EXPECT_EQ(g_play.dealerPasses, c.passes) << c.what;
    }
}

// The driver's part of a won hand's payment: the facts it takes from the table as it stands (who won
// from whom, the dealer, the stakes, the tai scored and the dealer row's tai). What the facts come to is
// the payments' own table (payments_test.cpp).
TEST(GameDriver, AWonHandsPaymentTakesItsFactsFromTheTable) {
    struct Case {
        const char *what;
        int rule;
        int winner, current, dealer, continuation;
        int discarder, dealerRowTai; // what the facts must say
    };
    const Case cases[] = {
        {"Taiwan discard", kRuleTaiwan, 1, 2, 0, 0, 2, 0},
        {"Taiwan self-drawn by the dealer", kRuleTaiwan, 1, 1, 1, 0, -1, 1},
        {"Taiwan self-drawn by a non-dealer on the dealer's third hand", kRuleTaiwan, 1, 1, 0, 2, -1, 5},
        {"Hong Kong discard", kRuleHongKong, 1, 2, 0, 0, 2, 0},
        {"Hong Kong self-drawn", kRuleHongKong, 1, 1, 0, 0, -1, 0},
    };
    for (const Case &c : cases) {
        ResetTable(c.rule);
        g_play.basePoints = 1000;
        g_play.pointsPerTai = 500;
        g_play.dealer = static_cast<uint8_t>(c.dealer);
        g_play.continuationCount = static_cast<uint8_t>(c.continuation);
        g_play.currentSeat = c.current;
        g_play.handResult = c.winner + 1;
        SetSeatHand(c.winner, c.rule == kRuleTaiwan ? "123m 456m 789m 234p 678s 5s | win 5s"
                                                    : "123m 456m 789m 5s | pong E | win 5s");
        ScoreHand();
        PaymentFacts facts;
        facts.ruleSet = c.rule;
        facts.winner = c.winner;
        facts.discarder = c.discarder;
        facts.dealer = c.dealer;
        facts.totalTai = ScoreTotal();
        facts.dealerRowTai = c.dealerRowTai;
        facts.basePoints = 1000;
        facts.pointsPerTai = 500;
        const HandPayment p = HandPaymentsCompute();
        const HandPayment want = PaymentsWork(facts);
        EXPECT_EQ(p.winner, c.winner) << c.what;
        EXPECT_EQ(p.discarder, c.discarder) << c.what;
        EXPECT_EQ(p.totalTai, ScoreTotal()) << c.what;
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(p.pay[s], want.pay[s]) << c.what << ", seat " << s;
    }
}

// A save asked for during a draw is written once the draw is done, but not when that draw ended the hand:
// the last tile taken as a kong's replacement leaves tiles left at -1, which no load accepts. The
// request waits for the next hand's first draw.
TEST(GameDriver, ASaveAskedForAtADrawThatEndsTheHandWaitsForTheNextHand) {
    struct SaveCounter : TableView {
        int saves = 0;
        int SaveGame() override { return ++saves; }
    };
    // The last tile drawn plainly leaves the seat its act: that save is written.
    for (const int replacement : {0, 1}) {
        const int saves = replacement == 0 ? 1 : 0;
        ResetTable(kRuleTaiwan);
        SetSeatHand(1, "123m 456m 789m 55p 67p 123s");
        g_play.handResult = kHandRunning;
        g_play.currentSeat = 1;
        g_play.turnPhase = kPhaseDraw;
        g_play.tilesLeft = 1;
        g_play.replacementDraw = replacement;
        g_play.saveRequested = 1;
        SaveCounter view;
        ViewScope scope(&view);
        HandTurns();
        EXPECT_EQ(g_play.handResult, kHandWallExhausted) << replacement;
        EXPECT_EQ(view.saves, saves) << replacement;
        EXPECT_EQ(g_play.saveRequested, 1 - saves) << replacement;
    }
}

TEST(Payments, MoneyStopsAtZeroWhileTheWinnerGetsTheWholeSum) {
    ClearTable();
    for (Seat &s : g_seats)
        s.money = 3000;
    HandPayment p;
    p.winner = 2;
    p.pay[0] = -5000, p.pay[1] = -1000, p.pay[3] = -1000, p.pay[2] = 7000;
    HandPaymentsApply(p);
    EXPECT_EQ(g_seats[0].money, 0);
    EXPECT_EQ(g_seats[1].money, 2000);
    EXPECT_EQ(g_seats[2].money, 10000);
}

TEST(Ranking, ByMoneyWithTiesToTheLaterSeat) {
    struct Case {
        int32_t money[4];
        int order[4];
    };
    const Case cases[] = {
        {{100, 400, 300, 200}, {1, 2, 3, 0}},
        {{500, 500, 100, 500}, {3, 1, 0, 2}},
        {{-20, 0, -20, 7}, {3, 1, 2, 0}},
        {{1, 1, 1, 1}, {3, 2, 1, 0}},
    };
    for (const Case &c : cases) {
        ClearTable();
        for (int s = 0; s < 4; ++s)
            g_seats[s].money = c.money[s];
        const GameRanking r = ResultRanking();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(r.seat[i], c.order[i]) << "rank " << i + 1;
            EXPECT_EQ(r.money[i], c.money[c.order[i]]);
        }
    }
}

TEST(Venues, EveryGameModesVenueHasItsRow) {
    for (int v = 0; v < kVenueCount; ++v) {
        EXPECT_EQ(VenueGet(v).map, v);
        for (int p : VenueGet(v).palettes)
            EXPECT_TRUE(p >= 0 && p < 30);
    }
    EXPECT_EQ(VenueGet(3).palettes[2], 13);
    EXPECT_STREQ(VenueGet(0).music, "taipei.wav");
    EXPECT_EQ(&VenueGet(-1), &VenueGet(0));
    EXPECT_EQ(&VenueGet(14), &VenueGet(0));
}

} // namespace
