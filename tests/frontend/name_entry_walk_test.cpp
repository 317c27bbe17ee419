// A score placed in a ranking column through the screens a player sees: the name entry over its
// banner, the ranking column and the credits; and the zoom that ends on the sprite's own picture.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/action_group.h"
#include "engine/frame_step.h"
#include "frontend/common_assets.h"
#include "frontend/ranking.h"
#include "frontend/screen_kit.h"
#include "frontend/settings.h"
#include "frontend/settings_file.h"
#include "platform/dialog.h"
#include "platform/text/big5.h"
#include "tests/harness/screen_harness.h"

namespace {

// Key codes passed to h.Key. The pass hook maps "<enter>", "<esc>" and "<bs*>" onto these three.
constexpr int kEnter = 0x1C, kEscape = 0x01, kBackspace = 0x0E;

// One scripted walk: the score to place in ranking column 0, what the player does in the entry,
// and the name and row expected afterwards.
struct NameCase {
    const char *what;
    int32_t score;
    // What the player does once the entry is open (h given); empty: the entry never opens.
    std::vector<std::string> input; // UTF-8 text, "<enter>", "<esc>", "<bs*>" (clear), "<quitkeys>", "<click>"
    // "<user>" means the text the box held when it first opened. The hook reads it into userName,
    // and the check compares against it.
    const char *stored;             // UTF-8 name at the place, or nullptr when nothing is stored
    // Row of column 0 where the score and name must land. It is -1 when stored is null and nothing
    // is placed.
    int place;
};

// Lets gtest print a failing case by its description instead of its raw bytes.
void PrintTo(const NameCase &c, std::ostream *os) { *os << c.what; }

class NameEntryWalk : public ::testing::TestWithParam<NameCase> {};

// The lambda given to h.Run captures only the score, so RankInsert's result comes out through this
// variable. The check expects 1 when a name is stored and 0 otherwise.
int s_result = -1;

TEST_P(NameEntryWalk, TheNameIsStoredAsThePlayerLeftIt) {
    const NameCase &c = GetParam();
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    bool entrySeen = false, entryClosed = false, shotEntry = false;
    uint64_t closedAt = 0;
    size_t next = 0;
    std::string userName;
    h.OnPass([&](uint64_t pass) {
        const bool editing = plat::TextEntryPoll() == plat::EntryState::kEditing;
        if (editing && !entrySeen) {
            entrySeen = true;
            // The prefilled text is captured once, on the first editing pass, before any scripted
            // key changes it.
            userName = mjtext::Big5ToUtf8(plat::TextEntryText());
        }
        // One scripted input goes in every third pass and only while the entry is editing, so each
        // input lands on its own pass. Once the list is used up, the hook only watches for the
        // entry to close.
        if (editing && pass % 3 == 0 && next < c.input.size()) {
            if (!shotEntry) {
                h.Keep("name_entry");
                shotEntry = true;
            }
            // Taken just before the last input is sent, so "name_typed" shows the finished text
            // before it is confirmed.
            if (next == c.input.size() - 1) h.Keep("name_typed");
            const std::string &in = c.input[next++];
            if (in == "<enter>") {
                h.Key(kEnter);
            } else if (in == "<esc>") {
                h.Key(kEscape);
            } else if (in == "<bs*>") {
                // Twenty presses empty the box of any prefilled name up to twenty characters long.
                for (int i = 0; i < 20; ++i)
                    h.Key(kBackspace);
            } else if (in == "<quitkeys>") {
                for (int code : {0x2C, 0x15, 0x10, 0x30, 0x16, 0x19})
                    h.Key(code);
            } else if (in == "<click>") {
                h.Click(100, 100);
            } else {
                h.Type(in);
            }
        }
        // Remembers the first pass on which the entry has stopped editing. The later screens are
        // timed from that pass.
        if (entrySeen && !editing && !entryClosed) {
            entryClosed = true;
            closedAt = pass;
        }
        // Then the column (its rows fade in one by one), then the credits; each waits for a click.
        const uint64_t since = closedAt != 0 ? pass - closedAt : (c.input.empty() ? pass : 0);
        // With no entry there is only one capture here, labelled credits, and its click is the
        // only one.
        if (since == 150) {
            h.Keep(c.input.empty() ? "credits" : "ranking");
            h.Click(70, 585);
        }
        if (since == 450 && !c.input.empty()) {
            h.Keep("credits");
            h.Click(400, 300);
        }
    });
    const int32_t score = c.score;
    h.Run([score] {
        SettingsSetDirectory(g_app.gameDirectory);
        CommonAssetsLoad(SettingsDirectory());
        SettingsRecordDefault(g_settings);
        // Column 0 is set to eight falling scores, so each case score has a known row. For
        // example, 6500 lies between 7000 and 6000 and goes to row 3, while 100 lies below 2000
        // and is not placed.
        const int32_t scores[kRankingEntries] = {9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000};
        for (int i = 0; i < kRankingEntries; ++i)
            g_settings.ranking[0].score[i] = scores[i];
        s_result = RankInsert(0, score);
        CommonAssetsFree();
    });
    EXPECT_TRUE(h.Finished());
    // Matters most in the quit-key case, where the typed codes must stay inside the name.
    EXPECT_EQ(g_app.quit, 0) << "keys typed into the name never reach the hidden sequences";
    EXPECT_EQ(entrySeen, !c.input.empty());
    EXPECT_EQ(s_result, c.stored != nullptr ? 1 : 0);
    if (c.stored == nullptr) return;
    const std::string expected = std::string(c.stored) == "<user>" ? userName : c.stored;
    EXPECT_EQ(mjtext::Big5ToUtf8(g_settings.ranking[0].name[c.place]), expected);
    EXPECT_EQ(g_settings.ranking[0].score[c.place], c.score);
}

// Tests are named case0, case1 and so on by index, because gtest test names may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameEntryWalk,
    ::testing::Values(NameCase{"typed Chinese and Enter", 6500, {"<bs*>", "王小明", "<enter>"}, "王小明", 3},
                      NameCase{
                          "typing at once replaces the prefilled login name", 8500, {"李四", "<enter>"}, "李四", 1},
                      NameCase{"Escape keeps the text the box holds", 9500, {"<esc>"}, "<user>", 0},
                      NameCase{"an emptied name is stored as (HOV)", 2500, {"<bs*>", "<enter>"}, "(HOV)", 7},
                      NameCase{"a click outside the box confirms", 5000, {"<bs*>", "ab", "<click>"}, "ab", 5},
                      NameCase{"the quit sequence typed as a name is only a name",
                               7000,
                               {"<bs*>", "<quitkeys>", "zyqbup", "<enter>"},
                               "zyqbup",
                               3},
                      NameCase{"a score below every entry asks nothing", 100, {}, nullptr, -1}),
    [](const ::testing::TestParamInfo<NameCase> &info) { return "case" + std::to_string(info.index); });

TEST(ZoomSettle, AShrinkingZoomEndsOnTheSpritesOwnPicture) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    // Static, so the lambda given to h.Run, which captures nothing, can still write them.
    static int during = -1, after = -1;
    h.Run([] {
        SettingsSetDirectory(g_app.gameDirectory);
        const int group = ActionGroupLoad(GameFile("menu\\homemenu.rom").c_str());
        const int a = ActionUse();
        // The decoration's pictures last 15 ticks: a zoom of 50 ticks outlives them.
        ActionActive(a, 400, 300, group, 4, 0, 100, kEndLoop, 1.0, 0);
        // (6.0 − 1.0) / 0.1 gives the 50 ticks named in the comment above. Both during and after
        // must read picture 4.
        ZoomInAndSettle(a, 4, 6.0, 1.0, 0.1);
        during = ActionGetNo(a);
        // 120 frames run well past the 50-tick zoom, so after is read once the zoom has ended.
        for (int i = 0; i < 120; ++i)
            FrameStep();
        after = ActionGetNo(a);
        ActionFree(a);
        ActionGroupFree(group);
    });
    EXPECT_TRUE(h.Finished());
    EXPECT_EQ(during, 4);
    EXPECT_EQ(after, 4) << "not the group's background (action 0)";
}

} // namespace
