// The ranking screen (one of the two columns of the settings' ranking tables), placing a new score in
// a column after asking the player's name, and the name dialog itself.
//
// Times are stored as the low 32 bits of seconds since 1970 and read back as unsigned (good until
// 2106); a time the C library cannot break down is shown as zeros. Names are Big5 of at most 20 bytes,
// always cut on a character boundary; an empty name is stored as "(HOV)".
#pragma once

#include <cstdint>
#include <string>

#include "frontend/settings.h"

// The place a new score takes in a column: the first entry whose score is below it (an equal score
// goes below the stored one), or -1 when it beats none.
int RankPlace(const RankingTable &table, int32_t score);
// Stores name, score and time at place, moving the entries from there down by one (the last drops out).
void RankStore(RankingTable &table, int place, const std::string &nameBig5, int32_t score, uint32_t time);

// "%8d   %02da%02da%02d   %04db%02db%02d": the score, then the local time and date of the entry with
// 'a' and 'b' for the separators the line font draws.
std::string RankingLine(int32_t score, uint32_t time);

// Shows column 0 (king ladder) or 1 (story) until its close button is clicked or the program quits.
void RankingScreen(int column);
// Places the score in the column when it beats an entry, asking the name first (the name is kept
// whether the player confirms or cancels), saves the settings file at once (so a crash or kill later in
// the run cannot lose the entry), shows the column, then the credits in both cases. 1 when stored.
int RankInsert(int column, int32_t score);
// Asks the player's name in an in-window text entry over a sliding banner. dest (21 bytes) always
// receives a name: what the entry holds (at first the user's login name), "(HOV)" when empty. 1 when
// the player confirmed (Enter or a click outside the box), 0 on Escape or quitting.
int RankingNameDialog(char *dest);
