// The human turn controls: the local player's turn after a draw (point at a tile and click to discard it,
// or win, kong, or toggle ready with the claim buttons; a right click discards the drawn tile), the
// answer to another seat's discard (the lit claim buttons and the 過 pass button), the choice among
// several kongs or chow forms, the hint that marks the tiles the computer player would let go, and the
// sweep that shows a remote player thinking. They are the local human seat's decider: each returns the
// player's choice as data and the turn code carries it out (turn.h).
//
// Which buttons light and which tiles the hint marks are the rules core's (player_choices.h); the hand
// row's slot boundaries are too, so a click discards the tile under the pointer.
//
// How the controls behave where a player might expect otherwise:
// - The pass frame is a button of its own (過) beside the row; a click on an unlit button does nothing.
// - A left click on a hand slot discards that slot's tile whether or not a move raised it first.
// - Unlit buttons are drawn dimmed to brightness 80 of 256 (darkened copies of their palettes); the hand
//   tiles that a kong or chow choice cannot pick are drawn translucent at level 110; the choice sound is
//   the common blip.
// - A raised tile glides to its place over 20 play frames and back; the tile the turn raises under the
//   pointer shows its slot's highlight (the hint's mark) while it is up. Before a choice is carried out
//   every tile goes back to its place at once.
// - Auto-play switched on from the in-play menu in the middle of a turn hands that turn to the computer
//   player at once, as it does for a claim.
// - When play ends inside a control (the player left, the window closed) the turn answers with a
//   discard of slot 16 and the claim with a pass; the driver ends the game right after.
#pragma once

#include "mahjong/core/player_choices.h"
#include "mahjong/core/seat_decider.h"

TurnChoice PlayerTurn(int seat);
ClaimChoice PlayerClaim(int seat, int discarder, Tile tile);

// The claim button row (the seat's claimButtons flags say which are lit).
void ClaimButtonsShow(int seat, bool withPass);
void ClaimButtonsFree(int seat, bool withPass);
void ClaimButtonSelect(int seat, int button);
// What ClaimButtonsHit finds under a point: a lit button (its ClaimButton, 0-4), nothing, or the pass button.
constexpr int kClaimHitNothing = 5;
constexpr int kClaimHitPass = 6;
int ClaimButtonsHit(int seat, int x, int y, bool select);
void ClaimButtonLight(int button, bool lit);
// Whether the point is on a claim button or the pass button while the row is shown.
bool ClaimButtonsAt(int x, int y);

// The chosen kong among the `count` candidates at the head of HandTileList.
Tile PlayerKongChoice(int seat, int count);
// The seat's chow mask reduced to the form the player picks (at once with fewer than two forms).
int PlayerChowChoice(int seat, Tile tile);
void HintShow(int seat);

// The sweep over a remote seat's hand while it thinks (a seat on the bottom side is not swept).
void WaitSweepStart(int seat, bool on);
void WaitSweepStep();
void WaitSweepStop();
// The seat being swept and its raised slot (-1, -1 when none; the walkthrough tests read it).
int WaitSweepSeat();
int WaitSweepSlot();

// What the controls are waiting for the player to do (the walkthrough tests read it).
enum class ControlWait { kNone, kTurn, kClaim, kKongChoice, kChowChoice };
ControlWait PlayerControlsWaiting();

// The local human seat's decider, set for the game's duration; Remove puts the computer player back.
void PlayerControlsInstall(int seat);
void PlayerControlsRemove();
