// What the human turn controls decide before the player says anything: which claim buttons light on the
// player's turn and on another seat's discard (and which refusal the banner names instead), the hint's
// tiles, the hand slot under the pointer and the partner tiles of a chow form. Pure functions of the game
// record and the seats; the controls (mahjong/player_controls.h) draw and ask, the turn code carries the
// choice out.
#pragma once

#include <cstdint>

#include "mahjong/core/seat_tiles.h"
#include "mahjong/core/tile.h"

// The claim buttons (ClaimButton, kClaimButtons) are the seat record's (mahjong/core/play_state.h).

// A refusal the banner shows instead of a button.
enum class ControlBanner : uint8_t {
    kNone,
    kBelowMinimum, // the shape is complete but below the minimum tai
    kKongOfBefore, // a kong on the discard of the seat just before is refused
    kWinAfterKong, // no self-drawn win right after an exposed kong
};
// The banner's text (UTF-8); empty for kNone.
const char *ControlBannerText(ControlBanner banner);

struct TurnButtons {
    uint8_t lit[kClaimButtons] = {};
    ControlBanner banner = ControlBanner::kNone;
};
// The seat's own turn (slot 16 holds the tile it acts with): win after a draw (not right after an exposed
// kong), kong candidates after a draw, ready when a discard leaves the hand waiting. A seat that declared
// ready gets no kong or ready button.
TurnButtons TurnButtonsDecide(int seat);

struct ClaimButtons {
    uint8_t lit[kClaimButtons] = {};
    int chowMask = 0; // the chow forms (1 discard highest, 2 middle, 4 lowest) when chow is lit
    ControlBanner banner = ControlBanner::kNone;
    // The seat passes without being asked: nothing lit, or no chow lit and the passing rule blocks.
    bool passAtOnce = true;
};
// The seat's answer to `tile` discarded by `discarder`. A ready seat is offered only the win.
ClaimButtons ClaimButtonsDecide(int seat, int discarder, Tile tile);

// The hint: the hand slots of the tiles the computer player's evaluation values lowest (its candidate
// list without the keep bonuses or the tie-break), the first slot holding each such kind. Returns how
// many slots were marked in `slots` (17 flags).
int HintSlots(int seat, bool slots[kHandSlots]);

// The bottom hand slot 0-16 under a screen point, or -1. The row's slot boundaries: slot 0 from x 14,
// slot i from the i-th left edge, slot 16 to x 800; 489 < y < 545.
int HandSlotAt(int x, int y);
// The hint highlight's place and the raise offset of a slot.
struct SlotMark {
    int x, y, layer;
};
SlotMark HintMarkPlace(int slot);
int RaiseDx(int slot);

// The two partner slots of chow form `form` (1, 2 or 4) on `tile` in a 17-slot hand: forms 1 and 2 are
// searched from slot 16 down, form 4 from slot 0 up. false when the hand lacks them.
bool ChowPartnerSlots(const Tile *hand17, Tile tile, int form, int slots[2]);
