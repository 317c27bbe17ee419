// The venue table: per venue the background map (the row's own number) and four tile-back palettes, so
// every venue a game mode sets has its row: a single game and the demo take their mode's 0-3, a network
// match 4-6 (seat 0 picks one for all), the king ladder its stage's map 7-12, the story 13. A row's music
// is played by no mode: single games play their mode's music (ModeMusic), the king ladder its stage's,
// the story its own, and a network match none.
#pragma once

constexpr int kVenueCount = 14;

struct VenueRow {
    int map;
    int palettes[4];
    const char *music;
};

// The row of a venue; a venue outside 0-13 gets row 0.
const VenueRow &VenueGet(int venue);

// The music of single games by mode 0-3 (other modes get mode 0's).
const char *ModeMusic(int mode);
