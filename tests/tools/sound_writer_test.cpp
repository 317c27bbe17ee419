// The wave and sound archive writers: byte layout, round trips through the game's loader, and the
// lenient reader for other programs' wave files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/sound_manager.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "tools/writers/byte_writer.h"
#include "tools/writers/sound_archive_writer.h"
#include "tools/writers/wav_writer.h"

namespace {

namespace fs = std::filesystem;

// The expected header is stereo, 22050 Hz, 16-bit with 6 data bytes: the RIFF size 0x2A is 36 + 6,
// and the byte rate 22050 * 2 * 2 = 88200 is stored little-endian as 0x88 0x58 0x01.
TEST(WavWriterTest, HeaderIsTheCanonicalLayout) {
    const std::vector<uint8_t> expected = {
        'R', 'I', 'F',  'F',  0x2A, 0, 0,    0,    'W',  'A', 'V', 'E', 'f', 'm', 't', ' ', 16,  0,   0, 0, 1, 0,
        2,   0,   0x22, 0x56, 0,    0, 0x88, 0x58, 0x01, 0,   4,   0,   16,  0,   'd', 'a', 't', 'a', 6, 0, 0, 0,
    };
    EXPECT_EQ(mjw::WavHeader(2, 22050, 16, 6), expected);
    const mjw::WavSound s = mjw::WavFrom16({1, -2, 300}, 22050, 1);
    const std::vector<uint8_t> bytes = mjw::WavBytes(s);
    ASSERT_EQ(bytes.size(), 44u + 6);
    // Samples follow the 44-byte header little-endian: -2 becomes FE FF and 300 (0x012C) becomes
    // 44, 1.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 44, bytes.end()), (std::vector<uint8_t>{1, 0, 0xFE, 0xFF, 44, 1}));
    EXPECT_EQ(mjw::WavTo16(s), (std::vector<int16_t>{1, -2, 300}));
}

TEST(WavWriterTest, ReaderTakesOtherProgramsFilesAndRefusesTheRest) {
    // A streaming writer's placeholder sizes and an extra chunk before the samples.
    std::vector<uint8_t> streamed = mjw::WavHeader(1, 22050, 16, 0x7FFFF000);
    std::vector<uint8_t> extra = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is where the data chunk's tag starts, so the LIST chunk lands between the fmt and
    // data chunks and must be skipped.
    streamed.insert(streamed.begin() + 36, extra.begin(), extra.end());
    // The fifth byte is half a 16-bit sample, so only 1 and 2 come back.
    for (uint8_t b : {1, 0, 2, 0, 3})
        streamed.push_back(b); // two samples and a stray byte
    mjw::WavSound s;
    std::string why;
    ASSERT_TRUE(mjw::ReadWav(streamed, &s, &why)) << why;
    EXPECT_EQ(s.rate, 22050);
    EXPECT_EQ(mjw::WavTo16(s), (std::vector<int16_t>{1, 2}));

    struct Case {
        const char *what;
        size_t at;
        std::vector<uint8_t> bytes;
    };
    // Each case overwrites one field of a valid file: the RIFF tag at 0, the format code at 20 (3
    // in place of 1), the bit depth at 34, and the data tag at 36.
    const Case bad[] = {
        {"not RIFF", 0, {'R', 'I', 'F', 'X'}},
        {"float samples", 20, {3, 0}},
        {"24 bits", 34, {24, 0}},
        {"no samples", 36, {'j', 'u', 'n', 'k'}},
    };
    for (const Case &c : bad) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> w = mjw::WavBytes(mjw::WavFrom16({1, 2}, 8000));
        std::memcpy(w.data() + c.at, c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(mjw::ReadWav(w, &s, &why));
        EXPECT_FALSE(why.empty());
    }
    // Four bytes are too short for any header.
    EXPECT_FALSE(mjw::ReadWav({'R', 'I', 'F', 'F'}, &s, &why));
}

TEST(SoundArchiveWriterTest, ArchivesLoadBackSoundForSound) {
    const std::vector<uint8_t> bytes = mjw::SoundArchiveBytes({mjw::WavFrom16({5, 6}, 8000)});
    // The sizes are the archive header, one chunk header, the 44-byte header plus two samples, and
    // the end chunk.
    ASSERT_EQ(bytes.size(), 12u + 12 + 44 + 4 + 12);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "HOVROM01");
    EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 20), "WAVEDATA");
    // The chunk length 48 is the 44-byte header plus 4 sample bytes.
    EXPECT_EQ(bytes[20], 48);
    EXPECT_EQ(std::string(bytes.end() - 12, bytes.end() - 4), "FILE_END");

    plat::UseVirtualClock(true, 0);
    plat::AudioSetBackend(plat::AudioBackend::Virtual);
    ASSERT_EQ(SoundInit(nullptr), 1);
    std::vector<mjw::WavSound> sounds;
    for (int i = 0; i < 5; ++i) {
        // Lengths grow by 10, rates alternate between 11025 and 22050, and channels alternate
        // between 1 and 2; the fourth sound is 8-bit with an odd byte count.
        mjw::WavSound s = mjw::WavFrom16(std::vector<int16_t>(100 + 10 * i, 1000), 11025 * (1 + i % 2), 1 + i % 2);
        if (i == 3) s = mjw::WavSound{1, 8000, 8, std::vector<uint8_t>(77, 200)};
        sounds.push_back(s);
    }
    const std::string path =
        (fs::path(::testing::TempDir()) / ("round_" + std::to_string(::getpid()) + ".rom")).string();
    ASSERT_TRUE(mjw::WriteSoundArchive(path, sounds));
    EXPECT_EQ(SoundLoadArchive(path.c_str()), 0);
    ASSERT_EQ(SoundCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(plat::SoundBufferBytes(SoundBufferOf(i)), sounds[static_cast<size_t>(i)].data.size()) << i;
    SoundShutdown();
    plat::AudioSetBackend(plat::AudioBackend::Auto);
    fs::remove(path);
}

} // namespace
