// The seat deciders: who answers a seat's turn and its claim on another seat's discard. A decider only
// chooses; it returns its choice as data and changes no tile. The turn code carries every choice out in
// one place (TurnChoiceApply, ClaimChoiceApply in turn.h) through the hand operations, so a human's, the
// computer player's and a remote player's choices change the table the same way.
//
// The computer player is every seat's decider until another is set for the seat: the play screen sets
// the human turn controls on the local human seat, whose Turn and Claim are the controls' PlayerTurn and
// PlayerClaim returning what the player picked (on auto-play, or when the countdown runs out, the
// computer player's choice: AiTurnDecide, AiClaimDecide). Which seat is asked, and on which machine, stays the
// turn code's business: a seat is asked only where this machine decides for it (outside a match always;
// in a match a human seat on its own machine and a computer seat on the machine in seat 0). A remote
// seat needs no decider here: its choice arrives through the match link as the echo of its action, and
// the match client carries it out with the same apply functions (fromNetwork 1).
#pragma once

#include <cstdint>

#include "mahjong/core/play_state.h"
#include "mahjong/core/tile.h"

// A seat's choice on its own turn.
struct TurnChoice {
    enum Kind : uint8_t {
        kDiscard,  // discard hand slot `slot`; with `ready` declare ready right after it
        kWin,      // a self-drawn win with `tile`
        kKongSelf, // a concealed or added kong of `tile`
        kReady,    // declare ready alone (the auto-ready option, or a match's echoed ready)
    };
    Kind kind = kDiscard;
    int slot = 16;
    Tile tile = kNoTile;
    bool ready = false;
    // The computer player's discard is shown, with a short pause, before it goes (demo games and a
    // human seat on auto-play, outside a match).
    bool showFirst = false;
};

// A seat's claim on another seat's discard: a ClaimKind and, for a chow, the chow option mask (1 the
// discard is the highest tile of the run, 2 the middle, 4 the lowest).
struct ClaimChoice {
    ClaimKind kind = kClaimNone;
    int chowMask = 0;
};

class SeatDecider {
public:
    virtual ~SeatDecider() = default;
    // The seat's turn after its draw (or its pong or chow): slot 16 holds the tile it acts with.
    virtual TurnChoice Turn(int seat) = 0;
    // The seat's claim on `tile`, discarded by `discarder`.
    virtual ClaimChoice Claim(int seat, int discarder, Tile tile) = 0;
};

// The computer player as a decider.
class ComputerDecider : public SeatDecider {
public:
    TurnChoice Turn(int seat) override;
    ClaimChoice Claim(int seat, int discarder, Tile tile) override;
};

// The seat's decider (the computer player unless one was set). nullptr puts the computer player back.
SeatDecider &Decider(int seat);
void SeatDeciderSet(int seat, SeatDecider *decider);
