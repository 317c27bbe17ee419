#include "mahjong/core/arranged_deal.h"

#include "mahjong/core/play_state.h"
#include "mahjong/core/stats.h"
#include "mahjong/core/wall.h"

namespace {
int NoPattern() { return 4; }
int NoPick() { return -1; }
DealPatternMenuHook g_patternMenu = NoPattern;
DealTilePickerHook g_tilePicker = NoPick;
int g_replaceCount = 0;
} // namespace

void DealReset() {
    StatsReset();
    StatsEnable();
}

void DealApplyPattern(int seat, int /*pattern*/) {
    if (seat < 0 || seat >= kSeats) return;
    WallDealSeat(seat);
}

void DealSetReplaceCount(int n) { g_replaceCount = n; }
void DealReplaceTiles() {}
void DealSwapTiles() {}
int LuckAssistDecide() { return 4; }
int DrawAssistTile() { return -1; }

void DealSetScreenHooks(DealPatternMenuHook patternMenu, DealTilePickerHook tilePicker) {
    g_patternMenu = patternMenu != nullptr ? patternMenu : NoPattern;
    g_tilePicker = tilePicker != nullptr ? tilePicker : NoPick;
}
int DealPatternMenu() { return g_patternMenu(); }
int DealTilePicker() { return g_tilePicker(); }
