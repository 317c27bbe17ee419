#include "mahjong/play_menu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "engine/action.h"
#include "engine/action_group.h"
#include "engine/blit.h"
#include "engine/common_sound.h"
#include "engine/display.h"
#include "engine/frame_step.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/sound_manager.h"
#include "mahjong/core/hand_ops.h"
#include "mahjong/core/match_link.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/save_slot.h"
#include "mahjong/player_controls.h"
#include "mahjong/seat_panels.h"
#include "mahjong/table_screen.h"
#include "mahjong/table_sprites.h"
#include "mahjong/table_view_screen.h"
#include "platform/text/big5.h"
#include "resources/layout.h"
#include "resources/table_layers.h"

namespace {

namespace pm = layout::play_menu;

constexpr int kMenuSlots = 8; // the settings file's save slots
namespace tl = layout::table_layer;
constexpr int kMoveFrames = 8;
constexpr int kBannerStep = 20, kBannerHold = 90;

using enum play_menu_state::State;

struct Menu {
    bool made = false;
    bool hidden = false;
    int group = -1;
    int bar = -1, handle = -1, items = -1;
    int itemColumn = -1;
    int hover = -1;     // the hovered item's frame
    int page = -1;      // the page background
    int highlight = -1; // the slot highlight
    int marker = -1;    // on/off marker (pages 10, 11)
    int knobs[3] = {-1, -1, -1};
    int pairMarkers[2] = {-1, -1};
    int state = kIdle;
    int frames = 0;
    int stepX = 0, stepY = 0;
    int highlighted = -1;
    layout::Point anchor = {0, 0}; // the page's top left corner
    int slider = 0;                // the pressed slider, 1-3; 0 none
    int slotLabels[kMenuSlots] = {-1, -1, -1, -1, -1, -1, -1, -1};
    char slotText[kMenuSlots][16] = {};
    layout::Point home = pm::kHome;
    layout::Point at = pm::kHome;
    layout::Point target = pm::kHome;
    int foldedState = kFolded; // where a move ends
    Image *glyphs[17] = {};
    int glyphCount = 0;
    bool press = false; // a press inside the menu, taken from the controls below it
    bool held = false;  // the button is held since a press inside the menu
};
Menu s_menu;

// The banner: the line's text picture (keyed, light ink) on a dark strip inside a light frame, both
// boxes sized to the text.
struct Banner {
    int state = 0;
    int display = -1;
    int frame = -1;
    int strip = -1;
    Image *image = nullptr;
    int frames = 0;
    int width = 0; // the strip's width: the text's and a margin either side
    int moved = 0;
};
Banner s_banner;
Image *s_bannerImage = nullptr;

Colour BannerColour(const int rgb[3]) {
    return PaletteColour(static_cast<uint8_t>(rgb[0]), static_cast<uint8_t>(rgb[1]), static_cast<uint8_t>(rgb[2]));
}

PlayMenuHooks s_hooks;

int Show(int number, int x, int y, int32_t priority, int endType = kEndHold, double rate = 1.0) {
    return GroupActionShow(s_menu.group, number, x, y, priority, endType, rate);
}

PlayMenuOptions Options() { return s_hooks.options != nullptr ? s_hooks.options() : PlayMenuOptions{}; }

// The point's boxes.
layout::Box BarBox(layout::Point p) { return {p.x - pm::kBarWidth / 2, p.y, pm::kBarWidth, pm::kBarHeight}; }
layout::Box HandleBox(layout::Point p) {
    return {p.x + pm::kHandleAt.x, p.y + pm::kHandleAt.y, pm::kHandleSize, pm::kHandleSize};
}
layout::Box ItemBox(layout::Point p, int i) {
    return {p.x - pm::kItemHalfWidth, p.y + pm::kBarHeight + i * pm::kItemBand, 2 * pm::kItemHalfWidth, pm::kItemBand};
}

// The claim button row with its pass button.
layout::Box ClaimRowBox() {
    const layout::Box first = layout::effect::kButtonBox[0], pass = layout::effect::kPassBox;
    return {first.x, first.y, pass.x + pass.width - first.x, pass.height};
}

struct PageSize {
    int w, h;
};
PageSize PageSizeOf(int page) {
    switch (page) {
    case 0:
    case 1:
        return {pm::kSlotPageWidth, pm::kSlotPageHeight};
    case 2:
    case 3:
        return {pm::kOptionPageWidth, pm::kOptionPageHeight};
    case 4:
        return {pm::kOptionsPageWidth, pm::kOptionsPageHeight};
    default:
        return {pm::kLeavePageWidth, pm::kLeavePageHeight};
    }
}

layout::Box PageBox() {
    const PageSize s = PageSizeOf(s_menu.state - kPageSave);
    return {s_menu.anchor.x, s_menu.anchor.y, s.w, s.h};
}

void ItemsShow(bool on) {
    if (s_menu.itemColumn >= 0) ActionShow(s_menu.itemColumn, on ? 1 : 0);
    if (s_menu.bar >= 0) ActionShow(s_menu.bar, on ? 1 : 0);
}

void PlaceAll() {
    const layout::Point p = s_menu.at;
    if (s_menu.bar >= 0) ActionSetXY(s_menu.bar, p.x, p.y);
    if (s_menu.handle >= 0) ActionSetXY(s_menu.handle, HandleBox(p).x, HandleBox(p).y);
    if (s_menu.itemColumn >= 0) ActionSetXY(s_menu.itemColumn, ItemBox(p, 0).x, ItemBox(p, 0).y);
}

void PageClose() {
    GroupActionRelease(s_menu.page);
    GroupActionRelease(s_menu.hover);
    GroupActionRelease(s_menu.highlight);
    GroupActionRelease(s_menu.marker);
    for (int &k : s_menu.knobs)
        GroupActionRelease(k);
    for (int &k : s_menu.pairMarkers)
        GroupActionRelease(k);
    for (int &d : s_menu.slotLabels)
        if (d >= 0) DisplayShow(d, 0);
    s_menu.highlighted = -1;
    s_menu.slider = 0;
    // Only an open page goes back to idle: a folded or moving bar keeps its state.
    if (s_menu.state >= kPageSave) s_menu.state = kIdle;
}

bool SlotUsable(int slot) {
    if (s_hooks.slotBytes == nullptr) return false;
    const uint8_t *bytes = s_hooks.slotBytes(slot);
    return bytes != nullptr && SaveSlotUsed(bytes) && SaveSlotValidate(bytes) == nullptr;
}

layout::Box SlotBox(int k) {
    return {s_menu.anchor.x + pm::kSlotFirst.x, s_menu.anchor.y + pm::kSlotFirst.y + k * pm::kSlotPitch, pm::kSlotWidth,
            pm::kSlotHeight};
}

void KnobsPlace() {
    const PlayMenuOptions o = Options();
    const int levels[3] = {o.musicVolume, o.effectsVolume, o.speed};
    for (int r = 0; r < 3; ++r) {
        GroupActionRelease(s_menu.knobs[r]);
        s_menu.knobs[r] =
            Show(pm::kKnob, s_menu.anchor.x + pm::kSliderX + 2 + std::clamp(levels[r], 0, 9) * pm::kSliderStep,
                 s_menu.anchor.y + pm::kSliderY[r], tl::kPlayMenuMarks);
    }
    const bool pairs[2] = {o.reactions, o.callVoices};
    for (int r = 0; r < 2; ++r) {
        GroupActionRelease(s_menu.pairMarkers[r]);
        const int x = s_menu.anchor.x + (pairs[r] ? pm::kPairOnX : pm::kPairOffX) - 2;
        s_menu.pairMarkers[r] =
            Show(pm::kOnOffMarker, x, s_menu.anchor.y + pm::kPairY[r] - pm::kOnOffHeight / 2, tl::kPlayMenuMarks);
    }
}

void OptionMarkerPlace(int page) {
    GroupActionRelease(s_menu.marker);
    const int value = page == 2 ? g_play.autoPlayOption : g_play.hintOption;
    const int x = s_menu.anchor.x + pm::kOptionAnchor.x - (value != 0 ? pm::kOnOffWidth : 0);
    s_menu.marker =
        Show(pm::kOnOffMarker, x, s_menu.anchor.y + pm::kOptionAnchor.y - pm::kOnOffHeight / 2, tl::kPlayMenuMarks);
}

void PageOpen(int item) {
    PageClose();
    const PageSize s = PageSizeOf(item);
    const layout::Box band = ItemBox(s_menu.at, item);
    int x = band.x - 4 - s.w;
    if (x < 0) x = band.x + band.width + 4; // a menu dragged to the left edge opens its pages to the right
    // Kept on the screen and, where it stands over the claim button row, above it: a press on a claim
    // button is always the button's.
    const layout::Box row = ClaimRowBox();
    const bool overRow = x < row.x + row.width && x + s.w > row.x;
    const int y = std::clamp(band.y, 0, (overRow ? row.y : 600) - s.h);
    s_menu.anchor = {x, y};
    s_menu.state = kPageSave + item;
    s_menu.page = Show(pm::kPageFirst + item, x, y, tl::kPlayMenuPage);
    s_menu.hover = Show(pm::kItemHover, band.x, band.y, tl::kPlayMenuHover);
    CommonSoundPlay(CommonSound::kChime);
    if (item == 0 || item == 1) {
        for (int k = 0; k < kMenuSlots; ++k) {
            SlotLabelSet(k);
            const layout::Box b = SlotBox(k);
            if (s_menu.slotLabels[k] >= 0) {
                DisplaySetXY(s_menu.slotLabels[k], b.x + pm::kSlotLabelAt.x, b.y + pm::kSlotLabelAt.y);
                DisplayShow(s_menu.slotLabels[k], 1);
            }
        }
    } else if (item == 2 || item == 3) {
        OptionMarkerPlace(item);
    } else if (item == 4) {
        KnobsPlace();
    }
}

void Confirm(int x, int y) {
    Show(pm::kConfirm, x, y, tl::kPlayMenuConfirm, kEndFree, 0.5);
    TableSound(layout::table_sound::kConfirm);
}

void StartMove(layout::Point to, int endState, int state) {
    s_menu.target = to;
    s_menu.foldedState = endState;
    s_menu.stepX = (to.x - s_menu.at.x) / kMoveFrames;
    s_menu.stepY = (to.y - s_menu.at.y) / kMoveFrames;
    s_menu.frames = 0;
    s_menu.state = state;
    if (std::abs(s_menu.stepX) < pm::kMinStep && std::abs(s_menu.stepY) < pm::kMinStep) {
        s_menu.at = to;
        s_menu.state = endState;
        PlaceAll();
    }
}

// The bar folds away to the nearer side edge, leaving its handle on the screen.
layout::Point FoldedPoint() {
    if (s_menu.home.x < 400) return {-pm::kHandleAt.x, s_menu.home.y};
    return {800 - pm::kHandleAt.x - pm::kHandleSize, s_menu.home.y};
}

void Collapse() {
    PageClose();
    ItemsShow(false);
    if (s_menu.handle >= 0) ActionChangeStep(s_menu.handle, 0);
    StartMove(FoldedPoint(), kFolded, kFolding);
}

// Whether a point is on the menu: its bar and handle, the items while shown, an open page.
bool OnMenu(int x, int y) {
    if (BarBox(s_menu.at).Contains(x, y) || HandleBox(s_menu.at).Contains(x, y)) return true;
    const bool itemsShown = s_menu.state == kIdle || s_menu.state >= kPageSave;
    if (itemsShown) {
        const layout::Box column = {s_menu.at.x - pm::kItemHalfWidth, s_menu.at.y + pm::kBarHeight,
                                    2 * pm::kItemHalfWidth, pm::kItemCount * pm::kItemBand};
        if (column.Contains(x, y)) return true;
    }
    return s_menu.state >= kPageSave && PageBox().Contains(x, y);
}

// The pointer as one frame step of the menu sees it: where, a press taken from the controls below the
// menu this pass, and whether the button is still held since a press on the menu.
struct Pointer {
    int x, y;
    bool pressed, held;
};

// States 0 and 1: the handle folds or unfolds the bar, a press on the bar starts a drag, and (unfolded)
// hovering an item opens its page.
void BarStep(const Pointer &p) {
    const bool idle = s_menu.state == kIdle;
    if (p.pressed && HandleBox(s_menu.at).Contains(p.x, p.y)) {
        CommonSoundPlay(CommonSound::kTickLoop);
        if (idle) {
            Collapse();
        } else {
            StartMove(s_menu.home, kIdle, kUnfoldHome);
            ItemsShow(true);
        }
        return;
    }
    if (p.pressed && BarBox(s_menu.at).Contains(p.x, p.y)) {
        s_menu.state = idle ? kDragIdle : kDragFolded;
        return;
    }
    // A claim button drawn over an item is the button's: pointing at it opens no page.
    if (!idle || ClaimButtonsAt(p.x, p.y)) return;
    for (int i = 0; i < pm::kItemCount; ++i)
        if (ItemBox(s_menu.at, i).Contains(p.x, p.y)) {
            PageOpen(i);
            return;
        }
}

// States 2-5: one step of a move of kMoveFrames frames.
void MoveStep() {
    if (++s_menu.frames >= kMoveFrames) {
        s_menu.at = s_menu.target;
        s_menu.state = s_menu.foldedState;
    } else {
        s_menu.at.x += s_menu.stepX;
        s_menu.at.y += s_menu.stepY;
    }
    PlaceAll();
}

// States 6 and 7: the bar follows the pointer until the button is released.
void DragStep(const Pointer &p) {
    if (!p.held) {
        s_menu.state = s_menu.state == kDragIdle ? kIdle : kFolded;
        if (s_menu.state == kIdle) s_menu.home = s_menu.at;
        return;
    }
    // The bar follows the pointer, which stays kDragBelow pixels above the bar's bottom edge; the whole
    // menu (the item column too while it shows) stays on the screen.
    const int height = pm::kBarHeight + (s_menu.state == kDragIdle ? pm::kItemCount * pm::kItemBand : 0);
    s_menu.at = {std::clamp(p.x, pm::kItemHalfWidth, 800 - pm::kItemHalfWidth),
                 std::clamp(p.y + pm::kDragBelow - pm::kBarHeight, 0, 600 - height)};
    PlaceAll();
}

// The save and load pages: a used slot lights under the pointer; a click saves into the slot (outside
// network matches) or resumes a usable one.
void SlotPageStep(int page, const Pointer &p, bool click) {
    int over = -1;
    for (int k = 0; k < kMenuSlots; ++k)
        if (SlotBox(k).Contains(p.x, p.y)) over = k;
    const bool usable = over >= 0 && SlotUsable(over);
    const int lit = page == 0 ? over : (usable ? over : -1);
    if (lit != s_menu.highlighted) {
        GroupActionRelease(s_menu.highlight);
        s_menu.highlighted = lit;
        if (lit >= 0) {
            if (page == 1 || usable) CommonSoundPlay(CommonSound::kBlip);
            s_menu.highlight = Show(pm::kSlotHighlight, SlotBox(lit).x, SlotBox(lit).y, tl::kPlayMenuHover);
        }
    }
    if (!click || IsNetworkMatch() || over < 0) return;
    if (page == 0) {
        g_play.slotIndex = over;
        g_play.saveRequested = 1;
        Confirm(p.x, p.y);
        Collapse();
    } else if (usable) {
        CommonSoundPlay(CommonSound::kBlip);
        g_play.slotIndex = over;
        g_play.resumeFlag = 1;
        if (s_hooks.resumeSlot != nullptr) s_hooks.resumeSlot();
        PageClose();
    }
}

// The auto-play and hint pages: on (left) or off (right) of the page's anchor.
void OptionPageStep(int page, const layout::Box &box, const Pointer &p, bool click) {
    if (!click) return;
    const int ay = box.y + pm::kOptionAnchor.y, ax = box.x + pm::kOptionAnchor.x;
    const layout::Box on = {ax - pm::kOnOffWidth, ay - pm::kOnOffHeight / 2, pm::kOnOffWidth, pm::kOnOffHeight};
    const layout::Box off = {ax, ay - pm::kOnOffHeight / 2, pm::kOnOffWidth, pm::kOnOffHeight};
    int value = -1;
    if (on.Contains(p.x, p.y)) value = 1;
    if (off.Contains(p.x, p.y)) value = 0;
    if (value < 0) return;
    (page == 2 ? g_play.autoPlayOption : g_play.hintOption) = value;
    OptionMarkerPlace(page);
    Confirm(p.x, p.y);
    Collapse();
}

// The options page: three level sliders dragged while held, two on/off pairs; changes apply at once.
void OptionsPageStep(const layout::Box &box, const Pointer &p, bool click) {
    PlayMenuOptions o = Options();
    bool changed = false;
    if (!p.held) s_menu.slider = 0;
    if (p.pressed && s_menu.slider == 0) {
        for (int r = 0; r < 3; ++r) {
            const layout::Box track = {box.x + pm::kSliderX - 4, box.y + pm::kSliderY[r] - pm::kSliderHalfHeight,
                                       10 * pm::kSliderStep + 10, 2 * pm::kSliderHalfHeight};
            if (track.Contains(p.x, p.y)) s_menu.slider = r + 1;
        }
    }
    if (s_menu.slider != 0) {
        const int level = std::clamp((p.x - (box.x + pm::kSliderX) - 2) / pm::kSliderStep, 0, 9);
        int *field = s_menu.slider == 1 ? &o.musicVolume : s_menu.slider == 2 ? &o.effectsVolume : &o.speed;
        if (*field != level) {
            *field = level;
            changed = true;
        }
    }
    if (click && s_menu.slider == 0) {
        for (int r = 0; r < 2; ++r) {
            const int top = box.y + pm::kPairY[r] - pm::kPairHeight / 2;
            const layout::Box onBox = {box.x + pm::kPairOnX, top, pm::kPairWidth, pm::kPairHeight};
            const layout::Box offBox = {box.x + pm::kPairOffX, top, pm::kPairWidth, pm::kPairHeight};
            bool &field = r == 0 ? o.reactions : o.callVoices;
            if (onBox.Contains(p.x, p.y) && !field) field = true, changed = true;
            if (offBox.Contains(p.x, p.y) && field) field = false, changed = true;
        }
    }
    if (changed) {
        CommonSoundPlay(CommonSound::kBlip);
        if (s_hooks.optionsChanged != nullptr) s_hooks.optionsChanged(o);
        KnobsPlace();
    }
}

// The leave page: its item leaves play for the menus.
void LeavePageStep(const layout::Box &box, const Pointer &p, bool click) {
    const layout::Box leave = {box.x + pm::kLeaveItem.x, box.y + pm::kLeaveItem.y, pm::kLeaveItem.width,
                               pm::kLeaveItem.height};
    if (!click || !leave.Contains(p.x, p.y)) return;
    CommonSoundPlay(CommonSound::kBlip);
    if (s_hooks.leaveToMenu != nullptr) s_hooks.leaveToMenu();
    PageClose();
}

// States 8-13: the page closes when the pointer leaves it and its item; a press on it is the page's.
void PageStep(const Pointer &p) {
    const int page = s_menu.state - kPageSave;
    const layout::Box box = PageBox();
    const layout::Box band = ItemBox(s_menu.at, page);
    if (!box.Contains(p.x, p.y) && !band.Contains(p.x, p.y) && s_menu.slider == 0) {
        PageClose();
        return;
    }
    const bool click = p.pressed && box.Contains(p.x, p.y);
    if (page == 0 || page == 1)
        SlotPageStep(page, p, click);
    else if (page == 2 || page == 3)
        OptionPageStep(page, box, p, click);
    else if (page == 4)
        OptionsPageStep(box, p, click);
    else
        LeavePageStep(box, p, click);
}

// One frame of the menu: the handler of its state.
void Step() {
    const Pointer p = {MouseGetX(), MouseGetY(), std::exchange(s_menu.press, false), s_menu.held};
    switch (s_menu.state) {
    case kIdle:
    case kFolded:
        BarStep(p);
        return;
    case kUnfoldFromEdge:
    case kUnfoldHome:
    case kFolding:
    case kMoveToPlace:
        MoveStep();
        return;
    case kDragIdle:
    case kDragFolded:
        DragStep(p);
        return;
    default:
        PageStep(p);
        return;
    }
}

// The network leavers: the match client has already made a departed seat a computer seat when the
// server reported the departure, and the client in seat 0 stands in for its pending turn or claim; the
// menu takes each departure once and draws the seat panels again, so the seat shows taken over. Neither
// the seat's controller nor an act or claim is set here: one set by this step alone could overwrite one
// already carried out on this machine only (the step runs in every wait of the claims phase, the
// resolution's included), and the machines would part.
void NetworkStep() {
    if (!IsNetworkMatch()) return;
    const int departed = Link().NetDepartedSeat();
    if (departed <= 0 || departed > kSeats) return;
    SeatPanelsDraw();
}

void BannerMove(int dx) {
    Banner &b = s_banner;
    for (int d : {b.display, b.frame, b.strip})
        if (d >= 0) DisplayMoveXY(d, dx, 0);
}

void BannerStep() {
    Banner &b = s_banner;
    if (b.state == 0 || b.display < 0) return;
    if (b.state == 1) {
        const int step = std::min(kBannerStep, b.width + 8 - b.moved);
        BannerMove(-step);
        b.moved += step;
        if (b.moved >= b.width + 8) {
            DisplayBlink(b.display, 1, 10, 5);
            b.state = 2;
            b.frames = 0;
        }
    } else if (b.state == 2) {
        if (++b.frames >= kBannerHold) {
            DisplayBlink(b.display, 0, 10, 5);
            DisplayShow(b.display, 1);
            b.state = 3;
            b.moved = 0;
        }
    } else {
        BannerMove(kBannerStep);
        b.moved += kBannerStep;
        if (b.moved >= b.width + 8) BannerHide();
    }
}

// Slot labels are made lazily with the glyph table of the loaded file.
void GlyphsLoad() {
    s_menu.glyphCount = 0;
    for (int i = 0; i < 17; ++i) {
        const Image *img = GroupImage(s_menu.group, pm::kGlyphs, i);
        if (img == nullptr) break;
        s_menu.glyphs[i] = const_cast<Image *>(img);
        s_menu.glyphCount = i + 1;
    }
}

} // namespace

void PlayMenuSetHooks(const PlayMenuHooks &hooks) { s_hooks = hooks; }

bool SlotLabelText(const uint8_t *bytes, char text[16]) {
    text[0] = '\0';
    if (bytes == nullptr || !SaveSlotUsed(bytes) || SaveSlotValidate(bytes) != nullptr) return false;
    const int mode = SaveSlotMode(bytes);
    if (mode < 0 || mode > kModeStory || !SaveSlotLabelFormat(bytes, 0, text)) {
        text[0] = '\0';
        return false;
    }
    return true;
}

void SlotLabelSet(int slot) {
    if (slot < 0 || slot >= kMenuSlots || !s_menu.made) return;
    char text[16] = "";
    SlotLabelText(s_hooks.slotBytes != nullptr ? s_hooks.slotBytes(slot) : nullptr, text);
    std::memcpy(s_menu.slotText[slot], text, sizeof text);
    int &d = s_menu.slotLabels[slot];
    if (d < 0) {
        if (s_menu.glyphCount == 0) return;
        d = DisplayUse();
        DisplayActiveNumber(d, 0, 0, s_menu.glyphs, s_menu.glyphCount, tl::kPlayMenuText, GroupPalette(s_menu.group, 0),
                            1.0, 0, text);
        DisplayShow(d, 0);
    } else {
        DisplayNumber(d, text);
    }
}

void PlayMenuInit() {
    PlayMenuFree();
    s_menu = Menu{};
    s_menu.group = SessionGroupLoad(g_app.gameDirectory + pm::kFile);
    s_menu.made = true;
    GlyphsLoad();
    // A session starts with the menu folded at the left edge: only its handle shows, clear of every seat's
    // tiles, and a click on it unfolds the menu at its home place.
    s_menu.state = kFolded;
    s_menu.at = s_menu.target = FoldedPoint();
    const layout::Point p = s_menu.at;
    s_menu.bar = Show(pm::kBar, p.x, p.y, tl::kPlayMenu);
    s_menu.handle = Show(pm::kHandle, HandleBox(p).x, HandleBox(p).y, tl::kPlayMenuHandle);
    s_menu.itemColumn = Show(pm::kItems, ItemBox(p, 0).x, ItemBox(p, 0).y, tl::kPlayMenu);
    ItemsShow(false);
    for (int k = 0; k < kMenuSlots; ++k)
        SlotLabelSet(k);
    s_banner = Banner{};
}

void PlayMenuFree() {
    BannerHide();
    if (!s_menu.made) return;
    PageClose();
    GroupActionRelease(s_menu.bar);
    GroupActionRelease(s_menu.handle);
    GroupActionRelease(s_menu.itemColumn);
    for (int &d : s_menu.slotLabels) {
        if (d >= 0) DisplayFree(d);
        d = -1;
    }
    if (s_menu.group >= 0) ActionGroupFree(s_menu.group);
    s_menu = Menu{};
    s_bannerImage = nullptr;
}

void PlayMenuUpdate() {
    if (!s_menu.made || s_menu.hidden) return;
    NetworkStep();
    Step();
    BannerStep();
}

void PlayMenuInput() {
    if (!s_menu.made || s_menu.hidden) return;
    if (g_mouseState.leftUp != 0 && g_mouseState.leftDown == 0) s_menu.held = false;
    if (g_mouseState.leftDown == 0 || !OnMenu(MouseGetX(), MouseGetY())) return;
    // A bar dragged over the claim buttons leaves their presses to them.
    if (ClaimButtonsAt(MouseGetX(), MouseGetY())) return;
    MouseLButtonDown(1);
    s_menu.press = true;
    s_menu.held = true;
}

void PlayMenuToggle() {
    if (!s_menu.made) return;
    s_menu.hidden = !s_menu.hidden;
    const bool on = !s_menu.hidden;
    if (!on) PageClose();
    if (s_menu.handle >= 0) ActionShow(s_menu.handle, on ? 1 : 0);
    ItemsShow(on && s_menu.state != kFolded && s_menu.state != kDragFolded);
}

bool PlayMenuHidden() { return s_menu.hidden; }

bool PlayMenuAt(int x, int y) { return s_menu.made && !s_menu.hidden && OnMenu(x, y); }

int PlayMenuState() { return s_menu.state; }

layout::Point PlayMenuPoint() { return s_menu.at; }

layout::Box PlayMenuPageBox() { return s_menu.state >= kPageSave ? PageBox() : layout::Box{0, 0, 0, 0}; }

void BannerShow(const char *text) {
    BannerHide();
    Banner &b = s_banner;
    // One text surface a play session, from its memory (given back when the session closes).
    if (s_bannerImage == nullptr) s_bannerImage = TextImageBlank();
    b.image = s_bannerImage;
    if (b.image == nullptr) return;
    TextImageRender(b.image, mjtext::Big5(text), pm::kBannerInk);
    // The text's width, from its lit pixels (the render keeps the lit extent).
    int right = 0;
    const uint8_t *px = b.image->Bytes8();
    for (int y = 0; y < b.image->height; ++y)
        for (int x = 0; x < b.image->width; ++x)
            if (px[y * b.image->width + x] != 0) right = std::max(right, x + 1);
    b.width = std::min(right, pm::kBannerWidth) + 2 * pm::kBannerMargin;
    const int top = pm::kBannerY - pm::kBannerMargin / 2, height = pm::kBannerHeight + pm::kBannerMargin;
    b.frame = DisplayUse();
    DisplayActiveHyaline(b.frame, 800 - pm::kBannerFrame, top - pm::kBannerFrame, b.width + 2 * pm::kBannerFrame,
                         height + 2 * pm::kBannerFrame, BannerColour(pm::kBannerFrameRgb), tl::kBannerFrame, 1.0, 256,
                         0);
    b.strip = DisplayUse();
    DisplayActiveHyaline(b.strip, 800, top, b.width, height, BannerColour(pm::kBannerStripRgb), tl::kBannerStrip, 1.0,
                         256, 0);
    // Keyed: the surface's background (index 0) is not drawn, only the ink.
    b.display = DisplayUse();
    DisplayActive(b.display, 800 + pm::kBannerMargin, pm::kBannerY, b.image, kDrawKey, tl::kBannerWords,
                  GroupPalette(s_menu.group, 0), 1.0, 0);
    b.state = 1;
    b.moved = 0;
    b.frames = 0;
}

void BannerHide() {
    Banner &b = s_banner;
    for (int *d : {&b.display, &b.frame, &b.strip}) {
        if (*d >= 0) DisplayFree(*d);
        *d = -1;
    }
    b.state = 0;
    b.image = nullptr; // arena memory, given back with the play session
}

layout::Box BannerBox() {
    const Banner &b = s_banner;
    if (b.state == 0 || b.strip < 0) return {0, 0, 0, 0};
    int x = 0, y = 0;
    DisplayGetXY(b.strip, &x, &y);
    return {x, y, b.width, pm::kBannerHeight + pm::kBannerMargin};
}

int BannerState() { return s_banner.state; }
