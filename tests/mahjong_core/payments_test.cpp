// Payments of both rule sets, worked out by hand from the rules' formulas (base 1000, 500 a tai unless
// a case says otherwise): B + T x P and its Hong Kong doubles, the dealer row's tai taken off the
// non-dealer losers of a Taiwan self-drawn win, and the winner's sum.
#include <climits>

#include <gtest/gtest.h>

#include "mahjong/core/payments.h"
#include "mahjong/core/play_state.h"

namespace {

PaymentFacts Facts(int rule, int winner, int discarder, int tai, int32_t base = 1000, int32_t perTai = 500) {
    PaymentFacts f;
    f.ruleSet = rule;
    f.winner = winner;
    f.discarder = discarder;
    f.totalTai = tai;
    f.basePoints = base;
    f.pointsPerTai = perTai;
    return f;
}

struct PayCase {
    const char *what;
    int rule, winner, discarder, dealer, tai, dealerRowTai;
    int32_t pay[4];
};

TEST(Payments, WorkedByHandForBothRuleSets) {
    const int TW = kRuleTaiwan, HK = kRuleHongKong;
    const PayCase cases[] = {
        // Dealer 0 draws his own win at 5 tai: 1000 + 5 x 500 from each of the three.
        {"Taiwan, dealer self-drawn", TW, 0, -1, 0, 5, 1, {10500, -3500, -3500, -3500}},
        // Seat 1 draws it; dealer 0 on his third hand (continuation 2): the dealer row is 2 x 3 - 1 = 5 tai
        // of the 9. The dealer pays 1000 + 9 x 500, the two others 1000 + 4 x 500.
        {"Taiwan, non-dealer self-drawn, continuation 2", TW, 1, -1, 0, 9, 5, {-5500, 11500, -3000, -3000}},
        // No continuation: the dealer row is 1 tai; 4 tai in all.
        {"Taiwan, non-dealer self-drawn, no continuation", TW, 2, -1, 3, 4, 1, {-2500, -2500, 8000, -3000}},
        // A dealer row that is not flagged takes nothing off.
        {"Taiwan, non-dealer self-drawn, dealer row unflagged", TW, 3, -1, 1, 3, 0, {-2500, -2500, -2500, 7500}},
        // Seat 3 discards to seat 2 at 6 tai: the discarder alone pays 1000 + 6 x 500.
        {"Taiwan, win on a discard", TW, 2, 3, 0, 6, 0, {0, 0, 4000, -4000}},
        // Hong Kong self-drawn at 3 tai: 2000 + 3000 from each.
        {"Hong Kong, self-drawn", HK, 3, -1, 0, 3, 0, {-5000, -5000, -5000, 15000}},
        // Seat 2 discards to seat 0 at 4 tai: 2000 + 4000 from the discarder, 1000 + 2000 from each other.
        {"Hong Kong, win on a discard", HK, 0, 2, 1, 4, 0, {12000, -3000, -6000, -3000}},
        // The dealer row means nothing under Hong Kong rules.
        {"Hong Kong, non-dealer self-drawn", HK, 1, -1, 0, 2, 5, {-4000, 12000, -4000, -4000}},
    };
    for (const PayCase &c : cases) {
        PaymentFacts f = Facts(c.rule, c.winner, c.discarder, c.tai);
        f.dealer = c.dealer;
        f.dealerRowTai = c.dealerRowTai;
        const HandPayment p = PaymentsWork(f);
        EXPECT_EQ(p.winner, c.winner) << c.what;
        EXPECT_EQ(p.discarder, c.discarder) << c.what;
        EXPECT_EQ(p.totalTai, c.tai) << c.what;
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(p.pay[s], c.pay[s]) << c.what << ", seat " << s;
    }
}

TEST(Payments, LargestStakesStayExact) {
    // 5500 base, 5200 a tai, 88 tai under Hong Kong rules on a discard: 11000 + 2 x 88 x 5200 = 926200
    // from the discarder, 5500 + 88 x 5200 = 463100 from each other.
    const HandPayment p = PaymentsWork(Facts(kRuleHongKong, 1, 3, 88, 5500, 5200));
    EXPECT_EQ(p.pay[3], -926200);
    EXPECT_EQ(p.pay[0], -463100);
    EXPECT_EQ(p.pay[2], -463100);
    EXPECT_EQ(p.pay[1], 926200 + 2 * 463100);
}

TEST(Payments, MoneyStopsAtZeroWhileTheWinnerReceivesTheFullSum) {
    // Hong Kong, seat 0 discards to seat 1 at 4 tai: 6000, 3000 and 3000 asked of seats holding 3000 each.
    const PaymentFacts f = Facts(kRuleHongKong, 1, 0, 4);
    int32_t money[4] = {3000, 3000, 3000, 2000};
    PaymentsApply(PaymentsWork(f), money);
    EXPECT_EQ(money[0], 0);
    EXPECT_EQ(money[1], 3000 + 12000);
    EXPECT_EQ(money[2], 0);
    EXPECT_EQ(money[3], 0);

    // Nor does a winner's money wrap past the 32-bit range.
    int32_t rich[4] = {1000000, INT32_MAX - 10, 1000000, 1000000};
    PaymentsApply(PaymentsWork(f), rich);
    EXPECT_EQ(rich[1], INT32_MAX);
    EXPECT_EQ(rich[0], 1000000 - 6000);
}

TEST(Payments, NoWinnerPaysNothing) {
    PaymentFacts f;
    f.winner = -1;
    const HandPayment p = PaymentsWork(f);
    EXPECT_EQ(p.winner, -1);
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(p.pay[s], 0);
}

} // namespace
