// Loading and saving the settings file: byte-exact round trips, damaged files, failed saves.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>

#include "frontend/host_file.h"
#include "frontend/settings.h"
#include "frontend/settings_file.h"
#include "temp_dir.h"

namespace {

using plat::SetWriteFaultHook;
using plat::WriteStep;

// Writes eight tag bytes, then the length as four little-endian bytes. For example, 10344 (0x2868)
// becomes 68 28 00 00.
void Append(std::vector<uint8_t> &out, const char *tag, uint32_t length) {
    out.insert(out.end(), tag, tag + 8);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(length >> (8 * i)));
}

// bytes below the full size lets a case cut the record short.
void AppendRecord(std::vector<uint8_t> &out, const Settings &s, size_t bytes = sizeof(Settings)) {
    auto *p = reinterpret_cast<const uint8_t *>(&s);
    out.insert(out.end(), p, p + bytes);
}

// A valid record whose reserved and padding bytes, ranking name tails and save slots hold random bytes.
Settings NoisyRecord(uint32_t seed) {
    // A fixed seed gives the same noise on every run.
    std::mt19937 rng(seed);
    Settings s;
    auto *bytes = reinterpret_cast<uint8_t *>(&s);
    for (size_t i = 0; i < sizeof s; ++i)
        bytes[i] = static_cast<uint8_t>(rng());
    // The checked fields get in-range values, so no clamp on load alters them and the round trip
    // can compare every byte.
    s.ruleSet = 0;
    s.baseStake = 2500;
    s.stakePerPoint = 300;
    s.minPoints = 4;
    s.role[0] = 13, s.role[1] = 1, s.role[2] = 2, s.role[3] = 0;
    s.effectsVolume = 3, s.musicVolume = 0, s.playSpeed = 7;
    for (RankingTable &column : s.ranking) {
        // Only each name's last byte is zeroed, so every name stays terminated while the bytes
        // before it stay random.
        for (auto &name : column.name)
            name[kRankingNameBytes - 1] = 0;
    }
    return s;
}

// A default record marked only by its unlock points, so a case can tell which record was loaded.
Settings Marked(int32_t unlockPoints) {
    Settings s{};
    SettingsRecordDefault(s);
    s.unlockPoints = unlockPoints;
    return s;
}

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsSetDirectory(dir_.path());
        SetWriteFaultHook(nullptr);
    }
    void TearDown() override { SetWriteFaultHook(nullptr); }
    std::string FilePath() const { return dir_.path() + kSettingsFileName; }
    // Counts regular files only. A temporary file left behind by a save would raise it above 1.
    size_t FilesInDir() const {
        size_t n = 0;
        for (auto &e : std::filesystem::directory_iterator(dir_.path()))
            n += e.is_regular_file();
        return n;
    }
    TempDir dir_;
};

TEST_F(SettingsFileTest, LoadThenSaveIsByteExact) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        Settings noisy = NoisyRecord(seed);
        std::vector<uint8_t> file = SettingsSerialize(noisy);
        WriteBytes(FilePath(), file);

        SettingsLoad();
        // The whole struct is compared, padding included, because the noisy record's padding is
        // random as well.
        EXPECT_EQ(std::memcmp(&g_settings, &noisy, sizeof noisy), 0);
        ASSERT_EQ(SettingsSave(), 1);
        EXPECT_EQ(ReadBytes(FilePath()), file) << "seed " << seed;
    }
}

TEST_F(SettingsFileTest, FirstSaveWritesDefaultsThatLoadBackEqual) {
    SettingsLoad();
    Settings defaults = g_settings;
    ASSERT_EQ(SettingsSave(), 1);
    EXPECT_EQ(ReadBytes(FilePath()).size(), kSettingsFileBytes);
    // Zeroing first proves the second load sets every byte again.
    std::memset(&g_settings, 0, sizeof g_settings);
    SettingsLoad();
    EXPECT_EQ(std::memcmp(&g_settings, &defaults, sizeof defaults), 0);
    EXPECT_EQ(FilesInDir(), 1u); // no temporary file left behind
}

// Each file ends with a usable record: the file's (unlock points 777 or, for a later chunk, 888) or the
// defaults (0).
TEST_F(SettingsFileTest, DamagedAndUnusualFilesLoadToAUsableRecord) {
    struct Case {
        const char *what;
        bool write;
        std::vector<uint8_t> bytes;
        int32_t unlockPoints;
    };
    // a and b are the defaults apart from unlock points 777 and 888.
    const Settings a = Marked(777), b = Marked(888);
    auto magic = [] { return std::vector<uint8_t>{'H', 'O', 'V', 'M', 'J', 'P', '0', '7'}; };
    std::vector<Case> cases;
    cases.push_back({"missing file", false, {}, 0});
    cases.push_back({"empty file", true, {}, 0});
    {
        auto f = SettingsSerialize(a);
        // Changes the last of the eight magic bytes.
        f[7] = '8';
        cases.push_back({"wrong magic", true, f, 0});
    }
    cases.push_back({"magic only", true, magic(), 0});
    {
        auto f = magic();
        f.insert(f.end(), {'S', 'E', 'T', 'T'});
        cases.push_back({"cut inside a chunk header", true, f, 0});
    }
    {
        auto f = magic();
        Append(f, "EXTRA___", 5);
        f.insert(f.end(), {1, 2, 3, 4, 5});
        Append(f, "SETTING ", 10344);
        AppendRecord(f, a);
        cases.push_back({"unknown chunk first, no FILE_END", true, f, 777});
    }
    // For every one of these length fields, the record taken is b's (888), never a's.
    for (uint32_t length : {0u, 5u, 20000u, 0xFFFFFFFFu}) {
        auto f = magic();
        Append(f, "SETTING ", length);
        AppendRecord(f, a);
        Append(f, "SETTING ", 10344); // found only when the first took exactly the record's size
        AppendRecord(f, b);
        Append(f, "FILE_END", 0);
        cases.push_back({"record length field not 10344", true, f, 888});
    }
    {
        auto f = magic();
        Append(f, "SETTING ", 10344);
        // Only 5000 of the 10344 bytes follow the header, so no record is taken and the defaults
        // load.
        AppendRecord(f, a, 5000);
        cases.push_back({"short record", true, f, 0});
    }
    {
        auto f = magic();
        Append(f, "SETTING ", 10344);
        AppendRecord(f, a);
        Append(f, "SETTING ", 10344);
        // b is one byte short, so a's whole record, read earlier, stays.
        AppendRecord(f, b, sizeof b - 1);
        cases.push_back({"whole record, then a short one", true, f, 777});
    }
    // The file holds 12 + 10344 = 10356 bytes after the junk header. Skipping 10345 leaves 11, too
    // few for a 12-byte header, and the two large lengths run far past the end. Either way the
    // record is lost and the defaults load.
    for (uint32_t length : {0xFFFFFFF0u, 0x80000000u, 10345u}) {
        auto f = magic();
        Append(f, "JUNKJUNK", length);
        Append(f, "SETTING ", 10344);
        AppendRecord(f, a);
        cases.push_back({"absurd unknown-chunk length before the record", true, f, 0});
    }
    {
        auto f = magic();
        Append(f, "SETTING ", 10344);
        AppendRecord(f, a);
        // A length running past the end after a whole record does not discard that record.
        Append(f, "JUNKJUNK", 0xFFFFFFF0u);
        cases.push_back({"absurd length after the record", true, f, 777});
    }
    {
        // A serialized file already ends with its FILE_END chunk, so b's chunk comes after it.
        auto f = SettingsSerialize(a);
        Append(f, "SETTING ", 10344);
        AppendRecord(f, b);
        cases.push_back({"chunks after FILE_END are not read", true, f, 777});
    }
    {
        auto f = magic();
        // 100000 empty headers, 1,200,000 bytes, come before the record, and the case expects the
        // defaults.
        for (int i = 0; i < 100000; ++i)
            Append(f, "EMPTYONE", 0);
        Append(f, "SETTING ", 10344);
        AppendRecord(f, a);
        cases.push_back({"endless empty chunks", true, f, 0});
    }

    for (const Case &c : cases) {
        std::filesystem::remove(FilePath());
        if (c.write) WriteBytes(FilePath(), c.bytes);
        // Any field the load leaves unset shows as 0xEE and fails the checks below.
        std::memset(&g_settings, 0xEE, sizeof g_settings);
        // Zeroed so the loop below shows that every load, even one falling back to the defaults,
        // sets each flag to 1.
        std::memset(g_roleAvailability, 0, sizeof g_roleAvailability);
        SettingsLoad();
        EXPECT_EQ(g_settings.unlockPoints, c.unlockPoints) << c.what;
        // Both marked records share these values with the defaults, so they hold whichever record
        // loaded.
        EXPECT_EQ(g_settings.ruleSet, 1) << c.what;
        EXPECT_EQ(g_settings.stakePerPoint, 200) << c.what;
        EXPECT_STREQ(g_settings.ranking[0].name[0], "HOV") << c.what;
        for (uint8_t flag : g_roleAvailability)
            EXPECT_EQ(flag, 1) << c.what;
    }
}

TEST_F(SettingsFileTest, OutOfRangeValuesInTheFileAreClamped) {
    Settings s = Marked(5);
    s.stakePerPoint = 0; // would divide by zero in the luck assist
    s.playSpeed = 40;
    s.role[1] = 99;
    WriteBytes(FilePath(), SettingsSerialize(s));
    SettingsLoad();
    EXPECT_EQ(g_settings.unlockPoints, 5);
    EXPECT_EQ(g_settings.stakePerPoint, 200);
    // Clamped from 40 to 9, while role 99 becomes 8 and stake 0 becomes 200.
    EXPECT_EQ(g_settings.playSpeed, 9);
    EXPECT_EQ(g_settings.role[1], 8);
}

// A global, because FailAt is a plain function and takes no state.
WriteStep g_failAt;
// The hook returns true to let a step go ahead and false to fail it.
bool FailAt(WriteStep step) { return step != g_failAt; }

TEST_F(SettingsFileTest, AFailedSaveKeepsTheOldFileAndReportsFailure) {
    const std::vector<uint8_t> old = SettingsSerialize(NoisyRecord(9));
    for (WriteStep step : {WriteStep::kCreate, WriteStep::kWrite, WriteStep::kSync, WriteStep::kRename}) {
        WriteBytes(FilePath(), old);
        SettingsLoad();
        // Changes made after the load must not reach the disk when the save fails.
        g_settings.unlockPoints = 123456;
        g_settings.saveSlot[3].bytes[0] = 1;
        g_failAt = step;
        SetWriteFaultHook(FailAt);
        EXPECT_EQ(SettingsSave(), 0) << static_cast<int>(step);
        SetWriteFaultHook(nullptr);
        EXPECT_EQ(ReadBytes(FilePath()), old) << static_cast<int>(step);
        // A failed save must also remove its temporary file.
        EXPECT_EQ(FilesInDir(), 1u) << "temporary file left, step " << static_cast<int>(step);
    }
    // The next save goes through.
    EXPECT_EQ(SettingsSave(), 1);
    SettingsLoad();
    // The change made in the loop's last pass is still in g_settings, and this save writes it.
    EXPECT_EQ(g_settings.unlockPoints, 123456);
}

TEST_F(SettingsFileTest, ADirectoryThatCannotBeWrittenReportsFailure) {
    // A plain file where the directory should be refuses even the super-user.
    WriteBytes(dir_.path() + "blocker", {1});
    // A path through a regular file cannot be a directory, so the save fails.
    SettingsSetDirectory(dir_.path() + "blocker/");
    SettingsLoad();
    EXPECT_EQ(SettingsSave(), 0);
    SettingsSetDirectory(dir_.path() + "missing/");
    EXPECT_EQ(SettingsSave(), 0);
}

// _exit ends the child at once, without returning to the save. Exit code 9 tells the parent that
// the rename step was reached.
bool DieBeforeRename(WriteStep step) {
    if (step == WriteStep::kRename) _exit(9);
    return true;
}

// Saves in a child process with the hook set; the child's exit code, or -1 when it did not exit.
int SaveInChild(plat::WriteFaultHook hook) {
    // The child works on its own copy of g_settings. Its _exit skips the child's destructors,
    // including its copy of the fixture's TempDir.
    pid_t child = fork();
    if (child == 0) {
        SetWriteFaultHook(hook);
        SettingsSave();
        _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST_F(SettingsFileTest, AProcessKilledBetweenWriteAndRenameLeavesTheOldFile) {
    const std::vector<uint8_t> old = SettingsSerialize(NoisyRecord(4));
    WriteBytes(FilePath(), old);
    SettingsLoad();
    g_settings.unlockPoints = 42;
    // Exit code 9 shows the child was stopped at the rename.
    EXPECT_EQ(SaveInChild(DieBeforeRename), 9);
    EXPECT_EQ(ReadBytes(FilePath()), old);
    SettingsLoad(); // the stray temporary file is no settings file
    // Skips the 20-byte header (8 magic, 8 tag, 4 length) to compare against the record bytes
    // alone.
    EXPECT_EQ(std::memcmp(&g_settings, old.data() + 20, sizeof g_settings), 0);
}

TEST_F(SettingsFileTest, AFailedSaveSaysWhichFileAndWhyInOneLine) {
    struct Case {
        const char *name;
        std::string dir;
        const char *reason;
    };
    // A plain file where the directory should be refuses even the super-user.
    WriteBytes(dir_.path() + "blocker", {1});
    const Case cases[] = {
        {"directory is a file", dir_.path() + "blocker/", "Not a directory"},
        {"directory missing", dir_.path() + "missing/", "No such file or directory"},
    };
    for (const Case &c : cases) {
        SettingsSetDirectory(c.dir);
        testing::internal::CaptureStderr();
        EXPECT_EQ(SettingsSave(), 0) << c.name;
        const std::string err = testing::internal::GetCapturedStderr();
        // Exactly one line is expected on stderr.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << ": " << err;
        EXPECT_NE(err.find(c.dir + kSettingsFileName), std::string::npos) << c.name << ": " << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.name << ": " << err;
    }
    // A save that works says nothing.
    SettingsSetDirectory(dir_.path());
    testing::internal::CaptureStderr();
    EXPECT_EQ(SettingsSave(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The host file is written first: die before the second rename, the settings file's.
bool DieBeforeSecondRename(WriteStep step) {
    // The counter lives in the child's copy and starts at 0, because the parent never calls this
    // hook.
    static int renames = 0;
    if (step == WriteStep::kRename && ++renames == 2) _exit(9);
    return true;
}

TEST_F(SettingsFileTest, ATemporaryFileLeftByAKilledSaveGoesAtTheNextSave) {
    // The temporary name for the settings path. The test relies on the save using this same name.
    const std::string stale = plat::WriteFileTemporary(FilePath());
    ASSERT_EQ(SaveInChild(DieBeforeSecondRename), 9);
    ASSERT_TRUE(std::filesystem::exists(stale)) << "the killed save left its temporary file";
    g_settings.unlockPoints = 77;
    EXPECT_EQ(SettingsSave(), 1);
    // The next successful save removes the stale file.
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_EQ(FilesInDir(), 1u);
    SettingsLoad();
    EXPECT_EQ(g_settings.unlockPoints, 77);
}

} // namespace
