/*
 * Keeps the decider that answers each seat's turn and claim questions. The table starts on one
 * shared computer decider, which hands both questions to the AI routines, and setting a null
 * decider puts a seat back on it.
 */
#include "mahjong/core/seat_decider.h"

#include "mahjong/core/computer_player.h"
#include "mahjong/core/core_fatal.h"
#include "mahjong/core/play_state.h"

namespace {
ComputerDecider s_computer;
SeatDecider *s_deciders[kSeats] = {&s_computer, &s_computer, &s_computer, &s_computer};
} // namespace

TurnChoice ComputerDecider::Turn(int seat) { return AiTurnDecide(seat); }

ClaimChoice ComputerDecider::Claim(int seat, int discarder, Tile tile) { return AiClaimDecide(seat, discarder, tile); }

SeatDecider &Decider(int seat) {
    // An out-of-range seat is fatal here, whereas SeatDeciderSet ignores one and changes nothing.
    if (seat < 0 || seat >= kSeats) CoreFatal("decider of seat %d", seat);
    return *s_deciders[seat];
}

void SeatDeciderSet(int seat, SeatDecider *decider) {
    if (seat < 0 || seat >= kSeats) return;
    s_deciders[seat] = decider != nullptr ? decider : &s_computer;
}
