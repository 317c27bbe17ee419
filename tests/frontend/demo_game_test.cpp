/*
 * Runs a whole demo game through the main flow in a single FlowStep with a fixed seed, capturing
 * stdout to check that the installed end hook printed a ranking down to a fourth seat. It then
 * checks that the flow went back to the opening with the demo flag and every seat's controller
 * cleared.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "frontend/flow_state.h"
#include "frontend/main_flow.h"
#include "frontend/settings_file.h"
#include "mahjong/core/game_driver.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/random.h"
#include "mahjong/ranking_print.h"

namespace {

TEST(DemoGame, TheMainFlowPlaysItToItsEndAndPrintsTheRankingWhenAsked) {
    SettingsDefault();
    g_play = PlayState{};
    g_flowScreens = FlowScreensDefault();
    RandomSeed(5);
    GameSetEndHook(RankingPrint); // what MJ_PRINT_RANKING=1 installs
    g_flowState = kFlowDemoGame;
    testing::internal::CaptureStdout();
    FlowStep();
    const std::string out = testing::internal::GetCapturedStdout();
    // The hook is removed before the checks so that a failing expectation still leaves later tests
    // without a printing hook.
    GameSetEndHook(nullptr);
    EXPECT_NE(out.find("final ranking"), std::string::npos) << out;
    EXPECT_NE(out.find("  4. seat "), std::string::npos) << out;
    // The demo ran out by itself: the flow goes back to the opening.
    EXPECT_EQ(g_flowState, kFlowOpening);
    EXPECT_EQ(g_play.demoFlag, 0);
    for (const Seat &s : g_seats)
        EXPECT_EQ(s.controller, 0);
}

} // namespace
