// The table view on the headless engine with the generated data set (build/game; run from anywhere as
// build/bench/table_bench):
// - BM_FullTablePass: one display-list pass of a full table as the view builds it (four hands of 16 with
//   two melds and four flowers each, the whole wall, four rivers of 25, the panels and portraits, the
//   map), timed against a frame's memcpy (display_pass_timing.h; the target is under 2 ms a pass).
// - BM_ResultPanelPass/0 and /1: the same pass with the hand result panel over that table (the dimmed
//   table, the backdrop, the totals) listing the longest result of the rule set (Hong Kong 0, Taiwan 1):
//   every pattern row of its table, the last five in view (target: under 2 ms a pass).
// - BM_DemoGameRealView: whole demo games (one wind round) with the real view, unpaced (pass rate 0 on
//   the virtual clock): presented passes a second and hands a minute of wall time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "display_pass_timing.h"
#include "engine/action_group.h"
#include "engine/app_shell.h"
#include "engine/blit.h"
#include "engine/display.h"
#include "engine/frame_step.h"
#include "engine/screen.h"
#include "mahjong/core/game_driver.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/random.h"
#include "mahjong/result_panel.h"
#include "mahjong/seat_panels.h"
#include "mahjong/table_screen.h"
#include "mahjong/table_sprites.h"
#include "mahjong/table_view_screen.h"
#include "platform/window.h"
#include "resources/layout.h"
#include "resources/pattern_art.h"
#include "resources/result_layout.h"
#include "resources/table_layers.h"
#include "tests/mahjong/full_table.h"

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

int g_common = -1;

// Starts the engine headless and unpaced in the data set's directory; false without a data set.
bool EngineUp() {
    static int up = -1;
    if (up >= 0) return up == 1;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path game = exe.parent_path().parent_path() / "game";
    up = 0;
    if (ec || !std::filesystem::exists(game / "play" / "play.rom") || chdir(game.c_str()) != 0) return false;
    plat::Config config;
    config.headless = true;
    config.sound = false;
    config.passRate = 0;
    std::string error;
    if (!plat::Init(config, &error)) return false;
    MainWindowCreate();
    g_common = ActionGroupLoad((g_app.gameDirectory + "system/common.rom").c_str());
    up = 1;
    return true;
}

// A full table on the view, as a session shows it (the caller closes the view's session).
void FullTableShow(TableViewScreen &view, int ruleSet) {
    g_play = PlayState{};
    g_play.ruleSet = static_cast<RuleSet>(ruleSet);
    FullTableSeats(4);
    view.SessionOpen();
    WallShowAll();
    for (int s = 0; s < kSeats; ++s) {
        HandRender(s);
        for (int r = 0; r < 25; ++r)
            RiverTileShow(s, r);
    }
    SeatPanelsDraw();
}

int ActiveDisplays() {
    int displays = 0;
    for (const Display &d : g_displays)
        displays += d.state == kDisplayActive;
    return displays;
}

void BM_FullTablePass(benchmark::State &state) {
    if (!EngineUp()) {
        state.SkipWithError("the data set is not built (build/game)");
        return;
    }
    TableViewOptions options;
    options.commonGroup = g_common;
    TableViewScreen view(options);
    FullTableShow(view, kRuleTaiwan);
    DisplayPassTimed(state);
    const int displays = ActiveDisplays();
    view.SessionClose();
    state.counters["displays"] = displays;
}
BENCHMARK(BM_FullTablePass)->Unit(benchmark::kMillisecond);

void BM_ResultPanelPass(benchmark::State &state) {
    if (!EngineUp()) {
        state.SkipWithError("the data set is not built (build/game)");
        return;
    }
    namespace rp = layout::result_panel;
    TableViewOptions options;
    options.commonGroup = g_common;
    TableViewScreen view(options);
    FullTableShow(view, static_cast<int>(state.range(0)));
    // The panel over the table: the dimming box, the backdrop and every row of the table listed.
    const int dim = DisplayUse();
    DisplayActiveHyaline(dim, 0, 0, 800, 600, 0, layout::table_layer::kResultDim, 1.0, 150, 0);
    const int backdrop = DisplayUse();
    DisplayActive(backdrop, rp::kPanel.x, rp::kPanel.y,
                  ActionGroupImage(g_tableArt.playGroup, layout::play::kResultBackdrop, 0), kDrawKey,
                  layout::table_layer::kResultPanel, GroupPalette(g_tableArt.playGroup, layout::play::kPalettePlate),
                  1.0, 0);
    const bool tw = g_play.ruleSet == kRuleTaiwan;
    const int rows = tw ? pattern_art::kRowsTw : pattern_art::kRowsHk;
    ResultLine lines[kResultLinesMax];
    for (int i = 0; i < rows; ++i)
        lines[i] = ResultLine{i, i, pattern_art::kPatternVoiceFirst + i, 8};
    ResultListingShow(g_play.ruleSet, lines, rows);
    DisplayPassTimed(state);
    const int displays = ActiveDisplays();
    ResultListingFree();
    DisplayFree(backdrop);
    DisplayFree(dim);
    view.SessionClose();
    state.counters["displays"] = displays;
    state.counters["lines"] = rows;
}
BENCHMARK(BM_ResultPanelPass)->Arg(kRuleHongKong)->Arg(kRuleTaiwan)->Unit(benchmark::kMillisecond);

int g_passes = 0;
void CountPass() { ++g_passes; }

class CountingScreenView : public TableViewScreen {
public:
    using TableViewScreen::TableViewScreen;
    void HandEnded(int result) override {
        ++hands;
        TableViewScreen::HandEnded(result);
    }
    long hands = 0;
};

void BM_DemoGameRealView(benchmark::State &state) {
    if (!EngineUp()) {
        state.SkipWithError("the data set is not built (build/game)");
        return;
    }
    TableViewOptions options;
    options.commonGroup = g_common;
    options.afterFrame = CountPass;
    CountingScreenView view(options);
    long hands = 0;
    g_passes = 0;
    uint32_t seed = 1;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        g_play = PlayState{};
        RandomSeed(seed++);
        TableViewSet(&view);
        DemoGameStart(TableSetup{}, 0);
        TableViewSet(nullptr);
    }
    const double seconds = Seconds(Clock::now() - t0);
    hands = view.hands;
    state.counters["hands_per_minute"] = hands / seconds * 60;
    state.counters["frames_per_second"] = g_passes / seconds;
    state.counters["hands"] = static_cast<double>(hands);
}
BENCHMARK(BM_DemoGameRealView)->Unit(benchmark::kSecond)->Iterations(4);

} // namespace

BENCHMARK_MAIN();
