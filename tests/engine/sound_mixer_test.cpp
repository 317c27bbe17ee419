// Sound buffers and the mixer under the sound manager: formats, rates, cursors, duplicates, clipping.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/clock.h"
#include "platform/sound.h"

namespace {

class SoundMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock starts at 0, and the Manual back end mixes only when the test calls AudioMix,
        // so the frame counts below are exact.
        plat::UseVirtualClock(true, 0);
        plat::AudioSetBackend(plat::AudioBackend::Manual);
        ASSERT_TRUE(plat::AudioOpen());
    }
    void TearDown() override {
        plat::AudioClose();
        plat::AudioSetBackend(plat::AudioBackend::Auto);
    }
    // A buffer of `frames` frames holding one left and one right value (in 16-bit terms) throughout.
    static plat::SoundBuffer Constant(plat::PcmFormat format, uint32_t frames, int16_t left, int16_t right) {
        std::vector<uint8_t> bytes;
        for (uint32_t i = 0; i < frames; ++i) {
            for (int c = 0; c < format.channels; ++c) {
                const int16_t v = c == 0 ? left : right;
                if (format.bits == 8) {
                    // 8-bit PCM is unsigned: the high byte of the 16-bit value plus 128, so 12800
                    // becomes 50 + 128 = 178.
                    bytes.push_back(static_cast<uint8_t>((v >> 8) + 128));
                } else {
                    // 16-bit samples are written little-endian, low byte first.
                    bytes.push_back(static_cast<uint8_t>(v & 0xFF));
                    bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
                }
            }
        }
        const plat::SoundBuffer buf = plat::SoundBufferCreate(format, static_cast<uint32_t>(bytes.size()));
        EXPECT_NE(buf, 0);
        EXPECT_TRUE(plat::SoundBufferWrite(buf, bytes.data(), static_cast<uint32_t>(bytes.size())));
        return buf;
    }
    static std::vector<int16_t> Mix(int frames) {
        // AudioMix writes stereo output, two samples per frame.
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        plat::AudioMix(out.data(), frames);
        return out;
    }
};

TEST_F(SoundMixerTest, EveryFormatPlaysForItsLengthAtTheMixRate) {
    struct Case {
        plat::PcmFormat format;
        uint32_t frames;
    };
    const Case cases[] = {
        {{1, 11025, 8}, 1000},  {{2, 11025, 8}, 1000},  {{1, 22050, 16}, 2205},
        {{2, 44100, 16}, 4410}, {{2, 48000, 16}, 4800}, {{1, 8000, 16}, 800},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.format.channels << "ch " << c.format.rate << "Hz " << c.format.bits);
        const plat::SoundBuffer buf = Constant(c.format, c.frames, 12800, -6400);
        plat::SoundBufferPlay(buf, false);
        // The length in mix frames scales by kAudioRate over the source rate; 64-bit arithmetic
        // keeps frames times rate from overflowing.
        const int length = static_cast<int>(uint64_t{c.frames} * plat::kAudioRate / c.format.rate);
        // Two frames short of the end the buffer is still playing; the next four mixed frames
        // cross its end.
        std::vector<int16_t> out = Mix(length - 2);
        EXPECT_EQ(plat::SoundBufferStatus(buf), plat::kSoundPlaying);
        // out[20] and out[21] are frame 10's left and right; mono sources feed both sides, and the
        // tolerance of 60 allows for rate and format conversion.
        EXPECT_NEAR(out[20], 12800, 60);
        EXPECT_NEAR(out[21], c.format.channels == 2 ? -6400 : 12800, 60);
        out = Mix(4);
        EXPECT_EQ(plat::SoundBufferStatus(buf), 0u);
        EXPECT_EQ(plat::SoundBufferGetPosition(buf), 0u);
        // out[6] is the left sample of the fourth frame, which comes after the buffer ended.
        EXPECT_EQ(out[6], 0); // nothing after the end
        plat::SoundBufferRelease(buf);
    }
}

TEST_F(SoundMixerTest, CursorStopLoopAndDuplicates) {
    const plat::PcmFormat f{1, 44100, 16};
    const plat::SoundBuffer a = Constant(f, 1000, 1000, 1000);

    // Play goes on from the cursor; stop keeps it.
    plat::SoundBufferSetPosition(a, 600 * 2);
    plat::SoundBufferPlay(a, false);
    Mix(100);
    plat::SoundBufferStop(a);
    // 100 mixed frames move this 44,100 Hz cursor by 100 frames, and stopping keeps it at 700.
    EXPECT_EQ(plat::SoundBufferGetPosition(a), 700u * 2);
    plat::SoundBufferPlay(a, true);
    Mix(1000);
    EXPECT_EQ(plat::SoundBufferStatus(a), plat::kSoundPlaying | plat::kSoundLooping);
    // Looping 1000 frames through a 1000-frame buffer comes back to frame 700.
    EXPECT_EQ(plat::SoundBufferGetPosition(a), 700u * 2);
    plat::SoundBufferStop(a);

    // A duplicate shares the samples but has its own cursor and volume.
    plat::SoundBufferSetVolume(a, -600);
    const plat::SoundBuffer d = plat::SoundBufferDuplicate(a);
    ASSERT_NE(d, 0);
    // A new duplicate's cursor starts at 0, while its volume is copied from a.
    EXPECT_EQ(plat::SoundBufferGetPosition(d), 0u);
    EXPECT_EQ(plat::SoundBufferGetVolume(d), -600);
    plat::SoundBufferSetVolume(d, 0);
    plat::SoundBufferPlay(d, false);
    // Index 4 is frame 2's left sample; at volume 0 the value 1000 passes unchanged.
    EXPECT_EQ(Mix(10)[4], 1000);
    const int16_t patch[2] = {3000, 3000};
    // The patch writes frames 20 and 21 through a's handle, at byte offset 40.
    ASSERT_TRUE(plat::SoundBufferWrite(a, patch, sizeof patch, 20 * 2));
    // The duplicate was at frame 10, so output frame 10 reads sample frame 20, which shows the
    // write is seen through the shared samples.
    EXPECT_EQ(Mix(20)[2 * 10], 3000); // frame 20 of the shared samples
    EXPECT_EQ(plat::SoundBufferGetPosition(a), 700u * 2);

    // Releasing the source leaves the duplicate playing its samples.
    plat::SoundBufferRelease(a);
    EXPECT_EQ(plat::SoundBufferStatus(a), 0u);
    // The duplicate carries on from frame 30 and still reads 1000.
    EXPECT_EQ(Mix(10)[0], 1000);
    plat::SoundBufferRelease(d);
    EXPECT_EQ(plat::SoundBufferCount(), 0);
}

TEST_F(SoundMixerTest, TheSumIsClippedAndSilenceIsExact) {
    const plat::PcmFormat f{2, 44100, 16};
    const plat::SoundBuffer a = Constant(f, 100, 30000, -30000);
    const plat::SoundBuffer b = Constant(f, 100, 30000, -30000);
    plat::SoundBufferPlay(a, true);
    plat::SoundBufferPlay(b, true);
    std::vector<int16_t> out = Mix(10);
    // 30000 + 30000 clips to 32767, and -60000 clips to -32768.
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], -32768);
    plat::SoundBufferSetVolume(b, plat::kVolumeSilent);
    // Volumes below kVolumeSilent are clamped to it.
    plat::SoundBufferSetVolume(a, -20000); // clamped to silent
    EXPECT_EQ(plat::SoundBufferGetVolume(a), plat::kVolumeSilent);
    out = Mix(10);
    EXPECT_EQ(out[0], 0);
    // 20 frames of a 4-byte stereo buffer have passed, 10 in each mix call.
    EXPECT_EQ(plat::SoundBufferGetPosition(a), 20u * 4); // silent buffers still move on
    plat::SoundBufferSetVolume(a, -2000);
    // -2000 gives a gain of 0.1, so 30000 mixes to 3000.
    EXPECT_NEAR(Mix(1)[0], 3000, 1);
}

TEST_F(SoundMixerTest, BadFormatsWritesAndHandlesAreRefused) {
    // Three channels, no channels, 24 bits, a zero rate and a negative rate are each refused with
    // handle 0.
    for (plat::PcmFormat f : {plat::PcmFormat{3, 22050, 16}, plat::PcmFormat{0, 22050, 16},
                              plat::PcmFormat{1, 22050, 24}, plat::PcmFormat{1, 0, 16}, plat::PcmFormat{1, -5, 8}})
        EXPECT_EQ(plat::SoundBufferCreate(f, 1000), 0);
    // A stereo 16-bit frame is 4 bytes, so 3 bytes hold no frame.
    EXPECT_EQ(plat::SoundBufferCreate({2, 22050, 16}, 3), 0); // no whole frame

    const plat::SoundBuffer buf = plat::SoundBufferCreate({1, 22050, 8}, 100);
    ASSERT_NE(buf, 0);
    std::vector<uint8_t> bytes(101, 1);
    // Writes may not pass the 100 bytes: 101 at offset 0 and 10 at 95 overrun, and an offset near
    // the 32-bit limit must not wrap round to fit.
    EXPECT_FALSE(plat::SoundBufferWrite(buf, bytes.data(), 101));
    EXPECT_FALSE(plat::SoundBufferWrite(buf, bytes.data(), 10, 95));
    EXPECT_FALSE(plat::SoundBufferWrite(buf, bytes.data(), 10, 0xFFFFFFFAu));
    // 5 bytes at 95 end exactly at 100 and are accepted.
    EXPECT_TRUE(plat::SoundBufferWrite(buf, bytes.data(), 5, 95));
    plat::SoundBufferSetPosition(buf, 5000); // past the end: back to the start
    EXPECT_EQ(plat::SoundBufferGetPosition(buf), 0u);

    plat::SoundBufferRelease(buf);
    // A released handle, 0, a negative one and one never issued are each ignored by every call.
    for (plat::SoundBuffer gone : {buf, 0, -4, 999}) {
        plat::SoundBufferPlay(gone, true);
        EXPECT_EQ(plat::SoundBufferStatus(gone), 0u);
        EXPECT_EQ(plat::SoundBufferDuplicate(gone), 0);
        EXPECT_FALSE(plat::SoundBufferWrite(gone, bytes.data(), 1));
        plat::SoundBufferRelease(gone);
    }
    EXPECT_EQ(plat::SoundBufferCount(), 0);
}

TEST_F(SoundMixerTest, TheVirtualDeviceFollowsTheClock) {
    // Under the Virtual back end, playback follows the virtual clock instead of AudioMix calls.
    plat::AudioSetBackend(plat::AudioBackend::Virtual);
    ASSERT_TRUE(plat::AudioOpen());
    const plat::SoundBuffer buf = Constant({1, 22050, 16}, 22050, 100, 100); // one second
    plat::SoundBufferPlay(buf, false);
    plat::AdvanceVirtualClock(500);
    const uint32_t half = plat::SoundBufferGetPosition(buf);
    // 500 ms of 2-byte frames at 22,050 Hz is 22,050 bytes; up to 200 more allows for overshoot.
    EXPECT_GE(half, 22050u); // 500 ms of 2-byte frames
    EXPECT_LE(half, 22050u + 200);
    plat::AdvanceVirtualClock(600);
    // 1100 ms passes the one-second length, so the buffer has stopped.
    EXPECT_EQ(plat::SoundBufferStatus(buf), 0u);

    // A clock set back (a new test run) only restarts the count.
    plat::SoundBufferPlay(buf, false);
    plat::UseVirtualClock(true, 0);
    // Restarting the clock from 0 does not end the buffer that is playing.
    EXPECT_EQ(plat::SoundBufferStatus(buf), plat::kSoundPlaying);
}

TEST(SoundOffTest, NoBackEndMeansNoBuffers) {
    plat::AudioSetBackend(plat::AudioBackend::Off);
    // With the back end Off, opening fails and no buffer can be made.
    EXPECT_FALSE(plat::AudioOpen());
    EXPECT_FALSE(plat::AudioIsOpen());
    EXPECT_EQ(plat::SoundBufferCreate({1, 22050, 16}, 100), 0);
    plat::AudioSetBackend(plat::AudioBackend::Auto);
}

} // namespace
