// Displays and the display list: the 512 things drawn on every pass. A display is an image, a
// stretched image, a translucent box, a line of sprite-glyph text or a rotated image. Active displays
// sit in one list sorted by priority and DisplayFrame draws it into the draw buffer from the lowest
// priority to the highest, so higher priorities cover lower ones; among equal priorities the display
// activated last is drawn on top. Actions each own a display; screens also use displays directly for
// backgrounds, numbers and panels.
//
// Every operation checks its handle and ends the program with "資源使用錯誤(<operation>)" on a bad
// one. Text displays keep the size of their glyph table, so a character whose glyph the table lacks
// only advances, like a character that has no glyph at all.
#pragma once

#include <cstdint>

#include "engine/image.h"

constexpr int kDisplayCount = 512;
constexpr int kDisplayTextMax = 40;
constexpr int kTrailMax = 16;

enum DisplayState { kDisplayFree = 0, kDisplayTaken = 1, kDisplayPaused = 2, kDisplayActive = 3 };
enum DisplayKind { kDisplayImage = 0, kDisplayStretched = 1, kDisplayBox = 2, kDisplayText = 3, kDisplayRotated = 4 };
enum DisplayFadeMode { kFadeNone = 0, kFadeIn = 1, kFadeOut = 2, kFadePulse = 5, kFadePulseHold = 6 };

// Positions a sprite left behind, drawn fainter behind it (owned by an action).
struct DisplayTrail {
    int count;
    struct Entry {
        int x, y;
        const Image *image;
        unsigned flags;
        double rate;
    } entry[kTrailMax];
    const Palette *palette;
};

struct Display {
    int state;
    int kind;
    int x, y;
    const Image *image;
    Image *const *glyphs; // kind 3: digits 0-9 then letters a-z, as many as glyphCount
    int glyphCount;
    const Palette *palette;
    unsigned flags;
    int viewport;
    int32_t priority;
    double rate;
    int level; // 0..256
    Colour boxColour;
    int boxAlpha;
    int width, height; // kind 1: target size; kind 2: box size; kind 3: spacing, space width; kind 4: pivot
    char text[kDisplayTextMax + 1];
    int step; // kind 3: vertical step after each character; kind 4: angle in degrees
    int fadeMode, fadePhase, fadeLow, fadeHigh, fadeStep, fadeCurrent, fadeHold, fadeHoldCounter;
    int blinkState, blinkOn, blinkOff, blinkCounter; // state 0 none, 1 showing, 2 not drawn
    int centreZoom;
    DisplayTrail *trail;
    int flowMode, flowFirst, flowLast, flowDirection, flowInterval, flowCounter, flowPosition;
    int shadowOn, shadowDx, shadowDy;
    int previous, next;
};

extern Display g_displays[kDisplayCount];

void DisplayInit();
int DisplayUse(); // fatal "資源不足(DisplayUse)" when none is free
void DisplayActive(int display, int x, int y, const Image *image, unsigned flags, int32_t priority,
                   const Palette *palette, double rate, int viewport);
void DisplayActiveRate(int display, int x, int y, const Image *image, unsigned flags, int32_t priority,
                       const Palette *palette, int width, int height, int viewport);
void DisplayActiveHyaline(int display, int x, int y, int width, int height, Colour colour, int32_t priority,
                          double rate, int alpha, int viewport);
// A line of sprite text; glyphs holds glyphCount pictures (digits 0-9, then letters a-z).
void DisplayActiveNumber(int display, int x, int y, Image *const *glyphs, int glyphCount, int32_t priority,
                         const Palette *palette, double rate, int viewport, const char *text);
void DisplayUnactive(int display);
void DisplayStop(int display);
void DisplayFree(int display);
void DisplayShow(int display, int on);
void DisplayFlag(int display, unsigned flags);
unsigned DisplayGetFlag(int display);
void DisplayImage(int display, const Image *image);
const Image *DisplayGetImage(int display);
void DisplayPalette(int display, const Palette *palette);
const Palette *DisplayGetPalette(int display);
void DisplayPriority(int display, int32_t priority);
void DisplayXY(int display, int x, int y);
void DisplaySetXY(int display, int x, int y);
void DisplayGetXY(int display, int *x, int *y);
void DisplayMoveXY(int display, int dx, int dy);
void DisplayWidth(int display, int spacing);
double DisplayGetRate(int display);
void DisplayRate(int display, double rate);
void DisplayPrintf(int display, const char *format, ...) __attribute__((format(printf, 2, 3)));
void DisplayNumber(int display, const char *text);
// The x at which a line of sprite text draws its character at index `at` (0 the first), from where the
// display stands now.
int DisplayTextX(int display, int at);
void DisplayHyaline(int display, int level);
// Mode word: the mode in the low byte (1 in, 2 out, 5 pulse), hold frames - 1 in the high byte.
void DisplayHyalineFade(int display, int modeWord, int from, int to, int step);
int DisplayGetFadeMode(int display);
void DisplayBlink(int display, int on, int onFrames, int offFrames);
void DisplayResume(int display);
void DisplayPauseAll();
void DisplayResumeAll();
void DisplayRotary(int display, int angle, int pivotX, int pivotY, double rate);
void DisplayRotaryStop(int display);
void DisplaySetShadow(int display, int dx, int dy);
// Attaches a trail record (or detaches with null).
void DisplayShadow(int display, DisplayTrail *trail);
void DisplayTrailPush(int display);
// Forgets the oldest position of a trail that holds at least one.
void DisplayTrailDropOldest(DisplayTrail &trail);
void DisplayFlowPaletteStop(int display);
int DisplayHitTest(int display, int x, int y);
// Fields no other operation sets: a zoomed image or glyph keeps its centre; palette entries first..last
// rotate by one place every interval passes (mode 1 for ever in one direction, any other mode turning
// back after a full turn; direction 1 or -1); a text display moves down by step after each character.
void DisplaySetCentreZoom(int display, int on);
void DisplayFlowPalette(int display, int mode, int first, int last, int direction, int interval);
void DisplaySetTextStep(int display, int step);
// Draws the list into the draw buffer.
void DisplayFrame();
