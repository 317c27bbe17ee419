// The built program run headless: it walks from the opening through the menus to the end, and the
// settings file it loads it saves back unchanged.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "frontend/settings.h"
#include "frontend/settings_file.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Runs the program in `dir` and returns its exit code (-1 when it did not exit normally).
int RunProgram(const std::string &dir) {
    const std::string program = std::string(MJ_BINARY_DIR) + "/bin/mahjong";
    pid_t child = fork();
    if (child == 0) {
        if (chdir(dir.c_str()) != 0) _exit(101);
        setenv("MJ_HEADLESS", "1", 1);
        setenv("MJ_SOUND", "0", 1);
        setenv("MJ_WATCHDOG_PASSES", "20000", 1); // a hang ends instead of blocking the suite
        setenv("MJ_LOCK_DIR", dir.c_str(), 1);
        // The menus wait for the player: the quit key sequence ends the run from the opening.
        setenv("MJ_INPUT_SCRIPT", (dir + "quit.txt").c_str(), 1);
        execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
        _exit(102);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

class ProgramWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path game = fs::path(MJ_BINARY_DIR) / "game";
        if (!fs::exists(fs::path(MJ_BINARY_DIR) / "bin/mahjong") || !fs::exists(game / "system/common.rom")) {
            GTEST_SKIP() << "the program or its data set is not built";
        }
        for (const char *sub : {"menu", "system", "demo", "music", "wav"})
            fs::create_directory_symlink(game / sub, fs::path(dir_.path()) / sub);
        std::FILE *script = std::fopen((dir_.path() + "quit.txt").c_str(), "w");
        ASSERT_NE(script, nullptr);
        std::fputs("wait 500\nkey z\nkey y\nkey q\nkey b\nkey u\nkey p\n", script);
        std::fclose(script);
    }
    std::string SettingsPath() const { return dir_.path() + kSettingsFileName; }
    TempDir dir_;
};

TEST_F(ProgramWalkTest, AFreshRunEndsWithExitCode3AndSavesDefaultsThatLoadBack) {
    ASSERT_EQ(RunProgram(dir_.path()), 3);
    std::vector<uint8_t> file = ReadBytes(SettingsPath());
    ASSERT_EQ(file.size(), kSettingsFileBytes);
    Settings loaded{};
    SettingsRecordDefault(loaded);
    ASSERT_TRUE(SettingsParse(file.data(), file.size(), loaded));
    EXPECT_EQ(SettingsSerialize(loaded), file) << "what was saved loads back equal";
    EXPECT_EQ(loaded.ruleSet, 1);
    EXPECT_EQ(loaded.baseStake, 500);
    EXPECT_EQ(ReadBytes(dir_.path() + "config/qorvanta2002/ravir2002.no").size(), 162u);
}

TEST_F(ProgramWalkTest, ASettingsFileComesBackByteForByte) {
    std::mt19937 rng(11);
    Settings s{};
    SettingsRecordDefault(s);
    for (SaveSlot &slot : s.saveSlot) {
        for (uint8_t &b : slot.bytes)
            b = static_cast<uint8_t>(rng());
    }
    s.reserved0 = 0x77;
    s.pad2[1] = 0x55;
    s.unlockPoints = 151;
    s.playSpeed = 4;
    const std::vector<uint8_t> file = SettingsSerialize(s);
    WriteBytes(SettingsPath(), file);
    ASSERT_EQ(RunProgram(dir_.path()), 3);
    EXPECT_EQ(ReadBytes(SettingsPath()), file);
}

} // namespace
