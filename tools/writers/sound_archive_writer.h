// Sound archives: "HOVROM01" and a 32-bit 0, then one "WAVEDATA" chunk per sound (a canonical wave
// header and the samples), closed by "FILE_END". The builder also writes other chunks, so that tests
// can make archives with unknown tags, cut-short chunks or damaged headers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/writers/wav_writer.h"

namespace mjw {

class SoundArchiveBuilder {
public:
    SoundArchiveBuilder();
    // A "WAVEDATA" chunk holding the sound.
    SoundArchiveBuilder &AddSound(const WavSound &sound);
    // Any chunk: an 8-character tag (padded with blanks when shorter) and its body. `length` is the
    // length written (by default the body's).
    SoundArchiveBuilder &AddChunk(const std::string &tag, const std::vector<uint8_t> &body, int64_t length = -1);
    // The "FILE_END" chunk.
    SoundArchiveBuilder &End();
    const std::vector<uint8_t> &Bytes() const { return bytes_; }
    int Sounds() const { return sounds_; }

private:
    std::vector<uint8_t> bytes_;
    int sounds_ = 0;
};

// A whole archive of the sounds, in order.
std::vector<uint8_t> SoundArchiveBytes(const std::vector<WavSound> &sounds);
bool WriteSoundArchive(const std::string &path, const std::vector<WavSound> &sounds);

} // namespace mjw
