/*
 * Builds per-channel fade tables and uses them for viewport fades and palette fades, and drives
 * the screen drop, frame waits and the frozen screen copy. A viewport fade first saves the draw
 * buffer into the second buffer with ScreenSaveBackground, then writes every step from that saved
 * copy into the draw buffer, so steps never compound. ScreenFreeze follows its fade with a second
 * save, so the dimmed result becomes the picture ScreenRestoreFrozen copies back until
 * ScreenUnfreeze.
 */
#include "engine/fade.h"

#include <algorithm>
#include <cstring>

#include "engine/display.h"
#include "engine/frame_step.h"
#include "engine/screen.h"
#include "engine/timer.h"
#include "engine/viewport.h"

namespace {

struct FadeTable {
    uint8_t entry[32][kFadeMaxSteps]; // [value][step]
};

// Built in 8.8 fixed point: the accumulator starts at the type's start value and each step adds the
// per-step change, a signed 16-bit quotient; the entry is the accumulator's high byte.
void BuildTable(int type, int steps, FadeTable *t) {
    for (int v = 0; v < 32; ++v) {
        int start = 0, difference = 0;
        switch (type) {
        case kFadeInFromBlack:
            start = 0, difference = v;
            break;
        case kFadeOutToBlack:
            start = v * 256, difference = -v;
            break;
        case kFadeOutToWhite:
            start = v * 256, difference = 30 - v;
            break;
        default:
            start = 30 * 256, difference = v - 30;
            break;
        }
        // The quotient truncates toward zero, so a step count that does not divide the change
        // falls short: fading in from black over 3 steps, value 31 gets c = 2645 and ends at 7935,
        // entry 30, not 31.
        const int16_t c = static_cast<int16_t>(static_cast<int16_t>(difference * 256) / static_cast<int16_t>(steps));
        uint16_t acc = static_cast<uint16_t>(start);
        // Step 0 already holds one change: fading out to black over 8 steps, value 31 starts at
        // 7936 and step 0 holds 6944, entry 27.
        for (int i = 0; i < steps; ++i) {
            acc = static_cast<uint16_t>(acc + c);
            t->entry[v][i] = static_cast<uint8_t>((acc >> 8) & 31);
        }
    }
}

bool ValidType(int type) { return type >= kFadeInFromBlack && type <= kFadeInFromWhite; }

Colour MapColour(const FadeTable &t, int step, Colour c) {
    // Channels sit at bits 10, 5 and 0 and are mapped separately; any higher bit is dropped.
    return static_cast<Colour>(t.entry[(c >> 10) & 31][step] << 10 | t.entry[(c >> 5) & 31][step] << 5 |
                               t.entry[c & 31][step]);
}

} // namespace

int FadeTableEntry(int type, int steps, int value, int step) {
    steps = std::min(steps, kFadeMaxSteps);
    // A bad type, step or step count returns the value unchanged instead of failing.
    if (!ValidType(type) || steps <= 0 || step < 0 || step >= steps) return value & 31;
    FadeTable t;
    BuildTable(type, steps, &t);
    return t.entry[value & 31][step];
}

void ScreenFade(int viewport, int type, int presents, int steps, int stepsToRun) {
    const ViewportSlot &v = ViewportChecked(viewport, "ScreenFade");
    steps = std::min(steps, kFadeMaxSteps);
    // The save comes before the checks, so even a fade that draws nothing refreshes the second
    // buffer.
    ScreenSaveBackground();
    if (steps <= 0 || !ValidType(type) || g_screen.drawBuffer == nullptr) return;
    FadeTable t;
    BuildTable(type, steps, &t);
    const int run = std::min(stepsToRun, steps);
    for (int i = 0; i < run; ++i) {
        for (int y = v.y; y < v.y + v.height; ++y) {
            const Colour *from = g_screen.secondBuffer + g_screen.rowTable[y] + v.x;
            Colour *to = g_screen.drawBuffer + g_screen.rowTable[y] + v.x;
            for (int x = 0; x < v.width; ++x)
                to[x] = MapColour(t, i, from[x]);
        }
        for (int p = 0; p < presents; ++p)
            ScreenPresent();
    }
}

void PaletteFade(const Palette *source, Palette *destination, int type, int steps, int step) {
    *destination = *source;
    steps = std::min(steps, kFadeMaxSteps);
    step = std::min(step, steps);
    if (step <= 0 || !ValidType(type)) return;
    FadeTable t;
    BuildTable(type, steps, &t);
    // Each step maps the source again, so the destination ends as the palette at the last one.
    for (int i = 0; i < 256; ++i)
        (*destination)[i] = MapColour(t, step - 1, (*source)[i]);
}

void ScreenWaitFrames(int n) {
    int ticks = 0;
    do {
        TimerTick();
        ScreenPresent();
        if (TimerFired(g_app.frameTimer)) ++ticks;
    } while (ticks < n && g_app.quit == 0);
}

void ScreenDrop(int startRows, int rowsPerStep, int framesPerStep) {
    ScreenSaveBackground();
    const int step = std::max(rowsPerStep, 1);
    // With startRows 100 and rowsPerStep 30 the picture stands 100, 70, 40 and 10 rows down; a
    // shift at or past the screen height shows only black.
    for (int shift = startRows; shift > 0; shift -= step) {
        if (shift < kScreenHeight) {
            // Rows that leave the bottom are lost.
            std::memcpy(g_screen.drawBuffer + g_screen.rowTable[shift], g_screen.secondBuffer,
                        static_cast<size_t>(kScreenHeight - shift) * kScreenWidth * sizeof(Colour));
        }
        ScreenFillBox(0, 0, 0, kScreenWidth - 1, std::min(shift, kScreenHeight) - 1, 0);
        ScreenWaitFrames(framesPerStep);
    }
    ScreenRestoreRect(0);
}

void ScreenFreeze(int presents, int steps, int stepsToRun) {
    ScreenFade(0, kFadeOutToBlack, presents, steps, stepsToRun);
    // The fade saved the unfaded picture; this second save keeps the faded one as the frozen copy.
    ScreenSaveBackground();
    DisplayPauseAll();
    g_screen.frozen = 1;
}

void ScreenUnfreeze() {
    // Returning early keeps DisplayResumeAll from running without an earlier pause.
    if (!g_screen.frozen) return;
    DisplayResumeAll();
    g_screen.frozen = 0;
}

void ScreenRestoreFrozen() {
    if (g_screen.drawBuffer != nullptr && g_screen.secondBuffer != nullptr)
        std::memcpy(g_screen.drawBuffer, g_screen.secondBuffer, kScreenBytes);
}
