// The FLC/FLI film player: 10 player slots, each decoding into one 8-bit image with its own palette
// shown by one display. Frames are timed on the millisecond clock (differences taken as signed
// 32-bit, so the clock may wrap), not by the frame timer; late frames are not caught up.
//
// A film plays either from memory (the whole film read into the arena at once; after its last frame
// the ring frame brings back the first picture and play goes on from the second frame) or streamed
// (each frame read into arena scratch when due; after the last frame the file is read again from the
// first frame). Every frame and chunk is bounded by the data: a frame that does not fit ends the
// film's pass as a wrap, and every pixel and palette write stays inside the image and the palette.
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/image.h"

constexpr int kFlcCount = 10;

enum FlcState { kFlcFree = 0, kFlcTaken = 1, kFlcStopped = 2, kFlcPlaying = 3, kFlcOpened = 4 };
enum FlcWrap { kFlcWrapPlayOn = 0, kFlcWrapFree = 1, kFlcWrapStop = 2 };

struct FlcSlot {
    int state;
    int frameCount;
    uint32_t interval; // ms between frames
    int frameNumber;
    uint32_t lastTime; // ms
    std::FILE *file;   // stream mode only
    uint32_t fileSize;
    uint32_t firstFrame; // file offset of the first frame
    uint8_t *data;       // memory mode: the file from the first frame on
    uint32_t dataSize;
    uint32_t offset; // memory mode: the next frame
    Palette *palette;
    Image *image;
    int onWrap;
    int display;
    int everPlayed;
};

extern FlcSlot g_flc[kFlcCount];

int FlcUse(); // fatal "資源不足(FlcUse)" when none is free
void FlcInitFile(int flc, const char *path, int stream);
void FlcActive(int flc, int x, int y, unsigned flags, int priority, int onWrap, double rate, int viewport);
void FlcStop(int flc);
void FlcFree(int flc);
int FlcGetStatus(int flc);
// Decodes the next frame of every playing film whose frame is due.
void FlcFrame();

// Decodes one frame (its 16-byte header and chunks, size bytes) into the width x height pixels and
// the palette; frame types other than 0xF1FA change nothing. With rewritePalette a type-4 palette
// chunk is rewritten as type 11 (both read the same). Returns 1 when the palette changed.
int FlcDecodeFrame(uint8_t *frame, uint32_t size, int width, int height, uint8_t *pixels, Palette *palette,
                   bool rewritePalette);

// Frame interval in ms for a header speed: FLI speeds are 1/70-second units, FLC speeds milliseconds
// turned into the same units as floor(ms x 0.07); a unit count of 0 counts as 1; each unit is 20 ms.
uint32_t FlcInterval(bool fli, uint32_t speed);
