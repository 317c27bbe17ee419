// The screen test harness: runs the real program loop in-process on the headless back end with the
// generated data set (build/game), lets a test feed mouse and key input computed from the layout
// header and the game state once a pass, and keeps the frames it is told to keep as PNG in
// build/walkthrough/<test name>/.
//
//   TEST(TableWalk, DemoGame) {
//       harness::ScreenHarness h;                 // named after the running test
//       h.OnPass([&](uint64_t pass) {             // called after every presented frame
//           if (pass == 300) h.Keep("mid_hand");  // writes build/walkthrough/TableWalk.DemoGame/mid_hand.png
//           if (g_play.turnPhase == kPhaseAct) h.Click(layout::...::kSomeBox.Centre());
//       });
//       h.Run([] { DemoGameStart(); });           // the body runs inside the started program
//       EXPECT_TRUE(h.Finished());
//   }
//
// Run() starts the program exactly as main does (ProgramInstall, ProgramParts, AppMain) but with the
// test's body as the game body, in a scratch game directory whose data folders link to build/game, so
// the settings file a screen saves never touches the build; the configuration directory (the host
// file's) is the scratch directory's "config" folder. Shut-down returns to the test instead of
// ending the process; a fatal error fails the test with its message. A pass limit (default 60,000, about
// 17 virtual minutes) ends a run that does not finish: the harness sets the quit flag, every loop ends,
// and Finished() is false. Each test runs in a process of its own (CTest runs one test a process), so
// the engine starts once per test.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/window.h"
#include "resources/layout.h"

namespace harness {

class ScreenHarness {
public:
    // Named after the running GoogleTest test ("Suite.Test"), or the name given.
    explicit ScreenHarness(std::string name = {});
    ~ScreenHarness();
    ScreenHarness(const ScreenHarness &) = delete;
    ScreenHarness &operator=(const ScreenHarness &) = delete;

    // False (and the test skipped by Run) when the program's data set is not built.
    bool Ready() const { return ready_; }
    // The scratch game directory (ends in '/'); its settings file is the run's own.
    const std::string &GameDirectory() const { return gameDir_; }
    // Where kept frames go: build/walkthrough/<name>/.
    const std::string &FrameDirectory() const { return frameDir_; }

    // Platform switches for the run (headless and the lock folder are always set by the harness).
    plat::Config &Config() { return config_; }
    void SetPassLimit(uint64_t passes) { passLimit_ = passes; }

    // Called after every present, with the pass count. Input queued here arrives before the next pass.
    void OnPass(std::function<void(uint64_t pass)> onPass) { onPass_ = std::move(onPass); }

    // Runs body as the game body of the program; returns when the program shut down.
    void Run(std::function<void()> body);
    // Runs the program's own game body (the main flow) from its start.
    void RunProgram();

    // True when the body returned before the pass limit and no fatal error happened.
    bool Finished() const { return finished_; }
    const std::string &FatalMessage() const { return fatal_; }
    uint64_t Passes() const { return passes_; }

    // Input: a left (or right) click at a point, a pointer move, a key press by set-1 scan code.
    void Click(int x, int y, bool right = false);
    void Click(layout::Point p, bool right = false) { Click(p.x, p.y, right); }
    void Move(int x, int y);
    void Key(int scanCode);
    // Text typed on the keyboard (UTF-8), as the window system's text events bring it.
    void Type(const std::string &utf8);
    // Writes the frame presented last as <FrameDirectory>/<name>.png; false when it could not.
    bool Keep(const std::string &name);
    // The frame presented last, 800 x 600 pixels 0xFFRRGGBB (empty before the first present).
    const uint32_t *LastFrame() const { return lastFrame_; }

private:
    static void PresentHook(uint64_t passes, const uint32_t *frame);
    static int BodyTrampoline();

    std::string name_;
    std::string gameDir_;
    std::string frameDir_;
    plat::Config config_;
    uint64_t passLimit_ = 60000;
    std::function<void(uint64_t)> onPass_;
    std::function<void()> body_;
    const uint32_t *lastFrame_ = nullptr;
    uint64_t passes_ = 0;
    bool ready_ = false;
    bool finished_ = false;
    bool limitHit_ = false;
    std::string fatal_;
};

} // namespace harness
