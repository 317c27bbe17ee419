// Writers of FLI (0xAF11) and FLC (0xAF12) films: the 128-byte header, frames of type 0xF1FA and
// the chunk kinds the film player decodes. A whole film is written as its frames plus a ring frame
// (the change from the last frame back to the first), so a player that loops from the second frame
// shows the first picture again without re-reading it.
#pragma once

#include "tools/writers/picture_writers.h"

namespace mjw {

enum FlcChunkType {
    kFlcColour256 = 4,
    kFlcWordDelta = 7,
    kFlcColour64 = 11, // read with 8-bit components like type 4
    kFlcByteDelta = 12,
    kFlcBlack = 13,
    kFlcByteRun = 15,
    kFlcCopy = 16,
};

// A chunk with its 6-byte header; odd data is padded to an even size.
Bytes FlcChunk(int type, const Bytes &data);
// A frame: 16-byte header (size, 0xF1FA, chunk count) and the chunks.
Bytes FlcFrame(const std::vector<Bytes> &chunks);

// Palette chunk (type 4 or 11) with one packet changing every entry.
Bytes FlcPaletteChunk(int type, const RgbPalette &palette);
// Palette chunk holding only the entries that differ from the previous palette.
Bytes FlcPaletteDeltaChunk(int type, const RgbPalette &before, const RgbPalette &after);
Bytes FlcByteRunChunk(const uint8_t *pixels, int width, int height);
Bytes FlcCopyChunk(const uint8_t *pixels, int width, int height);
Bytes FlcByteDeltaChunk(const uint8_t *before, const uint8_t *after, int width, int height);
Bytes FlcWordDeltaChunk(const uint8_t *before, const uint8_t *after, int width, int height);
Bytes FlcBlackChunk();

struct FlcFilm {
    int width = 0;
    int height = 0;
    bool fli = false; // FLI: speed in 1/70-second units; FLC: speed in milliseconds
    uint32_t speed = 0;
    int deltaType = kFlcByteDelta;    // how frames after the first are written: 7, 12 or 16
    std::vector<Bytes> pictures;      // width x height palette indices each
    std::vector<RgbPalette> palettes; // one per picture, or one for the whole film
};

// The 128-byte header; the first frame follows at offset 128.
Bytes FlcHeader(bool fli, int frames, int width, int height, uint32_t speed, uint32_t fileSize,
                uint32_t secondFrameOffset);
// A whole film: frame 1 is a palette and a byte-run picture, later frames are deltas, then the ring
// frame.
Bytes FlcFile(const FlcFilm &film);

} // namespace mjw
