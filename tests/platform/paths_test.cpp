/*
 * Checks how game paths are resolved against a scratch folder holding Menu/MainMenu.ROM and
 * RUZED_P.SAV. It also checks that the current directory is reported with a trailing slash, that
 * the config folder follows XDG_CONFIG_HOME and is created, and that the instance lock admits one
 * holder at a time.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/instance_lock.h"
#include "platform/paths.h"
#include "scratch_directory.h"

namespace {
class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.ok());
        ASSERT_TRUE(scratch_.MakeFolder("Menu"));
        ASSERT_FALSE(scratch_.Write("Menu/MainMenu.ROM", "").empty());
        ASSERT_FALSE(scratch_.Write("RUZED_P.SAV", "").empty());
    }
    plattest::ScratchDirectory scratch_{"mjpaths"};
    const std::string &dir_ = scratch_.path();
};

// Backslashes become slashes and each part matches an existing entry regardless of case. When a
// part has no match, the path is returned as asked, with its case unchanged.
TEST_F(PathsTest, BackslashesAndCaseAreForgiven) {
    struct Case {
        const char *asked;
        const char *found;
    } cases[] = {
        {"\\menu\\mainmenu.rom", "/Menu/MainMenu.ROM"},
        {"/Menu/MainMenu.ROM", "/Menu/MainMenu.ROM"},
        {"\\ruzed_p.sav", "/RUZED_P.SAV"},
        {"\\menu\\missing.rom", "/menu/missing.rom"}, // nothing matches: the plain path
        {"\\nodir\\mainmenu.rom", "/nodir/mainmenu.rom"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(plat::ResolveGamePath(dir_ + c.asked), dir_ + c.found) << c.asked;
    // OpenGameFile resolves names the same way, so a name in any case opens the file, and a
    // missing one gives nullptr.
    std::FILE *f = plat::OpenGameFile(dir_ + "\\MENU\\MAINMENU.rom", "rb");
    EXPECT_NE(f, nullptr);
    if (f != nullptr) std::fclose(f);
    EXPECT_EQ(plat::OpenGameFile(dir_ + "\\menu\\missing.rom", "rb"), nullptr);
}

TEST_F(PathsTest, CurrentDirectoryEndsInASlash) {
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    // The old directory is restored before any check, so a failure does not leave the process in a
    // folder the fixture deletes.
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    std::string cwd = plat::CurrentDirectory();
    ASSERT_EQ(chdir(old), 0);
    char real[4096];
    // realpath is needed because getcwd reports the resolved path, and /tmp may itself be a
    // symlink.
    ASSERT_NE(realpath(dir_.c_str(), real), nullptr);
    EXPECT_EQ(cwd, std::string(real) + "/");
}

TEST_F(PathsTest, ConfigDirectoryFollowsXdg) {
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    EXPECT_EQ(plat::ConfigDirectory(), dir_ + "/qorvanta2002/");
    struct stat st;
    // Asking for the directory also creates it.
    EXPECT_EQ(stat((dir_ + "/qorvanta2002").c_str(), &st), 0);
    unsetenv("XDG_CONFIG_HOME");
}

TEST_F(PathsTest, InstanceLockIsExclusiveUntilReleased) {
    EXPECT_EQ(plat::AcquireInstanceLock(dir_, "RUZED2_MUTE"), plat::InstanceLock::kAcquired);
    // A second open of the same lock (as a second copy makes) finds it held.
    pid_t pid = fork();
    // The child exits 0 only when it finds the lock held by its parent.
    if (pid == 0) _exit(plat::AcquireInstanceLock(dir_, "RUZED2_MUTE") == plat::InstanceLock::kHeldElsewhere ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    plat::ReleaseInstanceLock();
    // Once released, the lock can be taken again; a folder that does not exist gives kFailed.
    EXPECT_EQ(plat::AcquireInstanceLock(dir_, "RUZED2_MUTE"), plat::InstanceLock::kAcquired);
    plat::ReleaseInstanceLock();
    EXPECT_EQ(plat::AcquireInstanceLock("/nonexistent/dir", "RUZED2_MUTE"), plat::InstanceLock::kFailed);
}
} // namespace
