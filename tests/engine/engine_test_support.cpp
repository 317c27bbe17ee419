/*
 * Test helpers for the engine. They provide a scratch game directory holding empty font files, and
 * two ways to bring the engine up headless: a full start that creates the main window (and so runs
 * AppInit), or the drawing pieces set up one by one. They also provide an arena fixture that
 * rewinds the allocation offset after each test, a child-process runner that captures stderr, and
 * a bitwise CRC-32 for frame checksums.
 */
#include "engine_test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "engine/display.h"
#include "engine/memory_arena.h"
#include "engine/timer.h"
#include "engine/viewport.h"
#include "platform/message_queue.h"

namespace enginetest {

// ok_ becomes true only after the folder and all three font files are written; any failure returns
// early and leaves it false.
GameDirectory::GameDirectory(const std::string &prefix) : ScratchDirectory(prefix) {
    if (!ScratchDirectory::ok() || !MakeFolder("system")) return;
    for (const char *font : {"font_l24.rom", "font_e24.rom", "font_a24.rom"})
        if (Write(std::string("system/") + font, "").empty()) return;
    ok_ = true;
}

// The base class destructor, which removes the directory, runs after this body.
GameDirectory::~GameDirectory() {
    // Out of the directory before it is removed.
    if (entered_ && chdir("/tmp") != 0) {
        // Nowhere else to go; the removal below still runs.
    }
}

bool GameDirectory::Enter() {
    // entered_ is set only when the fonts are ready and chdir succeeded, so the destructor moves
    // out only if Enter moved in.
    entered_ = ok_ && chdir(path().c_str()) == 0;
    return entered_;
}

// config is taken by value, so forcing headless and silent does not change the caller's copy. Any
// earlier platform state is shut down first.
void StartHeadlessEngine(plat::Config config) {
    plat::Shutdown();
    SetFatalErrorHook(ThrowFatalError);
    config.headless = true;
    config.sound = false;
    std::string error;
    ASSERT_TRUE(plat::Init(config, &error)) << error;
    MainWindowCreate(); // runs AppInit
    ASSERT_TRUE(plat::WindowExists(g_app.mainWindow));
    ASSERT_EQ(g_app.quit, 0);
}

void StopHeadlessEngine() {
    plat::Shutdown();
    SetFatalErrorHook(nullptr);
}

// The platform and window come up before the screen, viewport and display set-up. MemoryInit runs
// only when no arena block exists, so the arena is kept across tests.
void HeadlessFrameTest::SetUp() {
    plat::Shutdown();
    SetFatalErrorHook(ThrowFatalError);
    plat::Config config;
    config.headless = true;
    config.sound = false;
    std::string error;
    ASSERT_TRUE(plat::Init(config, &error)) << error;
    g_app.quit = 0;
    g_app.mainWindow = plat::CreateMainWindow("test", 800, 600, false, plat::DefWindowProc);
    ScreenInit();
    ViewportInit();
    DisplayInit();
    if (g_memoryArena.block == nullptr) MemoryInit();
    TimerInit();
    g_app.frameTimer = TimerUse();
    TimerSet(g_app.frameTimer, 0.03333, nullptr);
}

void HeadlessFrameTest::TearDown() { StopHeadlessEngine(); }

// Row-major read of the draw buffer; x and y must lie on the screen.
Colour HeadlessFrameTest::At(int x, int y) { return g_screen.drawBuffer[y * kScreenWidth + x]; }

void ArenaTest::SetUpTestSuite() {
    if (g_memoryArena.block == nullptr) {
        ASSERT_EQ(MemoryInit(), 1);
    }
}

// Allocations made during the test lie past mark_; TearDown rewinds the offset to it.
void ArenaTest::SetUp() { mark_ = g_memoryArena.offset; }

void ArenaTest::TearDown() { g_memoryArena.offset = mark_; }

std::string TestFiles::Write(const std::string &name, const std::vector<uint8_t> &data) {
    std::string path = ScratchDirectory::Write(name, std::string(data.begin(), data.end()));
    if (path.empty()) ADD_FAILURE() << "cannot write " << name << " in " << this->path();
    return path;
}

// Stdio is flushed before fork so that buffered output is not written by both processes. The child
// sends stderr into the pipe and leaves through _exit.
ChildResult RunChild(const std::function<int()> &body) {
    int fds[2];
    if (pipe(fds) != 0) return {-1, "pipe"};
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        int rc = body();
        std::fflush(nullptr);
        _exit(rc);
    }
    // The parent closes its write end so that read reaches end-of-file once the child's copies
    // close. A child that did not exit normally is reported as -1.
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

// Reflected CRC-32 with all-ones start and final inversion. 0u - (crc & 1u) is all ones when the
// low bit is set and zero otherwise, so the polynomial is applied without a branch.
uint32_t Crc32(const void *data, size_t n) {
    uint32_t crc = 0xFFFFFFFFu;
    const auto *p = static_cast<const uint8_t *>(data);
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

} // namespace enginetest
