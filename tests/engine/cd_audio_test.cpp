// The CD audio player walked through its states on a fake drive.
#include "engine/cd_audio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cd.h"
#include "platform/cd_fake.h"
#include "platform/clock.h"
#include "platform/message_queue.h"

namespace {

using Log = std::vector<std::string>;

// Log the fake drive records for a successful start of track 2: open, set the time format, read
// the track's length, then play.
const Log kStartTrack2 = {"open", "tmsf", "length 2", "play 2"};
// Log of stopping a playing track: each stop also closes the drive, so the next play opens it
// again.
const Log kStopAndClose = {"stop", "close"};

// Joins the parts in order. An empty part adds nothing, which the end-of-track cases use when a
// stopped track is not restarted.
Log Joined(std::initializer_list<Log> parts) {
    Log all;
    for (const Log &p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

class CdAudioTest : public ::testing::Test {
protected:
    // The virtual clock makes polling depend only on AdvanceVirtualClock. The drive is installed
    // before the hook, so that an end notice always finds the fake drive.
    void SetUp() override {
        plat::UseVirtualClock(true, 5000);
        plat::CdSetDrive(&drive_);
        // What the shell's window procedure does with the drive's end notice.
        plat::CdSetNotifyHook([](plat::CdDevice) { CdAudioRepeat(); });
    }
    // Stops the player while the fake drive is still installed, so its stop and close reach that
    // drive. Only then are the hook and the drive removed.
    void TearDown() override {
        CdAudioStop();
        plat::CdSetNotifyHook(nullptr);
        plat::CdSetDrive(nullptr);
    }
    // Tracks 1-3: 4:10, 3:25, 2:00.
    plat::FakeCdDrive drive_{{{4, 10}, {3, 25}, {2, 0}}};
};

// A plain test without the fixture. With no drive, play returns 0 and nothing is open; poll,
// repeat and stop must then return without effect.
TEST(CdAudioNoDriveTest, PlayFailsAndPollingDoesNothing) {
    plat::CdSetDrive(nullptr);
    EXPECT_EQ(CdAudioPlay(2, 1), 0);
    EXPECT_EQ(CdAudioIsOpen(), 0);
    plat::AdvanceVirtualClock(5000);
    CdAudioPoll();
    CdAudioRepeat();
    CdAudioStop();
    EXPECT_EQ(CdAudioIsOpen(), 0);
}

TEST_F(CdAudioTest, PlayOpensTheDriveAndStartsTheTrack) {
    EXPECT_EQ(CdAudioPlay(2, 0), 1);
    EXPECT_EQ(drive_.Log(), kStartTrack2);
    EXPECT_TRUE(drive_.IsPlaying());
    EXPECT_EQ(drive_.Track(), 2);

    // Playing again stops the first track first.
    drive_.ClearLog();
    // A second play while a track runs logs the first track's stop and close before the new open.
    EXPECT_EQ(CdAudioPlay(3, 0), 1);
    EXPECT_EQ(drive_.Log(), Joined({kStopAndClose, {"open", "tmsf", "length 3", "play 3"}}));

    drive_.ClearLog();
    CdAudioStop();
    EXPECT_EQ(drive_.Log(), kStopAndClose);
    EXPECT_EQ(CdAudioIsOpen(), 0);
    CdAudioStop(); // already stopped: nothing reaches the drive
    EXPECT_EQ(drive_.Log(), kStopAndClose);
}

// When the exclusive open is refused, a shared open is tried. When both are refused, play returns
// 0 and the track is never touched.
TEST_F(CdAudioTest, OpenFallsBackToSharedAndFailuresClose) {
    drive_.refuseExclusive = true;
    EXPECT_EQ(CdAudioPlay(2, 0), 1);
    EXPECT_EQ(drive_.Log(), (Log{"open refused", "open shared", "tmsf", "length 2", "play 2"}));
    CdAudioStop();

    drive_.ClearLog();
    drive_.refuseShared = true;
    EXPECT_EQ(CdAudioPlay(2, 0), 0);
    EXPECT_EQ(drive_.Log(), (Log{"open refused", "open shared refused"}));

    // A track the disc does not have, or a refused play, closes the drive again.
    drive_.refuseExclusive = drive_.refuseShared = false;
    // Track 9 is past the three-track disc; track 1 with refusePlay fails at the play step. Both
    // end with "close" and the player left closed.
    for (bool refusePlay : {false, true}) {
        drive_.ClearLog();
        drive_.refusePlay = refusePlay;
        const int track = refusePlay ? 1 : 9;
        EXPECT_EQ(CdAudioPlay(track, 1), 0);
        EXPECT_EQ(CdAudioIsOpen(), 0);
        EXPECT_FALSE(drive_.IsOpen());
        EXPECT_EQ(drive_.Log().back(), "close");
    }
}

// 990 is short of the poll interval and 990 + 20 passes it. A poll straight after a query finds
// the interval restarted and asks nothing.
TEST_F(CdAudioTest, PollLooksAboutOnceASecond) {
    ASSERT_EQ(CdAudioPlay(2, 1), 1);
    drive_.ClearLog();
    drive_.SetPosition(2, 1, 0);
    plat::AdvanceVirtualClock(990);
    CdAudioPoll();
    EXPECT_TRUE(drive_.Log().empty());
    plat::AdvanceVirtualClock(20);
    CdAudioPoll();
    EXPECT_EQ(drive_.Log(), (Log{"position"}));
    CdAudioPoll(); // just polled
    EXPECT_EQ(drive_.Log(), (Log{"position"}));
}

// For track 2, a position at or past its 3:25 length counts as the end, as does any other track;
// 3:24 and 2:25 do not. On the end, a looped player stops and restarts track 2 and stays open;
// otherwise it closes.
TEST_F(CdAudioTest, PollNoticesTheEndOfTheTrack) {
    struct Case {
        int track, minute, second;
        bool ended;
    };
    // Track 2 is 3:25 long.
    const Case cases[] = {
        {2, 0, 0, false}, {2, 3, 24, false}, {2, 2, 25, false}, {2, 3, 25, true},
        {2, 3, 26, true}, {3, 0, 1, true},   {1, 4, 9, true},
    };
    for (bool loop : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "loop " << loop << " at " << c.track << ":" << c.minute << ":" << c.second);
            ASSERT_EQ(CdAudioPlay(2, loop), 1);
            drive_.ClearLog();
            drive_.SetPosition(c.track, c.minute, c.second);
            // 1500 is past the poll interval, so every case's single poll reads the position.
            plat::AdvanceVirtualClock(1500);
            CdAudioPoll();
            Log expected = {"position"};
            if (c.ended) expected = Joined({expected, kStopAndClose, loop ? kStartTrack2 : Log{}});
            EXPECT_EQ(drive_.Log(), expected);
            // Parsed as (!c.ended || loop) ? 1 : 0: the player is only closed when the track ended
            // without looping.
            EXPECT_EQ(CdAudioIsOpen(), !c.ended || loop ? 1 : 0);
            // Each case starts from a stopped player, so its Play logs a full start that ClearLog
            // then drops.
            CdAudioStop();
        }
    }
}

// FinishTrack raises the drive's end notice, and the SetUp hook turns it into CdAudioRepeat. A
// looped track restarts on each of three rounds.
TEST_F(CdAudioTest, TheEndNoticeRepeatsALoopedTrackOrStops) {
    ASSERT_EQ(CdAudioPlay(2, 1), 1);
    for (int round = 0; round < 3; ++round) {
        drive_.ClearLog();
        drive_.FinishTrack();
        EXPECT_EQ(drive_.Log(), Joined({{"end"}, kStopAndClose, kStartTrack2}));
        EXPECT_TRUE(drive_.IsPlaying());
    }

    // Playing again with loop 0 replaces the looped track, so the next end notice only stops it.
    ASSERT_EQ(CdAudioPlay(2, 0), 1);
    drive_.ClearLog();
    drive_.FinishTrack();
    EXPECT_EQ(drive_.Log(), Joined({{"end"}, kStopAndClose}));
    EXPECT_EQ(CdAudioIsOpen(), 0);

    // A notice after the player stopped changes nothing.
    drive_.ClearLog();
    CdAudioRepeat();
    EXPECT_TRUE(drive_.Log().empty());
}

} // namespace
