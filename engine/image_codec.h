// The picture decoders behind the loaders, on memory only: no file, no arena, no fatal error.
// Each is bounded by its input and its output and reports what went wrong; the loaders turn that
// into the format's fatal message. Fuzz targets call these directly.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/image.h"

namespace imgcodec {

// Little-endian reads.
inline unsigned U16(const uint8_t *p) { return p[0] | p[1] << 8; }
inline uint32_t U32(const uint8_t *p) { return U16(p) | static_cast<uint32_t>(U16(p + 2)) << 16; }

constexpr int kMaxSide = 32767; // width and height are signed 16-bit

// PCX: 128-byte header.
struct PcxInfo {
    int width, height, bytesPerLine;
};
// False when the header is not a 256-colour PCX picture (manufacturer 10, version 5) or its sizes
// are unusable (a side outside 1..32767, bytes per line below the width).
bool PcxParseHeader(const uint8_t *header, PcxInfo *info);
// Run-length rows into width x height bytes: each row decodes bytes-per-line bytes of which the
// first width are kept; a run never crosses into the next row. Data that ends early leaves the rest
// 0. Returns the bytes of source consumed.
size_t PcxDecodeRows(const uint8_t *source, size_t length, const PcxInfo &info, uint8_t *pixels);

// BMP: the whole file in memory.
struct BmpInfo {
    int width, height; // height positive; topDown for files stored top row first
    bool topDown;
    int bits; // 8, 16 or 24
    uint32_t pixelOffset;
    uint32_t paletteEntries; // 8-bit files: entries stored after the info header
    size_t stride;           // bytes a stored row, padded to 4
};
enum class BmpStatus { kOk, kNotBitmap, kBadFormat };
BmpStatus BmpParse(const uint8_t *data, size_t length, BmpInfo *info);
// Decodes into width x height bytes (8-bit) or words (16, 24-bit), top row first; for 8-bit files
// the palette too (entries the file lacks stay as given). Rows the file lacks stay 0.
void BmpDecode(const uint8_t *data, size_t length, const BmpInfo &info, void *pixels, Palette *palette);

// TGA: 18-byte header.
struct TgaInfo {
    int idLength, mapType, type, mapLength, mapEntrySize, width, height, depth, descriptor;
};
enum class TgaStatus { kOk, kShort, kBadType, kBadDepth, kBadMapType, kBadSize };
TgaStatus TgaParseHeader(const uint8_t *data, size_t length, TgaInfo *info);
// Bytes before the pixels: header, image id and colour map.
size_t TgaPixelStart(const TgaInfo &info);
// Decodes the pixel data into width x height kind-2 words (cleared first) and turns the rows
// upside down as the format stores them bottom first (unless the descriptor says top first).
// Returns -1 when complete, else the number of the pixel at which the data ran out.
long TgaDecode(const uint8_t *source, size_t length, const TgaInfo &info, uint16_t *pixels);

// Expands row-packed data (skip runs 0x80 | n, literal runs n + n indices) into width x height
// bytes, transparent pixels 0; runs are clipped at the row end and decoding stops at the data end.
void Pk0Unpack(const uint8_t *data, size_t length, int width, int height, uint8_t *pixels);

} // namespace imgcodec
