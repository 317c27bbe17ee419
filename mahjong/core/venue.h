// The venue table: per venue the background map, four tile-back palettes and a music name (no table
// plays a row's music: every starter names its own, docs/game-driver.md). Its 14 rows cover every venue
// a table can take, each kind of table its own range (TableStart, mahjong/core/table_start.h, picks the
// venue from these constants, and nothing else does):
// - a single game and the attract demo: venue = the game mode, 0-3;
// - a network match: 4-6, drawn by every copy for its settings message; the host's draw counts;
// - a king ladder stage s (0-5): 7 + s, 7-12;
// - the story: 13.
// Choices made: rows 6-13 (map = venue, palettes and music of our choosing) exist so that the network
// match's third venue, the king ladder and the story each have a row of their own.
#pragma once

constexpr int kVenueCount = 14;

constexpr int kSingleGameVenueFirst = 0;
constexpr int kSingleGameVenues = 4;
constexpr int kNetworkVenueFirst = 4;
constexpr int kNetworkVenues = 3;
constexpr int kKingVenueFirst = 7;
constexpr int kKingVenues = 6;
constexpr int kStoryVenue = 13;
static_assert(kSingleGameVenueFirst + kSingleGameVenues == kNetworkVenueFirst &&
                  kNetworkVenueFirst + kNetworkVenues == kKingVenueFirst &&
                  kKingVenueFirst + kKingVenues == kStoryVenue && kStoryVenue == kVenueCount - 1,
              "every table's venue has its row, and no two kinds of table share one");

// The venue of king ladder stage 0-5.
constexpr int KingStageVenue(int stage) { return kKingVenueFirst + stage; }
// The venue a network copy proposes in its settings message (one draw of the game stream).
int NetworkVenueDraw();
// The venue a network match takes from the host's message: one with a row, else the first network venue.
constexpr int NetworkVenueTaken(int sent) { return sent >= 0 && sent < kVenueCount ? sent : kNetworkVenueFirst; }

struct VenueRow {
    int map;
    int palettes[4];
    const char *music;
};

// The row of a venue; a venue outside 0-13 gets row 0.
const VenueRow &VenueGet(int venue);

// The music of single games by mode 0-3 (other modes get mode 0's).
const char *ModeMusic(int mode);
