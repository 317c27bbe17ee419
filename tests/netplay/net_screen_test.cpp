// The network match as the running program shows it (the screen harness, headless, with the data set):
// the stand-in "Net Game" box while connecting and waiting, Cancel, and a match against a loopback
// client process drawn by the play screen, which the other client sees end cleanly when this one quits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/flow_state.h"
#include "frontend/main_flow.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/seat_decider.h"
#include "match_support.h"
#include "netplay/net_client.h"
#include "netplay/net_game.h"
#include "netplay/net_game_box.h"
#include "tests/harness/screen_harness.h"
#include "tools/matchrelay/relay.h"

namespace {

// The box's border is drawn in a light colour over the frame: a few of its pixels say it is up.
bool BoxShown(const uint32_t *frame) {
    if (frame == nullptr) return false;
    const layout::Box f = layout::net_box::kFrame;
    return (frame[f.y * 800 + f.x + 10] & 0xFFFFFF) == (frame[(f.y + f.height - 1) * 800 + f.x + 10] & 0xFFFFFF) &&
           (frame[f.y * 800 + f.x + 10] & 0xFFFFFF) != (frame[(f.y + 20) * 800 + f.x + 10] & 0xFFFFFF);
}

uint16_t g_port = 0;
char g_launch[128];

// Runs the program's network match screen with the launch text, against the relay at g_port.
void RunMatchScreen(harness::ScreenHarness &h, uint16_t port, const char *launch) {
    g_port = port;
    std::snprintf(g_launch, sizeof g_launch, "%s", launch);
    h.Run([] {
        NetSetPort(g_port);
        g_play.netKind = 1;
        g_flowState = kFlowNetMatch;
        std::snprintf(g_netLaunchText, sizeof g_netLaunchText, "%s", g_launch);
        g_flowScreens.netGamePlay();
        g_flowState = kFlowQuit;
    });
}

} // namespace

TEST(NetGameScreen, EscapeInTheBoxWhileWaitingForPlayersCancelsTheMatch) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    std::string error;
    auto relay = matchrelay::StartLoopbackRelay(1 << 20, &error);
    ASSERT_NE(relay, nullptr) << error;
    bool boxSeen = false;
    uint64_t joinedAt = 0;
    h.OnPass([&](uint64_t pass) {
        if (g_net.joined && joinedAt == 0) joinedAt = pass;
        if (joinedAt != 0 && pass == joinedAt + 30) {
            boxSeen = BoxShown(h.LastFrame());
            h.Keep("waiting_for_players");
            h.Key(0x01);
        }
    });
    RunMatchScreen(h, relay->Port(), "127.0.0.1 0 1 me 1 nobody 2");
    EXPECT_TRUE(h.Finished()) << h.FatalMessage();
    EXPECT_GT(joinedAt, 0u);
    EXPECT_TRUE(boxSeen);
    EXPECT_EQ(g_net.socket, 0u) << "the socket is closed on the way out";
    EXPECT_EQ(g_net.joined, 0);
    EXPECT_FALSE(NetBoxIsOpen());
}

TEST(NetGameScreen, AMatchAgainstAnotherClientIsPlayedOnTheTableAndEndsCleanlyForTheOther) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    std::string error;
    auto relay = matchrelay::StartLoopbackRelay(1 << 20, &error);
    ASSERT_NE(relay, nullptr) << error;
    const std::string dir = ScratchDir();
    const std::string file = dir + "/digest1";
    const int other = StartPlayer(relay->Port(), 1, 2, 1, 9, file, PlayerPlan{});
    ASSERT_GT(other, 0);
    bool controlsSeated = false; // the local seat is the human turn controls'
    h.OnPass([&](uint64_t pass) {
        // This seat on auto-play, as the in-play menu's auto-play page sets it (each game's start clears
        // it): the computer plays it.
        if (g_flowState == kFlowInPlay) g_play.autoPlayOption = 1;
        if (g_play.turnPhase != 0 && dynamic_cast<ComputerDecider *>(&Decider(g_play.localSeat)) == nullptr)
            controlsSeated = true;
        if (pass == 10000) h.Keep("table");
        // A click now and then in the middle of the table, as a player watching would give: it takes the
        // hand result panels away (they wait for one), so the match moves on however slowly the build
        // runs, and ends nothing else (the seat is on auto-play).
        if (pass % 45 == 0) h.Click(400, 330);
    });
    // The run ends at the pass limit, as a player quitting would (the other client sees seat 0 leave), or
    // earlier when the match has run to its end.
    h.SetPassLimit(20000);
    RunMatchScreen(h, relay->Port(), "127.0.0.1 0 1 me 1 other 2");
    const auto out = CollectPlayers({other}, {file}, 120000);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FALSE(out[0].killed);
    EXPECT_EQ(out[0].exitCode, 0);
    const bool clean = out[0].end.rfind("END ended", 0) == 0 || out[0].end.rfind("END finished", 0) == 0;
    EXPECT_TRUE(clean) << "the other client ended cleanly: " << out[0].end;
    EXPECT_GE(out[0].digests.size(), 1u) << "hands were played";
    EXPECT_TRUE(controlsSeated);
    std::remove(file.c_str());
}
