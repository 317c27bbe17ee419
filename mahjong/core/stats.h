// The statistics recorder as scoring and the deal call it. Stand-ins for now: nothing is tallied.
#pragma once

void StatsReset();
// Turns the scoring record switch on.
void StatsEnable();
// Tallies the hand just scored (called by the scoring runners when the record switch is 1).
void StatsScoreRecord();
