/*
 * Runs the real program in-process for a test. The constructor prepares a scratch game directory
 * whose data folders are symlinks into the built game data, plus an emptied frame directory. Run
 * installs the program with the test's body as its game body and starts AppMain. Static hooks lead
 * back to the harness through s_current: PresentHook records each pass and frame, enforces the
 * pass limit and calls the per-pass callback, while shutdown and fatal errors arrive as exceptions
 * caught in Run. Because the hooks, s_current and the working directory are process-wide, Run
 * resets them after every run.
 */
#include "tests/harness/screen_harness.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "engine/app_shell.h"
#include "frontend/main_flow.h"
#include "platform/dialog.h"
#include "platform/message_queue.h"
#include "platform/png_writer.h"
#include "program/program.h"

namespace harness {
namespace {

namespace fs = std::filesystem;

// The harness whose Run is in progress. The static hooks carry no user pointer, so they find the
// harness here; it is null outside Run.
ScreenHarness *s_current = nullptr;
// Set only when the body returns, which separates a shutdown after the body finished from one
// reached some other way.
bool s_bodyReturned = false;

std::string TestName() {
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test there is no test info, so a fixed name is used.
    if (info == nullptr) return "harness";
    return std::string(info->test_suite_name()) + "." + info->name();
}

[[noreturn]] void FatalToTest(const char *message) { throw FatalErrorCaught{message}; }

} // namespace

ScreenHarness::ScreenHarness(std::string name) : name_(name.empty() ? TestName() : std::move(name)) {
    const fs::path build(MJ_BINARY_DIR);
    const fs::path data = build / "game";
    frameDir_ = (build / "walkthrough" / name_).string() + "/";
    // Without the built data set, ready_ stays false and Run skips the test; the name and frame
    // directory are still set.
    if (!fs::exists(data / "system" / "common.rom")) return;
    std::string pattern = "/tmp/mjwalkXXXXXX";
    // mkdtemp fills in the XXXXXX in place, so pattern becomes the created directory's path.
    if (mkdtemp(pattern.data()) == nullptr) return;
    gameDir_ = pattern + "/";
    std::error_code ec;
    // The data folders are shared with the build; the settings file is the run's own.
    for (const fs::directory_entry &entry : fs::directory_iterator(data, ec)) {
        if (!entry.is_directory()) continue;
        // Only folders are linked. Plain files at the top of the build data are skipped, so the
        // run starts without any settings file from there.
        fs::create_directory_symlink(entry.path(), fs::path(gameDir_) / entry.path().filename(), ec);
        if (ec) return;
    }
    // Frames from an earlier run of the same test are removed, so the folder holds only this run's
    // frames.
    fs::remove_all(frameDir_, ec);
    fs::create_directories(frameDir_, ec);
    if (ec) return;
    config_.headless = true;
    config_.sound = false;
    config_.lockDir = gameDir_;
    ready_ = true;
}

ScreenHarness::~ScreenHarness() {
    std::error_code ec;
    if (!gameDir_.empty()) fs::remove_all(gameDir_, ec);
}

// gameMain takes a plain function, but the body is a std::function with captures, so the body is
// reached through s_current.
int ScreenHarness::BodyTrampoline() {
    s_bodyReturned = false;
    if (s_current != nullptr && s_current->body_) s_current->body_();
    s_bodyReturned = true;
    return 0;
}

void ScreenHarness::Run(std::function<void()> body) {
    // GTEST_SKIP returns from Run, so nothing below runs without the data set.
    if (!ready_) GTEST_SKIP() << "the program's data set is not built";
    body_ = std::move(body);
    finished_ = false;
    limitHit_ = false;
    fatal_.clear();
    const fs::path before = fs::current_path();
    fs::current_path(gameDir_);

    config_.headless = true;
    config_.lockDir = gameDir_;
    // The host file lives in the configuration directory: the run's own, never the user's.
    setenv("XDG_CONFIG_HOME", (gameDir_ + "config").c_str(), 1);
    // A backstop behind the harness's own limit: the watchdog asks the window to close.
    config_.watchdogPasses = static_cast<int>(passLimit_ + 600);
    // Set before AppMain, so the hooks find this harness from the very first present.
    s_current = this;
    s_bodyReturned = false;
    ProgramInstall(config_);
    AppParts parts = ProgramParts();
    // Every part of the program is kept except the game body, which is swapped for the trampoline
    // into body_.
    parts.gameMain = BodyTrampoline;
    plat::SetPresentHook(PresentHook);
    SetAppShutdownHook(ThrowAppShutdown);
    SetFatalErrorHook(FatalToTest);
    try {
        AppMain(parts, config_);
        ADD_FAILURE() << "the program returned without shutting down";
    } catch (const AppShutdownCaught &) {
        // Finished needs two things: the body returned, and the shutdown was not forced by the
        // pass limit.
        finished_ = s_bodyReturned && !limitHit_;
    } catch (const FatalErrorCaught &caught) {
        fatal_ = caught.message;
        plat::Shutdown();
    }
    // The hooks are process-wide and must not point at this harness after Run returns.
    plat::SetPresentHook(nullptr);
    SetAppShutdownHook(nullptr);
    SetFatalErrorHook(nullptr);
    s_current = nullptr;
    lastFrame_ = nullptr; // the back end that held it is gone
    fs::current_path(before);
    EXPECT_TRUE(fatal_.empty()) << "fatal error: " << fatal_;
    if (limitHit_)
        std::fprintf(stderr, "%s: still running after %llu passes; stopped\n", name_.c_str(),
                     static_cast<unsigned long long>(passLimit_));
}

void ScreenHarness::RunProgram() {
    Run([] { GameMain(); });
}

void ScreenHarness::PresentHook(uint64_t passes, const uint32_t *frame) {
    ScreenHarness *h = s_current;
    if (h == nullptr) return;
    h->passes_ = passes;
    h->lastFrame_ = frame;
    // Example: with a limit of 50, the present at pass 50 keeps limit_reached.png once and sets
    // the quit flag. From then on, onPass_ is never called again.
    if (passes >= h->passLimit_) {
        if (!h->limitHit_) {
            h->limitHit_ = true;
            h->Keep("limit_reached");
        }
        g_app.quit = 1; // every screen loop ends on it
        return;
    }
    if (h->onPass_) h->onPass_(passes);
}

void ScreenHarness::Click(int x, int y, bool right) {
    plat::InputMouseMove(x, y);
    // A press and a release at the same point are both queued, so the screens see one whole click.
    plat::InputMouseButton(right ? 1 : 0, true, x, y);
    plat::InputMouseButton(right ? 1 : 0, false, x, y);
}

void ScreenHarness::Move(int x, int y) { plat::InputMouseMove(x, y); }

void ScreenHarness::Key(int scanCode) {
    plat::InputKey(scanCode, false, true, false);
    plat::InputKey(scanCode, false, false, false);
}

void ScreenHarness::Type(const std::string &utf8) { plat::InputText(utf8.c_str()); }

bool ScreenHarness::Keep(const std::string &name) {
    if (lastFrame_ == nullptr) return false;
    std::string error;
    // Frames are always written at the fixed 800 x 600 size of the presented frame.
    if (!plat::WritePng(frameDir_ + name + ".png", lastFrame_, 800, 600, &error)) {
        ADD_FAILURE() << "keeping frame " << name << ": " << error;
        return false;
    }
    return true;
}

} // namespace harness
