// The story (flow state 7): a board of 28 squares walked with one die over two laps. Hand squares deal
// the player a preset hand, show a help page for the square, and ask for a win with the square's
// pattern (a failed hand costs 40,000); event squares give or take money or move the marker. The story
// ends when the marker completes the second lap (the player's money enters ranking column 1) or when
// the money runs out. The board's rules are in story_model.h.
//
// The play session (the table, its sounds and the seats) spans the whole story; each hand square runs
// one hand in it. A story is saved on any square (the in-play menu's save, or a save asked for while
// the roll button waits) and resumed from the home menu's slot list: on a hand square the hand is
// played again, on an event square the player rolls.
//
// Safeguards: the resume flag is cleared as soon as the story's fields are read, so no hand
// start takes a story slot for a saved table hand and a story that ends before its first hand cannot
// send the flow back to the same slot for ever; a slot whose lap or square is out of range starts
// nothing.
#pragma once

#include <cstdint>

// The introduction page of the main menu's story entry: 1 to start, 0 to go back.
int StoryIntro();
// The whole story (flow state 7).
void StoryMode();
// Writes the story's fields (money, lap, square, roll flag) into a save slot; SaveSlotWrite calls it
// for the story's game mode.
void StorySave(uint8_t *slot);
// The pattern the current square's hand must contain (the hand result panel marks it in story play).
int StorySquareValue();
// The help button of a hand: shows or hides the square's help page (it does nothing without one). The
// story takes every press on the button (and on the shown page, outside the table's own controls) as it
// arrives, through the input's click taker, so no wait of the table can swallow it.
void StoryHelpButton();
