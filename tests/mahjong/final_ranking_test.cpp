// The final ranking as the program draws it (the screen harness, headless, with the data set): it fades
// in from black after the table's fade-out, and in a network match a player's long name ends before the
// money, so both read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/app_shell.h"
#include "frontend/common_assets.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/table_view.h"
#include "mahjong/result_panel.h"
#include "mahjong/table_view_screen.h"
#include "platform/text/big5.h"
#include "resources/result_layout.h"
#include "tests/harness/screen_harness.h"

#include "click_player_support.h"

namespace {

namespace lr = layout::result;

uint32_t At(const uint32_t *frame, int x, int y) { return frame[y * 800 + x] & 0xFFFFFF; }
int Brightness(uint32_t c) { return static_cast<int>(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)); }

// The names' warm white ink and the money's gold, as the ranking's palette draws them.
bool NameInk(uint32_t c) { return ((c >> 16) & 0xFF) >= 0xF0 && ((c >> 8) & 0xFF) >= 0xE8; }
bool DigitInk(uint32_t c) {
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return r > 200 && g > 140 && g < 230 && b < 140;
}

// A game's final standings, best first: seat s at rank s.
GameRanking Standings() {
    GameRanking ranking;
    const int32_t money[4] = {20800, 15000, 9000, 5200};
    for (int r = 0; r < 4; ++r) {
        ranking.seat[r] = r;
        ranking.money[r] = money[r];
    }
    return ranking;
}

bool s_longNames = true;
const char *PlayerName(int seat) {
    // 17 Latin letters, 8 Chinese characters; the short ones stand where a short name would.
    static const std::string kLong[4] = {"MaximilianoLongna", mjtext::Utf8ToBig5("歐陽春夏秋冬明月"), "Bo", "me"};
    static const std::string kShort[4] = {"Al", mjtext::Utf8ToBig5("小明"), "Bo", "me"};
    return (s_longNames ? kLong : kShort)[seat & 3].c_str();
}

} // namespace

// The ranking's backdrop comes up from black: over its first passes a place of its top band grows
// brighter, step by step, to the band's own colour, which it keeps.
TEST(FinalRanking, FadesInFromBlack) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    static bool started;
    started = false;
    std::vector<int> seen; // the place's brightness, pass by pass, from the ranking's first present
    constexpr int kX = 100, kY = 60;
    h.OnPass([&](uint64_t pass) {
        if (started && seen.size() < 40 && h.LastFrame() != nullptr)
            seen.push_back(Brightness(At(h.LastFrame(), kX, kY)));
        if (seen.size() == 3) h.Keep("ranking_fading_in");
        if (ResultStageNow() == ResultStage::kRanking && pass % 30 == 0) h.Click(walk::RankingPoint());
    });
    h.Run([] {
        CommonAssetsLoad(g_app.gameDirectory);
        g_play = PlayState{};
        started = true;
        RankingScreenShow(Standings(), g_commonAssets.actionGroup);
        CommonAssetsFree();
    });
    ASSERT_TRUE(h.Finished()) << h.FatalMessage();
    ASSERT_EQ(seen.size(), 40u);
    const int full = seen.back();
    EXPECT_GT(full, 150) << "the band is lit";
    EXPECT_LE(seen.front() * 4, full) << "the first pass is dark";
    std::vector<int> levels;
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GE(seen[i], seen[i - 1]) << "pass " << i << ": it only grows brighter";
        if (seen[i] != seen[i - 1]) levels.push_back(seen[i]);
    }
    EXPECT_GE(levels.size(), 4u) << "in steps, not at once";
    EXPECT_EQ(seen[20], full) << "and is whole within a third of a second";
}

// In a network match a long name (17 Latin letters, 8 Chinese characters) ends with its last whole
// character before the money: no ink of the name lies where the money's digits begin, the digits are
// drawn exactly as beside a short name, and the name still shows its first characters.
TEST(FinalRanking, LongNamesEndBeforeTheMoneyAndTheDigitsRead) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    std::vector<uint32_t> frames[2]; // long names, short names: the ranking at rest
    h.OnPass([&](uint64_t pass) {
        if (ResultStageNow() != ResultStage::kRanking) return;
        std::vector<uint32_t> &f = frames[s_longNames ? 0 : 1];
        if (f.empty() && h.LastFrame() != nullptr) {
            f.assign(h.LastFrame(), h.LastFrame() + 800 * 600);
            h.Keep(s_longNames ? "long_names" : "short_names");
        }
        if (pass % 30 == 0) h.Click(walk::RankingPoint());
    });
    h.Run([] {
        CommonAssetsLoad(g_app.gameDirectory);
        TableViewOptions options;
        options.commonGroup = g_commonAssets.actionGroup;
        options.playerName = PlayerName;
        TableViewScreenInstall(options);
        for (bool longNames : {true, false}) {
            s_longNames = longNames;
            g_play = PlayState{};
            g_play.netKind = kNetLan;
            g_play.localSeat = 3; // its line blinks; the three above stand still
            for (int s = 0; s < 4; ++s) {
                g_seats[s].controller = kControllerHuman;
                g_seats[s].role = static_cast<uint8_t>(8 + s);
            }
            RankingScreenShow(Standings(), g_commonAssets.actionGroup);
        }
        TableViewScreenRemove();
        g_play = PlayState{};
        CommonAssetsFree();
    });
    ASSERT_TRUE(h.Finished()) << h.FatalMessage();
    ASSERT_EQ(frames[0].size(), 800u * 600u);
    ASSERT_EQ(frames[1].size(), 800u * 600u);
    const int nameX = lr::kNameX - lr::kSlideStep * lr::kSlideFrames;
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r == 0 ? "the Latin name" : "the Chinese name");
        const int y0 = lr::kLineFirstY + lr::kLineStep * r, y1 = y0 + lr::kPlayerNameHeight;
        // Where the money begins: its first digit's ink beside the short name.
        int moneyX = 800;
        for (int y = y0; y < y1; ++y)
            for (int x = nameX; x < 800; ++x)
                if (DigitInk(At(frames[1].data(), x, y))) moneyX = std::min(moneyX, x);
        ASSERT_LT(moneyX, 800) << "the money is drawn";
        int nameInk = 0, nameRight = -1, digitsDiffer = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = nameX; x < 800; ++x) {
                const uint32_t c = At(frames[0].data(), x, y);
                if (NameInk(c)) {
                    ++nameInk;
                    nameRight = std::max(nameRight, x);
                }
                if (x >= moneyX && c != At(frames[1].data(), x, y)) ++digitsDiffer;
            }
        }
        EXPECT_LT(nameRight, moneyX) << "no ink of the name in the money's column";
        EXPECT_EQ(digitsDiffer, 0) << "the digits are drawn as beside a short name";
        EXPECT_GT(nameInk, 100) << "the name's first characters show";
        EXPECT_GE(nameRight - nameX, 40) << "at least two characters' width of it";
    }
}
