// Without a usable sound device the program says so in one line and runs silent; the sound
// libraries' own error printing stays off the terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/sound.h"

namespace {

TEST(AudioFallbackTest, NoDeviceIsToldInOneLineAndTakesTheSilentPath) {
    // ALSA asked for a device that exists nowhere: the library would print its configuration errors.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "mj_no_such_device", 1);
    plat::AudioSetBackend(plat::AudioBackend::Device);
    testing::internal::CaptureStderr();
    const bool opened = plat::AudioOpen();
    const std::string err = testing::internal::GetCapturedStderr();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("AUDIODEV");
    EXPECT_FALSE(opened);
    EXPECT_FALSE(plat::AudioIsOpen());
    EXPECT_EQ(plat::AudioActiveBackend(), plat::AudioBackend::Off);
    EXPECT_EQ(plat::SoundBufferCreate({1, 22050, 16}, 64), 0) << "silent: no buffer can be made";
    EXPECT_EQ(err, "no sound device could be opened: the game runs without sound\n");

    // Sound switched off says nothing at all.
    plat::AudioSetBackend(plat::AudioBackend::Off);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(plat::AudioOpen());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    plat::AudioSetBackend(plat::AudioBackend::Auto);
}

} // namespace
