// What every client of a network match must agree on after a hand, as one number (the match tests
// compare it across client processes).
#pragma once

#include <cstddef>
#include <cstdint>

#include "mahjong/core/play_state.h"

inline uint64_t Fnv(uint64_t h, const void *data, size_t n) {
    const auto *p = static_cast<const uint8_t *>(data);
    for (size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// What every client must agree on after a hand: the seats' tiles, melds, flowers, rivers, money and
// ready flags, and the deal's standing. (Screen sides, the local seat and the wall position relative to
// the screen differ by design.)
inline uint64_t TableDigest() {
    uint64_t h = 1469598103934665603ull;
    for (const Seat &s : g_seats) {
        h = Fnv(h, s.hand, sizeof s.hand);
        h = Fnv(h, s.melds, sizeof s.melds);
        h = Fnv(h, s.flowers, sizeof s.flowers);
        h = Fnv(h, &s.riverCount, sizeof s.riverCount);
        h = Fnv(h, s.river, sizeof(Tile) * s.riverCount);
        h = Fnv(h, &s.money, sizeof s.money);
        h = Fnv(h, &s.ready, sizeof s.ready);
    }
    const int32_t play[] = {g_play.round,     g_play.dealer,     g_play.continuationCount, g_play.handResult,
                            g_play.tilesLeft, g_play.gameOver,   g_play.dealerPasses,      g_play.ruleSet,
                            g_play.venue,     g_play.basePoints, g_play.pointsPerTai};
    return Fnv(h, play, sizeof play);
}
