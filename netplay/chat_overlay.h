// The in-game chat overlay of a network match: a one-line edit at the bottom left (opened by a click
// on it or on the button; Enter sends and leaves the line sent selected in the edit, Esc empties and
// closes), five chat lines above it that slide in from the right edge, older ones moving up and dimmer,
// and a button that shows or hides the lines.
//
// ChatLines is the overlay's model and line pictures, with no engine state (tests use it alone); the
// Match* functions put it on the screen with displays: the background and the button are actions of
// the common group, the lines 8-bit pictures in five palettes of falling brightness, each over a dark
// translucent strip of its own width so thin strokes read on any part of the table. Clicks on the
// button and the edit are taken as they arrive (engine/input.h's click taker) and acted on in the next
// update, so a screen waiting on its pacing never takes a click meant for the overlay. Places and
// inks: resources/layout.h (layout::chat_overlay).
//
// A line is drawn from the 24-pixel fonts into a 300 x 30 work picture ("<name> : <text>"); what lies
// beyond is cut, so a line picture is never written past its 302 x 26 pixels.
//
// Choices made: a line too wide for its picture gives way in its names, not in what it says. The
// sender's name ends at its last whole character (Big5 characters never split) in the room the text
// leaves, but keeps at least kChatNameFloor pixels (two Chinese characters, three Latin letters) so the
// speaker can still be told; in a departure notice ("<name> 離線了!!") the departed player's name then
// gives way the same way, so the words 離線了!! always show.
#pragma once

#include <cstdint>
#include <string>

#include "resources/layout.h"

struct ChatLinePicture {
    static constexpr int kMaxWidth = layout::chat_overlay::kWorkWidth + 2;
    static constexpr int kMaxHeight = layout::chat_overlay::kLineHeight + 2;
    int width = 1, height = 1;
    uint8_t pixels[kMaxWidth * kMaxHeight] = {}; // width x height used, row by row
    uint8_t At(int x, int y) const { return pixels[y * width + x]; }
};

// The sender's name keeps at least this much of a line that does not fit (pixels).
constexpr int kChatNameFloor = 48;
// The name and text as a line shows them (Big5): cut as the choices above say so that the line fits
// its picture; unchanged when it fits.
struct ChatLineText {
    std::string name, text;
};
ChatLineText ChatLineFit(const std::string &name, const std::string &text);

// Renders "<name> : <text>" (fitted by ChatLineFit): the name and its " :" in the name ink, the text in
// the text ink, every empty pixel beside ink (left, right, above, below) in the outline ink. An empty
// text gives a blank 1 x 1 picture.
void ChatLineRender(const std::string &name, const std::string &text, ChatLinePicture *out);

class ChatLines {
public:
    static constexpr int kLines = layout::chat_overlay::kLines;
    // No line in use, then five empty lines (the state at creation and after Clear).
    void Reset();
    // Adds a line at the bottom row, starting outside the screen; the oldest scrolls out once all five
    // rows are in use. Returns the row it went to.
    int Add(const std::string &name, const std::string &text);
    // Every picture blank, then five empty lines.
    void Clear();
    // One frame: every row right of its place moves left by the slide step, stopping at its place.
    void Slide();
    // The text typed (Enter): true when it should be sent, which it is unless it repeats the last line
    // sent or is empty.
    bool Submit(const std::string &text);

    int inUse = 0;
    int picture[kLines] = {}; // the picture each row shows
    int x[kLines] = {};
    bool shown = true;
    std::string lastSent;
    ChatLinePicture pictures[kLines];
};

extern ChatLines g_chatLines;

// The screen side. Create takes the common action group (its background and button) and the sender of
// typed lines (the match client's chat); Destroy frees everything.
void MatchChatCreate(int commonGroup, void (*send)(const char *text));
void MatchChatDestroy();
bool MatchChatActive();
// Once a frame in a match: the button, the edit and the sliding. Returns at once without an overlay,
// and does its work once per frame however often it is called.
void MatchChatUpdate();
// Shows or hides the whole overlay, the open edit closed with it (the program follows the in-play
// menu, which the driver hides under the hand result).
void MatchChatShow(bool show);
// A chat line of a player (the seat is not used).
void MatchChatAddLine(int seat, const char *text, const char *name);
// At the end of a hand: every line cleared.
void MatchChatClear();
// The program's frame poll calls this first in every frame update, so MatchChatUpdate works once a
// pass however many callers it has.
void MatchChatNextPass();
