/*
 * Runs the local human seat's part of play. HumanDecider sends the seat's turn and claim questions
 * to PlayerTurn and PlayerClaim. Each of those shows the claim button row, starts the countdown,
 * then loops one PlayTick a pass and reads the mouse until a choice is made, the countdown runs
 * out and the computer player decides, or play ends. These calls share file-scope state: s_row
 * holds the row's action handles, s_raised each hand tile's glide, s_hint the per-slot hint marks,
 * s_waiting what PlayerControlsWaiting reports, and s_sweep a remote seat's thinking sweep. The
 * kong and chow choices run as loops nested inside a turn or claim, each with its own Waiting
 * mark, and every tile is lowered before a choice is handed out.
 */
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
#include "resources/table_layers.h"

namespace {

namespace le = layout::effect;

namespace tl = layout::table_layer;

// Passed to CountdownStart as its tick count and frames per tick; the loops step the countdown
// only on passes where PlayTick reported a frame.
constexpr int kCountdownTicks = 9, kCountdownFrames = 30;
constexpr layout::Point kCountdownAt = {740, 450};
// A raised tile ends 20 pixels higher, plus RaiseDx of its slot sideways, and gets there over 20
// frames.
constexpr int kRaiseDy = -20, kRaiseFrames = 20;
constexpr int kDimmedTileLevel = 110; // of 256: tiles that cannot be chosen are drawn this faint
// Upper bound on loop passes, so a control cannot loop forever if no frame or click ever comes;
// reaching it ends the control with whatever choice is stored.
constexpr int kPassLimit = 2000000;   // a control never outlives this many passes

// The decider installed on the human seat: each question goes to the blocking controls below.
class HumanDecider : public SeatDecider {
public:
    TurnChoice Turn(int seat) override { return PlayerTurn(seat); }
    ClaimChoice Claim(int seat, int discarder, Tile tile) override { return PlayerClaim(seat, discarder, tile); }
};
HumanDecider s_human;
// The seat the decider is installed on, -1 when none.
int s_humanSeat = -1;
// What PlayerControlsWaiting reports; changed only through Waiting.
ControlWait s_waiting = ControlWait::kNone;

// Marks what a control waits for while it runs and puts back what was waited for before (a chow
// choice runs inside a claim).
class Waiting {
public:
    explicit Waiting(ControlWait what) : before_(s_waiting) { s_waiting = what; }
    ~Waiting() { Done(); }
    // The player's part is over (the looks may still end).
    void Done() {
        s_waiting = before_;
        // Making before_ the value just restored lets the destructor's later Done write the same
        // value again, so calling Done early does no harm.
        before_ = s_waiting;
    }
    Waiting(const Waiting &) = delete;
    Waiting &operator=(const Waiting &) = delete;

private:
    ControlWait before_;
};

// The claim button row.
struct ButtonRow {
    // Action handles of the five claim buttons, the pass frame and the two hover markers; -1 when
    // not made.
    int button[kClaimButtons] = {-1, -1, -1, -1, -1};
    int pass = -1;
    int marker[2] = {-1, -1};
    int hovered = -1;
    // Set by ClaimButtonsShow and cleared by ClaimButtonsFree; while it is false, hit tests find
    // nothing.
    bool shown = false;
    // Which buttons are lit; an unlit button is drawn with the dim palettes and ClaimButtonsHit
    // will not select it.
    bool lit[kClaimButtons] = {};
};
ButtonRow s_row;
// Action handle of the ready mark drawn above the ready button.
int s_readyMark = -1;
// Action handle of each slot's hint highlight, remade hidden each turn by HintMarksMake.
int s_hint[kHandSlots] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
bool s_hintMarked[kHandSlots] = {}; // the hint shows this slot's mark

// A hand tile's raise: where it glides to (up or back down), the frame of its glide, the offset applied.
struct RaisedTile {
    bool up = false;
    // Glide position from 0 (at its place) to kRaiseFrames (fully up); x and y are the offset
    // already applied to the tile's display, so each step moves it only by the difference.
    int frame = 0;
    int x = 0, y = 0;
};
RaisedTile s_raised[kHandSlots];

// The wait sweep.
struct Sweep {
    int seat = -1;
    // Current slot, step direction (-1 heads toward slot 0), WaitSweepStep call count, and whether
    // the current slot's tile is lifted.
    int slot = 16;
    int direction = -1;
    int calls = 0;
    bool raised = false;
};
Sweep s_sweep;

// The effect group that the row, the hint marks and the choice effects are made from.
int Group() { return g_tableArt.effectGroup; }

// One bottom hand tile's display, or -1.
int TileDisplay(int seat, int slot) {
    if (slot < 0 || slot >= kHandSlots) return -1;
    // handSprites stores the display number plus one, so an entry of 0 gives -1, meaning no
    // display.
    return g_tableScreen.seats[SeatMod(seat)].handSprites[slot] - 1;
}

// A raised tile glides: each play frame moves it one of kRaiseFrames steps toward its place.
void RaiseStepSlot(int seat, int slot) {
    RaisedTile &r = s_raised[slot];
    const int target = r.up ? kRaiseFrames : 0;
    // A tile already at its end frame is left alone.
    if (r.frame == target) return;
    r.frame += r.up ? 1 : -1;
    // Offsets scale with the frame. At frame 10 of 20 the tile sits -20*10/20 = -10 pixels up.
    // Moving by the difference from r.x and r.y keeps the applied total equal to r.x and r.y, so
    // LowerAll can undo it exactly.
    const int x = RaiseDx(slot) * r.frame / kRaiseFrames, y = kRaiseDy * r.frame / kRaiseFrames;
    const int d = TileDisplay(seat, slot);
    if (d >= 0) DisplayMoveXY(d, x - r.x, y - r.y);
    r.x = x;
    r.y = y;
}

// One play frame of every gliding tile.
void RaiseStep(int seat) {
    for (int slot = 0; slot < kHandSlots; ++slot)
        RaiseStepSlot(seat, slot);
}

// The tile starts gliding up or back down; a tile the turn raises shows its highlight (its slot's mark)
// while it is up.
void Raise(int seat, int slot, bool up, bool highlight = false) {
    // Slots that are out of range, empty or without a display are skipped; asking again for the
    // same direction leaves the glide as it is.
    if (slot < 0 || slot >= kHandSlots || TileDisplay(seat, slot) < 0) return;
    RaisedTile &r = s_raised[slot];
    if (r.up == up) return;
    r.up = up;
    // The hint mark changes only on a highlighted raise or on any lowering. Going up it shows;
    // going down it stays only if the hint marks that slot. Kong and chow raises leave it as it
    // was.
    if (s_hint[slot] >= 0 && (highlight || !up)) ActionShow(s_hint[slot], up || s_hintMarked[slot] ? 1 : 0);
    // The first step is taken at once, so the tile moves on the same frame.
    RaiseStepSlot(seat, slot);
}

// Every tile back at its place at once (before the hand is redrawn or a choice is carried out).
void LowerAll(int seat) {
    for (int slot = 0; slot < kHandSlots; ++slot) {
        RaisedTile &r = s_raised[slot];
        const int d = TileDisplay(seat, slot);
        // Undoes exactly the offset applied so far, whatever frame the glide had reached.
        if (d >= 0 && (r.x != 0 || r.y != 0)) DisplayMoveXY(d, -r.x, -r.y);
        // A lifted tile may be showing its highlight, so its mark falls back to what the hint
        // says.
        if (r.up && s_hint[slot] >= 0) ActionShow(s_hint[slot], s_hintMarked[slot] ? 1 : 0);
        r = RaisedTile{};
    }
}

// A tile that cannot be chosen is drawn faint; the hand's redraw after the choice brings it back.
void TileDim(int seat, int slot, bool dim) {
    const int d = TileDisplay(seat, slot);
    // Only dims: nothing here restores a tile, so the choices end with View().HandChanged to
    // redraw the hand.
    if (d >= 0 && dim) DisplayHyaline(d, kDimmedTileLevel);
}

void HintMarksMake() {
    for (int slot = 0; slot < kHandSlots; ++slot) {
        // Any mark left from an earlier turn is released before a new one is made at the slot's
        // place; each new mark starts hidden.
        GroupActionRelease(s_hint[slot]);
        const SlotMark m = HintMarkPlace(slot);
        s_hint[slot] = GroupActionShow(Group(), le::kHintHighlight, m.x, m.y, tl::HintLayer(m.layer), kEndLoop);
        if (s_hint[slot] >= 0) ActionShow(s_hint[slot], 0);
    }
}

void HintMarksHide() {
    for (int slot = 0; slot < kHandSlots; ++slot) {
        s_hintMarked[slot] = false;
        // A raised tile keeps its mark showing, because there it is the pointer's highlight, not
        // the hint's.
        if (s_hint[slot] >= 0) ActionShow(s_hint[slot], s_raised[slot].up ? 1 : 0);
    }
}

void HintMarksFree() {
    for (int &a : s_hint)
        GroupActionRelease(a);
}

void CountdownBegin() {
    CountdownRule rule;
    // The rule gives CountdownStart the network, demo and auto-play flags.
    rule.networkMatch = IsNetworkMatch() ? 1 : 0;
    rule.demoGame = g_play.demoFlag;
    rule.autoPlay = g_play.autoPlayOption;
    CountdownStart(kCountdownAt.x, kCountdownAt.y, kCountdownTicks, kCountdownFrames, rule);
}

void BannerFor(ControlBanner banner) {
    // kNone shows nothing and leaves any banner already shown.
    if (banner != ControlBanner::kNone) BannerShow(ControlBannerText(banner));
}

// A discard of `slot`, declaring ready with it when the ready mark is on and the hand then waits.
TurnChoice DiscardChoice(int seat, int slot, bool readyMark) {
    TurnChoice c;
    c.kind = TurnChoice::kDiscard;
    c.slot = slot;
    // Ready is worked out only outside a network match. The hand is copied, the slot emptied and
    // the rest compacted, and the discard declares ready only if that remaining hand waits on at
    // least one tile.
    if (readyMark && !IsNetworkMatch()) {
        Tile after[kHandSlots];
        std::memcpy(after, g_seats[seat].hand, sizeof after);
        after[slot] = kNoTile;
        HandCompact(after);
        c.ready = HandWaitsOnceDiscarded(seat, after) > 0;
    }
    return c;
}

int FirstHeldSlot(int seat) {
    const Seat &s = g_seats[seat];
    // The drawn slot first; if it is empty, the highest-numbered slot holding a tile; an empty
    // hand still gives kDrawnSlot.
    if (s.hand[kDrawnSlot] != kNoTile) return kDrawnSlot;
    for (int i = kHandSlots - 1; i >= 0; --i)
        if (s.hand[i] != kNoTile) return i;
    return kDrawnSlot;
}

// Waits a few frames for the released looks to end, without taking a click.
void LetLooksEnd(std::initializer_list<int> actions) {
    // Stops after 12 frames, after 20000 passes, when play ends, or as soon as none of the given
    // actions is running.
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
    s_row.lit[button] = lit;
    const int a = s_row.button[button];
    // Palette 0 is the normal look; le::kDimPalettes selects the darkened copies.
    if (a >= 0) ActionPalette(a, lit ? 0 : le::kDimPalettes);
}

void ClaimButtonsShow(int seat, bool withPass) {
    const Seat &s = g_seats[SeatMod(seat)];
    bool any = false;
    for (uint8_t f : s.claimButtons)
        any |= f != 0;
    // With no button lit, nothing is made and shown is not set.
    if (!any) return;
    for (int b = 0; b < kClaimButtons; ++b) {
        GroupActionRelease(s_row.button[b]);
        const layout::Box &box = le::kButtonBox[b];
        // Each button is remade in its lit look, then dimmed if its flag is off; kEndHold keeps it
        // on screen.
        s_row.button[b] = GroupActionShow(Group(), le::kButtonLitFirst + b, box.x, box.y, tl::kClaimButtons, kEndHold);
        ClaimButtonLight(b, s.claimButtons[b] != 0);
    }
    GroupActionRelease(s_row.pass);
    s_row.pass = GroupActionShow(Group(), le::kPassFrame, le::kPassBox.x, le::kPassBox.y, tl::kClaimButtons, kEndHold);
    // A turn passes withPass false, so its pass frame is made but hidden.
    if (s_row.pass >= 0 && !withPass) ActionShow(s_row.pass, 0);
    for (int m = 0; m < 2; ++m) {
        GroupActionRelease(s_row.marker[m]);
        // Two markers, one for each side of a hovered button, made hidden.
        s_row.marker[m] = GroupActionShow(Group(), le::kHoverMarkerFirst + m, 0, 0, tl::kClaimButtonMarkers, kEndLoop);
        if (s_row.marker[m] >= 0) ActionShow(s_row.marker[m], 0);
    }
    s_row.hovered = -1;
    s_row.shown = true;
}

void ClaimButtonSelect(int seat, int button) {
    (void)seat;
    // Selecting needs a shown row and a button index from 0 to 4.
    if (!s_row.shown || button < 0 || button >= kClaimButtons) return;
    CommonSoundPlay(CommonSound::kBlip);
    for (int b = 0; b < kClaimButtons; ++b) {
        const int a = s_row.button[b];
        if (a < 0) continue;
        // The chosen button plays its pressed look and holds, at full brightness even if it was
        // dimmed. The others play the released look and hide when it ends, keeping their lit or
        // dim palette.
        if (b == button) {
            ActionChangeAction(a, Group(), le::kButtonPressedFirst + b);
            ActionEndType(a, kEndHold);
            ActionPalette(a, 0);
        } else {
            ActionChangeAction(a, Group(), le::kButtonReleasedFirst + b);
            ActionEndType(a, kEndHide);
            ActionPalette(a, s_row.lit[b] ? 0 : le::kDimPalettes);
        }
    }
    // The pass and the markers go at once; the buttons stay until ClaimButtonsFree.
    GroupActionRelease(s_row.pass);
    for (int &m : s_row.marker)
        GroupActionRelease(m);
    const layout::Point c = le::kButtonBox[button].Centre();
    // A one-shot effect at the button's centre, with a separate effect for the win button;
    // kEndFree releases it when it ends, so its handle is not kept.
    const int effect = GroupActionShow(Group(), button == kButtonWin ? le::kWinChoiceEffect : le::kChoiceEffect, c.x,
                                       c.y, tl::kChoiceEffects, kEndFree);
    (void)effect;
    s_row.hovered = -1;
}

int ClaimButtonsHit(int seat, int x, int y, bool select) {
    if (!s_row.shown) return kClaimHitNothing;
    for (int b = 0; b < kClaimButtons; ++b) {
        // The first box under the point decides. An unlit or unmade button there stops the search,
        // so it is never selected and the point falls to the pass test below.
        if (!le::kButtonBox[b].Contains(x, y)) continue;
        if (!s_row.lit[b] || s_row.button[b] < 0) break;
        const layout::Box &box = le::kButtonBox[b];
        if (s_row.marker[0] >= 0) {
            // The markers sit 8 pixels outside the button's left and right edges, at its vertical
            // middle.
            ActionSetXY(s_row.marker[0], box.x - 8, box.y + box.height / 2);
            ActionShow(s_row.marker[0], 1);
        }
        if (s_row.marker[1] >= 0) {
            ActionSetXY(s_row.marker[1], box.x + box.width + 8, box.y + box.height / 2);
            ActionShow(s_row.marker[1], 1);
        }
        s_row.hovered = b;
        if (select) ClaimButtonSelect(seat, b);
        return b;
    }
    for (int m : s_row.marker)
        if (m >= 0) ActionShow(m, 0);
    s_row.hovered = -1;
    // The pass counts only while its action is active.
    const bool passShown = s_row.pass >= 0 && g_actions[s_row.pass].state == kActionActive;
    return passShown && le::kPassBox.Contains(x, y) ? kClaimHitPass : kClaimHitNothing;
}

bool ClaimButtonsAt(int x, int y) {
    if (!s_row.shown) return false;
    // Any button box counts here, lit or not, unlike in ClaimButtonsHit.
    for (const layout::Box &box : le::kButtonBox)
        if (box.Contains(x, y)) return true;
    return s_row.pass >= 0 && g_actions[s_row.pass].state == kActionActive && le::kPassBox.Contains(x, y);
}

void ClaimButtonsFree(int seat, bool withPass) {
    (void)seat;
    for (int b = 0; b < kClaimButtons; ++b) {
        const int a = s_row.button[b];
        // Free actions are skipped. Only a button still in its lit look switches to the released
        // look, so a selected button keeps its pressed one.
        if (a < 0 || g_actions[a].state == kActionFree) continue;
        const int number = ActionGetNo(a);
        if (number == le::kButtonLitFirst + b) {
            ActionChangeAction(a, Group(), le::kButtonReleasedFirst + b);
            ActionEndType(a, kEndHide);
        }
    }
    int closing = -1;
    // The pass frame plays its closing look only in a claim row, and only while it is still
    // active.
    if (withPass && s_row.pass >= 0 && g_actions[s_row.pass].state == kActionActive) {
        ActionChangeAction(s_row.pass, Group(), le::kPassFrameClosing);
        ActionEndType(s_row.pass, kEndHide);
        closing = s_row.pass;
    }
    for (int &m : s_row.marker)
        GroupActionRelease(m);
    // Waits up to 12 frames for these closing looks before everything is released; closing stays
    // -1 when the pass is not closing.
    LetLooksEnd({s_row.button[0], s_row.button[1], s_row.button[2], s_row.button[3], s_row.button[4], closing});
    for (int &a : s_row.button)
        GroupActionRelease(a);
    GroupActionRelease(s_row.pass);
    s_row.shown = false;
    s_row.hovered = -1;
}

void HintShow(int seat) {
    bool slots[kHandSlots];
    HintSlots(seat, slots);
    for (int slot = 0; slot < kHandSlots; ++slot) {
        // A slot is marked only if the hint picks it and it holds a tile; a raised tile keeps
        // showing its highlight either way.
        s_hintMarked[slot] = slots[slot] && g_seats[seat].hand[slot] != kNoTile;
        if (s_hint[slot] >= 0) ActionShow(s_hint[slot], s_hintMarked[slot] || s_raised[slot].up ? 1 : 0);
    }
}

Tile PlayerKongChoice(int seat, int count) {
    Tile candidates[kHandTileListSize];
    // At most kHandTileListSize - 1 candidates are copied from the head of HandTileList; zero
    // candidates give kNoTile, and a single one is returned without asking.
    count = std::clamp(count, 0, kHandTileListSize - 1);
    std::copy(HandTileList, HandTileList + count, candidates);
    if (count <= 0) return kNoTile;
    if (count == 1) return candidates[0];
    const Seat &s = g_seats[seat];
    // Maps a hand slot to the candidate its tile matches, comparing only the low byte of each
    // tile; -1 for an empty or unmatched slot.
    auto candidateOf = [&](int slot) -> int {
        if (slot < 0 || s.hand[slot] == kNoTile) return -1;
        for (int i = 0; i < count; ++i)
            if ((s.hand[slot] & 0xFF) == (candidates[i] & 0xFF)) return i;
        return -1;
    };
    // Tiles that match no candidate are drawn faint.
    for (int slot = 0; slot < kHandSlots; ++slot)
        TileDim(seat, slot, candidateOf(slot) < 0);
    const Waiting waiting(ControlWait::kKongChoice);
    Tile chosen = kNoTile;
    int shown = -1;
    for (int passes = 0; passes < kPassLimit && chosen == kNoTile && TableViewInPlay(); ++passes) {
        if (PlayTick()) RaiseStep(seat);
        const int x = MouseGetX(), y = MouseGetY();
        const int under = candidateOf(HandSlotAt(x, y));
        // The raise changes only when the pointer moves onto another candidate. All tiles drop
        // back, then every slot holding the hovered candidate rises, so a kong's tiles lift
        // together.
        if (MouseMoved() && under != shown) {
            LowerAll(seat);
            shown = under;
            if (under >= 0)
                for (int slot = 0; slot < kHandSlots; ++slot)
                    if (candidateOf(slot) == under) Raise(seat, slot, true);
        }
        if (MouseLButtonDown(1) && under >= 0) chosen = candidates[under];
        // A right press here answers nothing: read (and so cleared) and dropped.
        MouseRButtonDown(1);
    }
    LowerAll(seat);
    View().HandChanged(seat);
    // If the loop ends with no click (pass limit or play over), the first candidate is returned.
    return chosen != kNoTile ? chosen : candidates[0];
}

int PlayerChowChoice(int seat, Tile tile) {
    Seat &s = g_seats[seat];
    const int mask = s.chowMask;
    int forms[3], partners[3][2], n = 0;
    // Each form bit (1, 2, 4) of the mask counts only if ChowPartnerSlots finds its two partner
    // slots; with fewer than two such forms the mask comes back unchanged and nothing is asked.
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
        // Points above y 490 or below y 544 pick no form.
        if (y < 490 || y > 544) return -1;
        const int slot = HandSlotAt(x, y);
        // A slot that is some form's first partner picks that form before any form where it is the
        // second. For example, with form A on slots 2 and 3 and form B on slots 3 and 4, slot 3
        // picks B.
        for (int i = 0; i < n; ++i)
            if (partners[i][0] == slot) return i;
        for (int i = 0; i < n; ++i)
            if (partners[i][1] == slot) return i;
        return -1;
    };
    const Waiting waiting(ControlWait::kChowChoice);
    int chosen = -1, shown = -1;
    for (int passes = 0; passes < kPassLimit && chosen < 0 && TableViewInPlay(); ++passes) {
        if (PlayTick()) RaiseStep(seat);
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
        // A right press here answers nothing: read (and so cleared) and dropped.
        MouseRButtonDown(1);
    }
    LowerAll(seat);
    View().HandChanged(seat);
    // The mask is narrowed to the single chosen form, or to the first form found when no click
    // came.
    s.chowMask = static_cast<uint8_t>(forms[chosen >= 0 ? chosen : 0]);
    return s.chowMask;
}

namespace {

// A ready hand's turn, without input: it kongs the drawn tile onto its pong, or lets it go.
TurnChoice ReadyHandTurn(int seat) {
    Seat &s = g_seats[seat];
    const Tile drawn = s.hand[kDrawnSlot];
    s.afterKong = 0;
    TurnChoice c;
    // The drawn tile is konged if HandAddKongCheck allows it; otherwise the choice names
    // FirstHeldSlot, which is the drawn slot whenever it holds a tile.
    if (drawn != kNoTile && HandAddKongCheck(seat, drawn)) {
        c.kind = TurnChoice::kKongSelf;
        c.tile = drawn;
    } else {
        c.slot = FirstHeldSlot(seat);
    }
    return c;
}

// A turn waiting for the player: what it has chosen so far and what shows.
struct Turn {
    int seat = 0;
    Tile drawn = kNoTile;
    bool winPossible = false;
    // The hint option as last seen, compared each pass with g_play.hintOption.
    int hintOption = 0;
    bool readyMark = false;
    int raised = -1; // the slot raised under the pointer
    // Set once a choice is stored; it ends the loop.
    bool done = false;
    TurnChoice choice;
};

// The tile of a slot goes, with the click effect at it.
void TurnDiscard(Turn &t, int slot) {
    const int d = TileDisplay(t.seat, slot);
    int x = 0, y = 0;
    if (d >= 0) DisplayGetXY(d, &x, &y);
    // The click effect goes at the tile's display position offset by (20, 30); with no display it
    // lands at (20, 30).
    GroupActionShow(Group(), le::kChoiceEffect, x + 20, y + 30, tl::kChoiceEffects, kEndFree, 0.5);
    t.choice = DiscardChoice(t.seat, slot, t.readyMark);
    t.done = true;
}

// The hint follows the option the menu sets.
void TurnHintFollow(Turn &t) {
    // Acts only when the menu's hint option changes: turning it on shows the marks with a tick,
    // turning it off hides them.
    if (g_play.hintOption == t.hintOption) return;
    t.hintOption = g_play.hintOption;
    if (t.hintOption != 0) {
        HintShow(t.seat);
        CommonSoundPlay(CommonSound::kTick);
    } else {
        HintMarksHide();
    }
}

// The pointer moved: the buttons follow it and (not ready) the tile under it rises.
void TurnPointerMove(Turn &t, int x, int y) {
    // Not selecting: only the hover markers follow the pointer onto the lit button under it.
    ClaimButtonsHit(t.seat, x, y, false);
    const Seat &s = g_seats[t.seat];
    // A ready hand cannot choose its discard, so no tile rises under the pointer.
    if (s.ready != 0) return;
    const int slot = HandSlotAt(x, y);
    const int under = slot >= 0 && s.hand[slot] != kNoTile ? slot : -1;
    // Nothing changes while the pointer stays over the same slot, or over no tile.
    if (under == t.raised) return;
    if (t.raised >= 0) Raise(t.seat, t.raised, false);
    t.raised = under;
    if (t.raised >= 0) {
        // The old tile glides down and the new one rises with its highlight and the hover sound.
        Raise(t.seat, t.raised, true, true);
        TableSound(layout::table_sound::kHover);
    }
}

// The ready button toggles the ready mark; while a win is possible the mark dims the win button.
void TurnReadyToggle(Turn &t) {
    CommonSoundPlay(CommonSound::kClick);
    t.readyMark = !t.readyMark;
    GroupActionRelease(s_readyMark);
    if (t.readyMark) {
        const layout::Point c = le::kButtonBox[kButtonReady].Centre();
        // The mark comes from the play group, 34 pixels above the ready button's centre; it is
        // released when the mark is toggled off.
        s_readyMark = GroupActionShow(g_tableArt.playGroup, layout::play::kReadyToggle, c.x, c.y - 34,
                                      tl::kChoiceEffects, kEndLoop);
    }
    // While the mark is on, the win button is unlit, so ClaimButtonsHit will not select it until
    // the mark goes off.
    if (t.winPossible) ClaimButtonLight(kButtonWin, !t.readyMark);
}

// A left click: a hand tile is discarded, or a lit button is pressed.
void TurnLeftClick(Turn &t, int x, int y) {
    const Seat &s = g_seats[t.seat];
    const int slot = HandSlotAt(x, y);
    const int button = ClaimButtonsHit(t.seat, x, y, false);
    // A hand tile takes priority over a button under the same point; a ready hand's tiles take no
    // click.
    if (s.ready == 0 && slot >= 0 && s.hand[slot] != kNoTile) {
        TurnDiscard(t, slot);
    } else if (button == kButtonWin) {
        ClaimButtonSelect(t.seat, kButtonWin);
        t.choice.kind = TurnChoice::kWin;
        t.choice.tile = t.drawn;
        t.done = true;
    } else if (button == kButtonKong) {
        ClaimButtonSelect(t.seat, kButtonKong);
        // With two or more kong candidates the player picks one in a nested blocking loop; with
        // one, the head of HandTileList is taken.
        const int count = HandKongCandidates(t.seat);
        t.choice.kind = TurnChoice::kKongSelf;
        t.choice.tile = count >= 2 ? PlayerKongChoice(t.seat, count) : HandTileList[0];
        t.done = true;
    } else if (button == kButtonReady) {
        TurnReadyToggle(t);
    }
}

// The turn's loop, one play frame a pass, until the player chose or the countdown ran out.
void TurnLoop(Turn &t) {
    for (int passes = 0; passes < kPassLimit && !t.done && TableViewInPlay(); ++passes) {
        // The frame first: the in-play menu takes the presses that land on it.
        const int fired = PlayTick();
        // PlayTick can end play, so nothing below runs once it has.
        if (!TableViewInPlay()) break;
        if (fired) RaiseStep(t.seat);
        // A save requested from the menu is carried out here, between frames, and the request is
        // cleared.
        if (g_play.saveRequested != 0) {
            View().SaveGame();
            g_play.saveRequested = 0;
        }
        // If auto-play is switched on mid-turn, the computer player decides and the loop ends.
        if (g_play.autoPlayOption != 0) {
            t.choice = AiTurnDecide(t.seat);
            return;
        }
        TurnHintFollow(t);
        const int x = MouseGetX(), y = MouseGetY();
        if (MouseMoved()) TurnPointerMove(t, x, y);
        if (MouseLButtonDown(1)) TurnLeftClick(t, x, y);
        // A right click discards FirstHeldSlot, unless a left click on the same pass already
        // decided.
        if (!t.done && MouseRButtonDown(1)) TurnDiscard(t, FirstHeldSlot(t.seat));
        if (t.done) return;
        // On timeout, a tile raised under the pointer is discarded; with none raised, the computer
        // player decides the turn.
        if (fired && CountdownStep()) {
            if (t.raised >= 0)
                TurnDiscard(t, t.raised);
            else
                t.choice = AiTurnDecide(t.seat);
            return;
        }
    }
}

} // namespace

TurnChoice PlayerTurn(int seat) {
    seat = SeatMod(seat);
    Seat &s = g_seats[seat];
    // Lit flags from an earlier question are cleared before any return.
    std::memset(s.claimButtons, 0, sizeof s.claimButtons);
    if (g_play.autoPlayOption != 0) return AiTurnDecide(seat);
    Turn t;
    t.seat = seat;
    t.drawn = s.hand[kDrawnSlot];
    const bool drew = s.lastStep == kStepDrew;
    // A ready hand gets no controls unless it just drew, not after a kong, a tile it can win on;
    // then the buttons show so the win can be declared.
    if (s.ready != 0 && !(drew && t.drawn != kNoTile && s.afterKong == 0 && HandCanWin(seat, s.hand, t.drawn)))
        return ReadyHandTurn(seat);
    const TurnButtons buttons = TurnButtonsDecide(seat);
    BannerFor(buttons.banner);
    // The reset follows TurnButtonsDecide, which runs with afterKong as it was.
    if (drew) s.afterKong = 0;
    for (int b = 0; b < kClaimButtons; ++b)
        s.claimButtons[b] = buttons.lit[b];
    t.winPossible = buttons.lit[kButtonWin] != 0;

    // Raise and hint state from the last turn is cleared before the marks are remade.
    for (int slot = 0; slot < kHandSlots; ++slot) {
        s_raised[slot] = RaisedTile{};
        s_hintMarked[slot] = false;
    }
    HintMarksMake();
    t.hintOption = g_play.hintOption;
    if (t.hintOption != 0) HintShow(seat);
    ClaimButtonsShow(seat, false);
    CountdownBegin();

    Waiting waiting(ControlWait::kTurn);
    // The default answer: if the loop ends with no choice stored, the turn discards FirstHeldSlot.
    t.choice.slot = FirstHeldSlot(seat);
    TurnLoop(t);
    // Waiting ends before the looks are cleared, so PlayerControlsWaiting already reports the
    // earlier state while the row closes.
    waiting.Done();
    CountdownStop();
    HintMarksFree();
    LowerAll(seat);
    GroupActionRelease(s_readyMark);
    // In a network match the ready mark goes into the seat's autoReady and the choice carries no
    // ready. Elsewhere, a ready discard shows the ready button pressed before the row closes.
    if (IsNetworkMatch()) {
        s.autoReady = t.readyMark ? 1 : 0;
        t.choice.ready = false;
    } else if (t.choice.kind == TurnChoice::kDiscard && t.choice.ready && s_row.button[kButtonReady] >= 0) {
        ClaimButtonSelect(seat, kButtonReady);
    }
    ClaimButtonsFree(seat, false);
    return t.choice;
}

ClaimChoice PlayerClaim(int seat, int discarder, Tile tile) {
    seat = SeatMod(seat);
    Seat &s = g_seats[seat];
    std::memset(s.claimButtons, 0, sizeof s.claimButtons);
    if (g_play.autoPlayOption != 0) return AiClaimDecide(seat, discarder, tile);
    const ClaimButtons buttons = ClaimButtonsDecide(seat, discarder, tile);
    BannerFor(buttons.banner);
    // When the rules call for an immediate pass, the claim ends as a pass with no buttons shown;
    // any banner has already been set.
    if (buttons.passAtOnce) return {kClaimNone, 0};
    for (int b = 0; b < kClaimButtons; ++b)
        s.claimButtons[b] = buttons.lit[b];
    // The chow mask from the rules; a chow click narrows it through PlayerChowChoice.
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
        // Not selecting: only the hover markers follow the pointer onto the lit button under it.
        if (MouseMoved()) ClaimButtonsHit(seat, x, y, false);
        if (MouseLButtonDown(1)) {
            // Selecting plays the pressed look and the choice effect before the claim kind is read
            // from the button.
            const int hit = ClaimButtonsHit(seat, x, y, true);
            if (hit == kClaimHitPass) {
                CommonSoundPlay(CommonSound::kBlip);
                done = true;
            } else if (hit >= 0 && hit < kClaimButtons) {
                choice.kind = ClaimKindOfButton(hit);
                // The chow form choice runs its own loop nested in this one, under its own Waiting
                // mark.
                if (hit == kButtonChow) choice.chowMask = PlayerChowChoice(seat, tile);
                done = true;
            }
        }
        // A right click, like a click on the pass, answers with the pass left in choice.
        if (!done && MouseRButtonDown(1)) done = true;
        if (done) break;
        // On timeout the computer player answers the claim.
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
    // The bottom side is never swept; the earlier sweep has already been stopped.
    if (ScreenSide(seat, g_play.localSeat) == 0) return; // the bottom side is the local player's
    s_sweep = Sweep{};
    s_sweep.seat = seat;
    // Starts on the drawn slot, heading toward slot 0, with its tile lifted 8 pixels.
    s_sweep.slot = kDrawnSlot;
    s_sweep.direction = -1;
    const int d = TileDisplay(seat, s_sweep.slot);
    if (d >= 0) {
        DisplayMoveXY(d, 0, -8);
        s_sweep.raised = true;
    }
}

void WaitSweepStep() {
    if (s_sweep.seat < 0) return;
    // The sweep moves only on every fifth call.
    if (++s_sweep.calls % 5 != 0) return;
    const int seat = s_sweep.seat;
    const Seat &s = g_seats[seat];
    int d = TileDisplay(seat, s_sweep.slot);
    if (d >= 0 && s_sweep.raised) DisplayMoveXY(d, 0, 8);
    s_sweep.raised = false;
    int next = s_sweep.slot + s_sweep.direction;
    // Past either end of the hand, or onto an empty slot, the direction flips and the sweep stays
    // on the same slot this step and lifts it again. For example, at slot 0 going down, next is
    // -1, so the direction becomes +1, slot 0 stays up, and slot 1 comes next.
    if (next < 0 || next >= kHandSlots || s.hand[next] == kNoTile) {
        s_sweep.direction = -s_sweep.direction;
        next = s_sweep.slot;
    }
    s_sweep.slot = next;
    d = TileDisplay(seat, next);
    if (d >= 0) {
        DisplayMoveXY(d, 0, -8);
        s_sweep.raised = true;
    }
}

int WaitSweepSeat() { return s_sweep.seat; }
// Reports a slot only while a tile is lifted.
int WaitSweepSlot() { return s_sweep.seat >= 0 && s_sweep.raised ? s_sweep.slot : -1; }

void WaitSweepStop() {
    // The lifted tile is put back before the state is reset.
    if (s_sweep.seat >= 0 && s_sweep.raised) {
        const int d = TileDisplay(s_sweep.seat, s_sweep.slot);
        if (d >= 0) DisplayMoveXY(d, 0, 8);
    }
    s_sweep = Sweep{};
}

ControlWait PlayerControlsWaiting() { return s_waiting; }

void PlayerControlsInstall(int seat) {
    // Any earlier install is undone first, so only one seat has the human decider.
    PlayerControlsRemove();
    s_humanSeat = SeatMod(seat);
    SeatDeciderSet(s_humanSeat, &s_human);
}

void PlayerControlsRemove() {
    // The seat's decider is set back to null.
    if (s_humanSeat >= 0) SeatDeciderSet(s_humanSeat, nullptr);
    s_humanSeat = -1;
}
