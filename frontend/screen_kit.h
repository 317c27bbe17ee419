// Small pieces the front end's screens share: data paths below the game directory, waits that keep
// the screen running, and the zoom-in that settles on the sprite's own picture.
#pragma once

#include <functional>
#include <string>

#include "resources/common_sounds.h"

// The game directory joined with a data path written with backslashes ("menu\\mainmenu.rom").
std::string GameFile(const char *path);

struct Palette;

// The palette number displays of the common glyph tables draw with; null while the common action
// group is not loaded (the tables are empty then and draw nothing).
const Palette *CommonGlyphPalette();

// Runs frames (drawing, input, presenting) until n frame-timer ticks have passed or the quit flag is
// set; `afterFrame`, when given, runs after every frame (a screen that keeps the clicks made meanwhile).
void RunTicks(int n, const std::function<void()> &afterFrame = nullptr);
inline void RunSeconds(double seconds) { RunTicks(static_cast<int>(seconds * 30 + 0.5)); }
// Runs frames while the common `sound` plays, at most 600 frames, or until the quit flag is set.
void WaitCommonSound(CommonSound sound);

// A left press that lies on the button's picture (no button: -1, never hit).
bool TinyButtonHit(int action, int x, int y);

// Sets an action's zoom and places its picture again about its hot spot at the new size.
void SetRateInPlace(int action, double rate);

// Starts a shrinking zoom of an action from rateFrom to rateTo, runs frames until it ends (or until
// `stopAfterFrame`, when given, answers true after a frame), then holds the action on its own picture at
// rateTo. A shrinking zoom leaves the sprite set to switch to action 0 of its group (the screen's
// background) when its picture's time runs out; settling stops that.
void ZoomInAndSettle(int action, int ownAction, double rateFrom, double rateTo, double step,
                     const std::function<bool()> &stopAfterFrame = nullptr);
