// The four tiny games played on the screen harness as a player would, with mouse and keys: the stone
// game to game over, the puzzle through a level and a time-out, the dice game through a stage, the who
// game through a round; each pauses once; best scores are saved to the settings file and shown the
// next time. Frames of each game, its pause panel and its banners are kept in build/walkthrough/.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "engine/display.h"
#include "engine/frame_step.h"
#include "engine/screen.h"
#include "frontend/common_assets.h"
#include "frontend/settings.h"
#include "frontend/settings_file.h"
#include "frontend/tinygames/dice_game.h"
#include "frontend/tinygames/puzzle_game.h"
#include "frontend/tinygames/stone_game.h"
#include "frontend/tinygames/tiny_game_common.h"
#include "frontend/tinygames/tiny_games.h"
#include "frontend/tinygames/who_game.h"
#include "mahjong/core/random.h"
#include "tests/harness/screen_harness.h"
#include "tools/writers/picture_writers.h"

namespace {

// The game body: what the main flow sets up before a menu runs a tiny game.
void WithCommonAssets(const std::function<void()> &play) {
    SettingsSetDirectory(g_app.gameDirectory);
    SettingsLoad();
    CommonAssetsLoad(g_app.gameDirectory);
    play();
    CommonAssetsFree();
}

// The best scores as the settings file on disk holds them.
Settings SavedSettings(const std::string &dir) {
    Settings s{};
    SettingsRecordDefault(s);
    const std::vector<uint8_t> bytes = [&] {
        std::vector<uint8_t> b;
        if (std::FILE *f = std::fopen((dir + kSettingsFileName).c_str(), "rb")) {
            uint8_t buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
                b.insert(b.end(), buf, buf + n);
            std::fclose(f);
        }
        return b;
    }();
    if (!bytes.empty()) SettingsParse(bytes.data(), bytes.size(), s);
    return s;
}

std::string BestShown() {
    const int d = g_tinyStatus.bestDisplay;
    return d >= 0 ? std::string(g_displays[d].text) : std::string();
}

// Keeps a named frame once, `delay` passes after `when` first holds.
class Moments {
public:
    Moments(harness::ScreenHarness &h) : h_(h) {}
    void At(const std::string &name, bool when, uint64_t pass, uint64_t delay = 0) {
        if (kept_.count(name)) return;
        if (when && !seen_.count(name)) seen_[name] = pass;
        if (seen_.count(name) && pass >= seen_[name] + delay) {
            kept_.insert(name);
            h_.Keep(name);
        }
    }
    bool Kept(const std::string &name) const { return kept_.count(name) > 0; }

private:
    harness::ScreenHarness &h_;
    std::map<std::string, uint64_t> seen_;
    std::set<std::string> kept_;
};

TEST(TinyGameWalk, StoneToGameOverWithPauseAndTitle) {
    harness::ScreenHarness h;
    Moments m(h);
    bool sawOver = false, paused = false, resumed = false;
    uint64_t pausedAt = 0;
    int score = 0, levelShown = 0;
    h.OnPass([&](uint64_t pass) {
        if (g_tinyStatus.game != 0 && !g_tinyStatus.over) return;
        const stone::Model &model = StoneGameModel();
        score = std::max(score, model.score);
        if (g_tinyStatus.game == 0) levelShown = std::atoi(g_displays[g_tinyStatus.levelDisplay].text);
        m.At("stone_start", true, pass, 30);
        if (pass == 200 && !paused) {
            h.Click(layout::stone::kPause);
            paused = true;
        }
        if (g_tinyStatus.paused) {
            if (pausedAt == 0) pausedAt = pass;
            m.At("stone_pause", true, pass, 20);
            if (pass == pausedAt + 40) {
                h.Click(400, 300);
                resumed = true;
            }
            return;
        }
        // Each new column: the mouse steers it to a column, a space cycles it, Enter drops it.
        if (resumed && model.falling && model.y == 1 && StoneGameCommand() == stone::kNone && pass % 4 == 0) {
            const int target = static_cast<int>(pass / 4 % 8);
            h.Move(layout::stone::kWell.x + target * layout::stone::kStoneWidth + 10, 300);
        }
        if (resumed && model.falling && model.y == 3 && StoneGameCommand() == stone::kNone) h.Key(57);
        if (resumed && model.falling && model.y >= 5 && StoneGameCommand() == stone::kNone) h.Key(28);
        m.At("stone_stack", model.well[15][0] || model.well[15][7], pass, 10);
        if (g_tinyStatus.over) sawOver = true;
        m.At("stone_title", g_tinyStatus.over && g_screen.frozen, pass, 45);
    });
    h.Run([] {
        RandomSeed(5);
        WithCommonAssets(StoneGameRun);
    });
    EXPECT_TRUE(h.Finished()) << h.FatalMessage();
    EXPECT_TRUE(sawOver) << "the game ran to game over";
    EXPECT_GT(score, 0) << "the seeded run clears stones on its way";
    EXPECT_EQ(SavedSettings(h.GameDirectory()).bestStone, score) << "the best score was saved";
    EXPECT_EQ(levelShown, 1) << "level 0 shows as 1";
    EXPECT_TRUE(m.Kept("stone_pause"));
    EXPECT_TRUE(m.Kept("stone_title"));
}

// Moves of the empty cell that solve a 2 x 2 grid, found by breadth-first search.
std::vector<int> Solve2x2(const puzzle::Grid &start) {
    auto key = [](const puzzle::Grid &g) {
        return g.cell[0][0] * 1000 + g.cell[0][1] * 100 + g.cell[1][0] * 10 + g.cell[1][1];
    };
    std::map<int, std::vector<int>> path{{key(start), {}}};
    std::deque<puzzle::Grid> queue{start};
    while (!queue.empty()) {
        puzzle::Grid g = queue.front();
        queue.pop_front();
        if (puzzle::GridSolved(g)) return path[key(g)];
        for (int d = 0; d < 4; ++d) {
            puzzle::Grid n = g;
            if (!puzzle::MoveEmpty(n, d) || path.count(key(n))) continue;
            path[key(n)] = path[key(g)];
            path[key(n)].push_back(d);
            queue.push_back(n);
        }
    }
    return {};
}

TEST(TinyGameWalk, PuzzleThroughALevelAndATimeOut) {
    harness::ScreenHarness h;
    Moments m(h);
    int scoreAfterLevel1 = 0;
    bool replayed = false, left = false;
    uint64_t lastClick = 0;
    int timedOutLevel = -1;
    h.OnPass([&](uint64_t pass) {
        if (g_tinyStatus.game != 1) return;
        const puzzle::Grid &grid = PuzzleGrid();
        scoreAfterLevel1 = std::max(scoreAfterLevel1, g_tinyStatus.score);
        if (g_tinyStatus.level == 0) {
            m.At("puzzle_level1", g_tinyStatus.timeLeft < puzzle::kTimeFull, pass, 10);
            if (!puzzle::GridSolved(grid) && m.Kept("puzzle_level1") && pass > lastClick + 20) {
                const std::vector<int> moves = Solve2x2(grid);
                if (!moves.empty()) {
                    // Moving the empty cell in d means clicking the tile that lies in d from it.
                    const int c = grid.emptyColumn + puzzle::kDx[moves[0]], r = grid.emptyRow + puzzle::kDy[moves[0]];
                    const int s = puzzle::TileSide(grid.n);
                    h.Click(puzzle::kBoardX + c * s + s / 2, puzzle::kBoardY + r * s + s / 2);
                    lastClick = pass;
                }
            }
            m.At("puzzle_clear", puzzle::GridSolved(grid) && g_tinyStatus.score > 0, pass, 5);
        }
        if (g_tinyStatus.level == 1) {
            m.At("puzzle_level2", g_tinyStatus.timeLeft < 100, pass);
            if (g_tinyStatus.timeLeft == 0) timedOutLevel = 1;
            m.At("puzzle_time_up", g_tinyStatus.timeLeft == 0, pass, 25);
            if (m.Kept("puzzle_time_up") && g_tinyStatus.timeLeft > 100) replayed = true;
            m.At("puzzle_replay", replayed, pass, 30);
            if (m.Kept("puzzle_replay") && !g_tinyStatus.paused && !m.Kept("puzzle_pause") && pass % 40 == 0)
                h.Click(layout::puzzle::kPause);
            m.At("puzzle_pause", g_tinyStatus.paused, pass, 20);
            if (m.Kept("puzzle_pause") && g_tinyStatus.paused && pass % 30 == 0) h.Click(400, 300);
            if (m.Kept("puzzle_pause") && !g_tinyStatus.paused && !left) {
                h.Click(layout::puzzle::kExit);
                left = true;
            }
        }
    });
    h.Run([] {
        RandomSeed(9);
        WithCommonAssets(PuzzleRun);
    });
    EXPECT_TRUE(h.Finished()) << h.FatalMessage();
    EXPECT_GT(scoreAfterLevel1, 0);
    EXPECT_EQ(scoreAfterLevel1 % 8, 0) << "seconds left times 2 x 2 x 2";
    EXPECT_EQ(timedOutLevel, 1);
    EXPECT_TRUE(replayed) << "the timed-out level starts again with full time";
    EXPECT_EQ(SavedSettings(h.GameDirectory()).bestPuzzle, scoreAfterLevel1) << "the best score was saved";
    for (const char *frame : {"puzzle_level1", "puzzle_clear", "puzzle_time_up", "puzzle_pause"})
        EXPECT_TRUE(m.Kept(frame)) << frame;
}

// The first roll direction of a shortest way to the target in state 1.
int NextRoll(const dice::Board &start) {
    std::map<std::tuple<int, int, int>, int> first;
    std::deque<dice::Board> queue{start};
    first[{start.die.a, start.die.b, start.state}] = -1;
    while (!queue.empty()) {
        dice::Board b = queue.front();
        queue.pop_front();
        for (int d = 0; d < 4; ++d) {
            dice::Board n = b;
            const dice::RollResult r = dice::Roll(n, d);
            if (r == dice::kBlocked) continue;
            const int f = first[{b.die.a, b.die.b, b.state}] < 0 ? d : first[{b.die.a, b.die.b, b.state}];
            if (r == dice::kSolved) return f;
            if (first.emplace(std::make_tuple(n.die.a, n.die.b, n.state), f).second) queue.push_back(n);
        }
    }
    return -1;
}

TEST(TinyGameWalk, DiceThroughAStageWithMouseAndKeys) {
    harness::ScreenHarness h;
    Moments m(h);
    int stage1Score = 0;
    bool usedMouse = false, left = false;
    uint64_t lastMove = 0;
    h.OnPass([&](uint64_t pass) {
        if (g_tinyStatus.game != 2) return;
        const dice::Board &b = DiceGameBoard();
        stage1Score = std::max(stage1Score, g_tinyStatus.score);
        if (g_tinyStatus.level == 0) {
            m.At("dice_stage1", g_tinyStatus.timeLeft < dice::kTimeFull, pass, 5);
            if (!b.solved && m.Kept("dice_stage1") && pass > lastMove + 40) {
                const int d = NextRoll(b);
                if (d >= 0 && !usedMouse) {
                    // The first roll by mouse: a click on the neighbouring cell's diamond.
                    const dice::Cell to{b.die.a + dice::kDa[d], b.die.b + dice::kDb[d]};
                    h.Click(dice::CellX(to) + 52, dice::CellY(to) + 26);
                    usedMouse = true;
                } else if (d >= 0) {
                    const int keys[4] = {75, 72, 80, 77};
                    h.Key(keys[d]);
                }
                lastMove = pass;
            }
            m.At("dice_rolling", usedMouse, pass, 6);
            m.At("dice_clear", b.solved && g_tinyStatus.score > 0, pass, 5);
        }
        if (g_tinyStatus.level == 1) {
            m.At("dice_stage2", g_tinyStatus.timeLeft < dice::kTimeFull, pass, 5);
            if (m.Kept("dice_stage2") && !m.Kept("dice_pause") && !g_tinyStatus.paused && pass % 40 == 0)
                h.Click(layout::pomu::kPause);
            m.At("dice_pause", g_tinyStatus.paused, pass, 20);
            if (m.Kept("dice_pause") && g_tinyStatus.paused && pass % 30 == 0) h.Click(400, 580);
            if (m.Kept("dice_pause") && !g_tinyStatus.paused && !left) {
                h.Click(layout::pomu::kExit);
                left = true;
            }
        }
    });
    h.Run([] {
        RandomSeed(21);
        WithCommonAssets(DiceGameRun);
    });
    EXPECT_TRUE(h.Finished()) << h.FatalMessage();
    EXPECT_GT(stage1Score, 0);
    EXPECT_EQ(SavedSettings(h.GameDirectory()).bestDice, stage1Score);
    for (const char *frame : {"dice_stage1", "dice_rolling", "dice_clear", "dice_stage2", "dice_pause"})
        EXPECT_TRUE(m.Kept(frame)) << frame;
}

TEST(TinyGameWalk, WhoThroughARoundAndTheBestShownNextTime) {
    harness::ScreenHarness h;
    Moments m(h);
    int run = 0, firstScore = 0;
    std::string bestSecondRun;
    bool chose = false, marked = false, okd = false, left = false, paused = false;
    uint64_t at = 0;
    h.OnPass([&](uint64_t pass) {
        const char *choice = run == 1 ? "who_choice" : "who_choice_again";
        m.At(choice, run >= 1 && g_tinyStatus.game != 3, pass, 40);
        if (m.Kept(choice) && !chose) {
            h.Click(layout::who::kChoice13Place);
            chose = true;
        }
        if (g_tinyStatus.game != 3) return;
        const who::Deal &deal = WhoGameDeal();
        if (run == 1) {
            m.At("who_round1", g_tinyStatus.timeLeft < who::kTimeFull, pass, 5);
            if (m.Kept("who_round1") && !marked) {
                for (int k = 0; k < 9; ++k)
                    if (deal.wait[k])
                        h.Click(layout::who::kCandidateX + layout::who::kCandidateStep * k + 20,
                                layout::who::kCandidateY + 30);
                marked = true;
                at = pass;
            }
            m.At("who_marked", marked && WhoGameMarks().marked == deal.waits, pass, 5);
            if (m.Kept("who_marked") && !okd && pass > at + 20) {
                h.Click(layout::who::kOk);
                okd = true;
            }
            m.At("who_answer", okd && g_tinyStatus.score > 0, pass, 2);
            if (g_tinyStatus.level == 1) {
                firstScore = g_tinyStatus.score;
                // Clicks count once the round runs (a click during the cross-fade is not seen).
                if (!paused && g_tinyStatus.timeLeft < who::kTimeFull) {
                    h.Click(layout::who::kPause);
                    paused = true;
                }
                m.At("who_pause", g_tinyStatus.paused, pass, 20);
                if (m.Kept("who_pause") && g_tinyStatus.paused && pass % 30 == 0) h.Click(400, 580);
                if (m.Kept("who_pause") && !g_tinyStatus.paused && !left) {
                    h.Click(layout::who::kExit);
                    left = true;
                }
            }
        } else if (run == 2) {
            bestSecondRun = BestShown();
            m.At("who_next_time", g_tinyStatus.timeLeft < who::kTimeFull, pass, 10);
            if (m.Kept("who_next_time") && pass % 30 == 0) h.Click(layout::who::kExit);
        }
    });
    h.Run([&] {
        RandomSeed(2);
        WithCommonAssets([&] {
            run = 1;
            WhoGameRun();
            run = 2;
            chose = false;
            WhoGameRun();
        });
    });
    EXPECT_TRUE(h.Finished()) << h.FatalMessage();
    EXPECT_GT(firstScore, 0);
    EXPECT_EQ(SavedSettings(h.GameDirectory()).bestWho, firstScore);
    EXPECT_EQ(bestSecondRun, std::to_string(firstScore)) << "the next game shows the saved best";
    for (const char *frame : {"who_choice", "who_round1", "who_marked", "who_answer", "who_pause", "who_next_time"})
        EXPECT_TRUE(m.Kept(frame)) << frame;
}

// The stone game steered by the arrow keys alone (left, right, down a row), then left by its exit button
// before the well fills: no game over, no title.
TEST(TinyGameWalk, StoneArrowKeysMoveTheColumnAndTheExitButtonLeaves) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    Moments m(h);
    std::vector<int> columns; // the column after each arrow key
    int rowBefore = -1, rowAfter = -1;
    bool exited = false;
    uint64_t last = 0;
    h.OnPass([&](uint64_t pass) {
        if (g_tinyStatus.game != 0 || g_tinyStatus.over) return;
        const stone::Model &model = StoneGameModel();
        if (!model.falling || pass < last + 6) return;
        if (columns.size() < 7) {
            if (!columns.empty() || model.y >= 1) {
                if (last != 0) columns.push_back(model.x);
                // Three lefts, then four rights (the well's edge stops the column).
                h.Key(columns.size() < 3 ? 75 : 77);
                last = pass;
            }
            return;
        }
        if (columns.size() == 7) {
            columns.push_back(model.x);
            rowBefore = model.y;
            h.Key(80); // down one row at once
            last = pass;
            return;
        }
        if (rowAfter < 0) {
            rowAfter = model.y;
            m.At("stone_keys", true, pass);
            h.Click(layout::stone::kExit);
            exited = true;
            last = pass;
        }
    });
    h.Run([] {
        RandomSeed(3);
        WithCommonAssets(StoneGameRun);
    });
    EXPECT_TRUE(h.Finished()) << h.FatalMessage();
    ASSERT_EQ(columns.size(), 8u);
    // From column 4: three lefts reach 1, five rights 6 (each key one column, whatever the fall).
    EXPECT_EQ(columns[0], 3);
    EXPECT_EQ(columns[2], 1);
    EXPECT_EQ(columns[3], 2);
    EXPECT_EQ(columns[7], 6);
    EXPECT_GE(rowAfter, rowBefore + 1) << "the down arrow moved the column down at once";
    EXPECT_TRUE(exited);
    EXPECT_FALSE(g_tinyStatus.over) << "leaving is no game over: no title";
    EXPECT_TRUE(m.Kept("stone_keys"));
}

// The puzzle through all nine levels (each finished with the player's last slide after the test lays
// the tiles one slide from solved): the grid grows from 2 x 2 to 5 x 5, and the closing title follows the
// ninth.
TEST(TinyGameWalk, PuzzleThroughAllNineLevelsToTheClosingTitle) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    Moments m(h);
    int arranged = -1, highest = -1, finalScore = 0;
    bool over = false;
    uint64_t arrangedAt = 0;
    std::map<int, int> sizeOfLevel;
    h.OnPass([&](uint64_t pass) {
        if (g_tinyStatus.game != 1) return;
        const puzzle::Grid &grid = PuzzleGrid();
        const int level = g_tinyStatus.level;
        highest = std::max(highest, level);
        over = over || g_tinyStatus.over;
        finalScore = std::max(finalScore, g_tinyStatus.score);
        const bool running = g_tinyStatus.timeLeft < puzzle::kTimeFull && !puzzle::GridSolved(grid) &&
                             !g_tinyStatus.over && !g_tinyStatus.paused;
        if (level == 4) m.At("puzzle_level5", running, pass, 5);
        if (level == 8) m.At("puzzle_level9", running, pass, 5);
        m.At("puzzle_level9_clear", arranged == 8 && puzzle::GridSolved(grid), pass, 20);
        m.At("puzzle_title", g_tinyStatus.over && g_screen.frozen, pass, 45);
        if (!running) return;
        const bool shown = (level != 4 || m.Kept("puzzle_level5")) && (level != 8 || m.Kept("puzzle_level9"));
        if (arranged != level && shown) {
            sizeOfLevel[level] = grid.n;
            PuzzleArrangeOneSlideFromSolved();
            arranged = level;
            arrangedAt = pass;
        }
        if (arranged == level && pass >= arrangedAt + 5 && (pass - arrangedAt) % 20 == 5) {
            const int side = puzzle::TileSide(grid.n);
            h.Click(puzzle::kBoardX + (grid.n - 1) * side + side / 2, puzzle::kBoardY + (grid.n - 1) * side + side / 2);
        }
    });
    h.SetPassLimit(60000);
    h.Run([] {
        RandomSeed(4);
        WithCommonAssets(PuzzleRun);
    });
    EXPECT_TRUE(h.Finished()) << h.FatalMessage();
    EXPECT_EQ(highest, 8);
    EXPECT_TRUE(over) << "all nine solved";
    const std::map<int, int> expected = {{0, 2}, {1, 3}, {2, 3}, {3, 4}, {4, 4}, {5, 4}, {6, 5}, {7, 5}, {8, 5}};
    EXPECT_EQ(sizeOfLevel, expected);
    EXPECT_GT(finalScore, 0);
    EXPECT_EQ(SavedSettings(h.GameDirectory()).bestPuzzle, finalScore);
    for (const char *frame : {"puzzle_level5", "puzzle_level9", "puzzle_level9_clear", "puzzle_title"})
        EXPECT_TRUE(m.Kept(frame)) << frame;
}

// The dice game's first stage left to time out (the banner falls, the stage is played again with a new
// walk and full time), then all nine stages rolled by the arrow keys, and the closing title.
TEST(TinyGameWalk, DiceTimeOutThenAllNineStagesToTheClosingTitle) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    Moments m(h);
    bool timedOut = false, replayed = false, over = false;
    int highest = -1, scoreAtTimeOut = -1, finalScore = 0;
    uint64_t lastMove = 0;
    h.OnPass([&](uint64_t pass) {
        if (g_tinyStatus.game != 2) return;
        const dice::Board &b = DiceGameBoard();
        const int stage = g_tinyStatus.level;
        highest = std::max(highest, stage);
        over = over || g_tinyStatus.over;
        finalScore = std::max(finalScore, g_tinyStatus.score);
        m.At("dice_title", g_tinyStatus.over && g_screen.frozen, pass, 45);
        if (stage == 0 && !timedOut) {
            m.At("dice_time_short", g_tinyStatus.timeLeft > 0 && g_tinyStatus.timeLeft < 12, pass);
            if (g_tinyStatus.timeLeft == 0) {
                timedOut = true;
                scoreAtTimeOut = g_tinyStatus.score;
            }
            return;
        }
        m.At("dice_time_up", timedOut, pass, 20);
        if (stage == 0 && g_tinyStatus.timeLeft > 100 && g_tinyStatus.timeLeft < dice::kTimeFull) replayed = true;
        const bool running = g_tinyStatus.timeLeft < dice::kTimeFull && !b.solved && !g_tinyStatus.over;
        if (stage == 4) m.At("dice_stage5", running, pass, 5);
        if (stage == 8) m.At("dice_stage9", running, pass, 5);
        if (!running || pass < lastMove + 40) return;
        const int d = NextRoll(b);
        if (d < 0) return;
        const int keys[4] = {75, 72, 80, 77};
        h.Key(keys[d]);
        lastMove = pass;
    });
    h.SetPassLimit(80000);
    h.Run([] {
        RandomSeed(6);
        WithCommonAssets(DiceGameRun);
    });
    EXPECT_TRUE(h.Finished()) << h.FatalMessage();
    EXPECT_TRUE(timedOut);
    EXPECT_EQ(scoreAtTimeOut, 0) << "a timed-out stage scores nothing";
    EXPECT_TRUE(replayed) << "the timed-out stage starts again with full time";
    EXPECT_EQ(highest, 8);
    EXPECT_TRUE(over) << "all nine stages solved";
    EXPECT_GT(finalScore, 0);
    for (const char *frame : {"dice_time_short", "dice_time_up", "dice_stage5", "dice_stage9", "dice_title"})
        EXPECT_TRUE(m.Kept(frame)) << frame;
}

// The who game with 16-tile hands: a wrong answer (the same round is dealt again), a time-out with
// exactly the waits marked (it counts: points, next round), a time-out with nothing marked (wrong), then
// every round answered to the last and the closing title.
TEST(TinyGameWalk, WhoSixteenTilesWrongAnswerTimeOutsAndEveryRoundToTheTitle) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    Moments m(h);
    bool chose = false;
    int deals = 0, lastTime = 0, sets = 0, highest = -1;
    int levelOf[4] = {-1, -1, -1, -1}, scoreAfter[4] = {-1, -1, -1, -1};
    bool answered = false, over = false;
    uint64_t dealtAt = 0;
    h.OnPass([&](uint64_t pass) {
        m.At("who_choice16", !chose && g_tinyStatus.game != 3 && pass > 30, pass, 20);
        if (m.Kept("who_choice16") && !chose) {
            h.Click(layout::who::kChoice16Place);
            chose = true;
        }
        if (g_tinyStatus.game != 3) return;
        const who::Deal &deal = WhoGameDeal();
        highest = std::max(highest, g_tinyStatus.level);
        over = over || g_tinyStatus.over;
        // A new deal fills the time bar again.
        if (g_tinyStatus.timeLeft > lastTime) {
            if (deals < 4) scoreAfter[std::max(deals - 1, 0)] = g_tinyStatus.score;
            if (deals < 4) levelOf[deals] = g_tinyStatus.level;
            ++deals;
            answered = false;
            dealtAt = pass;
            sets = deal.sets;
        }
        lastTime = g_tinyStatus.timeLeft;
        const int round = deals - 1; // 0 wrong answer, 1 time-out with the waits, 2 time-out with nothing
        if (round == 0) m.At("who_sixteen", g_tinyStatus.timeLeft < who::kTimeFull, pass, 5);
        if (round == 0) m.At("who_wrong", answered, pass, 20);
        // The round's answer marks show once its time is out; the count-up of the next follows.
        m.At("who_time_out_counted", round >= 1 && (round > 1 || g_tinyStatus.timeLeft == 0), pass, 30);
        if (round == 2) m.At("who_time_up", g_tinyStatus.timeLeft == 0, pass, 20);
        if (g_tinyStatus.level == 20) m.At("who_round21", g_tinyStatus.timeLeft < who::kTimeFull, pass, 5);
        m.At("who_title", g_tinyStatus.over && g_screen.frozen, pass, 45);
        if (answered || g_tinyStatus.timeLeft >= who::kTimeFull || pass < dealtAt + 10 || round == 2) return;
        const int marks = WhoGameMarks().marked;
        if (round == 0) {
            // A candidate that is not a wait, then OK: the wrong answer.
            // A click takes a few passes to land: one every eight passes, OK half-way between.
            for (int k = 0; k < 9 && marks == 0 && pass % 8 == 0; ++k)
                if (!deal.wait[k]) {
                    h.Click(layout::who::kCandidateX + layout::who::kCandidateStep * k + 20,
                            layout::who::kCandidateY + 30);
                    break;
                }
            if (marks == deal.waits && pass % 8 == 4) {
                h.Click(layout::who::kOk);
                answered = true;
            }
            return;
        }
        // Mark the waits one at a time (every eighth pass), then OK (not in the time-out round).
        if (marks < deal.waits && pass % 8 == 0) {
            const who::Marks &now = WhoGameMarks();
            for (int k = 0; k < 9; ++k)
                if (deal.wait[k] && now.state[k] != who::kMarked) {
                    h.Click(layout::who::kCandidateX + layout::who::kCandidateStep * k + 20,
                            layout::who::kCandidateY + 30);
                    break;
                }
        } else if (marks == deal.waits && round != 1 && pass % 8 == 4) {
            h.Click(layout::who::kOk);
            answered = true;
        }
    });
    h.SetPassLimit(120000);
    h.Run([] {
        RandomSeed(8);
        WithCommonAssets(WhoGameRun);
    });
    EXPECT_TRUE(h.Finished()) << h.FatalMessage();
    EXPECT_EQ(sets, 5) << "16-tile hands";
    EXPECT_EQ(levelOf[0], 0);
    EXPECT_EQ(levelOf[1], 0) << "after the wrong answer the same round is dealt again";
    EXPECT_EQ(scoreAfter[0], 0) << "the wrong answer scored nothing";
    EXPECT_EQ(levelOf[2], 1) << "the time-out with exactly the waits marked counted";
    EXPECT_EQ(scoreAfter[1], 0) << "with no time left it brings no points";
    EXPECT_EQ(levelOf[3], 1) << "the time-out with nothing marked did not";
    EXPECT_EQ(scoreAfter[2], scoreAfter[1]);
    EXPECT_EQ(highest, 20);
    EXPECT_TRUE(over) << "every round answered";
    for (const char *frame : {"who_choice16", "who_sixteen", "who_wrong", "who_time_out_counted", "who_time_up",
                              "who_round21", "who_title"})
        EXPECT_TRUE(m.Kept(frame)) << frame;
}

TEST(TinyGameWalk, PuzzlePicturesOfAnotherSizeAreScaledNotReadOutside) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    // The game directory's tinygame folder becomes a real one: the files of the data set, but every
    // puzzle picture 100 x 60.
    namespace fs = std::filesystem;
    const fs::path game = fs::path(h.GameDirectory()), data = fs::path(MJ_BINARY_DIR) / "game" / "tinygame";
    fs::remove(game / "tinygame");
    fs::create_directories(game / "tinygame" / "puzzle");
    for (const fs::directory_entry &e : fs::directory_iterator(data))
        if (e.is_regular_file()) fs::create_symlink(e.path(), game / "tinygame" / e.path().filename());
    std::vector<uint8_t> pixels(100 * 60);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i % 100 < 50 ? 40 : 200);
    mjw::RgbPalette palette{};
    for (int i = 0; i < 256; ++i)
        palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 128};
    for (int n = 1; n <= 26; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "puzzle%02d.pcx", n);
        ASSERT_TRUE(mjw::SaveFile((game / "tinygame" / "puzzle" / name).string(),
                                  mjw::PcxFile(pixels.data(), 100, 60, palette)));
    }
    Moments m(h);
    // The preview shows the whole picture scaled to its 420 x 420 square (0.32 of it): the left half in
    // the palette's colour 40, the right half in 200, down to the preview's bottom (a picture read as it
    // lies, 100 x 60, would fill only its top corner).
    std::array<uint32_t, 3> preview{};
    h.OnPass([&](uint64_t pass) {
        if (g_tinyStatus.game != 1) return;
        m.At("puzzle_small_picture", g_tinyStatus.timeLeft < puzzle::kTimeFull, pass, 5);
        if (m.Kept("puzzle_small_picture") && preview[0] == 0) {
            const uint32_t *frame = h.LastFrame();
            const layout::Point p = layout::puzzle::kPreview;
            const int side = static_cast<int>(420 * 0.32);
            preview = {frame[(p.y + side / 2) * 800 + p.x + side / 4],
                       frame[(p.y + side / 2) * 800 + p.x + 3 * side / 4],
                       frame[(p.y + side - 6) * 800 + p.x + side / 4]};
        }
        if (m.Kept("puzzle_small_picture") && pass % 30 == 0) h.Click(layout::puzzle::kExit);
    });
    h.Run([] { WithCommonAssets(PuzzleRun); });
    EXPECT_TRUE(h.Finished()) << h.FatalMessage();
    EXPECT_TRUE(m.Kept("puzzle_small_picture")) << "the level ran on the scaled picture";
    auto red = [](uint32_t c) { return static_cast<int>(c >> 16 & 0xFF); };
    auto green = [](uint32_t c) { return static_cast<int>(c >> 8 & 0xFF); };
    EXPECT_NEAR(red(preview[0]), 40, 8) << "left half";
    EXPECT_NEAR(green(preview[0]), 215, 8);
    EXPECT_NEAR(red(preview[1]), 200, 8) << "right half";
    EXPECT_NEAR(green(preview[1]), 55, 8);
    EXPECT_NEAR(red(preview[2]), 40, 8) << "the picture reaches the preview's bottom";
    EXPECT_NEAR(green(preview[2]), 215, 8);
}

TEST(TinyGameWalk, TheTableRunsEachGameAndNothingElse) {
    EXPECT_EQ(g_tinyGames[0], &StoneGameRun);
    EXPECT_EQ(g_tinyGames[1], &PuzzleRun);
    EXPECT_EQ(g_tinyGames[2], &DiceGameRun);
    EXPECT_EQ(g_tinyGames[3], &WhoGameRun);
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    // Each item is run in turn; the game that comes up is noted and left at once. The who game first asks
    // for its hands (13 tiles here).
    int item = -1;
    std::map<int, int> ran, passesOf;
    h.OnPass([&](uint64_t pass) {
        ++passesOf[item];
        if (g_tinyStatus.game >= 0) {
            ran[item] = g_tinyStatus.game;
            g_app.quit = 1;
        } else if (item == 3 && pass % 30 == 0) {
            h.Click(layout::who::kChoice13Place);
        } else if (passesOf[item] > 900) {
            g_app.quit = 1;
        }
    });
    h.Run([&] {
        WithCommonAssets([&] {
            for (int i : {-1, 0, 1, 2, 3, 4, 100}) {
                item = i;
                g_tinyStatus.game = -1;
                g_app.quit = 0;
                TinyGameRun(i);
            }
            g_app.quit = 0;
        });
    });
    EXPECT_TRUE(h.Finished()) << h.FatalMessage();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ran[i], i) << "item " << i;
    for (int outside : {-1, 4, 100}) {
        EXPECT_EQ(ran.count(outside), 0u) << outside;
        EXPECT_EQ(passesOf.count(outside), 0u) << "item " << outside << " showed nothing";
    }
}

// Each game's background covers the whole window, its top row included: started over a screen left
// in a colour none of the backgrounds holds, no pixel of that colour is left in row 0 once it is up.
TEST(TinyGameWalk, EachGamesBackgroundCoversTheTopRow) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    constexpr Colour kLeftover = RgbColour(255, 0, 255);
    int item = -1, passes = 0;
    std::map<int, int> leftoverInRowZero;
    h.OnPass([&](uint64_t pass) {
        if (g_tinyStatus.game < 0) {
            if (item == 3 && pass % 30 == 0) h.Click(layout::who::kChoice13Place);
            return;
        }
        if (++passes < 60) return;
        const uint32_t *frame = h.LastFrame();
        int n = 0;
        for (int x = 0; x < 800; ++x)
            n += (frame[x] & 0xF8F8F8) == 0xF800F8;
        leftoverInRowZero[item] = n;
        g_app.quit = 1;
    });
    h.Run([&] {
        WithCommonAssets([&] {
            for (int i = 0; i < 4; ++i) {
                item = i;
                passes = 0;
                g_tinyStatus.game = -1;
                g_app.quit = 0;
                std::fill(g_screen.drawBuffer, g_screen.drawBuffer + 800 * 600, kLeftover);
                ScreenPresent();
                TinyGameRun(i);
            }
            g_app.quit = 0;
        });
    });
    EXPECT_TRUE(h.Finished()) << h.FatalMessage();
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(leftoverInRowZero.count(i), 1u) << "game " << i << " came up";
        EXPECT_EQ(leftoverInRowZero[i], 0) << "game " << i << ": leftover pixels in row 0";
    }
}

} // namespace
