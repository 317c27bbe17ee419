/*
 * Shows one help page chosen by item, loaded from its own numbered action group, in one scrolling
 * pane, or two panes with spinning decorations for item 1. Each pane is a page image drawn inside
 * a viewport that clips it, with up and down arrows and a draggable thumb; Place turns the pane's
 * offset into page and thumb positions. The loop answers presses, drags and releases until the
 * close button or quit, and mirrors every pane's offset into g_teacherTrace each frame. On exit
 * everything is freed and the memory arena is rewound to the point taken on entry.
 */
#include "frontend/teacher.h"

#include <cstdio>

#include "engine/action.h"
#include "engine/action_group.h"
#include "engine/blit.h"
#include "engine/common_sound.h"
#include "engine/display.h"
#include "engine/fade.h"
#include "engine/frame_step.h"
#include "engine/input.h"
#include "engine/memory_arena.h"
#include "engine/viewport.h"
#include "frontend/common_assets.h"
#include "frontend/screen_kit.h"
#include "frontend/walk_traces.h"
#include "resources/king_story_layout.h"

// Written each frame while the screen is open: open flag, pane count, and each pane's offset and
// maximum offset; open returns to 0 on exit.
TeacherTrace g_teacherTrace;

namespace {

namespace T = layout::teacher;

// The screen's layers, bottom to top: the background, a page in its window, the page's arrows and scroll
// thumb over it, the decorations, and the close button over everything.
constexpr int kBackgroundLayer = 0, kPageLayer = 50, kScrollLayer = 100, kDecorationLayer = 200, kCloseLayer = 1000;

// Handles stay -1 until Open takes them, and Close frees only those at 0 or above; offset is the
// pixels scrolled, dragging is set by a thumb press and cleared on button release.
struct Pane {
    T::Pane place;
    int viewport = -1, page = -1, thumb = -1, up = -1, down = -1;
    const Image *picture = nullptr;
    int offset = 0;
    bool dragging = false;
};

// Starts a held action at the given priority; the caller frees the returned handle.
int Sprite(int x, int y, int group, int number, int32_t priority) {
    const int a = ActionUse();
    ActionActive(a, x, y, group, number, 0, priority, kEndHold, 1.0, 0);
    return a;
}

// A pane without a picture has height 0 and so nothing to scroll.
int PageHeight(const Pane &p) { return p.picture != nullptr ? p.picture->height : 0; }

// Must follow every offset change: it clamps the offset, centres the page across the view and
// lifts it by the offset, then moves the thumb down by its share of the travel. Example: view
// width 300 and page width 260 put the page at x 20.
void Place(Pane &p) {
    const int h = PageHeight(p), vh = p.place.view.height;
    p.offset = teacher::Clamp(p.offset, h, vh);
    if (p.page >= 0) DisplaySetXY(p.page, (p.place.view.width - p.picture->width) / 2, -p.offset);
    if (p.thumb >= 0)
        ActionSetXY(p.thumb, p.place.thumb.x,
                    p.place.thumb.y + teacher::ThumbShift(p.offset, h, vh, p.place.thumbTravel));
}

// place must be set before this, since the viewport and all three sprites are placed from it; the
// closing Place clamps the starting offset.
void Open(Pane &p, int group, int pageAction, int upAction, int downAction) {
    p.viewport = ViewportUse();
    ViewportSet(p.viewport, p.place.view.x, p.place.view.y, p.place.view.width, p.place.view.height);
    p.picture = ActionGroupImage(group, pageAction, 0);
    p.page = DisplayUse();
    DisplayActive(p.page, 0, 0, p.picture, kDrawKey, kPageLayer, ActionGroupPalette(group, 0), 1.0, p.viewport);
    p.up = Sprite(p.place.up.x, p.place.up.y, group, upAction, kScrollLayer);
    p.down = Sprite(p.place.down.x, p.place.down.y, group, downAction, kScrollLayer);
    p.thumb = Sprite(p.place.thumb.x, p.place.thumb.y, g_commonAssets.actionGroup, layout::common::kScrollThumb,
                     kScrollLayer);
    Place(p);
}

// Resetting to Pane{} puts every handle back to -1, so a second Close frees nothing.
void Close(Pane &p) {
    for (int a : {p.up, p.down, p.thumb})
        if (a >= 0) ActionFree(a);
    if (p.page >= 0) DisplayFree(p.page);
    if (p.viewport >= 0) ViewportFree(p.viewport);
    p = Pane{};
}

// A press on the pane's arrows or thumb; true when it was the pane's.
bool Press(Pane &p, int x, int y) {
    const int h = PageHeight(p), vh = p.place.view.height;
    // A page that fits its view takes no press, so the press can go on to the next pane.
    if (teacher::MaxOffset(h, vh) == 0) return false;
    if (ActionHitTest(p.up, x, y)) {
        p.offset -= T::kScrollStep;
    } else if (ActionHitTest(p.down, x, y)) {
        p.offset += T::kScrollStep;
    } else if (ActionHitTest(p.thumb, x, y)) {
        // A thumb press only starts a drag; the offset changes when the mouse moves.
        p.dragging = true;
        return true;
    } else {
        return false;
    }
    Place(p);
    return true;
}

void Drag(Pane &p, int y) {
    if (!p.dragging) return;
    // The pointer's distance below the thumb's top position is turned back into an offset, so the
    // thumb follows the pointer.
    p.offset = teacher::OffsetForThumb(y - p.place.thumb.y, PageHeight(p), p.place.view.height, p.place.thumbTravel);
    Place(p);
}

} // namespace

void TeacherScreen(int item) {
    // An item out of range returns before any memory save point or loading.
    if (item < 0 || item >= T::kPages) return;
    const int save = MemorySavePoint();
    char path[40];
    // The file name takes item + 1 through kFile's format.
    std::snprintf(path, sizeof path, T::kFile, item + 1);
    const int group = ActionGroupLoad(GameFile(path).c_str());
    const int background = Sprite(400, 300, group, T::kBackground, kBackgroundLayer);
    const int close =
        Sprite(T::kClose.x, T::kClose.y, g_commonAssets.actionGroup, layout::common::kCloseButton, kCloseLayer);
    Pane panes[2];
    int paneCount = 1;
    int decorations[2] = {-1, -1};
    if (item == 1) {
        paneCount = 2;
        panes[0].place = T::kLeft;
        panes[1].place = T::kRight;
        Open(panes[0], group, T::kPage, T::kUp, T::kDown);
        Open(panes[1], group, T::kRightPage, T::kRightUp, T::kRightDown);
        decorations[0] =
            Sprite(T::kDecorationAPlace.x, T::kDecorationAPlace.y, group, T::kDecorationA, kDecorationLayer);
        decorations[1] =
            Sprite(T::kDecorationBPlace.x, T::kDecorationBPlace.y, group, T::kDecorationB, kDecorationLayer);
        for (int d : decorations)
            ActionSetRotary(d, kRotaryForward, 4);
    } else {
        panes[0].place = item == 3 ? T::kSingleLast : T::kSingle;
        Open(panes[0], group, T::kPage, T::kUp, T::kDown);
    }
    auto trace = [&] {
        g_teacherTrace.open = 1;
        g_teacherTrace.panes = paneCount;
        for (int i = 0; i < 2; ++i) {
            g_teacherTrace.offset[i] = i < paneCount ? panes[i].offset : 0;
            g_teacherTrace.maxOffset[i] =
                i < paneCount ? teacher::MaxOffset(PageHeight(panes[i]), panes[i].place.view.height) : 0;
        }
    };
    trace();
    DisplayFrame();
    ScreenFade(0, kFadeInFromBlack, 1, 8, 8);
    // A press or double-click made before now is dropped (read and cleared): only a new one answers.
    MouseLButtonDown(1);
    MouseLButtonDblClk();
    while (!g_app.quit) {
        FrameStep();
        const int x = MouseGetX(), y = MouseGetY();
        // The bitwise or reads and clears both the press and the double-click each frame, and a
        // double-click counts as a press.
        if (MouseLButtonDown(1) | MouseLButtonDblClk()) {
            // The close button is tested before the panes, so a press on it never scrolls.
            if (ActionHitTest(close, x, y)) {
                CommonSoundPlay(CommonSound::kClick);
                break;
            }
            for (int i = 0; i < paneCount; ++i)
                if (Press(panes[i], x, y)) break;
        }
        // A release ends every drag; a move in the same frame is ignored.
        if (MouseLButtonUp()) {
            for (Pane &p : panes)
                p.dragging = false;
        } else if (MouseMoved()) {
            for (int i = 0; i < paneCount; ++i)
                Drag(panes[i], y);
        }
        trace();
    }
    g_teacherTrace.open = 0;
    DisplayFrame();
    ScreenFade(0, kFadeOutToBlack, 1, 8, 8);
    for (int i = 0; i < paneCount; ++i)
        Close(panes[i]);
    // The decorations are -1 outside item 1 and are skipped here.
    for (int a : {background, close, decorations[0], decorations[1]})
        if (a >= 0) ActionFree(a);
    ActionGroupFree(group);
    // Rewinding to the entry point drops what was taken from the arena since, the loaded page
    // group included.
    MemoryLoadPoint(save);
}
