/*
 * Tests the platform layer run headless: pixel conversion from 15-bit to 32-bit colour, paced
 * presents on the virtual clock, the watchdog, full-screen grants, scripted input, frame dumps and
 * the reading of settings from environment variables. Most tests start the layer through
 * StartHeadless, whose window counts the close messages it is sent in g_closes, and end with
 * plat::Shutdown so that the next test starts afresh. Closes posted by the watchdog or the script
 * reach that window only when the test drains the queue. The environment tests set variables, read
 * them into a Config and unset them again, so later tests see none of them.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/message_queue.h"
#include "platform/window.h"
#include "platform_test_support.h"
#include "scratch_directory.h"

namespace {
// Shared by every test that starts through StartHeadless; each one resets it after the start and
// before counting.
int g_closes = 0;
// Returns 0 for every message, close included, so a close only raises the count.
plat::LResult CountCloses(plat::Hwnd, uint32_t m, plat::WParam, plat::LParam) {
    if (m == plat::kWmClose) ++g_closes;
    return 0;
}

// The layer started headless with the test's main window, which counts the closes it is sent.
plat::Hwnd StartHeadless(plat::Config config) {
    std::string error;
    // EXPECT rather than ASSERT, because a helper returning a value cannot use ASSERT; the window
    // is opened even if the start failed.
    EXPECT_TRUE(plattest::StartHeadless(config, &error)) << error;
    return plattest::OpenTestWindow(CountCloses);
}

using plattest::DrainMessages;

TEST(ConvertTest, ChannelsWidenToEightBitsAndBit15IsIgnored) {
    struct Case {
        uint16_t in;
        uint32_t out;
    } cases[] = {{0x0000, 0xFF000000}, {0x7FFF, 0xFFFFFFFF}, {0xFFFF, 0xFFFFFFFF}, {0x7C00, 0xFFFF0000},
                 {0x03E0, 0xFF00FF00}, {0x001F, 0xFF0000FF}, {0x0421, 0xFF080808}, {0x4210, 0xFF848484}};
    // Each channel widens as (c << 3) | (c >> 2) with alpha forced to 0xFF. For example, 0x4210
    // has 16 in each channel, and 16 << 3 | 16 >> 2 = 0x84, giving 0xFF848484; 0xFFFF equals
    // 0x7FFF because bit 15 is dropped.
    for (const Case &c : cases) {
        uint32_t out = 0;
        plat::ConvertX1r5g5b5(&c.in, &out, 1);
        EXPECT_EQ(out, c.out) << std::hex << c.in;
    }
}

TEST(ConvertTest, EveryValueAtEveryOffsetAgreesWithTheFormula) {
    // Long runs take the vector paths; odd starts and lengths take their tails.
    std::vector<uint16_t> in(65536 + 7);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = static_cast<uint16_t>(i * 40503u);
    for (int start : {0, 1, 3}) {
        std::vector<uint32_t> out(in.size(), 0);
        // Two entries are left past the count so that out[count] can show whether anything was
        // written beyond it.
        int count = static_cast<int>(in.size()) - start - 2;
        plat::ConvertX1r5g5b5(in.data() + start, out.data(), count);
        for (int i = 0; i < count; ++i) {
            uint32_t p = in[start + i];
            auto wide = [](uint32_t c) { return (c << 3) | (c >> 2); };
            // Operator << binds tighter than |, so each widened channel is shifted before being
            // combined.
            uint32_t want = 0xFF000000u | wide((p >> 10) & 31) << 16 | wide((p >> 5) & 31) << 8 | wide(p & 31);
            ASSERT_EQ(out[i], want) << "start " << start << " pixel " << i;
        }
        EXPECT_EQ(out[count], 0u); // nothing written past the count
    }
}

TEST(PresentTest, PacesPassesToTheRateOnTheVirtualClock) {
    plat::Config config;
    config.passRate = 60;
    plat::Hwnd w = StartHeadless(config);
    std::vector<uint16_t> frame(800 * 600, 0x7C00);
    uint32_t start = plat::TickMs();
    // At 60 passes a second, 60 presents should take about 1000 ms of virtual clock; the bounds
    // allow for rounding of the per-pass wait.
    for (int i = 0; i < 60; ++i)
        ASSERT_EQ(plat::Present(frame.data(), 800, 600), 600);
    int32_t took = static_cast<int32_t>(plat::TickMs() - start);
    EXPECT_GE(took, 995);
    EXPECT_LE(took, 1080);
    EXPECT_EQ(plat::PassCount(), 60u);
    ASSERT_EQ(plat::LastFrame().size(), 800u * 600u);
    // 0x7C00 is full red in 15-bit colour, so the first kept pixel is opaque red.
    EXPECT_EQ(plat::LastFrame()[0], 0xFFFF0000u);
    // A picture of any other size returns 0 rows; the pass count is already checked above.
    EXPECT_EQ(plat::Present(frame.data(), 640, 480), 0); // only the 800 x 600 picture
    (void)w;
    plat::Shutdown();
}

TEST(PresentTest, NothingWithoutAWindow) {
    std::string error;
    ASSERT_TRUE(plattest::StartHeadless(plat::Config{}, &error));
    std::vector<uint16_t> frame(800 * 600);
    // No window was opened after the start, so the present returns 0 rows.
    EXPECT_EQ(plat::Present(frame.data(), 800, 600), 0);
    plat::Shutdown();
}

TEST(WatchdogTest, PostsACloseAfterTheConfiguredPasses) {
    plat::Config config;
    config.watchdogPasses = 5;
    config.passRate = 0;
    StartHeadless(config);
    g_closes = 0;
    std::vector<uint16_t> frame(800 * 600);
    // Passes 1 to 4 stay under the limit of 5; the close posted on the fifth arrives only with the
    // drain that follows it.
    for (int i = 0; i < 4; ++i)
        plat::Present(frame.data(), 800, 600);
    DrainMessages();
    EXPECT_EQ(g_closes, 0);
    plat::Present(frame.data(), 800, 600);
    DrainMessages();
    EXPECT_EQ(g_closes, 1);
    plat::Shutdown();
}

TEST(FullScreenTest, HeadlessGrantsOrRefusesAsConfigured) {
    for (bool refuse : {false, true}) {
        plat::Config config;
        config.refuseFullScreen = refuse;
        plat::Hwnd w = StartHeadless(config);
        // SetFullScreen returns 0 when it grants the request; headless, the only thing deciding is
        // the refuseFullScreen flag, and RestoreMode clears the state either way.
        EXPECT_EQ(plat::SetFullScreen(w) == 0, !refuse);
        EXPECT_EQ(plat::FullScreenActive(), !refuse);
        plat::RestoreMode(w);
        EXPECT_FALSE(plat::FullScreenActive());
        plat::Shutdown();
    }
}

TEST(ScriptedInputTest, StepsRunOnTheVirtualClock) {
    plattest::ScratchDirectory dir("mjscript");
    // Two closes, the first at 100 ms and the second 50 ms after it, both measured on the virtual
    // clock.
    std::string path = dir.Write("input.txt", "wait 100\nclose\nwait 50\nclose\n");
    ASSERT_FALSE(path.empty());
    plat::Config config;
    config.inputScript = path;
    StartHeadless(config);
    g_closes = 0;
    uint32_t start = plat::TickMs();
    int firstAt = -1, secondAt = -1;
    // Polls in steps of 5 ms, so each close is seen up to one step late; the bounds below allow
    // for that, and the 1000 ms cap ends the loop if the second close never comes.
    while (secondAt < 0 && static_cast<int32_t>(plat::TickMs() - start) < 1000) {
        plat::SleepMs(5);
        DrainMessages();
        int now = static_cast<int>(plat::TickMs() - start);
        if (g_closes >= 1 && firstAt < 0) firstAt = now;
        if (g_closes >= 2) secondAt = now;
    }
    EXPECT_GE(firstAt, 100);
    EXPECT_LE(firstAt, 120);
    EXPECT_GE(secondAt - firstAt, 40);
    EXPECT_LE(secondAt - firstAt, 70);
    plat::Shutdown();
}

TEST(ScriptedInputTest, BadScriptFailsStartUp) {
    plat::Config config;
    config.headless = true;
    config.inputScript = "/nonexistent/input.txt";
    std::string error;
    EXPECT_FALSE(plat::Init(config, &error));
    // Init reports the path it could not read, together with the reason.
    EXPECT_EQ(error, "/nonexistent/input.txt: cannot read the input script");
    plat::Shutdown();
}

TEST(FrameDumpTest, WritesOnlyTheFramesTheScriptAsksFor) {
    plattest::ScratchDirectory scratch("mjdump");
    ASSERT_TRUE(scratch.ok());
    const std::string &dir = scratch.path();
    plat::Config config;
    // The script's single dump step asks for one frame, so only the first of the two presents
    // below should be written.
    config.inputScript = scratch.Write("s.txt", "dump\n");
    config.frameDumpDir = dir;
    config.passRate = 0;
    StartHeadless(config);
    std::vector<uint16_t> frame(800 * 600, 0x001F);
    DrainMessages();
    plat::Present(frame.data(), 800, 600);
    plat::Present(frame.data(), 800, 600);
    plat::Shutdown();

    std::string first = dir + "/frame000001.png";
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, first.c_str())) << first;
    EXPECT_EQ(image.width, 800u);
    EXPECT_EQ(image.height, 600u);
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    // 0x001F is full blue, so the first pixel reads red 0 and blue 255.
    EXPECT_EQ(rgb[0], 0);
    EXPECT_EQ(rgb[2], 255);
    // The second present was not asked for, so its file must not exist.
    std::FILE *second = std::fopen((dir + "/frame000002.png").c_str(), "rb");
    EXPECT_EQ(second, nullptr);
    if (second != nullptr) std::fclose(second);
}

TEST(ConfigTest, EnvironmentSwitches) {
    struct Case {
        const char *name;
        const char *value;
        bool ok;
        const char *error;
    } cases[] = {
        {"MJ_WATCHDOG_PASSES", "120", true, ""},
        {"MJ_WATCHDOG_PASSES", "12x", false, "MJ_WATCHDOG_PASSES=12x: expected a number of passes"},
        {"MJ_PASS_RATE", "-1", false, "MJ_PASS_RATE=-1: expected a number 0..1000"},
        {"MJ_DESKTOP", "800x600", true, ""},
        {"MJ_DESKTOP", "800", false, "MJ_DESKTOP=800: expected WIDTHxHEIGHT"},
        {"MJ_DESKTOP", "800x600y", false, "MJ_DESKTOP=800x600y: expected WIDTHxHEIGHT"},
        {"MJ_SEED", "4294967295", true, ""},
        {"MJ_SEED", "12x", false, "MJ_SEED=12x: expected a number 0..4294967295"},
        {"MJ_SEED", "-1", false, "MJ_SEED=-1: expected a number 0..4294967295"},
        {"MJ_SEED", "4294967296", false, "MJ_SEED=4294967296: expected a number 0..4294967295"},
        {"MJ_SEED", " 7", false, "MJ_SEED= 7: expected a number 0..4294967295"},
        {"MJ_PRINT_RANKING", "0", true, ""},
        {"MJ_PRINT_RANKING", "yes", false, "MJ_PRINT_RANKING=yes: expected 0 or 1"},
        {"MJ_SHARE_DIR", "/srv/share", true, ""},
        {"MJ_LOBBY_PORT", "18000", true, ""},
        {"MJ_LOBBY_PORT", "0", false, "MJ_LOBBY_PORT=0: expected a port 1..65535"},
    };
    // Each variable is set on its own and unset afterwards, so a failing case cannot leak into the
    // next; error stays empty whenever the case succeeds.
    for (const Case &c : cases) {
        setenv(c.name, c.value, 1);
        plat::Config config;
        std::string error;
        EXPECT_EQ(plat::ConfigFromEnvironment(&config, &error), c.ok) << c.name << "=" << c.value;
        EXPECT_EQ(error, c.error);
        unsetenv(c.name);
    }
    setenv("MJ_WATCHDOG_PASSES", "7", 1);
    setenv("MJ_DESKTOP", "800x600", 1);
    setenv("MJ_LOCK_DIR", "/some/dir", 1);
    // Setting MJ_WINDOWED to 1 turns on refuseFullScreen, as checked below.
    setenv("MJ_WINDOWED", "1", 1);
    setenv("MJ_SEED", "305419896", 1);
    setenv("MJ_PRINT_RANKING", "1", 1);
    setenv("MJ_SHARE_DIR", "/srv/share", 1);
    setenv("MJ_LOBBY_PORT", "18000", 1);
    plat::Config config;
    std::string error;
    ASSERT_TRUE(plat::ConfigFromEnvironment(&config, &error));
    EXPECT_EQ(config.watchdogPasses, 7);
    EXPECT_EQ(config.desktopWidth, 800);
    EXPECT_EQ(config.desktopHeight, 600);
    EXPECT_EQ(config.lockDir, "/some/dir");
    EXPECT_TRUE(config.refuseFullScreen);
    EXPECT_TRUE(config.seedGiven);
    EXPECT_EQ(config.seed, 305419896u);
    EXPECT_TRUE(config.printRanking);
    EXPECT_EQ(config.shareDir, "/srv/share");
    EXPECT_EQ(config.lobbyPort, 18000);
    // An unset MJ_LOBBY_PORT leaves the default port of 8000.
    EXPECT_EQ(plat::Config{}.lobbyPort, 8000);
    for (const char *n : {"MJ_WATCHDOG_PASSES", "MJ_DESKTOP", "MJ_LOCK_DIR", "MJ_WINDOWED", "MJ_SEED",
                          "MJ_PRINT_RANKING", "MJ_SHARE_DIR", "MJ_LOBBY_PORT"})
        unsetenv(n);
}

// The window, the clock and the sound choice read MJ_HEADLESS through one rule, so no value can
// give a headless window on the real clock.
TEST(ConfigTest, HeadlessSwitchReadsAlikeEverywhere) {
    const char *saved = getenv("MJ_HEADLESS");
    // The value is copied before the cases overwrite it, so it can be restored at the end.
    const std::string keep = saved ? saved : "";
    const struct {
        const char *value; // nullptr: unset
        bool on;
    } cases[] = {{"1", true}, {"yes", true}, {"2", true}, {"0", false}, {"", false}, {nullptr, false}};
    // Of these cases, "1", "yes" and "2" read as on, while "0", the empty string and an unset
    // variable read as off; ConfigFromEnvironment and EnvironmentSwitch must agree on every one.
    for (const auto &c : cases) {
        if (c.value)
            setenv("MJ_HEADLESS", c.value, 1);
        else
            unsetenv("MJ_HEADLESS");
        plat::Config config;
        std::string error;
        ASSERT_TRUE(plat::ConfigFromEnvironment(&config, &error));
        EXPECT_EQ(config.headless, c.on) << (c.value ? c.value : "unset");
        EXPECT_EQ(plat::EnvironmentSwitch("MJ_HEADLESS"), c.on) << (c.value ? c.value : "unset");
    }
    // Puts back the variable as the test found it, or removes it if it was unset.
    if (saved)
        setenv("MJ_HEADLESS", keep.c_str(), 1);
    else
        unsetenv("MJ_HEADLESS");
}
} // namespace
