// Set-up shared by the engine tests: a game directory to start in, the engine started on the headless
// back end, fatal errors caught as their message, the arena given back after each test, scratch files
// and frame checksums.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/app_shell.h"
#include "engine/screen.h"
#include "platform/text/big5.h"
#include "platform/window.h"
#include "tests/platform/scratch_directory.h"

namespace enginetest {

// Start-up loads the fonts from the game directory (the current directory): a scratch directory with
// the three font files. Enter() makes it the current directory until the object goes.
class GameDirectory : public plattest::ScratchDirectory {
public:
    explicit GameDirectory(const std::string &prefix = "mjgame");
    ~GameDirectory();
    // True when the fonts are in place.
    bool ok() const { return ok_; }
    // Makes it the current directory; false when that failed.
    bool Enter();

private:
    bool ok_ = false;
    bool entered_ = false;
};

// Starts the platform layer headless and silent with the other switches of `config`, fatal errors
// thrown as FatalErrorCaught, and creates the main window (which runs AppInit): the engine as the
// program has it after start-up. Fails the test when any of it does not come up.
void StartHeadlessEngine(plat::Config config);
// Shuts the platform layer down and lets fatal errors end the program again.
void StopHeadlessEngine();

// The pieces the drawing steps use, without AppInit: the headless platform layer, a window to present
// to, frame buffers, viewports, the display list, the arena and the frame timer on the virtual clock.
class HeadlessFrameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    static Colour At(int x, int y);
};

// Keeps the memory arena for the suite and gives back what each test allocated.
class ArenaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;
    uint32_t mark_ = 0;
};

// Files of one test in a scratch directory of their own, so that tests run side by side do not
// meet; removed when the object goes.
class TestFiles : public plattest::ScratchDirectory {
public:
    TestFiles() : ScratchDirectory("mjfiles") {}
    // Writes the bytes and returns the file's path (a failed write fails the test).
    std::string Write(const std::string &name, const std::vector<uint8_t> &data);
};

// The message of the fatal error the call raises (as UTF-8), or "" when it returns. Fatal errors end
// the program again afterwards.
template <typename F> std::string FatalOf(F f) {
    SetFatalErrorHook(ThrowFatalError);
    std::string message;
    try {
        f();
    } catch (const FatalErrorCaught &e) {
        message = mjtext::Big5ToUtf8(e.message);
    }
    SetFatalErrorHook(nullptr);
    return message;
}

// The message of the fatal error the call raises, Big5 as given, or "(no fatal error)" when it
// returns. The fixture has set ThrowFatalError as the hook.
template <typename F> std::string FatalBig5Of(F call) {
    try {
        call();
    } catch (const FatalErrorCaught &e) {
        return e.message;
    }
    return "(no fatal error)";
}

// How a child process ended: its exit code (-1 when it did not exit normally) and what it wrote to
// stderr.
struct ChildResult {
    int exitCode;
    std::string err;
};
// Runs body in a child process (which may end the process itself; otherwise it ends with body's
// value) and collects its exit code and stderr.
ChildResult RunChild(const std::function<int()> &body);

// CRC-32 (the zip polynomial) of a frame or any other bytes, for recorded checksums.
uint32_t Crc32(const void *data, size_t n);

} // namespace enginetest
