// Action scripts stepped frame by frame: pictures and their times, end types, loops, moves, mirrors,
// rates, follow-ups, spawns into other groups, sounds through the group's sound base, trails,
// rotation, automatic zoom, hit tests, screen effects that wait for the frame, and the fatal checks.
#include <gmock/gmock.h>

#include <functional>

#include "engine/sound_manager.h"
#include "engine/sprite_effect.h"
#include "engine/timer.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "sprite_fixture.h"
#include "tools/writers/sound_archive_writer.h"

namespace {

using namespace sprites;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

class ActionTest : public SpriteTest {
protected:
    // A group whose images are w x h solids of values 1, 2, 3, 4 (picture n shows image n) and
    // whose actions are given; an optional id.
    int Group(std::vector<mjw::ActionSpec> actions, int id = -1, int w = 40, int h = 20) {
        mjw::ActionFileWriter wr;
        if (id >= 0) wr.SetIndex(static_cast<uint16_t>(id));
        wr.AddPalette(RampPalette());
        wr.AddPalette(RampPalette());
        for (int i = 0; i < 4; ++i) {
            auto px = Solid(w, h, static_cast<uint8_t>(i + 1));
            wr.AddPcxLzss(px.data(), w, h);
        }
        for (const mjw::ActionSpec &a : actions)
            wr.AddAction(a);
        return Load("group" + std::to_string(++files_) + ".rom", wr.Finish());
    }
    // Four pictures 0-3 of images 0-3, hot spot (10, 5).
    static std::vector<mjw::ActionPictureEntry> FourPictures() {
        return {Pic(0, 10, 5), Pic(1, 10, 5), Pic(2, 10, 5), Pic(3, 10, 5)};
    }
    int Start(int group, int number, int endType, int x = 100, int y = 100, int mirror = 0, double rate = 1.0) {
        const int a = ActionUse();
        ActionActive(a, x, y, group, number, mirror, 50, endType, rate, 0);
        return a;
    }
    // Picture number shown (by its image), or -1 when none.
    static int Shown(int a) {
        const ActionGroup &g = *g_actions[a].groupRecord;
        for (int i = 0; i < g.imageCount; ++i) {
            if (g.images[i] == g_actions[a].image) return i;
        }
        return -1;
    }
    // Pictures shown after each of n frames.
    static std::vector<int> Frames(int a, int n) {
        std::vector<int> shown;
        for (int i = 0; i < n; ++i) {
            ActionFrame();
            shown.push_back(g_actions[a].state == kActionFree ? -1 : Shown(a));
        }
        return shown;
    }
    int files_ = 0;
};

TEST_F(ActionTest, PicturesLastDelayTimesRepeatFramesOnTheFrameTimer) {
    const int g = Group({Act({Picture(2, 0, 3), Picture(1, 1, 1)}, FourPictures())});
    // Frame-timer ticks on the virtual clock drive the script, as the shell's frame update does.
    plat::UseVirtualClock(true, 1000);
    TimerInit();
    const int timer = TimerUse();
    TimerSet(timer, 0.03333, nullptr);
    const int a = Start(g, 0, kEndLoop);
    EXPECT_EQ(Shown(a), 0);
    EXPECT_EQ(DisplayGetFlag(g_actions[a].display) & kDrawHidden, 0u); // shown at once
    std::vector<int> perTick;
    for (int guard = 0; perTick.size() < 7 && guard < 10000; ++guard) {
        TimerTick();
        if (TimerFired(timer)) {
            ActionFrame();
            perTick.push_back(Shown(a));
        }
    }
    // Picture 0 stays 2 x 3 frames (including the one it appeared on), picture 1 one, then it loops.
    EXPECT_THAT(perTick, ElementsAreArray({0, 0, 0, 0, 0, 1, 0}));
    plat::UseVirtualClock(false);
}

TEST_F(ActionTest, EndTypesAfterTheLastStep) {
    struct Case {
        int endType;
        std::vector<int> shown; // after frames 1-3
        int state;
    };
    const Case cases[] = {
        {kEndLoop, {1, 0, 1}, kActionActive}, {kEndFree, {1, -1, -1}, kActionFree},
        {kEndHide, {1, 1, 1}, kActionHidden}, {kEndFadeOut, {1, 1, 1}, kActionHidden},
        {kEndHold, {1, 1, 1}, kActionActive}, {2, {1, 1, 1}, kActionActive},
        {9, {1, 1, 1}, kActionActive},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.endType);
        ActionInit();
        DisplayInit();
        ActionGroupInit();
        const int g = Group({Act({Picture(1, 0), Picture(1, 1)}, FourPictures())});
        const int a = Start(g, 0, c.endType);
        const int display = g_actions[a].display;
        EXPECT_EQ(Frames(a, 3), c.shown);
        EXPECT_EQ(g_actions[a].state, c.state);
        if (c.endType == kEndFree) {
            EXPECT_EQ(g_displays[display].state, kDisplayFree);
        }
        if (c.endType == kEndHide) {
            EXPECT_NE(DisplayGetFlag(display) & kDrawHidden, 0u);
        }
        if (c.endType == kEndFadeOut) {
            EXPECT_EQ(DisplayGetFadeMode(display), kFadeOut);
            EXPECT_NE(DisplayGetFlag(display) & kDrawTranslucent, 0u);
        }
    }
}

TEST_F(ActionTest, LoopsPlayTheStepsBetweenThreeTimes) {
    const int g = Group(
        {Act({Step({LoopStart(3), Picture(1, 0)}), Picture(1, 1), Step({LoopEnd(), Picture(1, 2)}), Picture(1, 3)},
             FourPictures())});
    const int a = Start(g, 0, kEndHold);
    EXPECT_THAT(Frames(a, 8), ElementsAreArray({1, 2, 1, 2, 1, 2, 3, 3}));
}

TEST_F(ActionTest, StepsWithoutAPictureGoOnAndDelayZeroCountsAsOne) {
    // A step of only a sound, a step cut inside an operation, then a picture; delay and repeat 0.
    Bytes cut = Picture(1, 3);
    cut.resize(7);
    const int g = Group({Act({Step({Sound(0)}), cut, Picture(0, 1, 0)}, FourPictures())});
    const int a = Start(g, 0, kEndLoop);
    EXPECT_EQ(Shown(a), 1);
    EXPECT_THAT(Frames(a, 2), ElementsAreArray({1, 1}));
    // A script without any picture holds instead of running round for ever.
    const int none = Group({Act({Step({Sound(0)}), Step({TrailOff()})}, FourPictures())});
    const int b = Start(none, 0, kEndLoop);
    Frames(b, 3);
    EXPECT_EQ(g_actions[b].state, kActionActive);
}

TEST_F(ActionTest, MovesHotSpotsMirrorAndRate) {
    // Image 40 x 20, hot spot (10, 5); the picture moves (+4, +2 up) when shown and on each repeat.
    const int g = Group({Act({Picture(1, 0, 3, 0, 5, 2)}, FourPictures())});
    struct Case {
        int mirror;
        double rate;
        int displayX0, displayY0; // right after ActionActive at (100, 100)
        int x3, y3;               // the action's position after 2 more repeats
    };
    const Case cases[] = {
        {0, 1.0, 100 + 5 - 10, 98 - 5, 115, 94},
        {1, 1.0, 95 - 30, 98 - 5, 85, 94},
        // Rate 0.5: moves 5 * 128 / 256 = 2 and 2 * 128 / 256 = 1; offsets floor(10 / 2), floor(5 / 2).
        {0, 0.5, 102 - 5, 99 - 2, 106, 97},
        {1, 0.5, 98 + ((10 - 40) * 128 >> 8), 99 - 2, 94, 97},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mirror " << c.mirror << " rate " << c.rate);
        const int a = Start(g, 0, kEndHold, 100, 100, c.mirror, c.rate);
        int x, y;
        DisplayGetXY(g_actions[a].display, &x, &y);
        EXPECT_EQ(x, c.displayX0);
        EXPECT_EQ(y, c.displayY0);
        EXPECT_EQ(DisplayGetFlag(g_actions[a].display) & kDrawMirror, c.mirror ? kDrawMirror : 0u);
        Frames(a, 2);
        ActionGetXY(a, &x, &y);
        EXPECT_EQ(x, c.x3);
        EXPECT_EQ(y, c.y3);
        ActionFree(a);
    }
}

TEST_F(ActionTest, FlagsFromPictureOperationAndOtherFlags) {
    auto pics = FourPictures();
    pics[1].flagA = 0x05; // key and flip
    pics[1].flagB = 0x00;
    const int g = Group({Act({Picture(1, 1, 1, 0x20 | 0x80 | 1)}, pics)});
    const int a = Start(g, 0, kEndHold, 0, 0, 1);
    // (0x05 ^ 1 ^ 2) | (0 ^ 0) | 0x10 | other flags 1
    EXPECT_EQ(g_actions[a].drawFlags, 0x06u | 0x10u | 0x01u);
    EXPECT_EQ(g_actions[a].palette, g_actionGroups[g].palettes[1]);
    ActionOtherFlag(a, 0x20);
    EXPECT_EQ(DisplayGetFlag(g_actions[a].display), 0x06u | 0x10u | 0x20u);
    ActionPalette(a, -1);
    EXPECT_EQ(DisplayGetPalette(g_actions[a].display), g_actionGroups[g].palettes[0]);
    // A paused screen's action shows again once resumed, the others staying paused.
    const int other = Start(g, 0, kEndHold);
    DisplayPauseAll();
    ActionResume(a);
    EXPECT_EQ(g_displays[g_actions[a].display].state, kDisplayActive);
    EXPECT_EQ(g_displays[g_actions[other].display].state, kDisplayPaused);
    DisplayResumeAll();
}

TEST_F(ActionTest, FollowUpSpawnAndJumpsToOtherGroups) {
    const int other = Group({Act({Picture(1, 0)}, FourPictures()), Act({Picture(5, 2)}, FourPictures())}, 17);
    const int g = Group(
        {Act({Step({FollowUp(2), Spawn(2, 17, -10, 8, 3), Spawn(1, 99, 0, 0, 0), Picture(2, 0)})}, FourPictures()),
         Act({Picture(1, 3)}, FourPictures())});
    const int a = Start(g, 0, kEndLoop, 200, 150, 1, 2.0);
    // The spawn: action 1 of the group with id 17, mirrored with its parent, at dx and dy times the
    // rate (dx negated when mirrored), priority 50 - 10, freeing itself at its end.
    int child = -1;
    for (int i = 0; i < kActionCount; ++i) {
        if (i != a && g_actions[i].state == kActionActive) child = i;
    }
    ASSERT_GE(child, 0);
    EXPECT_EQ(g_actions[child].group, other);
    EXPECT_EQ(g_actions[child].actionNumber, 1);
    EXPECT_EQ(g_actions[child].x, 200 - 16);
    EXPECT_EQ(g_actions[child].y, 150 + 6);
    EXPECT_EQ(g_actions[child].priority, 40);
    EXPECT_EQ(g_actions[child].endType, kEndFree);
    EXPECT_EQ(g_actions[child].mirror, 1);
    EXPECT_EQ(g_actions[child].rate, 2.0);
    // The unknown id 99 spawned nothing.
    int active = 0;
    for (const Action &x : g_actions)
        active += x.state == kActionActive;
    EXPECT_EQ(active, 2);
    // When picture 0's time is up the follow-up switches to action 1.
    ActionFrame();
    EXPECT_EQ(ActionGetNo(a), 0);
    ActionFrame();
    EXPECT_EQ(ActionGetNo(a), 1);
    EXPECT_EQ(Shown(a), 3);
    // The child ends after its five frames and frees itself.
    Frames(a, 3);
    EXPECT_EQ(g_actions[child].state, kActionFree);
}

TEST_F(ActionTest, SoundsPlayThroughTheGroupSoundBase) {
    plat::UseVirtualClock(true, 0);
    plat::AudioSetBackend(plat::AudioBackend::Virtual);
    ASSERT_EQ(SoundInit(nullptr), 1);
    std::vector<mjw::WavSound> sounds(4, mjw::WavFrom16(std::vector<int16_t>(2000, 100), 22050));
    const std::string bank = WriteFile("bank.rom", mjw::SoundArchiveBytes(sounds));
    ASSERT_EQ(SoundLoadArchive(bank.c_str()), 0);
    ASSERT_EQ(SoundLoadArchive(bank.c_str()), 4);
    const int g = Group({Act({Step({Sound(1), Picture(1, 0)}), Step({Sound(2), Picture(1, 1)})}, FourPictures())});
    ActionGroupSetSoundBase(g, 4);
    const int a = Start(g, 0, kEndLoop);
    EXPECT_EQ(ActionGetSound(a), 5);
    EXPECT_EQ(SoundIsPlaying(5), 1);
    EXPECT_EQ(SoundIsPlaying(1), 0);
    ActionGroupSetSoundEnabled(g, 0);
    ActionFrame();
    EXPECT_EQ(ActionGetSound(a), 5); // disabled: nothing played, the last sound kept
    EXPECT_EQ(SoundIsPlaying(6), 0);
    EXPECT_EQ(ActionGetSound(-1), 0);
    SoundShutdown();
    plat::UseVirtualClock(false);
}

TEST_F(ActionTest, HitTestsAtRatesMirroredAndInViewports) {
    const int g = Group({Act({Picture(1, 0)}, FourPictures())});
    const int vp = ViewportUse();
    ViewportSet(vp, 50, 40, 400, 300);
    struct Case {
        double rate;
        int mirror;
        int viewport;
        int x, y;
        int hit;
    };
    // Action at (100, 100); picture 40 x 20 with hot spot (10, 5).
    const Case cases[] = {
        {1.0, 0, 0, 90, 95, 1},   {1.0, 0, 0, 129, 114, 1}, {1.0, 0, 0, 130, 100, 0}, {1.0, 0, 0, 89, 100, 0},
        {1.0, 0, 0, 100, 115, 0}, {1.0, 1, 0, 70, 95, 1},   {1.0, 1, 0, 109, 100, 1}, {1.0, 1, 0, 110, 100, 0},
        {2.0, 0, 0, 80, 90, 1},   {2.0, 0, 0, 159, 129, 1}, {2.0, 0, 0, 160, 100, 0}, {0.5, 0, 0, 95, 98, 1},
        {0.5, 0, 0, 95, 97, 0},   {0.5, 0, 0, 114, 107, 1}, {0.5, 0, 0, 115, 100, 0}, {1.0, 0, 1, 140, 135, 1},
        {1.0, 0, 1, 90, 95, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " " << c.mirror << " " << c.viewport << " " << c.x << "," << c.y);
        const int a = ActionUse();
        ActionActive(a, 100, 100, g, 0, c.mirror, 0, kEndHold, c.rate, c.viewport == 1 ? vp : 0);
        EXPECT_EQ(ActionHitTest(a, c.x, c.y), c.hit);
        ActionFree(a);
    }
    const int a = Start(g, 0, kEndHold);
    ActionShow(a, 0);
    EXPECT_EQ(ActionHitTest(a, 100, 100), 0);
    EXPECT_EQ(ActionHitTestAny(a, 100, 100), 1);
}

TEST_F(ActionTest, TrailsGrowToTheirLengthAndShrinkAfterOff) {
    const int g = Group(
        {Act({Step({TrailOn(3, 1), Picture(1, 0, 6, 0, 4, 0)}), Step({TrailOff(), Picture(9, 1)})}, FourPictures())});
    const int a = Start(g, 0, kEndHold);
    DisplayTrail *trail = g_displays[g_actions[a].display].trail;
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->palette, g_actionGroups[g].palettes[1]);
    std::vector<int> counts;
    for (int i = 0; i < 10; ++i) {
        ActionFrame();
        counts.push_back(g_actions[a].trail.count);
    }
    // The picture shown at the start was the first entry; switching pictures updates the trail too, so
    // the step that turns it off drops two entries in one frame.
    EXPECT_THAT(counts, ElementsAreArray({2, 3, 3, 3, 3, 1, 0, 0, 0, 0}));
    EXPECT_EQ(g_displays[g_actions[a].display].trail, nullptr);
}

TEST_F(ActionTest, RotationModes) {
    const int g = Group({Act({Picture(1, 0)}, FourPictures())});
    struct Case {
        int mode, speed;
        std::vector<int> angles;
    };
    const Case cases[] = {
        {kRotaryForward, 150, {150, 300, 90}},
        {kRotaryBack, 150, {210, 60, 270}},
        {kRotarySwing, 200, {200, 160, 0, 200}},
        {kRotaryRock, 25, {25, 40, 15, -10, -35, -40, -15}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        const int a = Start(g, 0, kEndHold, 300, 200);
        ActionSetRotary(a, c.mode, c.speed);
        const std::vector<int> angles =
            AfterEachFrame<int>(c.angles.size(), ActionFrame, [a] { return g_actions[a].rotaryAngle; });
        EXPECT_EQ(angles, c.angles);
        const Display &d = g_displays[g_actions[a].display];
        EXPECT_EQ(d.kind, kDisplayRotated);
        EXPECT_EQ(d.x, 300); // the hot spot is the pivot and lies at the action's position
        EXPECT_EQ(d.width, 10);
        ActionRotaryStop(a);
        EXPECT_EQ(g_displays[g_actions[a].display].kind, kDisplayImage);
        EXPECT_EQ(g_displays[g_actions[a].display].x, 290);
        ActionFree(a);
    }
}

TEST_F(ActionTest, AutoRateGrowShrinkAndPulse) {
    const int g = Group({Act({Picture(50, 0)}, FourPictures()), Act({Picture(1, 1)}, FourPictures())});
    struct Case {
        int type;
        double a, b, step;
        int hold;
        std::vector<double> rates;
        int finalState;
    };
    const Case cases[] = {
        {kAutoRateGrow, 1.0, 0.5, -0.25, 0, {0.75, 1.0, 1.0}, 0},
        {kAutoRateShrink, 0.0, 1.0, 0.5, 0, {0.5, 0.0, 0.0}, 0},
        {kAutoRatePulse, 1.0, 1.5, 0.25, 2, {1.25, 1.5, 1.5, 1.5, 1.25, 1.0, 1.25, 1.5}, kAutoRatePulse},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        const int a = Start(g, 0, kEndHold);
        ActionAutoRate(a, c.type, c.a, c.b, c.step, c.hold);
        const std::vector<double> rates =
            AfterEachFrame<double>(c.rates.size(), ActionFrame, [a] { return g_actions[a].rate; });
        EXPECT_EQ(rates, c.rates);
        EXPECT_EQ(ActionGetAutoRate(a), c.finalState);
        if (c.type == kAutoRateShrink) {
            // Shrunk to nothing: hidden, and follow-up 1 switches to action 0 when the picture ends.
            EXPECT_EQ(g_actions[a].state, kActionHidden);
            EXPECT_EQ(g_actions[a].followUp, 1);
        }
        ActionFree(a);
    }
}

// The play screen's hooks: the background display and the one-frame wait, which steps the actions as
// the real wait's frame update does.
int s_background = -1;
std::vector<int> s_seenInWait;
int s_watched = -1;
int Background() { return s_background; }
void Wait(int) {
    int x, y;
    DisplayGetXY(s_background, &x, &y);
    s_seenInWait.push_back(y);
    s_seenInWait.push_back(g_actions[s_watched].delayCounter);
    ActionFrame();
}

TEST_F(ActionTest, ScreenEffectsRunAfterEveryActionWasStepped) {
    const int g = Group({Act({Picture(1, 0), Step({Effect(1), Picture(1, 1)})}, FourPictures()),
                         Act({Picture(10, 2)}, FourPictures())});
    s_background = DisplayUse();
    DisplayActive(s_background, 0, 0, nullptr, 0, 0, nullptr, 1.0, 0);
    const int shaker = Start(g, 0, kEndHold);
    s_watched = Start(g, 1, kEndHold); // a later slot: stepped before the effect runs
    ScreenEffectSetPlayHooks(Background, Wait);
    s_seenInWait.clear();
    ActionFrame();
    // In the wait the background was 10 down and the later action had already counted this frame
    // (10 - 1); the wait's own frame stepped it once more, and the shaker stepped once per frame.
    EXPECT_THAT(s_seenInWait, ElementsAreArray({10, 9}));
    EXPECT_EQ(g_actions[s_watched].delayCounter, 8);
    int x, y;
    DisplayGetXY(s_background, &x, &y);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(Shown(shaker), 1);
    // Without a play screen the shake does nothing.
    ScreenEffectSetPlayHooks(nullptr, nullptr);
    ScreenEffect(1);
    DisplayGetXY(s_background, &x, &y);
    EXPECT_EQ(y, 0);
}

TEST_F(ActionTest, ChangeStepSetActionAndCopy) {
    const int g = Group(
        {Act({Picture(1, 0), Picture(1, 1), Picture(1, 2)}, FourPictures()), Act({Picture(1, 3)}, FourPictures())});
    const int a = Start(g, 0, kEndHold, 100, 100);
    ActionChangeStep(a, 2);
    EXPECT_EQ(Shown(a), 2);
    ActionSetAction(a, g, 0); // the same action: nothing changes
    EXPECT_EQ(Shown(a), 2);
    ActionSetAction(a, g, 1);
    EXPECT_EQ(Shown(a), 3);
    EXPECT_EQ(ActionGetType(a), 0u);
    // A copy takes every field but keeps its own number and display, drawn at the copied place.
    const int b = ActionUse();
    ActionMoveXY(a, 7, -3);
    ActionCopy(a, b);
    EXPECT_EQ(g_actions[b].index, b);
    EXPECT_NE(g_actions[b].display, g_actions[a].display);
    EXPECT_EQ(ActionGetNo(b), 1);
    int ax, ay, bx, by;
    DisplayGetXY(g_actions[a].display, &ax, &ay);
    DisplayGetXY(g_actions[b].display, &bx, &by);
    EXPECT_EQ(bx, ax);
    EXPECT_EQ(by, ay);
    EXPECT_EQ(g_displays[g_actions[b].display].state, kDisplayActive);
    // Freeing every action of end type 1 leaves the others.
    ActionEndType(b, kEndFree);
    ActionFreeEnded();
    EXPECT_EQ(g_actions[b].state, kActionFree);
    EXPECT_EQ(g_actions[a].state, kActionActive);
}

TEST_F(ActionTest, FatalChecksAndQuietOperations) {
    const int g =
        Group({Act({Picture(1, 0), Picture(1, 1)}, FourPictures()),
               Act({Step({FollowUp(9), Picture(1, 0)})}, FourPictures()), Act({Picture(1, 7)}, FourPictures())});
    const int a = Start(g, 0, kEndHold);
    const FatalCase cases[] = {
        {"change step to the count", [a] { ActionChangeStep(a, 2); }, "step > total step(ActionChangeStep),2 > 2"},
        {"free group", [a] { ActionActive(a, 0, 0, 5, 0, 0, 0, 0, 1.0, 0); }, "動作群組錯誤(ActionActive)"},
        {"group out of range", [a] { ActionChangeAction(a, 128, 0); }, "動作群組錯誤(ActionChangeAction)"},
        {"action 3 of 3", [a, g] { ActionActive(a, 0, 0, g, 3, 0, 0, 0, 1.0, 0); },
         "沒有那麼多action啦(ActionActive) 3 >= 3"},
        {"change to action 3", [a, g] { ActionChangeAction(a, g, 3); }, "沒有那麼多action啦(ActionChangeAction)3"},
        {"follow-up to action 8",
         [a, g] {
             ActionChangeAction(a, g, 1);
             ActionFrame();
         },
         "沒有那麼多action啦(ActionChangeAction)8"},
        {"picture 7 of 4", [a, g] { ActionChangeAction(a, g, 2); }, "picture編號超過總數(ActionGroupImage)"},
        {"stop a free slot", [] { ActionStop(299); }, "資源使用錯誤(ActionStop)"},
        {"free out of range", [] { ActionFree(300); }, "資源使用錯誤(ActionFree)"},
        {"priority", [] { ActionPriority(-1, 0); }, "資源使用錯誤(ActionPriority)"},
        {"get xy", [] { ActionGetXY(250, nullptr, nullptr); }, "資源使用錯誤(ActionGetXY)"},
        {"auto rate", [] { ActionAutoRate(250, 1, 0, 1, 1, 0); }, "資源使用錯誤(ActionAutoRate)"},
    };
    for (const FatalCase &c : cases) {
        SCOPED_TRACE(c.what);
        ActionChangeAction(a, g, 0);
        EXPECT_EQ(FatalOf(c.call), c.message);
    }
    // The quiet ones take any handle.
    EXPECT_EQ(FatalOf([] {
                  ActionChangeStep(-1, 0);
                  ActionPalette(400, 1);
                  ActionSetFixedOffset(-3, 1);
                  ActionSetShadow(299, 1, 1);
                  ActionPress(299);
                  ActionSetRotary(-1, 0, 1);
                  ActionSetAngle(300, 10);
              }),
              "");
    for (int i = 0; i < kActionCount - 1; ++i)
        ActionUse();
    EXPECT_EQ(FatalOf([] { ActionUse(); }), "資源不足(ActionUse)");
}

} // namespace
