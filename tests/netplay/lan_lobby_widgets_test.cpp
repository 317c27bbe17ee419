// The lobbies' slides, tick by tick: the area change (out, switch, back in) and the role portraits.
#include <gtest/gtest.h>

#include <vector>

#include "netplay/lobby_widgets.h"

namespace {

struct AreaFrame {
    int shown, lit, offset;
};

std::vector<AreaFrame> Ticks(LobbyAreaSlide &slide, int ticks) {
    std::vector<AreaFrame> out;
    for (int i = 0; i < ticks; ++i) {
        slide.Tick();
        out.push_back({slide.Shown(), slide.Lit(), slide.Offset()});
    }
    return out;
}

} // namespace

TEST(LanLobbyWidgets, AnAreaChangeSlidesTheOldDesksOutThenTheNewOnesIn) {
    LobbyAreaSlide slide(0);
    slide.Start(0); // the shown area: nothing
    EXPECT_FALSE(slide.Running());
    slide.Start(3);
    EXPECT_TRUE(slide.Running());
    EXPECT_EQ(slide.Lit(), -1) << "the old area's button dims at once";
    EXPECT_EQ(slide.Shown(), 0);
    const std::vector<AreaFrame> f = Ticks(slide, 20);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(f[i].shown, 0) << i;
        EXPECT_EQ(f[i].offset, -50 * (i + 1)) << i;
    }
    // The tenth tick puts the new area's desks at the far left and lights its button.
    EXPECT_EQ(f[9].shown, 3);
    EXPECT_EQ(f[9].lit, 3);
    EXPECT_EQ(f[9].offset, -500);
    for (int i = 10; i < 20; ++i)
        EXPECT_EQ(f[i].offset, -500 + 50 * (i - 9)) << i;
    EXPECT_FALSE(slide.Running());
    EXPECT_EQ(slide.Offset(), 0);
    Ticks(slide, 3);
    EXPECT_EQ(slide.Offset(), 0) << "a finished slide stays in place";
}

TEST(LanLobbyWidgets, AnAreaPickedWhileTheDesksComeBackTurnsThemAroundFromWhereTheyAre) {
    LobbyAreaSlide slide(0);
    slide.Start(1);
    Ticks(slide, 14); // out, switched to 1, four ticks back in: at -300
    ASSERT_EQ(slide.Offset(), -300);
    slide.Start(2);
    EXPECT_EQ(slide.Lit(), -1);
    const std::vector<AreaFrame> f = Ticks(slide, 4 + 10);
    EXPECT_EQ(f[0].offset, -350);
    EXPECT_EQ(f[3].shown, 2);
    EXPECT_EQ(f[3].offset, -500);
    EXPECT_EQ(f.back().offset, 0);
    EXPECT_FALSE(slide.Running());
    // The same area again while going out only changes where it ends.
    slide.Start(5);
    Ticks(slide, 2);
    slide.Start(7);
    Ticks(slide, 18);
    EXPECT_EQ(slide.Shown(), 7);
    EXPECT_EQ(slide.Offset(), 0);
    slide.Jump(4);
    EXPECT_EQ(slide.Shown(), 4);
    EXPECT_EQ(slide.Lit(), 4);
    EXPECT_FALSE(slide.Running());
}

TEST(LanLobbyWidgets, TheRolePortraitsSlideTogetherTowardsTheStepsOtherSide) {
    struct Case {
        int step, newStart, oldEnd;
    };
    for (const Case c : {Case{1, 96, -96}, Case{-1, -96, 96}}) {
        LobbyRoleSlide slide;
        slide.Start(5, c.step);
        EXPECT_EQ(slide.OldRole(), 5);
        EXPECT_EQ(slide.Offset(), c.newStart);
        EXPECT_EQ(slide.OldOffset(), 0);
        int ticks = 0;
        while (slide.Running() && ticks < 100) {
            slide.Tick();
            ++ticks;
            EXPECT_EQ(slide.Offset() - slide.OldOffset(), c.newStart) << "the two move as one";
        }
        EXPECT_EQ(ticks, 8);
        EXPECT_EQ(slide.Offset(), 0);
        EXPECT_EQ(slide.OldOffset(), c.oldEnd);
    }
}
