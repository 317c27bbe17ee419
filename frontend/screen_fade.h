// The whole-screen fade that the title demo runs frame by frame: a start (type and length) and one step
// per drawn frame, applied to the draw buffer between drawing and presenting. Unlike the engine's
// ScreenFade it does not run its own presents, so the screen keeps animating while it fades.
//
// One fade at a time; a new start replaces a running one.
#pragma once

// Types: 0 off, 1 in from black, 2 out to black, 3 out to white; n is cut to 1..32 frames.
void ScreenFadeStart(int type, int n);
// Advances the fade by a frame and maps the draw buffer through it; once n frames have passed the fade
// is over (type 0) and the buffer is left as drawn.
void ScreenFadeStep();
// Maps the draw buffer through the current step again without advancing (frames drawn between two
// frame-timer ticks).
void ScreenFadeApply();
// The running type (0 when none).
int ScreenFadeType();
