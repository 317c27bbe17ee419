// Emptying a seat's tile slots, shared by the hand reset, the wall reset and the hand loader.
#pragma once

#include "mahjong/core/play_state.h"

// Every hand, meld and flower slot of the seat empty; the river and the seat's other state stay.
inline void EmptySeatTiles(Seat &s) {
    for (Tile &t : s.hand)
        t = kNoTile;
    for (Meld &m : s.melds)
        m = kNoMeld;
    for (Tile &t : s.flowers)
        t = kNoTile;
}
