// A full table's seats for the table view's tests and benchmarks: every seat holds 10 tiles and the
// drawn tile, a pong and a chow, `flowers` flowers and a river of 25.
#pragma once

#include "mahjong/core/play_state.h"

inline void FullTableSeats(int flowers) {
    for (int s = 0; s < kSeats; ++s) {
        Seat &st = g_seats[s];
        st = Seat{};
        st.role = static_cast<uint8_t>(s * 3);
        st.screenSide = static_cast<uint8_t>(s);
        st.money = 50000;
        for (Tile &t : st.hand)
            t = kNoTile;
        for (int i = 6; i < kHandSlots; ++i)
            st.hand[i] = MakeTile((i + s) % 3, (i * 2 + s) % 9);
        for (Meld &m : st.melds)
            m = kNoMeld;
        st.melds[0] = MakeMeld(kMeldPong, MakeTile(3, s));
        st.melds[1] = MakeMeld(kMeldChow, MakeTile(s % 3, 4), 1);
        for (Tile &f : st.flowers)
            f = kNoTile;
        for (int f = 0; f < flowers && f < kFlowerSlots; ++f)
            st.flowers[f] = MakeTile(kSuitFlowers, (f + (s & 1) * 4) % 8);
        st.riverCount = 25;
        for (int r = 0; r < 25; ++r)
            st.river[r] = MakeTile(r % 4 == 3 ? 3 : r % 3, r % 7);
    }
}
