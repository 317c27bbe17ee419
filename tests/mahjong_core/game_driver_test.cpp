#include <gtest/gtest.h>

#include "mahjong/core/game_driver.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/random.h"
#include "table_check.h"

namespace {

class ViewScope {
public:
    explicit ViewScope(TableView *v) { TableViewSet(v); }
    ~ViewScope() { TableViewSet(nullptr); }
};

void ClearTable() {
    g_play = PlayState{};
    for (Seat &s : g_seats)
        s = Seat{};
}

TEST(GameDriver, DemoGameRunsToItsEnd) {
    for (int seed = 1; seed <= 20; ++seed) {
        ClearTable();
        CheckingView view;
        ViewScope scope(&view);
        RandomSeed(seed);
        TableSetup setup;
        EXPECT_EQ(DemoGameStart(setup, seed % 4), 1);
        EXPECT_TRUE(view.errors.empty()) << "seed " << seed << ": " << view.errors.front();
        EXPECT_GE(view.hands, 4);
        EXPECT_EQ(view.sessionsOpen, 0);
    }
}

} // namespace
