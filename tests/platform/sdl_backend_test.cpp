// The SDL back end on SDL's dummy video driver: events from SDL become the layer's messages.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/message_queue.h"
#include "platform/text/big5.h"
#include "platform/window.h"
#include "platform_test_support.h"

// Trying the video drivers that show a window opens D-Bus, whose library keeps a read buffer to the
// end of the process; LeakSanitizer is told it is theirs.
extern "C" const char *__lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {
using plattest::g_seen;

// Records what the back end makes of SDL's events (the window's own paint and create aside).
plat::LResult Record(plat::Hwnd w, uint32_t m, plat::WParam wp, plat::LParam lp) {
    if (m == plat::kWmPaint || m == plat::kWmCreate) return plat::DefWindowProc(w, m, wp, lp);
    return plattest::RecordMessage(w, m, wp, lp);
}

class SdlBackendTest : public plattest::RecordedWindowTest {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        plat::Config config;
        config.headless = false;
        config.passRate = 0;
        std::string error;
        if (!plat::Init(config, &error)) GTEST_SKIP() << error;
        OpenRecorded(Record);
    }
    static void Key(SDL_Scancode sc, bool down, bool repeat = false, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = sc;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    static void Typed(const char *utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8);
        SDL_PushEvent(&e);
    }
};

TEST_F(SdlBackendTest, KeysArriveWithSetOneScanCodes) {
    struct Case {
        SDL_Scancode sc;
        int code;
        bool extended;
    } cases[] = {{SDL_SCANCODE_Z, 0x2C, false},
                 {SDL_SCANCODE_A, 0x1E, false},
                 {SDL_SCANCODE_1, 0x02, false},
                 {SDL_SCANCODE_0, 0x0B, false},
                 {SDL_SCANCODE_ESCAPE, 0x01, false},
                 {SDL_SCANCODE_F1, 0x3B, false},
                 {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, false},
                 {SDL_SCANCODE_KP_MINUS, 0x4A, false},
                 {SDL_SCANCODE_UP, 0x48, true},
                 {SDL_SCANCODE_LGUI, 0x5B, true},
                 {SDL_SCANCODE_INTERNATIONAL1, 0x73, false}};
    for (const Case &c : cases) {
        g_seen.clear();
        Key(c.sc, true);
        Key(c.sc, true, true);
        Key(c.sc, false);
        Drain();
        ASSERT_EQ(g_seen.size(), 3u) << SDL_GetScancodeName(c.sc);
        EXPECT_EQ(g_seen[0].message, plat::kWmKeyDown);
        EXPECT_EQ(g_seen[1].message, plat::kWmKeyDown);
        EXPECT_NE(g_seen[1].lparam & (1 << 30), 0); // the repeat
        EXPECT_EQ(g_seen[2].message, plat::kWmKeyUp);
        EXPECT_EQ(plat::KeyScanCode(g_seen[0].lparam), c.code) << SDL_GetScancodeName(c.sc);
        EXPECT_EQ((g_seen[0].lparam >> 24) & 1, c.extended ? 1 : 0) << SDL_GetScancodeName(c.sc);
    }
}

TEST_F(SdlBackendTest, TypedTextAndKeysGoToAnOpenTextEntryOnly) {
    plat::TextEntryBegin({380, 236, 180, 24}, 20, "");
    g_seen.clear();
    Key(SDL_SCANCODE_Z, true);
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "z\xe7\x8e\x8b"); // "z" and one Chinese character
    SDL_PushEvent(&e);
    Key(SDL_SCANCODE_Z, false);
    Drain();
    EXPECT_TRUE(g_seen.empty()) << "the keys were the entry's";
    EXPECT_EQ(mjtext::Big5ToUtf8(plat::TextEntryText()), "z\xe7\x8e\x8b");
    plat::TextEntryEnd();
    SDL_PushEvent(&e); // with no entry open, typed text goes nowhere
    Drain();
    EXPECT_TRUE(g_seen.empty());
}

// SDL sends a keypad key before the text it types. With NumLock on, keypad 4 (also Left) types "4" where
// the caret stands; with NumLock off it is Left and types nothing.
TEST_F(SdlBackendTest, KeypadDigitsWithNumLockAreTypedWhereTheCaretStands) {
    struct Case {
        Uint16 mod;
        const char *typed; // what SDL types for the press (nothing with NumLock off)
        const char *expected;
    } cases[] = {{KMOD_NUM, "4", "ab4"}, {KMOD_NONE, "x", "axb"}};
    g_seen.clear();
    for (const Case &c : cases) {
        plat::TextEntryBegin({380, 236, 180, 24}, 20, "ab");
        Key(SDL_SCANCODE_KP_4, true, false, c.mod);
        Typed(c.typed);
        Key(SDL_SCANCODE_KP_4, false, false, c.mod);
        Drain();
        EXPECT_EQ(plat::TextEntryText(), c.expected);
        plat::TextEntryEnd();
    }
    EXPECT_TRUE(g_seen.empty()) << "the keys were the entry's";
}

TEST_F(SdlBackendTest, AltEnterAndMouseAndClose) {
    Key(SDL_SCANCODE_LALT, true);
    Key(SDL_SCANCODE_RETURN, true);
    Key(SDL_SCANCODE_RETURN, false);
    Key(SDL_SCANCODE_LALT, false);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 120;
    e.motion.y = 80;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 120;
    e.button.y = 80;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    Drain();
    std::vector<uint32_t> messages;
    for (const plat::Msg &m : g_seen)
        messages.push_back(m.message);
    EXPECT_EQ(messages,
              (std::vector<uint32_t>{plat::kWmSysKeyDown, plat::kWmSysKeyDown, plat::kWmSysKeyUp, plat::kWmSysKeyUp,
                                     plat::kWmMouseMove, plat::kWmRButtonDown, plat::kWmClose}));
    EXPECT_EQ(g_seen[2].wparam, plat::kVkReturn);
    EXPECT_EQ(g_seen[4].lparam, plat::MakeMouseLParam(120, 80));
}

TEST_F(SdlBackendTest, PresentsAndSwitchesFullScreen) {
    std::vector<uint16_t> frame(800 * 600, 0x03E0);
    EXPECT_EQ(plat::Present(frame.data(), 800, 600), 600);
    EXPECT_EQ(plat::PassCount(), 1u);
    if (plat::SetFullScreen(window_) == 0) {
        EXPECT_TRUE(plat::FullScreenActive());
        // Scaled now: the same picture goes out again through a renderer, then back in the window.
        const uint64_t sent = plat::PicturesSent();
        EXPECT_EQ(plat::Present(frame.data(), 800, 600), 600);
        EXPECT_EQ(plat::PicturesSent(), sent + 1);
        plat::RestoreMode(window_);
        EXPECT_EQ(plat::Present(frame.data(), 800, 600), 600);
        EXPECT_EQ(plat::PicturesSent(), sent + 2);
    }
    EXPECT_FALSE(plat::FullScreenActive());
    plat::Rect c = plat::ClientRect(window_);
    EXPECT_EQ(c.right - c.left, 800);
    EXPECT_EQ(c.bottom - c.top, 600);
}

// The window's own surface (the dummy driver's): a picture is converted into it; one the window already
// shows is not sent again, though the pass is paced and counted; a changed row is; an expose sends
// the kept picture again.
TEST_F(SdlBackendTest, OnlyChangedPicturesAreSentAndAnExposeSendsTheKeptOne) {
    SDL_Window *window = nullptr;
    for (Uint32 id = 1; id < 64 && window == nullptr; ++id)
        window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    std::vector<uint16_t> frame(800 * 600, 0x03E0);
    frame[0] = 0x7C00;
    ASSERT_EQ(plat::Present(frame.data(), 800, 600), 600);
    SDL_Surface *surface = SDL_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr);
    auto pixel = [&](int x, int y) {
        return *reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(surface->pixels) + y * surface->pitch +
                                                   x * 4) &
               0xFFFFFFu;
    };
    EXPECT_EQ(pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(pixel(799, 599), 0x00FF00u);
    const uint64_t sent = plat::PicturesSent();
    EXPECT_EQ(sent, 1u);

    plat::Present(frame.data(), 800, 600);
    EXPECT_EQ(plat::PassCount(), 2u);
    EXPECT_EQ(plat::PicturesSent(), sent) << "the same picture went out again";

    frame[300 * 800 + 400] = 0x001F;
    plat::Present(frame.data(), 800, 600);
    EXPECT_EQ(plat::PicturesSent(), sent + 1);
    EXPECT_EQ(pixel(400, 300), 0x0000FFu);

    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    e.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&e);
    Drain();
    plat::Present(frame.data(), 800, 600);
    EXPECT_EQ(plat::PicturesSent(), sent + 2) << "an exposed window was not given its picture again";
}

// A window sized otherwise, with no graphics processor to scale for it: the picture is stretched into the
// window's own surface (twice here), letterboxed and centred; only the window rows of changed picture
// rows are sent, nothing for an unchanged picture; the pointer comes back in picture pixels.
TEST_F(SdlBackendTest, AScaledPictureGoesIntoTheWindowSurfaceAndOnlyChangedRowsAreSent) {
    SDL_Window *window = nullptr;
    for (Uint32 id = 1; id < 64 && window == nullptr; ++id)
        window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 1600, 1300); // twice the picture, 50 rows of bar above and below
    Drain();
    std::vector<uint16_t> frame(800 * 600, 0x03E0);
    frame[0] = 0x7C00;
    frame[800 * 600 - 1] = 0x001F;
    ASSERT_EQ(plat::Present(frame.data(), 800, 600), 600);
    if (SDL_GetRenderer(window) != nullptr) GTEST_SKIP() << "a graphics device here: a renderer scales";
    SDL_Surface *surface = SDL_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->w, 1600);
    ASSERT_EQ(surface->h, 1300);
    auto pixel = [&](int x, int y) {
        return *reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(surface->pixels) + y * surface->pitch +
                                                   x * 4) &
               0xFFFFFFu;
    };
    EXPECT_EQ(pixel(0, 49), 0u) << "the bar above";
    EXPECT_EQ(pixel(0, 50), 0xFF0000u);
    EXPECT_EQ(pixel(1, 51), 0xFF0000u);
    EXPECT_EQ(pixel(2, 50), 0x00FF00u);
    EXPECT_EQ(pixel(1599, 1249), 0x0000FFu);
    EXPECT_EQ(pixel(1598, 1248), 0x0000FFu);
    EXPECT_EQ(pixel(1599, 1250), 0u) << "the bar below";
    const uint64_t sent = plat::PicturesSent();

    plat::Present(frame.data(), 800, 600);
    EXPECT_EQ(plat::PicturesSent(), sent) << "the same picture went out again";

    frame[300 * 800 + 400] = 0x7FFF;
    plat::Present(frame.data(), 800, 600);
    EXPECT_EQ(plat::PicturesSent(), sent + 1);
    for (int y : {650, 651})
        for (int x : {800, 801})
            EXPECT_EQ(pixel(x, y), 0xFFFFFFu) << x << ", " << y;
    EXPECT_EQ(pixel(802, 650), 0x00FF00u);

    g_seen.clear();
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 801;
    e.motion.y = 651;
    SDL_PushEvent(&e);
    Drain();
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20; // on the bar: the picture's nearest edge
    SDL_PushEvent(&e);
    Drain();
    std::vector<plat::LParam> at;
    for (const plat::Msg &m : g_seen)
        if (m.message == plat::kWmMouseMove || m.message == plat::kWmLButtonDown) at.push_back(m.lparam);
    // The press moves the pointer first.
    EXPECT_EQ(at, (std::vector<plat::LParam>{plat::MakeMouseLParam(400, 300), plat::MakeMouseLParam(5, 0),
                                             plat::MakeMouseLParam(5, 0)}));

    // Back to 800 x 600: pixel for pixel again, the whole picture sent.
    SDL_SetWindowSize(window, 800, 600);
    Drain();
    plat::Present(frame.data(), 800, 600);
    EXPECT_EQ(plat::PicturesSent(), sent + 2);
    surface = SDL_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(pixel(400, 300), 0xFFFFFFu);
    EXPECT_EQ(pixel(0, 0), 0xFF0000u);
}

// With no video driver named, a start shows a window or fails and says why: it never falls back to
// SDL's offscreen or dummy driver, where the game would run with no window anywhere (as it did when it
// started before its X server accepted connections).
TEST(SdlBackendStart, WithNoWindowSystemTheStartFailsAndSaysWhereItLooked) {
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("card", 0) == 0)
            GTEST_SKIP() << "a display device (" << entry.path() << ") could show the window on the console";
    plat::Shutdown();
    struct Kept {
        const char *name;
        std::string value;
        bool set;
    } kept[] = {{"SDL_VIDEODRIVER", "", false},
                {"DISPLAY", "", false},
                {"WAYLAND_DISPLAY", "", false},
                {"XDG_RUNTIME_DIR", "", false}};
    for (Kept &k : kept) {
        const char *v = std::getenv(k.name);
        k.set = v != nullptr;
        if (k.set) k.value = v;
        unsetenv(k.name);
    }
    setenv("DISPLAY", ":65000", 1); // a display nobody serves
    plat::Config config;
    config.headless = false;
    config.passRate = 0;
    std::string error;
    const bool opened = plat::Init(config, &error);
    const std::string driver = opened ? SDL_GetCurrentVideoDriver() : "";
    plat::Shutdown();
    for (const Kept &k : kept) {
        if (k.set)
            setenv(k.name, k.value.c_str(), 1);
        else
            unsetenv(k.name);
    }
    ASSERT_FALSE(opened) << "opened on SDL's '" << driver << "' driver";
    EXPECT_NE(error.find("no window system answered"), std::string::npos) << error;
    EXPECT_NE(error.find("DISPLAY \":65000\""), std::string::npos) << error;
}

// MJ_WINDOWED=1 keeps a player's window a window: every full-screen request is refused.
TEST(SdlBackendWindowed, EveryFullScreenRequestIsRefused) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    plat::Shutdown();
    plat::Config config;
    config.headless = false;
    config.passRate = 0;
    config.refuseFullScreen = true;
    std::string error;
    if (!plat::Init(config, &error)) GTEST_SKIP() << error;
    plat::Hwnd window = plat::CreateMainWindow("windowed", 800, 600, false, plat::DefWindowProc);
    ASSERT_TRUE(plat::WindowExists(window));
    EXPECT_NE(plat::SetFullScreen(window), 0);
    EXPECT_FALSE(plat::FullScreenActive());
    plat::Shutdown();
}
} // namespace
