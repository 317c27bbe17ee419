/*
 * Keeps the fixed venue rows and the single-game music names and looks them up by index. A venue
 * or mode out of range gets entry 0, and network venues are drawn from the game's random stream.
 */
#include "mahjong/core/venue.h"

#include "mahjong/core/play_state.h"
#include "mahjong/core/random.h"

namespace {
// The first field of each row equals the row's own index.
constexpr VenueRow kVenues[kVenueCount] = {
    {0, {2, 5, 7, 21}, "taipei.wav"},    {1, {3, 8, 12, 25}, "ks.wav"},        {2, {0, 6, 9, 10}, "newyear.wav"},
    {3, {1, 4, 13, 14}, "dragon.wav"},   {4, {11, 15, 27, 29}, "ks.wav"},      {5, {2, 3, 8, 12}, "empire.wav"},
    {6, {16, 17, 18, 19}, "taipei.wav"}, {7, {20, 22, 23, 24}, "dragon.wav"},  {8, {26, 28, 5, 9}, "ks.wav"},
    {9, {1, 6, 11, 16}, "newyear.wav"},  {10, {3, 7, 19, 23}, "empire.wav"},   {11, {0, 10, 20, 28}, "dragon.wav"},
    {12, {4, 12, 22, 26}, "empire.wav"}, {13, {2, 14, 18, 24}, "newyear.wav"},
};
constexpr const char *kModeMusic[kSingleGameModes] = {"newyear.wav", "dragon.wav", "ks.wav", "empire.wav"};
} // namespace

// Random() % 3 offset from 4 gives venue 4, 5 or 6.
int NetworkVenueDraw() { return kNetworkVenueFirst + Random() % kNetworkVenues; }

const VenueRow &VenueGet(int venue) { return kVenues[venue >= 0 && venue < kVenueCount ? venue : 0]; }

const char *ModeMusic(int mode) { return kModeMusic[IsSingleGameMode(mode) ? mode : 0]; }

static_assert(kSingleGameVenues == kSingleGameModes, "a single game's venue is its mode");
