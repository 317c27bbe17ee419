// The table view: what the rules tell the screen. The hand operations, the turn phases and the game
// driver change the game record and the seats first and then tell the view what happened, so the view
// can draw it and play its sounds; the view never changes the game's tiles, money or counts (the river
// included: the core appends to the river and counts it before RiverAdded). The view also paces play
// (Wait) and says whether play goes on (InPlay).
//
// The table seam has two more parts beside this one: the seat deciders (seat_decider.h), which answer a
// seat's turn or claim with a choice, and the match link (match_link.h), which carries a network match's
// actions and sync points. The view answers no decision and sends nothing.
//
// The null view (the default) shows nothing and never waits, so a whole game runs headless at full speed.
// The play screen plugs its own view in with TableViewSet.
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

    // Pacing. Play goes on while InPlay is true: the play screen answers false once the flow state left
    // play or the quit flag is set, and every loop of the driver then ends. Wait runs play frames (ends
    // early on a click).
    virtual bool InPlay() { return true; }
    virtual void Wait(int /*frames*/) {}

    // Session and hand framing.
    virtual void SessionOpen() {}  // loads what the play screen needs, shows the seats and the wall
    virtual void SessionClose() {} // releases all of it
    // A hand begins: the title and the wall build (resumed: the wall stands at once, restored).
    virtual void HandOpening(bool /*resumed*/) {}
    virtual void DiceShown(const int * /*faces*/, int /*count*/, int /*sum*/) {}
    virtual void DealShown() {}
    // Taiwan rules, after the deal: the flower replacement starts while the dealt flowers still stand in
    // the hands, and ends once they lie in the flower rows and the replacement tiles are in the sorted
    // hands. Told in every game, network matches included.
    virtual void FlowerReplacementStart() {}
    virtual void FlowerReplacementEnd() {}
    // The hand is set up and play begins: the title goes to its corner, the dice go.
    virtual void HandOpened() {}
    // The hand ended (HandResult); money has moved and the deal has moved on.
    virtual void HandEnded(int /*result*/) {}

    // The wall.
    virtual void WallStackRemoved(int /*position*/) {}
    // Recolours the wall stacks from `from` up to the back position: the tiles that will not be drawn.
    virtual void WallBackMarked(int /*from*/, int /*to*/) {}

    // Tiles and melds.
    virtual void HandChanged(int /*seat*/) {}
    // The tile at the wall position flies to the seat (it is already in the seat's slot 16).
    virtual void DrawShown(int /*seat*/, int /*wallPosition*/) {}
    // A discard lies in the middle of the table until claims are resolved; DiscardRemoved takes it away
    // (claimed, or the hand ended).
    virtual void DiscardShown(int /*seat*/, Tile /*tile*/) {}
    virtual void DiscardRemoved() {}
    // The seat's river gained the tile at `index` (the river and its count already hold it). fromShown:
    // the shown discard flies there and goes; false when a restored river is laid out.
    virtual void RiverAdded(int /*seat*/, int /*index*/, bool /*fromShown*/) {}

    // Seats and reactions.
    // A seat reacts to an event (the reaction events of hand_ops.h). wait: the game would wait for the
    // reaction (the acting seat's claim, ready or win); the view may shorten it by its speed or in a match.
    virtual void React(int /*seat*/, int /*event*/, bool /*wait*/) {}
    // The seat calls the tile it just discarded.
    virtual void DiscardCall(int /*seat*/, Tile /*tile*/) {}
    virtual void ReadyShown(int /*seat*/, bool /*concealed*/) {}
    virtual void ReadyTune(bool /*on*/) {}
    virtual void WinHint(int /*seat*/) {}
    virtual void TurnMarker(int /*seat*/, bool /*shown*/) {}
    // A seat is being asked for its claim on a network discard (its reaction blinks, its thinking sprite
    // shows) until its claim is stated.
    virtual void ClaimPending(int /*seat*/, bool /*pending*/) {}
    // A network match waits for the other machines: the banner with the wait's text (UTF-8) while it
    // waits, none (nullptr) once it is over; and the wait sweep over the hand of the seat whose act the
    // table waits for (nothing on the local player's own side).
    virtual void NetWaitBanner(const char * /*text*/) {}
    virtual void NetWaitSweep(int /*seat*/, bool /*on*/) {}
    // The computer player's discard before the tile goes (demo games and auto-play).
    virtual void ComputerChoiceShown(int /*seat*/, int /*slot*/) {}
    virtual void MenuToggle() {}

    // The hand result panel; money has not moved yet when it is called.
    virtual void HandResultShow(const HandPayment & /*payment*/) {}
    // The final ranking of a game that ran to its end.
    virtual void ResultShow(const GameRanking & /*ranking*/) {}

    // The save requested from the in-play menu: writes the running game into its slot and the settings
    // file; 1 when it was written. The null view has nowhere to write and answers 0.
    virtual int SaveGame() { return 0; }
};

// The view in use (the null view unless one was set). nullptr puts the null view back.
TableView &View();
void TableViewSet(TableView *view);
