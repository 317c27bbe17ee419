// Hand operations: the only code that moves tiles between the wall's discard, the hands, the melds,
// the flowers and the rivers during a hand. Every decider (the human turn controls, the computer
// player, the match client) acts through them, so all three seat kinds change the table the same way.
// Each operation tells the table view as it goes, in the order the table shows it: the reactions to a
// claim come before the claimed tile moves, a win hides the in-play menu before the winning tile is
// placed, and a hand is redrawn (HandChanged) once its slots have changed.
//
// In a network match a turn's act (discard, win, own kong, ready) or a claim called locally only sends
// its action through the match link; the match client calls it again with fromNetwork 1 when the echo
// arrives, and then it is carried out. The pong, kong and chow of a claimed discard are carried out on
// every machine alike once the claims are resolved (HandChow's fromNetwork changes nothing). The
// deciders never call these: the turn code carries their choices out (TurnChoiceApply, ClaimChoiceApply).
//
// The tile checks are fatal errors: they mean a decider and the hand went out of step. The chow is
// checked like the pong and the kong (each of its three tiles must be held), so an out-of-step chow
// can never empty the wrong slots.
#pragma once

#include "mahjong/core/play_state.h"

// The small array routines every hand operation uses.
// For every seat: empties the hand, meld and flower slots and the river, clears the hand's flags.
// Money, controller, screen side, role and wind stay.
void HandReset();
// Sorts the non-empty values of the 17 hand slots and of the 8 flower slots (either may be null) in
// ascending order; empty slots keep their places.
void HandSort(Tile *hand, Tile *flowers);
// Gathers the tiles of the 17 slots into the top of slots 0-15 (slot 16 empty), sorted. A hand of more
// than 16 tiles cannot be compacted and is a fatal error.
void HandCompact(Tile *hand);
// Moves slots 0-15 up by one (slot 16 takes slot 15) and empties slot 0.
void HandShift(Tile *hand);
// Packs a meld into the first empty of the seat's five meld slots (nothing when all are full); a pong
// is also stored as the seat's last pong.
void MeldAdd(int seat, int kind, Tile tile, int position);
// Stores the seat's claim on the current discard (a network match sends it first).
void ClaimSet(int seat, ClaimKind kind, int chowMask, int fromNetwork);

// The hand operations.
void HandDiscard(int seat, int slot, int fromNetwork);
void HandWin(int seat, Tile tile, int fromNetwork);
void HandKongSelf(int seat, Tile tile, int fromNetwork);
void HandPong(int seat, Tile tile);
void HandKong(int seat, Tile tile);
void HandChow(int seat, Tile tile, int fromNetwork);
void HandReady(int seat, int fromNetwork);
// Removes the discard shown in the middle of the table, if any.
void DiscardMarkRemove();
// Appends the unclaimed discard to the seat's river and counts it (the shown discard goes with it); the
// view only draws it.
void RiverAdd(int seat, Tile tile);

// Whether this machine plays a network match (the hand operations then split in two).
bool IsNetworkMatch();

// Match actions the operations send.
constexpr int kNetActionDraw = 13;
constexpr int kNetActionDiscard = 16;
constexpr int kNetActionWin = 17;
constexpr int kNetActionKongSelf = 18;
constexpr int kNetActionClaim = 19;
constexpr int kNetActionResolution = 20;
constexpr int kNetActionReady = 21;

// Reaction events the operations start (the seat panels give them faces and voices).
constexpr int kReactChow = 2;
constexpr int kReactPong = 3;
constexpr int kReactKong = 4;
constexpr int kReactConcealedKong = 5;
constexpr int kReactReady = 6;
constexpr int kReactWinOnDiscard = 7;
constexpr int kReactSelfDrawn = 8;
constexpr int kReactChowedFrom = 9;
constexpr int kReactPongedFrom = 10;
constexpr int kReactKongedFrom = 11;
constexpr int kReactDealtIn = 12;
constexpr int kReactOthersOnDiscardWin = 13;
constexpr int kReactDiscard = 16;
constexpr int kReactOthersOnSelfDrawn = 20;
