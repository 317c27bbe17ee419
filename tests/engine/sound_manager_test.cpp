// The sound manager on the virtual audio device: loading, playing, overlapping voices, marks,
// volumes and bad files.
#include "engine/sound_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/common_sound.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "tests/platform/scratch_directory.h"
#include "tools/writers/byte_writer.h"
#include "tools/writers/sound_archive_writer.h"
#include "tools/writers/wav_writer.h"

namespace {

namespace fs = std::filesystem;

// A 16-bit mono sound of `ms` milliseconds holding one value throughout (easy to find in a mix).
mjw::WavSound Level(int ms, int16_t value = 8000, int rate = 22050) {
    // The sample count is rate times milliseconds over 1000: 100 ms at 22,050 Hz gives 2205
    // samples.
    return mjw::WavFrom16(std::vector<int16_t>(static_cast<size_t>(rate) * ms / 1000, value), rate);
}

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The virtual clock starts at 1000 ms and the virtual device plays in step with it, so
        // playback advances as the test moves the clock.
        plat::UseVirtualClock(true, 1000);
        plat::AudioSetBackend(plat::AudioBackend::Virtual);
        ASSERT_EQ(SoundInit(nullptr), 1);
        // The first level is for sounds and the second for music; 9 maps to volume 0, the loudest
        // entry of the table used later.
        SoundSetLevels(9, 9);
        // A base of -1 means there is no common bank, so common-sound calls reach nothing until a
        // test sets a base.
        CommonSoundSetBase(-1);
        ASSERT_TRUE(scratch_.ok());
    }
    void TearDown() override {
        SoundShutdown();
        CommonSoundSetBase(-1);
        plat::AudioSetBackend(plat::AudioBackend::Auto);
    }
    std::string Save(const std::string &name, const std::vector<uint8_t> &bytes) {
        const std::string path = (dir_ / name).string();
        EXPECT_TRUE(mjw::SaveFile(path, bytes));
        return path;
    }
    std::string Archive(const std::string &name, int sounds, int ms = 100) {
        return Save(name, mjw::SoundArchiveBytes(std::vector<mjw::WavSound>(static_cast<size_t>(sounds), Level(ms))));
    }
    // The position is the byte cursor of the buffer behind a sound index; these 16-bit mono sounds
    // use 2 bytes per frame.
    static uint32_t Position(int index) { return plat::SoundBufferGetPosition(SoundBufferOf(index)); }

    plattest::ScratchDirectory scratch_{"mjsound"};
    const fs::path dir_ = scratch_.path();
};

TEST_F(SoundManagerTest, OneShotPlaysForItsLengthAndEndsBackAtTheStart) {
    // The return value is the index of the archive's first sound, which is 0 in an empty manager.
    const int first = SoundLoadArchive(Archive("a.rom", 1).c_str()); // 100 ms
    ASSERT_EQ(first, 0);
    SoundPlay(0, 0);
    EXPECT_EQ(SoundIsPlaying(0), 1);
    plat::AdvanceVirtualClock(50);
    EXPECT_EQ(SoundIsPlaying(0), 1);
    EXPECT_GT(Position(0), 0u);
    // 110 ms in total passes the 100 ms length, so the one-shot has stopped and its cursor is
    // rewound.
    plat::AdvanceVirtualClock(60);
    EXPECT_EQ(SoundIsPlaying(0), 0);
    EXPECT_EQ(Position(0), 0u);

    // A wait-while-playing loop that only sleeps ends.
    SoundPlay(0, 0);
    int passes = 0;
    while (SoundIsPlaying(0) && passes < 1000) {
        // The loop ends within about ten 10 ms sleeps, which shows that sleeping moves playback
        // on; the limit of 1000 passes bounds the loop if playback never ends.
        plat::SleepMs(10);
        ++passes;
    }
    EXPECT_LT(passes, 12);
}

TEST_F(SoundManagerTest, LoopStopRestartPauseAndResume) {
    ASSERT_EQ(SoundLoadArchive(Archive("a.rom", 1, 200).c_str()), 0);
    const plat::SoundBuffer buf = SoundBufferOf(0);

    SoundPlay(0, 1);
    plat::AdvanceVirtualClock(1000);
    // After 1000 ms the 200 ms looping sound is still playing with its loop flag set.
    EXPECT_EQ(plat::SoundBufferStatus(buf), plat::kSoundPlaying | plat::kSoundLooping);

    SoundStop(0);
    EXPECT_EQ(SoundIsPlaying(0), 0);
    EXPECT_EQ(Position(0), 0u);

    // Restart from the middle: back to the start, still one voice.
    SoundPlay(0, 0);
    plat::AdvanceVirtualClock(100);
    const int buffers = plat::SoundBufferCount();
    SoundRestart(0, 0);
    EXPECT_EQ(SoundIsPlaying(0), 1);
    // 22050 * 2 / 100 is 441 bytes, which is 10 ms of 2-byte frames at 22,050 Hz.
    EXPECT_LT(Position(0), 22050u * 2 / 100); // within 10 ms of the start
    // Restart reuses the sound's own buffer, so no duplicate is made.
    EXPECT_EQ(plat::SoundBufferCount(), buffers);

    // Pause remembers the place and rewinds; resume carries on from it.
    plat::AdvanceVirtualClock(80);
    // Pausing 80 ms into playback stores the place, while the buffer itself shows as stopped at 0.
    SoundPause(0);
    EXPECT_EQ(SoundIsPlaying(0), 0);
    EXPECT_EQ(Position(0), 0u);
    plat::AdvanceVirtualClock(500);
    SoundResume(0, 0);
    EXPECT_EQ(SoundIsPlaying(0), 1);
    const uint32_t at = Position(0);
    // Resume should continue from about 80 ms: 22050 * 2 * 80 / 1000 = 3528 bytes up to 22050 * 2
    // * 95 / 1000 = 4189.
    EXPECT_GE(at, 22050u * 2 * 80 / 1000);
    EXPECT_LE(at, 22050u * 2 * 95 / 1000);
    plat::AdvanceVirtualClock(130);
    // From 80 ms, 120 ms of the 200 ms sound remain, so 130 ms finishes it; a replay from 0 would
    // still be playing.
    EXPECT_EQ(SoundIsPlaying(0), 0); // the rest of the sound, not all of it again
}

TEST_F(SoundManagerTest, OverlappingPlaysUseTheEightDuplicateVoices) {
    ASSERT_EQ(SoundLoadArchive(Archive("a.rom", 2, 300).c_str()), 0);
    const int loaded = plat::SoundBufferCount();
    // The first play uses the sound's own buffer, the next eight each make a duplicate, and the
    // last three find no voice left.
    for (int i = 0; i < 12; ++i)
        SoundPlay(0, 0);
    // The sound itself and eight duplicates play; further plays are refused.
    EXPECT_EQ(plat::SoundBufferCount(), loaded + kSoundDuplicates);

    // The duplicates are shared: another sound cannot overlap itself now.
    SoundPlay(1, 0);
    // The first play of sound 1 takes its own buffer; the second would need a duplicate, and none
    // is free.
    SoundPlay(1, 0);
    EXPECT_EQ(plat::SoundBufferCount(), loaded + kSoundDuplicates);

    // Finished duplicates are released when a voice is next needed.
    plat::AdvanceVirtualClock(400);
    // After 400 ms every 300 ms voice is done; the first play retakes the own buffer, and the
    // second releases the finished duplicates and makes one, leaving loaded + 1.
    SoundPlay(0, 0);
    SoundPlay(0, 0);
    EXPECT_EQ(plat::SoundBufferCount(), loaded + 1);

    SoundStopAll();
    EXPECT_EQ(SoundIsPlaying(0), 0);
    EXPECT_EQ(SoundIsPlaying(1), 0);
}

TEST_F(SoundManagerTest, MarksReleaseExactlyTheSoundsLoadedAfterThem) {
    const int outer = SoundMark();
    ASSERT_EQ(SoundLoadArchive(Archive("three.rom", 3).c_str()), 0);
    const int inner = SoundMark();
    EXPECT_NE(inner, outer);
    // The second archive starts at index 3, after the three sounds loaded before it.
    ASSERT_EQ(SoundLoadArchive(Archive("twelve.rom", 12).c_str()), 3);
    EXPECT_EQ(SoundCount(), 15);
    SoundPlay(14, 1);

    // Releasing the inner mark unloads indexes 3 to 14, which also stops the looping sound 14.
    SoundRelease(inner);
    EXPECT_EQ(SoundCount(), 3);
    EXPECT_EQ(plat::SoundBufferCount(), 3);
    EXPECT_EQ(SoundIsPlaying(14), 0);
    EXPECT_EQ(SoundLoadWav(Save("one.wav", mjw::WavBytes(Level(10))).c_str()), 3); // index reused

    for (int bad : {-1, kSoundMarks, inner})
        SoundRelease(bad); // ignored
    EXPECT_EQ(SoundCount(), 4);

    // Releasing outer unloads everything loaded after it, including the wave at index 3, and frees
    // every buffer.
    SoundRelease(outer);
    EXPECT_EQ(SoundCount(), 0);
    EXPECT_EQ(plat::SoundBufferCount(), 0);

    // With no marks held, marks are handed out from 0 up to kSoundMarks - 1; the next call returns
    // -1, and releasing -1 does nothing.
    std::vector<int> marks;
    for (int i = 0; i < kSoundMarks; ++i)
        marks.push_back(SoundMark());
    EXPECT_EQ(marks.front(), 0);
    EXPECT_EQ(marks.back(), kSoundMarks - 1);
    EXPECT_EQ(SoundMark(), -1);
    SoundRelease(-1);
}

TEST_F(SoundManagerTest, MarkReleasedOutOfOrderNeverRaisesTheCount) {
    ASSERT_EQ(SoundLoadArchive(Archive("two.rom", 2).c_str()), 0);
    const int early = SoundMark();
    ASSERT_EQ(SoundLoadArchive(Archive("three.rom", 3).c_str()), 2);
    const int late = SoundMark();
    // Releasing early cuts the count to 2; late was taken at a count of 5, and releasing it must
    // not bring those sounds back.
    SoundRelease(early);
    SoundRelease(late);
    EXPECT_EQ(SoundCount(), 2);
    // The next load goes to index 2, right after the count that early left.
    EXPECT_EQ(SoundLoadWav(Save("one.wav", mjw::WavBytes(Level(10))).c_str()), 2);
}

TEST_F(SoundManagerTest, LevelsBecomeVolumesAndGains) {
    ASSERT_EQ(SoundLoadArchive(Archive("a.rom", 1, 500).c_str()), 0);
    const plat::SoundBuffer buf = SoundBufferOf(0);
    // Volumes for levels 0 to 9 in hundredths of a decibel; level 0 is the silent value.
    const int32_t table[10] = {-10000, -2400, -2000, -1800, -1600, -1400, -1200, -800, -400, 0};
    // 16 stereo frames, with left and right interleaved.
    std::vector<int16_t> out(2 * 16);
    for (int level = 0; level <= 9; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(SoundLevelVolume(level), table[level]);

        SoundSetLevels(level, 9 - level);
        SoundPlay(0, 1);
        EXPECT_EQ(plat::SoundBufferGetVolume(buf), table[level]);
        plat::AudioMix(out.data(), 16);
        // Level 0 is silence; otherwise the gain is 10 to the power of volume / 2000, e.g. level 7
        // at -800 gives about 0.398, so the value 8000 mixes near 3185.
        const double gain = level == 0 ? 0.0 : std::pow(10.0, table[level] / 2000.0);
        // out[10] is the left sample of frame 5.
        EXPECT_NEAR(out[10], 8000 * gain, 2.0);
        EXPECT_EQ(out[10], out[11]); // mono reaches both sides
        SoundStop(0);

        // MusicPlay applies the music level, which here is 9 - level.
        MusicPlay(0, 0);
        EXPECT_EQ(plat::SoundBufferGetVolume(buf), table[9 - level]);
        // SoundSetVolume moves a playing sound to another level's volume.
        SoundSetVolume(0, level);
        EXPECT_EQ(plat::SoundBufferGetVolume(buf), table[level]);
        SoundStop(0);
    }
    for (int outside : {-3, 12})
        EXPECT_EQ(SoundLevelVolume(outside), table[outside < 0 ? 0 : 9]);
}

// A canonical header with one field changed.
std::vector<uint8_t> Damaged(size_t at, std::vector<uint8_t> bytes) {
    // Offsets follow the canonical 44-byte WAV header: RIFF tag at 0, format tag at 20, channel
    // count at 22, bits per sample at 34, data tag at 36, data size at 40.
    std::vector<uint8_t> w = mjw::WavBytes(Level(20));
    for (size_t i = 0; i < bytes.size(); ++i)
        w[at + i] = bytes[i];
    return w;
}

TEST_F(SoundManagerTest, UnusableSoundsLeaveTheirSlotEmptyButCounted) {
    struct Case {
        const char *what;
        std::vector<uint8_t> body;
    };
    const std::vector<Case> cases = {
        {"not RIFF", Damaged(0, {'R', 'I', 'F', 'X'})},
        {"not PCM", Damaged(20, {3, 0})},
        {"three channels", Damaged(22, {3, 0})},
        {"24 bits", Damaged(34, {24, 0})},
        {"no data tag", Damaged(36, {'l', 'i', 's', 't'})},
        {"more data than held", Damaged(40, {0xFF, 0xFF, 0, 0})},
        {"no samples", Damaged(40, {0, 0, 0, 0})},
        {"short header", std::vector<uint8_t>(20, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Reinitialising for each case makes each archive load from index 0.
        SoundShutdown();
        ASSERT_EQ(SoundInit(nullptr), 1);
        mjw::SoundArchiveBuilder b;
        // The damaged body goes in as a raw chunk between two good sounds.
        b.AddSound(Level(20)).AddChunk("WAVEDATA", c.body).AddSound(Level(30)).End();
        EXPECT_EQ(SoundLoadArchive(Save("bad.rom", b.Bytes()).c_str()), 0);
        // The bad sound still takes index 1, so the count is 3 and its buffer handle is 0.
        EXPECT_EQ(SoundCount(), 3);
        EXPECT_NE(SoundBufferOf(0), 0);
        EXPECT_EQ(SoundBufferOf(1), 0);
        EXPECT_NE(SoundBufferOf(2), 0);
        SoundPlay(1, 0); // an empty slot does nothing
        EXPECT_EQ(SoundIsPlaying(1), 0);

        // The same damage in a plain wave file loads nothing.
        EXPECT_EQ(SoundLoadWav(Save("bad.wav", c.body).c_str()), 3);
        EXPECT_EQ(SoundCount(), 3);
    }
}

TEST_F(SoundManagerTest, ArchiveLayouts) {
    // Unknown chunks are skipped; the sounds around them stay consecutive.
    mjw::SoundArchiveBuilder unknown;
    // The 37-byte unknown chunk is skipped, so the second sound becomes index 1.
    unknown.AddSound(Level(10)).AddChunk("COMMENTS", std::vector<uint8_t>(37, 'x')).AddSound(Level(10)).End();
    EXPECT_EQ(SoundLoadArchive(Save("unknown.rom", unknown.Bytes()).c_str()), 0);
    EXPECT_EQ(SoundCount(), 2);
    EXPECT_NE(SoundBufferOf(1), 0);

    // Without an end chunk the archive ends with the file; chunks after the end chunk are not read.
    mjw::SoundArchiveBuilder open;
    open.AddSound(Level(10)).AddSound(Level(10));
    // Two sounds without an end chunk load at indexes 2 and 3.
    EXPECT_EQ(SoundLoadArchive(Save("open.rom", open.Bytes()).c_str()), 2);
    EXPECT_EQ(SoundCount(), 4);
    mjw::SoundArchiveBuilder after;
    after.AddSound(Level(10)).End().AddSound(Level(10));
    // Only the sound before End loads, at index 4.
    EXPECT_EQ(SoundLoadArchive(Save("after.rom", after.Bytes()).c_str()), 4);
    EXPECT_EQ(SoundCount(), 5);

    // A sound cut short by the end of the file takes its slot empty; nothing past the file is read.
    std::vector<uint8_t> cut = mjw::SoundArchiveBytes({Level(10), Level(50)});
    cut.resize(cut.size() - 8 - 12 - 100);
    // Loading starts at 5: the whole sound fills 5, and the cut one leaves 6 empty but counted.
    EXPECT_EQ(SoundLoadArchive(Save("cut.rom", cut).c_str()), 5);
    EXPECT_EQ(SoundCount(), 7);
    EXPECT_NE(SoundBufferOf(5), 0);
    EXPECT_EQ(SoundBufferOf(6), 0);

    // A chunk header cut short ends the archive.
    std::vector<uint8_t> stub = mjw::SoundArchiveBytes({Level(10)});
    stub.resize(stub.size() - 5);
    // The intact sound loads at 7 and reading stops at the cut header, so the count is 8.
    EXPECT_EQ(SoundLoadArchive(Save("stub.rom", stub).c_str()), 7);
    EXPECT_EQ(SoundCount(), 8);

    // An unknown chunk longer than the file ends it too.
    mjw::SoundArchiveBuilder longer;
    longer.AddChunk("PADDING_", {1, 2, 3}, 4000).AddSound(Level(10));
    // The padding chunk declares 4000 bytes, more than the file holds, so reading stops before the
    // sound; the call still returns the next index, 8.
    EXPECT_EQ(SoundLoadArchive(Save("longer.rom", longer.Bytes()).c_str()), 8);
    EXPECT_EQ(SoundCount(), 8);
}

TEST_F(SoundManagerTest, MissingOrForeignFilesAndBadIndexes) {
    // A missing file, a changed header byte, a file too small for a header and a null path each
    // return -1 and load nothing.
    EXPECT_EQ(SoundLoadArchive((dir_ / "none.rom").string().c_str()), -1);
    std::vector<uint8_t> foreign = mjw::SoundArchiveBytes({Level(10)});
    foreign[7] = '2';
    EXPECT_EQ(SoundLoadArchive(Save("foreign.rom", foreign).c_str()), -1);
    EXPECT_EQ(SoundLoadArchive(Save("tiny.rom", {'H', 'O', 'V'}).c_str()), -1);
    EXPECT_EQ(SoundLoadArchive(nullptr), -1);
    EXPECT_EQ(SoundCount(), 0);
    // SoundLoadWav reports a missing file with the current count, 0, rather than -1.
    EXPECT_EQ(SoundLoadWav((dir_ / "none.wav").string().c_str()), 0);

    ASSERT_EQ(SoundLoadArchive(Archive("a.rom", 2).c_str()), 0);
    // A missing bank's -1 plus an offset, and indexes past the count, reach no sound.
    for (int index : {-1, -1 + 1 - 2, 2, 5000}) {
        SoundPlay(index, 1);
        MusicPlay(index, 1);
        SoundRestart(index, 0);
        SoundResume(index, 0);
        SoundSetVolume(index, 3);
        SoundPause(index);
        SoundStop(index);
        EXPECT_EQ(SoundIsPlaying(index), 0);
    }
    // None of the out-of-range calls started either loaded sound.
    EXPECT_EQ(SoundIsPlaying(0) + SoundIsPlaying(1), 0);
}

TEST_F(SoundManagerTest, DataPathsWithBackslashesAndOtherCaseOpen) {
    fs::create_directories(dir_ / "menu");
    Save("menu/snd.rom", mjw::SoundArchiveBytes({Level(10)}));
    // The name mixes a backslash and different letter case, yet the loader still finds
    // menu/snd.rom.
    const std::string path = dir_.string() + "/MENU\\Snd.ROM";
    EXPECT_EQ(SoundLoadArchive(path.c_str()), 0);
}

TEST_F(SoundManagerTest, CommonBankPlaysFromItsBaseOnly) {
    ASSERT_EQ(SoundLoadArchive(Archive("other.rom", 4).c_str()), 0);
    CommonSoundPlay(CommonSound::kClick); // no bank yet: the other bank's sound 3 stays quiet
    EXPECT_EQ(SoundIsPlaying(3), 0);

    // The common bank loads after four other sounds, so its base is 4.
    const int base = SoundLoadArchive(Archive("snd_all.rom", kCommonSoundCount, 300).c_str());
    CommonSoundSetBase(base);
    EXPECT_EQ(CommonSoundBase(), 4);
    CommonSoundPlay(CommonSound::kClick);
    // kClick plays the bank's sound 3, at base + 3.
    EXPECT_EQ(SoundIsPlaying(base + 3), 1);
    EXPECT_EQ(CommonSoundIsPlaying(CommonSound::kClick), 1);

    // Without restart a second play overlaps; with it the one voice starts again.
    const int buffers = plat::SoundBufferCount();
    CommonSoundPlay(CommonSound::kClick);
    // A second play of a sound that is already playing adds one duplicate buffer.
    EXPECT_EQ(plat::SoundBufferCount(), buffers + 1);
    plat::AdvanceVirtualClock(100);
    // This call leaves the sound's own buffer looping and back within 10 ms of its start.
    CommonSoundPlay(CommonSound::kClick, 1, 1);
    EXPECT_EQ(plat::SoundBufferStatus(SoundBufferOf(base + 3)), plat::kSoundPlaying | plat::kSoundLooping);
    EXPECT_LT(plat::SoundBufferGetPosition(SoundBufferOf(base + 3)), 22050u * 2 / 100);

    CommonSoundStop(CommonSound::kClick);
    EXPECT_EQ(CommonSoundIsPlaying(CommonSound::kClick), 0);
    for (int outside : {-1, kCommonSoundCount}) {
        // Values outside the enum's range play nothing and report not playing.
        CommonSoundPlay(static_cast<CommonSound>(outside));
        EXPECT_EQ(CommonSoundIsPlaying(static_cast<CommonSound>(outside)), 0);
    }
    // One past the bank's last sound is not played either.
    EXPECT_EQ(SoundIsPlaying(base + kCommonSoundCount), 0);

    CommonSoundSetBase(-1); // a missing bank
    // With the base at -1 the whoosh reaches no sound, not even index 0 of the other bank.
    CommonSoundPlay(CommonSound::kWhoosh);
    EXPECT_EQ(SoundIsPlaying(0), 0);
}

TEST(SoundManagerSilentTest, WithoutADeviceEverythingIsQuiet) {
    plat::AudioSetBackend(plat::AudioBackend::Off);
    // With the back end Off, SoundInit returns 0, yet every later call still returns quietly.
    EXPECT_EQ(SoundInit(nullptr), 0);
    const std::string path =
        (fs::path(::testing::TempDir()) / ("silent_" + std::to_string(::getpid()) + ".rom")).string();
    ASSERT_TRUE(mjw::SaveFile(path, mjw::SoundArchiveBytes({Level(10), Level(10)})));
    // Without a device nothing is read, and the call returns the current count, 0, even for a
    // missing file.
    EXPECT_EQ(SoundLoadArchive(path.c_str()), 0); // the count, nothing read
    EXPECT_EQ(SoundLoadArchive("no such archive.rom"), 0);
    EXPECT_EQ(SoundLoadWav(path.c_str()), 0);
    EXPECT_EQ(SoundCount(), 0);
    SoundPlay(0, 1);
    EXPECT_EQ(SoundIsPlaying(0), 0);
    const int mark = SoundMark();
    // Marks are still handed out without a device.
    EXPECT_GE(mark, 0);
    SoundRelease(mark);
    SoundShutdown();
    fs::remove(path);
    plat::AudioSetBackend(plat::AudioBackend::Auto);
}

} // namespace
