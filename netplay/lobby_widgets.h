// Pieces the lobby screens share (the LAN lobby, and the online lobby built on the same art): drawing
// pictures of the lobby's action group ("menu\localnet.rom"), the grid of six desks with their seats'
// names and role pictures, the role picker, the rule-set switch, the three stake sliders and the chat
// box (a few lines, a one-line edit and a status text). Each draws itself into the frame when asked
// and answers the clicks on it; places: resources/layout.h (layout::lan_lobby).
#pragma once

#include <deque>
#include <string>

#include "engine/screen.h"

struct Palette;

struct LobbyArt {
    int group = -1; // the loaded action group, -1 when missing (nothing is drawn)
    // Loads the group from a game file path; false when it cannot be loaded.
    bool Load(const char *path);
    void Free();
    // Picture `picture` of an action, its top-left corner at (x, y), at a brightness 0..256.
    void Draw(int action, int picture, int x, int y, int level = 256) const;
    // The same inside a viewport (x, y from its corner; what lies outside is cut).
    void DrawIn(int viewport, int action, int picture, int x, int y, int level = 256) const;
};

// Big5 text cut at a character boundary to at most maxWidth pixels of the 24-pixel font.
std::string LobbyFitText(const std::string &big5, int maxWidth);
int LobbyTextWidth(const std::string &big5);

// A slide of either lobby: an offset in pixels that moves by a step each frame tick for a number of
// ticks. The screens advance it on every tick of the frame timer and draw what slides at Offset().
class LobbySlide {
public:
    void Start(int from, int stepPerTick, int ticks);
    void Tick();
    bool Running() const { return ticks_ > 0; }
    int Offset() const { return offset_; }

private:
    int offset_ = 0, step_ = 0, ticks_ = 0;
};

// The change of the shown area: the desks slide out to the left (the old area's button dimmed), the
// new area's desks are put in place and slide back in (its button lit), 10 ticks each way: 50 pixels a
// tick in the LAN lobby, 70 in the online one. Shown() is the area whose desks to draw and Lit() the
// button to light (-1 none).
class LobbyAreaSlide {
public:
    static constexpr int kStep = 50, kOnlineStep = 70, kTicks = 10;
    LobbyAreaSlide() = default;
    explicit LobbyAreaSlide(int area, int step = kStep) : shown_(area), lit_(area), step_(step) {}
    // Starts a change; nothing happens when the area is the shown one.
    void Start(int area);
    void Tick();
    bool Running() const { return out_.Running() || in_.Running(); }
    // Put at an area at once (the player sat down at a table of another area); the step stays.
    void Jump(int area);
    int Shown() const { return shown_; }
    int Target() const { return target_ >= 0 ? target_ : shown_; }
    int Lit() const { return lit_; }
    int Offset() const { return in_.Running() ? in_.Offset() : out_.Running() ? out_.Offset() : 0; }

private:
    int shown_ = 0, lit_ = 0, target_ = -1, step_ = kStep;
    LobbySlide out_, in_;
};

// The role picker's change: the old portrait leaves to one side as the new one comes in from the
// other, 12 pixels a tick for 8 ticks (step +1 comes in from the right).
class LobbyRoleSlide {
public:
    static constexpr int kDistance = 96, kStep = 12, kTicks = 8;
    void Start(int oldRole, int step);
    void Tick() { slide_.Tick(); }
    bool Running() const { return slide_.Running(); }
    int OldRole() const { return oldRole_; }
    int Offset() const { return slide_.Offset(); } // the new portrait's, 0 when in place
    int OldOffset() const { return slide_.Offset() - direction_ * kDistance; }

private:
    LobbySlide slide_;
    int oldRole_ = 0, direction_ = 1;
};

// The desks: desk d of the shown area; a seat's name in its row's colour and its role picture. Names
// are cut to fit: at the side seats to the room beside the table picture, at the front and back to
// the desk's width.
struct LobbyDesk {
    bool free = true;
    int ruleSet = 0;
    int count = 0;
    std::string names[4];
    int roles[4] = {};
};
// `level` (0..256) dims the desk and its role pictures (the online lobby's desks while they refresh).
void LobbyDeskDraw(const LobbyArt &art, int desk, const LobbyDesk &d, int offsetX = 0, int level = 256);
int LobbyDeskAt(int x, int y); // the desk under a point, or -1
void LobbyCursorDraw(const LobbyArt &art, int desk, bool open);
// The area buttons: the shown one lit.
void LobbyAreasDraw(const LobbyArt &art, int shownArea);
int LobbyAreaAt(int x, int y); // or -1

// The role picker: -1 (previous) for the left arrow or a click on the portrait, +1 for the right arrow
// or a right click on the portrait, 0 elsewhere.
int LobbyRoleStep(int x, int y, bool right);
void LobbyRolePickerDraw(const LobbyArt &art, int role);
// The same while a change slides: both portraits inside the portrait's frame.
void LobbyRolePickerDraw(const LobbyArt &art, int role, const LobbyRoleSlide &slide);
int LobbyNextRole(int role, int step); // cyclic over the 14 roles
// Stops the voice `playing` (-1 none) and plays the role's line in the rule set's language from the
// voices loaded at `voiceBase`; returns its sound, -1 when the voices or that line are missing.
int LobbyRoleVoiceSwitch(int voiceBase, int playing, int role, int ruleSet);

int LobbyRuleSetAt(int x, int y); // 0, 1 or -1
void LobbyRuleSetDraw(const LobbyArt &art, int ruleSet);

// The stake sliders: base points, points per tai, minimum tai.
struct LobbyStakes {
    int *values[3] = {};
    int dragging = -1;
    // The value a knob `offset` pixels from its origin stands for (offset clamped to the travel), and
    // back.
    static int ValueAt(int slider, int offset);
    static int OffsetOf(int slider, int value);
    // A press on a knob or its track starts dragging that slider (and sets it); true when taken.
    bool Press(int x, int y);
    // While the button is held the dragged knob follows the pointer; on release it stops.
    void Drag(int x, bool held);
    void Draw(const LobbyArt &art) const;
};

// The name entry on the lobby's name panel: the panel slides in with the frame timer, the in-window
// entry takes at most maxBytes bytes (Enter or a click elsewhere accepts, Esc or the leave button under
// it leaves), the panel slides out. True with the typed text (Big5, possibly empty) when accepted.
// overBackground, when given, draws what a screen lays over the background (the online lobby's title).
bool LobbyNameEntry(const LobbyArt &art, const std::string &initialBig5, int maxBytes, std::string *typed,
                    void (*overBackground)() = nullptr);

// The chat box: the last lines, the edit (opened by a click on it; Enter hands the text over and keeps
// it open with that text selected, so the next typed replaces it; Esc closes it) and a status text.
class LobbyChatBox {
public:
    void Add(const std::string &big5);
    void Status(const std::string &big5) { status_ = big5; }
    // A click: opens the edit when it is on it; true when taken.
    bool Click(int x, int y, int maxBytes);
    // Once a pass: true with the text when Enter was pressed on a non-empty text.
    bool Poll(std::string *submitted);
    void Close();
    void Draw() const;
    const std::deque<std::string> &Lines() const { return lines_; }

private:
    std::deque<std::string> lines_;
    std::string status_;
    bool editing_ = false;
    int maxBytes_ = 98;
};
