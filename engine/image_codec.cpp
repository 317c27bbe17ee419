/*
 * Decodes PCX, BMP, TGA and row-packed picture data held in memory into pixel buffers the caller
 * provides. Each header parser checks the signature and sizes and fills an info record. The
 * matching decoder then takes that record together with the same data, so a parse must succeed
 * before its decoder runs. The output buffer must hold width x height bytes or words. Every
 * decoder clears its output first, tests each read against the input length, and cuts runs at row
 * or image ends, so input that stops early leaves the remaining pixels 0.
 */
#include "engine/image_codec.h"

#include <algorithm>
#include <cstring>

namespace imgcodec {

// The fields are little-endian at fixed header offsets: the extents at 4 to 10 and bytes per line
// at 66. The extents are read as signed 16-bit and subtracted in int. So xmin 0 and xmax 319 give
// width 320, while xmin -32768 and xmax 32767 give 65536 and are rejected instead of wrapping. The
// caller must supply the whole header, since it is read without a length.
bool PcxParseHeader(const uint8_t *h, PcxInfo *info) {
    if (h[0] != 10 || h[1] != 5) return false;
    int xmin = static_cast<int16_t>(U16(h + 4)), ymin = static_cast<int16_t>(U16(h + 6));
    int xmax = static_cast<int16_t>(U16(h + 8)), ymax = static_cast<int16_t>(U16(h + 10));
    info->width = xmax - xmin + 1;
    info->height = ymax - ymin + 1;
    info->bytesPerLine = static_cast<int>(U16(h + 66));
    return info->width >= 1 && info->width <= kMaxSide && info->height >= 1 && info->height <= kMaxSide &&
           info->bytesPerLine >= info->width;
}

size_t PcxDecodeRows(const uint8_t *source, size_t length, const PcxInfo &info, uint8_t *pixels) {
    std::memset(pixels, 0, static_cast<size_t>(info.width) * info.height);
    size_t at = 0;
    for (int y = 0; y < info.height && at < length; ++y) {
        uint8_t *row = pixels + static_cast<size_t>(y) * info.width;
        int x = 0;
        while (x < info.bytesPerLine && at < length) {
            uint8_t b = source[at++];
            int count = 1;
            // A byte with both top bits set starts a run: its low six bits are the count (0 to 63)
            // and the next byte is the value. Any other byte is one pixel of its own value. A run
            // byte that is the last byte of the data ends decoding.
            if ((b & 0xC0) == 0xC0) {
                count = b & 0x3F;
                if (at >= length) break;
                b = source[at++];
            }
            // A run that would cross the row end is cut there.
            int n = std::min(count, info.bytesPerLine - x);
            // Of the n bytes that fit in the row, only those left of width are written; the
            // padding up to bytes per line is consumed but dropped. With width 5 and 6 bytes per
            // line, a run of 3 at x = 4 gives n = 2 and kept = 1, then x reaches 6 and the row
            // ends.
            int kept = std::clamp(info.width - x, 0, n);
            if (kept > 0) std::memset(row + x, b, kept);
            x += n;
        }
    }
    return at;
}

BmpStatus BmpParse(const uint8_t *d, size_t length, BmpInfo *info) {
    if (length < 2 || d[0] != 'B' || d[1] != 'M') return BmpStatus::kNotBitmap;
    if (length < 54) return BmpStatus::kBadFormat;
    // The offsets follow the standard file and info headers: pixel offset 10, info size 14, width
    // 18, height 22, bit count 28, compression 30, colours used 46. The 54 checked above is the
    // 14-byte file header plus the 40-byte minimum info header.
    uint32_t infoSize = U32(d + 14);
    int32_t width = static_cast<int32_t>(U32(d + 18));
    int32_t height = static_cast<int32_t>(U32(d + 22));
    int bits = static_cast<int>(U16(d + 28));
    uint32_t compression = U32(d + 30);
    uint32_t used = U32(d + 46);
    if (infoSize < 40 || compression != 0 || (bits != 8 && bits != 16 && bits != 24)) return BmpStatus::kBadFormat;
    if (width < 1 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide)
        return BmpStatus::kBadFormat;
    info->width = width;
    // A negative stored height marks a file whose rows are stored top row first.
    info->height = height < 0 ? -height : height;
    info->topDown = height < 0;
    info->bits = bits;
    info->pixelOffset = U32(d + 10);
    // A colours-used count of 0 or above 256 means a full 256 entries.
    info->paletteEntries = bits == 8 ? (used == 0 || used > 256 ? 256 : used) : 0;
    // Each stored row is padded to a multiple of 4 bytes. Width 3 at 24 bits is 9 bytes, stored as
    // 12; width 5 at 8 bits is stored as 8.
    info->stride = ((static_cast<size_t>(width) * bits + 7) / 8 + 3) & ~size_t{3};
    // Only the start of the pixels is checked here; BmpDecode skips any rows that lie past the end
    // of the data.
    if (info->pixelOffset > length) return BmpStatus::kBadFormat;
    return BmpStatus::kOk;
}

void BmpDecode(const uint8_t *d, size_t length, const BmpInfo &info, void *pixels, Palette *palette) {
    const size_t w = static_cast<size_t>(info.width), h = static_cast<size_t>(info.height);
    if (info.bits == 8) {
        std::memset(pixels, 0, w * h);
        if (palette != nullptr) {
            // The palette follows the 14-byte file header and an info header of the size the file
            // states. Each entry is blue, green, red and a spare byte, so the components are
            // passed in reverse. Entries that would run past the data are not read.
            size_t start = 14 + U32(d + 14);
            for (uint32_t i = 0; i < info.paletteEntries; ++i) {
                size_t at = start + 4 * static_cast<size_t>(i);
                if (at + 4 > length) break;
                (*palette)[static_cast<int>(i)] = PaletteColour(d[at + 2], d[at + 1], d[at]);
            }
        }
    } else {
        std::memset(pixels, 0, w * h * 2);
    }
    for (size_t r = 0; r < h; ++r) {
        size_t at = info.pixelOffset + r * info.stride;
        if (at >= length) break;
        size_t avail = length - at;
        // Rows are stored bottom first unless the file is top-down, so stored row r lands at h - 1
        // - r. A row cut short by the end of the data copies only the whole pixels it holds.
        size_t y = info.topDown ? r : h - 1 - r;
        const uint8_t *s = d + at;
        if (info.bits == 8) {
            std::memcpy(static_cast<uint8_t *>(pixels) + y * w, s, std::min(w, avail));
        } else if (info.bits == 16) {
            uint16_t *out = static_cast<uint16_t *>(pixels) + y * w;
            // 16-bit pixels are copied unchanged; 24-bit pixels, stored blue, green, red, go
            // through PaletteColour.
            size_t n = std::min(w, avail / 2);
            for (size_t x = 0; x < n; ++x)
                out[x] = static_cast<uint16_t>(U16(s + 2 * x));
        } else {
            uint16_t *out = static_cast<uint16_t *>(pixels) + y * w;
            size_t n = std::min(w, avail / 3);
            for (size_t x = 0; x < n; ++x)
                out[x] = PaletteColour(s[3 * x + 2], s[3 * x + 1], s[3 * x]);
        }
    }
}

TgaStatus TgaParseHeader(const uint8_t *d, size_t length, TgaInfo *info) {
    if (length < 18) return TgaStatus::kShort;
    info->idLength = d[0];
    info->mapType = d[1];
    info->type = d[2];
    info->mapLength = static_cast<int>(U16(d + 5));
    info->mapEntrySize = d[7];
    info->width = static_cast<int>(U16(d + 12));
    info->height = static_cast<int>(U16(d + 14));
    info->depth = d[16];
    info->descriptor = d[17];
    // Only types 2 (uncompressed true colour) and 10 (run-length true colour) pass. The checks run
    // in this order, so a header with several problems reports the first one.
    if (info->type != 2 && info->type != 10) return TgaStatus::kBadType;
    if (info->depth != 16 && info->depth != 24 && info->depth != 32) return TgaStatus::kBadDepth;
    if (info->mapType != 0 && info->mapType != 1) return TgaStatus::kBadMapType;
    if (info->width < 1 || info->width > kMaxSide || info->height < 1 || info->height > kMaxSide)
        return TgaStatus::kBadSize;
    return TgaStatus::kOk;
}

size_t TgaPixelStart(const TgaInfo &info) {
    // Map entries are sized in bits and rounded up to bytes. For example, 256 entries of 24 bits
    // take 768 bytes, so the pixels start at 18 + idLength + 768. A map is counted only for map
    // type 1.
    size_t map = info.mapType == 1 ? static_cast<size_t>(info.mapLength) * ((info.mapEntrySize + 7) / 8) : 0;
    return 18 + static_cast<size_t>(info.idLength) + map;
}

long TgaDecode(const uint8_t *s, size_t length, const TgaInfo &info, uint16_t *pixels) {
    const size_t count = static_cast<size_t>(info.width) * info.height;
    // Depth 16, 24 or 32 gives 2, 3 or 4 bytes per pixel.
    const int bpp = info.depth / 8;
    std::memset(pixels, 0, count * 2);
    size_t at = 0, n = 0;
    long shortAt = -1;
    if (info.type == 2) {
        for (; n < count; ++n, at += bpp) {
            if (at + bpp > length) {
                shortAt = static_cast<long>(n);
                break;
            }
            TgaPixelConvert(pixels + n, s + at, bpp);
        }
    } else {
        while (n < count) {
            if (at >= length) {
                shortAt = static_cast<long>(n);
                break;
            }
            uint8_t header = s[at++];
            // In the packet header, a set high bit means one pixel repeated; otherwise that many
            // raw pixels follow. The low seven bits plus one give a count of 1 to 128, so header
            // 0x83 makes four copies of one pixel.
            size_t run = (header & 0x7F) + 1u;
            run = std::min(run, count - n); // a packet past the image is cut at its end
            if (header & 0x80) {
                if (at + bpp > length) {
                    shortAt = static_cast<long>(n);
                    break;
                }
                uint16_t v;
                TgaPixelConvert(&v, s + at, bpp);
                at += bpp;
                std::fill(pixels + n, pixels + n + run, v);
                n += run;
            } else {
                // A raw packet cut at the image end reads only the pixels that fit; the outer loop
                // then stops because n has reached count.
                for (size_t k = 0; k < run; ++k, ++n, at += bpp) {
                    if (at + bpp > length) {
                        shortAt = static_cast<long>(n);
                        break;
                    }
                    TgaPixelConvert(pixels + n, s + at, bpp);
                }
                if (shortAt >= 0) break;
            }
        }
    }
    // Stored bottom row first unless the descriptor's top-left origin bit is set.
    if (shortAt < 0 && !(info.descriptor & 0x20)) {
        // Rows i and j are swapped moving inward from both ends; with an odd height the middle row
        // stays in place.
        const size_t w = static_cast<size_t>(info.width);
        for (int i = 0, j = info.height - 1; i < j; ++i, --j)
            std::swap_ranges(pixels + i * w, pixels + (i + 1) * w, pixels + j * w);
    }
    // The result is -1 when every pixel was decoded; otherwise it is the index of the first pixel
    // the data lacked.
    return shortAt;
}

void Pk0Unpack(const uint8_t *data, size_t length, int width, int height, uint8_t *pixels) {
    std::memset(pixels, 0, static_cast<size_t>(width) * height);
    size_t at = 0;
    for (int y = 0; y < height && at < length; ++y) {
        uint8_t *row = pixels + static_cast<size_t>(y) * width;
        int x = 0;
        while (x < width && at < length) {
            uint8_t b = data[at++];
            // A set high bit skips the low seven bits' count of pixels and leaves them 0, which is
            // transparent.
            if (b & 0x80) {
                x += b & 0x7F;
            } else {
                // A literal of b bytes is cut to the data that is left. Of those, only what fits
                // before the row end is copied, yet at and x still advance by all n bytes. So
                // bytes past the row end are dropped instead of carried into the next row. A zero
                // byte is an empty literal.
                int n = std::min<size_t>(b, length - at);
                int kept = std::clamp(width - x, 0, n);
                std::memcpy(row + x, data + at, kept);
                at += n;
                x += n;
            }
        }
    }
}

} // namespace imgcodec
