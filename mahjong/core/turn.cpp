/*
 * Runs the turn phases of a hand: TurnDraw takes a tile from the wall, TurnAct lets the current
 * seat's decider play, and TurnClaims gathers claims on the discard, resolves them with
 * ClaimResolve and serves one through ServeOrPass. All of them read and change the shared records
 * g_play and g_seats, and they hand over to the next step by setting g_play.turnPhase or
 * g_play.handResult. In a network match each step is split at NetSync points: only the machine
 * that plays a seat decides for it, and every machine carries out the result it receives.
 */
#include "mahjong/core/turn.h"

#include <algorithm>

#include "mahjong/core/computer_player.h"
#include "mahjong/core/core_fatal.h"
#include "mahjong/core/hand_ops.h"
#include "mahjong/core/hand_tests.h"
#include "mahjong/core/match_link.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/table_view.h"
#include "mahjong/core/wall.h"

namespace {

// Speed level 0-9, kept in range by TurnSetSpeed; only TurnDrawWait reads it.
int s_speed = 0;

int WallSize() { return WallGetRule().wallSize; }

bool ClaimsWin(int seat) { return g_seats[seat].claim == kClaimWin; }

bool OtherClaims(int seat, int kind) {
    for (int s = 0; s < kSeats; ++s)
        if (s != seat && g_seats[s].claim == kind) return true;
    return false;
}

} // namespace

void TurnSetSpeed(int level) { s_speed = std::clamp(level, 0, 9); }
// Level 0 waits 27 frames, level 4 waits 15, and level 9 does not wait.
int TurnDrawWait() { return 27 - 3 * s_speed; }

void WallBackMark() {
    if (g_play.tilesLeft <= 0) {
        g_play.handResult = kHandWallExhausted;
        return;
    }
    // The back mark sits tilesLeft stacks past the draw position and wraps at the wall size: with
    // a 136-tile wall, drawPosition 130 and 10 tiles left, it is 4.
    View().WallBackMarked((g_play.drawPosition + g_play.tilesLeft) % WallSize(), g_play.backPosition);
}

void TurnDraw() {
    if (g_play.tilesLeft <= 0) {
        g_play.handResult = kHandWallExhausted;
        return;
    }
    const int seat = SeatMod(g_play.currentSeat);
    Seat &s = g_seats[seat];
    Tile tile = kNoTile;
    // Outside a match, or on the seat-0 machine, the tile comes from the wall; the other match
    // machines keep kNoTile until the tile arrives.
    if (!IsNetworkMatch() || g_play.localSeat == 0) {
        tile = WallDraw(seat);
        if (tile == kNoTile) {
            // The counts ran dry before the counter: nothing left to draw, the hand is drawn.
            g_play.handResult = kHandWallExhausted;
            return;
        }
    }
    if (IsNetworkMatch()) {
        // The machine in seat 0 draws for every seat; the others take the tile it sends.
        if (g_play.localSeat == 0) Link().NetSendAction(kNetActionDraw, seat, tile, 0);
        Link().NetSync(kSyncDrawnTile);
        if (!View().InPlay()) return;
        tile = Link().NetReceivedTile(tile);
        // A received value that is neither a playing tile nor a flower ends the hand instead of
        // being put into a hand slot.
        if (!IsPlayingTile(tile) && !IsFlowerTile(tile)) {
            g_play.handResult = kHandOtherEnd;
            return;
        }
    }
    View().DrawShown(seat, g_play.drawPosition);
    View().WallStackRemoved(g_play.drawPosition);
    // The draw position wraps at the wall size. A replacement draw also uses up a tile at the
    // back, so it takes two off the counter and moves the back mark, which can end the hand as
    // exhausted.
    g_play.drawPosition = (g_play.drawPosition + 1) % WallSize();
    g_play.tilesLeft -= 1;
    if (g_play.replacementDraw != 0) {
        g_play.tilesLeft -= 1;
        WallBackMark();
    }
    s.hand[kDrawnSlot] = tile;
    View().HandChanged(seat);

    if (s.screenSide != 0) {
        if (!IsNetworkMatch()) View().Wait(TurnDrawWait());
    } else {
        if (HandWaits(seat, s.hand) > 0) View().WinHint(seat);
        if (g_play.autoPlayOption != 0 || s.ready != 0) View().Wait(TurnDrawWait());
    }

    // A flower goes to the flower slots and the drawn slot is emptied again. The turn phase is
    // left as it is, so the driver calls TurnDraw again and the seat draws a replacement.
    if (TileSuit(tile) == kSuitFlowers) {
        FlowerAdd(s.flowers, tile);
        s.hand[kDrawnSlot] = kNoTile;
        HandSort(s.hand, s.flowers);
        View().HandChanged(seat);
        if (IsNetworkMatch()) Link().NetSync(kSyncTurnEnd);
        return;
    }
    s.lastStep = kStepDrew;
    g_play.turnPhase = kPhaseAct;
}

void TurnAct() {
    const int seat = SeatMod(g_play.currentSeat);
    const Seat &s = g_seats[seat];
    View().TurnMarker(seat, true);
    if (!IsNetworkMatch()) {
        TurnChoiceApply(seat, Decider(seat).Turn(seat), 0);
        View().TurnMarker(seat, false);
        return;
    }
    // A network match: a human seat plays on its own machine, a computer seat on the machine in seat 0;
    // the act reaches every machine through the match client at the sync point.
    if (s.controller == kControllerHuman ? seat == g_play.localSeat : g_play.localSeat == 0)
        TurnChoiceApply(seat, Decider(seat).Turn(seat), 0);
    Link().NetSync(kSyncAct);
    View().TurnMarker(seat, false);
    // The local player's auto-ready option declares ready once the hand, after the act, waits.
    const Seat &now = g_seats[seat];
    if (seat == g_play.localSeat && now.controller == kControllerHuman && now.autoReady != 0 && now.ready == 0 &&
        HandWaits(seat, now.hand) > 0) {
        TurnChoice ready;
        ready.kind = TurnChoice::kReady;
        TurnChoiceApply(seat, ready, 0);
    }
    Link().NetSync(kSyncReady);
}

// Tests in priority order: a win claimed by a seat between the discarder and this one outranks
// anything here; a possible win opens the discard; any other seat's win claim blocks pong and
// kong; then pong or kong; then a chow, which only the next seat may make.
int ClaimOpen(int seat) {
    const int discarder = SeatMod(g_play.currentSeat);
    const Tile tile = g_play.lastDiscard;
    const Seat &s = g_seats[seat];
    if (seat == discarder) return 0;
    // Example: with discarder 2 and seat 1, seats 3 and 0 are checked, since they come earlier
    // after the discarder.
    for (int b = SeatMod(discarder + 1); b != seat; b = SeatMod(b + 1))
        if (ClaimsWin(b)) return 0;
    if (HandCanWin(seat, s.hand, tile)) return 1;
    for (int o = 0; o < kSeats; ++o)
        if (o != seat && o != discarder && ClaimsWin(o)) return 0;
    if (HandCanKong(s.hand, tile) || HandCanPong(s.hand, tile)) return 1;
    if (seat == SeatMod(discarder + 1)) {
        // The chow options are stored even when the function then returns 0; s refers to the same
        // seat, so the test below reads the new mask.
        g_seats[seat].chowMask = static_cast<uint8_t>(HandChowOptions(s.hand, tile));
        // A pong or kong claimed by any other seat would outrank the chow.
        if (s.chowMask != 0 && !OtherClaims(seat, kClaimPong) && !OtherClaims(seat, kClaimKong)) return 1;
    }
    return 0;
}

void TurnChoiceApply(int seat, const TurnChoice &choice, int fromNetwork) {
    switch (choice.kind) {
    case TurnChoice::kWin:
        HandWin(seat, choice.tile, fromNetwork);
        return;
    case TurnChoice::kKongSelf:
        HandKongSelf(seat, choice.tile, fromNetwork);
        return;
    case TurnChoice::kReady:
        HandReady(seat, fromNetwork);
        return;
    case TurnChoice::kDiscard:
        // showFirst shows the slot the computer chose and pauses 15 frames before the tile goes.
        if (choice.showFirst) {
            View().ComputerChoiceShown(seat, choice.slot);
            View().Wait(15);
        }
        HandDiscard(seat, choice.slot, fromNetwork);
        // With ready set, ready is declared only after the tile has left the hand.
        if (choice.ready) HandReady(seat, fromNetwork);
        return;
    }
    // A choice kind that none of the cases handles ends here as a fatal error.
    CoreFatal("turn choice %d of seat %d", static_cast<int>(choice.kind), seat);
}

void ClaimChoiceApply(int seat, const ClaimChoice &choice, int fromNetwork) {
    ClaimSet(seat, choice.kind, choice.chowMask, fromNetwork);
}

// Resolves in two passes. The first notes whether any seat other than the discarder claims a win,
// or a pong or kong. The second walks the seats in turn order from the discarder's neighbour and
// serves the first claim that nothing stronger outranks. Example: discarder 0, seat 1 chow, seat 3
// pong: seat 1 is skipped because a pong exists, so seat 3 is served. With seat 2 pong and seat 3
// win, seat 3's win is served.
ClaimServed ClaimResolve(int discarder) {
    discarder = SeatMod(discarder);
    bool anyWin = false, anyPongKong = false;
    for (int s = 0; s < kSeats; ++s) {
        if (s == discarder) continue;
        anyWin |= g_seats[s].claim == kClaimWin;
        anyPongKong |= g_seats[s].claim == kClaimPong || g_seats[s].claim == kClaimKong;
    }
    for (int i = 1; i < kSeats; ++i) {
        const int s = SeatMod(discarder + i);
        const ClaimKind claim = g_seats[s].claim;
        if (claim == kClaimWin) return {s, kClaimWin};
        if ((claim == kClaimPong || claim == kClaimKong) && !anyWin) return {s, claim};
        // A chow counts only at i == 1, the seat right after the discarder.
        if (claim == kClaimChow && i == 1 && !anyWin && !anyPongKong) return {s, kClaimChow};
    }
    return {-1, kClaimNone};
}

namespace {

// Carries out the served claim; nobody: the discard goes to the river and the next seat draws.
void ServeOrPass(const ClaimServed &served, int discarder, Tile tile, int fromNetwork) {
    switch (served.kind) {
    case kClaimWin:
        HandWin(served.seat, tile, fromNetwork);
        return;
    case kClaimPong:
        HandPong(served.seat, tile);
        return;
    case kClaimKong:
        HandKong(served.seat, tile);
        return;
    case kClaimChow:
        HandChow(served.seat, tile, fromNetwork);
        return;
    // Nobody is served: the tile joins the discarder's river, the next seat is to draw, and the
    // first go-round is over.
    default:
        RiverAdd(discarder, tile);
        g_play.currentSeat = SeatMod(discarder + 1);
        g_play.turnPhase = kPhaseDraw;
        g_play.firstGoRound = 0;
        return;
    }
}

// A network match: only the seats the claim test lets claim are asked (each on the machine that plays
// it), every claim travels through the match server, and the machine in seat 0 resolves.
void TurnClaimsNetwork(int discarder, Tile tile) {
    // The discarder cannot claim its own tile, so any claim left on its seat is cleared first.
    g_seats[discarder].claim = kClaimNone;
    for (int i = 1; i < kSeats; ++i) {
        const int s = SeatMod(discarder + i);
        // AiCanClaim answers for any seat, human or computer: can it claim this tile at all?
        if (AiCanClaim(s, discarder, tile)) View().ClaimPending(s, true);
    }
    // The loop stops as soon as play has ended.
    for (int i = 1; i < kSeats && View().InPlay(); ++i) {
        const int s = SeatMod(discarder + i);
        const Seat &st = g_seats[s];
        if (!AiCanClaim(s, discarder, tile)) {
            // On every machine, a seat the claim test rules out is set to no claim here, with
            // fromNetwork 1.
            ClaimSet(s, kClaimNone, 0, 1);
            continue;
        }
        if (st.controller == kControllerHuman ? s == g_play.localSeat : g_play.localSeat == 0)
            ClaimChoiceApply(s, Decider(s).Claim(s, discarder, tile), 0);
    }
    if (!View().InPlay()) return;
    Link().NetWaitClaims();
    ClaimServed served{-1, kClaimNone};
    // Only the seat-0 machine resolves; it sets its own turn phase and sends the served kind and
    // seat.
    if (g_play.localSeat == 0) {
        served = ClaimResolve(discarder);
        g_play.turnPhase = PhaseOfServedClaim(served.kind);
        Link().NetSendAction(kNetActionResolution, served.kind, served.seat, 0);
    }
    Link().NetSync(kSyncResolution);
    if (!View().InPlay()) return;
    // The local resolution stays in force unless a resolution is received; on the other machines
    // that means nobody is served.
    int kind = served.kind, seat = served.seat;
    // A kind from the network that is no claim passes the discard on, as nobody's claim would.
    if (Link().NetReceivedResolution(&kind, &seat)) served = ClaimServed{seat, static_cast<ClaimKind>(kind)};
    // A served seat outside 0-3, or the discarder itself, is treated as nobody's claim.
    if (served.kind != kClaimNone && (served.seat < 0 || served.seat >= kSeats || served.seat == discarder))
        served = ClaimServed{-1, kClaimNone};
    ServeOrPass(served, discarder, tile, 1);
    Link().NetSync(kSyncTurnEnd);
}

} // namespace

void TurnClaims() {
    const int discarder = SeatMod(g_play.currentSeat);
    const Tile tile = g_play.lastDiscard;
    if (IsNetworkMatch()) {
        TurnClaimsNetwork(discarder, tile);
        return;
    }
    // Cleared so that a stale claim of the discarder cannot count in ClaimOpen's tests of the
    // other seats.
    g_seats[discarder].claim = kClaimNone;
    // The computer seats state their claims first, so that ClaimOpen, asked below for each human
    // seat, already sees them.
    for (int i = 1; i < kSeats; ++i) {
        const int s = SeatMod(discarder + i);
        if (g_seats[s].controller == kControllerComputer) ClaimChoiceApply(s, Decider(s).Claim(s, discarder, tile), 0);
    }
    for (int i = 1; i < kSeats; ++i) {
        const int s = SeatMod(discarder + i);
        if (g_seats[s].controller != kControllerHuman) continue;
        // A human seat's old claim is cleared; it stays none unless ClaimOpen opens the discard to
        // that seat and the decider claims.
        g_seats[s].claim = kClaimNone;
        if (ClaimOpen(s)) ClaimChoiceApply(s, Decider(s).Claim(s, discarder, tile), 0);
    }
    // The phase reads resolving while the claim is served; when nobody takes the tile, ServeOrPass
    // sets it back to draw.
    g_play.turnPhase = kPhaseResolving;
    ServeOrPass(ClaimResolve(discarder), discarder, tile, 0);
}
