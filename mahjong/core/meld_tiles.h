// The tiles a meld holds, counted into per-kind counts: a chow one each of its three kinds in a row,
// a pong three of its kind, a kong (open or concealed) four. An empty meld slot, a meld whose tile is
// no playing kind, or a chow that would run past the 9 holds none.
#pragma once

#include "mahjong/core/tile.h"

// Adds `sign` times the meld's tiles to counts indexed by kind (KindCounts, or plain int arrays when
// a caller counts down from four).
template <class Counts> void CountMeldTiles(Counts &counts, Meld m, int sign = 1) {
    if (m == kNoMeld) return;
    const int k = PlayingIndex(MeldTile(m));
    if (k < 0) return;
    switch (MeldKind(m)) {
    case kMeldChow:
        if (IsSuitKind(k) && KindRank(k) <= 6)
            for (int i = 0; i < 3; ++i)
                counts[k + i] += sign;
        break;
    case kMeldPong:
        counts[k] += 3 * sign;
        break;
    case kMeldKong:
    case kMeldConcealedKong:
        counts[k] += 4 * sign;
        break;
    default:
        break;
    }
}
