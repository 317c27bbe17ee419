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

bool IsEarlyReady(int seat) {
    if (seat < 0 || seat >= kSeats) return false;
    // The discard that goes with the ready still lies in the middle of the table until claims are
    // resolved: it counts as the seat's first.
    const int pending = g_play.shownDiscard != 0 && g_play.currentSeat == seat ? 1 : 0;
    if (g_play.firstGoRound != 1 || g_seats[seat].riverCount + pending != 1) return false;
    for (const Seat &s : g_seats)
        for (Meld m : s.melds)
            if (m != kNoMeld && MeldKind(m) != kMeldConcealedKong) return false;
    return true;
}
