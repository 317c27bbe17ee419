// The table screen's record: the engine handles of the play screen, beside the rules' records but not in
// them. The rules (mahjong/core's PlayState and Seat) hold tiles, melds, money, counts and flags; what the
// screen makes of them (the sprites of the wall, the hands and the rivers, the markers, the loaded
// sounds and music, the memory and sound marks taken when the session opened) lives here, owned by the
// table view, the seat panels and the play session that fill it. Save slots store none of it: a resumed
// game rebuilds every handle from the rules' records.
//
// Handles are plain integers as the engine gives them: display handles + 1 where the field says so
// (0 none), -1 for "no music" and "no ready tune".
#pragma once

#include <cstdint>

#include "mahjong/core/play_state.h"

// The meld tiles a seat can show: five melds of up to four tiles.
constexpr int kMeldTileSprites = 20;

// One seat's part of the screen.
struct SeatScreen {
    int32_t reactionCountdown; // frames until the seat's reaction ends (voices off)
    int32_t readyMarker;       // the ready marker's display
    int32_t concealedReadyMarker;
    int32_t riverDisplays[kRiverSlots];
    int32_t riverImages[kRiverSlots];
    int32_t handSprites[kHandSlots]; // display + 1, 0 none
    int32_t flowerSprites[kFlowerSlots];
    int32_t meldSprites[kMeldTileSprites];
    int32_t meldSpriteCount;
    int32_t talking; // the seat's reaction voice plays
    int32_t reactionDisplay;
};

struct TableScreen {
    int32_t memorySavePoint; // taken when the play session opened, returned when it closes
    int32_t soundMark;
    int32_t tableSoundBase; // first sound of the play session's sound set
    int32_t voiceSetBase;   // the current voice set's first sound
    int32_t voiceSetBases[2];
    int32_t frameTimer;
    int32_t idleCountdown;
    int32_t wallDisplays[kWallPositions];
    int32_t wallImages[kWallPositions];
    int32_t shownDiscard; // the display of the discard in the middle of the table + 1, 0 none
    int32_t musicHandle;  // -1 none
    int32_t readyTune;    // the ready tune's sound, -1 none
    SeatScreen seats[kSeats];
};

extern TableScreen g_tableScreen;

// The table view calls these from SessionOpen and HandOpening: the rules no longer reset handles.
// A play session opens: no handle is held yet, no music and no ready tune play.
void TableScreenReset();
// A hand starts: the seats' hand and flower sprites are gone with the last hand, no ready tune plays.
void TableScreenHandReset();
