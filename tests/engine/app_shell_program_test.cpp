// Runs the built program headless, as a player's machine would start it, and checks how it ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine_test_support.h"
#include "platform/instance_lock.h"

namespace {
using Outcome = enginetest::ChildResult;

// Each test runs the built binary in a child process whose game directory is a fresh temporary
// one.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The game directory: start-up loads the fonts.
        ASSERT_TRUE(game_.ok());
        dir_ = game_.path();
        // MJ_BINARY_DIR must be defined when the test is built, and the executable is expected
        // under bin/mahjong there.
        program_ = std::string(MJ_BINARY_DIR) + "/bin/mahjong";
        ASSERT_EQ(access(program_.c_str(), X_OK), 0) << program_ << " is not built";
    }
    // Releases any lock this process took, such as the one in
    // SecondCopyEndsWithZeroAndSaysNothing, so it does not carry into the next test.
    void TearDown() override { plat::ReleaseInstanceLock(); }

    // Starts the program in the temporary directory (its game directory) with the given switches.
    Outcome Start(const std::vector<std::pair<std::string, std::string>> &env) {
        // The lambda's return value becomes the exit code only if exec never happens. After a
        // successful execl, the program's own exit code and stderr are what the Outcome holds.
        return enginetest::RunChild([&] {
            // 120 and 121 differ from the 0 and 3 the tests expect, so a failed chdir or exec
            // shows up as its own failure.
            if (chdir(dir_.c_str()) != 0) return 120;
            // The baseline switches keep the run headless and silent, and point the lock and the
            // XDG configuration directory at the temporary directory.
            setenv("MJ_HEADLESS", "1", 1);
            setenv("MJ_SOUND", "0", 1);
            setenv("MJ_LOCK_DIR", dir_.c_str(), 1);
            setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
            // The per-test pairs are set after the baseline with overwrite on, so they win. For
            // example, MJ_SOUND=1 in HeadlessRunsSayNothingAboutSound replaces the 0 set above.
            for (const auto &[name, value] : env)
                setenv(name.c_str(), value.c_str(), 1);
            // The program gets only argv[0], so every switch reaches it through the environment.
            execl(program_.c_str(), program_.c_str(), static_cast<char *>(nullptr));
            return 121;
        });
    }

    enginetest::GameDirectory game_{"mjprog"};
    std::string dir_;
    std::string program_;
};

TEST_F(ProgramTest, HeadlessRunWithWatchdogEndsWithThree) {
    // Thirty watchdog passes bound the run, and a run cut short this way is still expected to end
    // with 3.
    Outcome r = Start({{"MJ_WATCHDOG_PASSES", "30"}});
    EXPECT_EQ(r.exitCode, 3) << r.err;
}

TEST_F(ProgramTest, ScriptedCloseEndsWithThree) {
    std::string script = game_.Write("close.txt", "wait 500\nclose\n");
    Outcome r = Start({{"MJ_INPUT_SCRIPT", script}, {"MJ_WATCHDOG_PASSES", "100000"}});
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_EQ(r.err.find("watchdog"), std::string::npos) << r.err;
}

TEST_F(ProgramTest, HeadlessRunsSayNothingAboutSound) {
    // The virtual device (sound on) and no sound at all alike.
    for (const char *sound : {"1", "0"}) {
        Outcome r = Start({{"MJ_WATCHDOG_PASSES", "30"}, {"MJ_SOUND", sound}, {"MJ_SEED", "7"}});
        EXPECT_EQ(r.exitCode, 3) << r.err;
        for (const char *word : {"sound", "audio", "ALSA"})
            EXPECT_EQ(r.err.find(word), std::string::npos) << "MJ_SOUND=" << sound << ": " << r.err;
    }
}

TEST_F(ProgramTest, SecondCopyEndsWithZeroAndSaysNothing) {
    // This test holds the lock as a first copy would.
    ASSERT_EQ(plat::AcquireInstanceLock(dir_, "RUZED2_MUTE"), plat::InstanceLock::kAcquired);
    // The lock is already held by this test process, so the child must end at once with 0 and
    // write nothing.
    Outcome r = Start({{"MJ_WATCHDOG_PASSES", "30"}});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
}

TEST_F(ProgramTest, BadSwitchesAreReportedAndEndWithThree) {
    std::string script = game_.Write("bad.txt", "wait 10\njump 3\n");
    struct Case {
        std::vector<std::pair<std::string, std::string>> env;
        std::string message;
    } cases[] = {
        {{{"MJ_INPUT_SCRIPT", script}}, "start-up failed: " + script + ":2: unknown command 'jump'\n"},
        {{{"MJ_WATCHDOG_PASSES", "ten"}}, "start-up failed: MJ_WATCHDOG_PASSES=ten: expected a number of passes\n"},
        {{{"MJ_SEED", "12abc"}}, "start-up failed: MJ_SEED=12abc: expected a number 0..4294967295\n"},
        {{{"MJ_PRINT_RANKING", "yes"}}, "start-up failed: MJ_PRINT_RANKING=yes: expected 0 or 1\n"},
    };
    // Each bad switch must end start-up with 3 and exactly one stderr line naming the switch and
    // its value. The script fails on its second line because "wait 10" is accepted.
    for (const Case &c : cases) {
        Outcome r = Start(c.env);
        EXPECT_EQ(r.exitCode, 3);
        EXPECT_EQ(r.err, c.message);
    }
}
} // namespace
