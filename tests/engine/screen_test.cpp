/*
 * Exercises the screen layer on its two 800 by 600 pixel buffers and on the viewports that clip
 * every drawing call. The fixture turns fatal errors into catchable exceptions, creates the
 * buffers and clears the draw buffer to 0. It also opens one 10 by 8 viewport at (100, 50), while
 * viewport 0 addresses the whole screen. Tests read pixels straight from the draw buffer and
 * compare lists of lit pixels, which come out in row-major order, so front and back are the first
 * and last pixel drawn. They cover the lookup tables, clipping, per-channel blending, buffer
 * swapping, background restore and the fatal message for a bad viewport.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/fatal_error.h"
#include "engine/screen.h"
#include "engine/viewport.h"
#include "platform/text/big5.h"

namespace {
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetFatalErrorHook(ThrowFatalError);
        ASSERT_EQ(ScreenInit(), 1);
        ViewportInit();
        ScreenClear(0);
        box_ = ViewportUse();
        ViewportSet(box_, 100, 50, 10, 8);
    }
    void TearDown() override {
        ScreenShutdown();
        SetFatalErrorHook(nullptr);
    }
    // Pixels are stored row by row, kScreenWidth per row, so (109, 57) is entry 57 * 800 + 109.
    static Colour At(int x, int y) { return g_screen.drawBuffer[y * kScreenWidth + x]; }
    // Screen pixels that are not 0, as (x, y) pairs.
    static std::vector<std::pair<int, int>> Lit() {
        std::vector<std::pair<int, int>> out;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                if (At(x, y) != 0) out.emplace_back(x, y);
        return out;
    }
    int box_ = 0;
};

TEST_F(ScreenTest, TablesAndBuffers) {
    EXPECT_NE(g_screen.drawBuffer, g_screen.secondBuffer);
    // The row table holds each row's starting offset; the last row starts at 599 * 800.
    EXPECT_EQ(g_screen.rowTable[599], 599 * 800);
    EXPECT_EQ(g_screen.sinTable[0], 0);
    // The tables scale 1.0 to 65535, and cos 0 is the one exact 1.0.
    EXPECT_EQ(g_screen.cosTable[0], 65535);
    EXPECT_EQ(g_screen.sinTable[90], 65534); // the rounded degree constant lands just under 1
    // The expected value uses the same degree constant and the same truncation, not true pi.
    EXPECT_EQ(g_screen.sinTable[30], static_cast<int>(std::sin(30 * 0.017453292222) * 65535.0));
    EXPECT_EQ(g_screen.sinTable[270], -65534);
    EXPECT_EQ(g_screen.frozen, 0);
}

TEST_F(ScreenTest, PlotIsClippedToItsViewport) {
    // Viewport coordinates run from 0 to w - 1 and 0 to h - 1; each of these four plots is one
    // step outside that range, so none lands.
    ScreenPlot(box_, 10, 0, 0x7FFF); // x = w
    ScreenPlot(box_, 0, 8, 0x7FFF);  // y = h
    ScreenPlot(box_, -1, 0, 0x7FFF);
    ScreenPlot(box_, 0, -1, 0x7FFF);
    EXPECT_TRUE(Lit().empty());
    ScreenPlot(box_, 9, 7, 0x1234);
    // Local (9, 7) is offset by the viewport origin (100, 50).
    EXPECT_EQ(At(109, 57), 0x1234);
    ScreenPlot(0, 0, 0, 0x0421);
    EXPECT_EQ(g_screen.drawBuffer[0], 0x0421);
}

TEST_F(ScreenTest, FillBoxCornersInAnyOrderAndClipped) {
    ScreenFillBox(box_, 2, 1, 4, 3, 0x001F);
    auto normal = Lit();
    // Both corners are included: x 2..4 and y 1..3 give 3 by 3 = 9 pixels.
    EXPECT_EQ(normal.size(), 9u);
    EXPECT_EQ(At(102, 51), 0x001F);
    EXPECT_EQ(At(104, 53), 0x001F);
    // Every other ordering of the same two corners must fill exactly the same pixels.
    for (auto corners : {std::array<int, 4>{4, 3, 2, 1}, {4, 1, 2, 3}, {2, 3, 4, 1}}) {
        ScreenClear(0);
        ScreenFillBox(box_, corners[0], corners[1], corners[2], corners[3], 0x001F);
        EXPECT_EQ(Lit(), normal);
    }
    ScreenClear(0);
    ScreenFillBox(box_, -100, -100, 100, 100, 0x03E0); // covers the viewport exactly
    auto all = Lit();
    // Clipping to the 10 by 8 viewport leaves 80 pixels.
    ASSERT_EQ(all.size(), 80u);
    EXPECT_EQ(all.front(), std::make_pair(100, 50));
    EXPECT_EQ(all.back(), std::make_pair(109, 57));
    ScreenClear(0);
    ScreenFillBox(box_, 10, 0, 20, 5, 0x03E0);  // wholly right of it
    ScreenFillBox(box_, -5, -5, -1, 3, 0x03E0); // wholly left of it
    EXPECT_TRUE(Lit().empty());
}

TEST_F(ScreenTest, BlendPerChannel) {
    // Each 5-bit channel mixes dst weighted by 256 - alpha with src weighted by alpha, out of 256;
    // e.g. red 31 toward black at alpha 1 gives 31 * 255 / 256 = 30.9, truncated to 30, so 0x7C00
    // becomes 0x7800.
    struct Case {
        Colour dst, src;
        int alpha;
        Colour want;
    } cases[] = {
        {0x1234, 0x7FFF, 0, 0x1234},
        {0x1234, 0xFFFF, 256, 0x7FFF}, // the colour alone, bit 15 cleared
        {0x8000, 0x0000, 0, 0x0000},   // bit 15 never survives
        {0x0000, 0x7FFF, 128, 0x3DEF}, // half of 31 is 15 in every channel
        {0x7C00, 0x001F, 128, 0x3C0F},
        // Terms truncate on their own, in the channel's place: any step toward black loses a unit.
        {0x7C00, 0x0000, 1, 0x7800},
        {0x001F, 0x0000, 1, 0x001E},
        {0x0400, 0x0000, 255, 0x0000},
    };
    for (const Case &c : cases) {
        g_screen.drawBuffer[0] = c.dst;
        // In viewport 0, row 0 running from x 0 to x 0 is the single pixel drawBuffer[0].
        ScreenBlendLine(0, 0, 0, 0, c.src, c.alpha);
        EXPECT_EQ(g_screen.drawBuffer[0], c.want) << std::hex << c.dst << " " << c.src << " " << std::dec << c.alpha;
    }
}

TEST_F(ScreenTest, BlendLineAndBoxClip) {
    // After the viewport come the row and then the two line ends; row 8 is one past the last row.
    ScreenBlendLine(box_, 8, 0, 9, 0x7FFF, 256);   // y = h
    ScreenBlendLine(box_, 0, 20, 12, 0x7FFF, 256); // misses to the right
    EXPECT_TRUE(Lit().empty());
    // Row 2 from x 12 down to -3 is reordered and clipped to x 0..9, which is ten pixels on screen
    // row 52.
    ScreenBlendLine(box_, 2, 12, -3, 0x7FFF, 256); // ends in either order, clipped
    auto line = Lit();
    ASSERT_EQ(line.size(), 10u);
    EXPECT_EQ(line.front(), std::make_pair(100, 52));
    EXPECT_EQ(line.back(), std::make_pair(109, 52));

    ScreenClear(0);
    // The box takes a corner and signed sizes: width -3 from x 5 covers x 3..5, and height -2 from
    // y 4 covers y 3..4, six pixels.
    ScreenBlendBox(box_, 5, 4, -3, -2, 0x7FFF, 256); // negative sizes reach back from (5, 4)
    auto back = Lit();
    ASSERT_EQ(back.size(), 6u);
    EXPECT_EQ(back.front(), std::make_pair(103, 53));
    EXPECT_EQ(back.back(), std::make_pair(105, 54));
    ScreenClear(0);
    // The same area, given from its low corner with positive sizes.
    ScreenBlendBox(box_, 3, 3, 3, 2, 0x7FFF, 256);
    EXPECT_EQ(Lit(), back);
    ScreenClear(0);
    ScreenBlendBox(box_, 8, 6, 10, 10, 0x7FFF, 256);
    // A 10 by 10 box from (8, 6) keeps only x 8..9 and y 6..7 inside the viewport.
    EXPECT_EQ(Lit().size(), 4u);
    ScreenClear(0);
    ScreenBlendBox(box_, 1, 1, 0, 5, 0x7FFF, 256);
    // A zero width draws nothing, even with a positive height.
    EXPECT_TRUE(Lit().empty());
}

TEST_F(ScreenTest, SwapSaveAndRestore) {
    Colour *first = g_screen.drawBuffer;
    // Swap exchanges the draw buffer with the second buffer, so two swaps return to the first.
    ScreenSwap();
    EXPECT_NE(g_screen.drawBuffer, first);
    ScreenSwap();
    EXPECT_EQ(g_screen.drawBuffer, first);

    for (int i = 0; i < kScreenPixels; ++i)
        g_screen.drawBuffer[i] = static_cast<Colour>(i * 7);
    std::vector<Colour> picture(g_screen.drawBuffer, g_screen.drawBuffer + kScreenPixels);
    ScreenSaveBackground();
    ScreenClear(0x7FFF);
    // Restoring through the viewport copies back only its 10 by 8 rectangle from the saved
    // background, so pixels just outside it keep the clear colour.
    ScreenRestoreRect(box_);
    EXPECT_EQ(At(100, 50), picture[50 * 800 + 100]);
    EXPECT_EQ(At(109, 57), picture[57 * 800 + 109]);
    EXPECT_EQ(At(110, 57), 0x7FFF);
    EXPECT_EQ(At(99, 50), 0x7FFF);
    // Viewport 0 restores the whole screen, which matches the saved picture byte for byte.
    ScreenRestoreRect(0);
    EXPECT_EQ(0, std::memcmp(g_screen.drawBuffer, picture.data(), kScreenBytes));
}

TEST_F(ScreenTest, ClearWritesEveryPixel) {
    ScreenClear(0x5555);
    EXPECT_EQ(At(0, 0), 0x5555);
    EXPECT_EQ(At(799, 599), 0x5555);
    // All 480,000 pixels are non-zero after the clear.
    EXPECT_EQ(Lit().size(), static_cast<size_t>(kScreenPixels));
}

TEST_F(ScreenTest, BadViewportIsFatalNamingThePrimitive) {
    struct Case {
        // Captureless lambdas convert to plain function pointers, so each case can hold its call.
        void (*call)();
        const char *message;
    } cases[] = {
        {[] { ScreenPlot(19, 0, 0, 1); }, "資源使用錯誤(ScreenPlot)"},
        {[] { ScreenFillBox(-1, 0, 0, 1, 1, 1); }, "資源使用錯誤(ScreenFillBox)"},
        {[] { ScreenBlendLine(20, 0, 0, 1, 1, 1); }, "資源使用錯誤(ScreenBlendLine)"},
        {[] { ScreenBlendBox(18, 0, 0, 1, 1, 1, 1); }, "資源使用錯誤(ScreenBlendBox)"},
        {[] { ScreenRestoreRect(17); }, "資源使用錯誤(ScreenRestoreRect)"},
    };
    for (const Case &c : cases) {
        std::string got;
        try {
            // The hook throws FatalErrorCaught carrying the Big5 text; got stays empty if nothing
            // failed.
            c.call();
        } catch (const FatalErrorCaught &e) {
            got = e.message;
        }
        EXPECT_EQ(got, mjtext::Big5(c.message));
    }
}

TEST(ScreenPresentTest, NothingBeforeTheBuffersExist) {
    // Shutting down first ensures no buffers exist, whatever earlier tests left, so presenting
    // must report 0.
    ScreenShutdown();
    EXPECT_EQ(ScreenPresent(), 0);
}
} // namespace
