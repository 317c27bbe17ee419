/*
 * Counts every tile copy over the seats, the shown discard and the wall, and the view re-runs that
 * count after each hand or river change and at hand end. HandResultShow saves each seat's money
 * and the payment, and HandEnded checks a won hand's money against them before clearing both, so
 * the two calls must come in that order. Errors stop at ten entries.
 */
#include "table_check.h"

#include <algorithm>
#include <cstdio>

#include "mahjong/core/play_state.h"
#include "mahjong/core/wall.h"

std::string TileConservationError() {
    int copies[kSuits][9] = {};
    auto add = [&copies](Tile t, int n) {
        // Only playing and flower tiles are counted; any other tile value is ignored.
        if (IsPlayingTile(t) || IsFlowerTile(t)) copies[TileSuit(t)][TileRank(t)] += n;
    };
    for (const Seat &s : g_seats) {
        for (Tile t : s.hand)
            if (t != kNoTile) add(t, 1);
        for (Tile t : s.flowers)
            if (t != kNoTile) add(t, 1);
        for (int r = 0; r < s.riverCount; ++r)
            add(s.river[r], 1);
        for (Meld m : s.melds) {
            if (m == kNoMeld) continue;
            // A chow adds its tile and the two ranks above it, so tile 3 adds ranks 3, 4 and 5. A
            // pong adds three copies, and any other kind adds four.
            if (MeldKind(m) == kMeldChow)
                for (int r = 0; r < 3; ++r)
                    add(static_cast<Tile>(MeldTile(m) + r), 1);
            else
                add(MeldTile(m), MeldKind(m) == kMeldPong ? 3 : 4);
        }
    }
    if (g_play.shownDiscard != 0) add(g_play.lastDiscard, 1);
    for (int s = 0; s < kSuits; ++s) {
        const SuitCount &c = WallGetSuit(s);
        for (int r = 0; r < c.kinds; ++r) {
            const int total = copies[s][r] + c.remaining[r];
            if (total != c.copies) {
                char text[96];
                // The tile is printed as suit times 16 plus rank, so suit 2, rank 5 prints 0x25.
                std::snprintf(text, sizeof text, "tile 0x%02X counted %d times, %d expected", s * 16 + r, total,
                              c.copies);
                return text;
            }
        }
    }
    return {};
}

void CheckingView::Check(const char *where) {
    ++checks;
    const std::string e = TileConservationError();
    if (!e.empty() && errors.size() < 10) errors.push_back(std::string(where) + ": " + e);
}

void CheckingView::HandChanged(int) { Check("hand changed"); }
void CheckingView::RiverAdded(int, int, bool) { Check("river added"); }

// The seat goes above the tile's byte, so seat 2 with tile 0x13 logs 531.
void CheckingView::DiscardShown(int seat, Tile tile) { log.push_back(seat * 256 + tile); }

void CheckingView::HandResultShow(const HandPayment &payment) {
    for (int s = 0; s < kSeats; ++s)
        moneyBefore_[s] = g_seats[s].money;
    pending_ = payment;
    paymentPending_ = true;
    int32_t sum = 0;
    for (int s = 0; s < kSeats; ++s)
        sum += payment.pay[s];
    if (sum != 0 && errors.size() < 10) errors.push_back("payments do not sum to zero");
}

void CheckingView::HandEnded(int result) {
    ++hands;
    log.push_back(result);
    if (g_play.shownDiscard != 0 && errors.size() < 10) errors.push_back("a discard stayed shown after the hand");
    if (result > 0) {
        ++wins;
        if (!paymentPending_ && errors.size() < 10) errors.push_back("a won hand without payment");
        for (int s = 0; s < kSeats && paymentPending_; ++s) {
            // Money never goes below zero: 1000 before with a payment of -3000 expects 0.
            const int32_t expected = std::max<int32_t>(0, moneyBefore_[s] + pending_.pay[s]);
            if (g_seats[s].money != expected && errors.size() < 10) errors.push_back("money moved off the payments");
        }
    }
    // This is cleared for every result, so a payment cannot carry over into the next hand.
    paymentPending_ = false;
    for (const Seat &s : g_seats)
        log.push_back(s.money);
    Check("hand end");
}

int CheckingView::SaveGame() {
    if (onSave != nullptr) onSave();
    return 1;
}
