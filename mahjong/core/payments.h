// What a won hand pays, by the rule set: one pure function of the hand's facts (who won, from whom,
// who deals, the tai, the stakes), and the money change that follows. The game driver gathers the
// facts after scoring; the result panel shows what this works out.
//
// Taiwan: a win on a discard is paid by the discarder alone, B + T x P. A self-drawn win is paid by
// every other seat, B + T x P; when a non-dealer draws it, the two losers other than the dealer pay
// the dealer row's tai less (B + (T - D) x P), since that row is the dealer's to pay.
// Hong Kong: a self-drawn win is paid 2B + 2T x P by each other seat; a win on a discard 2B + 2T x P
// by the discarder and B + T x P by each of the two others.
// The winner receives the sum. Money never goes below 0 afterwards, while the winner still gains the
// whole sum: a loser who cannot pay in full pays what is asked all the same.
#pragma once

#include <cstdint>

#include "mahjong/core/table_view.h"

struct PaymentFacts {
    int ruleSet = 1;      // kRuleTaiwan or kRuleHongKong
    int winner = 0;       // 0-3
    int discarder = -1;   // -1 on a self-drawn win
    int dealer = 0;       // 0-3
    int totalTai = 0;     // T
    int dealerRowTai = 0; // D: the dealer row's points when that row is flagged, else 0 (Taiwan only)
    int32_t basePoints = 0;
    int32_t pointsPerTai = 0;
};

// Each seat's money change; every amount is kept within 32 bits. The result's winner, discarder and
// totalTai are copied from the facts, and dealerRowTai is set only where it lowered a payment.
HandPayment PaymentsWork(const PaymentFacts &facts);

// Money after the payment: each seat's money plus its share, never below 0 nor above the 32-bit range.
void PaymentsApply(const HandPayment &payment, int32_t money[4]);
