// The table view: the one seam between the rules (which change the game record and the seats) and
// everything that shows the game, plays its sounds, waits for the player or talks to the other machines
// of a network match. The hand operations, the turn phases and the game driver change the state first
// and then tell the view what happened; the view never changes the game's tiles or money.
//
// The null view (the default) shows nothing, waits for nothing and leaves every human decision to the
// computer player, so a whole game runs headless with four computer seats. The play screen plugs its
// own view in with TableViewSet.
//
// Decisions: the view may answer a human seat's turn or claim itself (PlayerTurn, PlayerClaim) by
// calling the same hand operations the computer player calls; answering false hands the decision to
// the computer player.
#pragma once

#include <cstdint>

#include "mahjong/core/tile.h"

// What a won hand pays, worked out before any money moves. pay[s] is seat s's money change (the
// winner's is the sum of the others' payments, positive); money never goes below 0 afterwards.
struct HandPayment {
    int winner = -1;
    int discarder = -1; // -1 on a self-drawn win
    int totalTai = 0;
    int dealerRowTai = 0; // the dealer row's tai of a Taiwan self-drawn win by a non-dealer, else 0
    int unlockGain = 0;   // what the unlock points grow by (the tai listed; 1 for a hand with no pattern)
    int32_t pay[4] = {0, 0, 0, 0};
};

// The final ranking: seats ordered by money, best first.
struct GameRanking {
    int seat[4] = {0, 1, 2, 3};
    int32_t money[4] = {0, 0, 0, 0};
};

class TableView {
public:
    virtual ~TableView() = default;

    // Play goes on while this is true: the play screen answers false once the flow state left play or
    // the quit flag is set, and every loop of the driver then ends.
    virtual bool InPlay() { return true; }
    // Runs play frames: the pacing waits (ends early on a click).
    virtual void Wait(int /*frames*/) {}

    // Session and hand framing.
    virtual void SessionOpen() {}  // loads what the play screen needs, shows the seats and the wall
    virtual void SessionClose() {} // releases all of it
    virtual void HandOpening() {}  // title, wall build
    virtual void DiceShown(const int * /*faces*/, int /*count*/, int /*sum*/) {}
    virtual void WallStackRemoved(int /*position*/) {}
    // Recolours the wall stacks from `from` up to the back position: the tiles that will not be drawn.
    virtual void WallBackMarked(int /*from*/, int /*to*/) {}
    virtual void DealShown() {}
    virtual void HandEnded(int /*result*/) {}

    // Tiles and melds.
    virtual void HandChanged(int /*seat*/) {}
    virtual void DrawShown(int /*seat*/, int /*wallPosition*/) {}
    // Shows the discard in the middle of the table; returns its display handle (0 or more).
    virtual int DiscardShown(int /*seat*/, Tile /*tile*/) { return 0; }
    virtual void DiscardRemoved(int /*display*/) {}
    // The discard lands in the seat's river at the given index; shownDisplay is the display of the
    // discard that was shown in the middle (which the river tile replaces), -1 when none was shown (a
    // restored river).
    virtual void RiverAdded(int /*seat*/, int /*index*/, int /*shownDisplay*/) {}
    virtual void ReadyShown(int /*seat*/, bool /*concealed*/) {}
    virtual void ReadyTune(bool /*on*/) {}
    virtual void React(int /*seat*/, int /*event*/) {}
    virtual void TurnMarker(int /*seat*/, bool /*shown*/) {}
    // A seat is being asked for its claim on a network discard (its reaction blinks, its thinking sprite
    // shows) until its claim is stated.
    virtual void ClaimPending(int /*seat*/, bool /*pending*/) {}
    virtual void WinHint(int /*seat*/) {}
    // The computer player's choice before the tile goes (demo games and auto-play).
    virtual void ComputerChoiceShown(int /*seat*/, int /*slot*/) {}
    virtual void MenuToggle() {}

    // The hand result panel; money has not moved yet when it is called.
    virtual void HandResultShow(const HandPayment & /*payment*/) {}
    // The final ranking of a game that ran to its end.
    virtual void ResultShow(const GameRanking & /*ranking*/) {}

    // Human decisions; false: the computer player decides for the seat.
    virtual bool PlayerTurn(int /*seat*/) { return false; }
    virtual bool PlayerClaim(int /*seat*/, int /*discarder*/, Tile /*tile*/) { return false; }

    // The save requested from the in-play menu: writes the running game into its slot and the settings
    // file; 1 when it was written. The null view has nowhere to write and answers 0.
    virtual int SaveGame() { return 0; }

    // Network match: sends one match action, and waits at a sync point until every player reported.
    // While it waits, the match client carries out the echoed operations (called with fromNetwork 1).
    // Neither is called outside a network match.
    virtual void NetSendAction(int /*action*/, int /*a*/, int /*b*/, int /*c*/) {}
    virtual void NetSync(int /*point*/) {}
    // Waits until the claims of all four seats on the current discard have arrived (stored in the seats).
    virtual void NetWaitClaims() {}
    // A seat's 17 hand slots, sent by the machine in seat 0 after the deal and the flower replacement.
    virtual void NetSendHand(int /*action*/, int /*seat*/, const Tile * /*hand*/) {}
    // What arrived at the last sync point: the drawn tile (given the one drawn here, if any), the
    // resolved claim, the dice and a seat's hand. false: nothing arrived, what this machine has stands.
    virtual Tile NetReceivedTile(Tile drawnHere) { return drawnHere; }
    virtual bool NetReceivedResolution(int * /*kind*/, int * /*seat*/) { return false; }
    virtual bool NetReceivedDice(int * /*faces*/, int /*count*/) { return false; }
    virtual bool NetReceivedHand(int /*seat*/, Tile * /*hand*/) { return false; }
};

// The view in use (the null view unless one was set). nullptr puts the null view back.
TableView &View();
void TableViewSet(TableView *view);
