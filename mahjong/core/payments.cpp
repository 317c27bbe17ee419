/*
 * Turns a won hand's facts into each seat's money change and then adds that change to the seats'
 * money; PaymentsWork reads only its argument and PaymentsApply only the payment and the array.
 */
#include "mahjong/core/payments.h"

#include <algorithm>
#include <cstdint>

#include "mahjong/core/play_state.h"

HandPayment PaymentsWork(const PaymentFacts &facts) {
    HandPayment p;
    if (facts.winner < 0 || facts.winner >= kSeats) return p;
    p.winner = facts.winner;
    // A discarder out of range, or equal to the winner, makes the hand count as self-drawn.
    p.discarder =
        facts.discarder >= 0 && facts.discarder < kSeats && facts.discarder != facts.winner ? facts.discarder : -1;
    p.totalTai = facts.totalTai;
    const bool self = p.discarder < 0;
    const bool taiwan = facts.ruleSet == kRuleTaiwan;
    const int64_t B = facts.basePoints, P = facts.pointsPerTai, T = facts.totalTai;
    int64_t sum = 0;
    for (int s = 0; s < kSeats; ++s) {
        if (s == p.winner) continue;
        int64_t owed = 0;
        if (taiwan) {
            if (!self) {
                owed = s == p.discarder ? B + T * P : 0;
            } else if (p.winner == facts.dealer || s == facts.dealer) {
                owed = B + T * P;
            } else {
                p.dealerRowTai = facts.dealerRowTai;
                // Example: B 100, P 20, T 5, D 1, and a non-dealer draws the win: the dealer pays
                // 200, the two others 180 each, and the winner gets 560.
                owed = B + (T - facts.dealerRowTai) * P;
            }
        } else {
            owed = (self || s == p.discarder) ? 2 * B + 2 * T * P : B + T * P;
        }
        // Clamping to plus or minus INT32_MAX lets the negation below fit in 32 bits.
        owed = std::clamp<int64_t>(owed, -INT32_MAX, INT32_MAX);
        p.pay[s] = static_cast<int32_t>(-owed);
        sum += owed;
    }
    p.pay[p.winner] = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
    return p;
}

void PaymentsApply(const HandPayment &payment, int32_t money[4]) {
    for (int s = 0; s < kSeats; ++s) {
        const int64_t m = static_cast<int64_t>(money[s]) + payment.pay[s];
        money[s] = static_cast<int32_t>(std::clamp<int64_t>(m, 0, INT32_MAX));
    }
}
