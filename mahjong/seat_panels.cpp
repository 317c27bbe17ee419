/*
 * Draws and animates each seat's character at the table. SeatSetup loads a seat's role files from
 * the role table row chosen by its role and the play's variant, then shows its panel, name plate,
 * money and portrait; SeatRelease takes them back. SeatPanelsDraw redraws the dealer marker, the
 * continuation digits and all four plates from the current play state. Reactions go through
 * SeatExpression, which SeatReact and SeatIdle call. SeatIdle, run each frame while the panels are
 * open, ends reactions whose voice or countdown has run out, releases faded effects and moves the
 * side portraits on to their next expression. Per-seat state sits in s_art, indexed by seat rather
 * than by screen side.
 */
#include "mahjong/seat_panels.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/action.h"
#include "engine/action_group.h"
#include "engine/blit.h"
#include "engine/display.h"
#include "engine/font.h"
#include "engine/frame_step.h"
#include "engine/image.h"
#include "engine/sound_manager.h"
#include "mahjong/core/hand_ops.h"
#include "mahjong/core/play_state.h"
#include "mahjong/table_layout.h"
#include "mahjong/table_screen.h"
#include "mahjong/table_sprites.h"
#include "mahjong/table_view_screen.h"
#include "resources/layout.h"
#include "resources/role_table.h"
#include "resources/table_layers.h"

namespace {

namespace lp = layout::play;
namespace lr = layout::role;
namespace tl = layout::table_layer;

// Frames between idle emotes: each time SeatIdle counts this down to zero, one random non-local
// seat shows an idle expression and the count restarts.
constexpr int kIdleFrames = 180;
// Size of each seat's money picture; MoneyDraw clears exactly this many bytes before drawing the
// text.
constexpr int kMoneyWidth = 120, kMoneyHeight = 20;
constexpr int kEffectFadeStep = 64; // an ended reaction's effects fade from opaque to nothing in four steps
// While a claim is pending the portrait blinks, drawn for 6 frames and hidden for 3.
constexpr int kClaimBlinkOn = 6, kClaimBlinkOff = 3;

// Everything one seat shows. Action and display fields hold -1 when nothing is shown. SeatRelease
// resets the whole record to these defaults.
struct SeatArt {
    int row = 0;
    int pictureGroup = -1;  // small portrait, expression effect, panel effect
    int portraitGroup = -1; // large portraits (right, top, left)
    int voiceBase = -1;
    int panel = -1;    // action
    int portrait = -1; // action: the large portrait's expression, or the local small portrait
    int portraitExpression = -1;
    int portraitFrames = 0;    // frames until the expression has played through
    int expressionEffect = -1; // action
    int panelEffect = -1;      // action
    int plate = -1;            // display
    Image *plateImage = nullptr;
    int money = -1; // display
    Image *moneyImage = nullptr;
    int voice = -1;             // the sound playing, -1 none
    bool effectsFading = false; // the reaction ended: its effects fade out, then are released
    bool claimPending = false;  // asked for a claim: the portrait blinks until the claim is stated
    // One bit per variant of each event's voice or expression list, so that SeatVariantPick uses
    // every variant once before any repeats.
    uint16_t usedVoices[kSeatEventTypes] = {};
    uint16_t usedExpressions[kSeatEventTypes] = {};
};

SeatArt s_art[kSeats];
int s_dealerMarker = -1;          // action
int s_continuation[2] = {-1, -1}; // displays: the count's digits
// Set by SeatSetup and cleared by SeatRelease of any seat; SeatIdle does nothing while it is
// false.
bool s_open = false;
// Set by SeatPanelsResultLook, so that a redraw in SeatPanelsDraw keeps the dealer marker hidden
// until SeatPanelsResultLookEnd.
bool s_resultLook = false; // the hand result panel's look is on

// Screen side of a seat as seen from the local seat: 0 is the bottom, where the local seat sits,
// and 2 is the top.
int SideOf(int seat) { return ScreenSide(seat, g_play.localSeat); }

// When no table view screen is current, default-constructed options are used, so callers never see
// a null.
const TableViewOptions &Options() {
    static const TableViewOptions kDefaults;
    const TableViewScreen *view = TableViewScreenCurrent();
    return view != nullptr ? view->Options() : kDefaults;
}

// Speed 0 gives 90 frames and speed 9 gives 0; for example, speed 3 gives 60. Out-of-range speeds
// are clamped first.
int SpeedWait() { return 90 - 10 * std::clamp(Options().speed, 0, 9); }
// The same scale for a discard call's wait without a voice: 27 frames at speed 0, down by 3 per
// speed step, reaching 0 at speed 9.
int CallWait() { return 27 - 3 * std::clamp(Options().speed, 0, 9); }

std::string RolePath(const char *name) {
    char path[512];
    // Builds the file path from the game directory and the role file name. A result longer than
    // the 512-byte buffer is cut short by snprintf.
    std::snprintf(path, sizeof path, lr::kPathFormat, g_app.gameDirectory.c_str(), name);
    return path;
}

// A role's action file or voice archive, or -1 when it is missing (or the table names none).
int RoleFileLoad(const char *name) {
    // A null or empty name skips loading entirely, so a role row without that file simply has no
    // group.
    return name != nullptr && name[0] != '\0' ? SessionGroupLoad(RolePath(name)) : -1;
}
int RoleVoicesLoad(const char *name) {
    return name != nullptr && name[0] != '\0' ? SessionArchiveLoad(RolePath(name)) : -1;
}

// Frames an action's script takes once through: each picture's delay times its repeat count.
int ScriptFrames(int group, int number) {
    // A missing action gives 0; PortraitShow raises that to 1 so the expression is replaced on the
    // next idle frame.
    const ActionRecord *r = GroupAction(group, number);
    if (r == nullptr) return 0;
    int frames = 0;
    for (int i = 0; i < r->stepCount; ++i) {
        const ActionStepBlock &b = r->steps[i];
        // Only the first op with code 0 in each step block counts. For example, op[2] = 4 and
        // op[4] = 35 give 4 × (35 & 31) = 4 × 3 = 12 frames; a zero in either field counts as 1.
        for (uint32_t o = 0; o + kActionOpBytes <= b.length; o += kActionOpBytes) {
            const uint8_t *op = b.ops + o;
            if (op[0] != 0) continue;
            frames += std::max<int>(op[2], 1) * std::max<int>(op[4] & 31, 1);
            break;
        }
    }
    return frames;
}

// Starts an effect's fade out with the display's own fade. The action keeps translucency as one of its
// own flags, so a picture change of its script during or after the fade never shows it opaque again;
// an effect whose script already ended (hidden) goes at once.
void EffectFadeOut(int &action) {
    // An effect that has already hidden itself cannot fade, so it is released at once instead.
    if (!GroupActionRunning(action)) {
        GroupActionRelease(action);
        return;
    }
    // The translucency flag is set before the fade starts. With a step of 64 the fade goes from
    // 256 to 0 in four steps.
    ActionOtherFlag(action, g_actions[action].otherFlags | kDrawTranslucent);
    ActionHyalineFade(action, kFadeOut, 256, 0, kEffectFadeStep);
}

// An effect counts as faded once its action is gone or its fade has finished. SeatIdle waits until
// both of a seat's effects meet this before releasing them.
bool EffectFaded(int action) { return !GroupActionRunning(action) || ActionGetFadeMode(action) == kFadeNone; }

} // namespace

// n is the list's count capped at roles::kListMax. Once all n bits are set, the flags clear. That
// guarantees at least one free variant, so the modulo below never divides by zero. For example,
// with n = 3 and used = 0b101, only index 1 is free: it is returned and used becomes 0b111, so the
// next call starts over.
int SeatVariantPick(const roles::RoleList &list, uint16_t &used) {
    const int n = std::min<int>(list.count, roles::kListMax);
    if (n <= 0) return -1;
    const uint16_t all = static_cast<uint16_t>((1u << n) - 1);
    if ((used & all) == all) used = 0;
    int free = 0;
    for (int i = 0; i < n; ++i)
        free += (used >> i & 1) == 0;
    int k = TableRandom() % free;
    for (int i = 0; i < n; ++i) {
        if (used >> i & 1) continue;
        if (k-- == 0) {
            used = static_cast<uint16_t>(used | (1u << i));
            return list.number[i];
        }
    }
    return -1;
}

namespace {

const roles::RoleRow &RowOf(int seat) { return roles::kRoleTable[s_art[seat].row]; }

const roles::RoleList &ExpressionList(int seat, int event) {
    const roles::RoleRow &r = RowOf(seat);
    // The top seat has its own expression lists; the two side seats share the side lists.
    return SideOf(seat) == 2 ? r.topExpressions[event] : r.sideExpressions[event];
}

// The large portrait of a side seat showing one expression.
void PortraitShow(int seat, int expression) {
    SeatArt &a = s_art[seat];
    const int side = SideOf(seat);
    // Does nothing for the local seat, a seat without a large portrait file, or a -1 from an empty
    // expression list. In that case the previous expression stays.
    if (side == 0 || a.portraitGroup < 0 || expression < 0) return;
    GroupActionRelease(a.portrait);
    // Held at its last picture until the next expression replaces it, so the seat never blinks out.
    if (side == 1)
        a.portrait = GroupActionShow(a.portraitGroup, expression, 0, 0, tl::kSidePortraits, kEndHold);
    else if (side == 3)
        a.portrait = GroupActionShow(a.portraitGroup, expression, kScreenWidth - RowOf(seat).leftShift, 0,
                                     tl::kSidePortraits, kEndHold, 1.0, 1);
    else
        a.portrait = GroupActionShow(a.portraitGroup, expression, 0, lr::kTopPortraitY, tl::kTopPortrait, kEndHold);
    // The blink belongs to the action, so a new expression shown during a pending claim must start
    // blinking again itself.
    if (a.claimPending && a.portrait >= 0) ActionBlink(a.portrait, 1, kClaimBlinkOn, kClaimBlinkOff);
    a.portraitExpression = expression;
    // SeatIdle counts this down and picks the next expression when it reaches zero.
    a.portraitFrames = std::max(ScriptFrames(a.portraitGroup, expression), 1);
}

void MoneyDraw(int seat) {
    SeatArt &a = s_art[seat];
    if (a.moneyImage == nullptr) return;
    // The picture is cleared first, because a shorter text would otherwise leave old digits
    // behind.
    std::memset(a.moneyImage->Bytes8(), 0, static_cast<size_t>(kMoneyWidth) * kMoneyHeight);
    char text[32];
    const int32_t money = g_seats[seat].money;
    // The sign goes first and the magnitude is right-aligned in seven places. For example, -1234
    // becomes "-   1234" and 50 becomes "      50".
    std::snprintf(text, sizeof text, money < 0 ? "-%7d" : " %7d", money < 0 ? -money : money);
    TextToImage(a.moneyImage, 0, 0, text);
}

void PlateDraw(int seat) {
    SeatArt &a = s_art[seat];
    if (a.plateImage == nullptr) return;
    Image *plate = a.plateImage;
    // The plate is repainted from scratch on every draw: background, winds, name, then the money.
    std::memset(plate->Bytes8(), 0, static_cast<size_t>(lp::kPlateWidth) * lp::kPlateHeight);
    const int group = g_tableArt.playGroup;
    const int role = g_seats[seat].role;
    // Odd roles from 1 to 11 take the other background picture; every other role, 0 included,
    // takes the plain one.
    const bool odd = role >= 1 && role <= 11 && role % 2 == 1;
    ImagePasteKeyed(plate, lp::kPlateBackgroundAt.x, lp::kPlateBackgroundAt.y,
                    GroupImage(group, lp::kPlateParts, odd ? lp::kPlateBackgroundOdd : lp::kPlateBackground));
    int x = 0;
    // The round's wind, a joining piece, then the seat's wind, pasted left to right. A missing
    // piece does not advance x, so the rest close up.
    const int pieces[3] = {lp::kPlateWindFirst + g_play.round % 4, lp::kPlateWindJoin,
                           lp::kPlateWindFirst + g_seats[seat].windNumber % 4};
    for (int piece : pieces) {
        const Image *p = GroupImage(group, lp::kPlateParts, piece);
        ImagePasteKeyed(plate, x, lp::kPlateWindY, p);
        if (p != nullptr) x += p->width;
    }
    // A human player of a network match is named as the launch text names them; every other seat by
    // its role's name picture.
    const char *player = SeatPlayerName(seat);
    if (player != nullptr)
        FontNameToImage(plate, x + 2, lp::kPlateNameY, player);
    else
        ImagePasteKeyed(plate, x + 2, 0, GroupImage(g_tableArt.commonGroup, layout::common::kRoleNames, role));
    // The money lives in its own display, but it is redrawn here too so every plate redraw also
    // refreshes it.
    MoneyDraw(seat);
}

// The dealer marker and the continuation count, shown or hidden (the hand result panel hides them).
void DealerMarkerShow(bool shown) {
    // Only hides or shows the marker; the actions and displays stay allocated.
    if (s_dealerMarker >= 0) ActionShow(s_dealerMarker, shown ? 1 : 0);
    for (int d : s_continuation)
        if (d >= 0) DisplayShow(d, shown ? 1 : 0);
}

} // namespace

const char *SeatPlayerName(int seat) {
    seat = SeatMod(seat);
    // A name is returned only in a network match, for a seat not played by the computer, when the
    // options supply a name callback.
    if (!IsNetworkMatch() || g_seats[seat].controller == kControllerComputer || Options().playerName == nullptr)
        return nullptr;
    const char *name = Options().playerName(seat);
    // An empty name counts as none, and the role's name picture is used instead.
    return name != nullptr && name[0] != '\0' ? name : nullptr;
}

int SeatEventAgain(int event, const Meld melds[5]) {
    // True when any of the five melds is of either kind. kNoMeld slots are skipped.
    auto has = [&](int kind1, int kind2) {
        for (int m = 0; m < 5; ++m)
            if (melds[m] != kNoMeld && (MeldKind(melds[m]) == kind1 || MeldKind(melds[m]) == kind2)) return true;
        return false;
    };
    if (event == kReactChow && has(kMeldChow, kMeldChow)) return kSeatEventChowAgain;
    if (event == kReactPong && has(kMeldPong, kMeldPong)) return kSeatEventPongAgain;
    // A kong of either kind counts as a previous kong for either kong event.
    if ((event == kReactKong || event == kReactConcealedKong) && has(kMeldKong, kMeldConcealedKong))
        return kSeatEventKongAgain;
    return event;
}

void SeatSetup(int seat, int /*panel*/) {
    seat = SeatMod(seat);
    // Releasing first lets a seat be set up again without leaking its earlier actions, displays
    // and groups.
    SeatRelease(seat);
    SeatArt &a = s_art[seat];
    // An out-of-range play variant is clamped, so RoleRowOf and the file arrays are always indexed
    // in range.
    const int variant = std::clamp(g_play.roleVariant, 0, roles::kVariants - 1);
    a.row = roles::RoleRowOf(g_seats[seat].role, variant);
    const roles::RoleRow &row = RowOf(seat);
    a.pictureGroup = RoleFileLoad(row.pictureFile[variant]);
    a.voiceBase = RoleVoicesLoad(row.voiceArchive[variant]);
    const int side = SideOf(seat);
    const layout::Point origin = lp::kPanelOrigin[side];
    a.panel = GroupActionShow(g_tableArt.playGroup, lp::kPanelFirst + side, origin.x, origin.y, tl::PanelLayer(side),
                              kEndHold);
    // The plate and money pictures are indexed images cleared to 0 before their displays are
    // shown. Both displays use the plate palette.
    a.plateImage = ImageAlloc(kImageIndexed, lp::kPlateWidth, lp::kPlateHeight, lp::kPlateWidth * lp::kPlateHeight);
    std::memset(a.plateImage->Bytes8(), 0, static_cast<size_t>(lp::kPlateWidth) * lp::kPlateHeight);
    a.moneyImage = ImageAlloc(kImageIndexed, kMoneyWidth, kMoneyHeight, kMoneyWidth * kMoneyHeight);
    std::memset(a.moneyImage->Bytes8(), 0, static_cast<size_t>(kMoneyWidth) * kMoneyHeight);
    const Palette *platePalette = GroupPalette(g_tableArt.playGroup, lp::kPalettePlate);
    a.plate = DisplayUse();
    DisplayActive(a.plate, origin.x, origin.y, a.plateImage, kDrawKey, tl::PlateLayer(side), platePalette, 1.0, 0);
    a.money = DisplayUse();
    DisplayActive(a.money, origin.x + lp::kMoneyAt.x, origin.y + lp::kMoneyAt.y, a.moneyImage, kDrawKey, tl::kMoney,
                  platePalette, 1.0, 0);
    // The local seat shows its small portrait from the picture file; the other seats load their
    // large-portrait file, the top or the side one, and show a first-look expression.
    if (side == 0) {
        a.portrait = GroupActionShow(a.pictureGroup, lr::kPictureSmallPortrait, lp::kLocalPortrait.x,
                                     lp::kLocalPortrait.y, tl::kLocalPortrait, kEndHold);
    } else {
        a.portraitGroup = RoleFileLoad(side == 2 ? row.topPortrait : row.sidePortrait);
        PortraitShow(
            seat, SeatVariantPick(ExpressionList(seat, kSeatEventFirstLook), a.usedExpressions[kSeatEventFirstLook]));
    }
    // This runs after the first-look pick, so that pick is forgotten and every list starts fresh.
    for (int e = 0; e < kSeatEventTypes; ++e)
        a.usedVoices[e] = a.usedExpressions[e] = 0;
    g_tableScreen.seats[seat].talking = 0;
    g_tableScreen.seats[seat].reactionCountdown = 0;
    // Every setup restarts the shared idle countdown at 180 frames.
    g_tableScreen.idleCountdown = kIdleFrames;
    s_open = true;
}

void SeatRelease(int seat) {
    seat = SeatMod(seat);
    SeatArt &a = s_art[seat];
    // The voice is stopped before the groups are freed and the record is reset to its defaults.
    if (a.voice >= 0) SoundStop(a.voice);
    for (int *act : {&a.panel, &a.portrait, &a.expressionEffect, &a.panelEffect})
        GroupActionRelease(*act);
    for (int *d : {&a.plate, &a.money})
        if (*d >= 0) DisplayFree(*d), *d = -1;
    for (int *g : {&a.pictureGroup, &a.portraitGroup})
        if (*g >= 0) ActionGroupFree(*g), *g = -1;
    // The voice archive and the plate and money images are not released here individually; the
    // record is simply reset.
    a = SeatArt{};
    s_open = false;
}

void SeatPanelsFree() {
    // Both the marker and the digits go, so SeatPanelsDraw can call this before drawing again.
    GroupActionRelease(s_dealerMarker);
    for (int &d : s_continuation)
        if (d >= 0) DisplayFree(d), d = -1;
}

void SeatPanelsDraw() {
    SeatPanelsFree();
    // The marker is placed at the dealer's screen side, as seen from the local seat.
    const int side = SideOf(g_play.dealer);
    const ScreenPoint at = kDealerMarkerPoints[side];
    s_dealerMarker = GroupActionShow(g_tableArt.playGroup, lp::kDealerMarker, at.x, at.y, tl::kDealerMarker, kEndHold);
    const int count = g_play.continuationCount;
    if (count > 0) {
        // The count's digits beside the marker (at most two: the deal passes at ten).
        char digits[4];
        // Counts above 99 show as 99, and at most two digit displays are made. A missing digit
        // picture stops the row there.
        std::snprintf(digits, sizeof digits, "%d", std::min(count, 99));
        int x = lp::kCountAt[side].x;
        for (int i = 0; digits[i] != '\0' && i < 2; ++i) {
            const Image *glyph = GroupImage(g_tableArt.playGroup, lp::kContinuation, digits[i] - '0');
            if (glyph == nullptr) break;
            s_continuation[i] = DisplayUse();
            DisplayActive(s_continuation[i], x, lp::kCountAt[side].y, glyph, kDrawKey, tl::kContinuationCount,
                          GroupPalette(g_tableArt.playGroup, lp::kPaletteGold), 1.0, 0);
            // Each digit starts where the previous one's width ends.
            x += glyph->width;
        }
    }
    // Every redraw also repaints all four plates, picking up changes to winds, names and money.
    for (int s = 0; s < kSeats; ++s)
        PlateDraw(s);
    // Redrawn while the hand result panel is up (a network player left): the marker stays hidden.
    if (s_resultLook) DealerMarkerShow(false);
}

SeatPanelsMarks SeatPanelsMarksNow() {
    SeatPanelsMarks m;
    // A dealer display is reported only while the marker action is running; otherwise the mark
    // stays -1.
    if (GroupActionRunning(s_dealerMarker)) m.dealer = g_actions[s_dealerMarker].display;
    for (int i = 0; i < 2; ++i)
        m.count[i] = s_continuation[i];
    return m;
}

void SeatPanelsResultLook(int winner, int32_t litPriority) {
    s_resultLook = true;
    DealerMarkerShow(false);
    const SeatArt &a = s_art[SeatMod(winner)];
    // The panel, plate and money go to litPriority, litPriority + 1 and litPriority + 2, so the
    // plate stays above the panel and the money above the plate.
    if (a.panel >= 0) ActionPriority(a.panel, litPriority);
    if (a.plate >= 0) DisplayPriority(a.plate, litPriority + 1);
    if (a.money >= 0) DisplayPriority(a.money, litPriority + 2);
}

void SeatPanelsResultLookEnd() {
    // Calling this again, or without a preceding ResultLook, changes nothing.
    if (!s_resultLook) return;
    s_resultLook = false;
    DealerMarkerShow(true);
    for (int seat = 0; seat < kSeats; ++seat) {
        const SeatArt &a = s_art[seat];
        const int side = SideOf(seat);
        // Every seat goes back to its side's usual layers, not just the winner, since any seat may
        // have been lifted.
        if (a.panel >= 0) ActionPriority(a.panel, tl::PanelLayer(side));
        if (a.plate >= 0) DisplayPriority(a.plate, tl::PlateLayer(side));
        if (a.money >= 0) DisplayPriority(a.money, tl::kMoney);
    }
}

bool SeatAnyTalking() {
    for (int seat = 0; seat < kSeats; ++seat)
        if (g_tableScreen.seats[seat].talking != 0) return true;
    return false;
}

bool SeatExpression(int seat, int event) {
    seat = SeatMod(seat);
    // Events outside 0 to kSeatEventTypes - 1 are ignored and return false.
    if (event < 0 || event >= kSeatEventTypes) return false;
    SeatArt &a = s_art[seat];
    // The again-event replaces the event for the voice and the expression alike, using the melds
    // as they stand now.
    event = SeatEventAgain(event, g_seats[seat].melds);
    const roles::RoleRow &row = RowOf(seat);
    const bool hasVoice = row.voices[event].count > 0;
    if (hasVoice) {
        const int voice = SeatVariantPick(row.voices[event], a.usedVoices[event]);
        // Any voice the seat was still playing is stopped, even when the new one does not play.
        if (a.voice >= 0) SoundStop(a.voice);
        a.voice = -1;
        if (Options().callVoices && a.voiceBase >= 0 && voice >= 0) {
            a.voice = a.voiceBase + voice;
            SoundPlay(a.voice, 0);
        }
        // Talking is set even when no sound plays. SeatIdle then ends the reaction by the reaction
        // countdown instead of the sound.
        g_tableScreen.seats[seat].talking = 1;
        if (Options().characterReactions) {
            const int side = SideOf(seat);
            // Effects still fading from an earlier reaction are dropped and replaced, and their
            // fade flag is cleared.
            GroupActionRelease(a.expressionEffect);
            GroupActionRelease(a.panelEffect);
            a.effectsFading = false;
            const layout::Point origin = lp::kPanelOrigin[side];
            a.panelEffect =
                GroupActionShow(a.pictureGroup, lr::kPicturePanelEffect, origin.x, origin.y, tl::kPanelFlash, kEndHide);
            if (side == 0)
                a.expressionEffect = GroupActionShow(a.pictureGroup, lr::kPictureExpressionEffect, lp::kLocalPortrait.x,
                                                     lp::kLocalPortrait.y, tl::kLocalPortraitFlash, kEndHide);
        }
    }
    // The expression changes for the side seats whether or not the event has a voice.
    if (SideOf(seat) != 0) PortraitShow(seat, SeatVariantPick(ExpressionList(seat, event), a.usedExpressions[event]));
    return hasVoice;
}

void SeatReactEnd(int seat) {
    seat = SeatMod(seat);
    SeatArt &a = s_art[seat];
    // The fade starts only once; calling this again during the fade does not restart it.
    if (!a.effectsFading) {
        EffectFadeOut(a.expressionEffect);
        EffectFadeOut(a.panelEffect);
        a.effectsFading = a.expressionEffect >= 0 || a.panelEffect >= 0;
    }
    g_tableScreen.seats[seat].talking = 0;
}

void SeatClaimPending(int seat, bool pending) {
    seat = SeatMod(seat);
    SeatArt &a = s_art[seat];
    a.claimPending = pending;
    // The portrait blinks only when it is running now. The stored flag makes PortraitShow apply
    // the blink to later expressions.
    if (GroupActionRunning(a.portrait)) ActionBlink(a.portrait, pending ? 1 : 0, kClaimBlinkOn, kClaimBlinkOff);
    ThinkingShow(seat, pending);
}

void SeatReact(int seat, int event, bool wait) {
    seat = SeatMod(seat);
    // Set before SeatExpression, so a reaction without a playing voice ends in SeatIdle after
    // SpeedWait frames.
    g_tableScreen.seats[seat].reactionCountdown = SpeedWait();
    const bool voiced = SeatExpression(seat, event);
    // With waiting, the caller is held until the voice ends. If voices are off but reactions are
    // on, it waits SpeedWait frames instead. The reaction is ended straight away in either case.
    if (voiced && wait) {
        if (Options().callVoices && s_art[seat].voice >= 0)
            VoiceWait(s_art[seat].voice);
        else if (Options().characterReactions)
            PlayWait(SpeedWait());
        SeatReactEnd(seat);
    }
    // With character reactions off, the other seats' claims show a word picture for SpeedWait
    // frames instead. The local seat never gets one.
    if (!Options().characterReactions && seat != SeatMod(g_play.localSeat)) {
        int word = -1;
        switch (SeatEventAgain(event, g_seats[seat].melds)) {
        case kReactChow:
        case kSeatEventChowAgain:
            word = kClaimWordChow;
            break;
        case kReactPong:
        case kSeatEventPongAgain:
            word = kClaimWordPong;
            break;
        case kReactKong:
        case kReactConcealedKong:
        case kSeatEventKongAgain:
            word = kClaimWordKong;
            break;
        case kReactWinOnDiscard:
        case kReactSelfDrawn:
            word = kClaimWordWin;
            break;
        default:
            break;
        }
        if (word >= 0) {
            const ScreenPoint at = kClaimWordPoints[SideOf(seat)];
            int shown =
                GroupActionShow(g_tableArt.playGroup, word, at.x, at.y, tl::kClaimWords, kEndHold, kClaimWordZoom);
            PlayWait(SpeedWait());
            GroupActionRelease(shown);
        }
    }
}

void SeatDiscardCall(int seat, Tile tile) {
    seat = SeatMod(seat);
    SeatArt &a = s_art[seat];
    // A reaction still running is cut short so the tile's call takes over the seat's voice.
    if (g_tableScreen.seats[seat].talking) {
        if (a.voice >= 0) SoundStop(a.voice);
        SeatReactEnd(seat);
    }
    // The call voice is the archive's tile range offset by the tile's index. A non-playing tile
    // gets no voice.
    const int kind = IsPlayingTile(tile) ? TileToIndex(tile) : -1;
    if (Options().callVoices && a.voiceBase >= 0 && kind >= 0) {
        a.voice = a.voiceBase + lr::kVoiceTileFirst + kind;
        SoundPlay(a.voice, 0);
        // Network matches never wait here, with or without a voice. Otherwise the caller waits for
        // the voice to end, or CallWait frames when there is none.
        if (!IsNetworkMatch()) VoiceWait(a.voice);
    } else if (!IsNetworkMatch()) {
        PlayWait(CallWait());
    }
}

void SeatIdle() {
    if (!s_open) return;
    if (--g_tableScreen.idleCountdown <= 0) {
        g_tableScreen.idleCountdown = kIdleFrames;
        // Picks side 1, 2 or 3, so the local seat never idles this way.
        const int side = 1 + TableRandom() % 3;
        SeatExpression(SideSeat(side, g_play.localSeat), kSeatEventIdle);
    }
    for (int s = 0; s < kSeats; ++s) {
        SeatArt &a = s_art[s];
        SeatScreen &screen = g_tableScreen.seats[s];
        if (screen.reactionCountdown > 0) --screen.reactionCountdown;
        if (screen.talking) {
            // A reaction with a voice ends when the sound stops; one without a voice ends when its
            // countdown reaches zero.
            const bool ended = a.voice >= 0 ? !SoundIsPlaying(a.voice) : screen.reactionCountdown <= 0;
            if (ended) SeatReactEnd(s);
        }
        // Effects are released only when both have finished fading.
        if (a.effectsFading && EffectFaded(a.expressionEffect) && EffectFaded(a.panelEffect)) {
            GroupActionRelease(a.expressionEffect);
            GroupActionRelease(a.panelEffect);
            a.effectsFading = false;
        }
        if (SideOf(s) != 0 && a.portraitGroup >= 0 && --a.portraitFrames <= 0) {
            // When the portrait's expression has played through, a seat that is ready picks from
            // the ready-idle list 80 % of the time and from the neutral list otherwise; a seat
            // that is not ready always picks neutral.
            const int event = g_seats[s].ready && TableRandom() % 100 < 80 ? kSeatEventReadyIdle : kSeatEventNeutral;
            PortraitShow(s, SeatVariantPick(ExpressionList(s, event), a.usedExpressions[event]));
        }
    }
}
