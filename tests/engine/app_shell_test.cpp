/*
 * Drives the application shell in child processes, and in a headless engine started in this
 * process, and checks exit codes, stderr text and platform state. Tests that run AppMain in a
 * child add 100 to its result, so an exit code of 3 shows that the shell ended the process itself
 * instead of returning. Other children reach AppShutdown or FatalError with no return of their own
 * after it. PartsBody and g_partCalls record which program-supplied parts the shell called, and
 * with which parameters. WindowedShellTest switches to SDL's dummy video driver so a window can
 * exist, and skips when the platform layer cannot start. Each fixture releases the instance lock
 * in TearDown, so a lock taken by one test does not end the next.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/app_shell.h"
#include "engine/memory_arena.h"
#include "engine/timer.h"
#include "engine_test_support.h"
#include "platform/clock.h"
#include "platform/instance_lock.h"
#include "platform/message_queue.h"
#include "platform/text/big5.h"
#include "platform/window.h"

namespace {
using enginetest::ChildResult;
using enginetest::RunChild;

// In a child: the platform layer and the main window, as start-up has them; false when the layer
// cannot start.
bool OpenMainWindow(const plat::Config &config) {
    std::string error;
    if (!plat::Init(config, &error)) return false;
    // The window is created only after plat::Init has succeeded.
    MainWindowCreate();
    return true;
}

class AppShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lock, the input scripts and the game directory with the fonts start-up loads.
        ASSERT_TRUE(game_.Enter());
        dir_ = game_.path();
        // Headless with no sound, and the lock kept in the temporary directory.
        config_.headless = true;
        config_.sound = false;
        config_.lockDir = dir_;
    }
    void TearDown() override { plat::ReleaseInstanceLock(); }
    // Returns the path of the written script, ready for config_.inputScript.
    std::string Script(const std::string &text) { return game_.Write("input.txt", text); }
    enginetest::GameDirectory game_{"mjshell"};
    std::string dir_;
    plat::Config config_;
};

TEST_F(AppShellTest, SecondCopyEndsWithZeroAndOpensNoWindow) {
    ASSERT_EQ(plat::AcquireInstanceLock(dir_, "RUZED2_MUTE"), plat::InstanceLock::kAcquired);
    plat::Config config = config_;
    // The config is captured by value into the child.
    ChildResult r = RunChild([config] {
        int rc = AppMain(AppParts{}, config);
        // The child exits with 0 only if AppMain returned 0 and neither a window nor a single pass
        // happened. Any other combination gives 99.
        return rc == 0 && !plat::WindowExists(1) && plat::PassCount() == 0 ? 0 : 99;
    });
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

TEST_F(AppShellTest, ClosingTheWindowEndsThroughTheLoopsWithThree) {
    config_.inputScript = Script("wait 200\nclose\n");
    plat::Config config = config_;
    ChildResult r = RunChild([config] {
        if (!OpenMainWindow(config)) return 98;
        // Toggling full screen must not destroy the main window, which the printed "window 1"
        // confirms.
        ToggleFullScreen();
        int passes = 0;
        while (!g_app.quit)
            passes += FrameStep() >= 0 ? 1 : 0; // a screen loop
        // The counts go to stderr so the parent can parse them from r.err.
        std::fprintf(stderr, "passes %d window %d\n", passes, plat::WindowExists(g_app.mainWindow) ? 1 : 0);
        // AppShutdown ends the child, which is why the exit code is 3.
        AppShutdown();
    });
    EXPECT_EQ(r.exitCode, 3);
    // About 200 ms at 60 passes a second, and the window was never destroyed.
    int passes = 0, window = 0;
    ASSERT_EQ(std::sscanf(r.err.c_str(), "passes %d window %d", &passes, &window), 2) << r.err;
    // At 60 passes a second, 200 ms is about 12 passes, so 11 to 14 allows for timing jitter.
    EXPECT_GE(passes, 11);
    EXPECT_LE(passes, 14);
    EXPECT_EQ(window, 1);
}

// What the shell called of the parts the program hands it.
struct PartCalls {
    int reseeds = 0, polls = 0, socketEvents = 0;
    uintptr_t wparam = 0;
    intptr_t lparam = 0;
} g_partCalls;

int PartsBody() {
    // Polls made during start-up are dropped, so the count reflects only the four FrameStep calls
    // below.
    g_partCalls.polls = 0;
    // Queues one socket message carrying 17 and -5. One of the four frame steps must hand it to
    // netSocketEvent unchanged.
    plat::PostMessage(g_app.mainWindow, plat::kWmSocket, 17, -5);
    for (int i = 0; i < 4; ++i)
        FrameStep();
    const PartCalls &c = g_partCalls;
    std::fprintf(stderr, "reseeds %d polls %d events %d %d %d\n", c.reseeds, c.polls, c.socketEvents,
                 static_cast<int>(c.wparam), static_cast<int>(c.lparam));
    // The return value does not matter here, since the exit code of 3 comes from the shell.
    return 1;
}

TEST_F(AppShellTest, TheShellRunsThePartsTheProgramHandsIt) {
    plat::Config config = config_;
    ChildResult r = RunChild([config] {
        AppParts parts;
        parts.gameMain = PartsBody;
        parts.netPoll = [] { ++g_partCalls.polls; };
        parts.netSocketEvent = [](uintptr_t wparam, intptr_t lparam) {
            ++g_partCalls.socketEvents;
            g_partCalls.wparam = wparam;
            g_partCalls.lparam = lparam;
        };
        // Its count must be 1, meaning the shell seeds once at start.
        parts.randomReseed = [] { return ++g_partCalls.reseeds; };
        return AppMain(parts, config) + 100;
    });
    EXPECT_EQ(r.exitCode, 3);
    // Seeded once at start; the poll first in every frame update; the socket event with its
    // parameters.
    int reseeds = 0, polls = 0, events = 0, wparam = 0, lparam = 0;
    ASSERT_EQ(
        std::sscanf(r.err.c_str(), "reseeds %d polls %d events %d %d %d", &reseeds, &polls, &events, &wparam, &lparam),
        5)
        << r.err;
    EXPECT_EQ(reseeds, 1);
    EXPECT_EQ(polls, 4);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(wparam, 17);
    EXPECT_EQ(lparam, -5);
}

TEST_F(AppShellTest, AShellWithoutPartsStartsAndEnds) {
    plat::Config config = config_;
    // Even with every part left empty, AppMain must run, shut down with 3 and print nothing.
    ChildResult r = RunChild([config] { return AppMain(AppParts{}, config) + 100; });
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.err, "");
}

// Supplies no memory block, so the arena cannot be set up.
void *NoBlock(size_t, size_t) { return nullptr; }

TEST_F(AppShellTest, FailedInitialisationShutsDownWithoutTheMainFlow) {
    plat::Config config = config_;
    ChildResult r = RunChild([config] {
        // The block source must be in place before AppMain, so that initialisation fails and only
        // the start-up reason is printed.
        MemorySetBlockSource(NoBlock);
        return AppMain(AppParts{}, config) + 100;
    });
    EXPECT_EQ(r.exitCode, 3);
    // Only the reason: the main flow, had it run without an arena, would have ended in a fatal error.
    EXPECT_EQ(r.err, "start-up failed: the memory arena cannot be had\n");
}

TEST_F(AppShellTest, HeadlessFatalErrorLogsAndEndsAtOnce) {
    plat::Config config = config_;
    ChildResult r = RunChild([config] {
        if (!OpenMainWindow(config)) return 98;
        // Headless, FatalError writes the formatted message, converted through mjtext::Big5, and
        // ends with 3 without waiting for input.
        FatalError(mjtext::Big5("資源不足(%s) %d"), "TimerUse", 7);
    });
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.err, "fatal error: 資源不足(TimerUse) 7\n");
}

// Used as a timer callback that raises a second fault while the first FatalError is waiting.
void FailAgain(uint32_t) { FatalError("again"); }

// With a window to show, the picture keeps going until a double-click; a fault that recurs inside
// that wait goes straight to shut-down instead of recursing.
class WindowedShellTest : public AppShellTest {
protected:
    void SetUp() override {
        AppShellTest::SetUp();
        config_.headless = false;
        config_.passRate = 0;
        // SDL's dummy driver lets a window be created with no display. Exit code 98 then still
        // means the platform layer could not start at all.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
};

TEST_F(WindowedShellTest, FatalErrorWaitsForADoubleClick) {
    plat::Config config = config_;
    ChildResult r = RunChild([config] {
        if (!OpenMainWindow(config)) return 98;
        // Code 97 distinguishes a shell that quit during start-up from one that never started.
        if (g_app.quit) return 97;
        // Two press-and-release pairs at the same point are queued, forming the double-click that
        // ends FatalError's wait.
        for (bool down : {true, false, true, false})
            plat::InputMouseButton(0, down, 10, 10);
        FatalError("first");
    });
    if (r.exitCode == 98) GTEST_SKIP() << "no SDL video driver here";
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.err, "fatal error: first\n");
}

TEST_F(WindowedShellTest, RecurringFaultDoesNotRecurse) {
    plat::Config config = config_;
    ChildResult r = RunChild([config] {
        if (!OpenMainWindow(config)) return 98;
        if (g_app.quit) return 97;
        // The 1 ms timer fires during the first fault's wait. The second fault is logged and goes
        // straight to shut-down, which gives exactly two lines and exit code 3.
        TimerSet(TimerUse(), 0.001, FailAgain);
        FatalError("first");
    });
    if (r.exitCode == 98) GTEST_SKIP() << "no SDL video driver here";
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.err, "fatal error: first\nfatal error: again\n");
}

TEST_F(AppShellTest, WindowIsAPopUpOnAnExactlyScreenSizedDesktop) {
    struct Case {
        int w, h;
        int decorated;
    } cases[] = {{800, 600, 0}, {1024, 600, 0}, {800, 768, 0}, {801, 601, 1}, {1920, 1080, 1}};
    for (const Case &c : cases) {
        config_.desktopWidth = c.w;
        config_.desktopHeight = c.h;
        ASSERT_NO_FATAL_FAILURE(enginetest::StartHeadlessEngine(config_));
        EXPECT_EQ(g_app.windowedDecorated, c.decorated) << c.w << "x" << c.h;
        // The client area is 800 x 600 and centred on the desktop.
        plat::Rect client = plat::ClientRect(g_app.mainWindow);
        EXPECT_EQ(client.right - client.left, 800);
        EXPECT_EQ(client.bottom - client.top, 600);
        // For example, on a 1024 x 600 desktop: left = (1024 - 800) >> 1 = 112 and top = 0.
        EXPECT_EQ(client.left, (c.w - 800) >> 1);
        EXPECT_EQ(client.top, (c.h - 600) >> 1);
        enginetest::StopHeadlessEngine();
    }
}

TEST_F(AppShellTest, FrameStepHandlesOneMessageAPass) {
    ASSERT_NO_FATAL_FAILURE(enginetest::StartHeadlessEngine(config_));
    // Drains start-up messages, so the counts below see only the three queued keys.
    while (plat::QueuedMessageCount() > 0)
        PumpMessage();
    for (int i = 0; i < 3; ++i)
        plat::InputKey(0x1E + i, false, true, false);
    FrameStep();
    // One message is handled per FrameStep, so 3 becomes 2, and two more steps empty the queue.
    EXPECT_EQ(plat::QueuedMessageCount(), 2);
    FrameStep();
    FrameStep();
    EXPECT_EQ(plat::QueuedMessageCount(), 0);
    enginetest::StopHeadlessEngine();
}

TEST_F(AppShellTest, FrameUpdateReportsFrameTicksAbout30ASecond) {
    config_.passRate = 60;
    ASSERT_NO_FATAL_FAILURE(enginetest::StartHeadlessEngine(config_));
    int ticks = 0;
    uint32_t start = plat::TickMs();
    // The signed difference keeps the one-second loop correct if the millisecond tick wraps.
    while (static_cast<int32_t>(plat::TickMs() - start) < 1000)
        ticks += FrameStep();
    // At a pass rate of 60, frame ticks come about 30 times a second, so 28 to 31 are accepted.
    EXPECT_GE(ticks, 28);
    EXPECT_LE(ticks, 31);
    enginetest::StopHeadlessEngine();
}
TEST_F(AppShellTest, FrameWaitPumpsUntilTheFrameTickThenPresentsOnce) {
    ASSERT_NO_FATAL_FAILURE(enginetest::StartHeadlessEngine(config_));
    while (plat::QueuedMessageCount() > 0)
        PumpMessage();
    // The first wait ends on a frame tick, so the timed wait below covers one whole tick.
    FrameWait(); // lines up with the frame timer
    for (int i = 0; i < 3; ++i)
        plat::InputKey(0x1E + i, false, true, false);
    uint64_t passes = plat::PassCount();
    uint32_t start = plat::TickMs();
    FrameWait();
    // Exactly one pass, and all three keys are handled while waiting.
    EXPECT_EQ(plat::PassCount(), passes + 1);
    EXPECT_EQ(plat::QueuedMessageCount(), 0);
    int32_t took = static_cast<int32_t>(plat::TickMs() - start);
    EXPECT_GE(took, 15); // about one 33 ms tick, less what the last present already used
    EXPECT_LE(took, 40);
    enginetest::StopHeadlessEngine();
}

TEST_F(AppShellTest, TimerWaitHandlesNoMessages) {
    ASSERT_NO_FATAL_FAILURE(enginetest::StartHeadlessEngine(config_));
    while (plat::QueuedMessageCount() > 0)
        PumpMessage();
    plat::InputMouseButton(0, true, 1, 1);
    int before = plat::QueuedMessageCount();
    // TimerWait must leave the queued mouse press untouched for 0.2 seconds.
    TimerWait(0.2, nullptr);
    EXPECT_EQ(plat::QueuedMessageCount(), before); // input arriving meanwhile is read afterwards
    enginetest::StopHeadlessEngine();
}
} // namespace
