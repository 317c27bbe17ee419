// Whole games for tests: four computer seats under a rule set, from a seed.
#pragma once

#include "table_check.h"

// Sets the table up as a game starter would (stakes 1000 / 500, minimum tai 0, four computer seats,
// four wind rounds unless told otherwise) and runs the game with the view. Returns GameRun's result.
int RunComputerGame(int ruleSet, uint32_t seed, TableView &view, int roundLimit = 4);
