// The story board's rules without the screen: the 28 squares (hand squares with their rule set, voice,
// preset hand and the pattern the hand must contain; event squares), the marker's walk over two laps,
// the events' outcomes and the story's part of a save slot. Nothing here touches the engine; the
// random draws are passed in, so every path is tested in tables.
//
// Choices made here:
// - A slot's story fields are checked before anything is taken from it: a lap other than 0 or 1, or a
//   square outside 0-27, makes the slot unusable.
// - The roll flag saved follows the square (1 on event squares, 0 on hand squares), so a story saved on
//   a hand square replays that hand on resume and one saved on an event square rolls next.
#pragma once

#include <cstdint>

namespace story {

constexpr int kSquareCount = 28;
constexpr int kLaps = 2;
constexpr int32_t kStartMoney = 100000;
constexpr int32_t kFailedHandCost = 40000;
// The story's seats: the player's role and the three opponents'.
constexpr uint8_t kRoles[4] = {12, 9, 11, 10};

struct Square {
    int32_t ruleSet; // 0 Hong Kong 13-tile, 1 Taiwan 16-tile
    int32_t voice;   // index in the play session's voice bank of that rule set; 0 none
    int32_t preset;  // preset hand 0-19 dealt to the player
    int32_t pattern; // the pattern row (of the rule set's table) the win must contain
};
extern const Square kSquares[kSquareCount];

// Event squares have no hand (all four fields 0).
bool IsEvent(int square);
// The roll flag a save stores on this square: 1 on event squares and outside 1-27, else 0.
int32_t SavedRollFlag(int square);
// The minimum tai of a hand square's hand: its pattern's points, at most 3 (points given by the caller's
// pattern table).
int32_t MinimumTai(int patternPoints);

struct Position {
    int32_t lap = 0;    // 0, 1; 2 = the story is complete
    int32_t square = 0; // 0-27
};

// One step on: passing square 27 ends the lap (square 0 of the next lap; square 0 and lap 2 at the end
// of the second). True when this step ended a lap.
bool StepForward(Position &p);
// One step back: below square 0 on lap 1 the marker goes back to square 27 of lap 0, at most once a move
// (`wrapped` carries that through the move). False when the marker cannot move (square 0 of lap 0).
bool StepBack(Position &p, bool &wrapped);

// What an event square does.
struct Outcome {
    int32_t money = 0;       // added to the player's money
    int forward = 0;         // squares to move on, without a roll
    int back = 0;            // squares to move back
    int pauseFrames = 0;     // a pause, then a roll
    bool eventAfter = false; // the square reached has its event (no roll first)
    int card = -1;           // the card drawn (chance 0-4, fate 0-6), -1 for the fixed squares
};
constexpr int kChanceOutcomes = 5;
constexpr int kFateOutcomes = 7;
// The event of `square` with the card `draw` (taken modulo the outcome count; unused on fixed squares).
// Square 0 and the hand squares give the empty outcome.
Outcome EventOutcome(int square, int draw);
// True for the chance squares (3, 24) and the fate squares (12, 19), which draw a card.
bool IsChance(int square);
bool IsFate(int square);

// The story's fields of a save slot.
struct SlotFields {
    int32_t money = kStartMoney;
    Position at;
    int32_t rollFlag = 1;
};
void SlotWrite(uint8_t *slot, int32_t money, const Position &at);
bool SlotValid(const uint8_t *slot);
// Takes the fields from a valid slot; false (nothing changed) otherwise.
bool SlotRead(const uint8_t *slot, SlotFields &out);

} // namespace story
