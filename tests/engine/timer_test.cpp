/*
 * Drives the timer pool from a virtual clock to check when flags rise: periods in whole
 * milliseconds, late checks that fire once but keep the period grid, pause and resume carrying the
 * remaining time, callbacks receiving the new start, and clock wraps or backward jumps. Misused
 * handles must end in Big5 fatal messages. The last test times TimerWait on a headless engine with
 * the real clock. ClockTo places the clock 1 ms early so that the timer's own read lands on the
 * wanted time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/fatal_error.h"
#include "engine/timer.h"
#include "engine_test_support.h"
#include "platform/clock.h"
#include "platform/message_queue.h"
#include "platform/text/big5.h"
#include "platform/window.h"

namespace {
using enginetest::FatalBig5Of;

// Every clock read advances the virtual clock by 1 ms; tests place the clock just before the moment
// they check, so that the next read lands exactly there.
void ClockTo(uint32_t ms) { plat::UseVirtualClock(true, ms - 1); }

class TimerTest : public ::testing::Test {
protected:
    // The hook turns fatal errors into exceptions that FatalBig5Of catches, and TimerInit empties
    // the pool so each test's first TimerUse gives handle 0.
    void SetUp() override {
        SetFatalErrorHook(ThrowFatalError);
        TimerInit();
    }
    void TearDown() override { SetFatalErrorHook(nullptr); }
};

TEST_F(TimerTest, LateCheckFiresOnceAndKeepsTheGrid) {
    int t = TimerUse();
    ClockTo(1000);
    TimerSet(t, 1.0, nullptr); // start 1000, period 1000
    ClockTo(4500);
    TimerTick();
    // The clock is 3500 ms past the start, three whole periods, yet the flag rises once; the next
    // fire at 5000 shows the start moved to 4000 on the grid, not to 4500.
    EXPECT_EQ(TimerFired(t), 1);
    EXPECT_EQ(TimerFired(t), 0); // reading cleared it; three missed periods fire once
    ClockTo(4999);
    TimerTick();
    EXPECT_EQ(TimerFired(t), 0);
    ClockTo(5000); // 0.5 s after the late check
    TimerTick();
    EXPECT_EQ(TimerFired(t), 1);
}

TEST_F(TimerTest, PeriodIsWholeMillisecondsAtLeastOne) {
    int t = TimerUse();
    struct Case {
        double seconds;
        uint32_t period;
    } cases[] = {{0.03333, 33}, {1.0, 1000}, {0.0005, 1}, {0.0, 1}, {-2.0, 1}, {2.5999, 2599}};
    // Seconds become milliseconds by truncation, so 2.5999 s gives 2599, and zero or negative
    // periods become 1.
    for (const Case &c : cases) {
        TimerSet(t, c.seconds, nullptr);
        EXPECT_EQ(g_timers[t].period, c.period) << c.seconds;
    }
}

TEST_F(TimerTest, PauseKeepsTheFlagAndResumeRunsTheRest) {
    int t = TimerUse();
    ClockTo(0);
    TimerSet(t, 1.0, nullptr);
    ClockTo(1000);
    TimerTick(); // fired; start 1000
    ClockTo(1400);
    TimerPause(t); // 600 ms left
    EXPECT_EQ(TimerFired(t), 0);
    ClockTo(8000);
    TimerTick(); // paused timers do not advance
    ClockTo(9000);
    TimerResume(t);
    EXPECT_EQ(TimerFired(t), 1); // the flag from before the pause
    // Resumed at 9000 with 600 ms left, the timer next fires at 9600.
    ClockTo(9599);
    TimerTick();
    EXPECT_EQ(TimerFired(t), 0);
    ClockTo(9600);
    TimerTick();
    EXPECT_EQ(TimerFired(t), 1);
}

TEST_F(TimerTest, SetWhilePausedStaysPausedWithTheWholePeriod) {
    int t = TimerUse();
    ClockTo(0);
    TimerSet(t, 1.0, nullptr);
    TimerPause(t);
    TimerSet(t, 2.0, nullptr);
    EXPECT_EQ(g_timers[t].state, 2);
    // Setting a paused timer stores the new whole period of 2000 ms as its remaining time, which
    // runs from the resume at 5000 to 7000.
    EXPECT_EQ(g_timers[t].remaining, 2000u);
    ClockTo(5000);
    TimerResume(t);
    ClockTo(6999);
    TimerTick();
    EXPECT_EQ(TimerFired(t), 0);
    ClockTo(7000);
    TimerTick();
    EXPECT_EQ(TimerFired(t), 1);
}

std::vector<uint32_t> g_callbackStarts;
void RecordStart(uint32_t start) { g_callbackStarts.push_back(start); }

TEST_F(TimerTest, CallbackGetsTheNewStartInsteadOfTheFlag) {
    g_callbackStarts.clear();
    int t = TimerUse();
    ClockTo(100);
    TimerSet(t, 0.05, RecordStart);
    ClockTo(175);
    TimerTick();
    ClockTo(260);
    TimerTick();
    // With a 50 ms period from 100, the tick at 175 passes grid point 150 and the tick at 260
    // passes 250; each new start goes to the callback, and the flag stays clear.
    EXPECT_EQ(g_callbackStarts, (std::vector<uint32_t>{150, 250}));
    EXPECT_EQ(TimerFired(t), 0);
}

TEST_F(TimerTest, ClockWrapIsNoJump) {
    int t = TimerUse();
    // Starting at 0xFFFFFF00, one period ends at 0x2E8 after the 32-bit clock wraps, so elapsed
    // time must come from the unsigned difference.
    ClockTo(0xFFFFFF00u);
    TimerSet(t, 1.0, nullptr);
    ClockTo(0xFFFFFFF0u);
    TimerTick();
    EXPECT_EQ(TimerFired(t), 0);
    ClockTo(0x000002E7u); // 999 ms after the start, past the wrap
    TimerTick();
    EXPECT_EQ(TimerFired(t), 0);
    ClockTo(0x000002E8u);
    TimerTick();
    EXPECT_EQ(TimerFired(t), 1);
}

TEST_F(TimerTest, StartInTheFutureRestartsInsteadOfFiringEveryPass) {
    int t = TimerUse();
    ClockTo(5000);
    TimerSet(t, 1.0, nullptr);
    ClockTo(4000); // the clock went back
    // The start lies 1000 ms ahead of the clock; the ticks fire once and restart from the clock,
    // so a later tick finds less than a period.
    TimerTick();
    TimerTick();
    EXPECT_EQ(TimerFired(t), 1);
    TimerTick();
    EXPECT_EQ(TimerFired(t), 0);
}

TEST_F(TimerTest, PoolAndHandleErrors) {
    for (int i = 0; i < kTimerCount; ++i)
        EXPECT_EQ(TimerUse(), i);
    EXPECT_EQ(FatalBig5Of([] { TimerUse(); }), mjtext::Big5("資源不足(TimerUse)"));
    TimerInit();
    TimerUse(); // 0 taken, never set
    struct Case {
        void (*call)();
        const char *message;
    } cases[] = {
        {[] { TimerFree(3); }, "資源使用錯誤(TimerFree)"},
        {[] { TimerFree(-1); }, "資源使用錯誤(TimerFree)"},
        {[] { TimerSet(16, 1.0, nullptr); }, "資源使用錯誤(TimerSet)"},
        {[] { TimerFired(0); }, "資源使用錯誤(TimerFired)"},
        {[] { TimerFired(5); }, "資源使用錯誤(TimerFired)"},
        {[] { TimerPause(5); }, "資源使用錯誤(TimerPause)"},
        {[] { TimerResume(0); }, "timer之前沒有Pause(TimerResume)"},
        {[] { TimerResume(9); }, "timer之前沒有Pause(TimerResume)"},
    };
    // Handles never taken, out of range, never set or not paused are each fatal, with the failing
    // function's name in the message.
    for (const Case &c : cases)
        EXPECT_EQ(FatalBig5Of(c.call), mjtext::Big5(c.message)) << c.message;
}

TEST(TimerWaitTest, WaitsAboutItsTimeAndPresentsOnFrameTicks) {
    enginetest::GameDirectory game;
    ASSERT_TRUE(game.Enter());
    ASSERT_NO_FATAL_FAILURE(enginetest::StartHeadlessEngine(plat::Config{}));
    uint64_t passes = plat::PassCount();
    uint32_t before = plat::TickMs();
    TimerWait(0.1, nullptr);
    // Casting the unsigned difference to a signed value keeps it small and positive across a clock
    // wrap.
    int32_t took = static_cast<int32_t>(plat::TickMs() - before);
    EXPECT_GE(took, 100);
    EXPECT_LE(took, 120);
    EXPECT_GE(plat::PassCount() - passes, 2u);
    EXPECT_LE(plat::PassCount() - passes, 4u);
    enginetest::StopHeadlessEngine();
}
} // namespace
