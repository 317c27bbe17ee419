// The human turn controls and the in-play menu in the running program. A player made of clicks plays
// whole seeded single games: each discard, claim, kong, ready and win is a click at the layout's place,
// chosen from the game state (the lit buttons, the hint's tiles, the tiles whose discard leaves the hand
// waiting), and every won hand's result panel and the final ranking are clicked away
// (click_player_support.h). The menu's pages are opened by hovering their items; a game saved into a
// slot, left, and resumed through the main flow continues from the same record; a save that cannot be
// written keeps the slot's earlier bytes and says so on the banner. Frames are kept in
// <build>/walkthrough/<test name>/.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/frame_step.h"
#include "frontend/common_assets.h"
#include "frontend/flow_state.h"
#include "frontend/main_flow.h"
#include "frontend/settings.h"
#include "frontend/settings_file.h"
#include "frontend/single_game_play.h"
#include "mahjong/core/hand_ops.h"
#include "mahjong/core/hand_tests.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/random.h"
#include "mahjong/core/save_slot.h"
#include "mahjong/core/table_view.h"
#include "mahjong/play_menu.h"
#include "mahjong/player_controls.h"
#include "mahjong/result_panel.h"
#include "mahjong/table_screen.h"
#include "resources/layout.h"
#include "tests/harness/screen_harness.h"

#include "click_player_support.h"

namespace {

namespace fs = std::filesystem;
namespace le = layout::effect;
using walk::ClickLeave;
using walk::ClickPlayer;
using walk::ClickSlot;
using walk::MenuPageOpen;
using walk::QuickSettings;
namespace pm = layout::play_menu;

struct GameRun {
    int result = -1;
    int32_t money[4] = {};
    int gameOver = 0;
};

void PlayWholeGame(int ruleSet, uint32_t seed) {
    harness::ScreenHarness h;
    h.SetPassLimit(900000);
    ClickPlayer player(h);
    bool hintAsked = false, hintKept = false, panelKept = false, rankingKept = false;
    int humanTurnsSeen = 0, panels = 0;
    uint64_t hintShownAt = 0;
    ResultStage lastStage = ResultStage::kNone;
    ControlWait last = ControlWait::kNone;
    // What seat 0's clicks made happen at the table: melds of each kind, a declared ready hand, a win.
    bool chowMade = false, pongMade = false, kongMade = false, readyMade = false, wonBySeat0 = false;
    int readyTurnsAsked = 0, readyDiscards = 0, riverWhenReady = 255;
    h.OnPass([&](uint64_t pass) {
        for (Meld m : g_seats[0].melds) {
            if (m == kNoMeld) continue;
            chowMade |= MeldKind(m) == kMeldChow;
            pongMade |= MeldKind(m) == kMeldPong;
            kongMade |= MeldKind(m) == kMeldKong || MeldKind(m) == kMeldConcealedKong;
        }
        readyMade |= g_seats[0].ready != 0;
        // A ready hand's turns go without input unless the drawn tile wins.
        if (g_seats[0].ready != 0) {
            if (PlayerControlsWaiting() == ControlWait::kTurn && g_seats[0].claimButtons[kButtonWin] == 0)
                ++readyTurnsAsked;
            if (g_seats[0].riverCount > riverWhenReady) ++readyDiscards;
            riverWhenReady = g_seats[0].riverCount;
        } else {
            riverWhenReady = 255;
        }
        // Every won hand's result panel waits for a click, and so does the final ranking.
        const ResultStage stage = ResultStageNow();
        wonBySeat0 |= stage == ResultStage::kListing && g_play.handResult == 1;
        if (stage == ResultStage::kWaiting && lastStage != ResultStage::kWaiting) {
            ++panels;
            if (!panelKept) panelKept = h.Keep("result_panel");
        }
        if (stage == ResultStage::kRanking && !rankingKept) rankingKept = h.Keep("ranking");
        lastStage = stage;
        if (walk::ResultScreensStep(h, pass)) return;
        const ControlWait w = PlayerControlsWaiting();
        if (w == ControlWait::kTurn && last != ControlWait::kTurn) ++humanTurnsSeen;
        last = w;
        // On the third turn the hint is switched on from the menu; the next turn shows it.
        if (humanTurnsSeen == 3 && !hintAsked && w == ControlWait::kTurn) {
            if (MenuPageOpen(h, 3)) {
                const layout::Box page = PlayMenuPageBox();
                h.Click(page.x + pm::kOptionAnchor.x - pm::kOnOffWidth / 2, page.y + pm::kOptionAnchor.y);
                hintAsked = true;
            }
            return;
        }
        if (hintAsked && !hintKept && humanTurnsSeen >= 4 && w == ControlWait::kTurn && g_play.hintOption == 1) {
            if (hintShownAt == 0) hintShownAt = pass;
            if (pass >= hintShownAt + 10) {
                h.Keep("hint");
                hintKept = true;
            }
            return;
        }
        player.Step(pass);
    });
    GameRun run;
    h.Run([&] {
        QuickSettings(ruleSet);
        RandomSeed(seed);
        run.result = SingleGamePlay();
        run.gameOver = g_play.gameOver;
        for (int s = 0; s < 4; ++s)
            run.money[s] = g_seats[s].money;
        CommonAssetsFree();
    });
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    ASSERT_TRUE(h.Finished()) << h.FatalMessage();
    EXPECT_EQ(run.result, 1) << "the game ran to its end";
    EXPECT_GT(player.discards, 10);
    EXPECT_GT(player.rightDiscards, 0);
    EXPECT_GT(player.passes, 0);
    EXPECT_GT(player.readies + player.wins + player.kongs, 0) << "no ready, win or kong button was ever clicked";
    // Each kind of claim the player set out to make was made at the table.
    EXPECT_GT(player.chows, 0);
    EXPECT_TRUE(chowMade) << "a chow clicked made a chow";
    EXPECT_EQ(pongMade, player.pongs > 0) << "a pong clicked made a pong";
    EXPECT_EQ(kongMade, player.kongs > 0) << "a kong clicked made a kong";
    EXPECT_EQ(wonBySeat0, player.wins > 0) << "a win clicked won the hand";
    EXPECT_EQ(readyMade, player.readies > 0) << "the ready mark declared the hand ready";
    EXPECT_EQ(readyTurnsAsked, 0) << "a ready hand's turn asked for input without a win";
    if (readyMade) {
        EXPECT_GT(readyDiscards, 0) << "a ready hand let its drawn tiles go by itself";
    }
    EXPECT_TRUE(hintKept);
    EXPECT_TRUE(player.claimKept);
    EXPECT_GT(panels, 0) << "no won hand's result panel was clicked away";
    EXPECT_TRUE(rankingKept) << "the final ranking";
    std::printf("rules %d: %d passes, %d hand results, %d human turns, discards %d (right %d), claims %d (passed %d, "
                "chows %d, chow choices %d), "
                "kongs %d (choices %d), ready %d, wins %d\n",
                ruleSet, static_cast<int>(h.Passes()), panels, humanTurnsSeen, player.discards, player.rightDiscards,
                player.claims, player.passes, player.chows, player.chowChoices, player.kongs, player.kongChoices,
                player.readies, player.wins);
    for (const char *name : {"claim_choice", "hint", "result_panel", "ranking"})
        EXPECT_TRUE(fs::exists(h.FrameDirectory() + name + ".png")) << name;
}

TEST(PlayerControls, AWholeTaiwanGameIsPlayedWithClicks) { PlayWholeGame(kRuleTaiwan, 11); }

TEST(PlayerControls, AWholeHongKongGameIsPlayedWithClicks) { PlayWholeGame(kRuleHongKong, 12); }

// Lets every discard go that the player is asked about, and clicks a won hand's result panel away; true
// while a claim is asked or a result screen shows.
bool PassClaims(harness::ScreenHarness &h, uint64_t pass) {
    if (walk::ResultScreensStep(h, pass)) return true;
    if (PlayerControlsWaiting() != ControlWait::kClaim) return false;
    if (pass % 16 == 0) h.Click(le::kPassBox.Centre());
    return true;
}

// What the table holds at one moment, to compare a resumed game with the one saved.
std::string TableRecord() {
    std::string r;
    char line[64];
    std::snprintf(line, sizeof line, "left %d dealer %d round %d seat %d\n", g_play.tilesLeft, g_play.dealer,
                  g_play.round, g_play.currentSeat);
    r += line;
    for (const Seat &s : g_seats) {
        std::snprintf(line, sizeof line, "money %d river %d hand", s.money, s.riverCount);
        r += line;
        for (Tile t : s.hand) {
            std::snprintf(line, sizeof line, " %d", t);
            r += line;
        }
        r += "\n";
    }
    return r;
}

TEST(PlayerControls, TheMenuSavesLeavesAndTheSlotResumesTheSameTable) {
    harness::ScreenHarness h;
    h.SetPassLimit(200000);
    enum Phase { kPages, kSave, kLeave, kResumed, kLeaveAgain, kDone } phase = kPages;
    int page = 0;
    bool secondGame = false;
    std::string saved, resumed;
    std::vector<uint8_t> slotAfterSave;
    int turns = 0;
    uint64_t turnSince = 0;
    int musicBefore = -1, musicAfter = -1;
    h.OnPass([&](uint64_t pass) {
        if (PassClaims(h, pass)) return;
        const bool turn = PlayerControlsWaiting() == ControlWait::kTurn;
        if (!turn) {
            turnSince = 0;
            return;
        }
        if (turnSince == 0) {
            turnSince = pass;
            ++turns;
        }
        if (pass < turnSince + 12 || pass % 4 != 0) return;
        switch (phase) {
        case kPages:
            // Each page opens by hovering its item (the folded menu unfolded first); every page is kept.
            if (!MenuPageOpen(h, page)) return;
            h.Keep("menu_page_" + std::to_string(page));
            if (page == 4) {
                // The music slider at level 3, live.
                const layout::Box box = PlayMenuPageBox();
                musicBefore = g_settings.musicVolume;
                h.Click(box.x + pm::kSliderX + 2 + 3 * pm::kSliderStep + 4, box.y + pm::kSliderY[0]);
            }
            if (++page == 6) phase = kSave;
            return;
        case kSave:
            if (musicAfter < 0) musicAfter = g_settings.musicVolume;
            if (!MenuPageOpen(h, 0)) return;
            saved = TableRecord();
            ClickSlot(h, 2);
            phase = kLeave;
            return;
        case kLeave:
            if (g_play.saveRequested != 0) return;
            if (slotAfterSave.empty())
                slotAfterSave.assign(g_settings.saveSlot[2].bytes, g_settings.saveSlot[2].bytes + kSaveSlotBytes);
            // Saving folded the bar away: the handle brings it back.
            if (!MenuPageOpen(h, 5)) return;
            ClickLeave(h);
            phase = kResumed;
            return;
        case kResumed:
            if (!secondGame) return;
            resumed = TableRecord();
            phase = kLeaveAgain;
            return;
        case kLeaveAgain:
            if (!MenuPageOpen(h, 5)) return;
            ClickLeave(h);
            phase = kDone;
            return;
        default:
            return;
        }
    });
    int flowAfterFirst = -1, flowAfterResume = -1;
    h.Run([&] {
        QuickSettings(kRuleTaiwan);
        RandomSeed(5);
        g_flowState = kFlowSingleGame;
        FlowStep(); // the game, until the menu leaves it
        flowAfterFirst = g_flowState;
        g_play.slotIndex = 2;
        g_flowState = kFlowResume;
        FlowStep(); // the resume picks the slot's mode
        secondGame = true;
        FlowStep(); // the resumed game
        flowAfterResume = g_flowState;
        CommonAssetsFree();
    });
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    ASSERT_TRUE(h.Finished()) << h.FatalMessage();
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(fs::exists(h.FrameDirectory() + "menu_page_" + std::to_string(i) + ".png")) << i;
    EXPECT_EQ(musicAfter, 3) << "the options page changed the music volume at once (was " << musicBefore << ")";
    EXPECT_EQ(flowAfterFirst, kFlowMainMenu);
    ASSERT_FALSE(slotAfterSave.empty());
    EXPECT_TRUE(SaveSlotUsed(slotAfterSave.data()));
    EXPECT_EQ(SaveSlotValidate(slotAfterSave.data()), nullptr);

    // The slot's label: month, the separator, day and the mode's symbol; a time past 2038 is still a
    // date; a slot that fails the check, or an unused one, has an empty label.
    struct LabelCase {
        const char *what;
        int offset;
        uint32_t value;
        bool shown;
    };
    const LabelCase labels[] = {
        {"as saved", -1, 0, true},
        {"saved in 2100 (past the signed limit)", slot_offset::kTime, 4102444800u + 86400u * 40, true},
        {"the largest time", slot_offset::kTime, 0xFFFFFFFFu, true},
        {"a mode out of range", slot_offset::kMode, 9, false},
        {"a hand that cannot be", slot_offset::kTilesLeft, 900, false},
        {"unused", slot_offset::kUsed, 0, false},
    };
    for (const LabelCase &c : labels) {
        std::vector<uint8_t> slot = slotAfterSave;
        if (c.offset >= 0) std::memcpy(slot.data() + c.offset, &c.value, 4);
        char text[16];
        EXPECT_EQ(SlotLabelText(slot.data(), text), c.shown) << c.what;
        if (!c.shown) {
            EXPECT_STREQ(text, "") << c.what;
            continue;
        }
        ASSERT_EQ(std::strlen(text), 6u) << c.what << ": " << text;
        EXPECT_EQ(text[2], 'a') << text;
        EXPECT_EQ(text[5], 'b') << "a single game at venue 0: " << text;
        const int month = (text[0] - '0') * 10 + (text[1] - '0'), day = (text[3] - '0') * 10 + (text[4] - '0');
        EXPECT_TRUE(month >= 1 && month <= 12 && day >= 1 && day <= 31) << text;
    }
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(resumed, saved) << "the resumed table is the one saved";
    EXPECT_EQ(phase, kDone);
    EXPECT_EQ(flowAfterResume, kFlowMainMenu);
}

TEST(PlayerControls, ASaveThatCannotBeWrittenKeepsTheSlotAndSaysSo) {
    harness::ScreenHarness h;
    h.SetPassLimit(200000);
    int saves = 0;
    std::vector<uint8_t> first, afterFailed;
    bool bannerSeen = false, bannerKept = false, stripDark = false;
    int lightInk = 0;
    uint64_t turnSince = 0;
    bool left = false, discardNext = false;
    h.OnPass([&](uint64_t pass) {
        if (BannerState() != 0) {
            bannerSeen = true;
            if (BannerState() == 2 && !bannerKept) {
                h.Keep("banner");
                bannerKept = true;
                // What the frame shows: the dark strip at the box's margin, light letters inside it.
                const layout::Box box = BannerBox();
                const uint32_t *frame = h.LastFrame();
                auto channel = [&](int x, int y, int shift) {
                    return static_cast<int>(frame[y * 800 + x] >> shift & 0xFF);
                };
                stripDark = channel(box.x + 2, box.y + 2, 16) < 60 && channel(box.x + 2, box.y + 2, 0) < 90;
                for (int y = box.y; y < box.y + box.height; ++y)
                    for (int x = box.x; x < box.x + box.width; ++x)
                        lightInk += channel(x, y, 16) > 200 && channel(x, y, 8) > 200 && channel(x, y, 0) > 200;
            }
        }
        if (PassClaims(h, pass)) return;
        const bool turn = PlayerControlsWaiting() == ControlWait::kTurn;
        if (!turn) {
            turnSince = 0;
            return;
        }
        if (turnSince == 0) turnSince = pass;
        if (pass < turnSince + 12 || pass % 4 != 0 || g_play.saveRequested != 0) return;
        if (discardNext) {
            // The turn after a save goes on: the right button lets the drawn tile go.
            h.Click(400, 300, true);
            discardNext = false;
            turnSince = pass + 40;
            return;
        }
        if (saves == 1 && first.empty()) {
            first.assign(g_settings.saveSlot[1].bytes, g_settings.saveSlot[1].bytes + kSaveSlotBytes);
            // The settings file becomes a folder: the next write cannot replace it.
            fs::remove(SettingsFilePath());
            fs::create_directory(SettingsFilePath());
        }
        if (saves == 2) {
            if (afterFailed.empty())
                afterFailed.assign(g_settings.saveSlot[1].bytes, g_settings.saveSlot[1].bytes + kSaveSlotBytes);
            if (!bannerKept || left) return;
            if (MenuPageOpen(h, 5)) {
                ClickLeave(h);
                left = true;
            }
            return;
        }
        if (!MenuPageOpen(h, 0)) return;
        ClickSlot(h, 1);
        ++saves;
        discardNext = true;
        turnSince = pass + 40;
    });
    h.Run([&] {
        QuickSettings(kRuleHongKong);
        RandomSeed(9);
        SingleGamePlay();
        CommonAssetsFree();
    });
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    ASSERT_TRUE(h.Finished()) << h.FatalMessage();
    ASSERT_EQ(saves, 2);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(SaveSlotUsed(first.data()));
    EXPECT_EQ(afterFailed, first) << "the failed save left the slot as it was";
    EXPECT_TRUE(bannerSeen);
    EXPECT_TRUE(fs::exists(h.FrameDirectory() + "banner.png"));
    EXPECT_TRUE(stripDark) << "the banner's strip is dark";
    EXPECT_GT(lightInk, 40) << "its letters are light";
}

} // namespace

namespace {

// A game saved into slot 3 from the save page goes on; a few turns later the load page's slot 3 is
// clicked: play ends toward the resume of that slot (not by setting the flow state), and the main flow
// brings back the table as it was saved.
TEST(PlayerControls, TheLoadPageResumesTheClickedSlot) {
    harness::ScreenHarness h;
    h.SetPassLimit(200000);
    enum Phase { kSave, kPlayOn, kLoad, kResumed, kLeave, kDone } phase = kSave;
    std::string saved, resumed;
    int turnsAfterSave = 0;
    uint64_t turnSince = 0;
    bool secondGame = false;
    h.OnPass([&](uint64_t pass) {
        if (PassClaims(h, pass)) return;
        if (PlayerControlsWaiting() != ControlWait::kTurn) {
            turnSince = 0;
            return;
        }
        if (turnSince == 0) {
            turnSince = pass;
            if (phase == kPlayOn) ++turnsAfterSave;
        }
        if (pass < turnSince + 12 || pass % 4 != 0 || g_play.saveRequested != 0) return;
        switch (phase) {
        case kSave:
            if (!MenuPageOpen(h, 0)) return;
            saved = TableRecord();
            ClickSlot(h, 3);
            phase = kPlayOn;
            return;
        case kPlayOn:
            if (turnsAfterSave < 3) {
                h.Click(400, 300, true); // the drawn tile goes
                turnSince = pass + 40;
                return;
            }
            phase = kLoad;
            return;
        case kLoad:
            if (!MenuPageOpen(h, 1)) return;
            h.Keep("load_page");
            ClickSlot(h, 3);
            phase = kResumed;
            return;
        case kResumed:
            if (!secondGame) return;
            resumed = TableRecord();
            phase = kLeave;
            return;
        case kLeave:
            if (!MenuPageOpen(h, 5)) return;
            ClickLeave(h);
            phase = kDone;
            return;
        default:
            return;
        }
    });
    int flowAfterLoad = -1, slotAfterLoad = -1, resumeFlagAfterLoad = -1;
    h.Run([&] {
        QuickSettings(kRuleTaiwan);
        RandomSeed(21);
        g_flowState = kFlowSingleGame;
        FlowStep(); // the game, until the load page ends it
        flowAfterLoad = g_flowState;
        slotAfterLoad = g_play.slotIndex;
        resumeFlagAfterLoad = g_play.resumeFlag;
        if (g_flowState == kFlowResume) {
            FlowStep(); // the resume picks the slot's mode
            secondGame = true;
            FlowStep(); // the resumed game
        }
        CommonAssetsFree();
    });
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    ASSERT_TRUE(h.Finished()) << h.FatalMessage();
    EXPECT_EQ(flowAfterLoad, kFlowResume) << "the load page's click resumes a slot";
    EXPECT_EQ(slotAfterLoad, 3);
    EXPECT_EQ(resumeFlagAfterLoad, 1);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(resumed, saved) << "the resumed table is the one saved into the slot clicked";
    EXPECT_EQ(phase, kDone);
}

} // namespace

namespace {

// The choice among two kongs, as the kong button asks for it during a turn: the hand holds four of two
// kinds; hovering a candidate's tile raises every tile of that kind, and the click takes that kind.
TEST(PlayerControls, TheKongChoiceTakesTheKindClicked) {
    harness::ScreenHarness h;
    h.SetPassLimit(200000);
    Tile first = kNoTile, second = kNoTile; // two kinds the rest of the hand does not hold
    bool inChoice = false, done = false, left = false, kept = false;
    int candidates = 0, hovered = 0;
    Tile chosen = kNoTile;
    bool secondRaised = false, firstStill = false;
    uint64_t since = 0;
    h.OnPass([&](uint64_t pass) {
        if (inChoice) {
            if (PlayerControlsWaiting() != ControlWait::kKongChoice) return;
            if (since == 0) since = pass;
            if (pass < since + 6) return;
            const int slot = walk::SlotHolding(second);
            if (hovered == 0) {
                h.Move(walk::SlotPoint(slot).x, walk::SlotPoint(slot).y);
                hovered = 1;
                return;
            }
            if (pass < since + 40) return; // the kind's tiles glide up
            if (!kept) {
                kept = h.Keep("kong_choice");
                // Every tile of the hovered kind stands higher than every tile of the other kind.
                int secondTop = 600, firstTop = 0;
                for (int s = 0; s < kHandSlots; ++s) {
                    const int32_t d = g_tableScreen.seats[0].handSprites[s];
                    if (d <= 0 || g_seats[0].hand[s] == kNoTile) continue;
                    int x = 0, y = 0;
                    DisplayGetXY(d - 1, &x, &y);
                    if ((g_seats[0].hand[s] & 0xFF) == second) secondTop = std::min(secondTop, y);
                    if ((g_seats[0].hand[s] & 0xFF) == first) firstTop = std::max(firstTop, y);
                }
                secondRaised = secondTop < firstTop;
                firstStill = firstTop > 0;
                return;
            }
            h.Click(walk::SlotPoint(slot));
            return;
        }
        if (PassClaims(h, pass)) return;
        if (PlayerControlsWaiting() != ControlWait::kTurn) return;
        if (!done) {
            // Four of each kind in the hand, drawn anew; the choice runs as the kong button runs it.
            Seat &s = g_seats[0];
            const Seat before = s;
            for (int suit = 0; suit < 3 && second == kNoTile; ++suit)
                for (int rank = 0; rank < 9 && second == kNoTile; ++rank) {
                    const Tile kind = MakeTile(suit, rank);
                    bool held = false;
                    for (int i = 8; i < kHandSlots; ++i)
                        held |= s.hand[i] != kNoTile && (s.hand[i] & 0xFF) == kind;
                    if (held) continue;
                    (first == kNoTile ? first : second) = kind;
                }
            for (int i = 0; i < 8; ++i)
                s.hand[i] = i < 4 ? first : second;
            HandSort(s.hand, nullptr);
            View().HandChanged(0);
            candidates = HandKongCandidates(0);
            inChoice = true;
            chosen = PlayerKongChoice(0, candidates);
            inChoice = false;
            done = true;
            s = before;
            View().HandChanged(0);
            return;
        }
        if (!left) {
            if (!MenuPageOpen(h, 5)) return;
            ClickLeave(h);
            left = true;
        }
    });
    h.Run([&] {
        QuickSettings(kRuleTaiwan);
        RandomSeed(4);
        SingleGamePlay();
        CommonAssetsFree();
    });
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    ASSERT_TRUE(h.Finished()) << h.FatalMessage();
    ASSERT_TRUE(done);
    EXPECT_GE(candidates, 2);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(firstStill);
    EXPECT_TRUE(secondRaised) << "the hovered kind's tiles rose";
    EXPECT_EQ(chosen & 0xFF, second) << "the kind clicked";
}

} // namespace
