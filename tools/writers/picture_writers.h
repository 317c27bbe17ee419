// Writers of the stand-alone picture files the engine loads: 256-colour PCX, Windows bitmaps
// (8-, 16- and 24-bit) and TGA (types 2 and 10 at 16, 24 and 32 bits).
#pragma once

#include <array>

#include "tools/writers/byte_writer.h"

namespace mjw {

using RgbPalette = std::array<Rgb, 256>;

// The 768 bytes of a palette as PCX files, action files and films store it: red, green, blue.
inline void PutPalette(Bytes &out, const RgbPalette &palette) {
    for (const Rgb &c : palette)
        PutRgb(out, c);
}

// PCX run-length rows: every row produces exactly bytesPerLine bytes (the width, rounded up to even,
// padded with 0); runs never cross a row end and literal values of 0xC0 and above are written as runs
// of one.
Bytes PcxRleRows(const uint8_t *pixels, int width, int height);
// The 128-byte PCX header of an 8-bit, one-plane picture.
Bytes PcxHeader(int width, int height);
// A whole PCX file: header, rows, then the byte 12 and the 768-byte palette.
Bytes PcxFile(const uint8_t *pixels, int width, int height, const RgbPalette &palette);

// Bottom-up Windows bitmaps with rows padded to 4 bytes.
Bytes BmpFile8(const uint8_t *pixels, int width, int height, const RgbPalette &palette);
Bytes BmpFile16(const uint16_t *pixels, int width, int height); // x1r5g5b5 words
Bytes BmpFile24(const Rgb *pixels, int width, int height);

// One TGA pixel as stored, before packing: blue, green, red, alpha.
struct Bgra {
    uint8_t b, g, r, a;
};
// TGA type 2 (raw) or 10 (run-length) at 16, 24 or 32 bits, origin at the bottom left (rows stored
// bottom first; the given pixels are top row first). 16-bit pixels keep the top 5 bits of each colour
// and set the attribute bit when alpha is 128 or more.
Bytes TgaFile(const Bgra *pixels, int width, int height, int type, int depth);

} // namespace mjw
