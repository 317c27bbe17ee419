/*
 * Holds the one table screen record: a session reset clears it all, a hand reset clears hand and
 * flower handles and the ready tune.
 */
#include "mahjong/table_screen.h"

TableScreen g_tableScreen{};

void TableScreenReset() {
    g_tableScreen = TableScreen{};
    g_tableScreen.musicHandle = -1;
    g_tableScreen.readyTune = -1;
}

void TableScreenHandReset() {
    g_tableScreen.readyTune = -1;
    for (SeatScreen &s : g_tableScreen.seats) {
        for (int32_t &h : s.handSprites)
            h = 0;
        for (int32_t &h : s.flowerSprites)
            h = 0;
    }
}
