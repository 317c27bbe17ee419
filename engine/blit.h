// Blitters: draw an Image into the draw buffer at a position relative to a viewport, clipped to it,
// with the draw flags below; scaled drawing and rotated drawing. Scaled drawing samples the source
// straight into the visible part of the screen on the same fixed-point grid a resized copy uses, so
// it draws the same pixels without making the copy.
#pragma once

#include "engine/image.h"

enum DrawFlag : unsigned {
    kDrawKey = 0x01,         // kinds 0 and 1 skip pixel value 0
    kDrawMirror = 0x02,      // left-right
    kDrawFlip = 0x04,        // top-bottom (kinds 0, 1 and 2)
    kDrawTranslucent = 0x08, // blend at the level, 0..256 (256 opaque)
    kDrawHidden = 0x10,      // nothing is drawn
    kDrawHalfBright = 0x20,  // 8-bit kinds through a half-brightness copy of the palette
};

// Chooses the routine by the image's kind; nothing for a missing image or a hidden draw.
void ImageDraw(int viewport, int x, int y, const Image *image, unsigned flags, const Palette *palette, int level);
void ImageBlitIndexed(int viewport, int x, int y, const Image *image, unsigned flags, const Palette *palette,
                      int level);
void ImageBlit555(int viewport, int x, int y, const Image *image, unsigned flags, const Palette *palette, int level);
void ImageBlit4444(int viewport, int x, int y, const Image *image, unsigned flags, const Palette *palette, int level);
void ImageBlitPacked(int viewport, int x, int y, const Image *image, unsigned flags, const Palette *palette, int level);

// Draws at floor(rate x width) by floor(rate x height) (each at least 1); a rate of exactly 1 draws
// the image itself. Packed images are drawn at their own size. A size above 32767 draws nothing.
void ImageDrawRate(int viewport, int x, int y, const Image *image, unsigned flags, const Palette *palette, double rate,
                   int level);
void ImageDrawSize(int viewport, int x, int y, const Image *image, unsigned flags, const Palette *palette, int width,
                   int height, int level);

// Rotated by angle degrees about the pivot (image pixels) and scaled by the rate; the pivot lands at
// x, y. Mirror, flip and half brightness have no effect; packed images are drawn plainly at x, y.
// A rate of 0 or below draws nothing.
void ImageDrawRotary(int viewport, int x, int y, const Image *image, unsigned flags, const Palette *palette,
                     double rate, int angle, int pivotX, int pivotY, int level);
void ImageBlitRotaryIndexed(int viewport, int x, int y, const Image *image, unsigned flags, const Palette *palette,
                            double rate, int angle, int pivotX, int pivotY, int level);
void ImageBlitRotary555(int viewport, int x, int y, const Image *image, unsigned flags, const Palette *palette,
                        double rate, int angle, int pivotX, int pivotY, int level);
void ImageBlitRotary4444(int viewport, int x, int y, const Image *image, unsigned flags, const Palette *palette,
                         double rate, int angle, int pivotX, int pivotY, int level);

// Whether the processor has 16-bit permutes across a whole register (AVX-512 BW), which the scaled copy
// uses; other whole-screen passes over 16-bit colours may take the same path.
bool CpuHasWordPermute();

// The engine's one half-brightness palette, rewritten from the given palette at every call.
const Palette *PaletteHalfBright(const Palette *palette);

// Per 5-bit channel: source x level / 256 + destination x (256 - level) / 256, bit 15 clear.
inline Colour BlendColour(Colour source, Colour destination, int level) {
    const unsigned inv = 256 - level;
    unsigned r = (((source >> 10) & 31) * level >> 8) + (((destination >> 10) & 31) * inv >> 8);
    unsigned g = (((source >> 5) & 31) * level >> 8) + (((destination >> 5) & 31) * inv >> 8);
    unsigned b = ((source & 31) * level >> 8) + ((destination & 31) * inv >> 8);
    return static_cast<Colour>(r << 10 | g << 5 | b);
}
