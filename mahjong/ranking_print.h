// The debug print of a game's final ranking (MJ_PRINT_RANKING=1): rank, seat and money of every seat
// on standard output. The program installs it as the game driver's end hook.
#pragma once

#include "mahjong/core/table_view.h"

void RankingPrint(const GameRanking &ranking);
