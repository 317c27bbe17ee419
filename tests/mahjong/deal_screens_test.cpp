// The hidden test screens of arranged deals in the running program: typed during a demo game, the
// pattern menu's key sequence opens the menu at the next deal and the row clicked decides seat 0's
// hand; the tile picker's sequence opens the picker at seat 0's next draw and the tile clicked is
// drawn. A second run drives the screens' answers one by one inside an open play session. Frames are
// kept in <build>/walkthrough/<test name>/.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/display.h"
#include "engine/frame_step.h"
#include "engine/memory_arena.h"
#include "engine/tile_image.h"
#include "frontend/common_assets.h"
#include "frontend/flow_state.h"
#include "frontend/hidden_key_effects.h"
#include "frontend/main_flow.h"
#include "frontend/settings_file.h"
#include "mahjong/core/arranged_deal.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/table_view.h"
#include "mahjong/core/wall.h"
#include "mahjong/deal_screens.h"
#include "mahjong/table_view_screen.h"
#include "tests/harness/screen_harness.h"

namespace {

namespace ds = layout::deal_screens;

constexpr int kDealKeys[] = {0x2C, 0x15, 0x10, 0x16, 0x23, 0x2E, 0x19, 0x21};
constexpr int kPickerKeys[] = {0x2C, 0x15, 0x30, 0x19, 0x10};

int HandCount(int seat, Tile tile) {
    const Seat &s = g_seats[seat];
    return static_cast<int>(std::count(std::begin(s.hand), std::end(s.hand), tile));
}

int MenuRowOf(DealPattern pattern) {
    for (int i = 0; i < DealMenuRowCount(); ++i)
        if (DealMenuRowPattern(i) == pattern) return i;
    return -1;
}

layout::Point RowPoint(int row) { return ds::MenuRow(row).Centre(); }
// Inside the tile of a picker cell (the tiles are some 44 x 71 pixels from the cell's corner).
layout::Point TilePoint(Tile tile) {
    const layout::Point at = ds::PickerCell(TileSuit(tile), TileRank(tile));
    return {at.x + 20, at.y + 40};
}

// Seat 0 holds a pong (at least) of every wind: the big-winds hand.
bool HoldsEveryWindPong() {
    for (int wind = 0; wind < 4; ++wind)
        if (HandCount(0, MakeTile(kSuitHonours, wind)) < 3) return false;
    return true;
}

bool DealtSlotsSorted(int seat) {
    const RuleConstants &rule = WallGetRule();
    const Seat &s = g_seats[seat];
    for (int i = rule.firstHandSlot + 1; i < rule.firstHandSlot + rule.tilesDealt; ++i)
        if (s.hand[i - 1] > s.hand[i]) return false;
    return true;
}

TEST(DealScreens, KeysTypedInADemoOpenTheMenuAndThePickerAndTheirPicksDecideTheDealAndTheDraw) {
    harness::ScreenHarness h;
    h.Config().seedGiven = true;
    h.Config().seed = 7;
    h.SetPassLimit(30000);
    int stage = 0, wait = 0;
    uint64_t stageStart = 0;
    int row = -1, ruleSet = -1;
    bool bigWindsDealt = false, dealtKept = false;
    Tile picked = kNoTile;
    int remainingBefore = -1, heldBefore = -1, riverBefore = -1;
    bool takenFromWall = false, reachedSeat0 = false;
    auto next = [&](uint64_t pass, int waitPasses = 0) {
        ++stage;
        stageStart = pass;
        wait = waitPasses;
    };
    h.OnPass([&](uint64_t pass) {
        if (wait > 0) {
            --wait;
            return;
        }
        const DealScreen showing = DealScreenShowing();
        switch (stage) {
        case 0: // the first hand is under way: type the menu's sequence
            if (pass > 200 && g_play.turnPhase != kPhaseResolving && showing == DealScreen::kNone) {
                for (int key : kDealKeys)
                    h.Key(key);
                next(pass);
            }
            break;
        case 1: // the next deal asks the menu: point at the big-winds row
            if (showing == DealScreen::kPatternMenu) {
                ruleSet = g_play.ruleSet;
                row = MenuRowOf(DealPattern::BigWinds);
                ASSERT_GE(row, 0);
                h.Move(RowPoint(row).x, RowPoint(row).y);
                next(pass, 4);
            }
            break;
        case 2:
            h.Keep("pattern_menu");
            h.Click(RowPoint(row));
            next(pass);
            break;
        case 3: // the menu has gone: seat 0 was dealt the pattern
            if (showing == DealScreen::kNone) {
                bigWindsDealt = HoldsEveryWindPong();
                next(pass);
            }
            break;
        case 4: // the hands sorted on the table: keep it, then type the picker's sequence
            if ((DealtSlotsSorted(0) && g_seats[0].faceUp == 0) || pass > stageStart + 600) {
                dealtKept = h.Keep("dealt_hand");
                for (int key : kPickerKeys)
                    h.Key(key);
                next(pass);
            }
            break;
        case 5: // seat 0's next draw asks the picker: point at a kind with copies left
            if (showing == DealScreen::kTilePicker) {
                for (Tile t : {MakeTile(1, 4), MakeTile(2, 6), MakeTile(0, 2), MakeTile(kSuitHonours, 5)})
                    if (picked == kNoTile && WallRemaining(t) > 0) picked = t;
                ASSERT_NE(picked, kNoTile);
                remainingBefore = WallRemaining(picked);
                heldBefore = HandCount(0, picked);
                riverBefore = g_seats[0].riverCount;
                h.Move(TilePoint(picked).x, TilePoint(picked).y);
                next(pass, 4);
            }
            break;
        case 6:
            h.Keep("tile_picker");
            h.Click(TilePoint(picked));
            next(pass);
            break;
        case 7: // the picked kind left the wall as seat 0's draw
            if (showing == DealScreen::kNone) {
                takenFromWall = WallRemaining(picked) == remainingBefore - 1;
                next(pass);
            }
            break;
        case 8: { // and reached seat 0's hand (or went straight out as its discard)
            const Seat &s = g_seats[0];
            const bool inHand = HandCount(0, picked) > heldBefore;
            const bool discarded = s.riverCount > riverBefore && s.river[s.riverCount - 1] == picked;
            if (inHand || discarded) {
                reachedSeat0 = true;
                if (inHand) h.Keep("picked_tile_drawn");
                next(pass);
            } else if (pass > stageStart + 600) {
                next(pass);
            }
            break;
        }
        case 9: // a click ends the demo
            h.Click(400, 300);
            next(pass);
            break;
        default:
            break;
        }
    });
    h.Run([&] {
        SettingsSetDirectory(g_app.gameDirectory);
        CommonAssetsLoad(SettingsDirectory());
        SettingsLoad();
        HiddenKeyEffectsInstall();
        g_flowState = kFlowDemoGame;
        FlowStep();
        CommonAssetsFree();
    });
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    ASSERT_TRUE(h.Finished()) << h.FatalMessage() << " (stage " << stage << ")";
    EXPECT_GE(stage, 10) << "every step was reached";
    EXPECT_NE(ruleSet, -1);
    EXPECT_TRUE(bigWindsDealt) << "the row clicked gave seat 0 its pattern (rules " << ruleSet << ")";
    EXPECT_TRUE(dealtKept);
    EXPECT_TRUE(takenFromWall) << "tile " << picked;
    EXPECT_TRUE(reachedSeat0) << "tile " << picked;
    EXPECT_EQ(DealScreenShowing(), DealScreen::kNone);
}

// A script of steps, each taken when its screen shows, a few passes apart.
struct ScreenScript {
    struct Step {
        DealScreen when;
        std::function<void()> act;
    };
    std::vector<Step> steps;
    size_t next = 0;
    int wait = 0;
    void Pass() {
        if (wait > 0) {
            --wait;
            return;
        }
        if (next < steps.size() && DealScreenShowing() == steps[next].when) {
            steps[next++].act();
            wait = 4;
        }
    }
};

bool g_stillInPlay = true;
bool StillInPlay() { return g_stillInPlay; }

TEST(DealScreens, TheScreensAnswerWhatWasClickedAndGiveBackWhatTheyShowed) {
    harness::ScreenHarness h;
    h.SetPassLimit(20000);
    ScreenScript script;
    const Tile exhausted = MakeTile(0, 0), wanted = MakeTile(1, 4);
    using S = DealScreen;
    // Menu 1: a click beside the rows changes nothing; the last row leaves.
    script.steps.push_back({S::kPatternMenu, [&] { h.Click(ds::kMenuX + ds::kMenuWidth + 40, ds::kMenuY + 5); }});
    script.steps.push_back({S::kPatternMenu, [&] { h.Click(RowPoint(DealMenuRowCount() - 1)); }});
    // Menu 2: a pattern row.
    script.steps.push_back({S::kPatternMenu, [&] { h.Click(RowPoint(MenuRowOf(DealPattern::BigWinds))); }});
    // Picker 1: a dimmed kind cannot be picked; a click on no tile answers none.
    script.steps.push_back({S::kTilePicker, [&] { h.Move(TilePoint(exhausted).x, TilePoint(exhausted).y); }});
    script.steps.push_back({S::kTilePicker, [&] {
                                h.Keep("picker_dimmed");
                                h.Click(TilePoint(exhausted));
                            }});
    script.steps.push_back({S::kTilePicker, [&] { h.Click(20, 20); }});
    // Picker 2: a kind with copies left.
    script.steps.push_back({S::kTilePicker, [&] { h.Click(TilePoint(wanted)); }});
    // Menu 3 and picker 3: play ends while they wait (the flow leaves the table).
    script.steps.push_back({S::kPatternMenu, [&] { g_stillInPlay = false; }});
    script.steps.push_back({S::kTilePicker, [&] { g_stillInPlay = false; }});
    h.OnPass([&](uint64_t) { script.Pass(); });

    struct Results {
        int left = -1, arranged = -1, none = -1, tile = -1, menuAfterPlay = -1, pickerAfterPlay = -1;
        int menuPlayEnded = -1, pickerPlayEnded = -1, menuInMatch = -1, pickerInMatch = -1;
        bool arrangedAfterMenuEnded = true;
        int menuClosed = -1, pickerClosed = -1;
        bool fullWallAfterLeaving = false, seatEmptyAfterLeaving = false, bigWinds = false;
        int imagesBefore = -1, imagesAfter = -1, displaysBefore = -1, displaysAfter = -1;
        uint32_t arenaBefore = 0, arenaAfter = 0;
    } r;
    auto imagesInUse = [] {
        int n = 0;
        for (const MjImgSlot &s : g_mjImgs)
            n += s.used != 0;
        return n;
    };
    auto displaysInUse = [] {
        int n = 0;
        for (const Display &d : g_displays)
            n += d.state != kDisplayFree;
        return n;
    };

    h.Run([&] {
        g_play = PlayState{};
        g_play.ruleSet = kRuleHongKong;
        WallSetRule(kRuleHongKong);
        WallReset();
        TableViewOptions options;
        options.stillInPlay = StillInPlay;
        TableViewScreenInstall(options);
        View().SessionOpen();
        r.imagesBefore = imagesInUse();
        r.displaysBefore = displaysInUse();
        r.arenaBefore = MemoryUsed();

        const int fullWall = WallTotal();
        WallDealSeat(0);
        r.left = DealPatternMenu();
        r.fullWallAfterLeaving = WallTotal() == fullWall;
        r.seatEmptyAfterLeaving = HandCount(0, kNoTile) == kHandSlots;
        r.arranged = DealPatternMenu();
        r.bigWinds = HoldsEveryWindPong();

        WallGetSuit(0).remaining[0] = 0; // every 1 of characters is out
        r.none = DealTilePicker();
        r.tile = DealTilePicker();
        r.imagesAfter = imagesInUse();
        r.displaysAfter = displaysInUse();
        r.arenaAfter = MemoryUsed();

        r.menuPlayEnded = DealPatternMenu(); // the script ends play while it waits
        r.arrangedAfterMenuEnded = HandCount(0, kNoTile) != kHandSlots;
        g_stillInPlay = true;
        r.pickerPlayEnded = DealTilePicker();
        // Play has ended again: the screens no longer open.
        r.menuAfterPlay = DealPatternMenu();
        r.pickerAfterPlay = DealTilePicker();
        g_stillInPlay = true;
        // In a network match they do not open either.
        g_play.netKind = kNetLan;
        r.menuInMatch = DealPatternMenu();
        r.pickerInMatch = DealTilePicker();
        g_play.netKind = kNetNone;

        // Once the session has closed there is no test screen at all.
        View().SessionClose();
        TableViewScreenRemove();
        r.menuClosed = DealPatternMenu();
        r.pickerClosed = DealTilePicker();
    });
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    ASSERT_TRUE(h.Finished()) << h.FatalMessage();
    EXPECT_EQ(script.next, script.steps.size()) << "every scripted click was made on its screen";

    EXPECT_EQ(r.left, 4) << "the last row leaves";
    EXPECT_TRUE(r.fullWallAfterLeaving);
    EXPECT_TRUE(r.seatEmptyAfterLeaving);
    EXPECT_EQ(r.arranged, 0);
    EXPECT_TRUE(r.bigWinds);
    EXPECT_EQ(r.none, -1);
    EXPECT_EQ(r.tile, wanted);
    EXPECT_EQ(r.menuPlayEnded, 4) << "the menu ends unanswered when play ends";
    EXPECT_FALSE(r.arrangedAfterMenuEnded) << "and seat 0 gets no pattern";
    EXPECT_EQ(r.pickerPlayEnded, -1);
    EXPECT_EQ(r.menuAfterPlay, 4);
    EXPECT_EQ(r.pickerAfterPlay, -1);
    EXPECT_EQ(r.menuInMatch, 4);
    EXPECT_EQ(r.pickerInMatch, -1);
    EXPECT_EQ(r.menuClosed, 4);
    EXPECT_EQ(r.pickerClosed, -1);
    EXPECT_EQ(r.imagesAfter, r.imagesBefore) << "the picker's tile images were freed";
    EXPECT_EQ(r.displaysAfter, r.displaysBefore) << "every display was given back";
    EXPECT_EQ(r.arenaAfter, r.arenaBefore) << "the menu's texts were given back";
}

} // namespace
