// The network match as the running program shows it (the screen harness, headless, with the data set):
// the "Net Game" panel while connecting and waiting, Cancel, and a match against a loopback client
// process drawn by the play screen, which the other client sees end cleanly when this one quits; the
// local player's turn countdown running out plays the turn for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/action_group.h"
#include "engine/frame_step.h"
#include "engine/image.h"
#include "frontend/common_assets.h"
#include "frontend/flow_state.h"
#include "frontend/main_flow.h"
#include "frontend/settings_file.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/seat_decider.h"
#include "mahjong/play_menu.h"
#include "mahjong/player_controls.h"
#include "mahjong/result_panel.h"
#include "mahjong/table_screen.h"
#include "mahjong/table_sprites.h"
#include "match_support.h"
#include "netplay/net_client.h"
#include "netplay/net_game.h"
#include "netplay/net_game_box.h"
#include "platform/dialog.h"
#include "platform/text/big5.h"
#include "platform/window.h"
#include "resources/layout.h"
#include "resources/result_layout.h"
#include "tests/harness/screen_harness.h"
#include "tests/platform/scratch_directory.h"
#include "tools/matchrelay/relay.h"

namespace {

// The panel's edge is drawn in one light colour all round, its inside in another: a few of its pixels
// in the presented picture say it is up.
bool PanelShown(const uint32_t *frame) {
    if (frame == nullptr) return false;
    const plat::EntryBox f = plat::StatusPanelBox();
    auto at = [&](int x, int y) { return frame[y * 800 + x] & 0xFFFFFF; };
    const uint32_t edge = at(f.x, f.y + f.height / 2);
    return edge == at(f.x + f.width - 1, f.y + f.height / 2) && edge == at(f.x + 10, f.y + f.height - 1) &&
           edge != at(f.x + 10, f.y + f.height - 10);
}

uint16_t g_port = 0;
char g_launch[128];
int g_ruleSet = -1;

// Runs the program's network match screen with the launch text, against the relay at g_port; with a
// rule set of 0 or 1 this copy (seat 0, which sets the table up) asks for those rules.
void RunMatchScreen(harness::ScreenHarness &h, uint16_t port, const char *launch, int ruleSet = -1) {
    g_port = port;
    g_ruleSet = ruleSet;
    std::snprintf(g_launch, sizeof g_launch, "%s", launch);
    h.Run([] {
        if (g_ruleSet >= 0) g_settings.ruleSet = static_cast<uint8_t>(g_ruleSet);
        // The common pictures and sounds, as the main flow holds them while it runs its screens (the role
        // names of the computer seats among them).
        CommonAssetsLoad(g_app.gameDirectory);
        NetSetPort(g_port);
        g_play.netKind = kNetLan;
        g_flowState = kFlowNetMatch;
        std::snprintf(g_netLaunchText, sizeof g_netLaunchText, "%s", g_launch);
        g_flowScreens.netGamePlay();
        g_flowState = kFlowQuit;
        CommonAssetsFree();
    });
}

// The other player of a two-player match: a relay in this process and a client process in seat 1 that
// follows `plan`, writing its hands to `file` in `scratch` (the process is collected before either goes).
struct OtherPlayer {
    std::unique_ptr<matchrelay::Relay> relay;
    std::unique_ptr<plattest::ScratchDirectory> scratch;
    std::string file;
    int pid = -1;
};

OtherPlayer StartOther(const PlayerPlan &plan) {
    OtherPlayer o;
    std::string error;
    o.relay = matchrelay::StartLoopbackRelay(1 << 20, &error);
    EXPECT_NE(o.relay, nullptr) << error;
    if (o.relay == nullptr) return o;
    o.scratch = std::make_unique<plattest::ScratchDirectory>("mj_match_");
    EXPECT_TRUE(o.scratch->ok());
    if (!o.scratch->ok()) return o;
    o.file = o.scratch->path() + "/digest1";
    o.pid = StartPlayer(o.relay->Port(), 1, 2, 1, 9, o.file, plan);
    EXPECT_GT(o.pid, 0);
    return o;
}

} // namespace

// The panel is up with the step's line and the joined count while the other player is awaited; Esc on
// it, or a click on its Cancel, ends the match before it starts, with the socket closed and the panel
// gone.
void CancelWhileWaitingForPlayers(bool byButton) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    std::string error;
    auto relay = matchrelay::StartLoopbackRelay(1 << 20, &error);
    ASSERT_NE(relay, nullptr) << error;
    bool panelSeen = false, taken = false;
    std::string what, count;
    uint64_t joinedAt = 0;
    h.OnPass([&](uint64_t pass) {
        if (g_net.joined && joinedAt == 0) joinedAt = pass;
        // The relay's count of joined players comes back over the socket: take the frame once the
        // panel shows it, or after a bounded number of passes on a machine under load.
        if (joinedAt != 0 && !taken && pass >= joinedAt + 30 &&
            (plat::StatusPanelLineText(1) == "1 / 2" || pass == joinedAt + 3000)) {
            taken = true;
            panelSeen = PanelShown(h.LastFrame());
            what = plat::StatusPanelLineText(0);
            count = plat::StatusPanelLineText(1);
            h.Keep("waiting_for_players");
            if (byButton) {
                const plat::EntryBox b = plat::StatusPanelCancelButton();
                h.Click(b.x + b.width / 2, b.y + b.height / 2);
            } else {
                h.Key(0x01);
            }
        }
    });
    RunMatchScreen(h, relay->Port(), "127.0.0.1 0 1 me 1 nobody 2");
    EXPECT_TRUE(h.Finished()) << h.FatalMessage();
    EXPECT_GT(joinedAt, 0u);
    EXPECT_TRUE(panelSeen);
    EXPECT_EQ(what, mjtext::Big5("等待其它玩家登錄..."));
    EXPECT_EQ(count, "1 / 2");
    EXPECT_EQ(g_net.socket, 0u) << "the socket is closed on the way out";
    EXPECT_EQ(g_net.joined, 0);
    EXPECT_FALSE(NetBoxIsOpen());
}

TEST(NetGameScreen, EscapeInTheBoxWhileWaitingForPlayersCancelsTheMatch) { CancelWhileWaitingForPlayers(false); }

TEST(NetGameScreen, TheCancelButtonWhileWaitingForPlayersCancelsTheMatch) { CancelWhileWaitingForPlayers(true); }

// A launch text that cannot be read: the error box lies over the panel until its OK is clicked, then the
// match ends without a connection and both are gone.
TEST(NetGameScreen, AConnectionThatCannotBeMadeShowsTheErrorBoxOverThePanel) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    bool panelUnderBox = false, captionStrip = false;
    uint64_t shownAt = 0;
    h.OnPass([&](uint64_t pass) {
        if (!plat::MessageBoxOpen()) return;
        if (shownAt == 0) shownAt = pass;
        if (pass == shownAt + 10) {
            panelUnderBox = plat::StatusPanelShown();
            // The caption strip above the box's line, in the error box's red (OK keeps its place, so the
            // strip lies just above where a box without a caption would begin).
            const plat::EntryBox okAt = plat::MessageBoxOkButton();
            int red = 0;
            for (int x = 300; x < 500; ++x) {
                const uint32_t p = h.LastFrame()[(okAt.y - 70) * 800 + x];
                red += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 110;
            }
            captionStrip = red > 100;
            h.Keep("connection_failed");
            const plat::EntryBox ok = plat::MessageBoxOkButton();
            h.Click(ok.x + ok.width / 2, ok.y + ok.height / 2);
        }
    });
    h.SetPassLimit(3000);
    RunMatchScreen(h, 1, "not-an-address 0 1 me 1");
    EXPECT_TRUE(h.Finished()) << h.FatalMessage();
    EXPECT_GT(shownAt, 0u);
    EXPECT_TRUE(panelUnderBox);
    EXPECT_TRUE(captionStrip) << "the box carries its caption";
    EXPECT_LT(h.Passes(), shownAt + 60) << "the click on OK closed the box";
    EXPECT_FALSE(plat::MessageBoxOpen());
    EXPECT_FALSE(NetBoxIsOpen());
    EXPECT_EQ(g_net.socket, 0u);
}

TEST(NetGameScreen, AMatchAgainstAnotherClientIsPlayedOnTheTableAndEndsCleanlyForTheOther) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    const OtherPlayer other = StartOther(PlayerPlan{});
    if (other.pid <= 0) return;
    bool controlsSeated = false; // the local seat is the human turn controls'
    h.OnPass([&](uint64_t pass) {
        // This seat on auto-play, as the in-play menu's auto-play page sets it (each game's start clears
        // it): the computer plays it.
        if (g_flowState == kFlowInPlay) g_play.autoPlayOption = 1;
        if (g_play.turnPhase != kPhaseResolving &&
            dynamic_cast<ComputerDecider *>(&Decider(g_play.localSeat)) == nullptr)
            controlsSeated = true;
        if (pass == 10000) h.Keep("table");
        // A click now and then in the middle of the table, as a player watching would give: it takes the
        // hand result panels away (they wait for one), so the match moves on however slowly the build
        // runs, and ends nothing else (the seat is on auto-play).
        if (pass % 45 == 0) h.Click(400, 330);
    });
    // The run ends at the pass limit, as a player quitting would (the other client sees seat 0 leave), or
    // earlier when the match has run to its end.
    h.SetPassLimit(20000);
    RunMatchScreen(h, other.relay->Port(), "127.0.0.1 0 1 me 1 other 2");
    const auto out = CollectPlayers({other.pid}, {other.file}, 120000);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FALSE(out[0].killed);
    EXPECT_EQ(out[0].exitCode, 0);
    const bool clean = out[0].end.rfind("END ended", 0) == 0 || out[0].end.rfind("END finished", 0) == 0;
    EXPECT_TRUE(clean) << "the other client ended cleanly: " << out[0].end;
    EXPECT_GE(out[0].digests.size(), 1u) << "hands were played";
    EXPECT_TRUE(controlsSeated);
}

// The other player vanishes at its first turn: every machine makes its seat a computer seat, and the
// in-play menu of this one takes the departure and shows the seat taken over (the seat panels drawn
// again, the left flag set), while the match goes on.
TEST(NetGameScreen, APlayerLeavingMidMatchIsShownTakenOverByTheInPlayMenu) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    PlayerPlan leaves;
    leaves.leaveAt = "act";
    const OtherPlayer other = StartOther(leaves);
    if (other.pid <= 0) return;
    uint64_t leftAt = 0;
    int menuSteps = 0; // passes since the departure with the menu shown (so its frame step ran)
    int notTaken = -1, controller = -1, leftFlag = -1;
    int river = -1;        // seat 1's river when checked
    bool playedOn = false; // seat 1 discarded after that, played by this machine's computer
    h.OnPass([&](uint64_t pass) {
        if (g_flowState == kFlowInPlay) g_play.autoPlayOption = 1;
        if (pass % 45 == 0) h.Click(400, 330);
        if (leftAt == 0 && (g_net.departed & 2) != 0) leftAt = pass;
        if (leftAt == 0) return;
        if (notTaken < 0) {
            menuSteps = PlayMenuHidden() ? 0 : menuSteps + 1;
            if (menuSteps < 3) return;
            // The menu has had frame steps since the notice: the departure is taken, so a second take
            // finds nothing left.
            notTaken = NetDepartedTake();
            controller = g_seats[1].controller;
            leftFlag = g_net.seats[1].left;
            river = g_seats[1].riverCount;
            h.Keep("seat_taken_over");
            return;
        }
        if (pass == leftAt + 240) h.Keep("notice_in_chat");
        if (g_seats[1].riverCount > river) playedOn = true;
        river = g_seats[1].riverCount;
        // Then this player leaves, as the in-play menu's leave page does.
        if (playedOn && pass > leftAt + 240 && g_flowState == kFlowInPlay) g_flowState = kFlowMainMenu;
    });
    h.SetPassLimit(20000);
    RunMatchScreen(h, other.relay->Port(), "127.0.0.1 0 1 me 1 other 2");
    const auto out = CollectPlayers({other.pid}, {other.file}, 60000);
    EXPECT_GT(leftAt, 0u) << "the other player's departure arrived";
    EXPECT_EQ(notTaken, 0) << "the in-play menu took the departure";
    EXPECT_EQ(controller, 0) << "the seat is a computer seat";
    EXPECT_EQ(leftFlag, 1);
    EXPECT_TRUE(playedOn) << "the match went on with the seat played by the computer";
    EXPECT_TRUE(h.Finished()) << h.FatalMessage();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FALSE(out[0].killed);
}

// A match run to its end (every seat's money 1 from the first turn, so the first won hand ends it): the
// hand's result panel and the final ranking name every seat, each human player of the match by their
// player name and each computer seat by its role's name picture, the names as high as the role names
// (the 24-pixel fonts, outlined as the name plates are). The name places hold light ink on the panel and
// the names' warm white on the ranking, the ink's rows spanning a role name's letters' height.
TEST(NetGameScreen, TheResultPanelAndTheFinalRankingNameThePlayersByTheirNames) {
    namespace lr = layout::result;
    namespace rp = layout::result_panel;
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    PlayerPlan shortMatch;
    shortMatch.shortMatch = true;
    shortMatch.lingerMs = 8000; // the other player looks at the ranking too
    const OtherPlayer other = StartOther(shortMatch);
    if (other.pid <= 0) return;
    bool shortened = false, kept = false, panelKept = false;
    int rankingPasses = 0;
    int inkPixels[4] = {}, inkSpan[4] = {}, panelLight[4] = {}, panelSpan[4] = {};
    // Light pixels of a name place and the rows from the first to the last that holds one.
    auto measure = [](const uint32_t *frame, int x0, int y0, int w, int hgt, bool (*lit)(uint32_t), int *span) {
        int n = 0, top = -1, bottom = -1;
        for (int y = y0; y < y0 + hgt; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                if (!lit(frame[y * 800 + x])) continue;
                ++n;
                if (top < 0) top = y;
                bottom = y;
            }
        *span = std::max(*span, top < 0 ? 0 : bottom - top + 1);
        return n;
    };
    h.OnPass([&](uint64_t pass) {
        if (g_flowState == kFlowInPlay) g_play.autoPlayOption = 1;
        if (g_flowState == kFlowInPlay && !shortened && g_play.handResult == kHandRunning &&
            g_play.turnPhase != kPhaseResolving) {
            for (Seat &s : g_seats)
                s.money = 1;
            shortened = true;
        }
        if (ResultStageNow() == ResultStage::kWaiting && !panelKept) {
            panelKept = h.Keep("hand_result_panel");
            // The seat lines: the names stand in the panel's light ink (the losers' dimmed).
            const uint32_t *frame = h.LastFrame();
            for (int s = 0; s < 4 && frame != nullptr; ++s)
                panelLight[s] = measure(
                    frame, rp::kSeatX, rp::kSeatY + rp::kSeatStep * s, rp::kSeatNameWidth, rp::kSeatNameHeight,
                    [](uint32_t c) { return ((c >> 16) & 0xFF) > 140 && ((c >> 8) & 0xFF) > 140 && (c & 0xFF) > 120; },
                    &panelSpan[s]);
        }
        if (ResultStageNow() != ResultStage::kRanking) {
            if (pass % 45 == 0) h.Click(400, 330); // takes the hand's result panel away
            return;
        }
        // The lines slide in one after another; then the ranking waits for a click. The local player's
        // line blinks, so the text is counted over a blink's passes, the most seen in a pass kept.
        ++rankingPasses;
        if (rankingPasses == 80) kept = h.Keep("final_ranking");
        if (rankingPasses >= 80 && rankingPasses < 100) {
            const uint32_t *frame = h.LastFrame();
            for (int r = 0; r < 4 && frame != nullptr; ++r)
                inkPixels[r] =
                    std::max(inkPixels[r],
                             measure(
                                 frame, lr::kNameX - lr::kSlideStep * lr::kSlideFrames,
                                 lr::kLineFirstY + lr::kLineStep * r, lr::kPlayerNameWidth, lr::kPlayerNameHeight,
                                 [](uint32_t c) { return ((c >> 16) & 0xFF) >= 0xF0 && ((c >> 8) & 0xFF) >= 0xE8; },
                                 &inkSpan[r]));
        }
        if (rankingPasses > 100 && pass % 30 == 0) h.Click(400, 300);
    });
    h.SetPassLimit(40000);
    RunMatchScreen(h, other.relay->Port(), "127.0.0.1 0 1 me 1 other 2");
    const auto out = CollectPlayers({other.pid}, {other.file}, 120000);
    EXPECT_TRUE(h.Finished()) << h.FatalMessage();
    ASSERT_TRUE(panelKept) << "a hand was won";
    for (int s = 0; s < 4; ++s)
        EXPECT_GE(panelLight[s], 20) << "seat " << s << "'s name on the panel";
    // "other" in the role names' font size: its tall letters span some 14 rows where the role names' 22
    // (the text face's small letters would span 10).
    EXPECT_GE(panelSpan[1], 13) << "the player's name's height on the panel";
    EXPECT_GE(panelSpan[1] * 10, std::max(panelSpan[2], panelSpan[3]) * 6) << "beside the role names' height";
    ASSERT_TRUE(kept) << "the match reached its final ranking";
    for (int r = 0; r < 4; ++r) {
        EXPECT_GE(inkPixels[r], 20) << "rank " << r + 1 << "'s name";
        EXPECT_GE(inkSpan[r], 9) << "rank " << r + 1 << "'s name's height"; // "me": 9 rows (the face's: 6)
    }
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FALSE(out[0].killed);
}

// The flower replacement on this copy of a Taiwan match: in each hand the 補花 notice comes up once and
// plays through to its last picture while the flower rows are still empty (the dealt flowers stand in
// the hands), although the match exchanges the replaced hands in a frame or two; as it goes the flowers
// lie in their rows. Two hands are watched.
TEST(NetGameScreen, EachTaiwanHandShowsTheFlowerReplacementNoticeForItsLength) {
    namespace lp = layout::play;
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    const OtherPlayer other = StartOther(PlayerPlan{});
    if (other.pid <= 0) return;
    struct Shown {
        int handsEnded = 0;           // hands ended before it came up
        bool rowsEmptyAtStart = true; // no flower drawn in any flower row as it came up
        bool rowsEmptyAtLast = false; // nor when it showed its last picture
        bool rowsFilledAtEnd = false; // a flower drawn in a flower row as it went
        int lastStep = -1, steps = 0; // the furthest picture step seen, of its script's steps
        uint64_t from = 0, to = 0;    // passes
    };
    auto flowersDrawn = [] {
        for (const SeatScreen &s : g_tableScreen.seats)
            for (int32_t sprite : s.flowerSprites)
                if (sprite != 0) return true;
        return false;
    };
    std::vector<Shown> shown;
    int handsEnded = 0, lastResult = kHandRunning;
    bool up = false;
    h.OnPass([&](uint64_t pass) {
        if (g_flowState == kFlowInPlay) g_play.autoPlayOption = 1;
        // A click takes a hand's result panel away; one made meanwhile would cut a wait short.
        if (pass % 45 == 0 && ResultStageNow() == ResultStage::kWaiting) h.Click(400, 330);
        if (lastResult == kHandRunning && g_play.handResult != kHandRunning) ++handsEnded;
        lastResult = g_play.handResult;
        const Action *notice = nullptr;
        for (const Action &a : g_actions)
            if (a.state != kActionFree && a.group == g_tableArt.playGroup && a.actionNumber == lp::kFlowerReplacement)
                notice = &a;
        if (notice != nullptr && !up) {
            Shown s;
            s.handsEnded = handsEnded;
            s.from = pass;
            s.steps = notice->record != nullptr ? notice->record->stepCount : 0;
            s.rowsEmptyAtStart = !flowersDrawn();
            shown.push_back(s);
            if (shown.size() == 1) h.Keep("flower_notice");
        }
        if (notice != nullptr && notice->step > shown.back().lastStep) {
            shown.back().lastStep = notice->step;
            if (notice->step == shown.back().steps - 1) shown.back().rowsEmptyAtLast = !flowersDrawn();
        }
        if (notice == nullptr && up) {
            shown.back().to = pass;
            shown.back().rowsFilledAtEnd = flowersDrawn();
        }
        up = notice != nullptr;
        // Two hands' notices seen and gone: this player leaves (the other sees seat 0 go).
        if (shown.size() >= 2 && !up && g_flowState == kFlowInPlay) g_flowState = kFlowMainMenu;
    });
    h.SetPassLimit(20000);
    RunMatchScreen(h, other.relay->Port(), "127.0.0.1 0 1 me 1 other 2", kRuleTaiwan);
    const auto out = CollectPlayers({other.pid}, {other.file}, 60000);
    EXPECT_TRUE(h.Finished()) << h.FatalMessage();
    ASSERT_GE(shown.size(), 2u) << "the notice showed in the match's first two hands";
    bool anyFlowers = false;
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE("notice " + std::to_string(i));
        EXPECT_EQ(shown[i].handsEnded, static_cast<int>(i)) << "once a hand";
        EXPECT_TRUE(shown[i].rowsEmptyAtStart);
        EXPECT_GT(shown[i].steps, 1);
        EXPECT_EQ(shown[i].lastStep, shown[i].steps - 1) << "played to its last picture";
        EXPECT_TRUE(shown[i].rowsEmptyAtLast) << "before the flowers went out";
        EXPECT_GT(shown[i].to, shown[i].from);
        anyFlowers = anyFlowers || shown[i].rowsFilledAtEnd;
    }
    EXPECT_TRUE(anyFlowers) << "the flowers lay in their rows as it went";
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FALSE(out[0].killed);
}

// While the table waits for the other player's act, the wait shows: the banner "等待牌友打牌" slides in,
// its light ink on the dark strip, and the other seat's hand is swept. The kept frame's colours say so.
TEST(NetGameScreen, ARemoteTurnShowsTheWaitBannerAndTheSweep) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    PlayerPlan slow;
    slow.slowActMs = 1500; // the other player thinks; this table waits at its turn
    const OtherPlayer other = StartOther(slow);
    if (other.pid <= 0) return;
    int bannerPasses = 0;
    bool kept = false, remoteTurn = false;
    int stripPixels = 0, lightInk = 0;
    uint64_t keptAt = 0;
    std::vector<int> sweptSlots; // the other seat's raised slot, pass by pass
    h.OnPass([&](uint64_t pass) {
        if (g_flowState == kFlowInPlay) g_play.autoPlayOption = 1;
        if (pass % 45 == 0 && !kept) h.Click(400, 330);
        const bool waiting = g_play.currentSeat == 1 && g_play.turnPhase == kPhaseAct;
        if (kept) {
            // The sweep raises the next tile every fifth pass.
            if (waiting && WaitSweepSeat() == 1 && WaitSweepSlot() >= 0) sweptSlots.push_back(WaitSweepSlot());
            if (pass >= keptAt + 12 && g_flowState == kFlowInPlay)
                g_flowState = kFlowMainMenu; // this player leaves; the other sees seat 0 go
            return;
        }
        // The banner of the other player's turn, showing (slid in, not yet going).
        if (!waiting || BannerState() != 2) return;
        if (++bannerPasses > 12) return; // it blinks: one of the first passes shows it
        const uint32_t *f = h.LastFrame();
        using namespace layout::play_menu;
        int strip = 0, ink = 0;
        for (int y = kBannerY; y < kBannerY + kBannerHeight; ++y) {
            for (int x = 560; x < 800; ++x) {
                const uint32_t c = f[y * 800 + x];
                const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
                if (std::abs(r - kBannerStripRgb[0]) < 12 && std::abs(g - kBannerStripRgb[1]) < 12 &&
                    std::abs(b - kBannerStripRgb[2]) < 12)
                    ++strip;
                if (r > 200 && g > 200 && b > 200) ++ink;
            }
        }
        if (ink == 0) return; // a blink's dark pass
        stripPixels = strip;
        lightInk = ink;
        remoteTurn = waiting;
        kept = h.Keep("remote_turn_banner");
        keptAt = pass;
    });
    h.SetPassLimit(20000);
    RunMatchScreen(h, other.relay->Port(), "127.0.0.1 0 1 me 1 other 2");
    const auto out = CollectPlayers({other.pid}, {other.file}, 60000);
    EXPECT_TRUE(kept) << "the banner showed while the table waited for the other player";
    EXPECT_TRUE(remoteTurn);
    EXPECT_GT(stripPixels, 500) << "the dark strip behind the text";
    EXPECT_GT(lightInk, 40) << "light ink on it";
    ASSERT_FALSE(sweptSlots.empty()) << "the other seat's hand is swept while the table waits";
    EXPECT_NE(sweptSlots.front(), sweptSlots.back()) << "the raised tile moves along the hand";
    EXPECT_EQ(WaitSweepSeat(), -1) << "the sweep ends with the wait";
    EXPECT_TRUE(h.Finished()) << h.FatalMessage();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FALSE(out[0].killed);
}

// The local player's turn in a network match is bounded by the countdown, a clock at the right of the
// table. The player points at a tile and clicks nothing; when the count runs out the raised tile goes,
// as if clicked, and the clock is gone.
TEST(NetGameScreen, TheTurnCountdownRunningOutDiscardsTheRaisedTile) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    const OtherPlayer other = StartOther(PlayerPlan{});
    if (other.pid <= 0) return;
    constexpr int kHandRowY = 517;
    constexpr uint32_t kClockFace = 0x391008, kClockHand = 0xFF5A39;
    // The clock stands at (740, 450) below the menu's item column: its pixels of one colour there.
    auto ClockPixels = [](const uint32_t *f, uint32_t rgb) {
        int n = 0;
        for (int y = 430; y < 480; ++y)
            for (int x = 710; x < 770; ++x)
                if ((f[y * 800 + x] & 0xFFFFFF) == rgb) ++n;
        return n;
    };
    uint64_t turnAt = 0, endedAt = 0, leaveAt = 0;
    int slot = -1, heldBefore = -1, heldAfter = -1, likeBefore = -1, likeAfter = -1, clockFace = 0, clockHand = 0,
        faceAfter = -1;
    Tile raisedTile = kNoTile, discarded = kNoTile;
    bool kept = false;
    h.OnPass([&](uint64_t pass) {
        const int seat = g_play.localSeat;
        const bool turn = PlayerControlsWaiting() == ControlWait::kTurn;
        if (turnAt == 0) {
            if (!turn) return;
            // The turn has begun: point at the first slot holding a tile (a move, no click).
            turnAt = pass;
            const Tile *hand = g_seats[seat].hand;
            heldBefore = static_cast<int>(kHandSlots - std::count(hand, hand + kHandSlots, kNoTile));
            for (int x = 0; x < 800 && slot < 0; ++x) {
                const int under = HandSlotAt(x, kHandRowY);
                if (under >= 0 && g_seats[seat].hand[under] != kNoTile) {
                    slot = under;
                    raisedTile = g_seats[seat].hand[under];
                    likeBefore = static_cast<int>(std::count(hand, hand + kHandSlots, raisedTile));
                    h.Move(x + 10, kHandRowY);
                }
            }
            return;
        }
        if (turn && !kept && pass >= turnAt + 60) {
            // The count is running and the tile has risen: the clock's dark face and its light hand.
            clockFace = ClockPixels(h.LastFrame(), kClockFace);
            clockHand = ClockPixels(h.LastFrame(), kClockHand);
            kept = h.Keep("turn_countdown");
        }
        if (endedAt == 0) {
            if (turn) return;
            endedAt = pass;
        }
        // The choice goes over the match link and comes back to be carried out: one tile like it leaves the
        // hand (the river takes it unless another seat claims it).
        const Tile *hand = g_seats[seat].hand;
        const int held = static_cast<int>(kHandSlots - std::count(hand, hand + kHandSlots, kNoTile));
        if (leaveAt == 0 && held < heldBefore) {
            discarded = g_play.lastDiscard;
            likeAfter = static_cast<int>(std::count(hand, hand + kHandSlots, raisedTile));
            heldAfter = held;
            leaveAt = pass;
            faceAfter = ClockPixels(h.LastFrame(), kClockFace);
            h.Keep("turn_countdown_ran_out");
        }
        // This player leaves, as the in-play menu's leave page does; the other sees seat 0 go.
        if ((leaveAt != 0 || pass > endedAt + 600) && g_flowState == kFlowInPlay) g_flowState = kFlowMainMenu;
    });
    h.SetPassLimit(20000);
    // The clock and its digits are the common art, which the program's main flow loads before any match.
    g_port = other.relay->Port();
    h.Run([] {
        SettingsSetDirectory(g_app.gameDirectory);
        CommonAssetsLoad(SettingsDirectory());
        NetSetPort(g_port);
        g_play.netKind = kNetLan;
        g_flowState = kFlowNetMatch;
        std::snprintf(g_netLaunchText, sizeof g_netLaunchText, "%s", "127.0.0.1 0 1 me 1 other 2");
        g_flowScreens.netGamePlay();
        g_flowState = kFlowQuit;
        CommonAssetsFree();
    });
    const auto out = CollectPlayers({other.pid}, {other.file}, 60000);
    ASSERT_GT(turnAt, 0u) << "the local player's turn came";
    ASSERT_GE(slot, 0);
    EXPECT_TRUE(kept);
    EXPECT_GT(clockFace, 300) << "the countdown's clock is drawn while the turn waits";
    EXPECT_GT(clockHand, 5) << "with its hand";
    EXPECT_EQ(faceAfter, 0) << "the clock is gone once the turn is played";
    ASSERT_GT(endedAt, 0u) << "the countdown ended the turn";
    // Nine ticks of thirty play frames, then one more tick: a pass is at most one play frame.
    EXPECT_GE(endedAt - turnAt, 300u);
    EXPECT_EQ(heldAfter, heldBefore - 1) << "one tile was discarded for the player";
    EXPECT_EQ(discarded, raisedTile) << "the raised tile went";
    EXPECT_EQ(likeAfter, likeBefore - 1);
    EXPECT_TRUE(h.Finished()) << h.FatalMessage();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FALSE(out[0].killed);
}
