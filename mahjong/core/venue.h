// The venue table: per venue the background map, four tile-back palettes and the music of a network
// match. Venues 0-5 are the single-game and network venues; 6-13 cover the king ladder's stages (7-12)
// and the story (13), so every game mode's venue number has its row.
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
