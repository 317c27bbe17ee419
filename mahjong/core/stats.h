// The statistics recorder: a tally of every really scored winning hand and of the luck assist's arranged
// deals, written as a Big5 text report every 600 recorded hands.
//
// The report goes to "record/" under the statistics share, a directory the program hands in at start
// (StatsSetShareDirectory); with none set no report is written. Both directories are created when
// missing. The file is named after the local time ("%m%d%y%H%M.txt"); a name already taken (two reports
// in one minute) gets "-1", "-2"... before ".txt" rather than overwriting the earlier report. Nothing is
// ever shown to the player: a share that cannot be written loses the report (a line on stderr), never the
// game, and the counter restarts in any case. The process's current directory is never changed.
//
// Choices made:
// - A hand total of 100 or more is counted in the last column (99) of the total distribution, and a
//   pattern worth 100 or more in the last column of the points distribution; the hand record keeps the
//   full total (16 bits).
// - The arranged seat, kind and code of a hand record are set and cleared together: cleared at every deal
//   the luck assist did not arrange (StatsAssignClear) and by StatsReset.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

constexpr int kStatsHandsPerReport = 600;
constexpr int kStatsPatterns = 70; // pattern indices kept per hand
constexpr int kStatsColumns = 100; // counters per table

// Who pays a recorded hand: everybody (self-drawn) or the discarder.
enum StatsPayer : uint8_t { kPayerAll = 2, kPayerDiscarder = 3 };
static_assert(sizeof(StatsPayer) == 1);

struct StatsHandRecord {
    uint8_t winner;
    uint8_t onDiscard; // 1 won on a discard, 0 self-drawn
    uint8_t discarder; // 15 when self-drawn
    StatsPayer payer;
    uint16_t total;       // the hand's points total
    uint8_t arrangedSeat; // 15 when the deal was not arranged
    uint8_t kind;
    uint8_t code;
};

struct StatsState {
    int handCounter = 0;    // recorded hands since the last report, 0-600
    int targetPattern = -1; // pattern row of the current arranged deal, -1 none
    uint16_t assignCounts[kStatsColumns] = {};
    uint16_t assignSuccesses[kStatsColumns] = {};
    uint16_t seatAssignCounts[4] = {};
    uint16_t kindCounts[2] = {};
    uint16_t pointsDistribution[kStatsColumns] = {};
    uint16_t totalDistribution[kStatsColumns] = {};
    StatsHandRecord hands[1000] = {};
    uint8_t patternPoints[1000][kStatsPatterns] = {};
};

// Clears the assign tallies and every record's arranged fields; the hand counter, the distributions and
// the hand rows stay.
void StatsReset();
// Turns the scoring record switch on.
void StatsEnable();
// An arranged deal for the seat, of kind 1 or 2 and the code, under the current rule set.
void StatsAssignRecord(int seat, int kind, int code);
// The deal now starting was not arranged: the current record's arranged fields and the target are cleared.
void StatsAssignClear();
// Tallies the hand just scored (called by the scoring runners when the record switch is 1).
void StatsScoreRecord();
// Writes the report of the hands recorded so far into the share; returns the file's path, "" when
// nothing was written (no hands, no share, or the share could not be written).
std::string StatsReport();

// The statistics share (the "record" directory is made under it); "" or nullptr: no reports.
void StatsSetShareDirectory(const char *dir);
// The clock that names the report files (default: the system's, in local time).
void StatsSetClock(std::time_t (*clock)());

// The pattern row a luck-assist deal of this rule set, kind and code aims at.
int StatsTargetRow(int ruleSet, int kind, int code);
const StatsState &StatsGet();
// Everything back to the zero state (tests).
void StatsClearAll();
