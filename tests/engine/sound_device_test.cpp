// The mixer on a real SDL audio device (SDL's silent "dummy" driver, so no sound card is needed): the
// audio thread mixes while the game thread plays, duplicates and releases buffers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/sound.h"

namespace {

TEST(SoundDeviceTest, BuffersPlayOutWhileTheAudioThreadMixes) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    plat::AudioSetBackend(plat::AudioBackend::Device);
    ASSERT_TRUE(plat::AudioOpen());
    if (plat::AudioActiveBackend() != plat::AudioBackend::Device) {
        plat::AudioClose();
        plat::AudioSetBackend(plat::AudioBackend::Auto);
        GTEST_SKIP() << "SDL has no audio driver here";
    }
    const std::vector<int16_t> samples(2205, 3000); // 100 ms at 22,050 Hz
    const plat::SoundBuffer shortOne = plat::SoundBufferCreate({1, 22050, 16}, 4410);
    ASSERT_NE(shortOne, 0);
    ASSERT_TRUE(plat::SoundBufferWrite(shortOne, samples.data(), 4410));
    plat::SoundBufferPlay(shortOne, false);

    // Meanwhile the game thread keeps changing the buffer table under the mixer.
    for (int round = 0; round < 200; ++round) {
        const plat::SoundBuffer b = plat::SoundBufferCreate({2, 44100, 16}, 4000);
        const plat::SoundBuffer d = plat::SoundBufferDuplicate(b);
        plat::SoundBufferPlay(b, true);
        plat::SoundBufferPlay(d, false);
        plat::SoundBufferSetVolume(d, -1200);
        plat::SoundBufferRelease(b);
        plat::SoundBufferRelease(d);
    }
    EXPECT_EQ(plat::SoundBufferCount(), 1);

    // The one-shot ends on its own (generously bounded: the device runs on the real clock).
    for (int waited = 0; waited < 5000 && plat::SoundBufferStatus(shortOne) != 0; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(plat::SoundBufferStatus(shortOne), 0u);
    EXPECT_EQ(plat::SoundBufferGetPosition(shortOne), 0u);

    plat::AudioClose();
    EXPECT_EQ(plat::SoundBufferCount(), 0);
    plat::AudioSetBackend(plat::AudioBackend::Auto);
}

} // namespace
