// Fades: the fade table by hand, screen and palette fades, waiting frames, the screen drop and the
// frozen copy, on the headless engine.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/display.h"
#include "engine/fade.h"
#include "engine/frame_step.h"
#include "engine/memory_arena.h"
#include "engine/screen.h"
#include "engine/timer.h"
#include "engine/viewport.h"
#include "engine_test_support.h"
#include "platform/message_queue.h"
#include "platform/window.h"

namespace {

using FadeTest = enginetest::HeadlessFrameTest;

TEST_F(FadeTest, TableValuesWorkedByHand) {
    struct Case {
        int type, steps, value;
        std::vector<int> entries;
    };
    // Step index i works as k = i + 1. For example, in from black over 3 steps with value 10: 2560
    // / 3 = 853, and 853 × (i + 1) over 256 gives 3, 6, 9 (2559 >> 8 = 9).
    const Case cases[] = {
        {kFadeInFromBlack, 3, 10, {3, 6, 9}},     // 2560 / 3 = 853 a step
        {kFadeOutToBlack, 3, 10, {6, 3, 0}},      // 2560 - 853 k
        {kFadeOutToWhite, 3, 0, {10, 20, 30}},    // toward 30, not 31
        {kFadeOutToWhite, 2, 31, {30, 30}},       // 31 falls to 30: 7936 - 128, 7936 - 256
        {kFadeInFromWhite, 4, 2, {23, 16, 9, 2}}, // 7680 - 1792 k
        {kFadeOutToBlack, 32, 31, {}},            // checked below at its last step
    };
    for (const Case &c : cases)
        for (size_t i = 0; i < c.entries.size(); ++i)
            EXPECT_EQ(FadeTableEntry(c.type, c.steps, c.value, static_cast<int>(i)), c.entries[i])
                << c.type << "/" << c.steps << "/" << c.value << " step " << i;
    // At the last of 32 steps every value arrives: out to black gives 0, out to white gives 30,
    // and in from black gives the value itself.
    for (int v = 0; v < 32; ++v) {
        EXPECT_EQ(FadeTableEntry(kFadeOutToBlack, 32, v, 31), 0) << v;
        EXPECT_EQ(FadeTableEntry(kFadeOutToWhite, 32, v, 31), 30) << v;
        EXPECT_EQ(FadeTableEntry(kFadeInFromBlack, 32, v, 31), v) << v;
    }
    // Forty steps run as 32: step 31 of 40 is the last step of 32.
    EXPECT_EQ(FadeTableEntry(kFadeInFromBlack, 40, 20, 31), FadeTableEntry(kFadeInFromBlack, 32, 20, 31));
}

TEST_F(FadeTest, ScreenFadeMapsTheViewportAndPresentsEachStep) {
    int vp = ViewportUse();
    ViewportSet(vp, 10, 20, 30, 40);
    // The channels are 10, 20 and 31, each faded through the table on its own. The cleared screen
    // also has 0x8000 set, but the expected faded pixel has no such bit.
    const Colour picture = 10 << 10 | 20 << 5 | 31;
    ScreenClear(picture | 0x8000);
    uint64_t before = plat::PassCount();
    ScreenFade(vp, kFadeOutToBlack, 2, 40, 16); // 16 of 32 steps
    EXPECT_EQ(plat::PassCount() - before, 32u);
    const Colour expected = static_cast<Colour>(FadeTableEntry(2, 32, 10, 15) << 10 |
                                                FadeTableEntry(2, 32, 20, 15) << 5 | FadeTableEntry(2, 32, 31, 15));
    // The corners show that ViewportSet(vp, 10, 20, 30, 40) covers x 10 to 39 and y 20 to 59.
    EXPECT_EQ(At(10, 20), expected);
    EXPECT_EQ(At(39, 59), expected);
    EXPECT_EQ(At(9, 20), picture | 0x8000); // outside the viewport
    EXPECT_EQ(At(40, 59), picture | 0x8000);
    EXPECT_EQ(g_screen.secondBuffer[0], picture | 0x8000); // the picture was saved first

    before = plat::PassCount();
    ScreenFade(0, kFadeOutToBlack, 1, 40, 100);
    EXPECT_EQ(plat::PassCount() - before, 32u); // forty steps run 32
    EXPECT_EQ(At(0, 0), 0);
    before = plat::PassCount();
    ScreenClear(picture);
    // With zero steps nothing is presented and the picture stays.
    ScreenFade(0, kFadeOutToBlack, 1, 0, 5);
    EXPECT_EQ(plat::PassCount(), before);
    EXPECT_EQ(At(0, 0), picture);
}

// Entry i has channels i & 31, (i >> 3) & 31 and 31, so entry 9 has 9, 1 and 31. Step 0 copies the
// source unchanged, and a step past the count gives the last step.
TEST_F(FadeTest, PaletteFadeShowsTheStep) {
    Palette source{};
    for (int i = 0; i < 256; ++i)
        source[i] = static_cast<Colour>((i & 31) << 10 | ((i >> 3) & 31) << 5 | 31);
    Palette out{};
    PaletteFade(&source, &out, kFadeOutToWhite, 8, 0);
    EXPECT_EQ(std::memcmp(&out, &source, sizeof out), 0);
    PaletteFade(&source, &out, kFadeOutToWhite, 8, 100); // cut to the last step
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(out[i], 30 << 10 | 30 << 5 | 30) << i;
    PaletteFade(&source, &out, kFadeInFromBlack, 4, 2);
    EXPECT_EQ(out[9], static_cast<Colour>(FadeTableEntry(1, 4, 9, 1) << 10 | FadeTableEntry(1, 4, 1, 1) << 5 |
                                          FadeTableEntry(1, 4, 31, 1)));
}

TEST_F(FadeTest, WaitingFramesCountsFrameTimerTicks) {
    uint64_t before = plat::PassCount();
    ScreenWaitFrames(0);
    EXPECT_EQ(plat::PassCount() - before, 1u); // always one round
    before = plat::PassCount();
    ScreenWaitFrames(3);
    EXPECT_GE(plat::PassCount() - before, 3u);
    // With quit set the wait ends after its first round. quit is cleared again so later steps see
    // a running engine.
    g_app.quit = 1;
    before = plat::PassCount();
    ScreenWaitFrames(1000);
    EXPECT_EQ(plat::PassCount() - before, 1u); // the quit flag ends the wait
    g_app.quit = 0;
}

TEST_F(FadeTest, DropShowsTheBandAndRestoresThePicture) {
    // Each row holds y + 1, so no picture pixel is 0 and a black band can be told from the
    // picture.
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            g_screen.drawBuffer[y * kScreenWidth + x] = static_cast<Colour>(y + 1);
    std::vector<Colour> original(g_screen.drawBuffer, g_screen.drawBuffer + kScreenPixels);
    uint64_t before = plat::PassCount();
    // Starting at 700, the shift drops by 150 while it stays positive, giving five presented
    // passes.
    ScreenDrop(700, 150, 0); // shifts 700, 550, 400, 250, 100
    EXPECT_EQ(plat::PassCount() - before, 5u);
    EXPECT_EQ(std::memcmp(g_screen.drawBuffer, original.data(), kScreenBytes), 0);
    // The last step drawn before the restore: band of 100 rows, picture moved down by 100.
    const auto &frame = plat::LastFrame();
    ASSERT_EQ(frame.size(), static_cast<size_t>(kScreenPixels));
    // & 0xFFFFFF ignores the alpha byte. Row 100 shows picture row 0, whose value 1 is not black.
    EXPECT_EQ(frame[99 * kScreenWidth] & 0xFFFFFF, 0u);
    EXPECT_NE(frame[100 * kScreenWidth] & 0xFFFFFF, 0u);
}

TEST_F(FadeTest, FreezeKeepsADimmedCopyUntilUnfrozen) {
    ScreenUnfreeze(); // without a freeze: nothing
    EXPECT_EQ(g_screen.frozen, 0);
    ScreenClear(31 << 10);
    ScreenFreeze(1, 4, 2); // half way to black
    EXPECT_EQ(g_screen.frozen, 1);
    const Colour dim = static_cast<Colour>(FadeTableEntry(2, 4, 31, 1) << 10);
    // The dimmed copy is kept in secondBuffer. ScreenRestoreFrozen copies it back over the 0x1F
    // cleared screen.
    EXPECT_EQ(g_screen.secondBuffer[123], dim);
    ScreenClear(0x1F);
    ScreenRestoreFrozen();
    EXPECT_EQ(At(5, 5), dim);
    ScreenUnfreeze();
    EXPECT_EQ(g_screen.frozen, 0);
}

} // namespace
