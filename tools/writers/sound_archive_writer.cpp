/*
 * Builds sound archives in memory. The constructor writes the magic and a zero word, and each
 * AddSound or AddChunk appends a tag, a 32-bit length and a body. End appends the closing chunk,
 * so it has to be the last call.
 */
#include "tools/writers/sound_archive_writer.h"

#include "tools/writers/byte_writer.h"

namespace mjw {
SoundArchiveBuilder::SoundArchiveBuilder() {
    const char *magic = "HOVROM01";
    bytes_.assign(magic, magic + 8);
    PutU32(bytes_, 0);
}

SoundArchiveBuilder &SoundArchiveBuilder::AddSound(const WavSound &sound) {
    AddChunk("WAVEDATA", WavBytes(sound));
    ++sounds_;
    return *this;
}

SoundArchiveBuilder &SoundArchiveBuilder::AddChunk(const std::string &tag, const std::vector<uint8_t> &body,
                                                   int64_t length) {
    // Tags longer than eight characters are cut to eight.
    std::string t = tag.substr(0, 8);
    t.resize(8, ' ');
    bytes_.insert(bytes_.end(), t.begin(), t.end());
    // A negative length writes the body's own size; any other value is written as given, even when
    // it differs from the body.
    PutU32(bytes_, static_cast<uint32_t>(length < 0 ? static_cast<int64_t>(body.size()) : length));
    bytes_.insert(bytes_.end(), body.begin(), body.end());
    return *this;
}

SoundArchiveBuilder &SoundArchiveBuilder::End() { return AddChunk("FILE_END", {}); }

std::vector<uint8_t> SoundArchiveBytes(const std::vector<WavSound> &sounds) {
    SoundArchiveBuilder b;
    for (const WavSound &s : sounds)
        b.AddSound(s);
    b.End();
    return b.Bytes();
}

bool WriteSoundArchive(const std::string &path, const std::vector<WavSound> &sounds) {
    return SaveFile(path, SoundArchiveBytes(sounds));
}

} // namespace mjw
