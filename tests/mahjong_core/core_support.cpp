#include "core_support.h"

#include <gtest/gtest.h>

#include "mahjong/core/hand_tests.h"
#include "mahjong/core/wall.h"

void ResetTable(int ruleSet) {
    g_play = PlayState{};
    for (Seat &s : g_seats)
        s = Seat{};
    g_play.ruleSet = ruleSet;
    g_play.tilesLeft = 60;
    g_play.lastDiscard = kNoTile;
    WallSetRule(ruleSet);
    WallReset();
    for (int i = 0; i < kSeats; ++i) {
        g_seats[i].windNumber = static_cast<uint8_t>(i);
        g_seats[i].lastPong = kNoMeld;
    }
}

HandSpec ParseOrFail(const std::string &text) {
    HandSpec spec;
    std::string error;
    EXPECT_TRUE(ParseHand(text, spec, &error)) << text << ": " << error;
    return spec;
}

void SetSeatHand(int seat, const std::string &text) {
    std::string error;
    EXPECT_TRUE(LoadSeatHand(seat, ParseOrFail(text), &error)) << text << ": " << error;
}

std::vector<Tile> TilesOf(const std::string &text) {
    std::vector<Tile> tiles;
    std::string error;
    EXPECT_TRUE(ParseTiles(text, tiles, &error)) << text << ": " << error;
    return tiles;
}

std::vector<Tile> ListedTiles() {
    std::vector<Tile> out;
    for (Tile t : HandTileList) {
        if (t == kNoTile) break;
        out.push_back(t);
    }
    return out;
}
