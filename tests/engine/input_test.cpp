#include <gtest/gtest.h>

#include <vector>

#include "engine/app_shell.h"
#include "engine/input.h"
#include "engine_test_support.h"
#include "platform/clock.h"
#include "platform/message_queue.h"
#include "platform/window.h"

namespace {
using enginetest::GameDirectory;

// The engine on the headless back end with its main window, as the program has it after start-up.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game_.Enter());
        Start(plat::Config{});
    }
    void TearDown() override {
        KeySetNetKindSource(nullptr);
        for (int i = 0; i < kHiddenKeySequenceCount; ++i)
            KeySetSequenceEffect(i, nullptr);
        enginetest::StopHeadlessEngine();
    }
    void Start(plat::Config config) {
        ASSERT_NO_FATAL_FAILURE(enginetest::StartHeadlessEngine(config));
        Drain();
    }
    // Handles every queued message, one PumpMessage at a time.
    static void Drain() {
        for (int guard = 0; guard < 1000 && plat::QueuedMessageCount() > 0; ++guard)
            PumpMessage();
    }
    static void Key(int code, bool down, bool repeat = false) { plat::InputKey(code, false, down, repeat); }
    static void Type(const std::vector<int> &codes) {
        for (int c : codes) {
            Key(c, true);
            Key(c, false);
        }
        Drain();
    }
    static void ClockTo(uint32_t ms) { plat::UseVirtualClock(true, ms - 1); }
    GameDirectory game_;
};

TEST_F(InputTest, HeldKeyIsPressedOnceAndKeyDownRearmsIt) {
    const int a = 0x1E;
    Key(a, true);
    Key(a, true, true);
    Key(a, true, true);
    Drain();
    EXPECT_EQ(KeyPressed(a), 1);
    EXPECT_EQ(KeyPressed(a), 0); // repeats did not set it again
    EXPECT_EQ(KeyDown(a), 1);
    EXPECT_EQ(KeyDown(a), 0);
    Key(a, true, true); // a repeat after KeyDown was read
    Drain();
    EXPECT_EQ(KeyDown(a), 1);
    EXPECT_EQ(KeyPressed(a), 1);
    Key(a, false);
    Drain();
    EXPECT_EQ(KeyPressed(a), 0);
    EXPECT_EQ(KeyDown(a), 0);
    EXPECT_EQ(g_keyState.history[kKeyHistory - 1], a);
}

TEST_F(InputTest, MouseMessagesReachTheState) {
    plat::InputMouseMove(10, 20);
    plat::InputMouseMove(30, 40); // merged into the queued move
    EXPECT_EQ(plat::QueuedMessageCount(), 1);
    Drain();
    EXPECT_EQ(MouseGetX(), 30);
    EXPECT_EQ(MouseGetY(), 40);
    EXPECT_EQ(MouseIsMoved(), 1);
    EXPECT_EQ(MouseMoved(), 1);
    EXPECT_EQ(MouseMoved(), 0);

    plat::InputMouseButton(1, true, 30, 40);
    Drain();
    EXPECT_EQ(MouseRButtonDown(0), 1);
    EXPECT_EQ(MouseRButtonDown(1), 1);
    EXPECT_EQ(MouseRButtonDown(0), 0);
    plat::InputMouseButton(1, false, 30, 40);
    plat::InputMouseButton(0, true, 30, 40);
    Drain();
    EXPECT_EQ(g_mouseState.rightUp, 1);
    EXPECT_EQ(MouseLButtonDown(0), 1);
    EXPECT_EQ(MouseLButtonDown(1), 1);
    plat::InputMouseButton(0, false, 30, 40);
    Drain();
    EXPECT_EQ(MouseLButtonDown(0), 0); // read before its release: the release leaves nothing
    EXPECT_EQ(MouseLButtonUp(), 1);
    EXPECT_EQ(MouseLButtonUp(), 0);
    EXPECT_EQ(MouseIsMoved(), 0); // buttons at the same place do not move the pointer

    plat::InputMouseMove(31, 40);
    Drain();
    MouseClearMove();
    EXPECT_EQ(MouseIsMoved(), 0) << "a cleared move is not seen";
    EXPECT_EQ(MouseGetX(), 31) << "clearing the move keeps the place";
}

// A press whose release comes before any read (a key tapped or a button clicked within one frame, or
// both handled by one wait) still counts, once, for each getter that reads it; unread, it is gone on
// the second frame tick after its release, while a held key or button keeps its press.
TEST_F(InputTest, APressReleasedBeforeItsReadCountsOnceUntilTwoFrameTicks) {
    const int up = 0x48;
    struct Case {
        const char *what;
        int ticksBeforeRead; // frame ticks between the release and the read
        bool released;       // false: still held
        bool counts;
    } cases[] = {
        {"tap, read at once", 0, true, true},
        {"tap, read after one tick", 1, true, true},
        {"tap, read after two ticks", 2, true, false},
        {"held, read after five ticks", 5, false, true},
    };
    uint32_t t = 100000;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        KeyInit();
        g_mouseState = MouseState{};
        ClockTo(t += 10000); // no press pairs with the last case's into a double-click
        Key(up, true);
        if (c.released) Key(up, false);
        plat::InputMouseButton(0, true, 30, 40);
        plat::InputMouseButton(1, true, 30, 40);
        if (c.released) {
            plat::InputMouseButton(0, false, 30, 40);
            plat::InputMouseButton(1, false, 30, 40);
        }
        Drain();
        for (int t = 0; t < c.ticksBeforeRead; ++t)
            InputFrameTick();
        EXPECT_EQ(KeyPressed(up), c.counts ? 1 : 0);
        EXPECT_EQ(KeyDown(up), c.counts ? 1 : 0);
        EXPECT_EQ(MouseLButtonDown(0), c.counts ? 1 : 0) << "reading without clearing keeps it";
        EXPECT_EQ(MouseLButtonDown(1), c.counts ? 1 : 0);
        EXPECT_EQ(MouseRButtonDown(1), c.counts ? 1 : 0);
        // Read once: nothing is left, however many ticks follow.
        EXPECT_EQ(KeyPressed(up), 0);
        EXPECT_EQ(KeyDown(up), 0);
        EXPECT_EQ(MouseLButtonDown(1), 0);
        EXPECT_EQ(MouseRButtonDown(1), 0);
        if (!c.released) {
            Key(up, false);
            plat::InputMouseButton(0, false, 30, 40);
            plat::InputMouseButton(1, false, 30, 40);
            Drain();
        }
    }
}

// Two taps of one key between two reads are two presses for the screen that reads only KeyPressed: the
// first tap's key-down, left for KeyDown, does not make the second press look like a repeat.
TEST_F(InputTest, ATappedKeyTappedAgainIsPressedAgain) {
    const int down = 0x50;
    Key(down, true);
    Key(down, false);
    Drain();
    EXPECT_EQ(KeyPressed(down), 1);
    Key(down, true);
    Key(down, false);
    Drain();
    EXPECT_EQ(KeyPressed(down), 1);
    EXPECT_EQ(KeyDown(down), 1);
    EXPECT_EQ(KeyDown(down), 0);
    EXPECT_EQ(g_keyState.history[kKeyHistory - 1], down);
    EXPECT_EQ(g_keyState.history[kKeyHistory - 2], down);
}

TEST_F(InputTest, DoubleClickSetsTheFlagOnceAndAThirdPressIsAPress) {
    plat::InputMouseMove(200, 200);
    Drain();
    ClockTo(5000);
    plat::InputMouseButton(0, true, 200, 200);
    Drain();
    EXPECT_EQ(MouseLButtonDown(1), 1);
    plat::InputMouseButton(0, false, 200, 200);
    plat::InputMouseButton(0, true, 200, 200);
    Drain();
    EXPECT_EQ(MouseLButtonDown(0), 0); // the second press arrives only as a double-click
    EXPECT_EQ(MouseLButtonDblClk(), 1);
    EXPECT_EQ(MouseLButtonDblClk(), 0);
    plat::InputMouseButton(0, false, 200, 200);
    plat::InputMouseButton(0, true, 200, 200); // third quick press
    Drain();
    EXPECT_EQ(MouseLButtonDown(1), 1);
    EXPECT_EQ(MouseLButtonDblClk(), 0);
}

TEST_F(InputTest, DoubleClickTimingAndBox) {
    struct Case {
        uint32_t gap;
        int dx, dy;
        int secondButton;
        bool doubleClick;
    } cases[] = {
        {0, 0, 0, 0, true},   {499, 0, 0, 0, true}, {500, 0, 0, 0, false}, {10, 2, -2, 0, true},
        {10, -2, 2, 0, true}, {10, 3, 0, 0, false}, {10, 0, -3, 0, false}, {10, 0, 0, 1, false},
    };
    uint32_t t = 100000;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "gap " << c.gap << " dx " << c.dx << " dy " << c.dy);
        plat::InputMouseMove(400, 300);
        Drain();
        t += 10000;
        ClockTo(t);
        plat::InputMouseButton(0, true, 400, 300);
        plat::InputMouseButton(0, false, 400, 300);
        Drain();
        g_mouseState = MouseState{};
        if (c.dx != 0 || c.dy != 0) {
            plat::InputMouseMove(400 + c.dx, 300 + c.dy);
            Drain();
        }
        ClockTo(t + c.gap);
        plat::InputMouseButton(c.secondButton, true, 400 + c.dx, 300 + c.dy);
        Drain();
        int dbl = g_mouseState.leftDblClk + g_mouseState.rightDblClk;
        int press = g_mouseState.leftDown + g_mouseState.rightDown;
        EXPECT_EQ(dbl, c.doubleClick ? 1 : 0);
        EXPECT_EQ(press, c.doubleClick ? 0 : 1);
        plat::InputMouseButton(c.secondButton, false, 400 + c.dx, 300 + c.dy);
        Drain();
    }
}

// Presses the window system kept while the game pumped nothing arrive together; whether they make a
// double-click is judged by when they were made.
TEST_F(InputTest, PressesReadTogetherPairByWhenTheyWereMade) {
    struct Case {
        uint32_t firstAge, secondAge; // ms before the moment both are read
        bool doubleClick;
    } cases[] = {{700, 0, false}, {450, 0, true}, {900, 300, false}, {300, 250, true}};
    uint32_t t = 500000;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "made " << c.firstAge << " and " << c.secondAge << " ms before");
        ClockTo(t += 10000);
        g_mouseState = MouseState{};
        plat::InputMouseButton(0, true, 300, 300, c.firstAge);
        plat::InputMouseButton(0, false, 300, 300, c.firstAge);
        plat::InputMouseButton(0, true, 300, 300, c.secondAge);
        Drain();
        EXPECT_EQ(MouseLButtonDblClk(), c.doubleClick ? 1 : 0);
        EXPECT_EQ(MouseLButtonDown(1), 1) << "the first press is a press either way";
        plat::InputMouseButton(0, false, 300, 300, c.secondAge);
        Drain();
    }
}

TEST_F(InputTest, AltEnterTogglesFullScreenAndBack) {
    plat::Rect windowed = plat::WindowRect(g_app.mainWindow);
    const int alt = 0x38, enter = 0x1C;
    auto altEnter = [] {
        Key(alt, true);
        Key(enter, true);
        Key(enter, false);
        Key(alt, false);
        Drain();
    };
    altEnter();
    EXPECT_EQ(g_app.fullScreen, 1);
    EXPECT_TRUE(plat::FullScreenActive());
    EXPECT_EQ(KeyPressed(enter), 0); // system keys never reach the game's key state
    EXPECT_EQ(g_keyState.history[kKeyHistory - 1], 0);
    altEnter();
    EXPECT_EQ(g_app.fullScreen, 0);
    plat::Rect back = plat::WindowRect(g_app.mainWindow);
    EXPECT_EQ(back.left, windowed.left);
    EXPECT_EQ(back.top, windowed.top);
    EXPECT_EQ(back.right, windowed.right);
    EXPECT_EQ(back.bottom, windowed.bottom);
}

TEST_F(InputTest, LoneAltAndPlainEnterDoNotToggle) {
    Key(0x38, true);
    Key(0x38, false);
    Drain();
    EXPECT_EQ(g_app.fullScreen, 0);
    Key(0x1C, true);
    Key(0x1C, false);
    Drain();
    EXPECT_EQ(g_app.fullScreen, 0);
    EXPECT_EQ(g_keyState.history[kKeyHistory - 1], 0x1C);
}

TEST_F(InputTest, RefusedFullScreenStaysWindowedAndTriesAgain) {
    plat::Config config;
    config.refuseFullScreen = true;
    Start(config);
    plat::Rect windowed = plat::WindowRect(g_app.mainWindow);
    for (int attempt = 0; attempt < 2; ++attempt) {
        ToggleFullScreen();
        EXPECT_EQ(g_app.fullScreen, 0);
        EXPECT_FALSE(plat::FullScreenActive());
        EXPECT_EQ(plat::WindowRect(g_app.mainWindow).left, windowed.left);
    }
}

TEST_F(InputTest, AltF4AndCloseSetTheQuitFlag) {
    Key(0x38, true);
    Key(0x3E, true);
    Drain();
    EXPECT_EQ(g_app.quit, 1);
    g_app.quit = 0;
    plat::InputClose();
    Drain();
    EXPECT_EQ(g_app.quit, 1);
    EXPECT_TRUE(plat::WindowExists(g_app.mainWindow)); // closing never destroys the window
}

std::vector<int> g_effects;
template <int N> void Effect() { g_effects.push_back(N); }

TEST_F(InputTest, HiddenSequencesTriggerTheirEffects) {
    void (*effects[kHiddenKeySequenceCount])() = {Effect<0>, Effect<1>, Effect<2>, Effect<3>,
                                                  Effect<4>, Effect<5>, nullptr};
    for (int i = 0; i < 6; ++i)
        KeySetSequenceEffect(i, effects[i]);
    struct Case {
        std::vector<int> codes;
        std::vector<int> effects;
    } cases[] = {
        {{0x2C, 0x15, 0x10, 0x16, 0x23, 0x2E, 0x19, 0x21}, {0}},
        {{0x2C, 0x15, 0x30, 0x19, 0x10}, {1}},
        // Its first five keys are the tile-picker sequence, which fires on the way.
        {{0x2C, 0x15, 0x30, 0x19, 0x10, 0x2E, 0x16, 0x21}, {1, 2}},
        {{0x5B, 0x73, 0x02, 0x45, 0x4A, 0x92, 0x48, 0x03}, {3}},
        {{0x2C, 0x15, 0x16, 0x19, 0x23, 0x10, 0x2C, 0x15}, {4}},
        {{0x2C, 0x15, 0x2E, 0x21, 0x30, 0x19, 0x23, 0x10}, {5}},
        {{0x2C, 0x15, 0x10, 0x30, 0x16}, {}}, // one short of quitting
    };
    for (const Case &c : cases) {
        g_effects.clear();
        Type({0x39}); // a space between cases
        Type(c.codes);
        EXPECT_EQ(g_effects, c.effects) << "sequence starting " << std::hex << c.codes[0];
        EXPECT_EQ(g_app.quit, 0);
    }
    Type({0x19}); // ...and the last key of the quit sequence
    EXPECT_EQ(g_app.quit, 1);
}

TEST_F(InputTest, LongerSequenceEndingWithAShorterOneTriggersBothInTableOrder) {
    g_effects.clear();
    KeySetSequenceEffect(0, Effect<0>);
    KeySetSequenceEffect(1, Effect<1>);
    HiddenKeySequence longer{{0x10, 0x11, 0x12}, Effect<0>};
    HiddenKeySequence shorter{{0x11, 0x12}, Effect<1>};
    g_keyState.sequences[0] = longer;
    g_keyState.sequences[1] = shorter;
    Type({0x10, 0x11, 0x12});
    EXPECT_EQ(g_effects, (std::vector<int>{0, 1}));
}

int InMatch() { return 1; }

TEST_F(InputTest, SequencesAreSilentDuringANetworkMatch) {
    KeySetNetKindSource(InMatch);
    Type({0x2C, 0x15, 0x10, 0x30, 0x16, 0x19});
    EXPECT_EQ(g_app.quit, 0);
    EXPECT_EQ(g_keyState.history[kKeyHistory - 1], 0); // releases feed no history
    EXPECT_EQ(KeyPressed(0x2C), 1);                    // the key state itself still works: a tap is a press
}

TEST_F(InputTest, WaitClickIgnoresAnEarlierPress) {
    plat::InputMouseButton(0, true, 5, 5);
    Drain();
    ASSERT_EQ(g_mouseState.leftDown, 1);
    plat::InputClose();
    uint64_t passes = plat::PassCount();
    MouseWaitClick(); // ends on the close, not on the earlier press
    EXPECT_EQ(g_app.quit, 1);
    EXPECT_GT(plat::PassCount(), passes);
    EXPECT_EQ(g_mouseState.leftDown, 0);

    g_app.quit = 0;
    plat::InputMouseButton(0, false, 5, 5);
    plat::InputMouseMove(100, 100);
    plat::InputMouseButton(0, true, 100, 100);
    MouseWaitClick();
    EXPECT_EQ(g_app.quit, 0);
    EXPECT_EQ(g_mouseState.leftDown, 0);
}

// A screen opens: what was pressed, released or double-clicked before is gone for it; the pointer's
// place and the keys held stay, and a button held across is a press again only when pressed again.
TEST_F(InputTest, AScreenOpeningForgetsThePressesMadeBefore) {
    const int a = 0x1E, b = 0x30;
    plat::InputMouseMove(120, 80);
    plat::InputMouseButton(0, true, 120, 80);
    plat::InputMouseButton(0, false, 120, 80);
    plat::InputMouseButton(0, true, 120, 80); // a double-click
    plat::InputMouseButton(1, true, 120, 80); // the right button, still held
    Key(a, true);
    Key(a, false);
    Key(b, true); // still held
    Drain();
    ASSERT_TRUE(g_mouseState.leftDblClk && g_mouseState.rightDown && g_keyState.pressed[a] && g_keyState.held[b]);
    InputScreenOpens();
    EXPECT_EQ(MouseLButtonDown(1), 0);
    EXPECT_EQ(MouseLButtonUp(), 0);
    EXPECT_EQ(MouseLButtonDblClk(), 0);
    EXPECT_EQ(MouseRButtonDown(1), 0);
    EXPECT_EQ(KeyPressed(a), 0);
    EXPECT_EQ(KeyDown(a), 0);
    EXPECT_EQ(KeyPressed(b), 0);
    EXPECT_EQ(MouseGetX(), 120);
    EXPECT_EQ(MouseGetY(), 80);
    // The held key auto-repeats: no new press. The held button's release is no press either; the next
    // press of each is.
    Key(b, true, true);
    plat::InputMouseButton(1, false, 120, 80);
    plat::InputMouseButton(0, false, 120, 80);
    Drain();
    EXPECT_EQ(KeyPressed(b), 0);
    EXPECT_EQ(KeyDown(b), 1);
    EXPECT_EQ(MouseRButtonDown(1), 0);
    EXPECT_EQ(MouseLButtonDown(1), 0);
    Key(b, false);
    Key(b, true);
    plat::InputMouseButton(1, true, 300, 300);
    Drain();
    EXPECT_EQ(KeyPressed(b), 1);
    EXPECT_EQ(MouseRButtonDown(1), 1);
}

TEST_F(InputTest, WaitDblClkEndsAtOnceOnAnUnreadDoubleClick) {
    g_mouseState.leftDblClk = 1;
    uint64_t passes = plat::PassCount();
    MouseWaitDblClk();
    EXPECT_EQ(plat::PassCount(), passes);
    EXPECT_EQ(g_mouseState.leftDblClk, 1);
}
} // namespace
