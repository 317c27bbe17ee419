// The harness itself: the program runs in-process from its start to its end, input fed once a pass
// reaches the screens, kept frames land where the screens' tests look for them, and a run that does
// not end is stopped at the pass limit.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/frame_step.h"
#include "engine/input.h"
#include "tests/harness/screen_harness.h"

namespace {

TEST(Harness, TheProgramRunsFromItsStartToItsEnd) {
    harness::ScreenHarness h;
    // The menus wait for the player: the quit key sequence ends the run during the opening.
    h.OnPass([&](uint64_t pass) {
        if (pass == 10) {
            for (int code : {0x2C, 0x15, 0x10, 0x30, 0x16, 0x19})
                h.Key(code);
        }
    });
    h.RunProgram();
    EXPECT_TRUE(h.Finished());
    EXPECT_TRUE(std::filesystem::exists(h.GameDirectory() + "RUZED_P.SAV")) << "the run saved its own settings";
}

TEST(Harness, InputFedOnceAPassReachesTheScreensAndFramesAreKept) {
    harness::ScreenHarness h;
    int seenAt = -1;
    bool kept = false;
    h.OnPass([&](uint64_t pass) {
        if (pass == 3) h.Click(123, 456);
        if (pass == 4) kept = h.Keep("fourth");
    });
    h.Run([&] {
        for (int i = 0; i < 30 && !g_app.quit; ++i) {
            FrameStep();
            if (g_mouseState.leftDown && seenAt < 0) seenAt = g_mouseState.x * 1000 + g_mouseState.y;
        }
    });
    EXPECT_TRUE(h.Finished());
    EXPECT_EQ(seenAt, 123456);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(std::filesystem::exists(h.FrameDirectory() + "fourth.png"));
}

TEST(Harness, ARunThatDoesNotEndStopsAtThePassLimit) {
    harness::ScreenHarness h;
    h.SetPassLimit(50);
    h.Run([] {
        while (!g_app.quit)
            FrameStep();
    });
    EXPECT_FALSE(h.Finished());
    EXPECT_EQ(h.Passes(), 50u);
}

} // namespace
