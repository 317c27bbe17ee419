// In-window dialogs: a one-line text entry and a message box, drawn by this layer into every picture it
// presents (so they show in full screen and in headless frame dumps) and fed by the layer's own input
// before the game's key and mouse messages are made.
//
// Text entry. While it is open every key goes to it and none reaches the game's key state (so typed
// names never feed the hidden key sequences); Alt combinations still pass (full screen, close). Typed
// text arrives as UTF-8 (the window system's text events, or InputText) and is kept as Big5, cut on a
// character boundary to the entry's byte limit, inserted at the caret; characters Big5 lacks become
// '?'. Enter confirms, Escape cancels, Backspace and Delete remove the character before or after the
// caret, the left and right arrows, Home and End move it. A click inside the box is the entry's own (it
// puts the caret); a click outside reaches the game as usual (the caller decides what it means). The caller polls the
// state once a pass and ends the entry when it has read the text.
//
// Message box. A centred panel with lines of Big5 text and an OK button; while it is shown it takes
// every key and click. Enter, Escape or a click on OK (pressed and released there while the box is
// open) closes it; the caller polls MessageBoxOpen. An error box has a red edge, an information box a
// gold one.
//
// Status panel. A modeless panel with a caption, two status lines (what is happening, a count) and a
// Cancel button: the network match's "Net Game" dialog. It takes Escape and the clicks inside it; every
// other key and click reaches the game. Escape or a click on Cancel marks it cancelled, which the caller
// polls; it stays open until the caller closes it. A panel opened without Cancel (a count-down nobody
// may stop) draws the button dim and lets Escape through. An open message box lies over it and takes
// the input first; the text entry takes its keys before it.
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

// Opens the entry with a starting text (Big5, cut to maxBytes); replaces an entry already open. The
// caret stands after the text; with selectAll the whole starting text is selected, so that typing
// replaces it (Backspace or Delete clear it, an arrow key, Home, End or a click in the box puts the
// caret instead).
void TextEntryBegin(EntryBox box, int maxBytes, std::string_view initialBig5, bool selectAll = false);
// True while the open entry's whole text is selected.
bool TextEntrySelected();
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

enum class BoxIcon { kInformation, kError };
// Lines split at '\n'; a caption (Big5) is drawn in a strip above them.
void MessageBoxShow(std::string_view big5Text, BoxIcon icon = BoxIcon::kInformation, std::string_view captionBig5 = {});
bool MessageBoxOpen();
void MessageBoxClose();

// Opens the status panel with empty lines and clears its cancelled mark; replaces a panel already open.
void StatusPanelOpen(std::string_view captionBig5, bool cancellable = true);
// Sets line 0 (what is happening) or 1 (the count); text beyond the panel's width is cut.
void StatusPanelLine(int line, std::string_view big5Text);
bool StatusPanelShown();
const std::string &StatusPanelLineText(int line); // line 0 or 1 as last set
bool StatusPanelCancelled();
void StatusPanelClose();

// True while a dialog is drawn.
bool DialogsShown();
// Draws the open dialogs onto an 800 x 600 x1r5g5b5 picture; `pass` makes the caret blink.
void DialogsDraw(uint16_t *pixels, uint64_t pass);

// The Big5 form of the user's login name (from the password database, else $USER, else $LOGNAME),
// cut to maxBytes on a character boundary; empty when none is known.
std::string UserNameBig5(int maxBytes);

// Closes every dialog and forgets taken keys (the message layer's reset).
void DialogsReset();

// Where the message box's OK button, the status panel and its Cancel button lie (tests click them).
EntryBox MessageBoxOkButton();
EntryBox StatusPanelBox();
EntryBox StatusPanelCancelButton();

} // namespace plat
