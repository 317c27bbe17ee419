// The common sound bank the data set generator writes, read back through the game's loader.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/sound_manager.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "resources/common_sounds.h"

namespace {

TEST(CommonSoundBankTest, HoldsSixteenShortSounds) {
    const std::string path = std::string(MJ_BINARY_DIR) + "/game/menu/snd_all.rom";
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " is made by the gamedata build step";
    plat::UseVirtualClock(true, 0);
    plat::AudioSetBackend(plat::AudioBackend::Virtual);
    ASSERT_EQ(SoundInit(nullptr), 1);
    ASSERT_EQ(SoundLoadArchive(path.c_str()), 0);
    EXPECT_EQ(SoundCount(), kCommonSoundCount);
    for (int i = 0; i < SoundCount(); ++i) {
        SCOPED_TRACE(i);
        const uint32_t bytes = plat::SoundBufferBytes(SoundBufferOf(i));
        EXPECT_GT(bytes, 22050u * 2 / 100); // at least 10 ms of 22,050 Hz 16-bit mono
        EXPECT_LT(bytes, 22050u * 2 * 2);   // at most two seconds: these are clicks and cues
        SoundPlay(i, 0);
        plat::AdvanceVirtualClock(2000);
        EXPECT_EQ(SoundIsPlaying(i), 0);
    }
    SoundShutdown();
    plat::AudioSetBackend(plat::AudioBackend::Auto);
}

} // namespace
