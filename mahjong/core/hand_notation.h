// A short text notation for hands, so test tables and tools read like a player's notes:
//
//   "123m 456p 789s EE 11m | pong 5s | chow 345m@1 | kong E | ckong C | flowers 1f 5f | win 8s"
//
// Tiles: digits followed by the suit letter, m characters, p dots, s bamboo, z honours (1z East .. 4z
// North, 5z White, 6z Green, 7z Red), f flowers (1f-8f). Honours may also be written as letters:
// E S W N winds, P White, F Green, C Red ("EEE" is three East winds). The first section is the
// concealed hand (slots from 0 up); later sections, separated by '|', are melds (chow with the lowest
// tiles of the run and an optional @position of the claimed tile, pong, kong, ckong for a concealed
// kong), the flowers, or the winning tile (into slot 16).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mahjong/core/tile.h"

struct HandSpec {
    std::vector<Tile> hand; // concealed tiles in order
    std::vector<Meld> melds;
    std::vector<Tile> flowers;
    Tile win = kNoTile;
};

// Parses tiles only ("123m EE 5z"); false with a message on anything else.
bool ParseTiles(std::string_view text, std::vector<Tile> &out, std::string *error = nullptr);
// Parses a whole hand; false with a message naming the bad part (out is then unspecified).
bool ParseHand(std::string_view text, HandSpec &out, std::string *error = nullptr);
// Writes a hand into a seat: hand slots from 0, slot 16 the winning tile, melds and flowers in order.
// Other slots are emptied; false when the hand does not fit the slots.
bool LoadSeatHand(int seat, const HandSpec &parsed, std::string *error = nullptr);
// "5m", "E", "3f"; "--" for an empty slot and "?xxxx" for anything else.
std::string TileName(Tile t);
std::string TilesText(const Tile *tiles, int n);
