// The in-play menu and the banner as a player meets them at the table. Every banner line (the turn
// controls' refusals, the failed save, the network waits) is shown on a running table and its frame is
// kept: the ink must stand light on the dark strip, and the strip must end just past the text. The menu
// must never take a claim button's press, folded, unfolded or with any of its pages open; a folded menu
// stays folded across won hands. Frames are kept in <build>/walkthrough/<test name>/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/app_shell.h"
#include "engine/display.h"
#include "engine/image.h"
#include "frontend/common_assets.h"
#include "frontend/settings.h"
#include "frontend/settings_file.h"
#include "frontend/single_game_play.h"
#include "mahjong/core/pattern_tables.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/player_choices.h"
#include "mahjong/core/random.h"
#include "mahjong/core/scoring.h"
#include "mahjong/core/table_view.h"
#include "mahjong/play_menu.h"
#include "mahjong/player_controls.h"
#include "mahjong/result_panel.h"
#include "mahjong/seat_panels.h"
#include "mahjong/table_layout.h"
#include "platform/message_queue.h"
#include "resources/layout.h"
#include "resources/result_layout.h"
#include "resources/table_layers.h"
#include "tests/harness/screen_harness.h"

#include "click_player_support.h"

namespace {

namespace le = layout::effect;
namespace pm = layout::play_menu;
using walk::QuickSettings;

struct Rgb {
    int r, g, b;
};
Rgb PixelAt(const uint32_t *frame, int x, int y) {
    const uint32_t p = frame[y * 800 + x];
    return {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF)};
}
bool Near(Rgb a, const int want[3]) {
    return std::abs(a.r - want[0]) <= 10 && std::abs(a.g - want[1]) <= 10 && std::abs(a.b - want[2]) <= 10;
}

// What a kept banner frame shows inside the banner's strip.
struct BannerLook {
    int strip = 0, ink = 0, other = 0;
    int inkLeft = 800, inkRight = -1;
    bool framed = false; // the light frame round the strip
};

BannerLook LookAt(const uint32_t *frame, layout::Box box) {
    BannerLook look;
    for (int y = std::max(box.y, 0); y < std::min(box.y + box.height, 600); ++y)
        for (int x = std::max(box.x, 0); x < std::min(box.x + box.width, 800); ++x) {
            const Rgb c = PixelAt(frame, x, y);
            if (Near(c, pm::kBannerStripRgb)) {
                ++look.strip;
            } else if (c.r >= 200 && c.g >= 200 && c.b >= 200) {
                ++look.ink;
                look.inkLeft = std::min(look.inkLeft, x);
                look.inkRight = std::max(look.inkRight, x);
            } else {
                ++look.other;
            }
        }
    const int midY = box.y + box.height / 2;
    if (box.x - 1 >= 0) look.framed = Near(PixelAt(frame, box.x - 1, midY), pm::kBannerFrameRgb);
    return look;
}

// Every line the banner shows in play: the refusals of the turn controls, the failed save and the waits
// of a network match.
TEST(MenuBanner, EveryBannerLineReadsLightOnADarkStripThatFitsIt) {
    struct Line {
        const char *name;
        std::string text;
    };
    const std::vector<Line> lines = {
        {"refusal_below_minimum", ControlBannerText(ControlBanner::kBelowMinimum)},
        {"refusal_kong_of_before", ControlBannerText(ControlBanner::kKongOfBefore)},
        {"refusal_win_after_kong", ControlBannerText(ControlBanner::kWinAfterKong)},
        {"failed_save", "存檔失敗, 原有的存檔保留"},
        {"net_wait_act", "等待牌友打牌"},
        {"net_wait_claims", "等待牌友反應"},
        {"net_wait_load", "等待牌友 load 資料"},
        {"net_wait_dice", "等待丟骰子"},
        {"net_wait_deal", "等待發牌"},
        {"net_wait_flowers", "等待補花"},
        {"net_wait_result", "等待牌友看完結算"},
    };
    harness::ScreenHarness h;
    h.SetPassLimit(100000);
    size_t next = 0;
    bool shown = false, left = false;
    std::vector<BannerLook> looks(lines.size());
    std::vector<layout::Box> boxes(lines.size());
    h.OnPass([&](uint64_t) {
        if (walk::ResultScreensStep(h, 0)) return;
        if (PlayerControlsWaiting() == ControlWait::kClaim) {
            h.Click(le::kPassBox.Centre());
            return;
        }
        if (PlayerControlsWaiting() != ControlWait::kTurn) return;
        if (next < lines.size()) {
            if (!shown) {
                BannerShow(lines[next].text.c_str());
                shown = true;
                return;
            }
            // The first frame of the held state is a drawn one of the blink.
            if (BannerState() != 2) return;
            h.Keep(lines[next].name);
            boxes[next] = BannerBox();
            looks[next] = LookAt(h.LastFrame(), boxes[next]);
            ++next;
            shown = false;
            return;
        }
        if (!left) {
            BannerHide();
            if (!walk::MenuPageOpen(h, 5)) return;
            walk::ClickLeave(h);
            left = true;
        }
    });
    h.Run([&] {
        QuickSettings(kRuleTaiwan);
        RandomSeed(3);
        SingleGamePlay();
        CommonAssetsFree();
    });
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    ASSERT_TRUE(h.Finished()) << h.FatalMessage();
    ASSERT_EQ(next, lines.size()) << "banners kept";
    for (size_t i = 0; i < lines.size(); ++i) {
        const BannerLook &l = looks[i];
        const layout::Box b = boxes[i];
        const int area = b.width * b.height;
        SCOPED_TRACE(lines[i].name);
        ASSERT_GT(area, 0);
        EXPECT_GT(b.x + b.width, 700) << "the strip stands at the right edge";
        EXPECT_LE(b.x + b.width, 800);
        // Light ink on the dark strip, and nothing else inside it.
        EXPECT_GT(l.strip, area / 2) << "the strip is dark";
        EXPECT_GT(l.ink, 40) << "the text is light";
        EXPECT_LT(l.other, area / 10) << "neither a white box nor a dark ink";
        EXPECT_TRUE(l.framed) << "the strip has its light frame";
        // The strip fits the text: a margin either side of the ink, not a fixed box.
        EXPECT_LE(l.inkLeft - b.x, pm::kBannerMargin + 2);
        EXPECT_LE(b.x + b.width - 1 - l.inkRight, pm::kBannerMargin + 4);
    }
    EXPECT_LT(boxes[7].width, boxes[3].width) << "a shorter line gets a shorter strip";
}

// The boxes of the claim row: the five buttons and the pass button.
std::vector<layout::Box> ClaimBoxes() {
    std::vector<layout::Box> boxes(std::begin(le::kButtonBox), std::end(le::kButtonBox));
    boxes.push_back(le::kPassBox);
    return boxes;
}

bool Overlap(layout::Box a, layout::Box b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// What the menu covers now: its bar, the item column while shown, an open page.
std::vector<layout::Box> MenuBoxes() {
    const layout::Point p = PlayMenuPoint();
    std::vector<layout::Box> boxes = {{p.x - pm::kBarWidth / 2, p.y, pm::kBarWidth, pm::kBarHeight}};
    const int state = PlayMenuState();
    if (state == 0 || state >= 8)
        boxes.push_back(
            {p.x - pm::kItemHalfWidth, p.y + pm::kBarHeight, 2 * pm::kItemHalfWidth, pm::kItemCount * pm::kItemBand});
    if (state >= 8) boxes.push_back(PlayMenuPageBox());
    return boxes;
}

// Claim offers met with the menu in each of its states: unfolded, each page open, folded. Each offer is
// answered by a click on a claim button's centre (a lit one where there is one, else the pass button)
// and the press must be the button's: the claim is made, play goes on, and nothing of the menu lies over
// any claim button. Then the menu is folded, and it must still be folded at the turns after every won
// hand.
TEST(MenuBanner, AClaimButtonsPressIsTheButtonsWhateverTheMenuShows) {
    harness::ScreenHarness h;
    h.SetPassLimit(900000);
    // Menu states to meet a claim offer in: idle (unfolded), the six pages, folded.
    const std::vector<int> states = {0, 8, 9, 10, 11, 12, 13, 1};
    size_t stateIndex = 0;
    int answered = 0, covered = 0, litClicked = 0;
    std::vector<std::string> failures;
    bool clicked = false, unfoldedKept = false, leaveKept = false;
    uint64_t offerSince = 0, clickedAt = 0;
    int wonHandsWhileFolded = 0, turnsAfterWinFolded = 0, turnsAfterWinUnfolded = 0;
    bool folded = false, panelSeen = false;
    ControlWait last = ControlWait::kNone;
    walk::ClickPlayer player(h);
    h.OnPass([&](uint64_t pass) {
        const ControlWait w = PlayerControlsWaiting();
        if (ResultStageNow() == ResultStage::kWaiting && folded) panelSeen = true;
        if (walk::ResultScreensStep(h, pass)) return;
        if (w == ControlWait::kTurn && last != ControlWait::kTurn && folded && panelSeen) {
            ++wonHandsWhileFolded;
            (PlayMenuState() == 1 ? turnsAfterWinFolded : turnsAfterWinUnfolded) += 1;
            panelSeen = false;
        }
        if (w != last && last == ControlWait::kClaim && clicked) {
            ++answered;
            clicked = false;
            ++stateIndex;
        }
        if (clicked && w == ControlWait::kClaim && pass > clickedAt + 120) {
            // The press did not answer the offer: noted, and the next state is tried.
            failures.push_back("menu state " + std::to_string(states[stateIndex]));
            clicked = false;
            ++stateIndex;
        }
        last = w;
        if (stateIndex < states.size() && w == ControlWait::kClaim) {
            if (offerSince == 0) offerSince = pass;
            if (pass < offerSince + 12 || clicked) return;
            const int want = states[stateIndex];
            const int state = PlayMenuState();
            if (state != want) {
                // Close another page by leaving it, fold or unfold by the handle, hover the page's item.
                const layout::Point p = PlayMenuPoint();
                const layout::Point handle = {p.x + pm::kHandleAt.x + pm::kHandleSize / 2,
                                              p.y + pm::kHandleAt.y + pm::kHandleSize / 2};
                if (pass % 6 != 0) return;
                if (state >= 8)
                    h.Move(400, 200); // on the table, away from every page
                else if ((want == 1 && state == 0) || (want != 1 && state == 1))
                    h.Click(handle);
                else if (want >= 8 && state == 0)
                    h.Move(p.x, p.y + pm::kBarHeight + (want - 8) * pm::kItemBand + pm::kItemBand / 2);
                return;
            }
            for (const layout::Box &menu : MenuBoxes())
                for (const layout::Box &button : ClaimBoxes())
                    if (Overlap(menu, button)) ++covered;
            if (want == 0 && !unfoldedKept) unfoldedKept = h.Keep("claim_menu_unfolded");
            if (want == 13 && !leaveKept) leaveKept = h.Keep("claim_menu_leave_page");
            // A lit button when there is one, else the pass button.
            layout::Point at = le::kPassBox.Centre();
            for (int b = 0; b < 5; ++b)
                if (g_seats[0].claimButtons[b] != 0 && b != kButtonChow) {
                    at = le::kButtonBox[b].Centre();
                    ++litClicked;
                    break;
                }
            h.Click(at);
            clicked = true;
            clickedAt = pass;
            offerSince = 0;
            return;
        }
        offerSince = 0;
        if (stateIndex >= states.size() && !folded && w == ControlWait::kTurn) {
            if (PlayMenuState() == 1) {
                folded = true;
            } else if (pass % 8 == 0 && PlayMenuState() == 0) {
                const layout::Point p = PlayMenuPoint();
                h.Click(p.x + pm::kHandleAt.x + pm::kHandleSize / 2, p.y + pm::kHandleAt.y + pm::kHandleSize / 2);
            }
            return;
        }
        player.Step(pass);
    });
    h.Run([&] {
        QuickSettings(kRuleTaiwan);
        RandomSeed(11);
        SingleGamePlay();
        CommonAssetsFree();
    });
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    ASSERT_TRUE(h.Finished()) << h.FatalMessage();
    EXPECT_EQ(stateIndex, states.size()) << "claim offers met in every menu state";
    EXPECT_EQ(answered, static_cast<int>(states.size())) << "each press on a claim button answered the offer";
    EXPECT_EQ(covered, 0) << "menu boxes over claim buttons";
    EXPECT_GT(litClicked, 0) << "a lit claim button was pressed with the menu open";
    EXPECT_TRUE(unfoldedKept);
    EXPECT_TRUE(leaveKept);
    EXPECT_GT(wonHandsWhileFolded, 0) << "a hand was won while the menu was folded";
    EXPECT_EQ(turnsAfterWinUnfolded, 0) << "the menu unfolded itself after a won hand";
    EXPECT_TRUE(failures.empty()) << "presses the menu took, first in " << (failures.empty() ? "" : failures.front());
}

// The frame's pixels inside a box, its edges left out by `inset` (a button's rounded corners are keyed).
std::vector<uint32_t> BoxPixels(const uint32_t *frame, layout::Box b, int inset) {
    std::vector<uint32_t> out;
    for (int y = b.y + inset; y < b.y + b.height - inset; ++y)
        out.insert(out.end(), frame + y * 800 + b.x + inset, frame + y * 800 + b.x + b.width - inset);
    return out;
}

// A claim offer met with the menu dragged by its bar: first over the claim row (the item column across
// 胡 and 過), then towards the bottom edge. Every shown button, the pass button too, is drawn above the
// menu (the inside of each looks as it did with the menu at home), the column is there between the
// buttons, the drag keeps the whole menu on the screen (the column's last rows are drawn), and a click on
// 過 still passes.
TEST(MenuBanner, ADraggedMenuLeavesTheClaimButtonsInSightAndStaysOnTheScreen) {
    harness::ScreenHarness h;
    h.SetPassLimit(300000);
    walk::ClickPlayer player(h);
    struct Drag {
        layout::Point to;
        const char *name;
    };
    const Drag drags[2] = {{{le::kPassBox.x - 6, 300}, "claim_menu_dragged_over_buttons"},
                           {{400, 590}, "claim_menu_dragged_low"}};
    std::vector<layout::Box> buttons(std::begin(le::kButtonBox), std::end(le::kButtonBox));
    buttons.push_back(le::kPassBox);
    std::vector<std::vector<uint32_t>> before;
    std::vector<uint32_t> beforeFrame;
    int drag = 0, step = 0, unchanged = 0, columnBetween = 0, kept = 0;
    uint64_t since = 0;
    bool answered = false, clickedPass = false, left = false;
    std::vector<layout::Point> places;
    std::vector<int> columnBottoms;
    bool handleClicked = false, unfolded = false;
    h.OnPass([&](uint64_t pass) {
        if (walk::ResultScreensStep(h, pass)) return;
        const ControlWait w = PlayerControlsWaiting();
        if (clickedPass && w != ControlWait::kClaim) answered = true;
        // The menu starts folded: on the first turn its handle unfolds it at its home place.
        if (!handleClicked && w == ControlWait::kTurn && PlayMenuState() == play_menu_state::kFolded) {
            const layout::Point p = PlayMenuPoint();
            h.Click(p.x + pm::kHandleAt.x + pm::kHandleSize / 2, p.y + pm::kHandleAt.y + pm::kHandleSize / 2);
            handleClicked = true;
            return;
        }
        unfolded |= handleClicked && PlayMenuState() == play_menu_state::kIdle;
        if (drag < 2 && w == ControlWait::kClaim && unfolded) {
            if (since == 0) since = pass;
            if (pass < since + 12 + 6 * static_cast<uint64_t>(step)) return;
            const layout::Point p = PlayMenuPoint();
            const Drag &d = drags[drag];
            switch (step++) {
            case 0: // the buttons as they look with the menu elsewhere; the pointer on the bar, clear of its
                    // handle (an open page closes)
                if (drag == 0) {
                    beforeFrame.assign(h.LastFrame(), h.LastFrame() + 800 * 600);
                    for (const layout::Box &b : buttons)
                        before.push_back(BoxPixels(h.LastFrame(), b, 6));
                    kept += h.Keep("claim_menu_home");
                }
                plat::InputMouseMove(p.x - 30, p.y + pm::kBarHeight / 2);
                return;
            case 1:
                plat::InputMouseButton(0, true, p.x - 30, p.y + pm::kBarHeight / 2);
                return;
            case 2:
                plat::InputMouseMove((p.x + d.to.x) / 2, (p.y + d.to.y) / 2);
                return;
            case 3:
                plat::InputMouseMove(d.to.x, d.to.y);
                return;
            case 4:
                plat::InputMouseButton(0, false, d.to.x, d.to.y);
                return;
            case 5:
                return;
            default: {
                places.push_back(p);
                const uint32_t *frame = h.LastFrame();
                for (size_t b = 0; b < buttons.size(); ++b)
                    unchanged += BoxPixels(frame, buttons[b], 6) == before[b];
                // Between two buttons under the column the column shows.
                const int left = p.x - pm::kItemHalfWidth, right = p.x + pm::kItemHalfWidth;
                for (size_t b = 0; b + 1 < buttons.size(); ++b) {
                    const int gapX = (buttons[b].x + buttons[b].width + buttons[b + 1].x) / 2;
                    const int gapY = buttons[b].Centre().y;
                    if (gapX > left && gapX < right)
                        columnBetween += frame[gapY * 800 + gapX] != beforeFrame[gapY * 800 + gapX];
                }
                const int bottom = p.y + pm::kBarHeight + pm::kItemCount * pm::kItemBand;
                columnBottoms.push_back(bottom);
                if (bottom <= 600 && frame[(bottom - 3) * 800 + p.x] == beforeFrame[(bottom - 3) * 800 + p.x])
                    ADD_FAILURE() << d.name << ": the column's last rows are not drawn";
                kept += h.Keep(d.name);
                step = 0;
                since = pass;
                if (++drag == 2) {
                    h.Click(le::kPassBox.Centre());
                    clickedPass = true;
                }
                return;
            }
            }
        }
        if (drag < 2) {
            player.Step(pass);
            return;
        }
        if (answered && !left && w == ControlWait::kTurn) {
            if (!walk::MenuPageOpen(h, 5)) return;
            walk::ClickLeave(h);
            left = true;
            return;
        }
        if (!left) player.Step(pass);
    });
    h.Run([&] {
        QuickSettings(kRuleTaiwan);
        RandomSeed(11);
        SingleGamePlay();
        CommonAssetsFree();
    });
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    ASSERT_TRUE(h.Finished()) << h.FatalMessage();
    ASSERT_EQ(drag, 2) << "both drags made at a claim offer";
    EXPECT_EQ(kept, 3);
    // The single game's venue emblem in the bottom left corner: its plate's gold left of the table's name.
    namespace lc = layout::common;
    const Rgb emblem = PixelAt(beforeFrame.data(), lc::kEmblemAt.x - lc::kEmblemWidth / 2 + 5,
                               lc::kEmblemAt.y + lc::kEmblemHeight / 2);
    EXPECT_TRUE(emblem.r > 150 && emblem.g > 90 && emblem.b < 120) << emblem.r << "," << emblem.g << "," << emblem.b;
    EXPECT_EQ(unchanged, 2 * static_cast<int>(buttons.size())) << "every shown button drawn above the menu";
    EXPECT_GE(columnBetween, 2) << "the item column lies across the claim row";
    ASSERT_EQ(places.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(places[i].x, drags[i].to.x) << "the bar follows the pointer across";
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(drags[i].name);
        EXPECT_GE(places[i].x - pm::kItemHalfWidth, 0);
        EXPECT_LE(places[i].x + pm::kItemHalfWidth, 800);
        EXPECT_GE(places[i].y, 0);
        EXPECT_LE(columnBottoms[i], 600) << "選項 and 離開 on the screen";
    }
    EXPECT_EQ(columnBottoms[1], 600) << "dragged low, the menu stops at the bottom edge";
    EXPECT_TRUE(answered) << "the click on 過 passed";
    EXPECT_TRUE(left);
}

} // namespace

namespace {

namespace rp = layout::result_panel;

// Whether the frame shows a scroll mark (its white triangle) at mark place m.
bool MarkShown(const uint32_t *frame, int m) {
    const layout::Point at = rp::kScrollMark[m];
    int white = 0;
    for (int y = at.y; y < at.y + rp::kScrollMarkSize; ++y)
        for (int x = at.x; x < at.x + rp::kScrollMarkSize; ++x) {
            const Rgb c = PixelAt(frame, x, y);
            white += c.r >= 240 && c.g >= 240 && c.b >= 240;
        }
    return white >= 10;
}

// The list window's pixels.
std::vector<uint32_t> ListPixels(const uint32_t *frame) {
    std::vector<uint32_t> out;
    const layout::Box w = rp::kListWindow;
    for (int y = w.y; y < w.y + w.height; ++y)
        out.insert(out.end(), frame + y * 800 + w.x, frame + y * 800 + w.x + w.width);
    return out;
}

// Plays a Taiwan game to the player's first turn, shows a result panel of eight listed patterns for seat
// 0 over the running table (seat 0's tiles as `winner` makes them, if given, for the panel only), and
// calls waiting(pass) every tenth pass of the panel's wait (from its tenth pass on) until a click ends
// it; then leaves the game by the in-play menu. True when the panel was shown.
bool EightPatternPanel(harness::ScreenHarness &h, const std::function<void(uint64_t)> &waiting,
                       const std::function<void(Seat &)> &winner = nullptr) {
    h.SetPassLimit(200000);
    bool inPanel = false, panelDone = false, left = false;
    uint64_t waitingSince = 0;
    h.OnPass([&](uint64_t pass) {
        if (inPanel) {
            if (ResultStageNow() != ResultStage::kWaiting) return;
            if (waitingSince == 0) waitingSince = pass;
            if (pass >= waitingSince + 10 && pass % 10 == 0) waiting(pass);
            return;
        }
        if (walk::ResultScreensStep(h, pass)) return;
        if (PlayerControlsWaiting() == ControlWait::kClaim) {
            h.Click(le::kPassBox.Centre());
            return;
        }
        if (PlayerControlsWaiting() != ControlWait::kTurn) return;
        if (!panelDone) {
            // Eight listed patterns for seat 0, shown over the running table.
            std::fill(std::begin(PatternFlags), std::end(PatternFlags), 0);
            for (int row : {kTwDealer, kTwSelfDrawn, kTwRoundWind, kTwSeatWind, kTwOwnFlowers, kTwWhiteDragon,
                            kTwGreenDragon, kTwThreeConcealedPongs})
                PatternFlags[row] = 1;
            PatternFlags[kTwSeatWind] = 2;
            HandPayment payment;
            payment.winner = 0;
            payment.totalTai = 8;
            payment.pay[0] = 300;
            payment.pay[1] = payment.pay[2] = payment.pay[3] = -100;
            // The winner's tiles as the panel lays them out, for this panel only.
            const Seat kept = g_seats[0];
            if (winner) winner(g_seats[0]);
            inPanel = true;
            HandResultPanelShow(payment, ResultPanelHooks{});
            inPanel = false;
            g_seats[0] = kept;
            panelDone = true;
            return;
        }
        if (!left) {
            if (!walk::MenuPageOpen(h, 5)) return;
            walk::ClickLeave(h);
            left = true;
        }
    });
    h.Run([&] {
        QuickSettings(kRuleTaiwan);
        RandomSeed(3);
        SingleGamePlay();
        CommonAssetsFree();
    });
    return panelDone;
}

// The go-on click: on the panel, beside the list.
void ClickBesideTheList(harness::ScreenHarness &h) { h.Click(rp::kPanel.x + rp::kPanel.width - 60, rp::kPanel.y + 40); }

} // namespace

// A hand of eight patterns: the panel lists them keeping the last line in view, then waits. Clicks in
// the list window's upper half bring the first lines back (the up mark goes, the down mark comes), the
// lower half moves down again, and a click beside the list goes on. Each click moves one line, whether
// its press and release come passes apart (a person's click) or in the passes right after each other:
// two clicks up from the end leave a line above, two down show the end again.
TEST(MenuBanner, ALongResultListScrollsByHand) {
    harness::ScreenHarness h;
    int clicks = 0, oneLineSteps = 0;
    bool upAtBottom = false, downAtBottom = true, upAtTop = true, downAtTop = false, upAfterDown = false;
    bool upAfterTwoUp = false;
    std::vector<uint32_t> bottomList, topList, firstList, afterTwoDown;
    const bool panelDone = EightPatternPanel(h, [&](uint64_t) {
        const layout::Box w = rp::kListWindow;
        if (oneLineSteps < 6) {
            const int x = w.x + w.width / 2, upY = w.y + 10, downY = w.y + w.height - 10;
            switch (oneLineSteps++) {
            case 0:
                firstList = ListPixels(h.LastFrame());
                h.Move(x, upY);
                plat::InputMouseButton(0, true, x, upY); // pressed here, released ten passes on
                return;
            case 1:
                plat::InputMouseButton(0, false, x, upY);
                return;
            case 2:
                h.Click(x, upY);
                return;
            case 3:
                upAfterTwoUp = MarkShown(h.LastFrame(), 0);
                h.Click(x, downY);
                return;
            case 4:
                h.Click(x, downY);
                return;
            default:
                afterTwoDown = ListPixels(h.LastFrame());
                break;
            }
        }
        if (clicks == 0) {
            h.Keep("panel_list_end");
            upAtBottom = MarkShown(h.LastFrame(), 0);
            downAtBottom = MarkShown(h.LastFrame(), 1);
            bottomList = ListPixels(h.LastFrame());
        }
        if (clicks < 3) {
            h.Click(w.x + w.width / 2, w.y + 10); // the upper half: a line up
        } else if (clicks == 3) {
            h.Keep("panel_list_start");
            upAtTop = MarkShown(h.LastFrame(), 0);
            downAtTop = MarkShown(h.LastFrame(), 1);
            topList = ListPixels(h.LastFrame());
            h.Click(w.x + w.width / 2, w.y + w.height - 10); // the lower half: a line down
        } else if (clicks == 4) {
            upAfterDown = MarkShown(h.LastFrame(), 0);
            ClickBesideTheList(h);
        }
        ++clicks;
    });
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    ASSERT_TRUE(h.Finished()) << h.FatalMessage();
    ASSERT_TRUE(panelDone);
    EXPECT_EQ(clicks, 5) << "the clicks in the list kept the panel up; the one beside it ended it";
    EXPECT_TRUE(upAtBottom) << "lines above: the up mark shows";
    EXPECT_FALSE(downAtBottom) << "the last line in view: no down mark";
    EXPECT_FALSE(upAtTop) << "the first line in view: no up mark";
    EXPECT_TRUE(downAtTop) << "lines below: the down mark shows";
    EXPECT_TRUE(upAfterDown) << "a line down: the up mark is back";
    EXPECT_NE(bottomList, topList) << "the list shows other lines at its start";
    EXPECT_EQ(oneLineSteps, 6);
    EXPECT_TRUE(upAfterTwoUp) << "two clicks up from the end moved two lines, not to the first line";
    EXPECT_EQ(afterTwoDown, firstList) << "two clicks down showed the end again";
}

// The arrow keys scroll the list a line a tap, also when a tap's press and release both come before the
// panel's next frame (a key tapped within one frame): two taps of up from the end leave the up mark,
// two of down show the end again.
TEST(MenuBanner, AnArrowKeyTappedWithinOneFrameScrollsALine) {
    harness::ScreenHarness h;
    constexpr int kUp = 0x48, kDown = 0x50;
    int step = 0;
    bool upMarkAfterTwoUp = false;
    std::vector<uint32_t> endList, afterTwoUp, afterTwoDown;
    const bool panelDone = EightPatternPanel(h, [&](uint64_t) {
        switch (step++) {
        case 0:
            endList = ListPixels(h.LastFrame());
            h.Key(kUp); // press and release queued together: both arrive before the panel reads the keys
            break;
        case 1:
            h.Key(kUp);
            break;
        case 2:
            h.Keep("panel_two_taps_up");
            afterTwoUp = ListPixels(h.LastFrame());
            upMarkAfterTwoUp = MarkShown(h.LastFrame(), 0);
            h.Key(kDown);
            break;
        case 3:
            h.Key(kDown);
            break;
        case 4:
            afterTwoDown = ListPixels(h.LastFrame());
            ClickBesideTheList(h);
            break;
        default:
            break;
        }
    });
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    ASSERT_TRUE(h.Finished()) << h.FatalMessage();
    ASSERT_TRUE(panelDone);
    EXPECT_NE(afterTwoUp, endList) << "two taps up moved the list";
    EXPECT_TRUE(upMarkAfterTwoUp) << "two lines up from the end, not to the first line: lines above remain";
    EXPECT_EQ(afterTwoDown, endList) << "two taps down showed the end again";
}

// While the result panel is up, the dealer marker and the continuation count stay hidden, even when the
// seat panels are drawn again meanwhile (as a network player's leaving does).
TEST(MenuBanner, TheResultPanelKeepsTheDealerMarkerHiddenWhenTheSeatPanelsAreRedrawn) {
    harness::ScreenHarness h;
    int steps = 0, changed = -1;
    std::vector<uint32_t> before;
    // The marker's place on the dealer's side (its hot spot is its centre), clipped to the screen.
    auto markerPixels = [&] {
        const ScreenPoint at = kDealerMarkerPoints[ScreenSide(g_play.dealer, g_play.localSeat)];
        std::vector<uint32_t> out;
        for (int y = std::max(at.y - 12, 0); y < std::min(at.y + 12, 600); ++y)
            for (int x = std::max(at.x - 12, 0); x < std::min(at.x + 12, 800); ++x)
                out.push_back(h.LastFrame()[y * 800 + x]);
        return out;
    };
    const bool panelDone = EightPatternPanel(h, [&](uint64_t) {
        if (steps == 0) {
            before = markerPixels();
            SeatPanelsDraw();
        } else if (steps == 1) {
            h.Keep("panel_seats_redrawn");
            // The table under the panel may shimmer a little; the marker's disc is a plain change.
            const std::vector<uint32_t> after = markerPixels();
            changed = 0;
            for (size_t i = 0; i < after.size(); ++i) {
                const Rgb a = PixelAt(&before[i], 0, 0), b = PixelAt(&after[i], 0, 0);
                changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 48;
            }
            ClickBesideTheList(h);
        }
        ++steps;
    });
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    ASSERT_TRUE(h.Finished()) << h.FatalMessage();
    ASSERT_TRUE(panelDone);
    EXPECT_EQ(changed, 0) << "the dealer marker showed again under the panel";
}

// The winner's tiles on the panel: eight flowers along the top over five melds, four of them kongs whose
// fourth tiles stand above their middle tiles (a concealed one face down), and the hand's pair. No
// drawn pixel of a flower meets a drawn pixel of any other tile: the kongs' fourth tiles stay below the
// flower row.
TEST(MenuBanner, TheWinningHandsFlowersKongsAndMeldsLieClearOfEachOther) {
    namespace tl = layout::table_layer;
    harness::ScreenHarness h;
    int tiles = -1, fourths = -1, overlaps = -1;
    std::string where;
    const bool panelDone = EightPatternPanel(
        h,
        [&](uint64_t) {
            if (tiles >= 0) return;
            h.Keep("panel_flowers_and_kongs");
            // The panel's tiles: pictures of 8-bit pixels, 0 the key colour, drawn at their size.
            std::vector<int> shown;
            fourths = 0;
            for (int d = 0; d < kDisplayCount; ++d) {
                const Display &dp = g_displays[d];
                if (dp.state != kDisplayActive || dp.image == nullptr) continue;
                if (dp.priority != tl::kResultTiles && dp.priority != tl::kResultTiles + 1) continue;
                shown.push_back(d);
                fourths += dp.priority == tl::kResultTiles + 1 ? 1 : 0;
            }
            tiles = static_cast<int>(shown.size());
            // Whether a display draws the screen pixel (x, y): its picture's pixel there is not the key colour.
            auto drawn = [](const Display &dp, int x, int y) {
                const Image &im = *dp.image;
                const int ix = static_cast<int>((x - dp.x) / dp.rate), iy = static_cast<int>((y - dp.y) / dp.rate);
                if (ix < 0 || iy < 0 || ix >= im.width || iy >= im.height) return false;
                return im.kind != 0 || im.Bytes8()[iy * im.width + ix] != 0;
            };
            auto right = [](const Display &dp) { return dp.x + static_cast<int>(dp.image->width * dp.rate); };
            auto bottom = [](const Display &dp) { return dp.y + static_cast<int>(dp.image->height * dp.rate); };
            // Each flower against every tile outside the flower row.
            overlaps = 0;
            for (int f : shown) {
                const Display &df = g_displays[f];
                if (df.priority != tl::kResultTiles || df.y != rp::kFlowerY) continue;
                for (int o : shown) {
                    const Display &dt = g_displays[o];
                    if (o == f || dt.y == df.y) continue;
                    int both = 0;
                    for (int y = std::max(df.y, dt.y); y < std::min(bottom(df), bottom(dt)); ++y)
                        for (int x = std::max(df.x, dt.x); x < std::min(right(df), right(dt)); ++x)
                            both += drawn(df, x, y) && drawn(dt, x, y) ? 1 : 0;
                    if (both == 0) continue;
                    ++overlaps;
                    where += " flower at (" + std::to_string(df.x) + "," + std::to_string(df.y) + ") and tile at (" +
                             std::to_string(dt.x) + "," + std::to_string(dt.y) + "): " + std::to_string(both) +
                             " pixels;";
                }
            }
            ClickBesideTheList(h);
        },
        [](Seat &st) {
            for (Tile &t : st.hand)
                t = kNoTile;
            st.hand[15] = MakeTile(2, 4);
            st.hand[16] = MakeTile(2, 4);
            st.melds[0] = MakeMeld(kMeldKong, MakeTile(3, 1));
            st.melds[1] = MakeMeld(kMeldKong, MakeTile(0, 2));
            st.melds[2] = MakeMeld(kMeldConcealedKong, MakeTile(1, 2));
            st.melds[3] = MakeMeld(kMeldKong, MakeTile(3, 5));
            st.melds[4] = MakeMeld(kMeldChow, MakeTile(2, 3), 2);
            for (int f = 0; f < kFlowerSlots; ++f)
                st.flowers[f] = MakeTile(kSuitFlowers, f);
        });
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    ASSERT_TRUE(h.Finished()) << h.FatalMessage();
    ASSERT_TRUE(panelDone);
    EXPECT_EQ(tiles, 8 + 5 * 3 + 4 + 2) << "flowers, melds, fourth tiles and the pair on the panel";
    EXPECT_EQ(fourths, 4);
    EXPECT_EQ(overlaps, 0) << "tiles drawn over each other:" << where;
}
