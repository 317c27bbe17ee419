// A win needs the game's minimum tai: the win test scores the hand on trial, and what it scored must be
// what the hand then pays. Whole games at minimums of 4, 6 and 8, saved and resumed in the middle of
// hands, and a table of the table states where the two could part.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core_support.h"
#include "mahjong/core/game_driver.h"
#include "mahjong/core/hand_ops.h"
#include "mahjong/core/hand_tests.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/random.h"
#include "mahjong/core/save_slot.h"
#include "mahjong/core/scoring.h"
#include "mahjong/core/wall.h"
#include "table_check.h"

namespace {

// Plays a game while checking every win: at the moment the win is declared (the win test has just
// scored it on trial, nothing has changed since) the trial is scored again; the result panel then
// shows what the hand pays. Whenever a hand opens (a resumed one too) it asks for a save at a changing
// point; the saved game stops there and is resumed from its slot by the caller, as a player who saves,
// quits and loads would. Seat 0 is the human seat, played by the computer player as on auto-play, so
// both the human's claim path and the computer seats' are taken.
class MinimumView : public CheckingView {
public:
    void HandOpened() override {
        changes = 0;
        trialTotal = -1;
        saveAt = 5 + static_cast<int>((hands * 37 + stops * 11) % 120);
    }
    bool InPlay() override { return !stopped; }
    void HandChanged(int seat) override {
        const int winner = HandWinner(g_play.handResult);
        if (winner >= 0 && trialTotal < 0) {
            ScoreTrial(winner, g_seats[winner].hand[kDrawnSlot]);
            trialTotal = ScoreTotal();
            KindCounts c = CountHand(g_seats[winner].hand, kHandSlots);
            special = g_play.ruleSet == kRuleHongKong && (IsSevenPairs(c) || IsThirteenOrphans(c));
        }
        if (++changes == saveAt) g_play.saveRequested = 1;
        CheckingView::HandChanged(seat);
    }
    void HandResultShow(const HandPayment &payment) override {
        ++checked;
        if (payment.totalTai < g_play.minimumTai && !special) ++belowMinimum;
        if (payment.totalTai != trialTotal) {
            ++trialDiffers;
            if (firstDifference.empty()) {
                char text[120];
                std::snprintf(text, sizeof text, "seat %d won: trial %d tai, paid %d (minimum %d)", payment.winner,
                              trialTotal, payment.totalTai, g_play.minimumTai);
                firstDifference = text;
            }
        }
        CheckingView::HandResultShow(payment);
    }
    int SaveGame() override {
        SaveSlotStoreGame(slot, 1);
        stopped = true;
        ++stops;
        return 1;
    }

    uint8_t slot[kSaveSlotSize] = {};
    bool stopped = false;
    int stops = 0, changes = 0, saveAt = 0, trialTotal = -1;
    bool special = false;
    int checked = 0, belowMinimum = 0, trialDiffers = 0;
    std::string firstDifference;
};

struct Tally {
    int games = 0, resumes = 0, wins = 0, belowMinimum = 0, trialDiffers = 0;
    std::string firstDifference;
};

// One single game from the seed at the minimum, saved and resumed until it ends.
void PlaySavedGame(int rule, int minimum, uint32_t seed, Tally &tally) {
    ClearTable();
    RandomSeed(seed);
    RandomSeed2(seed);
    TableSetup setup;
    setup.ruleSet = rule;
    setup.minimumTai = minimum;
    g_play.mode = SingleGameMode(static_cast<int>(seed % kSingleGameModes));
    MinimumView view;
    TableViewSet(&view);
    int result = GameStart(setup, nullptr);
    // A bound on the resumes keeps a fault from looping; a game has fewer hands than this.
    for (int resumes = 0; view.stopped && resumes < 1000; ++resumes) {
        const char *bad = SaveSlotValidate(view.slot);
        ASSERT_EQ(bad, nullptr) << "seed " << seed << ": " << bad;
        ClearTable();
        view.stopped = false;
        g_play.mode = SaveSlotMode(view.slot);
        g_play.resumeFlag = 1;
        result = GameStart(setup, view.slot);
        ++tally.resumes;
    }
    TableViewSet(nullptr);
    ASSERT_EQ(result, 1) << "seed " << seed;
    ASSERT_TRUE(view.errors.empty()) << "seed " << seed << ": " << view.errors.front();
    ++tally.games;
    tally.wins += view.checked;
    tally.belowMinimum += view.belowMinimum;
    tally.trialDiffers += view.trialDiffers;
    if (tally.firstDifference.empty() && !view.firstDifference.empty())
        tally.firstDifference = "seed " + std::to_string(seed) + ": " + view.firstDifference;
}

// Shows nothing; keeps what the won hand pays.
struct PaidView : TableView {
    int paid = -1;
    void HandResultShow(const HandPayment &payment) override { paid = payment.totalTai; }
};

// The win test's trial of `tile` for the seat, then the win carried out and paid as the driver pays it.
struct TrialAndPaid {
    int wins, trial, paid;
};
TrialAndPaid WinAndPay(int winner, Tile tile) {
    const Seat &s = g_seats[winner];
    TrialAndPaid r{};
    r.wins = HandCanWin(winner, s.hand, tile);
    ScoreTrial(winner, tile);
    r.trial = ScoreTotal();
    PaidView view;
    TableViewSet(&view);
    HandWin(winner, tile, 0);
    HandEnd();
    TableViewSet(nullptr);
    r.paid = view.paid;
    return r;
}

// The first go-round of play (1 until a discard passes unclaimed) and the winner's own "no discard yet"
// part when every discard so far was claimed, or when the winner's first turn has not come yet. A plain
// hand of chows wins on 8p: 3 tai in Taiwan (concealed, all chows), 7 in Hong Kong; seat 0 deals.
TEST(MinimumTai, TheWinTestsTrialIsWhatTheWonHandPays) {
    struct Case {
        const char *what;
        int rule, winner, discarder; // discarder == winner: self-drawn
        int playFlag, noDiscardYet, ready, earlyReady;
        int minimum;
        int wins, paid;
    };
    const Case cases[] = {
        {"a win on a discard after every discard so far was claimed", kRuleTaiwan, 1, 2, 1, 0, 0, 0, 4, 0, 3},
        {"the dealer after its own discard was claimed", kRuleTaiwan, 0, 3, 1, 0, 0, 0, 6, 0, 4},
        {"self-drawn after a claimed discard", kRuleTaiwan, 2, 2, 1, 0, 0, 0, 6, 0, 4},
        {"a ready seat after a claim, ready not early", kRuleTaiwan, 1, 2, 1, 0, 1, 0, 4, 0, 3},
        {"an earthly win before the seat's first turn, a discard passed", kRuleTaiwan, 3, 2, 0, 1, 0, 0, 8, 1, 19},
        {"a heavenly win", kRuleTaiwan, 0, 0, 1, 1, 0, 0, 8, 1, 28},
        {"a ready declared with the first discard", kRuleTaiwan, 1, 2, 0, 0, 1, 1, 6, 1, 7},
        {"Hong Kong: a win after claims in the first go-round", kRuleHongKong, 1, 2, 1, 0, 0, 0, 8, 0, 7},
        {"Hong Kong: an earthly win after a discard passed", kRuleHongKong, 3, 2, 0, 1, 0, 0, 8, 1, 17},
    };
    const Tile tile = TilesOf("8p")[0];
    for (const Case &c : cases) {
        ResetTable(c.rule);
        SetSeatHand(c.winner, c.rule == kRuleTaiwan ? "123m 456m 789m 55p 67p 123s" : "123m 456m 789m 55p 67p");
        Seat &s = g_seats[c.winner];
        if (c.winner == c.discarder) s.hand[kDrawnSlot] = tile;
        s.lastStep = c.winner == c.discarder ? kStepDrew : kStepDiscarded;
        s.noDiscardYet = c.noDiscardYet;
        s.ready = c.ready;
        s.earlyReady = c.earlyReady;
        g_play.currentSeat = c.discarder;
        g_play.firstGoRound = c.playFlag;
        g_play.minimumTai = c.minimum;
        const TrialAndPaid r = WinAndPay(c.winner, tile);
        EXPECT_EQ(r.wins, c.wins) << c.what;
        EXPECT_EQ(r.trial, r.paid) << c.what;
        EXPECT_EQ(r.paid, c.paid) << c.what;
    }
}

// A resumed hand takes the first go-round its rivers imply; a ready declared after the load is early
// only then. The seat acting after the load discards its drawn tile, declares ready and wins on the next
// seat's 8p.
TEST(MinimumTai, AResumedHandTakesTheFirstGoRoundItsRiversImply) {
    struct Case {
        const char *what;
        int acting;
        int rivers[4];
        int firstGoRound, earlyReady, paid;
    };
    const Case cases[] = {
        {"saved in the dealer's first turn", 0, {0, 0, 0, 0}, 1, 1, 12}, // dealer 1, 3, heavenly ready 8
        {"saved after two discards passed", 2, {1, 1, 0, 0}, 0, 0, 3},
        {"saved later in the hand", 1, {3, 2, 2, 2}, 0, 0, 3},
    };
    const Tile tile = TilesOf("8p")[0];
    for (const Case &c : cases) {
        ResetTable(kRuleTaiwan);
        for (int seat = 0; seat < kSeats; ++seat) {
            SetSeatHand(seat, seat == c.acting ? "123m 456m 789m 55p 67p 123s | win E" : "111z 222z 333z 444z 7777z");
            g_seats[seat].riverCount = static_cast<uint8_t>(c.rivers[seat]);
            for (int r = 0; r < c.rivers[seat]; ++r)
                g_seats[seat].river[r] = TilesOf("9s")[0];
            g_seats[seat].noDiscardYet = c.rivers[seat] == 0 ? 1 : 0;
        }
        g_play.currentSeat = c.acting;
        g_play.turnPhase = kPhaseAct;
        g_seats[c.acting].lastStep = kStepDrew;
        uint8_t slot[kSaveSlotSize] = {};
        SaveSlotStoreGame(slot, 1);
        ClearTable();
        g_play.ruleSet = kRuleTaiwan;
        WallSetRule(kRuleTaiwan);
        SaveSlotRestoreHand(slot);
        EXPECT_EQ(g_play.firstGoRound, c.firstGoRound) << c.what;
        HandDiscard(c.acting, kDrawnSlot, 0);
        HandReady(c.acting, 0);
        EXPECT_EQ(g_seats[c.acting].earlyReady, c.earlyReady) << c.what;
        g_play.currentSeat = SeatMod(c.acting + 1);
        g_play.minimumTai = 0;
        const TrialAndPaid r = WinAndPay(c.acting, tile);
        EXPECT_EQ(r.trial, r.paid) << c.what;
        EXPECT_EQ(r.paid, c.paid) << c.what;
    }
}

// A seat's first discard: the hand it keeps is won only after that discard, so its waits score without an
// earthly win. Chows waiting on 5p/8p are 3 tai, below a minimum of 8; at a minimum of 3 they wait.
TEST(MinimumTai, ReadyWaitsAreScoredAsTheSeatStandsOnceItHasDiscarded) {
    for (const int minimum : {8, 3}) {
        ResetTable(kRuleTaiwan);
        SetSeatHand(1, "123m 456m 789m 55p 67p 123s | win E");
        g_seats[1].noDiscardYet = 1;
        g_seats[1].lastStep = kStepDrew;
        g_play.currentSeat = 1;
        g_play.minimumTai = minimum;
        const int waits = minimum == 8 ? 0 : 2;
        EXPECT_EQ(HandReadyDiscard(1), waits) << minimum;
        EXPECT_EQ(HandWaitsOnceDiscarded(1, g_seats[1].hand), waits) << minimum;
        EXPECT_EQ(HandWaitsOnceDiscarded(1, g_seats[1].hand, true), waits) << minimum;
        EXPECT_EQ(g_seats[1].noDiscardYet, 1);
        // Won now, before any discard, the same hand is an earthly win (self-drawn 8p).
        EXPECT_EQ(HandCanWin(1, g_seats[1].hand, TilesOf("8p")[0]), 1) << minimum;
    }
}

// A ready declared with the seat's first discard is paid heavenly or earthly ready: the ready tests
// score its waits with it, so a declaration that only those rows lift to the minimum is offered, and a
// later declaration of the same waits is not. The dealer (seat 0) or seat 1 holds chows waiting on 5p/8p
// and has drawn an East to let go, `discards` tiles already in its river; it declares with that discard
// and wins on 8p, from the next seat or self-drawn: what it pays reaches the minimum exactly when the
// waits were offered (scored self-drawn, in the seat's own turn). Taiwan, on a discard: dealer 1, concealed 1, all
// chows 2, heavenly ready 8. Hong Kong: 7 on a discard and 9 self-drawn, the ready row (立直) 1, heavenly ready 8.
TEST(MinimumTai, AFirstDiscardReadyIsOfferedWithTheEarlyReadyItIsPaid) {
    struct Case {
        const char *what;
        int rule, seat, discards, firstGoRound, minimum;
        int waits; // offered: 0 none
        bool selfDrawn;
        int paid;
    };
    const Case cases[] = {
        {"the dealer's first discard: heavenly ready lifts 4 tai to 12", kRuleTaiwan, 0, 0, 1, 6, 2, false, 12},
        {"the dealer's second discard", kRuleTaiwan, 0, 1, 0, 6, 0, false, 4},
        {"seat 1's first discard after the dealer's passed is not early", kRuleTaiwan, 1, 0, 0, 6, 0, false, 3},
        {"Hong Kong, the dealer's first discard", kRuleHongKong, 0, 0, 1, 12, 2, false, 16},
        {"Hong Kong, the dealer's second discard", kRuleHongKong, 0, 1, 0, 12, 0, false, 8},
        {"Hong Kong, a later declaration: 8p self-drawn reaches 10 with the ready row it is paid", kRuleHongKong, 0, 1,
         0, 10, 1, true, 10},
    };
    const Tile win = TilesOf("8p")[0];
    for (const Case &c : cases) {
        ResetTable(c.rule);
        SetSeatHand(c.seat,
                    c.rule == kRuleTaiwan ? "123m 456m 789m 55p 67p 123s | win E" : "123m 456m 789m 55p 67p | win E");
        Seat &s = g_seats[c.seat];
        s.lastStep = kStepDrew;
        s.noDiscardYet = c.discards == 0 ? 1 : 0;
        for (int r = 0; r < c.discards; ++r)
            s.river[s.riverCount++] = TilesOf("9s")[0];
        if (c.seat != 0) g_seats[0].river[g_seats[0].riverCount++] = TilesOf("9s")[0];
        g_play.currentSeat = c.seat;
        g_play.turnPhase = kPhaseAct;
        g_play.firstGoRound = c.firstGoRound;
        g_play.minimumTai = c.minimum;
        EXPECT_EQ(HandReadyDiscard(c.seat), c.waits) << c.what;
        EXPECT_EQ(HandWaitsOnceDiscarded(c.seat, s.hand), c.waits) << c.what;
        EXPECT_EQ(HandWaitsOnceDiscarded(c.seat, s.hand, true), c.waits) << c.what;
        EXPECT_EQ(s.ready, 0) << c.what;
        EXPECT_EQ(s.earlyReady, 0) << c.what;
        EXPECT_EQ(s.noDiscardYet, c.discards == 0 ? 1 : 0) << c.what;
        // Declared all the same, the win pays what the test scored.
        HandDiscard(c.seat, kDrawnSlot, 0);
        HandReady(c.seat, 0);
        if (c.selfDrawn) {
            s.hand[kDrawnSlot] = win;
            s.lastStep = kStepDrew;
        } else {
            g_play.currentSeat = SeatMod(c.seat + 1);
        }
        const TrialAndPaid r = WinAndPay(c.seat, win);
        EXPECT_EQ(r.wins, c.waits > 0 ? 1 : 0) << c.what;
        EXPECT_EQ(r.paid >= c.minimum, c.waits > 0) << c.what;
        EXPECT_EQ(r.trial, r.paid) << c.what;
        EXPECT_EQ(r.paid, c.paid) << c.what;
    }
}

class MinimumGames : public ::testing::TestWithParam<int> {};

TEST_P(MinimumGames, NoWinIsPaidBelowTheMinimumAndEveryTrialIsWhatThePaymentReads) {
    const int rule = GetParam();
    Tally all;
    for (int minimum : {4, 6, 8}) {
        Tally tally;
        for (uint32_t seed = 1; seed <= 40; ++seed)
            PlaySavedGame(rule, minimum, seed * 7919u + static_cast<uint32_t>(minimum), tally);
        std::printf("rule %d, minimum %d: %d games, %d resumes, %d wins checked, %d below the minimum, %d trials "
                    "differing from the payment\n",
                    rule, minimum, tally.games, tally.resumes, tally.wins, tally.belowMinimum, tally.trialDiffers);
        EXPECT_EQ(tally.belowMinimum, 0) << "minimum " << minimum;
        EXPECT_EQ(tally.trialDiffers, 0) << "minimum " << minimum << "; first: " << tally.firstDifference;
        EXPECT_GT(tally.resumes, tally.games * 5) << "minimum " << minimum;
        EXPECT_GT(tally.wins, 100) << "minimum " << minimum;
        all.wins += tally.wins;
    }
    RecordProperty("wins_checked", all.wins);
}

INSTANTIATE_TEST_SUITE_P(RuleSets, MinimumGames, ::testing::Values(0, 1),
                         [](const auto &info) { return info.param == 0 ? "HongKong" : "Taiwan"; });

} // namespace
