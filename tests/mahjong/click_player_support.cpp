/*
 * Turns the human seat's game state into pointer input through the screen harness. Hand-slot
 * points come from scanning the hand row, and menu and result-screen points come from layout
 * constants. ClickPlayer::Step keeps the kind of control currently waiting, the pass it began and
 * the earliest pass for the next answer. It then hands off to Turn, Claim or the kong and chow
 * choices. A chow choice takes two calls, a move and then a click, tracked by pointed_, and public
 * counters record each kind of answer for the tests.
 */
#include "click_player_support.h"

#include "engine/app_shell.h"
#include "frontend/common_assets.h"
#include "frontend/settings.h"
#include "frontend/settings_file.h"
#include "mahjong/core/hand_tests.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/player_choices.h"
#include "mahjong/play_menu.h"
#include "mahjong/result_panel.h"
#include "resources/result_layout.h"

namespace walk {

namespace le = layout::effect;
namespace pm = layout::play_menu;

namespace {
// The y at which the hand row is probed for slots.
constexpr int kHandRowY = 517;
// The result screens are clicked this often while they wait.
constexpr uint64_t kResultClickEvery = 30;
} // namespace

layout::Point SlotPoint(int slot) {
    // Scans the whole 800-pixel row and keeps the first and last x that map to the slot. A slot
    // spanning x 100..139 gives x 119. If no x maps to it, both stay -1.
    int first = -1, last = -1;
    for (int x = 0; x < 800; ++x)
        if (HandSlotAt(x, kHandRowY) == slot) {
            if (first < 0) first = x;
            last = x;
        }
    return {(first + last) / 2, kHandRowY};
}

int SlotHolding(Tile tile) {
    const Seat &s = g_seats[0];
    // Only the low byte is compared, so any copy of the same kind matches. The drawn slot is tried
    // before the dealt slots.
    if (s.hand[kDrawnSlot] != kNoTile && (s.hand[kDrawnSlot] & 0xFF) == (tile & 0xFF)) return kDrawnSlot;
    for (int i = 0; i < kHandSlots; ++i)
        if (s.hand[i] != kNoTile && (s.hand[i] & 0xFF) == (tile & 0xFF)) return i;
    return -1;
}

// The middle of menu item i's band.
layout::Point ItemPoint(int item) {
    const layout::Point p = PlayMenuPoint();
    return {p.x, p.y + pm::kBarHeight + item * pm::kItemBand + pm::kItemBand / 2};
}

bool MenuPageOpen(harness::ScreenHarness &h, int item) {
    const int state = PlayMenuState();
    // Page states follow kPageSave in item order, so adding the item selects its page.
    if (state == play_menu_state::kPageSave + item) return true;
    if (state == play_menu_state::kFolded) {
        const layout::Point p = PlayMenuPoint();
        // A folded bar is unfolded by its handle; a later call then hovers the item.
        h.Click(p.x + pm::kHandleAt.x + pm::kHandleSize / 2, p.y + pm::kHandleAt.y + pm::kHandleSize / 2);
    } else if (state < play_menu_state::kMoveToPlace || state > play_menu_state::kFolding) { // not moving
        h.Move(ItemPoint(item).x, ItemPoint(item).y);
    }
    return false;
}

void ClickSlot(harness::ScreenHarness &h, int k) {
    const layout::Box box = PlayMenuPageBox();
    // The +10 puts the click just below the slot row's top edge.
    h.Click(box.x + pm::kSlotFirst.x + pm::kSlotWidth / 2, box.y + pm::kSlotFirst.y + k * pm::kSlotPitch + 10);
}

void ClickLeave(harness::ScreenHarness &h) {
    const layout::Box box = PlayMenuPageBox();
    h.Click(box.x + pm::kLeaveItem.Centre().x, box.y + pm::kLeaveItem.Centre().y);
}

void QuickSettings(int ruleSet) {
    SettingsSetDirectory(g_app.gameDirectory);
    CommonAssetsLoad(SettingsDirectory());
    SettingsLoad();
    g_settings.ruleSet = ruleSet;
    g_settings.playSpeed = 9;
    g_settings.reactionVoice = 0;
    g_settings.callVoice = 0;
    g_play.hintOption = 0;
    g_play.autoPlayOption = 0;
    g_play.resumeFlag = 0;
    g_play.mode = SingleGameMode(0);
}

layout::Point ResultPanelPoint() { return layout::result_panel::kPanel.Centre(); }

layout::Point RankingPoint() {
    namespace lr = layout::result;
    return {lr::kLineX - lr::kSlideStep * lr::kSlideFrames + lr::kSlideStep, lr::kLineFirstY};
}

bool ResultScreensStep(harness::ScreenHarness &h, uint64_t pass) {
    switch (ResultStageNow()) {
    case ResultStage::kNone:
        return false;
    case ResultStage::kWaiting:
        // Clicks only every 30th pass. Returning true on the other passes still keeps the caller
        // idle.
        if (pass % kResultClickEvery == 0) h.Click(ResultPanelPoint());
        return true;
    case ResultStage::kRanking:
        if (pass % kResultClickEvery == 0) h.Click(RankingPoint());
        return true;
    // Other stages, such as the listing and count-up, also block input without being clicked.
    default:
        return true;
    }
}

bool ClickPlayer::Step(uint64_t pass) {
    const ControlWait w = PlayerControlsWaiting();
    // The start pass is reset whenever the waiting kind changes, so the 12-pass delay counts from
    // each new request.
    if (w != waited_) {
        waited_ = w;
        since_ = pass;
    }
    if (w == ControlWait::kNone) {
        // Clearing this between waits lets the ready button be clicked again at a later turn.
        readyClicked_ = false;
        return false;
    }
    // Give the controls time to show their buttons, and a kept frame time to be taken.
    if (pass < since_ + 12 || pass < next_) return false;
    // Answers come at most every 24 passes. A request at pass 100 is first answered at 112, and
    // the next answer comes no earlier than 136.
    next_ = pass + 24;
    switch (w) {
    case ControlWait::kTurn:
        Turn();
        break;
    case ControlWait::kClaim:
        Claim(pass);
        break;
    case ControlWait::kKongChoice: {
        // The kong candidates fill HandTileList. The first one is clicked where it lies, or the
        // drawn slot if no slot holds it.
        HandKongCandidates(0);
        const int slot = SlotHolding(HandTileList[0]);
        h_.Click(SlotPoint(slot >= 0 ? slot : kDrawnSlot));
        ++kongChoices;
        break;
    }
    case ControlWait::kChowChoice: {
        int partners[2] = {-1, -1};
        // Forms are tried in order 1, 2, 4. The first one allowed by chowMask whose partners are
        // found wins; if none is found, partners stay -1.
        for (int form : {1, 2, 4})
            if ((g_seats[0].chowMask & form) != 0 &&
                ChowPartnerSlots(g_seats[0].hand, g_play.lastDiscard, form, partners))
                break;
        // The pointer first rests on the form's first partner, which raises both partners.
        if (!pointed_) {
            h_.Move(SlotPoint(partners[0]).x, SlotPoint(partners[0]).y);
            pointed_ = true;
            break;
        }
        if (!chowKept_) h_.Keep("chow_choice");
        chowKept_ = true;
        pointed_ = false;
        h_.Click(SlotPoint(partners[0]));
        ++chowChoices;
        break;
    }
    default:
        break;
    }
    return true;
}

void ClickPlayer::Turn() {
    const Seat &s = g_seats[0];
    const uint8_t *lit = s.claimButtons;
    // Priority is win, then kong, then ready (once per wait), then a discard.
    if (lit[kButtonWin]) {
        h_.Click(le::kButtonBox[kButtonWin].Centre());
        ++wins;
        return;
    }
    if (lit[kButtonKong]) {
        h_.Click(le::kButtonBox[kButtonKong].Centre());
        ++kongs;
        return;
    }
    if (lit[kButtonReady] && !readyClicked_) {
        h_.Click(le::kButtonBox[kButtonReady].Centre());
        readyClicked_ = true;
        ++readies;
        return;
    }
    int slot = -1;
    // After ready, the ready discard is preferred; otherwise the first hint-marked slot that holds
    // a tile is used.
    if (readyClicked_ && HandReadyDiscard(0) > 0) slot = SlotHolding(HandTileList[0]);
    if (slot < 0) {
        bool marked[kHandSlots];
        HintSlots(0, marked);
        for (int i = 0; i < kHandSlots && slot < 0; ++i)
            if (marked[i] && s.hand[i] != kNoTile) slot = i;
    }
    ++discards;
    // The count is raised before this test, so discards 3, 6, 9 … of the drawn tile use the right
    // button, as does a turn with no slot chosen.
    if (slot < 0 || (slot == kDrawnSlot && discards % 3 == 0)) {
        // The right button lets the drawn tile go.
        h_.Click(400, 300, true);
        ++rightDiscards;
        return;
    }
    h_.Click(SlotPoint(slot));
}

void ClickPlayer::Claim(uint64_t pass) {
    const uint8_t *lit = g_seats[0].claimButtons;
    if (!claimKept) {
        h_.Keep("claim_choice");
        claimKept = true;
    }
    ++claims;
    // A win is always taken. Otherwise claims 3, 7, 11 … pass, by the pass button on even passes
    // and the right button on odd ones. Then kong, pong and chow are tried in turn, and passing is
    // the fallback.
    if (lit[kButtonWin]) {
        h_.Click(le::kButtonBox[kButtonWin].Centre());
        ++wins;
    } else if (claims % 4 == 3) {
        // Now and then the player lets the discard go: the pass button, or the right button.
        if (pass % 2 == 0)
            h_.Click(le::kPassBox.Centre());
        else
            h_.Click(400, 300, true);
        ++passes;
    } else if (lit[kButtonKong]) {
        h_.Click(le::kButtonBox[kButtonKong].Centre());
        ++kongs;
    } else if (lit[kButtonPong]) {
        h_.Click(le::kButtonBox[kButtonPong].Centre());
        ++pongs;
    } else if (lit[kButtonChow]) {
        h_.Click(le::kButtonBox[kButtonChow].Centre());
        ++chows;
    } else {
        h_.Click(le::kPassBox.Centre());
        ++passes;
    }
}

} // namespace walk
