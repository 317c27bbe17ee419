// Keyboard and mouse input. The main window procedure passes key and mouse messages here; screens read
// the state once a pass through getters that mostly read and clear a flag. Key releases also feed a
// short history of scan codes that is compared with the stored hidden key sequences.
//
// A press counts even when its release comes before any screen read it (a key tapped or a button
// clicked within one frame, or while a wait handled several messages): the release leaves a press that
// was not read yet standing, for KeyPressed, KeyDown and MouseL/RButtonDown alike. Such a released,
// unread press lasts until it is read or until two frame-timer ticks have passed (InputFrameTick), so a
// screen that reads its input once a frame always sees it and no press lingers into a later screen.
#pragma once

#include <cstdint>

constexpr int kKeyHistory = 10;
constexpr int kHiddenKeySequenceCount = 7;

struct HiddenKeySequence {
    uint8_t codes[kKeyHistory]; // set-1 scan codes; the length is the count before the first 0
    void (*effect)();
};

struct KeyState {
    uint8_t pressed[256]; // by set-1 scan code (bits 16-23 of the key message's parameter)
    uint8_t held[256];
    // Frame ticks since the release of a press that no getter read yet (0: none): pressedAge keeps
    // `pressed` for KeyPressed; a non-zero downAge is a released key-down that KeyDown still answers
    // (`held` itself follows the key, so the next press of a tapped key is a press again).
    uint8_t pressedAge[256];
    uint8_t downAge[256];
    uint8_t history[kKeyHistory]; // the last codes released, oldest first
    HiddenKeySequence sequences[kHiddenKeySequenceCount];
};

struct MouseState {
    int x, y; // client pixels, from the last move
    int moved;
    int leftDown, leftUp, leftDblClk;
    int rightDown, rightUp, rightDblClk;
    // Frame ticks since the release of a press not read yet (0: none, the down flag follows the button).
    int leftDownAge, rightDownAge;
};

extern KeyState g_keyState;
extern MouseState g_mouseState;

void KeyInit(); // clears the tables and the history, loads the stored sequences
void KeyMessage(uint32_t message, intptr_t parameter);
int KeyPressed(int scanCode); // the pressed flag, cleared
int KeyDown(int scanCode);    // the held flag, cleared

void MouseReset();
void MouseMessage(uint32_t message, uintptr_t wparam, intptr_t lparam);
int MouseGetX();
int MouseGetY();
int MouseMoved();   // read and cleared
int MouseIsMoved(); // read, kept
void MouseClearMove();
int MouseLButtonDown(int clear);
int MouseRButtonDown(int clear);
int MouseLButtonUp();
int MouseLButtonDblClk();
int MouseRButtonDblClk();
// An overlay over every screen (the chat of a network match) takes the left clicks meant for it as
// they arrive, before any screen's loop reads the flags: the taker sees each left press, release and
// double-click with its client coordinates, and a message it answers true for sets no flag. Null
// removes it.
void MouseSetClickTaker(bool (*taker)(uint32_t message, int x, int y));
void MouseWaitClick();  // FrameStep until a new left press or the quit flag
void MouseWaitDblClk(); // FrameStep until the left double-click flag (not cleared first) or the quit flag
void MouseRepost();     // feeds the current position back as a move

// Called by the frame step on every frame-timer tick: a released press nobody read is forgotten on the
// second tick after its release.
void InputFrameTick();
// A screen opens: every press, release and double-click made before now is forgotten (keys and both
// buttons), so the screen counts only presses made on it. The pointer's place and what is held stay; a
// button held since before is no press of the new screen's until it is pressed again. The main flow
// calls it before each screen it runs.
void InputScreenOpens();

// The hidden sequences' effects live with the modules they touch (game record, settings, play
// screen, ending), which install them here; an effect not installed does nothing (the cue still
// plays). The quit sequence's effect is the engine's own. Installed effects survive KeyInit;
// installing nullptr puts back the built-in one.
enum HiddenKeyEffect {
    kHiddenDealPatternHook = 0, // arm the deal-pattern test hook
    kHiddenTilePickerHook = 1,  // arm the tile-picker test hook
    kHiddenUnlock = 2,          // home menu: unlock points := 1000
    kHiddenEnding = 3,          // home menu: the ending screen
    kHiddenFaceUp = 4,          // in play: toggle every seat's face-up byte
    kHiddenLadderWin = 5,       // in play, king ladder: seat 0 wins the hand
    kHiddenQuit = 6,            // the quit flag := 1
};
void KeySetSequenceEffect(int sequence, void (*effect)());
// Installed by the main flow: non-zero while a network match is set up; key releases then feed no
// history and trigger no sequence. Until installed, no match is ever set up.
void KeySetNetKindSource(int (*netKind)());
