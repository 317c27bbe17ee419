// The statistics recorder: what a scored hand and an arranged deal tally, and the Big5 report file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core_support.h"
#include "mahjong/core/arranged_deal.h"
#include "mahjong/core/random.h"
#include "mahjong/core/scoring.h"
#include "mahjong/core/stats.h"
#include "mahjong/core/wall.h"
#include "platform/text/big5.h"

namespace fs = std::filesystem;

namespace {

// 12 December 2026, 17:45 UTC.
std::time_t FixedClock() { return 1797097500; }

// Each test gets its own share directory under the test temp dir, named with the process id. A
// fixed clock and UTC zone make the report file name predictable. The stakes and seat money set
// here are the values the report header prints.
class StatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The report name comes from local time, so fixing TZ and calling tzset gives the same
        // name on any machine.
        setenv("TZ", "UTC", 1);
        tzset();
        share_ = fs::path(::testing::TempDir()) / ("stats_test_" + std::to_string(::getpid()));
        // Removes anything left at this path by an earlier run with the same pid.
        fs::remove_all(share_);
        // Clears the tallies before setting the share directory and clock, so no counts leak in
        // from earlier tests.
        StatsClearAll();
        StatsSetShareDirectory(share_.c_str());
        StatsSetClock(FixedClock);
        ResetTable(kRuleTaiwan);
        g_play.basePoints = 1000;
        g_play.pointsPerTai = 500;
        g_play.minimumTai = 2;
        g_play.level = 3;
        // These four amounts appear in the [玩家分數] header line in seat order.
        const int money[4] = {50000, 48000, 51000, 51000};
        for (int s = 0; s < kSeats; ++s)
            g_seats[s].money = money[s];
    }
    void TearDown() override {
        // Sets the share directory and clock back to nullptr, so later tests do not write into the
        // removed directory or read the fixed time.
        StatsSetShareDirectory(nullptr);
        StatsSetClock(nullptr);
        StatsClearAll();
        fs::remove_all(share_);
    }
    fs::path share_;
};

// Tallies a hand with the given flags: winner seat, current seat (the discarder unless it is the winner).
void Record(std::initializer_list<int> flags, int winner, int current) {
    // All flags are zeroed first, so rows from the previous Record call do not carry into this
    // hand.
    std::fill(std::begin(PatternFlags), std::end(PatternFlags), 0);
    for (int f : flags)
        PatternFlags[f] = 1;
    // handResult stores the winner plus one, so seat 0 winning is 1. When current equals winner
    // the report shows the hand as self-drawn.
    g_play.handResult = winner + 1;
    g_play.currentSeat = current;
    StatsScoreRecord();
}

std::string Rep(const std::string &s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

std::vector<std::string> Utf8Lines(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::vector<std::string> lines;
    std::string line;
    std::istringstream text(mjtext::Big5ToUtf8(bytes.str()));
    while (std::getline(text, line))
        lines.push_back(line);
    return lines;
}

TEST_F(StatsTest, TheReportLaysOutEverySectionAsWorkedOutByHand) {
    // StatsTargetRow maps Taiwan kind 1 code 0 to row 14. That is why the Assign table has its
    // single 1 in column 14 and [Assign Level次數] counts kind 1 at index 0.
    StatsAssignRecord(2, 1, 0);                                   // Taiwan kind 1 code 0: 小三元, row 14
    Record({kTwConcealedSelfDrawn, kTwLittleThreeDragons}, 2, 2); // self-drawn, 3 + 4 tai
    // Clears the arrangement, so the second hand is recorded with arrangedSeat 15 and prints 'f'
    // in the Ass者 column.
    StatsAssignClear();
    Record({kTwAllPongs, kTwOneSuit}, 1, 3); // on seat 3's discard, 4 + 8 tai

    const fs::path cwd = fs::current_path();
    const std::string path = StatsReport();
    // The record file sits in the record subdirectory of the share, named from the fixed clock
    // read in UTC.
    ASSERT_EQ(path, (share_ / "record" / "1212261745.txt").string());
    EXPECT_EQ(fs::current_path(), cwd); // the report never changes the process's directory
    const std::vector<std::string> l = Utf8Lines(path);
    // Each table block has 22 columns of 4 characters between two 44-character rules.
    const std::string rule = Rep("─", 44);
    const std::string zeros22 = Rep("  0 ", 22);
    const std::vector<std::string> head = {
        "\t\t\t\t台灣麻將(十六張) 版本 1.0.0",
        "",
        "[<---  一底 : 1000 分\t 一台 : 500 分\t 起胡台數 : 2 台  Level : 3 --->]",
        "",
        "[遊戲次數] : 2",
        "",
        "[玩家Assign次數] :(0) 0\t(1) 0\t(2) 1\t(3) 0\t",
        "[Assign Level次數] :(0) 1\t(1) 0\t",
        "[玩家分數] :(0) 50000\t(1) 48000\t(2) 51000\t(3) 51000\t",
        "",
        "[Assign 次數]",
        rule,
        " 00  01  02  03  04  05  06  07  08  09  10  11  12  13  14  15  16  17  18  19  20  21 ",
        rule,
        Rep("  0 ", 14) + "  1 " + Rep("  0 ", 7),
        "",
        rule,
        " 22  23  24  25  26  27  28  29  30  31  32  33  34  35  36  37  38  39  40  41  42  43 ",
        rule,
        zeros22,
    };
    // The header lines must come first and in this order, so they are compared line by line.
    ASSERT_GE(l.size(), head.size());
    for (size_t i = 0; i < head.size(); ++i)
        EXPECT_EQ(l[i], head[i]) << "line " << i;

    // The last block of a table holds 88-99; the points distribution counts 3, 4, 4 and 8 once or twice.
    auto at = [&](const std::string &line) {
        for (size_t i = 0; i < l.size(); ++i)
            if (l[i] == line) return static_cast<int>(i);
        return -1;
    };
    // Distribution blocks follow the layout of the Assign table: title, then rule, column header,
    // rule, counts and a blank line for each block.
    const int points = at("[各台數分佈]");
    ASSERT_GT(points, 0);
    // Per-tai counts: the first hand scored 3 and 4, the second 4 and 8. Column 3 holds 1, column
    // 4 holds 2 and column 8 holds 1.
    EXPECT_EQ(l[points + 4], Rep("  0 ", 3) + "  1   2 " + Rep("  0 ", 3) + "  1 " + Rep("  0 ", 13));
    // With 5 lines per block, the header of block k sits at title+2+5k. Block 4 holds 88-99, so
    // the distribution has 100 columns.
    EXPECT_EQ(l[points + 4 * 5 + 2], " 88  89  90  91  92  93  94  95  96  97  98  99 ");
    const int totals = at("[總台數分佈]");
    ASSERT_GT(totals, points);
    // Hand totals: 3+4 gives 7 and 4+8 gives 12, so columns 7 and 12 each count 1.
    EXPECT_EQ(l[totals + 4], Rep("  0 ", 7) + "  1 " + Rep("  0 ", 4) + "  1 " + Rep("  0 ", 9));

    const int perHand = at("[遊戲每次的獎項]");
    ASSERT_GT(perHand, totals);
    // Columns here are pattern rows and each hand row holds the tai that row scored. Hand 0 shows
    // 3 in column 3 and 4 in column 14, and hand 1 shows 4 in column 22 and 8 in column 24. 累計次數
    // counts how many hands scored each column.
    const std::vector<std::string> hands = {
        "[遊戲每次的獎項]",
        "\t" + rule,
        "\t 00  01  02  03  04  05  06  07  08  09  10  11  12  13  14  15  16  17  18  19  20  21 ",
        "\t" + rule,
        "(  0)\t" + Rep("  0 ", 3) + "  3 " + Rep("  0 ", 10) + "  4 " + Rep("  0 ", 7),
        "(  1)\t" + zeros22,
        "",
        "累計次數" + Rep("  0 ", 3) + "  1 " + Rep("  0 ", 10) + "  1 " + Rep("  0 ", 7),
        "\t" + rule,
        "\t 22  23  24  25  26  27  28  29  30  31  32  33  34  35  36  37  38  39  40  41  42  43 ",
        "\t" + rule,
        "(  0)\t" + zeros22,
        "(  1)\t  4   0   8 " + Rep("  0 ", 19),
        "",
        "累計次數  1   0   1 " + Rep("  0 ", 19),
        "\t" + rule,
    };
    for (size_t i = 0; i < hands.size(); ++i)
        EXPECT_EQ(l[perHand + i], hands[i]) << "line " << perHand + i;

    // The last block of the per-hand table carries the winner, loser, total, assignee, level and
    // index columns after columns 66-69.
    const int last = at("\t 66  67  68  69 贏家 狀態 輸家 狀態 總台數 Ass者 Level Index ");
    ASSERT_GT(last, perHand);
    // A self-drawn win lists the loser as (f) 全輸. arrangedSeat 15 prints as f, kind 1 prints as
    // Level 1, and code 0 prints as Index 0.
    const std::vector<std::string> tail = {
        "\t" + rule,
        "(  0)\t  0   0   0   0 (2)  自摸 (f)  全輸   7      2     1     0 ",
        "(  1)\t  0   0   0   0 (1)  胡牌 (3)  放槍  12      f     0     0 ",
        "",
        "累計次數  0   0   0   0 ",
        "",
        "獎項代號",
        "( 0) 莊家     : 1 台",
        "( 1) 自摸     : 1 台",
    };
    for (size_t i = 0; i < tail.size(); ++i)
        EXPECT_EQ(l[last + 1 + i], tail[i]) << "line " << last + 1 + i;
    EXPECT_EQ(l.back(), "(35) 屁胡     : 0 台");
    // The legend starts at last+8, after the rule, two hand rows, two blank lines, the 累計次數 line
    // and the 獎項代號 title, and runs to the end of the file.
    EXPECT_EQ(static_cast<int>(l.size()) - (last + 8), 36); // one legend row per Taiwan pattern

    // The file is Big5: the title's bytes as the conversion gives them.
    std::ifstream in(path, std::ios::binary);
    // Reads the raw bytes, so the comparison shows the file is in Big5 and not UTF-8.
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, mjtext::Utf8ToBig5("\t\t\t\t台灣麻將(十六張) 版本 1.0.0"));
}

TEST_F(StatsTest, TheHongKongReportTitlesItsRulesAndListsSixtyThreeRows) {
    ResetTable(kRuleHongKong);
    g_play.level = 1;
    // 40+40+30 gives 110, which is above the last distribution column of 99.
    Record({kHkBigFourWinds, kHkAllHonours, kHkFourConcealedPongs}, 0, 0); // 40 + 40 + 30
    const std::vector<std::string> l = Utf8Lines(StatsReport());
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l[0], "\t\t\t\t香港麻將(十三張) 版本 1.0.0");
    int legend = 0;
    for (const std::string &line : l)
        legend += line.rfind("(", 0) == 0 && line.find(" 台") != std::string::npos;
    EXPECT_EQ(legend, 63);
    // A total of 110 counts in the last column and keeps its value in the hand row.
    EXPECT_EQ(StatsGet().totalDistribution[99], 1);
    EXPECT_EQ(StatsGet().hands[0].total, 110);
    std::string row;
    for (const std::string &line : l)
        if (line.rfind("(  0)\t  0   0   0   0 (", 0) == 0) row = line;
    EXPECT_EQ(row, "(  0)\t  0   0   0   0 (0)  自摸 (f)  全輸 110      f     0     0 ");
}

TEST_F(StatsTest, EverySixHundredHandsAReportAndTheCounterRestarts) {
    // Seats rotate and each discarder is the next seat, so no hand is self-drawn. 599 hands leave
    // the counter short of a report.
    for (int i = 0; i < 599; ++i)
        Record({kTwSelfDrawn}, i % 4, (i + 1) % 4);
    EXPECT_EQ(StatsGet().handCounter, 599);
    EXPECT_FALSE(fs::exists(share_ / "record"));
    // The 600th hand writes the report and restarts the counter at 0.
    Record({kTwSelfDrawn}, 0, 1);
    EXPECT_EQ(StatsGet().handCounter, 0);
    const fs::path first = share_ / "record" / "1212261745.txt";
    ASSERT_TRUE(fs::exists(first));
    EXPECT_EQ(Utf8Lines(first.string())[4], "[遊戲次數] : 600");
    // A second report in the same minute keeps the first.
    for (int i = 0; i < 600; ++i)
        Record({kTwSelfDrawn}, 0, 1);
    EXPECT_TRUE(fs::exists(first));
    EXPECT_TRUE(fs::exists(share_ / "record" / "1212261745-1.txt"));
}

TEST_F(StatsTest, AShareThatCannotBeWrittenLosesOnlyTheReport) {
    fs::create_directories(share_);
    const fs::path blocker = share_ / "blocker";
    // A regular file where a directory is needed, so nothing can be created at it or below it.
    std::ofstream(blocker) << "a file where the share should be";
    // The first path needs a directory inside the file, and the second is the file itself. Both
    // must fail to write.
    for (const fs::path &dir : {blocker / "share", blocker}) {
        StatsSetShareDirectory(dir.c_str());
        StatsClearAll();
        for (int i = 0; i < 600; ++i)
            Record({kTwSelfDrawn}, 0, 1);
        // The report fails, but the counter still restarts at 0. Only the file is lost.
        EXPECT_EQ(StatsGet().handCounter, 0) << dir;
        Record({kTwSelfDrawn}, 0, 1);
        // StatsReport returns an empty string when it cannot write. The next hand is still tallied
        // as 1.
        EXPECT_EQ(StatsReport(), "") << dir;
        EXPECT_EQ(StatsGet().handCounter, 1);
    }
    // No share set: no report, and nothing written anywhere.
    StatsSetShareDirectory(nullptr);
    EXPECT_EQ(StatsReport(), "");
    // The blocker is still a regular file, so no failed attempt replaced or removed it.
    EXPECT_TRUE(fs::is_regular_file(blocker));
}

TEST_F(StatsTest, ArrangedFieldsAreSetAndClearedTogether) {
    struct Case {
        int rule, kind, code, row;
    };
    // Pairs of (rule, kind, code) with the pattern row StatsTargetRow gives for them under each
    // rule.
    const Case rows[] = {
        {kRuleHongKong, 1, 0, 7},  {kRuleHongKong, 1, 1, 47}, {kRuleHongKong, 1, 2, 18}, {kRuleHongKong, 1, 3, 35},
        {kRuleHongKong, 1, 4, 44}, {kRuleHongKong, 1, 9, 12}, {kRuleHongKong, 2, 0, 26}, {kRuleHongKong, 2, 1, 8},
        {kRuleHongKong, 2, 2, 48}, {kRuleHongKong, 2, 3, 50}, {kRuleHongKong, 2, 4, 52}, {kRuleTaiwan, 1, 0, 14},
        {kRuleTaiwan, 1, 1, 25},   {kRuleTaiwan, 1, 5, 20},   {kRuleTaiwan, 2, 0, 24},   {kRuleTaiwan, 2, 1, 21},
        {kRuleTaiwan, 2, 2, 15},   {kRuleTaiwan, 2, 3, 27},   {kRuleTaiwan, 2, 4, 28},
    };
    for (const Case &c : rows)
        EXPECT_EQ(StatsTargetRow(c.rule, c.kind, c.code), c.row) << c.rule << " " << c.kind << " " << c.code;

    StatsAssignRecord(3, 2, 4);
    EXPECT_EQ(StatsGet().hands[0].arrangedSeat, 3);
    EXPECT_EQ(StatsGet().targetPattern, 28);
    // The deal was drawn and the next one is not arranged: nothing of it stays in the record.
    StatsAssignClear();
    // After StatsAssignClear the hand goes back to the unarranged values: seat 15, kind 0, code 0
    // and target -1.
    EXPECT_EQ(StatsGet().hands[0].arrangedSeat, 15);
    EXPECT_EQ(StatsGet().hands[0].kind, 0);
    EXPECT_EQ(StatsGet().hands[0].code, 0);
    EXPECT_EQ(StatsGet().targetPattern, -1);
    // The assign count taken when the deal was arranged survives the clear.
    EXPECT_EQ(StatsGet().assignCounts[28], 1);

    // The first hand is recorded with seat 1 arranged. The next arrangement applies to hand 1 but
    // is wiped by StatsReset before that hand is scored.
    StatsAssignRecord(1, 1, 1);
    Record({kTwSelfDrawn}, 1, 1);
    StatsAssignRecord(2, 2, 1);
    StatsReset();
    for (int k : {0, 1}) {
        EXPECT_EQ(StatsGet().hands[k].arrangedSeat, 15) << k;
        EXPECT_EQ(StatsGet().hands[k].kind, 0) << k;
        EXPECT_EQ(StatsGet().hands[k].code, 0) << k;
    }
    EXPECT_EQ(StatsGet().seatAssignCounts[1], 0);
    // StatsReset clears the arranged fields and seat assign counts but keeps the recorded hands.
    EXPECT_EQ(StatsGet().handCounter, 1); // the hand rows stay
}

TEST_F(StatsTest, ASuccessNeedsTheLuckAssistsDealAndTrialsAreNeverTallied) {
    // A luck-assist deal for seat 3 (score 2: kind 2, codes 0-4).
    for (uint32_t seed = 1;; ++seed) {
        ASSERT_LT(seed, 100u);
        ResetTable(kRuleTaiwan);
        g_play.pointsPerTai = 500;
        g_play.level = 3;
        for (int s = 0; s < kSeats; ++s)
            g_seats[s].money = s == 3 ? 25500 : 50000;
        RandomSeed(seed);
        if (LuckAssistDecide() == 3) break;
    }
    const int target = StatsGet().targetPattern;
    // The deal sets the target to the Taiwan kind 2 row for the code the assist chose.
    ASSERT_EQ(target, StatsTargetRow(kRuleTaiwan, 2, LuckAssistCode()));
    Record({target}, 3, 3);
    // Seat 3 winning with the target row after an arranged deal counts as one success for that
    // row.
    EXPECT_EQ(StatsGet().assignSuccesses[target], 1);
    EXPECT_EQ(StatsGet().hands[0].arrangedSeat, 3);

    // The same pattern scored after a deal the assist did not arrange is no success.
    for (Seat &s : g_seats)
        s.money = 50000;
    // With equal money the assist returns 4 and arranges nothing.
    EXPECT_EQ(LuckAssistDecide(), 4);
    Record({target}, 3, 3);
    // The same pattern is scored again, but the deal was not arranged, so the success count stays
    // at 1.
    EXPECT_EQ(StatsGet().assignSuccesses[target], 1);
    EXPECT_EQ(StatsGet().hands[1].arrangedSeat, 15);

    // A real scoring is tallied, a trial is not.
    ScoreSetRecordSwitch(1);
    SetSeatHand(1, "123m 456m 789p 234s 678s 5p | win 5p");
    g_play.handResult = 2;
    g_play.currentSeat = 2;
    const int before = StatsGet().handCounter;
    // A trial scores seat 1 but adds no hand to the tallies.
    ScoreTrial(1, MakeTile(1, 4));
    EXPECT_EQ(StatsGet().handCounter, before);
    // A real scoring with the switch on is tallied.
    ScoreHand();
    EXPECT_EQ(StatsGet().handCounter, before + 1);

    // A trial leaves the switch as it found it: with recording off, a later scoring is not tallied.
    ScoreSetRecordSwitch(0);
    // Starts with the switch off, so the trial must restore 0 and not turn recording on.
    ScoreTrial(1, MakeTile(1, 4));
    EXPECT_EQ(ScoreRecordSwitch(), 0);
    ScoreHand();
    EXPECT_EQ(StatsGet().handCounter, before + 1);
    // Turns recording back on, so later tests find the switch in its usual state.
    ScoreSetRecordSwitch(1);
}

} // namespace
