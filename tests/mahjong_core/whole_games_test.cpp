// A thousand seeded games in each rule set, four computer seats each, checked after every operation.
// The luck and draw assists act at the games' levels (0-3) and the statistics recorder writes its reports
// into a scratch share. About fifteen seconds under the sanitizers, so they run in every build.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "game_support.h"
#include "mahjong/core/arranged_deal.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/stats.h"

namespace {

// Counts the deals the luck assist arranged.
class AssistCountingView : public CheckingView {
public:
    void HandOpened() override { arranged += LuckAssistActive(); }
    int arranged = 0;
};

class WholeGames : public ::testing::TestWithParam<int> {};

TEST_P(WholeGames, AThousandGamesRunToTheirEndKeepingEveryTileAndEveryPayment) {
    const int rule = GetParam();
    const std::filesystem::path share =
        std::filesystem::path(::testing::TempDir()) / ("whole_games_share_" + std::to_string(::getpid()));
    std::filesystem::remove_all(share);
    StatsSetShareDirectory(share.c_str());
    int hands = 0, wins = 0, gameOvers = 0, arranged = 0;
    for (uint32_t seed = 1; seed <= 1000; ++seed) {
        AssistCountingView view;
        ASSERT_EQ(RunComputerGame(rule, seed, view), 1) << "seed " << seed;
        ASSERT_TRUE(view.errors.empty()) << "seed " << seed << ": " << view.errors.front();
        ASSERT_EQ(view.sessionsOpen, 0);
        // The end condition: a seat's money ran out, or the North round came back to its first dealer.
        const bool roundsDone =
            g_play.round == 3 && g_play.dealer == g_play.roundFirstDealer && g_play.continuationCount == 0;
        ASSERT_TRUE(g_play.gameOver == 1 || roundsDone) << "seed " << seed;
        hands += view.hands;
        wins += view.wins;
        gameOvers += g_play.gameOver;
        arranged += view.arranged;
    }
    StatsSetShareDirectory(nullptr);
    EXPECT_GT(hands, 16 * 1000);
    EXPECT_GT(wins, hands / 2);
    EXPECT_GT(arranged, 100);
    // A report every 600 recorded wins (the recorder's count runs on across games and tests).
    int reports = 0;
    for (const auto &entry : std::filesystem::directory_iterator(share / "record"))
        reports += entry.path().extension() == ".txt";
    EXPECT_GE(reports, wins / 600);
    std::filesystem::remove_all(share);
    RecordProperty("arranged_deals", arranged);
    RecordProperty("hands", hands);
    RecordProperty("game_overs", gameOvers);
}

TEST_P(WholeGames, TheSameSeedReplaysTheSameGame) {
    for (uint32_t seed : {7u, 123u, 99991u}) {
        CheckingView first, second;
        RunComputerGame(GetParam(), seed, first);
        RunComputerGame(GetParam(), seed, second);
        EXPECT_EQ(first.log, second.log) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(RuleSets, WholeGames, ::testing::Values(0, 1),
                         [](const auto &info) { return info.param == 0 ? "HongKong" : "Taiwan"; });

} // namespace
