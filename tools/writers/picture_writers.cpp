/*
 * Writes 8-bit PCX, 8/16/24-bit BMP and 16/24/32-bit TGA images from pixel buffers stored top row
 * first. PCX is a 128-byte header, run-length rows and a trailing 256-colour palette. BMP shares
 * one header writer, writes rows bottom first and pads each row to four bytes. TGA first converts
 * pixels into a raw bottom-up buffer. It then writes that buffer unchanged for type 2 and as
 * run-length packets for any other type.
 */
#include "tools/writers/picture_writers.h"

#include <cstring>

namespace mjw {
namespace {

// PCX rows hold an even byte count: width 5 gives 6, and the extra byte is zero.
int PcxBytesPerLine(int width) { return (width + 1) & ~1; }

// BMP rows round up to a multiple of 4 bytes: 5 gives 8.
int PaddedRow(int bytes) { return (bytes + 3) & ~3; }

void PutBmpHeaders(Bytes &out, int width, int height, int bits, uint32_t paletteEntries, uint32_t imageBytes) {
    // Pixel data follows the 14-byte file header, the 40-byte info header and 4 bytes per palette
    // entry: 1078 for 256 entries.
    uint32_t offset = 14 + 40 + paletteEntries * 4;
    out.push_back('B');
    out.push_back('M');
    PutU32(out, offset + imageBytes);
    PutU32(out, 0);
    PutU32(out, offset);
    PutU32(out, 40);
    PutU32(out, static_cast<uint32_t>(width));
    PutU32(out, static_cast<uint32_t>(height));
    PutU16(out, 1);
    PutU16(out, bits);
    PutU32(out, 0); // uncompressed
    PutU32(out, imageBytes);
    PutU32(out, 2835);
    PutU32(out, 2835);
    PutU32(out, paletteEntries);
    PutU32(out, 0);
}

} // namespace

Bytes PcxRleRows(const uint8_t *pixels, int width, int height) {
    Bytes out;
    int bpl = PcxBytesPerLine(width);
    std::vector<uint8_t> row(bpl);
    for (int y = 0; y < height; ++y) {
        std::memset(row.data(), 0, row.size());
        std::memcpy(row.data(), pixels + static_cast<size_t>(y) * width, width);
        int x = 0;
        while (x < bpl) {
            int n = 1;
            while (x + n < bpl && n < 63 && row[x + n] == row[x])
                ++n;
            // A count byte (top two bits set, count up to 63) precedes runs, and also single bytes
            // of 0xC0 or more, which would otherwise read as counts. Example: three 7s write 0xC3
            // 0x07, and a lone 0xC5 writes 0xC1 0xC5.
            if (n > 1 || row[x] >= 0xC0) PutU8(out, 0xC0 | n);
            PutU8(out, row[x]);
            x += n;
        }
    }
    return out;
}

Bytes PcxHeader(int width, int height) {
    Bytes h(128, 0);
    h[0] = 10;
    h[1] = 5;
    h[2] = 1;
    h[3] = 8;
    // The header stores the last x and y coordinates: a 320 x 200 picture writes 319 and 199.
    SetU16(h, 8, width - 1);
    SetU16(h, 10, height - 1);
    SetU16(h, 12, 72);
    SetU16(h, 14, 72);
    h[65] = 1;
    SetU16(h, 66, PcxBytesPerLine(width));
    SetU16(h, 68, 1);
    return h;
}

Bytes PcxFile(const uint8_t *pixels, int width, int height, const RgbPalette &palette) {
    Bytes out = PcxHeader(width, height);
    PutBytes(out, PcxRleRows(pixels, width, height));
    // The marker byte 12 goes before the 768 palette bytes at the end.
    PutU8(out, 12);
    PutPalette(out, palette);
    return out;
}

Bytes BmpFile8(const uint8_t *pixels, int width, int height, const RgbPalette &palette) {
    int stride = PaddedRow(width);
    Bytes out;
    PutBmpHeaders(out, width, height, 8, 256, static_cast<uint32_t>(stride * height));
    // BMP palette entries are blue, green, red and a zero byte.
    for (const Rgb &c : palette) {
        PutU8(out, c.b);
        PutU8(out, c.g);
        PutU8(out, c.r);
        PutU8(out, 0);
    }
    for (int y = height - 1; y >= 0; --y) {
        PutBytes(out, pixels + static_cast<size_t>(y) * width, width);
        for (int p = width; p < stride; ++p)
            PutU8(out, 0);
    }
    return out;
}

Bytes BmpFile16(const uint16_t *pixels, int width, int height) {
    int stride = PaddedRow(width * 2);
    Bytes out;
    PutBmpHeaders(out, width, height, 16, 0, static_cast<uint32_t>(stride * height));
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x)
            PutU16(out, pixels[static_cast<size_t>(y) * width + x]);
        for (int p = width * 2; p < stride; ++p)
            PutU8(out, 0);
    }
    return out;
}

Bytes BmpFile24(const Rgb *pixels, int width, int height) {
    int stride = PaddedRow(width * 3);
    Bytes out;
    PutBmpHeaders(out, width, height, 24, 0, static_cast<uint32_t>(stride * height));
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const Rgb &c = pixels[static_cast<size_t>(y) * width + x];
            PutU8(out, c.b);
            PutU8(out, c.g);
            PutU8(out, c.r);
        }
        for (int p = width * 3; p < stride; ++p)
            PutU8(out, 0);
    }
    return out;
}

Bytes TgaFile(const Bgra *pixels, int width, int height, int type, int depth) {
    Bytes out;
    PutU8(out, 0); // no image id
    PutU8(out, 0); // no colour map
    PutU8(out, type);
    PutU16(out, 0);
    PutU16(out, 0);
    PutU8(out, 0);
    PutU16(out, 0);
    PutU16(out, 0);
    PutU16(out, width);
    PutU16(out, height);
    PutU8(out, depth);
    PutU8(out, depth == 32 ? 8 : (depth == 16 ? 1 : 0)); // alpha bits; origin bottom left

    int bpp = depth / 8;
    auto encode = [&](const Bgra &c, uint8_t *to) {
        if (depth == 16) {
            // Sixteen-bit pixels keep the top 5 bits of each colour and set the top bit when alpha
            // is 128 or more. Example: r=255, g=0, b=8, a=255 gives 0xFC01.
            unsigned v = (c.a >= 128 ? 0x8000u : 0u) | ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3);
            to[0] = static_cast<uint8_t>(v);
            to[1] = static_cast<uint8_t>(v >> 8);
        } else {
            to[0] = c.b;
            to[1] = c.g;
            to[2] = c.r;
            if (depth == 32) to[3] = c.a;
        }
    };
    // Stored bottom row first.
    std::vector<uint8_t> raw(static_cast<size_t>(width) * height * bpp);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            encode(pixels[static_cast<size_t>(height - 1 - y) * width + x],
                   raw.data() + (static_cast<size_t>(y) * width + x) * bpp);
    // Type 2 is stored uncompressed.
    if (type == 2) {
        PutBytes(out, raw);
        return out;
    }
    size_t count = static_cast<size_t>(width) * height;
    size_t i = 0;
    auto same = [&](size_t a, size_t b) { return std::memcmp(&raw[a * bpp], &raw[b * bpp], bpp) == 0; };
    // Packets cover at most 128 pixels and may run across row ends, because the buffer is treated
    // as one sequence.
    while (i < count) {
        size_t n = 1;
        while (i + n < count && n < 128 && same(i, i + n))
            ++n;
        // Two or more equal pixels make a run packet: five equal pixels write 0x84 and one pixel
        // value.
        if (n >= 2) {
            PutU8(out, 0x80 | (n - 1));
            PutBytes(out, &raw[i * bpp], bpp);
        } else {
            // Raw packet until the next run of two.
            while (i + n < count && n < 128 && !(i + n + 1 < count && same(i + n, i + n + 1)))
                ++n;
            // A raw packet's count byte is n minus 1 with the top bit clear, followed by n pixels.
            PutU8(out, n - 1);
            PutBytes(out, &raw[i * bpp], n * bpp);
        }
        i += n;
    }
    return out;
}

} // namespace mjw
