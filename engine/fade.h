// Fades: whole-viewport fades through a per-channel table, palette fades, the screen drop with its
// black band, waiting a number of frame-timer ticks, and the dimmed, frozen copy of the screen kept
// under a modal panel. All of them work on the two frame buffers: the picture to fade is kept in the
// second buffer and each step is written into the draw buffer.
#pragma once

#include "engine/image.h"

enum FadeType { kFadeInFromBlack = 1, kFadeOutToBlack = 2, kFadeOutToWhite = 3, kFadeInFromWhite = 4 };

constexpr int kFadeMaxSteps = 32;

// The value a 5-bit channel value shows at a step (0 .. steps - 1) of a fade of that many steps
// (cut to 32). White is channel value 30.
int FadeTableEntry(int type, int steps, int value, int step);

// Saves the draw buffer into the second buffer, then for each of the first min(stepsToRun, steps)
// steps maps the viewport's rectangle of the saved picture through the table into the draw buffer
// and presents it `presents` times. Pumps no messages and advances no timers.
void ScreenFade(int viewport, int type, int presents, int steps, int stepsToRun);
// The source palette as it looks at the step (cut to steps, steps cut to 32); step 0 is a plain copy.
void PaletteFade(const Palette *source, Palette *destination, int type, int steps, int step);
// Drops the picture down from startRows with a black band above it, rowsPerStep rows a step (at
// least 1), waiting framesPerStep frame ticks a step; the picture is whole again at the end.
void ScreenDrop(int startRows, int rowsPerStep, int framesPerStep);
// Ticks the timers and presents until n frame-timer ticks passed or the quit flag is set; at least
// one round. Pumps no messages.
void ScreenWaitFrames(int n);
// Fades the whole screen to black for the given steps and keeps the result as the frozen copy:
// displayed sprites pause and every display pass draws over the frozen copy until unfrozen.
void ScreenFreeze(int presents, int steps, int stepsToRun);
void ScreenUnfreeze();
// Copies the frozen copy (the second buffer) into the draw buffer; the display pass calls it first
// while the screen is frozen.
void ScreenRestoreFrozen();
