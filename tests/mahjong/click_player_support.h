// A player made of clicks for the screen walkthroughs: it answers the human seat's turn controls, claim
// buttons and kong and chow choices at the layout's places, decided from the game state (the lit
// buttons, the hint's tiles, the tiles whose discard leaves the hand waiting), and clicks the hand
// result panel and the final ranking away once they wait for the player.
#pragma once

#include <cstdint>

#include "mahjong/player_controls.h"
#include "resources/layout.h"
#include "tests/harness/screen_harness.h"

namespace walk {

// Where to click for one of seat 0's hand slots: the middle of the slot's part of the hand row.
layout::Point SlotPoint(int slot);
// The slot of seat 0 holding a tile like `tile` (the drawn slot first), or -1.
int SlotHolding(Tile tile);

// The in-play menu, one input a call: the middle of item i's band; bringing the menu to item `item`'s
// page (a folded bar is unfolded by its handle, then the item is hovered), true once the page is open;
// a click on save or load slot k of the open slot page, or on the leave item of the open leave page.
layout::Point ItemPoint(int item);
bool MenuPageOpen(harness::ScreenHarness &h, int item);
void ClickSlot(harness::ScreenHarness &h, int k);
void ClickLeave(harness::ScreenHarness &h);

// The settings a walkthrough plays with, loaded from the run's game directory with the common assets:
// quick, without voices to wait for, no hint, no auto-play, a single game.
void QuickSettings(int ruleSet);

// Where the waiting result panel and the final ranking are clicked away: the panel's middle and the
// first ranking line, a little in from where its left end stands once slid in.
layout::Point ResultPanelPoint();
layout::Point RankingPoint();

// Clicks the result panel away once it waits for the player, and the ranking; true while either shows
// (the listing and the count-up included), so the caller makes no other input then.
bool ResultScreensStep(harness::ScreenHarness &h, uint64_t pass);

// Answers the controls a few frames after each asks.
class ClickPlayer {
public:
    explicit ClickPlayer(harness::ScreenHarness &h) : h_(h) {}

    // Called once a pass; true when it clicked.
    bool Step(uint64_t pass);

    int discards = 0, rightDiscards = 0, wins = 0, kongs = 0, readies = 0, claims = 0, passes = 0, chows = 0, pongs = 0,
        kongChoices = 0, chowChoices = 0;
    bool claimKept = false;

private:
    void Turn();
    void Claim(uint64_t pass);

    harness::ScreenHarness &h_;
    ControlWait waited_ = ControlWait::kNone;
    uint64_t since_ = 0, next_ = 0;
    bool readyClicked_ = false;
    bool chowKept_ = false;
    bool pointed_ = false;
};

} // namespace walk
