/*
 * Exercises the platform message queue while the layer runs headless. The fixture starts the
 * layer, opens a window whose procedure records each message in g_seen, and clears that record.
 * Each test posts messages or feeds raw input through InputMouseMove, InputMouseButton or
 * InputKey, dispatches everything with Drain, and checks the recorded order, merging, scan codes
 * and flags.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/message_queue.h"
#include "platform/window.h"
#include "platform_test_support.h"

namespace {
using plattest::g_seen;

class MessageQueueTest : public plattest::RecordedWindowTest {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(plattest::StartHeadless(plat::Config{}, &error)) << error;
        OpenRecorded(plattest::RecordMessage);
    }
};

// Shuts down the layer the fixture started and starts it again, so the new window's start-up
// messages are not drained before they are looked at.
TEST_F(MessageQueueTest, CreateIsSentBeforeTheWindowIsReturned) {
    plat::Shutdown();
    std::string error;
    ASSERT_TRUE(plattest::StartHeadless(plat::Config{}, &error));
    g_seen.clear();
    plat::Hwnd w = plattest::OpenTestWindow(plattest::RecordMessage);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].message, plat::kWmCreate);
    EXPECT_EQ(g_seen[0].hwnd, w);
}

TEST_F(MessageQueueTest, PeekRemovesOneMessageAtATimeInOrder) {
    plat::PostMessage(window_, plat::kWmUser + 1, 1, 0);
    plat::PostMessage(window_, plat::kWmUser + 2, 2, 0);
    plat::Msg m;
    ASSERT_TRUE(plat::PeekMessage(&m));
    EXPECT_EQ(m.message, plat::kWmUser + 1);
    // After one of the two posted messages is taken out, exactly one is left waiting.
    EXPECT_EQ(plat::QueuedMessageCount(), 1);
    ASSERT_TRUE(plat::PeekMessage(&m));
    EXPECT_EQ(m.message, plat::kWmUser + 2);
    EXPECT_FALSE(plat::PeekMessage(&m));
    EXPECT_FALSE(plat::PostMessage(999, plat::kWmUser, 0, 0)); // no such window
}

// A move replaces the one before it only when that move is the last thing queued. So (1,2) merges
// into (3,4), the button press ends merging, and (900,-5) is replaced by (7,8). The final move
// carries kMkLButton because the button is still held.
TEST_F(MessageQueueTest, MouseMovesMergeOnlyWhenTheMoveIsLastInTheQueue) {
    plat::InputMouseMove(1, 2);
    plat::InputMouseMove(3, 4);
    plat::InputMouseButton(0, true, 3, 4);
    plat::InputMouseMove(900, -5); // clamped into the picture
    plat::InputMouseMove(7, 8);
    Drain();
    ASSERT_EQ(g_seen.size(), 3u);
    EXPECT_EQ(g_seen[0].message, plat::kWmMouseMove);
    EXPECT_EQ(g_seen[0].lparam, plat::MakeMouseLParam(3, 4));
    EXPECT_EQ(g_seen[1].message, plat::kWmLButtonDown);
    EXPECT_EQ(g_seen[2].lparam, plat::MakeMouseLParam(7, 8));
    EXPECT_EQ(g_seen[2].wparam, plat::kMkLButton);
}

// A key held together with Alt becomes a system key, so Enter arrives as WM_SYSKEYDOWN. F10 alone
// does too. Bit 30 of lparam marks a repeat of a key that is already down.
TEST_F(MessageQueueTest, KeysCarrySetOneScanCodesAndAltMakesSystemKeys) {
    plat::InputKey(0x1E, false, true, false); // A
    plat::InputKey(0x1E, false, true, true);  // auto-repeat
    plat::InputKey(0x1E, false, false, false);
    plat::InputKey(0x38, false, true, false); // Alt
    plat::InputKey(0x1C, false, true, false); // Enter
    plat::InputKey(0x1C, false, false, false);
    plat::InputKey(0x38, false, false, false);
    plat::InputKey(0x44, false, true, false); // F10 alone
    plat::InputKey(0x44, false, false, false);
    Drain();
    struct Want {
        uint32_t message;
        int scanCode;
    } want[] = {{plat::kWmKeyDown, 0x1E},    {plat::kWmKeyDown, 0x1E},    {plat::kWmKeyUp, 0x1E},
                {plat::kWmSysKeyDown, 0x38}, {plat::kWmSysKeyDown, 0x1C}, {plat::kWmSysKeyUp, 0x1C},
                {plat::kWmSysKeyUp, 0x38},   {plat::kWmSysKeyDown, 0x44}, {plat::kWmSysKeyUp, 0x44}};
    ASSERT_EQ(g_seen.size(), std::size(want));
    for (size_t i = 0; i < g_seen.size(); ++i) {
        EXPECT_EQ(g_seen[i].message, want[i].message) << i;
        EXPECT_EQ(plat::KeyScanCode(g_seen[i].lparam), want[i].scanCode) << i;
    }
    EXPECT_EQ(g_seen[5].wparam, plat::kVkReturn);
    EXPECT_NE(g_seen[1].lparam & (1 << 30), 0); // the repeat says the key was down already
    EXPECT_EQ(g_seen[0].lparam & (1 << 30), 0);
}

// RecordMessage hands each key to DefWindowProc; the Alt+F4 press makes it post a close, seen as
// the third message after the two system-key downs.
TEST_F(MessageQueueTest, AltF4PostsACloseThroughTheDefaultProcedure) {
    plat::InputKey(0x38, false, true, false);
    plat::InputKey(0x3E, false, true, false);
    Drain();
    ASSERT_EQ(g_seen.size(), 3u);
    EXPECT_EQ(g_seen[2].message, plat::kWmClose);
}

// The queue gets nothing when a key comes up without a down first.
TEST_F(MessageQueueTest, ReleaseWithoutAPressIsDropped) {
    plat::InputKey(0x1E, false, false, false);
    EXPECT_EQ(plat::QueuedMessageCount(), 0);
}

// Globals, because a window procedure is a plain function and cannot capture the test's state.
plat::Hwnd g_nested = 0;
std::vector<int> g_order;

// Records wparam; for message 1 it posts message 2 and pumps the queue itself before recording -1.
// Message 3, posted earlier, is still waiting, so the inner loop handles 3 and then 2.
plat::LResult Nested(plat::Hwnd, uint32_t m, plat::WParam wp, plat::LParam) {
    if (m != plat::kWmUser) return 0;
    g_order.push_back(static_cast<int>(wp));
    if (wp == 1) {
        // A handler that runs a loop of its own, pumping the same queue.
        plat::PostMessage(g_nested, plat::kWmUser, 2, 0);
        plat::Msg inner;
        while (plat::PeekMessage(&inner))
            plat::DispatchMessage(inner);
        g_order.push_back(-1);
    }
    return 0;
}

// The expected order 1, 3, 2, -1 shows the inner loop takes over the outer queue's remaining
// message in posting order.
TEST_F(MessageQueueTest, DispatchIsReentrant) {
    g_order.clear();
    g_nested = plat::RegisterWindowProc(Nested);
    plat::PostMessage(g_nested, plat::kWmUser, 1, 0);
    plat::PostMessage(g_nested, plat::kWmUser, 3, 0);
    Drain();
    EXPECT_EQ(g_order, (std::vector<int>{1, 3, 2, -1}));
}

// 4 threads each post 500 messages, so all 2000 must reach the window procedure.
TEST_F(MessageQueueTest, PostingFromOtherThreadsLosesNothing) {
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([this] {
            for (int i = 0; i < kEach; ++i)
                plat::PostMessage(window_, plat::kWmUser, 0, 0);
        });
    for (auto &t : threads)
        t.join();
    Drain();
    EXPECT_EQ(g_seen.size(), static_cast<size_t>(kThreads * kEach));
}

// Paint is handled after the user message even though it was asked for later, and asking twice
// still gives a single paint.
TEST_F(MessageQueueTest, PaintComesOnlyWhenNothingElseWaits) {
    plat::PostMessage(window_, plat::kWmUser, 0, 0);
    plat::ShowWindow(window_);
    plat::ShowWindow(window_); // one paint however often asked
    Drain();
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].message, plat::kWmUser);
    EXPECT_EQ(g_seen[1].message, plat::kWmPaint);
}
} // namespace
