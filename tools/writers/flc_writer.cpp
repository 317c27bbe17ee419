/*
 * Builds FLI and FLC films byte by byte. Each encoder produces a chunk body that FlcChunk wraps
 * with its 6-byte header, FlcFrame gathers chunks behind a 16-byte frame header, and FlcHeader
 * writes the 128-byte file header. FlcFile drives them in order: a first frame with the full
 * palette and a byte-run picture, one delta frame per later picture, then the ring frame from the
 * last picture back to the first. The header needs the total size and the second frame's offset,
 * so every frame is built before it.
 */
#include "tools/writers/flc_writer.h"

#include <algorithm>
#include <cstring>

namespace mjw {
namespace {

// Counts are capped at 127 so a count byte keeps its sign. In byte-run packets a positive count is
// a run and a negative one a literal; the delta packets use the same cap to keep their copy counts
// positive.
constexpr int kMaxRun = 127;

// Byte-run packets of one line: runs of 3 or more repeat, the rest literal.
void ByteRunLine(Bytes &out, const uint8_t *line, int width) {
    // The line's packet count byte is reserved first and filled in once the packets are known.
    size_t countAt = out.size();
    PutU8(out, 0);
    int packets = 0;
    int x = 0;
    while (x < width) {
        int run = 1;
        while (x + run < width && run < kMaxRun && line[x + run] == line[x])
            ++run;
        // Runs shorter than 3 go into literals, because a 2-byte run costs as much as two literal
        // bytes. Example: 5,5,5,7 writes run (3, 5) and then literal (-1, 7), two packets.
        if (run >= 3) {
            PutU8(out, run);
            PutU8(out, line[x]);
            x += run;
        } else {
            int n = 0;
            while (x + n < width && n < kMaxRun) {
                // The literal stops just before three equal bytes so they can open a run packet.
                if (x + n + 2 < width && line[x + n] == line[x + n + 1] && line[x + n] == line[x + n + 2]) break;
                ++n;
            }
            // A negative count marks a literal of n bytes: -1 is stored as 0xFF.
            PutU8(out, static_cast<uint8_t>(-n));
            PutBytes(out, line + x, n);
            x += n;
        }
        ++packets;
    }
    out[countAt] = static_cast<uint8_t>(packets);
}

} // namespace

Bytes FlcChunk(int type, const Bytes &data) {
    Bytes out;
    // Odd data gets one pad byte, and the size counts the 6-byte header plus the padded data: 5
    // data bytes give a size of 12.
    size_t padded = data.size() + (data.size() & 1);
    PutU32(out, static_cast<uint32_t>(6 + padded));
    PutU16(out, type);
    PutBytes(out, data);
    if (data.size() & 1) PutU8(out, 0);
    return out;
}

Bytes FlcFrame(const std::vector<Bytes> &chunks) {
    Bytes out;
    // 16 covers the frame header: size, the 0xF1FA type, the chunk count and 8 zero bytes.
    size_t size = 16;
    for (const Bytes &c : chunks)
        size += c.size();
    PutU32(out, static_cast<uint32_t>(size));
    PutU16(out, 0xF1FA);
    PutU16(out, static_cast<unsigned>(chunks.size()));
    for (int i = 0; i < 8; ++i)
        PutU8(out, 0);
    for (const Bytes &c : chunks)
        PutBytes(out, c);
    return out;
}

Bytes FlcPaletteChunk(int type, const RgbPalette &palette) {
    Bytes d;
    // One packet: skip 0 entries, then a count byte of 0, which stands for all 256 entries.
    PutU16(d, 1);
    PutU8(d, 0);
    PutU8(d, 0); // 256 entries
    PutPalette(d, palette);
    return FlcChunk(type, d);
}

Bytes FlcPaletteDeltaChunk(int type, const RgbPalette &before, const RgbPalette &after) {
    Bytes d;
    PutU16(d, 0);
    int packets = 0;
    int at = 0;
    auto differs = [&](int i) {
        return before[i].r != after[i].r || before[i].g != after[i].g || before[i].b != after[i].b;
    };
    // Each packet skips unchanged entries from where the last packet ended, then carries a run of
    // changed ones. Example: if only entries 10 and 11 differ, one packet (10, 2) is written,
    // followed by their two colours.
    while (at < 256 && packets < 255) {
        int skip = 0;
        while (at + skip < 256 && !differs(at + skip))
            ++skip;
        // No changed entry is left. Identical palettes give a chunk with a packet count of 0.
        if (at + skip >= 256) break;
        int n = 0;
        // A run is capped at 255, because a count byte of 0 means 256.
        while (at + skip + n < 256 && n < 255 && differs(at + skip + n))
            ++n;
        PutU8(d, skip);
        PutU8(d, n);
        for (int i = 0; i < n; ++i)
            PutRgb(d, after[at + skip + i]);
        at += skip + n;
        ++packets;
    }
    SetU16(d, 0, packets);
    return FlcChunk(type, d);
}

Bytes FlcByteRunChunk(const uint8_t *pixels, int width, int height) {
    Bytes d;
    for (int y = 0; y < height; ++y)
        ByteRunLine(d, pixels + static_cast<size_t>(y) * width, width);
    return FlcChunk(kFlcByteRun, d);
}

Bytes FlcCopyChunk(const uint8_t *pixels, int width, int height) {
    Bytes d(pixels, pixels + static_cast<size_t>(width) * height);
    return FlcChunk(kFlcCopy, d);
}

Bytes FlcBlackChunk() { return FlcChunk(kFlcBlack, {}); }

Bytes FlcByteDeltaChunk(const uint8_t *before, const uint8_t *after, int width, int height) {
    auto rowDiffers = [&](int y) {
        return std::memcmp(before + static_cast<size_t>(y) * width, after + static_cast<size_t>(y) * width, width) != 0;
    };
    // Only the band from the first to the last changed line is written; lines outside it stay as
    // they were. An unchanged line inside the band still gets a packet count.
    int first = 0;
    while (first < height && !rowDiffers(first))
        ++first;
    int last = height - 1;
    while (last >= first && !rowDiffers(last))
        --last;
    Bytes d;
    if (first > last) { // nothing changed: an empty delta
        PutU16(d, 0);
        PutU16(d, 0);
        return FlcChunk(kFlcByteDelta, d);
    }
    // Band header: first line, then the number of lines in the band.
    PutU16(d, first);
    PutU16(d, last - first + 1);
    for (int y = first; y <= last; ++y) {
        const uint8_t *b = before + static_cast<size_t>(y) * width;
        const uint8_t *a = after + static_cast<size_t>(y) * width;
        size_t countAt = d.size();
        PutU8(d, 0);
        int packets = 0;
        int x = 0;
        while (x < width) {
            int skip = 0;
            // Skip is a byte, so it stops at 255 even within an unchanged stretch.
            while (x + skip < width && skip < 255 && a[x + skip] == b[x + skip])
                ++skip;
            // The rest of the line is unchanged, so the line ends without a trailing skip.
            // Example: width 8 with pixels 3 and 4 changed writes a single packet (3, 2, a[3],
            // a[4]).
            if (x + skip >= width) break;
            x += skip;
            int n = 0;
            while (x + n < width && n < kMaxRun && a[x + n] != b[x + n])
                ++n;
            // A skip cut at its limit may stop on an unchanged pixel: a packet of none would read as a
            // run, so it carries that pixel.
            n = std::max(n, 1);
            PutU8(d, skip);
            PutU8(d, n);
            PutBytes(d, a + x, n);
            x += n;
            ++packets;
        }
        d[countAt] = static_cast<uint8_t>(packets);
    }
    return FlcChunk(kFlcByteDelta, d);
}

Bytes FlcWordDeltaChunk(const uint8_t *before, const uint8_t *after, int width, int height) {
    Bytes d;
    // Placeholder for the count of written lines, set after the loop.
    PutU16(d, 0);
    int lines = 0;
    int skipped = 0;
    // The line is handled as 2-byte words; an odd width leaves its last pixel to the separate word
    // below.
    int words = width / 2;
    for (int y = 0; y < height; ++y) {
        const uint8_t *b = before + static_cast<size_t>(y) * width;
        const uint8_t *a = after + static_cast<size_t>(y) * width;
        // Unchanged lines are only counted here and emitted as one skip word before the next
        // changed line. Trailing unchanged lines write nothing.
        if (std::memcmp(a, b, width) == 0) {
            ++skipped;
            continue;
        }
        if (skipped > 0) {
            PutU16(d, static_cast<uint16_t>(-skipped)); // top bits 11: lines to skip
            skipped = 0;
        }
        if (width & 1) PutU16(d, 0x8000 | a[width - 1]); // the last pixel of an odd-width line
        size_t countAt = d.size();
        PutU16(d, 0);
        int packets = 0;
        int w = 0;
        while (w < words) {
            int skip = 0;
            // The skip stops at 127 words, so its byte count of up to 254 fits in a byte.
            while (w + skip < words && skip < 127 && std::memcmp(a + 2 * (w + skip), b + 2 * (w + skip), 2) == 0)
                ++skip;
            if (w + skip >= words) break;
            w += skip;
            int n = 0;
            while (w + n < words && n < kMaxRun && std::memcmp(a + 2 * (w + n), b + 2 * (w + n), 2) != 0)
                ++n;
            n = std::max(n, 1); // as in the byte delta: never a packet of none
            PutU8(d, skip * 2); // the column skip counts bytes
            PutU8(d, n);
            PutBytes(d, a + 2 * w, 2 * n);
            w += n;
            ++packets;
        }
        SetU16(d, countAt, packets);
        ++lines;
    }
    // The count covers only lines written with a packet count, not skip words.
    SetU16(d, 0, lines);
    return FlcChunk(kFlcWordDelta, d);
}

Bytes FlcHeader(bool fli, int frames, int width, int height, uint32_t speed, uint32_t fileSize,
                uint32_t secondFrameOffset) {
    Bytes h(128, 0);
    SetU32(h, 0, fileSize);
    SetU16(h, 4, fli ? 0xAF11 : 0xAF12);
    SetU16(h, 6, frames);
    SetU16(h, 8, width);
    SetU16(h, 10, height);
    SetU16(h, 12, 8);
    // FLI stores the speed in 16 bits and FLC in 32. Only FLC records the offset of frame 1
    // (always 128) and of frame 2.
    SetU16(h, 14, fli ? 0 : 3);
    if (fli) {
        SetU16(h, 16, speed);
    } else {
        SetU32(h, 16, speed);
        SetU32(h, 80, 128);
        SetU32(h, 84, secondFrameOffset);
    }
    return h;
}

Bytes FlcFile(const FlcFilm &film) {
    const int w = film.width, h = film.height;
    // Needs at least one picture and one palette, since pictures[0] and the last palette are read
    // unconditionally.
    const size_t n = film.pictures.size();
    auto paletteOf = [&](size_t i) -> const RgbPalette & {
        // Pictures past the last palette reuse it, so a single palette serves the whole film: with
        // one palette every i maps to 0.
        return film.palettes[std::min(i, film.palettes.size() - 1)];
    };
    auto deltaChunk = [&](const Bytes &before, const Bytes &after) {
        // A deltaType other than 7 or 16 falls back to the byte delta.
        switch (film.deltaType) {
        case kFlcWordDelta:
            return FlcWordDeltaChunk(before.data(), after.data(), w, h);
        case kFlcCopy:
            return FlcCopyChunk(after.data(), w, h);
        default:
            return FlcByteDeltaChunk(before.data(), after.data(), w, h);
        }
    };
    std::vector<Bytes> frames;
    frames.push_back(
        FlcFrame({FlcPaletteChunk(kFlcColour256, paletteOf(0)), FlcByteRunChunk(film.pictures[0].data(), w, h)}));
    // Frames 2..n, then the ring frame back to picture 1.
    for (size_t i = 1; i <= n; ++i) {
        // to wraps to 0 on the last pass, which makes the ring frame. With 3 pictures the passes
        // are 0→1, 1→2 and 2→0, giving 4 frames in all.
        size_t from = i - 1, to = i % n;
        std::vector<Bytes> chunks;
        // A palette chunk is added only when palettes vary per picture and these two differ.
        if (film.palettes.size() > 1) {
            const RgbPalette &a = paletteOf(from);
            const RgbPalette &b = paletteOf(to);
            if (std::memcmp(a.data(), b.data(), sizeof(Rgb) * 256) != 0)
                chunks.push_back(FlcPaletteDeltaChunk(kFlcColour64, a, b));
        }
        chunks.push_back(deltaChunk(film.pictures[from], film.pictures[to]));
        frames.push_back(FlcFrame(chunks));
    }
    // The file size covers the header and every frame, including the ring frame.
    uint32_t size = 128;
    for (const Bytes &f : frames)
        size += static_cast<uint32_t>(f.size());
    Bytes out =
        FlcHeader(film.fli, static_cast<int>(n), w, h, film.speed, size, static_cast<uint32_t>(128 + frames[0].size()));
    for (const Bytes &f : frames)
        PutBytes(out, f);
    return out;
}

} // namespace mjw
