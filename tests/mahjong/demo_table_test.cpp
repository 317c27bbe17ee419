// The main flow's demo game in the running program: the table view is installed for it and draws it,
// and a click ends it and goes to the main menu, leaving the null view behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/frame_step.h"
#include "frontend/common_assets.h"
#include "frontend/flow_state.h"
#include "frontend/main_flow.h"
#include "frontend/settings_file.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/table_view.h"
#include "mahjong/table_view_screen.h"
#include "tests/harness/screen_harness.h"

namespace {

TEST(DemoTable, TheDemoIsDrawnByTheTableViewAndAClickEndsIt) {
    harness::ScreenHarness h;
    bool drawnByTheView = false;
    bool clicked = false;
    h.OnPass([&](uint64_t pass) {
        if (pass == 1500) {
            drawnByTheView = TableViewScreenCurrent() != nullptr && &View() == TableViewScreenCurrent();
            h.Keep("demo_table");
        }
        if (pass == 1510) {
            h.Click(400, 300);
            clicked = true;
        }
    });
    int flowAfter = -1;
    h.Run([&] {
        SettingsSetDirectory(g_app.gameDirectory);
        CommonAssetsLoad(SettingsDirectory());
        SettingsLoad();
        g_flowState = kFlowDemoGame;
        FlowStep();
        flowAfter = g_flowState;
        CommonAssetsFree();
    });
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    ASSERT_TRUE(h.Finished()) << h.FatalMessage();
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(drawnByTheView);
    EXPECT_EQ(flowAfter, kFlowMainMenu) << "the click ended the demo";
    EXPECT_EQ(g_play.demoFlag, 0);
    EXPECT_EQ(TableViewScreenCurrent() == nullptr || &View() != TableViewScreenCurrent(), true)
        << "the null view is back";
    EXPECT_TRUE(std::filesystem::exists(h.FrameDirectory() + "demo_table.png"));
}

} // namespace
