// The turn phases of a hand: the driver calls TurnDraw, TurnAct or TurnClaims by the game record's
// turn phase until the hand result is set. The phases ask the seats' deciders (seat_decider.h) and
// carry out what they choose, in one place (TurnChoiceApply, ClaimChoiceApply), through the hand
// operations.
//
// Claims on a discard are resolved by priority and nearness: a win beats a pong or kong, which beat a
// chow, and among equal claims the seat nearest after the discarder is served. Only one seat is served.
// A chow stands only for the seat right after the discarder.
#pragma once

#include "mahjong/core/seat_decider.h"
#include "mahjong/core/tile.h"

// Pacing: the settings' speed level 0-9 (out-of-range levels are brought into range).
void TurnSetSpeed(int level);
// Frames to wait after a draw at the current speed: 27 down to 0.
int TurnDrawWait();

void TurnDraw();
// Asks the current seat's decider where this machine decides for it (outside a match always; in a match
// a human seat on its own machine, a computer seat on the machine in seat 0).
void TurnAct();
// Outside a match the computer seats state their claims first, in turn order from the seat after the
// discarder, then the human seats the claim test opens the discard to.
void TurnClaims();

// Carries a seat's choice out through the hand operations: the one place a decision becomes a change of
// the table. fromNetwork 0: a local decider's choice (in a match the operations then only send); 1: the
// echo of a match action, carried out by the match client.
void TurnChoiceApply(int seat, const TurnChoice &choice, int fromNetwork);
void ClaimChoiceApply(int seat, const ClaimChoice &choice, int fromNetwork);

// 1 when the human at the seat is to be asked about the current discard (the seats' claims stated so
// far count); for the seat right after the discarder it also stores the chow options.
int ClaimOpen(int seat);

struct ClaimServed {
    int seat; // -1 when nobody takes the discard
    ClaimKind kind;
};
// Which claim on the discard of `discarder` is served, from the seats' claims.
ClaimServed ClaimResolve(int discarder);

// Marks the back of the wall: the stacks that will not be drawn. With no live tile left the hand ends
// as drawn instead.
void WallBackMark();
