#include "mahjong/core/play_state.h"

PlayState g_play{};
Seat g_seats[kSeats]{};

int FlowerAdd(Tile flowers[kFlowerSlots], Tile tile) {
    for (int i = 0; i < kFlowerSlots; ++i) {
        if (flowers[i] == kNoTile) {
            flowers[i] = tile;
            return i;
        }
    }
    return kFlowerSlots;
}

namespace {

// Whether a ready declared when the seat has made `discards` discards (the one going with the ready
// included) is early: that one is its first, and the first go-round still stands with nobody's claim.
bool EarlyWith(int seat, int discards) {
    if (seat < 0 || seat >= kSeats) return false;
    if (g_play.firstGoRound != 1 || discards != 1) return false;
    for (const Seat &s : g_seats)
        for (Meld m : s.melds)
            if (m != kNoMeld && MeldKind(m) != kMeldConcealedKong) return false;
    return true;
}

// The seat's discards so far. The last one still lies in the middle of the table until claims are
// resolved: it counts too.
int DiscardsMade(int seat) {
    const int pending = g_play.shownDiscard != 0 && g_play.currentSeat == seat ? 1 : 0;
    return g_seats[seat].riverCount + pending;
}

} // namespace

bool IsEarlyReady(int seat) { return seat >= 0 && seat < kSeats && EarlyWith(seat, DiscardsMade(seat)); }

bool IsEarlyReadyWithNextDiscard(int seat) {
    return seat >= 0 && seat < kSeats && EarlyWith(seat, DiscardsMade(seat) + 1);
}
