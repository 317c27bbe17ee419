// In-window dialogs: a one-line text entry and a message box, drawn by this layer into every picture it
// presents (so they show in full screen and in headless frame dumps) and fed by the layer's own input
// before the game's key and mouse messages are made.
//
// Text entry. While it is open every key goes to it and none reaches the game's key state (so typed
// names never feed the hidden key sequences); Alt combinations still pass (full screen, close). Typed
// text arrives as UTF-8 (the window system's text events, or InputText) and is kept as Big5, cut on a
// character boundary to the entry's byte limit; characters Big5 lacks become '?'. Enter confirms,
// Escape cancels, Backspace removes the last character. A click inside the box is the entry's own; a
// click outside reaches the game as usual (the caller decides what it means). The caller polls the
// state once a pass and ends the entry when it has read the text.
//
// Message box. A centred panel with lines of Big5 text and an OK button; while it is shown it takes
// every key and click. Enter, Escape or a click on OK closes it; the caller polls MessageBoxOpen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

enum class EntryState { kClosed, kEditing, kConfirmed, kCancelled };

// Where the entry box lies on the 800 x 600 picture.
struct EntryBox {
    int x, y, width, height;
};

// Opens the entry with a starting text (Big5, cut to maxBytes); replaces an entry already open.
void TextEntryBegin(EntryBox box, int maxBytes, std::string_view initialBig5);
EntryState TextEntryPoll();
// The text as it stands (Big5).
const std::string &TextEntryText();
// Closes the entry; its text stays readable until the next Begin.
void TextEntryEnd();

// The entry's input, called by the message layer (and tests). Each returns true when the dialogs took
// the input, so it must not become a game message.
bool DialogKey(int scanCode, bool down);
bool DialogClick(int x, int y, bool down);
void InputText(const char *utf8);

void MessageBoxShow(std::string_view big5Text); // lines separated by '\n'
bool MessageBoxOpen();
void MessageBoxClose();

// True while a dialog is drawn.
bool DialogsShown();
// Draws the open dialogs onto an 800 x 600 x1r5g5b5 picture; `pass` makes the caret blink.
void DialogsDraw(uint16_t *pixels, uint64_t pass);

// The Big5 form of the user's login name (from the password database, else $USER, else $LOGNAME),
// cut to maxBytes on a character boundary; empty when none is known.
std::string UserNameBig5(int maxBytes);

// Closes every dialog and forgets taken keys (the message layer's reset).
void DialogsReset();

// Where the message box's OK button lies (tests click it).
EntryBox MessageBoxOkButton();

} // namespace plat
