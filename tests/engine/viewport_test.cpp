/*
 * Checks the viewport pool on its own: viewport 0 is the full 800 x 600 screen, ViewportSet and
 * ViewportResize keep rectangles on the screen, and ViewportSet reads its values as signed 16-bit.
 * ViewportUse hands out the lowest free handle from 1 and is fatal when none is left. Bad handles
 * are fatal to every call but ViewportFree. The fixture makes fatal errors throw so that
 * FatalBig5Of can compare their Big5 messages, and it resets the pool before each test.
 */
#include <gtest/gtest.h>

#include "engine/fatal_error.h"
#include "engine/screen.h"
#include "engine/viewport.h"
#include "engine_test_support.h"
#include "platform/text/big5.h"

namespace {
using enginetest::FatalBig5Of;

class ViewportTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetFatalErrorHook(ThrowFatalError);
        ViewportInit();
    }
    void TearDown() override { SetFatalErrorHook(nullptr); }
};

struct Rect4 {
    int x, y, w, h;
};

// Reads the four values through ViewportGet's out pointers into one struct for comparison.
Rect4 Get(int v) {
    Rect4 r{};
    ViewportGet(v, &r.x, &r.y, &r.w, &r.h);
    return r;
}
} // namespace

TEST_F(ViewportTest, ViewportZeroIsTheScreen) {
    Rect4 r = Get(0);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.w, 800);
    EXPECT_EQ(r.h, 600);
}

TEST_F(ViewportTest, SetKeepsTheRectangleOnScreen) {
    struct Case {
        int x, y, w, h;
        Rect4 want;
    } cases[] = {
        {700, 500, 300, 300, {700, 500, 100, 100}},
        {-5, -5, 50, 50, {0, 0, 50, 50}},
        {10, 20, 30, 40, {10, 20, 30, 40}},
        {900, 700, 10, 10, {800, 600, 0, 0}},
        {10, 10, -20, -1, {10, 10, 0, 0}},
        {0, 0, 800, 600, {0, 0, 800, 600}},
        // Values are taken as signed 16-bit: 65536 + 5 is 5, 0x8000 is negative.
        {65536 + 5, 0x8000, 10, 10, {5, 0, 10, 10}},
    };
    // Negative origins move to 0 and keep the size, origins past the screen stop at its edge, and
    // sizes shrink so that the rectangle ends by 800 x 600; a 300 x 300 at (700, 500) becomes 100
    // x 100.
    int v = ViewportUse();
    for (const Case &c : cases) {
        ViewportSet(v, c.x, c.y, c.w, c.h);
        Rect4 r = Get(v);
        EXPECT_EQ(r.x, c.want.x) << c.x << "," << c.y << "," << c.w << "," << c.h;
        EXPECT_EQ(r.y, c.want.y) << c.x << "," << c.y << "," << c.w << "," << c.h;
        EXPECT_EQ(r.w, c.want.w) << c.x << "," << c.y << "," << c.w << "," << c.h;
        EXPECT_EQ(r.h, c.want.h) << c.x << "," << c.y << "," << c.w << "," << c.h;
    }
}

TEST_F(ViewportTest, ResizeStaysInsideTheScreen) {
    int v = ViewportUse();
    ViewportSet(v, 700, 500, 50, 50);
    // Resize adds to the size, so 50 + 30 and 50 + 20 give 80 and 70; adding 500 is cut to the 100
    // left before the screen edge, and -500 stops at 0.
    ViewportResize(v, 30, 20);
    EXPECT_EQ(Get(v).w, 80);
    EXPECT_EQ(Get(v).h, 70);
    ViewportResize(v, 500, 500);
    EXPECT_EQ(Get(v).w, 100);
    EXPECT_EQ(Get(v).h, 100);
    ViewportResize(v, -500, -500);
    EXPECT_EQ(Get(v).w, 0);
    EXPECT_EQ(Get(v).h, 0);
}

TEST_F(ViewportTest, PoolHandsOutLowestFreeAndReportsExhaustion) {
    // Handles start at 1 because viewport 0 is the screen.
    for (int i = 1; i < kViewportCount; ++i)
        EXPECT_EQ(ViewportUse(), i);
    EXPECT_EQ(FatalBig5Of([] { ViewportUse(); }), mjtext::Big5("資源不足(ViewportUse)"));
    ViewportFree(7);
    EXPECT_EQ(ViewportUse(), 7);
}

TEST_F(ViewportTest, BadHandlesAreFatalExceptForFree) {
    struct Case {
        void (*call)();
        const char *message;
    } cases[] = {
        {[] { ViewportSet(5, 0, 0, 1, 1); }, "資源使用錯誤(ViewportSet)"},
        {[] { ViewportSet(-1, 0, 0, 1, 1); }, "資源使用錯誤(ViewportSet)"},
        {[] { ViewportSet(kViewportCount, 0, 0, 1, 1); }, "資源使用錯誤(ViewportSet)"},
        {[] {
             int a, b, c, d;
             ViewportGet(3, &a, &b, &c, &d);
         },
         "資源使用錯誤(ViewportGet)"},
        {[] { ViewportResize(3, 1, 1); }, "資源使用錯誤(ViewportResize)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FatalBig5Of(c.call), mjtext::Big5(c.message)) << c.message;
    // Free ignores handles out of range or not in use, where every other call is fatal.
    ViewportFree(-1);
    ViewportFree(kViewportCount);
    ViewportFree(12); // never used
}
