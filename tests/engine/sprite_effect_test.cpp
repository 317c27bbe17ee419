// The countdown, the sparkles and the screen effect, over a small common action group.
#include <gmock/gmock.h>

#include <cstdlib>

#include "engine/sprite_effect.h"
#include "engine/timer.h"
#include "platform/clock.h"
#include "sprite_fixture.h"

namespace {

using namespace sprites;
using ::testing::ElementsAreArray;

// Loads one action group for the countdown and sparkle effects, makes it their group, and stops
// both effects after each test.
class SpriteEffectTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        TimerInit();
        // Actions 0-27 of one picture each; 18 holds eleven digit pictures; nine palettes.
        mjw::ActionFileWriter w;
        for (int i = 0; i < 9; ++i)
            w.AddPalette(RampPalette());
        for (int i = 0; i < 11; ++i) {
            // Image i is (8 + i) x 10 of value 1 + i, so no image holds key colour 0; image 10,
            // for example, is 18 x 10 of value 11.
            auto px = Solid(8 + i, 10, static_cast<uint8_t>(1 + i));
            w.AddPcxLzss(px.data(), 8 + i, 10);
        }
        for (int n = 0; n < 28; ++n) {
            if (n == 18) {
                std::vector<mjw::ActionPictureEntry> digits;
                for (int i = 0; i < 11; ++i)
                    digits.push_back(Pic(static_cast<uint16_t>(i)));
                w.AddAction(Act({Picture(1, 0)}, digits));
            } else {
                // Action 27, the sparkle in the last test, shows its picture for a delay of 3;
                // every other action uses 1.
                w.AddAction(Act({Picture(n == 27 ? 3 : 1, 0)}, {Pic(0)}));
            }
        }
        group_ = Load("common.rom", w.Finish());
        SpriteEffectUseGroup(group_);
    }
    void TearDown() override {
        // Both effects stop before the group is cleared with -1 and the base pools are torn down,
        // so nothing a failing test started runs into the next.
        CountdownStop();
        SparkleStop();
        SpriteEffectUseGroup(-1);
        SpriteTest::TearDown();
    }
    static int ActiveActions(int number) {
        int n = 0;
        for (const Action &a : g_actions)
            n += a.state == kActionActive && a.actionNumber == number;
        return n;
    }
    int group_ = -1;
    // A network match without auto-play: the count as asked.
    CountdownRule match_{1, 0, 0};
};

// The number the countdown's display shows ("" when hidden).
std::string Shown() {
    for (const Display &d : g_displays) {
        if (d.state == kDisplayActive && d.kind == kDisplayText) return (d.flags & kDrawHidden) ? "" : d.text;
    }
    // There is no active text display at all, as before a countdown starts or after it stops.
    return "(none)";
}

TEST_F(SpriteEffectTest, CountdownShowsEachNumberThenTheEndAndReportsATickLater) {
    CountdownStart(400, 300, 5, 30, match_);
    EXPECT_EQ(ActiveActions(16), 1);
    EXPECT_EQ(Shown(), "5");
    std::vector<std::string> seen{Shown()};
    int steps = 0, result = 0;
    // The 1000-step bound ends the loop if CountdownStep never reports; an entry is kept only when
    // the text changes.
    while (result == 0 && steps < 1000) {
        result = CountdownStep();
        ++steps;
        if (Shown() != seen.back()) seen.push_back(Shown());
    }
    EXPECT_THAT(seen, ElementsAreArray({"5", "4", "3", "2", "1", ""}));
    // That is 30 steps for each of 5 to 1 and 30 more after the number hides, 180 in all, before
    // CountdownStep returns nonzero.
    EXPECT_EQ(steps, 6 * 30);
    EXPECT_EQ(ActiveActions(17), 1);
    // The number follows the clock and uses palette 8 of the group.
    for (const Display &d : g_displays) {
        if (d.kind == kDisplayText && d.state == kDisplayActive) {
            // A clock at (400, 300) puts the number at (396, 256), 4 left and 44 up; its 11 glyphs
            // are the 11 pictures of action 18.
            EXPECT_EQ(d.x, 396);
            EXPECT_EQ(d.y, 256);
            EXPECT_EQ(d.glyphCount, 11);
            EXPECT_EQ(d.palette, g_actionGroups[group_].palettes[8]);
        }
    }
    CountdownStop();
    EXPECT_EQ(ActiveActions(17), 0);
    EXPECT_EQ(Shown(), "(none)");
}

TEST_F(SpriteEffectTest, CountdownOnlyInMatchesAndDemosAndFromThreeThere) {
    struct Case {
        int netKind, demo, autoPlay, count;
        const char *shown;
    };
    const Case cases[] = {
        {0, 0, 0, 9, "(none)"},
        {2, 0, 0, 9, "9"},
        {1, 0, 1, 9, "3"},
        {0, 1, 0, 9, "3"},
    };
    for (const Case &c : cases) {
        // The first field is true for any nonzero network kind, so kind 2 counts as a match just
        // like kind 1.
        CountdownStart(100, 100, c.count, 10, CountdownRule{c.netKind != 0, c.demo, c.autoPlay});
        EXPECT_EQ(Shown(), c.shown) << c.netKind << c.demo << c.autoPlay;
        EXPECT_EQ(CountdownStep(), 0);
        CountdownStop();
    }
}

TEST_F(SpriteEffectTest, SparklesAppearInTheirAreaAndFreeThemselves) {
    SparkleStop(); // without a start: nothing
    plat::UseVirtualClock(true, 0);
    // A fixed seed and the virtual clock make every run spawn the same sparkles at the same
    // passes.
    std::srand(7);
    SparkleStart(1, 0.5);
    EXPECT_EQ(ActiveActions(27), 1);
    int spawned = 1;
    for (int i = 0; i < 3000; ++i) {
        TimerTick();
        const int before = ActiveActions(27);
        SparkleStep();
        spawned += ActiveActions(27) > before;
        // Frames run only every 50 passes, and in them the sparkles play their pictures and free
        // themselves.
        if (i % 50 == 0) ActionFrame();
    }
    EXPECT_GE(spawned, 2);
    for (const Action &a : g_actions) {
        if (a.state != kActionActive) continue;
        EXPECT_GE(a.x, 137);
        EXPECT_LE(a.x, 662);
        EXPECT_GE(a.y, 122);
        EXPECT_LE(a.y, 477);
        EXPECT_THAT((std::vector<double>{0.3, 0.5, 0.8, 1.0}), ::testing::Contains(a.rate));
        EXPECT_EQ(a.priority, 12000);
    }
    SparkleStop();
    for (int i = 0; i < 5; ++i)
        ActionFrame();
    EXPECT_EQ(ActiveActions(27), 0);
    plat::UseVirtualClock(false);
}

} // namespace
