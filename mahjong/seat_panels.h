// The seat panels and reactions: each seat's character (its role files from the role table), the four
// name plates with the round's and the seat's wind and the money, the dealer marker with the
// continuation count, the large portraits of the right, top and left seats, and the reactions to game
// events (an expression, a voice and the portrait's and panel's effects, every variant used once before
// any repeats), the idle emotes and the discarded tile's call.
//
// Choices made:
// - In a network match the name plate of a seat a human plays shows the player's name from the launch
//   text, drawn with the 24-pixel fonts at the size of a role's name picture and outlined as the role
//   names are (TableViewOptions::playerName gives it); computer seats show their role's name.
// - The money is drawn into a small picture of its own with the outlined text of the name plates,
//   so it needs no glyph table of the main flow.
// - A voice plays only with call voices on; the reaction still shows its expression without it.
// - The expression and voice variants, the idle seat and the 80 % ready-idle draw come from the
//   table's presentation stream.
// - The local seat (the bottom) shows its small portrait at the bottom panel; the large portraits
//   are for the other three sides.
// - The reaction display that blinks while a seat's claim is awaited is the seat's portrait showing
//   its expression: it stays on screen for the whole wait, where the expression and panel effects are
//   short scripts that end by themselves.
#pragma once

#include <cstdint>

#include "mahjong/core/tile.h"
#include "resources/role_table.h"

// Event types of the reactions beyond those the rules send (hand_ops.h).
constexpr int kSeatEventFirstLook = 0;
constexpr int kSeatEventNeutral = 1;
constexpr int kSeatEventIdle = 14;
constexpr int kSeatEventReadyIdle = 15;
constexpr int kSeatEventChowAgain = 17;
constexpr int kSeatEventPongAgain = 18;
constexpr int kSeatEventKongAgain = 19;
constexpr int kSeatEventTypes = 21;

void SeatSetup(int seat, int panel);
void SeatRelease(int seat);
// Frees what SeatPanelsDraw made (dealer marker, continuation count).
void SeatPanelsFree();
void SeatPanelsDraw();
// The displays SeatPanelsDraw shows now: the dealer marker's and the count's digits (-1 where none).
struct SeatPanelsMarks {
    int dealer = -1;
    int count[2] = {-1, -1};
};
SeatPanelsMarks SeatPanelsMarksNow();
// The hand result panel's look: the dealer marker and the continuation count hidden, the winner's panel,
// name plate and money lifted to litPriority (above the panel's dimming) while the others stay dimmed;
// End puts everything back.
void SeatPanelsResultLook(int winner, int32_t litPriority);
void SeatPanelsResultLookEnd();
// Whether a seat's reaction is still running (its voice or its wait).
bool SeatAnyTalking();
// Chooses and shows an expression and starts a voice for the event; true when the event has a voice.
bool SeatExpression(int seat, int event);
void SeatReact(int seat, int event, bool wait);
// Ends the seat's reaction: the talking flag clears and its effects fade out over four steps of the
// display fade, released by SeatIdle once faded.
void SeatReactEnd(int seat);
// The seat is asked for its claim (pending) or has stated it: while pending its portrait (the
// expression display; the small portrait at the bottom) blinks, 6 frames drawn and 3 not, through
// every expression it changes to, and its thinking bubble shows.
void SeatClaimPending(int seat, bool pending);
void SeatDiscardCall(int seat, Tile tile);
// One play frame of the idle emotes and of the reactions' ends.
void SeatIdle(); // once per frame-timer tick

// A variant (picture or voice number) of a role list that was not used since the flags were last
// cleared, marked used; when all are used the flags clear first. -1 for an empty list.
int SeatVariantPick(const roles::RoleList &list, uint16_t &used);

// The player's name (Big5) for a seat a human plays in a network match, as the launch text names them;
// null for every other seat (those are named by their role's name picture).
const char *SeatPlayerName(int seat);

// The event a seat's claim reaction shows: a second chow, pong or kong of the same seat uses its
// again-event. `melds` are the seat's melds before the new one is added.
int SeatEventAgain(int event, const Meld melds[5]);
