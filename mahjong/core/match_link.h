// The match link: the rules' way to the other machines of a network match. The turn code and the hand
// operations send actions through it, wait at its numbered sync points, and take what arrived there (the
// drawn tile, the claim resolution, the dice, the dealt hands). The match client implements it; while
// the driver waits at a sync point the client carries out the echoes of the actions (a hand operation
// called locally in a match only sends; its echo, carried out with fromNetwork 1, changes the table).
//
// Nothing here is called outside a network match (IsNetworkMatch); the default link does nothing, and
// each "received" call answers that nothing arrived, so what this machine has stands.
#pragma once

#include "mahjong/core/tile.h"

// The sync points, numbered alike on every machine (and in the acknowledgements on the wire).
constexpr int kSyncGameStart = 1;   // the seats are set up
constexpr int kSyncDice = 3;        // the dice of the hand
constexpr int kSyncDealtHand = 4;   // + seat: the seat's hand as dealt (4-7)
constexpr int kSyncFlowerHand = 8;  // + seat: the seat's hand after the flower replacement (8-11)
constexpr int kSyncHandEnd = 12;    // the hand is over
constexpr int kSyncDrawnTile = 13;  // the tile the current seat drew
constexpr int kSyncAct = 14;        // the current seat's act
constexpr int kSyncReady = 15;      // a ready declared after the act
constexpr int kSyncResolution = 20; // the claims' resolution
constexpr int kSyncTurnEnd = 22;    // the turn is over (after a drawn flower, or the served claim)

class MatchLink {
public:
    virtual ~MatchLink() = default;

    // Sends one match action (the action numbers of hand_ops.h and game_driver.cpp).
    virtual void NetSendAction(int /*action*/, int /*a*/, int /*b*/, int /*c*/) {}
    // A seat's 17 hand slots, sent by the machine in seat 0 after the deal and the flower replacement.
    virtual void NetSendHand(int /*action*/, int /*seat*/, const Tile * /*hand*/) {}
    // Waits at a sync point until every player reported. While it waits, the match client carries out
    // the echoed operations (called with fromNetwork 1).
    virtual void NetSync(int /*point*/) {}
    // Waits until the claims of all four seats on the current discard have arrived (stored in the seats
    // through ClaimChoiceApply with fromNetwork 1).
    virtual void NetWaitClaims() {}

    // What arrived at the last sync point: the drawn tile (given the one drawn here, if any), the
    // resolved claim, the dice and a seat's hand. false: nothing arrived, what this machine has stands.
    virtual Tile NetReceivedTile(Tile drawnHere) { return drawnHere; }
    virtual bool NetReceivedResolution(int * /*kind*/, int * /*seat*/) { return false; }
    virtual bool NetReceivedDice(int * /*faces*/, int /*count*/) { return false; }
    virtual bool NetReceivedHand(int /*seat*/, Tile * /*hand*/) { return false; }

    // A seat whose player left the match, each taken once: seat + 1, 0 when none is left to take. The
    // match client made the seat a computer seat when the server reported the departure (each machine's
    // client on its own machine; a departed seat 0 ends the match instead), and the client in seat 0
    // stands in for the seat's pending act or claim, as a message or, as a peer may, without one. The
    // in-play menu only draws the seat panels again.
    virtual int NetDepartedSeat() { return 0; }
};

// The link in use (the default, which does nothing, unless one was set). nullptr puts the default back.
MatchLink &Link();
void MatchLinkSet(MatchLink *link);
