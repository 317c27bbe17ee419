/*
 * Tallies every recorded winning hand into one StatsState, created on first use, and turns the
 * tallies into a Big5 text report. StatsAssignRecord or StatsAssignClear marks the deal now
 * starting in the current hand record. StatsScoreRecord then fills that record's pattern points
 * and outcome and advances handCounter, and on the 600th hand it calls StatsReport itself and
 * restarts the counter. StatsReport names a new file from the replaceable clock, builds the whole
 * text in memory through ReportText and its section helpers, and writes it in one call.
 */
#include "mahjong/core/stats.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "mahjong/core/arranged_deal.h"
#include "mahjong/core/pattern_tables.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/scoring.h"
#include "platform/text/big5.h"

namespace {

constexpr uint8_t kNoSeat = 15;
constexpr const char *kVersion = "1.0.0";

// Large (about 80 KB): kept off the stack and zeroed once.
StatsState &State() {
    static const std::unique_ptr<StatsState> state = std::make_unique<StatsState>();
    return *state;
}

// Empty until StatsSetShareDirectory is called; while it is empty StatsReport writes nothing.
std::string s_shareDir;
std::time_t SystemClock() { return std::time(nullptr); }
// Replaceable through StatsSetClock and read only to name report files.
std::time_t (*s_clock)() = SystemClock;

// The record of the hand being played, at index handCounter clamped into the 600 reported rows.
StatsHandRecord &CurrentRecord() {
    StatsState &s = State();
    return s.hands[std::clamp(s.handCounter, 0, kStatsHandsPerReport - 1)];
}

void ClearArranged(StatsHandRecord &r) {
    r.arrangedSeat = kNoSeat;
    r.kind = 0;
    r.code = 0;
}

// Saturating increment: a counter at 65535 stays there instead of wrapping to 0.
void Count(uint16_t &counter) {
    if (counter < UINT16_MAX) ++counter;
}

// Maps a points value to a distribution column: 120 lands in column 99, a negative value in column
// 0.
int Column(int value) { return std::clamp(value, 0, kStatsColumns - 1); }

// printf-style appending to the report text.
void Add(std::string &out, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void Add(std::string &out, const char *fmt, ...) {
    char buf[512];
    va_list args;
    va_start(args, fmt);
    // vsnprintf returns the untruncated length, so a 600-character result is cut to the 511
    // characters that fit before the terminator; a negative or zero n appends nothing.
    const int n = std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    if (n > 0) out.append(buf, std::min<size_t>(static_cast<size_t>(n), sizeof buf - 1));
}

// "%3d " without the formatter: the per-hand rows print about 50,000 numbers per report.
void Cell(std::string &out, int v) {
    // Values outside 0-999 need a fourth digit or a sign, so they go through the formatter.
    if (v < 0 || v > 999) {
        Add(out, "%3d ", v);
        return;
    }
    // Right-aligned in three characters plus a space: 7 gives "  7 ", 42 gives " 42 ", 123 gives
    // "123 ".
    char cell[4] = {' ', ' ', static_cast<char>('0' + v % 10), ' '};
    if (v >= 10) cell[1] = static_cast<char>('0' + v / 10 % 10);
    if (v >= 100) cell[0] = static_cast<char>('0' + v / 100);
    out.append(cell, 4);
}

// "(%3d)\t", the label of a hand's row.
void RowLabel(std::string &out, int k) {
    out += '(';
    Cell(out, k);
    // Overwrites the cell's trailing space, so 7 becomes "(  7)" before the tab.
    out.back() = ')';
    out += '\t';
}

// Big5 text of a UTF-8 literal (converted once).
const char *B(const char *utf8) { return mjtext::Big5(utf8); }

// A horizontal rule of 44 box-drawing characters between the given prefix and suffix.
std::string Rule(const char *before, const char *after) {
    std::string line = before;
    for (int i = 0; i < 44; ++i)
        line += B("─");
    return line + after;
}

void NumberTable(std::string &out, const uint16_t *values) {
    const std::string r1 = Rule("\n", "\n");
    // Columns go out in blocks of 22: 0-21, 22-43, 44-65, 66-87, and a last block 88-99 of only
    // 12.
    for (int from = 0; from < kStatsColumns; from += 22) {
        const int to = std::min(from + 22, kStatsColumns);
        out += r1;
        for (int i = from; i < to; ++i)
            Add(out, " %02d ", i);
        out += r1;
        for (int i = from; i < to; ++i)
            Cell(out, values[i]);
        out += "\n";
    }
}

void CumulativeRow(std::string &out, int from, int to, int hands) {
    out += B("\n累計次數");
    for (int i = from; i < to; ++i) {
        int scored = 0;
        // Counts the hands in which pattern i scored at all, not the sum of its points.
        for (int k = 0; k < hands; ++k)
            scored += State().patternPoints[k][i] != 0;
        Cell(out, scored);
    }
}

void PerHandSection(std::string &out, int hands) {
    const StatsState &s = State();
    const std::string r2 = Rule("\n\t", "\n"), r3 = Rule("\n\t", "\n\t");
    out += B("\n\n[遊戲每次的獎項]");
    out += r2;
    out += "\t";
    // Blocks 0-21, 22-43 and 44-65 each get a header, one row per hand and a cumulative row; the
    // last block, 66-69, only prints its header here.
    for (int from = 0; from < kStatsPatterns; from += 22) {
        const int to = std::min(from + 22, kStatsPatterns);
        for (int i = from; i < to; ++i)
            Add(out, " %02d ", i);
        if (to - from < 22) break; // the last block goes on with the hand columns
        out += r2;
        for (int k = 0; k < hands; ++k) {
            RowLabel(out, k);
            for (int i = from; i < to; ++i)
                Cell(out, s.patternPoints[k][i]);
            out += "\n";
        }
        CumulativeRow(out, from, to, hands);
        out += r3;
    }
    // These titles continue the 66-69 header line, so the rows below carry patterns 66-69 followed
    // by each hand's outcome columns.
    for (const char *title : {"贏家", "狀態", "輸家", "狀態", "總台數", "Ass者", "Level", "Index"})
        Add(out, "%s ", B(title));
    out += r2;
    // Must equal the start of the short block the loop above broke on (3 x 22).
    const int from = 66;
    const char *onDiscard = B("胡牌"), *selfDrawn = B("自摸"), *allPay = B("全輸"), *discarderPays = B("放槍");
    for (int k = 0; k < hands; ++k) {
        const StatsHandRecord &r = s.hands[k];
        RowLabel(out, k);
        for (int i = from; i < kStatsPatterns; ++i)
            Cell(out, s.patternPoints[k][i]);
        // Winner, discarder and arranged seat print in hex, so the value 15 for a self-drawn hand
        // or an unarranged deal shows as f.
        Add(out, "(%1x)  %s (%1x)  %s ", r.winner, r.onDiscard != 0 ? onDiscard : selfDrawn, r.discarder,
            r.payer == kPayerAll ? allPay : discarderPays);
        Cell(out, r.total);
        Add(out, "   %3x   %3d   %3d \n", r.arrangedSeat, r.kind, r.code);
    }
    CumulativeRow(out, from, kStatsPatterns, hands);
}

std::string ReportText(int hands) {
    const StatsState &s = State();
    const bool taiwan = g_play.ruleSet == kRuleTaiwan;
    std::string out;
    // A size estimate that avoids reallocation while appending; the per-hand rows are the bulk of
    // the text.
    out.reserve(static_cast<size_t>(hands) * 400 + 16384);
    Add(out, taiwan ? B("\t\t\t\t台灣麻將(十六張) 版本 %s\n\n") : B("\t\t\t\t香港麻將(十三張) 版本 %s\n\n"), kVersion);
    Add(out, B("[<---  一底 : %d 分\t 一台 : %d 分\t 起胡台數 : %d 台  Level : %d --->]\n\n"), g_play.basePoints,
        g_play.pointsPerTai, g_play.minimumTai, g_play.level);
    Add(out, B("[遊戲次數] : %d\n\n"), hands);
    out += B("[玩家Assign次數] :");
    for (int i = 0; i < 4; ++i)
        Add(out, "(%d) %d\t", i, s.seatAssignCounts[i]);
    out += "\n";
    out += B("[Assign Level次數] :");
    for (int i = 0; i < 2; ++i)
        Add(out, "(%d) %d\t", i, s.kindCounts[i]);
    out += "\n";
    out += B("[玩家分數] :");
    for (int i = 0; i < kSeats; ++i)
        Add(out, "(%d) %d\t", i, g_seats[i].money);
    out += "\n\n";
    out += B("[Assign 次數]");
    NumberTable(out, s.assignCounts);
    out += B("\n\n[Assign 成功次數]");
    NumberTable(out, s.assignSuccesses);
    out += B("\n\n[各台數分佈]");
    NumberTable(out, s.pointsDistribution);
    out += B("\n\n[總台數分佈]");
    NumberTable(out, s.totalDistribution);
    PerHandSection(out, hands);
    out += B("\n\n獎項代號\n");
    // The legend follows the rule set in g_play at the time the report is written.
    const PatternRow *rows = taiwan ? PatternTableTw() : PatternTableHk();
    const int count = taiwan ? kPatternRowsTw : kPatternRowsHk;
    for (int i = 0; i < count; ++i)
        Add(out, B("(%2d) %s : %d 台\n"), i, rows[i].name, rows[i].tai);
    return out;
}

// Creates the file exclusively, so a second report in the same minute never overwrites the first.
std::FILE *OpenNew(const std::filesystem::path &dir, const char *stamp, std::string &path) {
    // Tries stamp.txt, then stamp-1.txt up to stamp-99.txt; the x in the mode makes fopen fail
    // with EEXIST when a name is taken, and any other failure returns nullptr at once, leaving
    // errno for the caller's message.
    for (int n = 0; n < 100; ++n) {
        const std::string name =
            n == 0 ? std::string(stamp) + ".txt" : std::string(stamp) + "-" + std::to_string(n) + ".txt";
        path = (dir / name).string();
        std::FILE *f = std::fopen(path.c_str(), "wxb");
        if (f != nullptr || errno != EEXIST) return f;
    }
    return nullptr;
}

} // namespace

void StatsReset() {
    StatsState &s = State();
    std::fill(std::begin(s.assignCounts), std::end(s.assignCounts), 0);
    std::fill(std::begin(s.assignSuccesses), std::end(s.assignSuccesses), 0);
    std::fill(std::begin(s.seatAssignCounts), std::end(s.seatAssignCounts), 0);
    std::fill(std::begin(s.kindCounts), std::end(s.kindCounts), 0);
    for (StatsHandRecord &r : s.hands)
        ClearArranged(r);
    s.targetPattern = -1;
}

void StatsEnable() { ScoreSetRecordSwitch(1); }

int StatsTargetRow(int ruleSet, int kind, int code) {
    // Each list is indexed by code; its last entry also serves every code out of range.
    static constexpr int kHkMild[6] = {7, 47, 18, 35, 44, 12};
    static constexpr int kHkStrong[6] = {26, 8, 48, 50, 52, 27};
    static constexpr int kTwMild[3] = {14, 25, 20};
    static constexpr int kTwStrong[5] = {24, 21, 15, 27, 28};
    const int *rows;
    int n;
    if (ruleSet == kRuleTaiwan) {
        rows = kind >= 2 ? kTwStrong : kTwMild;
        n = kind >= 2 ? 5 : 3;
    } else {
        rows = kind >= 2 ? kHkStrong : kHkMild;
        n = 6;
    }
    // Hong Kong mild, code 3 gives row 35; code 9 or -1 gives the last row, 12. Taiwan kind 2 or
    // above uses the five strong rows.
    return code >= 0 && code < n - 1 ? rows[code] : rows[n - 1];
}

void StatsAssignRecord(int seat, int kind, int code) {
    StatsState &s = State();
    StatsHandRecord &r = CurrentRecord();
    // Stored as given, even when out of range; the tallies below count only a seat 0-3 and a kind
    // of 1 or 2.
    r.arrangedSeat = static_cast<uint8_t>(seat & 0xFF);
    r.kind = static_cast<uint8_t>(kind & 0xFF);
    r.code = static_cast<uint8_t>(code & 0xFF);
    if (seat >= 0 && seat < kSeats) Count(s.seatAssignCounts[seat]);
    if (kind == 1 || kind == 2) Count(s.kindCounts[kind - 1]);
    s.targetPattern = StatsTargetRow(g_play.ruleSet, kind, code);
    // Every target row lies below kStatsColumns, so the row indexes assignCounts directly.
    Count(s.assignCounts[s.targetPattern]);
}

void StatsAssignClear() {
    ClearArranged(CurrentRecord());
    State().targetPattern = -1;
}

void StatsScoreRecord() {
    StatsState &s = State();
    // The same clamp as CurrentRecord, so the points land in the row whose arranged fields were
    // set for this deal.
    const int k = std::clamp(s.handCounter, 0, kStatsHandsPerReport - 1);
    uint8_t *points = s.patternPoints[k];
    const bool arranged = LuckAssistActive() != 0;
    int total = 0;
    for (int i = 0; i < kStatsPatterns; ++i) {
        // Zeroed first so a pattern that did not score leaves 0 in a reused row.
        points[i] = 0;
        if (PatternFlags[i] == 0) continue;
        // A success counts only when the targeted pattern scored in a hand the luck assist
        // arranged.
        if (i == s.targetPattern && arranged) Count(s.assignSuccesses[i]);
        const int p = ScorePoints(i);
        // The row keeps 0-255; the distribution and the total use the unclamped value.
        points[i] = static_cast<uint8_t>(std::clamp(p, 0, 255));
        Count(s.pointsDistribution[Column(p)]);
        total += p;
    }
    StatsHandRecord &r = s.hands[k];
    const int winner = HandWinner(g_play.handResult);
    // The seat on turn when the hand is scored is the winner on a self-draw, otherwise the
    // discarder.
    const bool self = winner == g_play.currentSeat;
    r.winner = static_cast<uint8_t>(winner & 0xFF);
    r.onDiscard = self ? 0 : 1;
    r.discarder = self ? kNoSeat : static_cast<uint8_t>(g_play.currentSeat & 0xFF);
    r.payer = self ? kPayerAll : kPayerDiscarder;
    r.total = static_cast<uint16_t>(std::clamp(total, 0, static_cast<int>(UINT16_MAX)));
    Count(s.totalDistribution[Column(total)]);
    // On reaching 600 the report covers all 600 rows, and the counter restarts whether or not the
    // file was written.
    s.handCounter = k + 1;
    if (s.handCounter >= kStatsHandsPerReport) {
        StatsReport();
        s.handCounter = 0;
    }
}

std::string StatsReport() {
    const int hands = std::min(State().handCounter, kStatsHandsPerReport);
    if (hands <= 0 || s_shareDir.empty()) return "";
    const std::filesystem::path dir = std::filesystem::path(s_shareDir) / "record";
    std::error_code ec;
    // Errors are ignored here; a directory that could not be made shows up as the open failure
    // below.
    std::filesystem::create_directories(dir, ec);
    const std::time_t now = s_clock();
    std::tm local{};
    // Stays ten zeros when the local time cannot be worked out.
    char stamp[32] = "0000000000";
    if (localtime_r(&now, &local) != nullptr) std::strftime(stamp, sizeof stamp, "%m%d%y%H%M", &local);

    std::string path;
    std::FILE *f = OpenNew(dir, stamp, path);
    if (f == nullptr) {
        std::fprintf(stderr, "statistics: can't open a report file in %s: %s\n", dir.string().c_str(),
                     std::strerror(errno));
        return "";
    }
    const std::string text = ReportText(hands);
    // A short write or a failing close removes the partial file, so no half report is left behind.
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (std::fclose(f) != 0 || !written) {
        std::fprintf(stderr, "statistics: can't write the report %s\n", path.c_str());
        std::remove(path.c_str());
        return "";
    }
    return path;
}

void StatsSetShareDirectory(const char *dir) { s_shareDir = dir != nullptr ? dir : ""; }

void StatsSetClock(std::time_t (*clock)()) { s_clock = clock != nullptr ? clock : SystemClock; }

const StatsState &StatsGet() { return State(); }

// Unlike StatsReset, this also zeroes the hand counter, the distributions and every hand row.
void StatsClearAll() { State() = StatsState{}; }
