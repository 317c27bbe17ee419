// The home menu (flow state 1): start, load and quit, the list of the eight save slots, and an idle
// path to the main menu after ten seconds without mouse movement. Chooses the next flow state itself:
// the main menu (start or idle), resume (a used slot was clicked; the game record's slot index is set)
// or sets the quit flag. The lit button is the one a click would take: when the save list closes the
// highlight comes back on the button under the pointer, without waiting for a move.
#pragma once

#include <cstdint>
#include <string>

void HomeMenu();

// The label of a save slot in the list: SaveSlotLabelFormat's with one blank before the mode's mark
// ("%02da%02d %c") for a used slot, empty for an unused one. A time the C library cannot break down
// shows zeros.
std::string SaveSlotLabel(const uint8_t *slot);
