// The title demo's whole-screen fade: every colour of the screen mapped channel by channel to the
// fade's level for its step, bit 15 dropped, in each type and at each step.
#include <gtest/gtest.h>

#include "engine/fade.h"
#include "engine/screen.h"
#include "frontend/screen_fade.h"

namespace {

TEST(ScreenFadeTest, EveryColourTakesItsChannelsLevelsAtEachStep) {
    if (g_screen.drawBuffer == nullptr) {
        ASSERT_TRUE(ScreenInit());
    }
    for (int type : {1, 2, 3}) {
        const int n = 5;
        for (int steps = 0; steps < n; ++steps) {
            // Every colour, and again with bit 15 set, over the whole screen.
            for (int i = 0; i < kScreenPixels; ++i)
                g_screen.drawBuffer[i] = static_cast<Colour>(i % 65536);
            ScreenFadeStart(type, n);
            for (int s = 0; s < steps; ++s) {
                for (int i = 0; i < kScreenPixels; ++i)
                    g_screen.drawBuffer[i] = static_cast<Colour>(i % 65536);
                ScreenFadeStep();
            }
            for (int i = 0; i < kScreenPixels; i += 7) {
                const int c = i % 65536;
                auto level = [&](int v) { return FadeTableEntry(type, n, v, steps); };
                const Colour want =
                    static_cast<Colour>(level((c >> 10) & 31) << 10 | level((c >> 5) & 31) << 5 | level(c & 31));
                ASSERT_EQ(g_screen.drawBuffer[i], want) << "type " << type << " step " << steps << " colour " << c;
            }
        }
    }
    ScreenFadeStart(0, 1);
    EXPECT_EQ(ScreenFadeType(), 0);
}

} // namespace
