/*
 * Keeps a fixed pool of display slots, each drawing an image, a stretched image, a translucent
 * box, a line of sprite text or a rotated image, and draws the active ones every frame in priority
 * order. A handle goes from free to taken through DisplayUse, then into the draw list through one
 * of the DisplayActive calls, which links it into a doubly linked list kept in priority order
 * through previous and next indices with s_head as its lowest entry. DisplayUnactive and
 * DisplayStop take it back out of the list, and DisplayFree releases the slot. DisplayFrame walks
 * the list, stepping blink and palette flow and then drawing; drawing also advances the fade,
 * which sets the level used on the next frame. A bad handle ends the program through FatalError
 * with the name of the operation.
 */
#include "engine/display.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/blit.h"
#include "engine/fade.h"
#include "engine/fatal_error.h"
#include "platform/text/big5.h"

// The pool, indexed by handle; the list links are indices into it.
Display g_displays[kDisplayCount];

namespace {

int s_head = -1; // lowest priority, drawn first
// DisplayInit sets it to all zeros, so for images drawn through a palette every shadow pixel takes
// colour 0 and the translucent blend scales what lies beneath by (256 - level) / 256; at level 128
// that halves it.
Palette s_shadowPalette;

// The message is converted to Big5 and names the operation that failed.
[[noreturn]] void BadHandle(const char *operation) { FatalError(mjtext::Big5("資源使用錯誤(%s)"), operation); }

// The display of a handle that is taken (state 1 or above); else fatal naming the operation.
Display &Taken(int display, const char *operation) {
    // The range is checked before the array is read, so an out-of-range handle never indexes past
    // the pool.
    if (display < 0 || display >= kDisplayCount || g_displays[display].state == kDisplayFree) BadHandle(operation);
    return g_displays[display];
}

// The display of a handle in the list (paused or active).
Display &Listed(int display, const char *operation) {
    Display &d = Taken(display, operation);
    // Taken has already ruled out a free slot, so this rejects a handle that is only taken; it
    // relies on paused and active comparing above taken.
    if (d.state < kDisplayPaused) BadHandle(operation);
    return d;
}

Display &ListedText(int display, const char *operation) {
    Display &d = Listed(display, operation);
    if (d.kind != kDisplayText) BadHandle(operation);
    return d;
}

// Inserts after every entry whose priority is less than or equal to its own, so among equal
// priorities the newest comes last and is drawn on top; inserting 3 into 1, 3, 5 places it between
// the 3 and the 5. The slot must not already be linked.
void Link(int display) {
    Display &d = g_displays[display];
    int before = -1, at = s_head;
    while (at >= 0 && g_displays[at].priority <= d.priority) {
        before = at;
        at = g_displays[at].next;
    }
    d.previous = before;
    d.next = at;
    if (before >= 0)
        g_displays[before].next = display;
    else
        s_head = display;
    if (at >= 0) g_displays[at].previous = display;
}

// A slot that is not linked has both links at -1 and is not the head, so unlinking it changes
// nothing.
void Unlink(int display) {
    Display &d = g_displays[display];
    if (d.previous >= 0)
        g_displays[d.previous].next = d.next;
    else if (s_head == display)
        s_head = d.next;
    if (d.next >= 0) g_displays[d.next].previous = d.previous;
    d.previous = d.next = -1;
}

// Common part of every activation: listed (by priority) when it was only taken, then active.
void Activate(int display, Display &d, int kind, int x, int y, int32_t priority, int viewport) {
    d.kind = kind;
    d.x = x;
    d.y = y;
    d.viewport = viewport;
    d.fadeMode = kFadeNone;
    d.centreZoom = 0;
    d.flowMode = 0;
    // A slot that is only taken is not in the list yet; a listed one is moved only when its
    // priority changes, so it otherwise keeps its place among equals.
    if (d.state == kDisplayTaken) {
        d.priority = priority;
        Link(display);
    } else if (d.priority != priority) {
        Unlink(display);
        d.priority = priority;
        Link(display);
    }
    d.state = kDisplayActive;
}

// Rotates palette entries first..last by one place: direction 1 moves each entry one place up.
void RotatePalette(Palette *palette, int first, int last, int direction) {
    // A single entry or a reversed range does nothing. With first 10, last 12 and entries A, B, C,
    // direction 1 gives C, A, B and any other direction gives B, C, A.
    if (palette == nullptr || first < 0 || last > 255 || first >= last) return;
    if (direction > 0) {
        Colour top = palette->entry[last];
        // The source and destination overlap, which is why memmove is used; last - first entries
        // move.
        std::memmove(&palette->entry[first + 1], &palette->entry[first], sizeof(Colour) * (last - first));
        palette->entry[first] = top;
    } else {
        Colour bottom = palette->entry[first];
        std::memmove(&palette->entry[first], &palette->entry[first + 1], sizeof(Colour) * (last - first));
        palette->entry[last] = bottom;
    }
}

// Flowing palettes are the arena's own palettes of a group or a screen: they are rotated in place so
// that every user of the palette sees the flow.
Palette *Writable(const Palette *palette) { return const_cast<Palette *>(palette); }

// Rotates once every flowInterval frames, and flowPosition counts the net rotations. Outside mode
// 1 the direction reverses when the count reaches a whole turn either way or returns to 0. With
// range 0..3 (turn 4) going up, the count runs 1, 2, 3, 4, turns, and runs 3, 2, 1, 0 before
// turning again; mode 1 keeps rotating one way.
void FlowStep(Display &d) {
    if (++d.flowCounter < d.flowInterval) return;
    d.flowCounter = 0;
    RotatePalette(Writable(d.palette), d.flowFirst, d.flowLast, d.flowDirection);
    d.flowPosition += d.flowDirection;
    const int turn = d.flowLast - d.flowFirst + 1;
    if (d.flowMode != 1 && (d.flowPosition >= turn || d.flowPosition <= -turn || d.flowPosition == 0)) {
        d.flowDirection = -d.flowDirection;
    }
}

// Called from Draw after drawing, so a new level shows on the next frame. A finished fade-in at
// 256 or more drops translucency, and a fade-out ending at 0 or below hides the display. A pulse
// rises to the high level, holds for fadeHold frames, falls to the low level and rises again.
void FadeStep(Display &d) {
    switch (d.fadeMode) {
    case kFadeIn:
        d.fadeCurrent += d.fadeStep;
        if (d.fadeCurrent >= d.fadeHigh) {
            d.fadeCurrent = d.fadeHigh;
            d.fadeMode = kFadeNone;
            if (d.fadeHigh >= 256) d.flags &= ~kDrawTranslucent;
        }
        break;
    case kFadeOut:
        d.fadeCurrent -= d.fadeStep;
        if (d.fadeCurrent <= d.fadeLow) {
            d.fadeCurrent = d.fadeLow;
            d.fadeMode = kFadeNone;
            if (d.fadeLow <= 0) {
                d.flags &= ~kDrawTranslucent;
                d.flags |= kDrawHidden;
            }
        }
        break;
    case kFadePulse:
        if (d.fadePhase == 1) {
            d.fadeCurrent += d.fadeStep;
            if (d.fadeCurrent >= d.fadeHigh) {
                d.fadeCurrent = d.fadeHigh;
                d.fadeMode = kFadePulseHold;
                d.fadeHoldCounter = d.fadeHold;
            }
        } else {
            d.fadeCurrent -= d.fadeStep;
            if (d.fadeCurrent <= d.fadeLow) {
                d.fadeCurrent = d.fadeLow;
                d.fadePhase = 1;
            }
        }
        break;
    // The counter starts at fadeHold; with fadeHold 3 it reads 2, 1 and 0 on the next three
    // frames, so the hold lasts 3 frames.
    case kFadePulseHold:
        if (--d.fadeHoldCounter <= 0) {
            d.fadeMode = kFadePulse;
            d.fadePhase = 2;
        }
        break;
    // Without a running fade the level is left alone, so a level set by DisplayHyaline stays.
    default:
        return;
    }
    d.level = d.fadeCurrent;
}

// Start of a zoomed picture that keeps its centre: half of what the zoom took away.
int CentreOffset(int size, double rate) { return static_cast<int>(std::floor(size * (1.0 - rate))) / 2; }

// Entries are pushed newest last, and each entry but the newest first moves halfway towards the
// next newer one, so x values 0 and 10 become 5 and 10. Every entry is drawn translucent with the
// trail's palette at half the display's level.
void DrawTrail(Display &d) {
    DisplayTrail &t = *d.trail;
    if (t.count >= 2) {
        for (int i = 0; i + 1 < t.count; ++i) {
            t.entry[i].x += (t.entry[i + 1].x - t.entry[i].x) >> 1;
            t.entry[i].y += (t.entry[i + 1].y - t.entry[i].y) >> 1;
        }
    }
    for (int i = 0; i < t.count; ++i) {
        const DisplayTrail::Entry &e = t.entry[i];
        ImageDrawRate(d.viewport, e.x, e.y, e.image, e.flags | kDrawTranslucent, t.palette, e.rate, d.level / 2);
    }
}

void DrawImage(Display &d) {
    if (d.trail != nullptr) DrawTrail(d);
    // At a rate of exactly 1 the unscaled blit is used and centre zoom has no effect; otherwise
    // the trail, shadow and image are drawn in that order, so each covers the one before.
    if (d.rate == 1.0) {
        if (d.shadowOn)
            ImageDraw(d.viewport, d.x + d.shadowDx, d.y + d.shadowDy, d.image, d.flags | kDrawTranslucent,
                      &s_shadowPalette, d.level);
        ImageDraw(d.viewport, d.x, d.y, d.image, d.flags, d.palette, d.level);
        return;
    }
    int x = d.x, y = d.y;
    // Centre zoom needs the image's size, so it is skipped without an image.
    if (d.centreZoom && d.image != nullptr) {
        x += CentreOffset(d.image->width, d.rate);
        y += CentreOffset(d.image->height, d.rate);
    }
    if (d.shadowOn)
        ImageDrawRate(d.viewport, x + d.shadowDx, y + d.shadowDy, d.image, d.flags | kDrawTranslucent, &s_shadowPalette,
                      d.rate, d.level);
    ImageDrawRate(d.viewport, x, y, d.image, d.flags, d.palette, d.rate, d.level);
}

// The picture a character of a line of sprite text is drawn with (digits 0-9, then letters a-z), or
// null: the character leaves a gap.
const Image *TextGlyph(const Display &d, char c) {
    // '0' to '9' map to 0-9 and 'a' to 'z' to 10-35; 'c' is 12 and needs at least 13 glyphs. Upper
    // case and every other character has no glyph.
    int glyph = -1;
    if (c >= '0' && c <= '9') glyph = c - '0';
    if (c >= 'a' && c <= 'z') glyph = 10 + c - 'a';
    return glyph >= 0 && glyph < d.glyphCount ? d.glyphs[glyph] : nullptr;
}

// How far the line moves on after a character other than the line break ']'.
int TextAdvance(const Display &d, char c) {
    // A glyph 16 wide at rate 1.5 with spacing 2 advances 24 + 2 = 26. '[' always advances 4
    // pixels, unscaled. Any other character advances by the space width, which d.height holds for
    // text, plus the spacing.
    if (const Image *g = TextGlyph(d, c)) return static_cast<int>(g->width * d.rate) + d.width;
    if (c == '[') return 4;
    return d.height + d.width;
}

void DrawText(Display &d) {
    int x = d.x, y = d.y;
    for (const char *c = d.text; *c != '\0'; ++c) {
        if (const Image *g = TextGlyph(d, *c)) {
            int gx = x, gy = y;
            if (d.centreZoom && d.rate != 1.0) {
                gx += CentreOffset(g->width, d.rate);
                gy += CentreOffset(g->height, d.rate);
            }
            ImageDrawRate(d.viewport, gx, gy, g, d.flags, d.palette, d.rate, d.level);
        }
        // ']' returns to the starting x and moves down by the scaled height of glyph 1, the digit
        // 1.
        if (*c == ']') {
            x = d.x;
            if (d.glyphCount > 1 && d.glyphs[1] != nullptr) y += static_cast<int>(d.glyphs[1]->height * d.rate);
        } else {
            x += TextAdvance(d, *c);
        }
        // Added after every character, line breaks included, so a nonzero step slants the line.
        y += d.step;
    }
}

// Box and text test the hidden flag here, while the image kinds hand it to the blitter. For the
// rotated kind, step holds the angle and width and height hold the pivot. The fade advances even
// while the display is hidden.
void Draw(Display &d) {
    switch (d.kind) {
    case kDisplayImage:
        DrawImage(d);
        break;
    case kDisplayStretched:
        ImageDrawSize(d.viewport, d.x, d.y, d.image, d.flags, d.palette, d.width, d.height, d.level);
        break;
    case kDisplayBox:
        if (!(d.flags & kDrawHidden))
            ScreenBlendBox(d.viewport, d.x, d.y, static_cast<int>(d.width * d.rate),
                           static_cast<int>(d.height * d.rate), d.boxColour, d.boxAlpha);
        break;
    case kDisplayText:
        if (!(d.flags & kDrawHidden)) DrawText(d);
        break;
    case kDisplayRotated:
        ImageDrawRotary(d.viewport, d.x, d.y, d.image, d.flags, d.palette, d.rate, d.step, d.width, d.height, d.level);
        break;
    default:
        break;
    }
    FadeStep(d);
}

// Scaled width of glyph 0, the digit 0, used as the gap for characters without a glyph; 0 when
// there are no glyphs.
int SpaceWidth(const Display &d) {
    if (d.glyphCount < 1 || d.glyphs[0] == nullptr) return 0;
    return static_cast<int>(d.glyphs[0]->width * d.rate);
}

void StoreText(Display &d, const char *text) {
    // At most kDisplayTextMax characters are copied and the terminator goes at index n, so the
    // buffer must hold kDisplayTextMax + 1 chars. A null text leaves an empty string and a longer
    // one is cut.
    const size_t n = text != nullptr ? strnlen(text, kDisplayTextMax) : 0;
    if (n > 0) std::memcpy(d.text, text, n);
    d.text[n] = '\0';
}

} // namespace

// Resets every slot to its defaults with no links, empties the list and zeroes the shadow palette.
void DisplayInit() {
    for (int i = 0; i < kDisplayCount; ++i) {
        g_displays[i] = Display{};
        g_displays[i].previous = g_displays[i].next = -1;
    }
    s_head = -1;
    for (Colour &c : s_shadowPalette.entry)
        c = 0;
}

// Hands out the lowest free slot, reset to opaque level 256 and rate 1 and not yet listed; with
// none free the program ends.
int DisplayUse() {
    for (int i = 0; i < kDisplayCount; ++i) {
        Display &d = g_displays[i];
        if (d.state == kDisplayFree) {
            d = Display{};
            d.state = kDisplayTaken;
            d.previous = d.next = -1;
            d.level = 256;
            d.rate = 1.0;
            return i;
        }
    }
    FatalError("%s", mjtext::Big5("資源不足(DisplayUse)"));
}

// Accepts a handle that is taken or already listed, so it also updates a display in place.
void DisplayActive(int display, int x, int y, const Image *image, unsigned flags, int32_t priority,
                   const Palette *palette, double rate, int viewport) {
    Display &d = Taken(display, "DisplayActive");
    d.image = image;
    d.flags = flags;
    d.palette = palette;
    d.rate = rate;
    Activate(display, d, kDisplayImage, x, y, priority, viewport);
}

void DisplayActiveRate(int display, int x, int y, const Image *image, unsigned flags, int32_t priority,
                       const Palette *palette, int width, int height, int viewport) {
    Display &d = Taken(display, "DisplayActiveRate");
    d.image = image;
    d.flags = flags;
    d.palette = palette;
    // The drawn size in pixels.
    d.width = width;
    d.height = height;
    Activate(display, d, kDisplayStretched, x, y, priority, viewport);
}

// Flags are cleared, so reactivating also unhides the box; its drawn size is width and height
// times the rate, truncated.
void DisplayActiveHyaline(int display, int x, int y, int width, int height, Colour colour, int32_t priority,
                          double rate, int alpha, int viewport) {
    Display &d = Taken(display, "DisplayActiveHyaline");
    d.width = width;
    d.height = height;
    d.boxColour = colour;
    d.boxAlpha = alpha;
    d.rate = rate;
    d.flags = 0;
    Activate(display, d, kDisplayBox, x, y, priority, viewport);
}

void DisplayActiveNumber(int display, int x, int y, Image *const *glyphs, int glyphCount, int32_t priority,
                         const Palette *palette, double rate, int viewport, const char *text) {
    Display &d = Taken(display, "DisplayActiveNumber");
    d.glyphs = glyphs;
    d.glyphCount = glyphs != nullptr && glyphCount > 0 ? glyphCount : 0;
    d.image = nullptr;
    d.palette = palette;
    d.rate = rate;
    // Key drawing skips pixel value 0; spacing and slant start at 0.
    d.flags = kDrawKey;
    d.width = 0;
    d.step = 0;
    // Needs the glyphs and rate stored just above.
    d.height = SpaceWidth(d);
    StoreText(d, text);
    Activate(display, d, kDisplayText, x, y, priority, viewport);
}

// Keeps the image, flags and any palette flow as they are, but drops the trail pointer.
void DisplayUnactive(int display) {
    Display &d = Listed(display, "DisplayUnactive");
    Unlink(display);
    d.state = kDisplayTaken;
    d.trail = nullptr;
}

void DisplayStop(int display) {
    Display &d = Taken(display, "DisplayStop");
    // Stopping a handle that is only taken does nothing. Blink is cleared so a reactivated display
    // does not start mid-blink.
    if (d.state == kDisplayTaken) return;
    d.blinkState = 0;
    DisplayUnactive(display);
}

void DisplayFree(int display) {
    Display &d = Taken(display, "DisplayFree");
    if (d.state != kDisplayTaken) {
        // The flow is undone first because DisplayFlowPaletteStop needs the display still listed.
        if (d.flowMode != 0) DisplayFlowPaletteStop(display);
        d.blinkState = 0;
        DisplayUnactive(display);
    }
    d.state = kDisplayFree;
}

void DisplayShow(int display, int on) {
    Display &d = Taken(display, "DisplayShow");
    if (on)
        d.flags &= ~kDrawHidden;
    else
        d.flags |= kDrawHidden;
}

void DisplayFlag(int display, unsigned flags) { Taken(display, "DisplayFlag").flags = flags; }
unsigned DisplayGetFlag(int display) { return Taken(display, "DisplayGetFlag").flags; }

void DisplayImage(int display, const Image *image) {
    Display &d = Taken(display, "DisplayImage");
    if (d.kind == kDisplayImage || d.kind == kDisplayStretched || d.kind == kDisplayRotated) d.image = image;
}
const Image *DisplayGetImage(int display) { return Taken(display, "DisplayGetImage").image; }

void DisplayPalette(int display, const Palette *palette) { Taken(display, "DisplayPalette").palette = palette; }
const Palette *DisplayGetPalette(int display) { return Taken(display, "DisplayGetPalette").palette; }

void DisplayPriority(int display, int32_t priority) {
    Display &d = Taken(display, "DisplayPriority");
    if (d.priority == priority) return;
    // For a handle that is only taken the value is stored, but the next activation replaces it
    // with its own priority.
    if (d.state == kDisplayTaken) {
        d.priority = priority;
        return;
    }
    Unlink(display);
    d.priority = priority;
    Link(display);
}

void DisplayXY(int display, int x, int y) {
    Display &d = Taken(display, "DisplayXY");
    d.x = x;
    d.y = y;
}
void DisplaySetXY(int display, int x, int y) {
    Display &d = Taken(display, "DisplaySetXY");
    d.x = x;
    d.y = y;
}
void DisplayGetXY(int display, int *x, int *y) {
    Display &d = Taken(display, "DisplayGetXY");
    if (x != nullptr) *x = d.x;
    if (y != nullptr) *y = d.y;
}
void DisplayMoveXY(int display, int dx, int dy) {
    Display &d = Taken(display, "DisplayMoveXY");
    d.x += dx;
    d.y += dy;
}

// Walks the same advances as DrawText up to character `at` or the end of the text. Glyphs 8 wide
// at rate 1 with spacing 1 put character 2 of "12" at x + 18.
int DisplayTextX(int display, int at) {
    const Display &d = ListedText(display, "DisplayTextX");
    int x = d.x;
    for (int i = 0; i < at && i < kDisplayTextMax && d.text[i] != '\0'; ++i)
        x = d.text[i] == ']' ? d.x : x + TextAdvance(d, d.text[i]);
    return x;
}

// Spacing in pixels added after each character.
void DisplayWidth(int display, int spacing) { ListedText(display, "DisplayWidth").width = spacing; }

double DisplayGetRate(int display) { return Listed(display, "DisplayGetRate").rate; }

void DisplayRate(int display, double rate) {
    Display &d = Taken(display, "DisplayRate");
    d.rate = rate;
    // The space width depends on the rate, so a listed text display gets it recomputed.
    if (d.kind == kDisplayText && d.state >= kDisplayPaused) d.height = SpaceWidth(d);
}

void DisplayPrintf(int display, const char *format, ...) {
    Display &d = ListedText(display, "DisplayPrintf");
    char text[256];
    va_list args;
    va_start(args, format);
    // The formatted text is cut to 255 characters here and then to kDisplayTextMax by StoreText.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    StoreText(d, text);
}

void DisplayNumber(int display, const char *text) { StoreText(ListedText(display, "DisplayNumber"), text); }

// A fade that is running overwrites this level on the next drawn frame.
void DisplayHyaline(int display, int level) {
    Display &d = Taken(display, "DisplayHyaline");
    d.flags |= kDrawTranslucent;
    d.level = level;
}

// Bits 0-7 of modeWord give the mode and bits 8-15 the hold minus one, so a pulse with 4 there
// holds 5 frames. A fade-out always runs from `from` down to `to`, while a pulse with from above
// to has its ends swapped. Boxes ignore fades. The display is shown, and the level starts at
// `from`.
void DisplayHyalineFade(int display, int modeWord, int from, int to, int step) {
    Display &d = Taken(display, "DisplayHyalineFade");
    if (d.kind == kDisplayBox) return;
    d.fadeMode = modeWord & 0xFF;
    d.fadeHold = ((modeWord >> 8) & 0xFF) + 1;
    d.fadePhase = 1;
    d.fadeStep = step;
    if (d.fadeMode == kFadePulse && from > to) {
        d.fadeLow = to;
        d.fadeHigh = from;
    } else if (d.fadeMode == kFadeOut) {
        d.fadeLow = to;
        d.fadeHigh = from;
    } else {
        d.fadeLow = from;
        d.fadeHigh = to;
    }
    d.flags |= kDrawTranslucent;
    d.flags &= ~kDrawHidden;
    d.fadeCurrent = from;
    d.level = from;
}

int DisplayGetFadeMode(int display) { return Taken(display, "DisplayGetFadeMode").fadeMode; }

// State 1 draws and state 2 hides; DisplayFrame counts the frames down.
void DisplayBlink(int display, int on, int onFrames, int offFrames) {
    Display &d = Taken(display, "DisplayBlink");
    if (on) {
        d.blinkState = 1;
        d.blinkOn = onFrames;
        d.blinkOff = offFrames;
        d.blinkCounter = onFrames;
    } else {
        d.blinkState = 0;
    }
}

void DisplayResume(int display) {
    Display &d = Taken(display, "DisplayResume");
    if (d.state == kDisplayPaused) d.state = kDisplayActive;
}

// Paused displays stay listed, but DisplayFrame skips them entirely, so they are neither drawn nor
// blinked, flowed or faded.
void DisplayPauseAll() {
    for (Display &d : g_displays) {
        if (d.state == kDisplayActive) d.state = kDisplayPaused;
    }
}

void DisplayResumeAll() {
    for (Display &d : g_displays) {
        if (d.state == kDisplayPaused) d.state = kDisplayActive;
    }
}

// Only an image or rotated display may rotate; any other kind ends the program. Step, width and
// height are reused for the angle and pivot, and rate becomes the scale.
void DisplayRotary(int display, int angle, int pivotX, int pivotY, double rate) {
    Display &d = Taken(display, "DisplayRotary");
    if (d.kind != kDisplayImage && d.kind != kDisplayRotated) BadHandle("DisplayRotary");
    d.kind = kDisplayRotated;
    d.step = angle;
    d.width = pivotX;
    d.height = pivotY;
    d.rate = rate;
}

void DisplayRotaryStop(int display) {
    Display &d = Taken(display, "DisplayRotaryStop");
    // The rate set by DisplayRotary stays, so the image is then drawn scaled by it.
    if (d.kind == kDisplayRotated) d.kind = kDisplayImage;
}

void DisplaySetShadow(int display, int dx, int dy) {
    Display &d = Taken(display, "DisplaySetShadow");
    // The shadow is drawn only when at least one offset is nonzero.
    d.shadowOn = dx != 0 || dy != 0;
    d.shadowDx = dx;
    d.shadowDy = dy;
}

// The trail belongs to the caller and is used until DisplayUnactive clears the pointer.
void DisplayShadow(int display, DisplayTrail *trail) { Taken(display, "DisplayShadow").trail = trail; }

void DisplayTrailPush(int display) {
    Display &d = Taken(display, "DisplayTrailPush");
    if (d.trail == nullptr) return;
    DisplayTrail &t = *d.trail;
    // When full, the oldest entry is dropped to make room; each entry snapshots the position,
    // image, flags and rate.
    if (t.count >= kTrailMax) DisplayTrailDropOldest(t);
    t.entry[t.count++] = DisplayTrail::Entry{d.x, d.y, d.image, d.flags, d.rate};
}

void DisplayTrailDropOldest(DisplayTrail &trail) {
    // Shifts the entries down one place, so the oldest at index 0 is overwritten.
    std::memmove(&trail.entry[0], &trail.entry[1], sizeof(trail.entry[0]) * (trail.count - 1));
    --trail.count;
}

void DisplayFlowPaletteStop(int display) {
    Display &d = Listed(display, "DisplayFlowPaletteStop");
    if (d.flowMode == 0) return;
    // A flow that never turns back counts on for as long as it runs; whole turns change nothing, so
    // only the part of a turn is undone.
    const int turn = d.flowLast - d.flowFirst + 1;
    // With a turn of 4, a count of 6 gives 2 rotations back; a count of -5 gives -1 (C++ remainder
    // keeps the sign), so 1 rotation forward.
    int position = turn > 0 ? d.flowPosition % turn : 0;
    for (; position > 0; --position)
        RotatePalette(Writable(d.palette), d.flowFirst, d.flowLast, -1);
    for (; position < 0; ++position)
        RotatePalette(Writable(d.palette), d.flowFirst, d.flowLast, 1);
    d.flowPosition = 0;
    d.flowMode = 0;
}

// Tests the unscaled image rectangle at x, y with the right and bottom edges excluded; rate,
// rotation and centre zoom are not taken into account.
int DisplayHitTest(int display, int x, int y) {
    Display &d = Taken(display, "DisplayHitTest");
    if (d.image == nullptr) return 0;
    return x >= d.x && x < d.x + d.image->width && y >= d.y && y < d.y + d.image->height ? 1 : 0;
}

void DisplaySetCentreZoom(int display, int on) { Taken(display, "DisplaySetCentreZoom").centreZoom = on; }

void DisplayFlowPalette(int display, int mode, int first, int last, int direction, int interval) {
    Display &d = Taken(display, "DisplayFlowPalette");
    // A running flow on a listed display is undone before the new one starts. Any negative
    // direction becomes -1, others 1, and the interval is at least 1. Activation clears flowMode,
    // so a flow set before activation is dropped.
    if (d.flowMode != 0 && d.state >= kDisplayPaused) DisplayFlowPaletteStop(display);
    d.flowMode = mode;
    d.flowFirst = first < 0 ? 0 : first;
    d.flowLast = last > 255 ? 255 : last;
    d.flowDirection = direction < 0 ? -1 : 1;
    d.flowInterval = interval < 1 ? 1 : interval;
    d.flowCounter = 0;
    d.flowPosition = 0;
}

// Added to y after each character of the text.
void DisplaySetTextStep(int display, int step) { Taken(display, "DisplaySetTextStep").step = step; }

void DisplayFrame() {
    // When the screen is frozen, ScreenRestoreFrozen runs before any display is drawn.
    if (g_screen.frozen) ScreenRestoreFrozen();
    // List order is lowest priority first, so higher priorities are drawn over lower ones.
    for (int i = s_head; i >= 0; i = g_displays[i].next) {
        Display &d = g_displays[i];
        if (d.state != kDisplayActive) continue;
        // With 3 on and 2 off frames the counter goes 2, 1, 0, so the first visible run is 2
        // frames; after that the display is hidden 2 frames and shown 3, in turn.
        if (d.blinkState != 0 && --d.blinkCounter <= 0) {
            d.blinkState = d.blinkState == 1 ? 2 : 1;
            d.blinkCounter = d.blinkState == 1 ? d.blinkOn : d.blinkOff;
        }
        // The flow steps before drawing, so this frame shows it. A display hidden by blink skips
        // Draw and so also skips its fade step.
        if (d.flowMode != 0) FlowStep(d);
        if (d.blinkState != 2) Draw(d);
    }
}
