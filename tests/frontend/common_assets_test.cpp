// The common assets: the bank's base reaches the common sounds, a missing bank stays silent instead of
// playing another bank's sounds, and freeing returns the memory and sounds taken.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/common_sound.h"
#include "engine/memory_arena.h"
#include "engine/sound_manager.h"
#include "frontend/common_assets.h"
#include "platform/sound.h"
#include "temp_dir.h"

namespace {

const std::string kGameDir = std::string(MJ_BINARY_DIR) + "/game/";

class CommonAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kGameDir + kCommonSoundFile)) GTEST_SKIP() << "the data set is not built";
        plat::AudioSetBackend(plat::AudioBackend::Virtual);
        ASSERT_EQ(SoundInit(nullptr), 1);
        ASSERT_EQ(MemoryInit(), 1);
    }
    void TearDown() override {
        SoundShutdown();
        MemoryRelease();
        plat::AudioSetBackend(plat::AudioBackend::Auto);
    }
    TempDir empty_;
};

TEST_F(CommonAssetsTest, AMissingBankIsSilentAndNeverPlaysAnotherBanksSounds) {
    // Another bank sits at the low indexes a base of -1 would reach.
    const int other = SoundLoadArchive((kGameDir + kCommonSoundFile).c_str());
    ASSERT_EQ(other, 0);
    const int loaded = SoundCount();

    CommonAssetsLoad(empty_.path());
    EXPECT_EQ(g_commonAssets.soundBase, -1);
    EXPECT_EQ(CommonSoundBase(), -1);
    for (int i = 0; i < kCommonSoundCount; ++i) {
        CommonSoundPlay(static_cast<CommonSound>(i), 0, 0);
        EXPECT_EQ(CommonSoundIsPlaying(static_cast<CommonSound>(i)), 0) << i;
    }
    for (int s = 0; s < loaded; ++s)
        EXPECT_EQ(SoundIsPlaying(s), 0) << "another bank's sound " << s;
    CommonAssetsFree();
    EXPECT_EQ(SoundCount(), loaded) << "the other bank stays loaded";
}

TEST_F(CommonAssetsTest, TheBankPlaysByIndexAndFreeingReturnsWhatWasTaken) {
    const uint32_t memoryBefore = MemoryUsed();
    SoundLoadArchive((kGameDir + kCommonSoundFile).c_str()); // something loaded before the common bank
    const int before = SoundCount();

    CommonAssetsLoad(kGameDir);
    ASSERT_EQ(g_commonAssets.soundBase, before);
    EXPECT_EQ(SoundCount(), before + kCommonSoundCount);
    CommonSoundPlay(CommonSound::kClick, 0, 0);
    EXPECT_NE(SoundIsPlaying(before + 3), 0);
    EXPECT_EQ(SoundIsPlaying(3), 0);
    for (int t = 0; t < kGlyphTables; ++t)
        EXPECT_LE(g_commonAssets.glyphs[t].count, kGlyphTableMax);

    CommonAssetsFree();
    EXPECT_EQ(SoundCount(), before);
    EXPECT_EQ(CommonSoundBase(), -1);
    EXPECT_EQ(MemoryUsed(), memoryBefore);
    CommonSoundPlay(CommonSound::kClick, 0, 0); // after freeing: nothing, and nothing of what now lies at those indexes
    EXPECT_EQ(SoundIsPlaying(3), 0);
}

} // namespace
