// Screen transitions: each type at a step in the middle, by hand where the picture is simple to
// state and by recorded checksum otherwise; the number of steps; limits; two rectangles of
// different sizes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/blit.h"
#include "engine/display.h"
#include "engine/memory_arena.h"
#include "engine/screen.h"
#include "engine/timer.h"
#include "engine/transition.h"
#include "engine/viewport.h"
#include "engine_test_support.h"
#include "platform/message_queue.h"
#include "platform/window.h"

namespace {

using enginetest::Crc32;

// What each drawn step left in the draw buffer.
std::vector<std::vector<Colour>> g_steps;
void Capture() { g_steps.emplace_back(g_screen.drawBuffer, g_screen.drawBuffer + kScreenPixels); }

constexpr Colour kOld = 0x0011;
// The new picture: row-coded so that positions can be read back.
Colour NewPixel(int x, int y) { return static_cast<Colour>(0x4000 | ((y & 0x3F) << 6) | (x & 0x3F)); }

// The headless engine with its drawing pieces; each test records its own steps.
class TransitionTest : public enginetest::HeadlessFrameTest {
protected:
    void SetUp() override {
        HeadlessFrameTest::SetUp();
        g_steps.clear();
    }
    // The old picture on the screen and the new one in the other buffer (the display list draws
    // nothing of its own here).
    static void Pictures() {
        ScreenClear(kOld);
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                g_screen.secondBuffer[y * kScreenWidth + x] = NewPixel(x, y);
    }
    static Colour At(const std::vector<Colour> &f, int x, int y) { return f[y * kScreenWidth + x]; }
    static bool RowIsNew(const std::vector<Colour> &f, int vpX, int y, int w) {
        for (int x = 0; x < w; ++x)
            if (f[y * kScreenWidth + vpX + x] != NewPixel(vpX + x, y)) return false;
        return true;
    }
};

TEST_F(TransitionTest, CrossFadeRunsSevenStepsAtLevels32To224) {
    Pictures();
    ScreenTransition(0, 0, kTransitionCrossFade, 0, 32, Capture);
    ASSERT_EQ(g_steps.size(), 7u);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(At(g_steps[i], 3, 5), BlendColour(NewPixel(3, 5), kOld, 32 * (i + 1))) << i;
}

TEST_F(TransitionTest, RowTypesAtAMiddleStep) {
    int vp = ViewportUse();
    ViewportSet(vp, 100, 50, 200, 100); // W = 200, H = 100
    struct Case {
        int type, bands, step, drawnSteps;
        std::vector<int> newRows; // rows of the rectangle that are new after step 2 (s = 2 x step)
    };
    const Case cases[] = {
        // Blinds: 4 bands of 25 rows; s = 10 after two steps of 5.
        {kTransitionBlinds, 4, 5, 4, {0, 9, 25, 34, 50, 59, 75, 84}},
        // Close: rows 0..s-1 and h-s..h-1, s = 16.
        {kTransitionClose, 0, 8, 6, {0, 15, 84, 99}},
        // Open: around m = 50, rows 50 - s + 1 .. 50 + s - 1, s = 12.
        {kTransitionOpen, 0, 6, 8, {39, 50, 61}},
    };
    for (const Case &c : cases) {
        Pictures();
        g_steps.clear();
        ScreenTransition(vp, vp, c.type, c.bands, c.step, Capture);
        ASSERT_EQ(static_cast<int>(g_steps.size()), c.drawnSteps) << c.type;
        const auto &f = g_steps[1];
        int changed = 0;
        for (int y = 0; y < 100; ++y)
            changed += RowIsNew(f, 100, 50 + y, 200);
        for (int y : c.newRows)
            EXPECT_TRUE(RowIsNew(f, 100, 50 + y, 200)) << c.type << " row " << y;
        int expectedChanged = c.type == kTransitionBlinds ? 40 : (c.type == kTransitionClose ? 32 : 23);
        EXPECT_EQ(changed, expectedChanged) << c.type;
        EXPECT_EQ(At(f, 99, 60), kOld) << c.type; // outside the rectangle
    }
}

TEST_F(TransitionTest, PushMovesBothPictures) {
    int vp = ViewportUse();
    ViewportSet(vp, 0, 0, 64, 32);
    Pictures();
    ScreenTransition(vp, vp, kTransitionPushLeft, 0, 10, Capture);
    ASSERT_EQ(g_steps.size(), 6u); // 10 .. 60 below the width 64
    const auto &f = g_steps[2];    // s = 30
    EXPECT_EQ(At(f, 33, 7), kOld);
    EXPECT_EQ(At(f, 34, 7), NewPixel(0, 7)); // the new picture enters at w - s
    EXPECT_EQ(At(f, 63, 7), NewPixel(29, 7));
}

TEST_F(TransitionTest, EveryTypeAtAMiddleStepByRecordedChecksum) {
    // Recorded from this implementation after checking the frames by eye.
    const uint32_t expected[13] = {846555385u,  3839712402u, 2125399414u, 964378860u,  417903976u,
                                   4280923699u, 1146458972u, 2280108958u, 3712041156u, 2676882779u,
                                   3555393109u, 1345470414u, 3323640434u};
    int vp = ViewportUse();
    ViewportSet(vp, 40, 30, 640, 480);
    for (int type = 0; type <= 12; ++type) {
        Pictures();
        g_steps.clear();
        ScreenTransition(vp, vp, type, 6, 24, Capture);
        ASSERT_GE(g_steps.size(), 3u) << type;
        const auto &f = g_steps[g_steps.size() / 2];
        EXPECT_EQ(Crc32(f.data(), kScreenBytes), expected[type]) << "type " << type;
    }
}

TEST_F(TransitionTest, AStepAtTheLimitDrawsNothing) {
    const struct {
        int type, step;
    } cases[] = {{kTransitionBlinds, 600},      {kTransitionClose, 300},     {kTransitionPushUp, 600},
                 {kTransitionSqueezeLeft, 800}, {kTransitionCrossFade, 256}, {kTransitionIris, 500}};
    for (const auto &c : cases) {
        Pictures();
        g_steps.clear();
        ScreenTransition(0, 0, c.type, 1, c.step, Capture);
        EXPECT_EQ(g_steps.size(), 0u) << c.type;
        EXPECT_EQ(g_screen.drawBuffer[1234], kOld) << c.type;
    }
}

TEST_F(TransitionTest, ASmallerSecondRectangleIsNeverOverrun) {
    int a = ViewportUse(), b = ViewportUse();
    ViewportSet(a, 0, 0, 400, 300);
    ViewportSet(b, 700, 500, 100, 100); // smaller than A, at the screen's corner
    for (int type = 0; type <= 12; ++type) {
        Pictures();
        g_steps.clear();
        ScreenTransition(a, b, type, 3, 40, Capture);
        ASSERT_FALSE(g_steps.empty()) << type;
        for (const auto &f : g_steps) {
            // Between the rectangles nothing changes.
            ASSERT_EQ(At(f, 500, 400), kOld) << type;
            ASSERT_EQ(At(f, 699, 599), kOld) << type;
        }
    }
}

} // namespace
