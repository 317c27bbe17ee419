// The built program in a real window on an X server of the test's own (Xvfb): when the server ends or
// the program is asked to end (SIGTERM), the program ends with exit code 3 within a few seconds, in a
// window of 800 x 600 (the shared-image path) and in a resized one (the scaled path), and a lost
// display saves the settings first.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>

#if __has_include(<X11/Xlib.h>)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
// Set only when the Xlib headers exist; without them the file compiles just the skipping test at
// the end.
#define MJ_TEST_X11 1
#endif

#include "scratch_directory.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

#ifdef MJ_TEST_X11

// Looks for an executable `program` in each PATH entry, skipping empty entries, and searches
// /usr/bin:/bin when PATH is unset.
bool OnPath(const char *program) {
    const char *path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

// Exit status of a child, waited for at most `limit`; -1 while it still runs (then it is left running).
int WaitExit(pid_t pid, std::chrono::milliseconds limit, int *status) {
    // Checks without blocking every 20 ms, so a limit of 0 makes exactly one check; *status is
    // filled only when 0 is returned, and a waitpid error also gives -1.
    const auto end = Clock::now() + limit;
    for (;;) {
        const pid_t done = waitpid(pid, status, WNOHANG);
        if (done == pid) return 0;
        if (done < 0 || Clock::now() >= end) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Processor time a process has used, in clock ticks (user + system), or -1.
long CpuTicks(pid_t pid) {
    // A process that is gone leaves text empty, so no ')' is found and the result is -1.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name sits in parentheses and may itself contain spaces or ')', so fields are
    // counted from the last ')'; close + 2 skips ") " and starts at field 3.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    // Fields 14 and 15 of /proc/<pid>/stat are utime and stime, both in clock ticks.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

// An Xvfb of the test's own on a display it picks itself (-displayfd), ended with the object.
class XServer {
public:
    // Forks Xvfb and waits up to 60 s for it to write its display number and a newline into a
    // pipe. The child sends its output to /dev/null and exits with 127 when Xvfb cannot be run.
    // Once a fork has happened, pid_ is kept even on failure, so the destructor still ends the
    // server.
    bool Start(std::string *error) {
        int fds[2];
        if (pipe(fds) != 0) return Fail(error, "no pipe");
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1400x1100x24", "-nolisten", "tcp",
                   static_cast<char *>(nullptr));
            _exit(127);
        }
        // The parent closes its copy of the write end, so read returns 0 and the loop stops when
        // Xvfb dies without writing.
        close(fds[1]);
        if (pid_ < 0) return Fail(error, "no fork");
        // Xvfb writes its display number once it accepts connections.
        std::string number;
        const auto end = Clock::now() + std::chrono::seconds(60);
        // Reads one byte at a time until a newline; a poll that times out after 200 ms simply
        // tries again until the deadline.
        while (Clock::now() < end && (number.empty() || number.back() != '\n')) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 200) <= 0) continue;
            char c;
            if (read(fds[0], &c, 1) != 1) break;
            number += c;
        }
        close(fds[0]);
        if (number.empty() || number.back() != '\n') return Fail(error, "Xvfb gave no display number in 60 s");
        // The newline is dropped, so "5\n" becomes the display ":5".
        display_ = ":" + number.substr(0, number.size() - 1);
        return true;
    }
    void Signal(int signal) const {
        if (pid_ > 0) kill(pid_, signal);
    }
    // SIGCONT comes first so that a server stopped with SIGSTOP can act on the SIGTERM. A server
    // that has not ended after 10 s is killed and then reaped with a blocking wait.
    ~XServer() {
        if (pid_ <= 0) return;
        kill(pid_, SIGCONT);
        kill(pid_, SIGTERM);
        int status = 0;
        if (WaitExit(pid_, std::chrono::seconds(10), &status) != 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
    }
    const std::string &display() const { return display_; }

private:
    static bool Fail(std::string *error, const char *what) {
        *error = what;
        return false;
    }
    pid_t pid_ = -1;
    std::string display_;
};

// How the run is ended.
enum class Ending {
    // Both this and kBothAtOnce expect the settings to be saved.
    kServerEnds,    // the X server ends (SIGTERM to it)
    kBothAtOnce,    // SIGTERM to the server and the program together, as when a session ends
    kProgramAsked,  // SIGTERM to the program alone; the server stays
    // Only this ending does not check for saved settings; it checks for the message that the
    // program did not end in time.
    kServerStopped, // the server stops answering (SIGSTOP), then SIGTERM to the program
};

struct Case {
    const char *name;
    int width, height; // the window's client size: 800 x 600 is shown pixel for pixel, others scaled
    Ending ending;
};

// Lets gtest print a parameter by its name instead of by its bytes.
void PrintTo(const Case &c, std::ostream *out) { *out << c.name; }

class LostDisplayTest : public ::testing::TestWithParam<Case> {
protected:
    // Skips the test when the program, its data or Xvfb is missing. It then builds a private game
    // folder and a private home folder and starts the test's own X server.
    void SetUp() override {
        program_ = std::string(MJ_BINARY_DIR) + "/bin/mahjong";
        const fs::path game = fs::path(MJ_BINARY_DIR) / "game";
        if (!fs::exists(program_) || !fs::exists(game / "system"))
            GTEST_SKIP() << "the program or its data is not built";
        if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/deps installs it)";
        ASSERT_TRUE(dir_.ok());
        ASSERT_TRUE(dir_.MakeFolder("game") && dir_.MakeFolder("home"));
        // Only the subdirectories of the built game folder are linked in. A file the program
        // writes at the top level, such as RUZED_P.SAV, therefore lands in the scratch folder and
        // not in the build tree.
        for (const auto &entry : fs::directory_iterator(game))
            if (entry.is_directory())
                fs::create_directory_symlink(entry.path(), fs::path(dir_.path()) / "game" / entry.path().filename());
        std::string error;
        ASSERT_TRUE(server_.Start(&error)) << error;
    }
    void TearDown() override {
        // A program still running when the test ends, for example after a failed assertion, is
        // killed and reaped. Without this it would outlive the X server that the fixture ends.
        if (pid_ > 0) {
            int status = 0;
            if (WaitExit(pid_, std::chrono::milliseconds(0), &status) != 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
            }
        }
    }

    // The child runs in the private game folder with stdout and stderr going to stderr.txt. It
    // exits with 101 or 102 when chdir or exec fails, codes that differ from the 3 the test
    // expects.
    void StartProgram() {
        const std::string game = dir_.path() + "/game", home = dir_.path() + "/home";
        const std::string log = dir_.path() + "/stderr.txt";
        pid_ = fork();
        if (pid_ == 0) {
            if (chdir(game.c_str()) != 0) _exit(101);
            const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            // These are removed so that the program takes the X11 path to the test's server and
            // not a headless, SDL-chosen or Wayland one.
            unsetenv("MJ_HEADLESS");
            unsetenv("SDL_VIDEODRIVER");
            unsetenv("WAYLAND_DISPLAY");
            setenv("DISPLAY", server_.display().c_str(), 1);
            // HOME, the config folder and the lock folder all point at the scratch home, so
            // settings and the single-instance lock stay out of the user's own.
            setenv("HOME", home.c_str(), 1);
            setenv("XDG_CONFIG_HOME", home.c_str(), 1);
            setenv("MJ_LOCK_DIR", home.c_str(), 1);
            setenv("MJ_SOUND", "0", 1);
            setenv("MJ_WINDOWED", "1", 1);
            execl(program_.c_str(), program_.c_str(), static_cast<char *>(nullptr));
            _exit(102);
        }
        ASSERT_GT(pid_, 0);
    }

    std::string Log() const {
        std::ifstream in(dir_.path() + "/stderr.txt");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // The program's shown window (the one whose _NET_WM_PID names it), given the size asked for and
    // left to present a while; false when none shows in 60 s or the program ended first.
    bool ShowWindow(int width, int height, std::string *why) {
        // Uses a connection of the test's own, separate from the program's, to find and resize the
        // window.
        Display *x = XOpenDisplay(server_.display().c_str());
        if (x == nullptr) {
            *why = "the test cannot reach its own X server";
            return false;
        }
        const Atom pidAtom = XInternAtom(x, "_NET_WM_PID", False);
        Window found = 0;
        const auto end = Clock::now() + std::chrono::seconds(60);
        int status = 0;
        // Looks every 50 ms; each round first checks whether the program has already ended, so a
        // crash fails at once and not after 60 s.
        while (found == 0 && Clock::now() < end) {
            if (WaitExit(pid_, std::chrono::milliseconds(0), &status) == 0) {
                // The ended child is already reaped here, so pid_ is cleared to keep TearDown from
                // signalling a pid that may have been reused.
                pid_ = -1;
                *why = "the program ended before it showed a window: " + Log();
                XCloseDisplay(x);
                return false;
            }
            Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            // Only direct children of the root window are searched, for one that is viewable and
            // whose _NET_WM_PID matches.
            if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count) != 0) {
                for (unsigned i = 0; i < count && found == 0; ++i) {
                    Atom type = None;
                    int format = 0;
                    unsigned long items = 0, after = 0;
                    unsigned char *data = nullptr;
                    XWindowAttributes a;
                    if (XGetWindowProperty(x, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                           &after, &data) == Success &&
                        data != nullptr && items == 1 &&
                        *reinterpret_cast<unsigned long *>(data) == static_cast<unsigned long>(pid_) &&
                        XGetWindowAttributes(x, children[i], &a) != 0 && a.map_state == IsViewable)
                        found = children[i];
                    if (data != nullptr) XFree(data);
                }
                if (children != nullptr) XFree(children);
            }
            if (found == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // An 800 x 600 window keeps the size it was created with and counts as sized once it is
        // found.
        bool sized = found != 0;
        if (found != 0 && (width != 800 || height != 600)) {
            // XSync makes the server carry out the resize before the attributes are read back, so
            // the size check sees the new size.
            XMoveResizeWindow(x, found, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
            XSync(x, False);
            XWindowAttributes a{};
            sized = XGetWindowAttributes(x, found, &a) != 0 && a.width == width && a.height == height;
        }
        // The test's own connection goes before the server does.
        XCloseDisplay(x);
        if (found == 0) {
            *why = "no window of the program's showed in 60 s: " + Log();
            return false;
        }
        if (!sized) {
            *why = "the window did not take the size asked for";
            return false;
        }
        // Passes on the size given (the title demo runs).
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        return true;
    }

    plattest::ScratchDirectory dir_{"mjlostdisplay"};
    XServer server_;
    std::string program_;
    pid_t pid_ = -1;
};

// Starts the program, waits for its window, ends the run in the case's way and requires a normal
// exit with code 3 within 15 s. It then checks the log and the saved settings file for that
// ending.
TEST_P(LostDisplayTest, TheProgramEndsWithExitCode3) {
    const Case &c = GetParam();
    StartProgram();
    std::string why;
    ASSERT_TRUE(ShowWindow(c.width, c.height, &why)) << why;
    switch (c.ending) {
    case Ending::kServerEnds:
        server_.Signal(SIGTERM);
        break;
    case Ending::kBothAtOnce:
        server_.Signal(SIGTERM);
        kill(pid_, SIGTERM);
        break;
    case Ending::kProgramAsked:
        kill(pid_, SIGTERM);
        break;
    case Ending::kServerStopped:
        server_.Signal(SIGSTOP);
        // Pauses before SIGTERM so the program is already blocked on the stopped server when asked
        // to end.
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the program now waits on the server
        kill(pid_, SIGTERM);
        break;
    }
    int status = 0;
    // When the program is still running, its CPU use over one second shows whether it spins or is
    // blocked. With 100 ticks a second and 95 ticks used, the report says 95%. pid_ is kept so
    // TearDown kills the program.
    if (WaitExit(pid_, std::chrono::seconds(15), &status) != 0) {
        const long before = CpuTicks(pid_);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const long used = CpuTicks(pid_) - before;
        FAIL() << "still running 15 s after the ending, using " << 100 * used / sysconf(_SC_CLK_TCK)
               << "% of a core; stderr: " << Log();
    }
    // Cleared once the exit has been reaped, so TearDown leaves it alone.
    pid_ = -1;
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "; stderr: " << Log();
    EXPECT_EQ(WEXITSTATUS(status), 3) << Log();
    const std::string log = Log();
    // The file is looked for at the top level of the private game folder, where the program's
    // working directory is.
    const bool saved = fs::exists(dir_.path() + "/game/RUZED_P.SAV");
    switch (c.ending) {
    case Ending::kServerEnds:
        EXPECT_NE(log.find("the display is lost"), std::string::npos) << log;
        EXPECT_TRUE(saved) << "a lost display saves the settings";
        break;
    case Ending::kBothAtOnce:
        EXPECT_TRUE(saved) << "either way out saves the settings; stderr: " << log;
        break;
    case Ending::kProgramAsked:
        EXPECT_EQ(log.find("did not end"), std::string::npos) << "the orderly end took too long: " << log;
        EXPECT_TRUE(saved) << "the orderly end saves the settings";
        break;
    case Ending::kServerStopped:
        EXPECT_NE(log.find("did not end within its time"), std::string::npos) << log;
        break;
    }
}

// Each ending is run once at 800 x 600 and once at 1280 x 960. The 1400 x 1100 screen that Xvfb is
// given leaves room for the larger size.
const Case kCases[] = {
    {"ServerEndsUnderWindow", 800, 600, Ending::kServerEnds},
    {"ServerEndsUnderScaledWindow", 1280, 960, Ending::kServerEnds},
    {"SessionEndsUnderWindow", 800, 600, Ending::kBothAtOnce},
    {"SessionEndsUnderScaledWindow", 1280, 960, Ending::kBothAtOnce},
    {"TerminatedWindow", 800, 600, Ending::kProgramAsked},
    {"TerminatedScaledWindow", 1280, 960, Ending::kProgramAsked},
    {"TerminatedWhileServerStopped", 800, 600, Ending::kServerStopped},
    {"TerminatedScaledWhileServerStopped", 1280, 960, Ending::kServerStopped},
};
// Each instance is named after its Case name, for example
// Endings/LostDisplayTest.TheProgramEndsWithExitCode3/TerminatedWindow.
INSTANTIATE_TEST_SUITE_P(Endings, LostDisplayTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

#else
// Keeps the test name in the list when Xlib is absent, but marks it as skipped.
TEST(LostDisplayTest, NeedsXlib) { GTEST_SKIP() << "built without Xlib's headers"; }
#endif

} // namespace
