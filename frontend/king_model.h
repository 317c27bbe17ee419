// The king ladder's rules without the screen: the stage table, the ranking of a finished stage, the
// pass rule, the advance of the opponent who went through with the player, and the run's part of a
// save slot. Nothing here touches the engine, so the ladder's decisions are tested in tables.
//
// Choices made here:
// - The roles of the table change in place during a run (the opponent who goes through with the player
//   takes seat 1 of the next stage) and are not put back when a new run starts; a save stores them.
// - No two seats of a stage take the same role: a stage's seat whose role repeats another seat's is
//   moved to the next free role when the stage is set up, and the table keeps the moved role (so the
//   standings, the advance to the next stage and a save all see the role that was played).
// - A slot's run fields are checked before anything is taken from it: a stage outside 0-5 or a role
//   outside 0-13 makes the slot unusable, and the table stays as it was.
#pragma once

#include <cstdint>

#include "resources/role_count.h"

namespace king {

constexpr int kStages = 6;

// A stage's row. The stage plays at its own venue, 7 + stage (KingStageVenue, mahjong/core/venue.h).
struct Stage {
    uint8_t level;   // computer strength and assists
    uint8_t variant; // role-picture variant 0-2
    int32_t ruleSet; // 1 Taiwan 16-tile, 0 Hong Kong 13-tile
    int32_t basePoints;
    int32_t pointsPerTai;
    int32_t minimumTai; // also the number shown for the stage on the maps
    uint8_t roles[4];   // seat 0 (the player), seats 1-3
    const char *music;  // below music/
};

// The table as a new program starts with it.
extern const Stage kStagesDefault[kStages];
// The table in use (its roles change during runs).
extern Stage g_stages[kStages];

struct Run {
    int32_t stage = 0; // 0-5
    int32_t total = 0; // the player's money summed over the passed stages; may be negative
};
extern Run g_run;

// Seats by money, highest first. Each place takes the best of the seats after it, and a later seat
// with equal money is taken in as well, so seat 0 ranks below every seat it ties with.
void Rank(const int32_t money[4], int order[4]);
// The player's rank 1-4 in an order from Rank.
int PlayerRank(const int order[4]);
// A stage is passed in first place, or second on every stage but the last.
bool Passed(int stage, int rank);
// After a passed stage (not the last): the opponent who finished in the top two with the player
// takes seat 1 of the next stage. Does nothing for the last stage, a stage out of range, or a player
// outside the top two.
void Advance(Stage stages[kStages], int stage, const int order[4]);

// Makes the four roles of a stage's table distinct: a seat whose role another seat of the row already
// has (the tables give seat 1, and seat 3 of the first stage, the player's own role) takes the next
// role, counting up and round, that no seat of the row has.
void DistinctRoles(uint8_t roles[4]);

// The run's fields of a save slot (roles of every stage, stage, total).
void SlotWrite(uint8_t *slot, const Stage stages[kStages], const Run &run);
// True when the slot's stage is 0-5 and every role 0-13.
bool SlotValid(const uint8_t *slot);
// Takes the run and the roles back from a valid slot; false (nothing changed) otherwise.
bool SlotRead(const uint8_t *slot, Stage stages[kStages], Run &run);

} // namespace king
