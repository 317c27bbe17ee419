#include "mahjong/play_menu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "engine/action.h"
#include "engine/action_group.h"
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
#include "mahjong/seat_panels.h"
#include "mahjong/table_screen.h"
#include "mahjong/table_sprites.h"
#include "mahjong/table_view_screen.h"
#include "platform/text/big5.h"
#include "resources/layout.h"

namespace {

namespace pm = layout::play_menu;

constexpr int kMenuSlots = 8; // the settings file's save slots
constexpr int kPriority = 12000;
constexpr int kCommonSoundSlot = 4, kCommonSoundPage = 5, kCommonSoundFold = 7;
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
Menu g_menu;

struct Banner {
    int state = 0;
    int display = -1;
    int backdrop = -1;
    Image *image = nullptr;
    int frames = 0;
    int width = 0;
    int moved = 0;
};
Banner g_banner;
Image *g_bannerImage = nullptr;

PlayMenuHooks g_hooks;

int Show(int number, int x, int y, int32_t priority, int endType = kEndHold, double rate = 1.0) {
    return GroupActionShow(g_menu.group, number, x, y, priority, endType, rate);
}

PlayMenuOptions Options() { return g_hooks.options != nullptr ? g_hooks.options() : PlayMenuOptions{}; }

// The point's boxes.
layout::Box BarBox(layout::Point p) { return {p.x - pm::kBarWidth / 2, p.y, pm::kBarWidth, pm::kBarHeight}; }
layout::Box HandleBox(layout::Point p) {
    return {p.x + pm::kHandleAt.x, p.y + pm::kHandleAt.y, pm::kHandleSize, pm::kHandleSize};
}
layout::Box ItemBox(layout::Point p, int i) {
    return {p.x - pm::kItemHalfWidth, p.y + pm::kBarHeight + i * pm::kItemBand, 2 * pm::kItemHalfWidth, pm::kItemBand};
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
    const PageSize s = PageSizeOf(g_menu.state - kPageSave);
    return {g_menu.anchor.x, g_menu.anchor.y, s.w, s.h};
}

void ItemsShow(bool on) {
    if (g_menu.itemColumn >= 0) ActionShow(g_menu.itemColumn, on ? 1 : 0);
    if (g_menu.bar >= 0) ActionShow(g_menu.bar, on ? 1 : 0);
}

void PlaceAll() {
    const layout::Point p = g_menu.at;
    if (g_menu.bar >= 0) ActionSetXY(g_menu.bar, p.x, p.y);
    if (g_menu.handle >= 0) ActionSetXY(g_menu.handle, HandleBox(p).x, HandleBox(p).y);
    if (g_menu.itemColumn >= 0) ActionSetXY(g_menu.itemColumn, ItemBox(p, 0).x, ItemBox(p, 0).y);
}

void PageClose() {
    GroupActionRelease(g_menu.page);
    GroupActionRelease(g_menu.hover);
    GroupActionRelease(g_menu.highlight);
    GroupActionRelease(g_menu.marker);
    for (int &k : g_menu.knobs)
        GroupActionRelease(k);
    for (int &k : g_menu.pairMarkers)
        GroupActionRelease(k);
    for (int &d : g_menu.slotLabels)
        if (d >= 0) DisplayShow(d, 0);
    g_menu.highlighted = -1;
    g_menu.slider = 0;
    g_menu.state = kIdle;
}

bool SlotUsable(int slot) {
    if (g_hooks.slotBytes == nullptr) return false;
    const uint8_t *bytes = g_hooks.slotBytes(slot);
    return bytes != nullptr && SaveSlotUsed(bytes) && SaveSlotValidate(bytes) == nullptr;
}

layout::Box SlotBox(int k) {
    return {g_menu.anchor.x + pm::kSlotFirst.x, g_menu.anchor.y + pm::kSlotFirst.y + k * pm::kSlotPitch, pm::kSlotWidth,
            pm::kSlotHeight};
}

void KnobsPlace() {
    const PlayMenuOptions o = Options();
    const int levels[3] = {o.musicVolume, o.effectsVolume, o.speed};
    for (int r = 0; r < 3; ++r) {
        GroupActionRelease(g_menu.knobs[r]);
        g_menu.knobs[r] =
            Show(pm::kKnob, g_menu.anchor.x + pm::kSliderX + 2 + std::clamp(levels[r], 0, 9) * pm::kSliderStep,
                 g_menu.anchor.y + pm::kSliderY[r], kPriority + 3);
    }
    const bool pairs[2] = {o.reactions, o.callVoices};
    for (int r = 0; r < 2; ++r) {
        GroupActionRelease(g_menu.pairMarkers[r]);
        const int x = g_menu.anchor.x + (pairs[r] ? pm::kPairOnX : pm::kPairOffX) - 2;
        g_menu.pairMarkers[r] =
            Show(pm::kOnOffMarker, x, g_menu.anchor.y + pm::kPairY[r] - pm::kOnOffHeight / 2, kPriority + 3);
    }
}

void OptionMarkerPlace(int page) {
    GroupActionRelease(g_menu.marker);
    const int value = page == 2 ? g_play.autoPlayOption : g_play.hintOption;
    const int x = g_menu.anchor.x + pm::kOptionAnchor.x - (value != 0 ? pm::kOnOffWidth : 0);
    g_menu.marker =
        Show(pm::kOnOffMarker, x, g_menu.anchor.y + pm::kOptionAnchor.y - pm::kOnOffHeight / 2, kPriority + 3);
}

void PageOpen(int item) {
    PageClose();
    const PageSize s = PageSizeOf(item);
    const layout::Box band = ItemBox(g_menu.at, item);
    int x = band.x - 4 - s.w;
    if (x < 0) x = band.x + band.width + 4; // a menu dragged to the left edge opens its pages to the right
    const int y = std::clamp(band.y, 0, 600 - s.h);
    g_menu.anchor = {x, y};
    g_menu.state = kPageSave + item;
    g_menu.page = Show(pm::kPageFirst + item, x, y, kPriority + 1);
    g_menu.hover = Show(pm::kItemHover, band.x, band.y, kPriority + 2);
    CommonSoundPlay(kCommonSoundPage);
    if (item == 0 || item == 1) {
        for (int k = 0; k < kMenuSlots; ++k) {
            SlotLabelSet(k);
            const layout::Box b = SlotBox(k);
            if (g_menu.slotLabels[k] >= 0) {
                DisplaySetXY(g_menu.slotLabels[k], b.x + pm::kSlotLabelAt.x, b.y + pm::kSlotLabelAt.y);
                DisplayShow(g_menu.slotLabels[k], 1);
            }
        }
    } else if (item == 2 || item == 3) {
        OptionMarkerPlace(item);
    } else if (item == 4) {
        KnobsPlace();
    }
}

void Confirm(int x, int y) {
    Show(pm::kConfirm, x, y, kPriority + 5, kEndFree, 0.5);
    TableSound(layout::table_sound::kConfirm);
}

void StartMove(layout::Point to, int endState, int state) {
    g_menu.target = to;
    g_menu.foldedState = endState;
    g_menu.stepX = (to.x - g_menu.at.x) / kMoveFrames;
    g_menu.stepY = (to.y - g_menu.at.y) / kMoveFrames;
    g_menu.frames = 0;
    g_menu.state = state;
    if (std::abs(g_menu.stepX) < pm::kMinStep && std::abs(g_menu.stepY) < pm::kMinStep) {
        g_menu.at = to;
        g_menu.state = endState;
        PlaceAll();
    }
}

// The bar folds away to the right edge, leaving its handle.
layout::Point FoldedPoint() { return {800 - pm::kHandleAt.x - pm::kHandleSize, g_menu.home.y}; }

void Collapse() {
    PageClose();
    ItemsShow(false);
    if (g_menu.handle >= 0) ActionChangeStep(g_menu.handle, 0);
    StartMove(FoldedPoint(), kFolded, kFolding);
}

// Whether a point is on the menu: its bar and handle, the items while shown, an open page.
bool OnMenu(int x, int y) {
    if (BarBox(g_menu.at).Contains(x, y) || HandleBox(g_menu.at).Contains(x, y)) return true;
    const bool itemsShown = g_menu.state == kIdle || g_menu.state >= kPageSave;
    if (itemsShown) {
        const layout::Box column = {g_menu.at.x - pm::kItemHalfWidth, g_menu.at.y + pm::kBarHeight,
                                    2 * pm::kItemHalfWidth, pm::kItemCount * pm::kItemBand};
        if (column.Contains(x, y)) return true;
    }
    return g_menu.state >= kPageSave && PageBox().Contains(x, y);
}

void Step() {
    const int x = MouseGetX(), y = MouseGetY();
    const bool pressed = std::exchange(g_menu.press, false);
    const bool held = g_menu.held;
    switch (g_menu.state) {
    case kIdle:
    case kFolded: {
        const bool idle = g_menu.state == kIdle;
        if (pressed && HandleBox(g_menu.at).Contains(x, y)) {
            CommonSoundPlay(kCommonSoundFold);
            if (idle) {
                Collapse();
            } else {
                StartMove(g_menu.home, kIdle, kUnfoldHome);
                ItemsShow(true);
            }
            return;
        }
        if (pressed && BarBox(g_menu.at).Contains(x, y)) {
            g_menu.state = idle ? kDragIdle : kDragFolded;
            return;
        }
        if (!idle) return;
        for (int i = 0; i < pm::kItemCount; ++i)
            if (ItemBox(g_menu.at, i).Contains(x, y)) {
                PageOpen(i);
                return;
            }
        return;
    }
    case kUnfoldFromEdge:
    case kUnfoldHome:
    case kFolding:
    case kMoveToPlace:
        if (++g_menu.frames >= kMoveFrames) {
            g_menu.at = g_menu.target;
            g_menu.state = g_menu.foldedState;
        } else {
            g_menu.at.x += g_menu.stepX;
            g_menu.at.y += g_menu.stepY;
        }
        PlaceAll();
        return;
    case kDragIdle:
    case kDragFolded:
        if (!held) {
            g_menu.state = g_menu.state == kDragIdle ? kIdle : kFolded;
            if (g_menu.state == kIdle) g_menu.home = g_menu.at;
            return;
        }
        // The bar follows the pointer, which stays kDragBelow pixels above the bar's bottom edge.
        g_menu.at = {std::clamp(x, pm::kItemHalfWidth, 800 - pm::kItemHalfWidth),
                     std::clamp(y + pm::kDragBelow - pm::kBarHeight, 0, 600 - pm::kBarHeight)};
        PlaceAll();
        return;
    default:
        break;
    }

    // A page is open.
    const int page = g_menu.state - kPageSave;
    const layout::Box box = PageBox();
    const layout::Box band = ItemBox(g_menu.at, page);
    if (!box.Contains(x, y) && !band.Contains(x, y) && g_menu.slider == 0) {
        PageClose();
        return;
    }
    const bool click = pressed && box.Contains(x, y);
    if (page == 0 || page == 1) {
        int over = -1;
        for (int k = 0; k < kMenuSlots; ++k)
            if (SlotBox(k).Contains(x, y)) over = k;
        const bool usable = over >= 0 && SlotUsable(over);
        const int lit = page == 0 ? over : (usable ? over : -1);
        if (lit != g_menu.highlighted) {
            GroupActionRelease(g_menu.highlight);
            g_menu.highlighted = lit;
            if (lit >= 0) {
                if (page == 1 || usable) CommonSoundPlay(kCommonSoundSlot);
                g_menu.highlight = Show(pm::kSlotHighlight, SlotBox(lit).x, SlotBox(lit).y, kPriority + 2);
            }
        }
        if (click) {
            if (IsNetworkMatch() || over < 0) return;
            if (page == 0) {
                g_play.slotIndex = over;
                g_play.saveRequested = 1;
                Confirm(x, y);
                Collapse();
            } else if (usable) {
                CommonSoundPlay(kCommonSoundSlot);
                g_play.slotIndex = over;
                g_play.resumeFlag = 1;
                if (g_hooks.resumeSlot != nullptr) g_hooks.resumeSlot();
                PageClose();
            }
        }
        return;
    }
    if (page == 2 || page == 3) {
        if (!click) return;
        const int ay = box.y + pm::kOptionAnchor.y, ax = box.x + pm::kOptionAnchor.x;
        const layout::Box on = {ax - pm::kOnOffWidth, ay - pm::kOnOffHeight / 2, pm::kOnOffWidth, pm::kOnOffHeight};
        const layout::Box off = {ax, ay - pm::kOnOffHeight / 2, pm::kOnOffWidth, pm::kOnOffHeight};
        int value = -1;
        if (on.Contains(x, y)) value = 1;
        if (off.Contains(x, y)) value = 0;
        if (value < 0) return;
        (page == 2 ? g_play.autoPlayOption : g_play.hintOption) = value;
        OptionMarkerPlace(page);
        Confirm(x, y);
        Collapse();
        return;
    }
    if (page == 4) {
        PlayMenuOptions o = Options();
        bool changed = false;
        if (!held) g_menu.slider = 0;
        if (pressed && g_menu.slider == 0) {
            for (int r = 0; r < 3; ++r) {
                const layout::Box track = {box.x + pm::kSliderX - 4, box.y + pm::kSliderY[r] - pm::kSliderHalfHeight,
                                           10 * pm::kSliderStep + 10, 2 * pm::kSliderHalfHeight};
                if (track.Contains(x, y)) g_menu.slider = r + 1;
            }
        }
        if (g_menu.slider != 0) {
            const int level = std::clamp((x - (box.x + pm::kSliderX) - 2) / pm::kSliderStep, 0, 9);
            int *field = g_menu.slider == 1 ? &o.musicVolume : g_menu.slider == 2 ? &o.effectsVolume : &o.speed;
            if (*field != level) {
                *field = level;
                changed = true;
            }
        }
        if (click && g_menu.slider == 0) {
            for (int r = 0; r < 2; ++r) {
                const int top = box.y + pm::kPairY[r] - pm::kPairHeight / 2;
                const layout::Box onBox = {box.x + pm::kPairOnX, top, pm::kPairWidth, pm::kPairHeight};
                const layout::Box offBox = {box.x + pm::kPairOffX, top, pm::kPairWidth, pm::kPairHeight};
                bool &field = r == 0 ? o.reactions : o.callVoices;
                if (onBox.Contains(x, y) && !field) field = true, changed = true;
                if (offBox.Contains(x, y) && field) field = false, changed = true;
            }
        }
        if (changed) {
            CommonSoundPlay(kCommonSoundSlot);
            if (g_hooks.optionsChanged != nullptr) g_hooks.optionsChanged(o);
            KnobsPlace();
        }
        return;
    }
    // The leave page.
    const layout::Box leave = {box.x + pm::kLeaveItem.x, box.y + pm::kLeaveItem.y, pm::kLeaveItem.width,
                               pm::kLeaveItem.height};
    if (click && leave.Contains(x, y)) {
        CommonSoundPlay(kCommonSoundSlot);
        if (g_hooks.leaveToMenu != nullptr) g_hooks.leaveToMenu();
        PageClose();
    }
}

// The network leavers: the match client has made a departed seat a computer seat on every machine and
// has its pending turn or claim settled through the server; the menu takes each departure once and
// shows the seat taken over. No act or claim is made up here: one set by this step alone could
// overwrite one already carried out on this machine only (the step runs in every wait of the claims
// phase, the resolution's included), and the machines would part.
void NetworkStep() {
    if (!IsNetworkMatch()) return;
    const int departed = Link().NetDepartedSeat();
    if (departed <= 0 || departed > kSeats) return;
    g_seats[departed - 1].controller = kControllerComputer;
    SeatPanelsDraw();
}

void BannerStep() {
    Banner &b = g_banner;
    if (b.state == 0 || b.display < 0) return;
    if (b.state == 1) {
        const int step = std::min(kBannerStep, b.width + 8 - b.moved);
        DisplayMoveXY(b.display, -step, 0);
        if (b.backdrop >= 0) ActionMoveXY(b.backdrop, -step, 0);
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
        DisplayMoveXY(b.display, kBannerStep, 0);
        if (b.backdrop >= 0) ActionMoveXY(b.backdrop, kBannerStep, 0);
        b.moved += kBannerStep;
        if (b.moved >= b.width + 8) BannerHide();
    }
}

// Slot labels are made lazily with the glyph table of the loaded file.
void GlyphsLoad() {
    g_menu.glyphCount = 0;
    for (int i = 0; i < 17; ++i) {
        const Image *img = GroupImage(g_menu.group, pm::kGlyphs, i);
        if (img == nullptr) break;
        g_menu.glyphs[i] = const_cast<Image *>(img);
        g_menu.glyphCount = i + 1;
    }
}

} // namespace

void PlayMenuSetHooks(const PlayMenuHooks &hooks) { g_hooks = hooks; }

bool SlotLabelText(const uint8_t *bytes, char text[16]) {
    text[0] = '\0';
    if (bytes == nullptr || !SaveSlotUsed(bytes) || SaveSlotValidate(bytes) != nullptr) return false;
    // The saving time is unsigned seconds: past 2038 it stays a date.
    const time_t when = static_cast<time_t>(SaveSlotTime(bytes));
    const int mode = SaveSlotMode(bytes);
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr || mode < 0 || mode > 5) return false;
    std::snprintf(text, 16, "%02da%02d%c", (local.tm_mon + 1) % 100, local.tm_mday % 100, 98 + mode);
    return true;
}

void SlotLabelSet(int slot) {
    if (slot < 0 || slot >= kMenuSlots || !g_menu.made) return;
    char text[16] = "";
    SlotLabelText(g_hooks.slotBytes != nullptr ? g_hooks.slotBytes(slot) : nullptr, text);
    std::memcpy(g_menu.slotText[slot], text, sizeof text);
    int &d = g_menu.slotLabels[slot];
    if (d < 0) {
        if (g_menu.glyphCount == 0) return;
        d = DisplayUse();
        DisplayActiveNumber(d, 0, 0, g_menu.glyphs, g_menu.glyphCount, kPriority + 4, GroupPalette(g_menu.group, 0),
                            1.0, 0, text);
        DisplayShow(d, 0);
    } else {
        DisplayNumber(d, text);
    }
}

void PlayMenuInit() {
    PlayMenuFree();
    g_menu = Menu{};
    g_menu.group = SessionGroupLoad(g_app.gameDirectory + pm::kFile);
    g_menu.made = true;
    GlyphsLoad();
    const layout::Point p = g_menu.at;
    g_menu.bar = Show(pm::kBar, p.x, p.y, kPriority);
    g_menu.handle = Show(pm::kHandle, HandleBox(p).x, HandleBox(p).y, kPriority + 1);
    g_menu.itemColumn = Show(pm::kItems, ItemBox(p, 0).x, ItemBox(p, 0).y, kPriority);
    for (int k = 0; k < kMenuSlots; ++k)
        SlotLabelSet(k);
    g_banner = Banner{};
}

void PlayMenuFree() {
    BannerHide();
    if (!g_menu.made) return;
    PageClose();
    GroupActionRelease(g_menu.bar);
    GroupActionRelease(g_menu.handle);
    GroupActionRelease(g_menu.itemColumn);
    for (int &d : g_menu.slotLabels) {
        if (d >= 0) DisplayFree(d);
        d = -1;
    }
    if (g_menu.group >= 0) ActionGroupFree(g_menu.group);
    g_menu = Menu{};
    g_bannerImage = nullptr;
}

void PlayMenuUpdate() {
    if (!g_menu.made || g_menu.hidden) return;
    NetworkStep();
    Step();
    BannerStep();
}

void PlayMenuInput() {
    if (!g_menu.made || g_menu.hidden) return;
    if (g_mouseState.leftUp != 0 && g_mouseState.leftDown == 0) g_menu.held = false;
    if (g_mouseState.leftDown == 0 || !OnMenu(MouseGetX(), MouseGetY())) return;
    MouseLButtonDown(1);
    g_menu.press = true;
    g_menu.held = true;
}

void PlayMenuToggle() {
    if (!g_menu.made) return;
    g_menu.hidden = !g_menu.hidden;
    const bool on = !g_menu.hidden;
    if (!on) PageClose();
    if (g_menu.handle >= 0) ActionShow(g_menu.handle, on ? 1 : 0);
    ItemsShow(on && g_menu.state != kFolded && g_menu.state != kDragFolded);
}

bool PlayMenuHidden() { return g_menu.hidden; }

int PlayMenuState() { return g_menu.state; }

layout::Point PlayMenuPoint() { return g_menu.at; }

layout::Box PlayMenuPageBox() { return g_menu.state >= kPageSave ? PageBox() : layout::Box{0, 0, 0, 0}; }

void BannerShow(const char *text) {
    BannerHide();
    Banner &b = g_banner;
    // One text surface a play session, from its memory (given back when the session closes).
    if (g_bannerImage == nullptr) g_bannerImage = TextImageBlank();
    b.image = g_bannerImage;
    if (b.image == nullptr) return;
    TextImageRender(b.image, mjtext::Big5(text), pm::kBannerInk);
    // The text's width, from its lit pixels (the render keeps the lit extent).
    int right = 0;
    const uint8_t *px = b.image->Bytes8();
    for (int y = 0; y < b.image->height; ++y)
        for (int x = 0; x < b.image->width; ++x)
            if (px[y * b.image->width + x] != 0) right = std::max(right, x + 1);
    b.width = std::min(right, pm::kBannerWidth) + 12;
    const Palette *ink = GroupPalette(g_menu.group, 0);
    b.backdrop = Show(pm::kBannerBack, 800, pm::kBannerY - 4, kPriority + 8);
    b.display = DisplayUse();
    DisplayActive(b.display, 806, pm::kBannerY, b.image, 0, kPriority + 9, ink, 1.0, 0);
    b.state = 1;
    b.moved = 0;
    b.frames = 0;
}

void BannerHide() {
    Banner &b = g_banner;
    if (b.display >= 0) DisplayFree(b.display);
    GroupActionRelease(b.backdrop);
    b.display = -1;
    b.state = 0;
    b.image = nullptr; // arena memory, given back with the play session
}

int BannerState() { return g_banner.state; }
