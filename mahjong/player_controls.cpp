#include "mahjong/player_controls.h"

#include <algorithm>
#include <cstring>

#include "engine/action.h"
#include "engine/common_sound.h"
#include "engine/display.h"
#include "engine/input.h"
#include "engine/sound_manager.h"
#include "engine/sprite_effect.h"
#include "mahjong/core/computer_player.h"
#include "mahjong/core/hand_ops.h"
#include "mahjong/core/hand_tests.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/table_view.h"
#include "mahjong/play_menu.h"
#include "mahjong/table_layout.h"
#include "mahjong/table_screen.h"
#include "mahjong/table_sprites.h"
#include "mahjong/table_view_screen.h"
#include "resources/layout.h"

namespace {

namespace le = layout::effect;

constexpr int kButtonPriority = 9500;
constexpr int kEffectPriority = 9600;
constexpr int kHintPriority = 8100; // above every hand tile (8000 + at most 9)
constexpr int kCommonSoundHint = 1, kCommonSoundReady = 3, kCommonSoundChoice = 4;
constexpr int kCountdownTicks = 9, kCountdownFrames = 30;
constexpr layout::Point kCountdownAt = {740, 450};
constexpr int kRaiseDy = -20;
constexpr int kDimmedTileLevel = 110; // of 256: tiles that cannot be chosen are drawn this faint
constexpr int kPassLimit = 2000000;   // a control never outlives this many passes

class HumanDecider : public SeatDecider {
public:
    TurnChoice Turn(int seat) override { return PlayerTurn(seat); }
    ClaimChoice Claim(int seat, int discarder, Tile tile) override { return PlayerClaim(seat, discarder, tile); }
};
HumanDecider g_human;
int g_humanSeat = -1;
ControlWait g_waiting = ControlWait::kNone;

// Marks what a control waits for while it runs and puts back what was waited for before (a chow
// choice runs inside a claim).
class Waiting {
public:
    explicit Waiting(ControlWait what) : before_(g_waiting) { g_waiting = what; }
    ~Waiting() { Done(); }
    // The player's part is over (the looks may still end).
    void Done() {
        g_waiting = before_;
        before_ = g_waiting;
    }
    Waiting(const Waiting &) = delete;
    Waiting &operator=(const Waiting &) = delete;

private:
    ControlWait before_;
};

// The claim button row.
struct ButtonRow {
    int button[kClaimButtons] = {-1, -1, -1, -1, -1};
    int pass = -1;
    int marker[2] = {-1, -1};
    int hovered = -1;
    bool shown = false;
    bool lit[kClaimButtons] = {};
};
ButtonRow g_row;
int g_readyMark = -1;
int g_hint[kHandSlots] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int g_raised[kHandSlots] = {}; // the raise offset's x applied to each slot, 0 none; y is kRaiseDy

// The wait sweep.
struct Sweep {
    int seat = -1;
    int slot = 16;
    int direction = -1;
    int calls = 0;
    bool raised = false;
};
Sweep g_sweep;

int Group() { return g_tableArt.effectGroup; }

// One bottom hand tile's display, or -1.
int TileDisplay(int seat, int slot) {
    if (slot < 0 || slot >= kHandSlots) return -1;
    return g_tableScreen.seats[SeatMod(seat)].handSprites[slot] - 1;
}

void Raise(int seat, int slot, bool up) {
    const int d = TileDisplay(seat, slot);
    if (d < 0) return;
    const bool isUp = g_raised[slot] != 0;
    if (up == isUp) return;
    const int dx = RaiseDx(slot);
    if (up) {
        DisplayMoveXY(d, dx, kRaiseDy);
        g_raised[slot] = 1;
    } else {
        DisplayMoveXY(d, -dx, -kRaiseDy);
        g_raised[slot] = 0;
    }
}

void LowerAll(int seat) {
    for (int i = 0; i < kHandSlots; ++i)
        Raise(seat, i, false);
}

// A tile that cannot be chosen is drawn faint; the hand's redraw after the choice brings it back.
void TileDim(int seat, int slot, bool dim) {
    const int d = TileDisplay(seat, slot);
    if (d >= 0 && dim) DisplayHyaline(d, kDimmedTileLevel);
}

void HintMarksMake() {
    for (int slot = 0; slot < kHandSlots; ++slot) {
        GroupActionRelease(g_hint[slot]);
        const SlotMark m = HintMarkPlace(slot);
        g_hint[slot] = GroupActionShow(Group(), le::kHintHighlight, m.x, m.y, kHintPriority + m.layer, kEndLoop);
        if (g_hint[slot] >= 0) ActionShow(g_hint[slot], 0);
    }
}

void HintMarksHide() {
    for (int a : g_hint)
        if (a >= 0) ActionShow(a, 0);
}

void HintMarksFree() {
    for (int &a : g_hint)
        GroupActionRelease(a);
}

void CountdownBegin() {
    CountdownRule rule;
    rule.networkMatch = IsNetworkMatch() ? 1 : 0;
    rule.demoGame = g_play.demoFlag;
    rule.autoPlay = g_play.autoPlayOption;
    CountdownStart(kCountdownAt.x, kCountdownAt.y, kCountdownTicks, kCountdownFrames, rule);
}

void BannerFor(ControlBanner banner) {
    if (banner != ControlBanner::kNone) BannerShow(ControlBannerText(banner));
}

// A discard of `slot`, declaring ready with it when the ready mark is on and the hand then waits.
TurnChoice DiscardChoice(int seat, int slot, bool readyMark) {
    TurnChoice c;
    c.kind = TurnChoice::kDiscard;
    c.slot = slot;
    if (readyMark && !IsNetworkMatch()) {
        Tile after[kHandSlots];
        std::memcpy(after, g_seats[seat].hand, sizeof after);
        after[slot] = kNoTile;
        HandCompact(after);
        c.ready = HandWaits(seat, after) > 0;
    }
    return c;
}

int FirstHeldSlot(int seat) {
    const Seat &s = g_seats[seat];
    if (s.hand[kDrawnSlot] != kNoTile) return kDrawnSlot;
    for (int i = kHandSlots - 1; i >= 0; --i)
        if (s.hand[i] != kNoTile) return i;
    return kDrawnSlot;
}

// Waits a few frames for the released looks to end, without taking a click.
void LetLooksEnd(std::initializer_list<int> actions) {
    for (int frames = 0, passes = 0; frames < 12 && passes < 20000 && TableViewInPlay(); ++passes) {
        bool any = false;
        for (int a : actions)
            any |= GroupActionRunning(a);
        if (!any) break;
        frames += PlayTick();
    }
}

} // namespace

void ClaimButtonLight(int button, bool lit) {
    if (button < 0 || button >= kClaimButtons) return;
    g_row.lit[button] = lit;
    const int a = g_row.button[button];
    if (a >= 0) ActionHyaline(a, lit ? 256 : le::kDimLevel);
}

void ClaimButtonsShow(int seat, bool withPass) {
    const Seat &s = g_seats[SeatMod(seat)];
    bool any = false;
    for (uint8_t f : s.claimButtons)
        any |= f != 0;
    if (!any) return;
    for (int b = 0; b < kClaimButtons; ++b) {
        GroupActionRelease(g_row.button[b]);
        const layout::Box &box = le::kButtonBox[b];
        g_row.button[b] = GroupActionShow(Group(), le::kButtonLitFirst + b, box.x, box.y, kButtonPriority, kEndHold);
        ClaimButtonLight(b, s.claimButtons[b] != 0);
    }
    GroupActionRelease(g_row.pass);
    g_row.pass = GroupActionShow(Group(), le::kPassFrame, le::kPassBox.x, le::kPassBox.y, kButtonPriority, kEndHold);
    if (g_row.pass >= 0 && !withPass) ActionShow(g_row.pass, 0);
    for (int m = 0; m < 2; ++m) {
        GroupActionRelease(g_row.marker[m]);
        g_row.marker[m] = GroupActionShow(Group(), le::kHoverMarkerFirst + m, 0, 0, kButtonPriority + 1, kEndLoop);
        if (g_row.marker[m] >= 0) ActionShow(g_row.marker[m], 0);
    }
    g_row.hovered = -1;
    g_row.shown = true;
}

void ClaimButtonSelect(int seat, int button) {
    (void)seat;
    if (!g_row.shown || button < 0 || button >= kClaimButtons) return;
    CommonSoundPlay(kCommonSoundChoice);
    for (int b = 0; b < kClaimButtons; ++b) {
        const int a = g_row.button[b];
        if (a < 0) continue;
        if (b == button) {
            ActionChangeAction(a, Group(), le::kButtonPressedFirst + b);
            ActionEndType(a, kEndHold);
            ActionHyaline(a, 256);
        } else {
            ActionChangeAction(a, Group(), le::kButtonReleasedFirst + b);
            ActionEndType(a, kEndHide);
            ActionHyaline(a, g_row.lit[b] ? 256 : le::kDimLevel);
        }
    }
    GroupActionRelease(g_row.pass);
    for (int &m : g_row.marker)
        GroupActionRelease(m);
    const layout::Point c = le::kButtonBox[button].Centre();
    const int effect = GroupActionShow(Group(), button == kButtonWin ? le::kWinChoiceEffect : le::kChoiceEffect, c.x,
                                       c.y, kEffectPriority, kEndFree);
    (void)effect;
    g_row.hovered = -1;
}

int ClaimButtonsHit(int seat, int x, int y, bool select) {
    if (!g_row.shown) return kClaimHitNothing;
    for (int b = 0; b < kClaimButtons; ++b) {
        if (!le::kButtonBox[b].Contains(x, y)) continue;
        if (!g_row.lit[b] || g_row.button[b] < 0) break;
        const layout::Box &box = le::kButtonBox[b];
        if (g_row.marker[0] >= 0) {
            ActionSetXY(g_row.marker[0], box.x - 8, box.y + box.height / 2);
            ActionShow(g_row.marker[0], 1);
        }
        if (g_row.marker[1] >= 0) {
            ActionSetXY(g_row.marker[1], box.x + box.width + 8, box.y + box.height / 2);
            ActionShow(g_row.marker[1], 1);
        }
        g_row.hovered = b;
        if (select) ClaimButtonSelect(seat, b);
        return b;
    }
    for (int m : g_row.marker)
        if (m >= 0) ActionShow(m, 0);
    g_row.hovered = -1;
    const bool passShown = g_row.pass >= 0 && g_actions[g_row.pass].state == kActionActive;
    return passShown && le::kPassBox.Contains(x, y) ? kClaimHitPass : kClaimHitNothing;
}

void ClaimButtonsFree(int seat, bool withPass) {
    (void)seat;
    for (int b = 0; b < kClaimButtons; ++b) {
        const int a = g_row.button[b];
        if (a < 0 || g_actions[a].state == kActionFree) continue;
        const int number = ActionGetNo(a);
        if (number == le::kButtonLitFirst + b) {
            ActionChangeAction(a, Group(), le::kButtonReleasedFirst + b);
            ActionEndType(a, kEndHide);
        }
    }
    int closing = -1;
    if (withPass && g_row.pass >= 0 && g_actions[g_row.pass].state == kActionActive) {
        ActionChangeAction(g_row.pass, Group(), le::kPassFrameClosing);
        ActionEndType(g_row.pass, kEndHide);
        closing = g_row.pass;
    }
    for (int &m : g_row.marker)
        GroupActionRelease(m);
    LetLooksEnd({g_row.button[0], g_row.button[1], g_row.button[2], g_row.button[3], g_row.button[4], closing});
    for (int &a : g_row.button)
        GroupActionRelease(a);
    GroupActionRelease(g_row.pass);
    g_row.shown = false;
    g_row.hovered = -1;
}

void HintShow(int seat) {
    bool slots[kHandSlots];
    HintSlots(seat, slots);
    for (int slot = 0; slot < kHandSlots; ++slot)
        if (g_hint[slot] >= 0) ActionShow(g_hint[slot], slots[slot] && g_seats[seat].hand[slot] != kNoTile ? 1 : 0);
}

Tile PlayerKongChoice(int seat, int count) {
    Tile candidates[kHandTileListSize];
    count = std::clamp(count, 0, kHandTileListSize - 1);
    std::copy(HandTileList, HandTileList + count, candidates);
    if (count <= 0) return kNoTile;
    if (count == 1) return candidates[0];
    const Seat &s = g_seats[seat];
    auto candidateOf = [&](int slot) -> int {
        if (slot < 0 || s.hand[slot] == kNoTile) return -1;
        for (int i = 0; i < count; ++i)
            if ((s.hand[slot] & 0xFF) == (candidates[i] & 0xFF)) return i;
        return -1;
    };
    for (int slot = 0; slot < kHandSlots; ++slot)
        TileDim(seat, slot, candidateOf(slot) < 0);
    const Waiting waiting(ControlWait::kKongChoice);
    Tile chosen = kNoTile;
    int shown = -1;
    for (int passes = 0; passes < kPassLimit && chosen == kNoTile && TableViewInPlay(); ++passes) {
        PlayTick();
        const int x = MouseGetX(), y = MouseGetY();
        const int under = candidateOf(HandSlotAt(x, y));
        if (MouseMoved() && under != shown) {
            LowerAll(seat);
            shown = under;
            if (under >= 0)
                for (int slot = 0; slot < kHandSlots; ++slot)
                    if (candidateOf(slot) == under) Raise(seat, slot, true);
        }
        if (MouseLButtonDown(1) && under >= 0) chosen = candidates[under];
        MouseRButtonDown(1);
    }
    LowerAll(seat);
    View().HandChanged(seat);
    return chosen != kNoTile ? chosen : candidates[0];
}

int PlayerChowChoice(int seat, Tile tile) {
    Seat &s = g_seats[seat];
    const int mask = s.chowMask;
    int forms[3], partners[3][2], n = 0;
    for (int form : {1, 2, 4})
        if ((mask & form) != 0 && ChowPartnerSlots(s.hand, tile, form, partners[n])) forms[n++] = form;
    if (n < 2) return mask;
    for (int slot = 0; slot < kHandSlots; ++slot) {
        bool partner = false;
        for (int i = 0; i < n; ++i)
            partner |= partners[i][0] == slot || partners[i][1] == slot;
        TileDim(seat, slot, !partner);
    }
    auto formAt = [&](int x, int y) {
        if (y < 490 || y > 544) return -1;
        const int slot = HandSlotAt(x, y);
        for (int i = 0; i < n; ++i)
            if (partners[i][0] == slot) return i;
        for (int i = 0; i < n; ++i)
            if (partners[i][1] == slot) return i;
        return -1;
    };
    const Waiting waiting(ControlWait::kChowChoice);
    int chosen = -1, shown = -1;
    for (int passes = 0; passes < kPassLimit && chosen < 0 && TableViewInPlay(); ++passes) {
        PlayTick();
        const int x = MouseGetX(), y = MouseGetY();
        const int under = formAt(x, y);
        if (MouseMoved() && under != shown) {
            LowerAll(seat);
            shown = under;
            if (under >= 0) {
                Raise(seat, partners[under][0], true);
                Raise(seat, partners[under][1], true);
            }
        }
        if (MouseLButtonDown(1) && under >= 0) chosen = under;
        MouseRButtonDown(1);
    }
    LowerAll(seat);
    View().HandChanged(seat);
    s.chowMask = static_cast<uint8_t>(forms[chosen >= 0 ? chosen : 0]);
    return s.chowMask;
}

TurnChoice PlayerTurn(int seat) {
    seat = SeatMod(seat);
    Seat &s = g_seats[seat];
    std::memset(s.claimButtons, 0, sizeof s.claimButtons);
    if (g_play.autoPlayOption != 0) return AiTurnDecide(seat);
    const Tile drawn = s.hand[kDrawnSlot];
    const bool drew = s.lastStep == kStepDrew;
    if (s.ready != 0 && !(drew && drawn != kNoTile && s.afterKong == 0 && HandCanWin(seat, s.hand, drawn))) {
        // A ready hand lets its drawn tile go, or kongs it onto its pong.
        s.afterKong = 0;
        TurnChoice c;
        if (drawn != kNoTile && HandAddKongCheck(seat, drawn)) {
            c.kind = TurnChoice::kKongSelf;
            c.tile = drawn;
        } else {
            c.slot = FirstHeldSlot(seat);
        }
        return c;
    }
    const TurnButtons buttons = TurnButtonsDecide(seat);
    BannerFor(buttons.banner);
    if (drew) s.afterKong = 0;
    for (int b = 0; b < kClaimButtons; ++b)
        s.claimButtons[b] = buttons.lit[b];
    const bool winPossible = buttons.lit[kButtonWin] != 0;

    std::fill(std::begin(g_raised), std::end(g_raised), 0);
    HintMarksMake();
    int hintOption = g_play.hintOption;
    if (hintOption != 0) HintShow(seat);
    ClaimButtonsShow(seat, false);
    CountdownBegin();

    Waiting waiting(ControlWait::kTurn);
    bool readyMark = false;
    int raised = -1;
    bool done = false;
    TurnChoice choice;
    choice.slot = FirstHeldSlot(seat);
    auto discard = [&](int slot) {
        const int d = TileDisplay(seat, slot);
        int x = 0, y = 0;
        if (d >= 0) DisplayGetXY(d, &x, &y);
        GroupActionShow(Group(), le::kChoiceEffect, x + 20, y + 30, kEffectPriority, kEndFree, 0.5);
        choice = DiscardChoice(seat, slot, readyMark);
        done = true;
    };
    for (int passes = 0; passes < kPassLimit && !done && TableViewInPlay(); ++passes) {
        // The frame first: the in-play menu takes the presses that land on it.
        const int fired = PlayTick();
        if (!TableViewInPlay()) break;
        if (g_play.saveRequested != 0) {
            View().SaveGame();
            g_play.saveRequested = 0;
        }
        if (g_play.autoPlayOption != 0) {
            choice = AiTurnDecide(seat);
            break;
        }
        if (g_play.hintOption != hintOption) {
            hintOption = g_play.hintOption;
            if (hintOption != 0) {
                HintShow(seat);
                CommonSoundPlay(kCommonSoundHint);
            } else {
                HintMarksHide();
            }
        }
        const int x = MouseGetX(), y = MouseGetY();
        if (MouseMoved()) {
            ClaimButtonsHit(seat, x, y, false);
            if (s.ready == 0) {
                const int slot = HandSlotAt(x, y);
                const int under = slot >= 0 && s.hand[slot] != kNoTile ? slot : -1;
                if (under != raised) {
                    if (raised >= 0) Raise(seat, raised, false);
                    raised = under;
                    if (raised >= 0) {
                        Raise(seat, raised, true);
                        TableSound(layout::table_sound::kHover);
                    }
                }
            }
        }
        if (MouseLButtonDown(1)) {
            const int slot = HandSlotAt(x, y);
            const int button = ClaimButtonsHit(seat, x, y, false);
            if (s.ready == 0 && slot >= 0 && s.hand[slot] != kNoTile) {
                discard(slot);
            } else if (button == kButtonWin) {
                ClaimButtonSelect(seat, kButtonWin);
                choice.kind = TurnChoice::kWin;
                choice.tile = drawn;
                done = true;
            } else if (button == kButtonKong) {
                ClaimButtonSelect(seat, kButtonKong);
                const int count = HandKongCandidates(seat);
                choice.kind = TurnChoice::kKongSelf;
                choice.tile = count >= 2 ? PlayerKongChoice(seat, count) : HandTileList[0];
                done = true;
            } else if (button == kButtonReady) {
                CommonSoundPlay(kCommonSoundReady);
                readyMark = !readyMark;
                GroupActionRelease(g_readyMark);
                if (readyMark) {
                    const layout::Point c = le::kButtonBox[kButtonReady].Centre();
                    g_readyMark = GroupActionShow(g_tableArt.playGroup, layout::play::kReadyToggle, c.x, c.y - 34,
                                                  kEffectPriority, kEndLoop);
                }
                if (winPossible) ClaimButtonLight(kButtonWin, !readyMark);
            }
        }
        if (!done && MouseRButtonDown(1)) discard(FirstHeldSlot(seat));
        if (done) break;
        if (fired && CountdownStep()) {
            if (raised >= 0)
                discard(raised);
            else
                choice = AiTurnDecide(seat);
            break;
        }
    }
    waiting.Done();
    CountdownStop();
    HintMarksFree();
    LowerAll(seat);
    GroupActionRelease(g_readyMark);
    if (IsNetworkMatch()) {
        s.autoReady = readyMark ? 1 : 0;
        choice.ready = false;
    } else if (choice.kind == TurnChoice::kDiscard && choice.ready && g_row.button[kButtonReady] >= 0) {
        ClaimButtonSelect(seat, kButtonReady);
    }
    ClaimButtonsFree(seat, false);
    return choice;
}

ClaimChoice PlayerClaim(int seat, int discarder, Tile tile) {
    seat = SeatMod(seat);
    Seat &s = g_seats[seat];
    std::memset(s.claimButtons, 0, sizeof s.claimButtons);
    if (g_play.autoPlayOption != 0) return AiClaimDecide(seat, discarder, tile);
    const ClaimButtons buttons = ClaimButtonsDecide(seat, discarder, tile);
    BannerFor(buttons.banner);
    if (buttons.passAtOnce) return {kClaimNone, 0};
    for (int b = 0; b < kClaimButtons; ++b)
        s.claimButtons[b] = buttons.lit[b];
    s.chowMask = static_cast<uint8_t>(buttons.chowMask);
    ClaimButtonsShow(seat, true);
    CountdownBegin();
    Waiting waiting(ControlWait::kClaim);
    ClaimChoice choice{kClaimNone, 0};
    bool done = false;
    for (int passes = 0; passes < kPassLimit && !done && TableViewInPlay(); ++passes) {
        const int fired = PlayTick();
        if (!TableViewInPlay()) break;
        if (g_play.autoPlayOption != 0) {
            choice = AiClaimDecide(seat, discarder, tile);
            break;
        }
        const int x = MouseGetX(), y = MouseGetY();
        if (MouseMoved()) ClaimButtonsHit(seat, x, y, false);
        if (MouseLButtonDown(1)) {
            const int hit = ClaimButtonsHit(seat, x, y, true);
            if (hit == kClaimHitPass) {
                CommonSoundPlay(kCommonSoundChoice);
                done = true;
            } else if (hit >= 0 && hit < kClaimButtons) {
                choice.kind = ClaimKindOfButton(hit);
                if (hit == kButtonChow) choice.chowMask = PlayerChowChoice(seat, tile);
                done = true;
            }
        }
        if (!done && MouseRButtonDown(1)) done = true;
        if (done) break;
        if (fired && CountdownStep()) {
            choice = AiClaimDecide(seat, discarder, tile);
            break;
        }
    }
    waiting.Done();
    CountdownStop();
    ClaimButtonsFree(seat, true);
    return choice;
}

void WaitSweepStart(int seat, bool on) {
    WaitSweepStop();
    if (!on) return;
    seat = SeatMod(seat);
    if (ScreenSide(seat, g_play.localSeat) == 0) return; // the bottom side is the local player's
    g_sweep = Sweep{};
    g_sweep.seat = seat;
    g_sweep.slot = kDrawnSlot;
    g_sweep.direction = -1;
    const int d = TileDisplay(seat, g_sweep.slot);
    if (d >= 0) {
        DisplayMoveXY(d, 0, -8);
        g_sweep.raised = true;
    }
}

void WaitSweepStep() {
    if (g_sweep.seat < 0) return;
    if (++g_sweep.calls % 5 != 0) return;
    const int seat = g_sweep.seat;
    const Seat &s = g_seats[seat];
    int d = TileDisplay(seat, g_sweep.slot);
    if (d >= 0 && g_sweep.raised) DisplayMoveXY(d, 0, 8);
    g_sweep.raised = false;
    int next = g_sweep.slot + g_sweep.direction;
    if (next < 0 || next >= kHandSlots || s.hand[next] == kNoTile) {
        g_sweep.direction = -g_sweep.direction;
        next = g_sweep.slot;
    }
    g_sweep.slot = next;
    d = TileDisplay(seat, next);
    if (d >= 0) {
        DisplayMoveXY(d, 0, -8);
        g_sweep.raised = true;
    }
}

void WaitSweepStop() {
    if (g_sweep.seat >= 0 && g_sweep.raised) {
        const int d = TileDisplay(g_sweep.seat, g_sweep.slot);
        if (d >= 0) DisplayMoveXY(d, 0, 8);
    }
    g_sweep = Sweep{};
}

ControlWait PlayerControlsWaiting() { return g_waiting; }

void PlayerControlsInstall(int seat) {
    PlayerControlsRemove();
    g_humanSeat = SeatMod(seat);
    SeatDeciderSet(g_humanSeat, &g_human);
}

void PlayerControlsRemove() {
    if (g_humanSeat >= 0) SeatDeciderSet(g_humanSeat, nullptr);
    g_humanSeat = -1;
}
