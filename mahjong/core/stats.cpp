#include "mahjong/core/stats.h"

#include "mahjong/core/scoring.h"

void StatsReset() {}
void StatsEnable() { ScoreSetRecordSwitch(1); }
void StatsScoreRecord() {}
