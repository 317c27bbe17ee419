/*
 * Pure board rules: the square table, the event and roll-flag tests, the marker's single steps
 * over two laps, each event square's outcome for a given draw, and the story fields of a save
 * slot. No state is kept between calls; positions, draws and slot bytes come from the caller, and
 * reads check a slot's lap and square before taking any field.
 */
#include "frontend/story_model.h"

#include <cstring>

#include "mahjong/core/play_state.h"
#include "mahjong/core/save_slot.h"

namespace story {

// Indexed by square number; each all-zero entry, square 0 among them, is an event square for
// IsEvent.
const Square kSquares[kSquareCount] = {
    {0, 0, 0, 0},    {1, 68, 19, 24},  {0, 80, 18, 36}, {0, 0, 0, 0},    {1, 71, 17, 27}, {0, 91, 16, 47},
    {0, 56, 15, 12}, {1, 65, 14, 21},  {0, 0, 0, 0},    {1, 58, 13, 14}, {0, 97, 12, 53}, {0, 96, 11, 52},
    {0, 0, 0, 0},    {0, 100, 10, 56}, {0, 0, 0, 0},    {0, 99, 9, 55},  {1, 66, 8, 22},  {0, 87, 7, 43},
    {0, 79, 6, 35},  {0, 0, 0, 0},     {1, 59, 5, 15},  {0, 95, 4, 51},  {0, 0, 0, 0},    {0, 92, 3, 48},
    {0, 0, 0, 0},    {0, 94, 2, 50},   {1, 72, 1, 28},  {1, 70, 0, 26},
};

namespace {

// Copies four bytes instead of casting, so a field at any offset of the slot needs no alignment.
int32_t ReadI32(const uint8_t *slot, int offset) {
    int32_t v;
    std::memcpy(&v, slot + offset, 4);
    return v;
}

} // namespace

// Out-of-range squares count as events; in range, a square is an event only when all four fields
// match the empty hand, with ruleSet compared against kRuleHongKong.
bool IsEvent(int square) {
    if (square < 0 || square >= kSquareCount) return true;
    const Square &s = kSquares[square];
    return s.ruleSet == kRuleHongKong && s.voice == 0 && s.preset == 0 && s.pattern == 0;
}

// Example: square 0 gives 1 (below 1), square 1 has a hand and gives 0, square 3 is all zero and
// gives 1.
int32_t SavedRollFlag(int square) { return square < 1 || square >= kSquareCount || IsEvent(square) ? 1 : 0; }

// Example: points 2 give 2, points 5 are capped to 3.
int32_t MinimumTai(int patternPoints) { return patternPoints < 3 ? patternPoints : 3; }

// Example: lap 0 square 27 becomes lap 1 square 0 and returns true; lap 1 square 27 becomes lap 2
// square 0, the story's end.
bool StepForward(Position &p) {
    p.square += 1;
    if (p.square < kSquareCount) return false;
    p.lap += 1;
    p.square = p.lap >= kLaps ? 0 : p.square % kSquareCount;
    return true;
}

// Example: lap 1 square 0 becomes lap 0 square 27 and sets wrapped; a second wrap in the same move
// returns false and leaves the position.
bool StepBack(Position &p, bool &wrapped) {
    if (p.square > 0) {
        p.square -= 1;
        return true;
    }
    if (p.lap == 0 || wrapped) return false;
    p.lap -= 1;
    p.square = kSquareCount - 1;
    wrapped = true;
    return true;
}

bool IsChance(int square) { return square == 3 || square == 24; }
bool IsFate(int square) { return square == 12 || square == 19; }

Outcome EventOutcome(int square, int draw) {
    Outcome o;
    if (IsChance(square)) {
        // The double modulo keeps negative draws in range: draw -1 gives card 4, 5000 money.
        o.card = ((draw % kChanceOutcomes) + kChanceOutcomes) % kChanceOutcomes;
        switch (o.card) {
        case 0:
            o.forward = 2;
            break;
        case 1:
            o.forward = 3;
            break;
        case 2:
            // From square 3 this is 20 squares; from square 24 it is 27, crossing the lap end to
            // square 23.
            o.forward = (23 - square + kSquareCount) % kSquareCount;
            break; // on to square 23, maybe of the next lap
        case 3:
            o.money = 20000;
            break;
        default:
            o.money = 5000;
            break;
        }
        o.eventAfter = o.forward > 0;
    } else if (IsFate(square)) {
        o.card = ((draw % kFateOutcomes) + kFateOutcomes) % kFateOutcomes;
        switch (o.card) {
        case 0:
            o.money = -4000;
            break;
        case 1:
            o.money = 8000;
            break;
        case 2:
            // Moving back by the square's own number lands on square 0: 12 back from 12, 19 back
            // from 19.
            o.back = square;
            break; // back to square 0 of the lap, then a roll
        case 3:
            o.back = 3;
            o.eventAfter = true;
            break;
        case 4:
            o.pauseFrames = 90;
            break;
        case 5:
            o.back = 2;
            o.eventAfter = true;
            break;
        default:
            o.back = 4;
            o.eventAfter = true;
            break;
        }
    } else if (square == 8) {
        o.money = 5000;
    } else if (square == 14) {
        o.money = -10000;
    } else if (square == 22) {
        o.money = 20000;
    }
    return o;
}

void SlotWrite(uint8_t *slot, int32_t money, const Position &at) {
    std::memcpy(slot + slot_offset::kMoney, &money, 4);
    SaveSlotStoreStory(slot, at.lap, at.square, SavedRollFlag(at.square));
}

bool SlotValid(const uint8_t *slot) {
    const int32_t lap = ReadI32(slot, slot_offset::kStoryLap);
    const int32_t square = ReadI32(slot, slot_offset::kStorySquare);
    return lap >= 0 && lap < kLaps && square >= 0 && square < kSquareCount;
}

bool SlotRead(const uint8_t *slot, SlotFields &out) {
    if (!SlotValid(slot)) return false;
    out.money = ReadI32(slot, slot_offset::kMoney);
    // A negative saved amount is read as 0 money; the roll flag below is reduced to 0 or 1.
    if (out.money < 0) out.money = 0;
    out.at.lap = ReadI32(slot, slot_offset::kStoryLap);
    out.at.square = ReadI32(slot, slot_offset::kStorySquare);
    out.rollFlag = ReadI32(slot, slot_offset::kStoryRoll) != 0 ? 1 : 0;
    return true;
}

} // namespace story
