// The in-play menu and the banner. The menu is a small bar on the table with a handle that folds it away
// and six items; hovering an item opens its page: save into a slot, load a slot, the auto-play option,
// the automatic hint, the options (music and effects volume, speed, reactions, call voices, applied at
// once) and leaving the game. The bar can be dragged. The banner is one line of text that slides in from
// the right, blinks, stays and slides out; the turn controls name refusals with it and a failed save says
// so there.
//
// PlayMenuUpdate runs once a play frame (PlayTick, outside demo games); a declared win and the hand
// result panel hide the menu with PlayMenuToggle and show it again with a second call.
//
// Choices made:
// - Pictures and places are in resources/layout.h (layout::play_menu); the slot labels are the month,
//   day and a mode letter drawn with the menu's own glyphs, "MMaDD" plus the mode symbol.
// - A slot whose saving time cannot be read as a local date, or whose bytes fail the slot check, shows
//   an empty label and cannot be loaded.
// - The page closes when the pointer leaves the page and its item; a click outside it does nothing.
// - A drag keeps the whole menu on the screen: the bar with its item column when unfolded, the bar
//   alone when folded. Hovering an item where a shown claim button lies over it opens no page.
// - A play session starts with the menu folded at the left edge, only its handle showing: unfolded, the
//   item column would cover the left seat's nearest tiles (docs/play-controls.md says why there).
#pragma once

#include <cstdint>

#include "resources/layout.h"

// During a network match each frame step takes one seat whose player left from the match link
// (Link().NetDepartedSeat()) and draws the seat panels again; the match client has already made the
// seat a computer seat.

// What the menu reads and changes outside the table: the option levels (the settings' fields), the
// save slots' bytes, and the two ways out of play (resume the slot chosen on the load page, leave to the
// menus), which the game starter turns into flow states. Left null, the options page shows the defaults
// and changes nothing, and the load and leave pages only close.
struct PlayMenuOptions {
    int musicVolume = 9, effectsVolume = 9, speed = 9; // levels 0-9
    bool reactions = true, callVoices = true;
};
struct PlayMenuHooks {
    PlayMenuOptions (*options)() = nullptr;
    void (*optionsChanged)(const PlayMenuOptions &options) = nullptr; // applied at once
    const uint8_t *(*slotBytes)(int slot) = nullptr;                  // kSaveSlotBytes of save slot 0-7, or null
    void (*resumeSlot)() = nullptr;  // play the chosen slot (g_play.slotIndex, resumeFlag set) instead
    void (*leaveToMenu)() = nullptr; // end play and go back to the menus
};
void PlayMenuSetHooks(const PlayMenuHooks &hooks);

void PlayMenuInit();
void PlayMenuFree();
void PlayMenuUpdate();
// Every pass, before the controls below the menu read the mouse: a press on the menu is the menu's.
void PlayMenuInput();
void PlayMenuToggle();
bool PlayMenuHidden();
// Whether a press at (x, y) is the menu's: on its bar or handle, its items while they take presses, or
// its open page (false while it is hidden or not made).
bool PlayMenuAt(int x, int y);
// The menu's states: the bar idle or folded away, moving, dragged, and one state a page in the items'
// order (the page of item i is kPageSave + i).
namespace play_menu_state {
enum State : int {
    kIdle = 0,
    kFolded = 1,
    kMoveToPlace = 2, // the bar goes back to its place (after a drag it never leaves it: unused)
    kUnfoldFromEdge = 3,
    kUnfoldHome = 4,
    kFolding = 5,
    kDragIdle = 6,
    kDragFolded = 7,
    kPageSave = 8,
    kPageLoad = 9,
    kPageAutoPlay = 10,
    kPageHint = 11,
    kPageOptions = 12,
    kPageLeave = 13,
};
} // namespace play_menu_state
// The menu's state (a play_menu_state::State) and its point.
int PlayMenuState();
layout::Point PlayMenuPoint();
// The open page's box (empty when no page is open).
layout::Box PlayMenuPageBox();
void SlotLabelSet(int slot);
// A save slot's label: SaveSlotLabelFormat's with no blank before the mode's mark ("MMaDDm"). false
// and an empty text for an unused slot, one that fails the slot check, a mode without a mark, or a
// time that is no date.
bool SlotLabelText(const uint8_t *slotBytes, char text[16]);

void BannerShow(const char *text);
void BannerHide();
// The banner's state: 0 none, 1 sliding in, 2 showing, 3 sliding out.
int BannerState();
// The banner's strip on the screen now (empty when none shows).
layout::Box BannerBox();
