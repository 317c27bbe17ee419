// Tiles, kind indices and melds: the encodings every rules module shares.
//
// A Tile is suit * 16 + rank in the low byte (high byte 0 for every dealt or drawn tile), 0xFFFF for an
// empty slot. Suits: 0 characters, 1 dots, 2 bamboo (ranks 0-8), 3 honours (0-3 the winds East..North,
// 4 White, 5 Green, 6 Red), 4 flowers (ranks 0-7). The kind index is suit * 9 + rank; kinds 0-33 are the
// playing kinds that hands and kind counts hold.
//
// Tiles reach the rules from stored games and from the network, so nothing here trusts a tile: the count
// builders take only playing tiles, and PlayingIndex() says -1 for anything else.
#pragma once

#include <array>
#include <cstdint>

using Tile = uint16_t;
using Meld = uint16_t;

constexpr Tile kNoTile = 0xFFFF;
constexpr Meld kNoMeld = 0xFFFF;
constexpr int kKinds = 34;
constexpr int kSuitKinds = 27; // kinds 0-26 are the three number suits
constexpr int kFirstWind = 27;
constexpr int kWhite = 31;
constexpr int kGreen = 32;
constexpr int kRed = 33;
constexpr int kSuitFlowers = 4;
constexpr int kSuitHonours = 3;

// The thirteen orphan kinds: the 1 and the 9 of each number suit, then every honour.
constexpr int kOrphanKinds[13] = {0, 8, 9, 17, 18, 26, 27, 28, 29, 30, 31, 32, 33};

// Meld kinds (bits 8-11 of a Meld).
constexpr int kMeldChow = 0;
constexpr int kMeldPong = 1;
constexpr int kMeldKong = 2;
constexpr int kMeldConcealedKong = 3;

// 34 per-kind counts of a hand or a set of tiles.
using KindCounts = std::array<uint8_t, kKinds>;

constexpr int TileSuit(Tile t) { return (t & 0xFF) >> 4; }
constexpr int TileRank(Tile t) { return t & 0xF; }
constexpr Tile MakeTile(int suit, int rank) { return static_cast<Tile>(suit * 16 + rank); }

// The kind index by the table formula: images and voices index it with flowers too (36-43), so it is
// not limited to 0-33. Never index a kind count with it unless IsPlayingTile() holds.
constexpr int TileToIndex(Tile t) { return (t & 0xF) + ((t & 0xFF) >> 4) * 9; }
constexpr Tile IndexToTile(int index) { return static_cast<Tile>((index / 9) * 16 + index % 9); }

constexpr bool IsPlayingTile(Tile t) {
    if ((t & 0xFF00) != 0) return false;
    const int suit = TileSuit(t), rank = TileRank(t);
    return suit < 3 ? rank < 9 : (suit == kSuitHonours && rank < 7);
}
constexpr bool IsFlowerTile(Tile t) { return (t & 0xFF00) == 0 && TileSuit(t) == kSuitFlowers && TileRank(t) < 8; }
// Kind index 0-33 of a playing tile, -1 for anything else (empty slot, flower, damaged value).
constexpr int PlayingIndex(Tile t) { return IsPlayingTile(t) ? TileToIndex(t) : -1; }

constexpr bool IsSuitKind(int k) { return k < kSuitKinds; }
constexpr int KindRank(int k) { return k % 9; }
constexpr int KindSuit(int k) { return k / 9; }

constexpr Meld MakeMeld(int kind, Tile tile, int position = 0) {
    return static_cast<Meld>((position & 0xF) << 12 | (kind & 0xF) << 8 | (tile & 0xFF));
}
constexpr int MeldKind(Meld m) { return (m >> 8) & 0xF; }
constexpr Tile MeldTile(Meld m) { return static_cast<Tile>(m & 0xFF); }
constexpr int MeldPosition(Meld m) { return (m >> 12) & 0xF; }
constexpr bool IsKongMeld(Meld m) {
    return m != kNoMeld && (MeldKind(m) == kMeldKong || MeldKind(m) == kMeldConcealedKong);
}
constexpr bool IsPongOrKongMeld(Meld m) {
    return m != kNoMeld && MeldKind(m) >= kMeldPong && MeldKind(m) <= kMeldConcealedKong;
}
