// Runs the built program headless, as a player's machine would start it, and checks how it ends.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/instance_lock.h"

namespace {
struct Outcome {
    int exitCode;
    std::string err;
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/mjprogXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        // The game directory: start-up loads the fonts.
        ASSERT_EQ(mkdir((dir_ + "/system").c_str(), 0700), 0);
        for (const char *f : {"font_l24.rom", "font_e24.rom", "font_a24.rom"})
            std::fclose(std::fopen((dir_ + "/system/" + f).c_str(), "wb"));
        program_ = std::string(MJ_BINARY_DIR) + "/bin/mahjong";
        ASSERT_EQ(access(program_.c_str(), X_OK), 0) << program_ << " is not built";
    }
    void TearDown() override {
        plat::ReleaseInstanceLock();
        std::string cmd = "rm -rf " + dir_;
        [[maybe_unused]] int rc = std::system(cmd.c_str());
    }

    // Starts the program in the temporary directory (its game directory) with the given switches.
    Outcome Start(const std::vector<std::pair<std::string, std::string>> &env) {
        int fds[2];
        if (pipe(fds) != 0) return {-1, "pipe"};
        pid_t pid = fork();
        if (pid == 0) {
            dup2(fds[1], 2);
            close(fds[0]);
            close(fds[1]);
            if (chdir(dir_.c_str()) != 0) _exit(120);
            setenv("MJ_HEADLESS", "1", 1);
            setenv("MJ_SOUND", "0", 1);
            setenv("MJ_LOCK_DIR", dir_.c_str(), 1);
            setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
            for (const auto &[name, value] : env)
                setenv(name.c_str(), value.c_str(), 1);
            execl(program_.c_str(), program_.c_str(), static_cast<char *>(nullptr));
            _exit(121);
        }
        close(fds[1]);
        std::string err;
        char buf[4096];
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
            err.append(buf, static_cast<size_t>(n));
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
    }

    std::string dir_;
    std::string program_;
};

TEST_F(ProgramTest, HeadlessRunWithWatchdogEndsWithThree) {
    Outcome r = Start({{"MJ_WATCHDOG_PASSES", "30"}});
    EXPECT_EQ(r.exitCode, 3) << r.err;
}

TEST_F(ProgramTest, ScriptedCloseEndsWithThree) {
    std::string script = dir_ + "/close.txt";
    FILE *f = std::fopen(script.c_str(), "w");
    std::fputs("wait 500\nclose\n", f);
    std::fclose(f);
    Outcome r = Start({{"MJ_INPUT_SCRIPT", script}, {"MJ_WATCHDOG_PASSES", "100000"}});
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_EQ(r.err.find("watchdog"), std::string::npos) << r.err;
}

TEST_F(ProgramTest, SecondCopyEndsWithZeroAndSaysNothing) {
    // This test holds the lock as a first copy would.
    ASSERT_EQ(plat::AcquireInstanceLock(dir_, "RUZED2_MUTE"), plat::InstanceLock::kAcquired);
    Outcome r = Start({{"MJ_WATCHDOG_PASSES", "30"}});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
}

TEST_F(ProgramTest, BadSwitchesAreReportedAndEndWithThree) {
    std::string script = dir_ + "/bad.txt";
    FILE *f = std::fopen(script.c_str(), "w");
    std::fputs("wait 10\njump 3\n", f);
    std::fclose(f);
    struct Case {
        std::vector<std::pair<std::string, std::string>> env;
        std::string message;
    } cases[] = {
        {{{"MJ_INPUT_SCRIPT", script}}, "start-up failed: " + script + ":2: unknown command 'jump'\n"},
        {{{"MJ_WATCHDOG_PASSES", "ten"}}, "start-up failed: MJ_WATCHDOG_PASSES=ten: expected a number of passes\n"},
    };
    for (const Case &c : cases) {
        Outcome r = Start(c.env);
        EXPECT_EQ(r.exitCode, 3);
        EXPECT_EQ(r.err, c.message);
    }
}
} // namespace
