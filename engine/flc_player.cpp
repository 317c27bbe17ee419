/*
 * Plays FLI and FLC animations from the slots in g_flc, each decoding frames into its own 8-bit
 * indexed image and palette that a display shows. A slot goes from FlcUse (taken) to FlcInitFile
 * (opened), which either keeps the file open to stream frames or reads everything from the first
 * frame on into arena memory; FlcActive takes a display on the first start and marks the slot
 * playing. FlcFrame decodes the next frame of every playing slot whose interval has passed, and on
 * wrapping stops, frees or keeps looping the slot as its wrap setting says. FlcDecodeFrame walks a
 * frame's chunks and hands each to the decoder for its type.
 */
#include "engine/flc_player.h"

#include <algorithm>
#include <cstring>

#include "engine/display.h"
#include "engine/fatal_error.h"
#include "engine/image_codec.h"
#include "engine/memory_arena.h"
#include "platform/clock.h"
#include "platform/text/big5.h"

FlcSlot g_flc[kFlcCount];

namespace {

// A frame starts with a 16-byte header holding its size at offset 0, its type at 4 and its chunk
// count at 6; a chunk starts with a 32-bit size and a 16-bit type.
constexpr uint32_t kFrameHeader = 16;
constexpr uint32_t kChunkHeader = 6;
constexpr unsigned kFrameType = 0xF1FA;

using imgcodec::U16;
using imgcodec::U32;

// A bounded reader over one chunk's data.
struct Reader {
    const uint8_t *p;
    uint32_t left;
    // Byte and Word check no bounds themselves; every caller tests Has for the bytes it is about
    // to read.
    bool Has(uint32_t n) const { return left >= n; }
    uint8_t Byte() {
        --left;
        return *p++;
    }
    unsigned Word() {
        unsigned v = U16(p);
        p += 2;
        left -= 2;
        return v;
    }
};

// Palette chunks (types 4 and 11): packets of a skip and a count (0 = 256) of 8-bit RGB triples.
void DecodePalette(Reader r, Palette *palette) {
    if (!r.Has(2)) return;
    // Only the low byte of the first word counts packets. A skip of 16 and a count of 2 set
    // entries 16 and 17; indexes past 255 are read but not stored.
    int packets = r.Word() & 0xFF;
    int index = 0;
    for (int k = 0; k < packets && r.Has(2); ++k) {
        index += r.Byte();
        int count = r.Byte();
        if (count == 0) count = 256;
        for (int i = 0; i < count && r.Has(3); ++i, ++index) {
            uint8_t red = r.Byte(), green = r.Byte(), blue = r.Byte();
            if (index < 256) (*palette)[index] = PaletteColour(red, green, blue);
        }
    }
}

// Writes n copies of v, or n bytes from the reader, at column x of a line, clipped to the width.
void PutRun(uint8_t *line, int width, int x, int n, uint8_t v) {
    int from = std::max(x, 0), to = std::min(x + n, width);
    if (from < to) std::memset(line + from, v, to - from);
}

void PutBytes(uint8_t *line, int width, int x, Reader &r, int n) {
    // Bytes outside the line are still read, so the reader stays at the next packet.
    for (int i = 0; i < n && r.Has(1); ++i) {
        uint8_t v = r.Byte();
        if (x + i >= 0 && x + i < width) line[x + i] = v;
    }
}

void DecodeByteRun(Reader r, int w, int h, uint8_t *pixels) {
    // Type 15: each line starts with a packet count; a positive count repeats the next byte that
    // many times and a negative one copies that many literal bytes, so 0xFD copies 3.
    for (int y = 0; y < h && r.Has(1); ++y) {
        uint8_t *line = pixels + static_cast<size_t>(y) * w;
        int packets = r.Byte();
        int x = 0;
        for (int k = 0; k < packets && r.Has(1); ++k) {
            int n = static_cast<int8_t>(r.Byte());
            if (n > 0) {
                if (!r.Has(1)) return;
                PutRun(line, w, x, n, r.Byte());
                x += n;
            } else {
                PutBytes(line, w, x, r, -n);
                x += -n;
            }
        }
    }
}

void DecodeByteDelta(Reader r, int w, int h, uint8_t *pixels) {
    if (!r.Has(4)) return;
    // Type 12: the first line to change and the number of lines follow; each packet is a column
    // skip, then a count with the reverse signs of type 15: positive copies literal bytes,
    // negative repeats one byte.
    int y = static_cast<int>(r.Word());
    int lines = static_cast<int>(r.Word());
    for (int l = 0; l < lines && y < h && r.Has(1); ++l, ++y) {
        uint8_t *line = pixels + static_cast<size_t>(y) * w;
        int packets = r.Byte();
        int x = 0;
        for (int k = 0; k < packets && r.Has(2); ++k) {
            x += r.Byte();
            int n = static_cast<int8_t>(r.Byte());
            if (n > 0) {
                PutBytes(line, w, x, r, n);
                x += n;
            } else {
                if (!r.Has(1)) return;
                PutRun(line, w, x, -n, r.Byte());
                x += -n;
            }
        }
    }
}

void DecodeWordDelta(Reader r, int w, int h, uint8_t *pixels) {
    if (!r.Has(2)) return;
    // Type 7 works in pixel pairs; this word counts only the lines that carry packets.
    int lines = static_cast<int>(r.Word());
    int y = 0;
    for (int l = 0; l < lines && r.Has(2); ++l) {
        unsigned word = r.Word();
        // Skip words and a last-pixel word may come before the line's packet count.
        while ((word & 0xC000) != 0) {
            // Top bits 11 make a line skip and 10 set the line's last pixel from the low byte; a
            // word with top bits 01 is read past without effect.
            if ((word & 0xC000) == 0xC000) {
                // For example 0xFFFE skips 2 lines.
                y += 0x10000 - static_cast<int>(word); // the word as a negative count
            } else if ((word & 0xC000) == 0x8000) {
                if (y >= 0 && y < h) pixels[static_cast<size_t>(y) * w + w - 1] = static_cast<uint8_t>(word);
            }
            if (!r.Has(2)) return;
            word = r.Word();
        }
        // Line skips can carry y past the image, which ends the chunk.
        if (y >= h) return;
        uint8_t *line = pixels + static_cast<size_t>(y) * w;
        int x = 0;
        for (unsigned k = 0; k < word && r.Has(2); ++k) {
            x += r.Byte();
            int n = static_cast<int8_t>(r.Byte());
            if (n > 0) {
                // A positive count n copies n pairs, 2n bytes; a negative one repeats the pair a,
                // b that many times, each half clipped on its own.
                PutBytes(line, w, x, r, 2 * n);
                x += 2 * n;
            } else {
                if (!r.Has(2)) return;
                uint8_t a = r.Byte(), b = r.Byte();
                for (int i = 0; i < -n; ++i, x += 2) {
                    PutRun(line, w, x, 1, a);
                    PutRun(line, w, x + 1, 1, b);
                }
            }
        }
        ++y;
    }
}

void DecodeCopy(Reader r, int w, int h, uint8_t *pixels) {
    // A short chunk fills only the start of the image and leaves the rest as the previous frame
    // drew it.
    size_t n = std::min<size_t>(static_cast<size_t>(w) * h, r.left);
    std::memcpy(pixels, r.p, n);
}

// The converted text goes through "%s" so it is never taken as a format string.
[[noreturn]] void Fatal(const char *utf8) { FatalError("%s", mjtext::Big5(utf8)); }

void CheckRange(int flc, const char *utf8) {
    if (flc < 0 || flc >= kFlcCount) Fatal(utf8);
}

} // namespace

uint32_t FlcInterval(bool fli, uint32_t speed) {
    // FlcFrame compares the result with plat::TickMs differences. An FLI speed of 5 gives 100; an
    // FLC speed of 70 gives 4.9, cut to 4, so 80; a speed of 0 is raised to 1 and gives 20.
    uint32_t units = fli ? speed : static_cast<uint32_t>(speed * 0.07);
    return std::max<uint32_t>(units, 1) * 20;
}

int FlcDecodeFrame(uint8_t *frame, uint32_t size, int width, int height, uint8_t *pixels, Palette *palette,
                   bool rewritePalette) {
    // Anything shorter than a frame header or not of the frame type decodes nothing and reports no
    // palette change.
    if (size < kFrameHeader || U16(frame + 4) != kFrameType) return 0;
    int chunks = static_cast<int>(U16(frame + 6));
    int paletteChanged = 0;
    uint32_t at = kFrameHeader;
    // A chunk is accepted only when it fits in what is left, so at never passes size and size - at
    // cannot wrap.
    for (int c = 0; c < chunks && size - at >= kChunkHeader; ++c) {
        uint32_t chunkSize = U32(frame + at);
        // A chunk that overruns its frame ends the frame.
        if (chunkSize < kChunkHeader || chunkSize > size - at) break;
        unsigned type = U16(frame + at + 4);
        Reader r{frame + at + kChunkHeader, chunkSize - kChunkHeader};
        switch (type) {
        case 4:
            // In memory mode the frame stays in the loaded data, so this relabels the chunk as
            // type 11 there; both types take the same decoding path.
            if (rewritePalette) frame[at + 4] = 11;
            [[fallthrough]];
        case 11:
            DecodePalette(r, palette);
            paletteChanged = 1;
            break;
        case 7:
            DecodeWordDelta(r, width, height, pixels);
            break;
        case 12:
            DecodeByteDelta(r, width, height, pixels);
            break;
        case 13:
            // Type 13 fills every pixel with index 255.
            std::memset(pixels, 255, static_cast<size_t>(width) * height);
            break;
        case 15:
            DecodeByteRun(r, width, height, pixels);
            break;
        case 16:
            DecodeCopy(r, width, height, pixels);
            break;
        default:
            break;
        }
        at += chunkSize;
    }
    return paletteChanged;
}

int FlcUse() {
    for (int i = 0; i < kFlcCount; ++i) {
        if (g_flc[i].state == kFlcFree) {
            // A slot is reset whole when taken; display -1 marks that no display belongs to it
            // yet.
            g_flc[i] = FlcSlot{};
            g_flc[i].state = kFlcTaken;
            g_flc[i].display = -1;
            return i;
        }
    }
    Fatal("資源不足(FlcUse)");
}

void FlcInitFile(int flc, const char *path, int stream) {
    // Only a taken slot can be initialised.
    if (flc < 0 || flc >= kFlcCount || g_flc[flc].state != kFlcTaken) Fatal("資源使用錯誤(FlcInitFile)");
    FlcSlot &s = g_flc[flc];
    std::FILE *f = DataFileOpen(path);
    if (f == nullptr) FatalError(mjtext::Big5("找不到動畫檔案:%s"), path);
    std::fseek(f, 0, SEEK_END);
    long fileSize = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    uint8_t h[128];
    if (std::fread(h, 1, sizeof h, f) != sizeof h) {
        std::fclose(f);
        FatalError(mjtext::Big5("%s 不是flc/fli動畫檔案"), path);
    }
    unsigned magic = U16(h + 4);
    bool fli = magic == 0xAF11;
    if (!fli && magic != 0xAF12) {
        std::fclose(f);
        FatalError(mjtext::Big5("%s 不是flc/fli動畫檔案"), path);
    }
    int width = static_cast<int>(U16(h + 8)), height = static_cast<int>(U16(h + 10));
    // FLI frames follow the 128-byte header directly; FLC keeps the first frame's offset at 80,
    // which must lie between the header's end and the end of the file.
    uint32_t first = fli ? 128 : U32(h + 80);
    if (width < 1 || width > 32767 || height < 1 || height > 32767 || first < 128 ||
        first > static_cast<uint32_t>(fileSize)) {
        std::fclose(f);
        FatalError(mjtext::Big5("%s 不是flc/fli動畫檔案"), path);
    }
    s.frameCount = static_cast<int>(U16(h + 6));
    // The speed at offset 16 is a 16-bit word in FLI and 32-bit in FLC.
    s.interval = FlcInterval(fli, fli ? U16(h + 16) : U32(h + 16));
    s.fileSize = static_cast<uint32_t>(fileSize);
    s.firstFrame = first;
    std::fseek(f, static_cast<long>(first), SEEK_SET);
    if (stream) {
        s.file = f;
        s.data = nullptr;
        s.dataSize = 0;
    } else {
        s.dataSize = s.fileSize - first;
        s.data = static_cast<uint8_t *>(MemoryAlloc(s.dataSize));
        // A short read leaves dataSize at what was actually read, and frame lookups check against
        // it.
        s.dataSize = static_cast<uint32_t>(std::fread(s.data, 1, s.dataSize, f));
        std::fclose(f);
        s.file = nullptr;
    }
    s.offset = 0;
    s.palette = static_cast<Palette *>(MemoryAlloc(sizeof(Palette)));
    std::memset(s.palette, 0, sizeof(Palette));
    // One byte per pixel, zeroed, drawn through the slot's own palette, which palette chunks
    // rewrite.
    s.image = ImageAlloc(kImageIndexed, width, height, static_cast<uint32_t>(width) * height);
    s.image->palette = s.palette;
    std::memset(s.image->pixels, 0, s.image->bytes);
    s.frameNumber = 0;
    s.state = kFlcOpened;
}

void FlcActive(int flc, int x, int y, unsigned flags, int priority, int onWrap, double rate, int viewport) {
    CheckRange(flc, "資源超過範圍(FlcActive)");
    FlcSlot &s = g_flc[flc];
    if (s.state == kFlcFree || s.state == kFlcTaken) Fatal("資源未初始(FlcActive)");
    if (s.file != nullptr) std::fseek(s.file, static_cast<long>(s.firstFrame), SEEK_SET);
    s.offset = 0;
    s.frameNumber = 0;
    s.onWrap = onWrap;
    // Only the first start takes a display, since the opened state is never entered again;
    // restarting a stopped slot reuses it.
    if (s.state == kFlcOpened) s.display = DisplayUse();
    DisplayActive(s.display, x, y, s.image, flags, priority, s.palette, rate, viewport);
    s.everPlayed = 1;
    s.state = kFlcPlaying;
    // Setting the last time one interval back lets the next FlcFrame draw the first frame at once.
    s.lastTime = plat::TickMs() - s.interval;
}

void FlcStop(int flc) {
    CheckRange(flc, "資源使用錯誤(FlcStop)");
    // Only the state changes; the display keeps showing the last decoded frame.
    if (g_flc[flc].state == kFlcFree) Fatal("資源使用錯誤(FlcStop)");
    g_flc[flc].state = kFlcStopped;
}

void FlcFree(int flc) {
    CheckRange(flc, "資源超過範圍(FlcFree)");
    FlcSlot &s = g_flc[flc];
    if (s.file != nullptr) std::fclose(s.file);
    s.file = nullptr;
    // A display belongs to the slot only once FlcActive has run.
    if (s.everPlayed && s.display >= 0) DisplayFree(s.display);
    s.display = -1;
    s.state = kFlcFree;
}

int FlcGetStatus(int flc) {
    CheckRange(flc, "資源使用錯誤(FlcGetStatus)");
    return g_flc[flc].state;
}

namespace {

// Stream mode: reads the next frame into scratch; false when the file has no whole frame there.
bool StreamFrame(FlcSlot &s, uint8_t **frame, uint32_t *size) {
    uint8_t header[kFrameHeader];
    long at = std::ftell(s.file);
    if (at < 0 || std::fread(header, 1, kFrameHeader, s.file) != kFrameHeader) return false;
    uint32_t frameSize = U32(header);
    // The frame must fit in what is left of the file from where its header began.
    if (frameSize < kFrameHeader || frameSize > s.fileSize - static_cast<uint32_t>(at)) return false;
    auto *scratch = static_cast<uint8_t *>(MemoryPeek(frameSize));
    std::memcpy(scratch, header, kFrameHeader);
    uint32_t rest = frameSize - kFrameHeader;
    if (U16(header + 6) > 0 && std::fread(scratch + kFrameHeader, 1, rest, s.file) != rest) return false;
    // A frame with no chunks is skipped unread; the decoder then reads only its header, whose
    // chunk count is 0.
    if (U16(header + 6) == 0) std::fseek(s.file, static_cast<long>(rest), SEEK_CUR);
    *frame = scratch;
    *size = frameSize;
    return true;
}

// Memory mode: the frame at the current offset, when it lies wholly in the data.
bool MemoryFrame(FlcSlot &s, uint8_t **frame, uint32_t *size) {
    // The second test catches an offset past the data, where the unsigned difference in the first
    // would wrap.
    if (s.dataSize - s.offset < kFrameHeader || s.offset > s.dataSize) return false;
    uint32_t frameSize = U32(s.data + s.offset);
    if (frameSize < kFrameHeader || frameSize > s.dataSize - s.offset) return false;
    *frame = s.data + s.offset;
    *size = frameSize;
    return true;
}

// The offset of the second frame in memory mode.
uint32_t SecondFrame(const FlcSlot &s) {
    if (s.dataSize < kFrameHeader) return 0;
    uint32_t first = U32(s.data);
    // The first frame's size is the second frame's offset; an unusable size gives 0, the first
    // frame.
    return first >= kFrameHeader && first <= s.dataSize ? first : 0;
}

} // namespace

void FlcFrame() {
    const uint32_t now = plat::TickMs();
    for (int i = 0; i < kFlcCount; ++i) {
        FlcSlot &s = g_flc[i];
        if (s.state != kFlcPlaying) continue;
        // The signed difference keeps the test right when the millisecond counter wraps around.
        if (static_cast<int32_t>(now - s.lastTime) < static_cast<int32_t>(s.interval)) continue;
        // Taking now rather than adding the interval means a late pass draws one frame, not a
        // burst to catch up.
        s.lastTime = now;
        bool wrapped = false;
        uint8_t *frame = nullptr;
        uint32_t size = 0;
        const int w = s.image->width, h = s.image->height;
        if (s.file != nullptr) {
            if (StreamFrame(s, &frame, &size)) {
                FlcDecodeFrame(frame, size, w, h, s.image->Bytes8(), s.palette, false);
                // With frameCount 10 the tenth decoded frame wraps and the file rewinds to the
                // first frame.
                if (++s.frameNumber >= s.frameCount) wrapped = true;
            } else {
                wrapped = true; // no whole frame left: start again
            }
            if (wrapped) {
                s.frameNumber = 0;
                std::fseek(s.file, static_cast<long>(s.firstFrame), SEEK_SET);
            }
        } else {
            if (MemoryFrame(s, &frame, &size)) {
                // Memory mode decodes one frame past frameCount, the 11th of a 10-frame file, then
                // resumes at the second frame with frameNumber 1.
                FlcDecodeFrame(frame, size, w, h, s.image->Bytes8(), s.palette, true);
                ++s.frameNumber;
                if (s.frameNumber > s.frameCount)
                    wrapped = true;
                else
                    s.offset += size;
            } else {
                wrapped = true;
            }
            if (wrapped) {
                s.frameNumber = 1;
                s.offset = SecondFrame(s);
            }
        }
        if (wrapped) {
            // Any other wrap setting keeps the slot playing from where it was rewound.
            if (s.onWrap == kFlcWrapStop)
                FlcStop(i);
            else if (s.onWrap == kFlcWrapFree)
                FlcFree(i);
        }
    }
}
