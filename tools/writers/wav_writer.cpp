/*
 * Builds and parses PCM wave files. WavHeader lays out the fixed 44-byte header from the format
 * and the sample byte count, and WavBytes appends the samples. WavFrom16 and WavTo16 convert
 * between int16 samples and stored bytes. ReadWav walks the RIFF chunks, needs "fmt " before
 * "data", and stops at the first data chunk.
 */
#include "tools/writers/wav_writer.h"

#include "tools/writers/byte_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace mjw {
namespace {
uint32_t Get32(const uint8_t *p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t Get16(const uint8_t *p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
} // namespace

std::vector<uint8_t> WavHeader(int channels, int rate, int bits, uint32_t dataBytes) {
    // Block align is the number of bytes per frame: 2 channels × 16 bits / 8 = 4. The byte rate is
    // then rate × block, so 22050 × 4 = 88200.
    const uint16_t block = static_cast<uint16_t>(channels * bits / 8);
    std::vector<uint8_t> h;
    h.reserve(kWavHeaderBytes);
    PutBytes(h, "RIFF", 4);
    // The RIFF size counts everything after its own 8 bytes: the 36 header bytes that follow it,
    // plus the samples.
    PutU32(h, 36 + dataBytes);
    PutBytes(h, "WAVE", 4);
    PutBytes(h, "fmt ", 4);
    PutU32(h, 16);
    PutU16(h, 1);
    PutU16(h, static_cast<uint16_t>(channels));
    PutU32(h, static_cast<uint32_t>(rate));
    PutU32(h, static_cast<uint32_t>(rate) * block);
    PutU16(h, block);
    PutU16(h, static_cast<uint16_t>(bits));
    PutBytes(h, "data", 4);
    PutU32(h, dataBytes);
    return h;
}

std::vector<uint8_t> WavBytes(const WavSound &sound) {
    std::vector<uint8_t> out =
        WavHeader(sound.channels, sound.rate, sound.bits, static_cast<uint32_t>(sound.data.size()));
    out.insert(out.end(), sound.data.begin(), sound.data.end());
    return out;
}

WavSound WavFrom16(const std::vector<int16_t> &samples, int rate, int channels) {
    WavSound s;
    s.channels = channels;
    s.rate = rate;
    s.bits = 16;
    s.data.reserve(samples.size() * 2);
    for (int16_t x : samples)
        PutU16(s.data, static_cast<uint16_t>(x));
    return s;
}

std::vector<int16_t> WavTo16(const WavSound &sound) {
    std::vector<int16_t> out;
    if (sound.bits == 8) {
        for (uint8_t b : sound.data)
            out.push_back(static_cast<int16_t>((b - 128) * 256));
    } else {
        // An odd trailing byte is dropped, because i + 1 has to fall inside the data.
        for (size_t i = 0; i + 1 < sound.data.size(); i += 2)
            out.push_back(static_cast<int16_t>(Get16(sound.data.data() + i)));
    }
    return out;
}

bool WriteWav(const std::string &path, const WavSound &sound) { return SaveFile(path, WavBytes(sound)); }

bool ReadWav(const std::vector<uint8_t> &bytes, WavSound *out, std::string *error) {
    auto fail = [&](const char *why) {
        if (error != nullptr) *error = why;
        return false;
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF WAVE file");
    bool haveFormat = false;
    WavSound s;
    size_t at = 12;
    // Runs only while a full 8-byte chunk header remains. The subtraction cannot wrap, because the
    // check after each step keeps at within the buffer.
    while (bytes.size() - at >= 8) {
        const uint8_t *c = bytes.data() + at;
        const size_t room = bytes.size() - at - 8;
        // Streaming writers leave huge placeholder sizes: take what the file holds.
        const size_t size = std::min<size_t>(Get32(c + 4), room);
        if (std::memcmp(c, "fmt ", 4) == 0) {
            if (size < 16) return fail("short format chunk");
            if (Get16(c + 8) != 1) return fail("not PCM");
            s.channels = Get16(c + 10);
            s.rate = static_cast<int>(Get32(c + 12));
            s.bits = Get16(c + 22);
            if (s.channels < 1 || s.channels > 2 || (s.bits != 8 && s.bits != 16) || s.rate <= 0)
                return fail("unsupported sample format");
            haveFormat = true;
        } else if (std::memcmp(c, "data", 4) == 0) {
            if (!haveFormat) return fail("samples before the format");
            const size_t block = static_cast<size_t>(s.channels * s.bits / 8);
            // Samples are trimmed to whole frames: with a 4-byte block and 10 bytes available, 8
            // are kept.
            s.data.assign(c + 8, c + 8 + size / block * block);
            *out = std::move(s);
            return true;
        }
        // RIFF pads each odd-sized chunk with one byte, so the next chunk starts at an even
        // offset.
        at += 8 + size + (size & 1);
        if (at > bytes.size()) break;
    }
    return fail("no samples");
}

} // namespace mjw
