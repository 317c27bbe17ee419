/*
 * Animates the change from the picture in the draw buffer to the display list's next frame over
 * one or two viewport rectangles. ScreenTransition renders the new frame into the second buffer by
 * swapping around DisplayFrame. It snapshots both pictures of each rectangle into 555 images
 * allocated after a memory save point, which is returned at the end. It then runs either Iris or a
 * loop of DrawStep over growing steps s, each pass followed by AfterStep. Blinds, close, open and
 * iris copy rows of the new picture straight into the draw buffer. Push, squeeze and cross-fade
 * redraw the snapshots through the viewport.
 */
#include "engine/transition.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/blit.h"
#include "engine/display.h"
#include "engine/frame_step.h"
#include "engine/memory_arena.h"
#include "engine/viewport.h"

namespace {

// viewport is the handle that ImageDraw and ImageDrawSize clip to; x, y, w and h are the
// rectangle's screen position and size at the start.
struct Rect {
    int viewport;
    int x, y, w, h;
    Image *before; // the old picture of the rectangle
    Image *after;  // the new one
};

// Screen rows are reached through rowTable, while the image's rows are packed at stride r.w.
Image *CopyRect(const Colour *buffer, const Rect &r) {
    Image *image = ImageAlloc(kImage555, r.w, r.h, static_cast<uint32_t>(r.w) * r.h * 2);
    for (int row = 0; row < r.h; ++row)
        std::memcpy(image->Words() + static_cast<size_t>(row) * r.w, buffer + g_screen.rowTable[r.y + row] + r.x,
                    r.w * sizeof(Colour));
    return image;
}

// Copies `count` rows of the new picture from `first` on, in the rectangle, from the second buffer.
void NewRows(const Rect &r, int first, int count, int width) {
    // width is A's width, so on a narrower rectangle B each row is cut at B's own width.
    int w = std::min(width, r.w);
    // Rows before 0 or past the rectangle's height are skipped, which keeps a smaller second
    // rectangle inside its bounds.
    for (int row = std::max(first, 0); row < first + count && row < r.h; ++row) {
        int offset = g_screen.rowTable[r.y + row] + r.x;
        std::memcpy(g_screen.drawBuffer + offset, g_screen.secondBuffer + offset, w * sizeof(Colour));
    }
}

// A span of row `row` of the rectangle's new picture, n pixels from column a.
void NewSpan(const Rect &r, int row, int a, int n) {
    // The caller passes a non-negative a; a span past the right edge is shortened, and one left
    // empty is dropped.
    if (row < 0 || row >= r.h || a >= r.w) return;
    n = std::min(n, r.w - a);
    if (n <= 0) return;
    std::memcpy(g_screen.drawBuffer + g_screen.rowTable[r.y + row] + r.x + a,
                r.after->Words() + static_cast<size_t>(row) * r.w + a, n * sizeof(Colour));
}

// For an 800 x 600 rectangle, close and open stop below 300, vertical push and squeeze below 600,
// horizontal ones below 800, and cross-fade below 256. Blinds get their limit from the caller, and
// iris never comes here.
int Limit(int type, int W, int H) {
    switch (type) {
    case kTransitionClose:
    case kTransitionOpen:
        return H >> 1;
    case kTransitionPushUp:
    case kTransitionPushDown:
    case kTransitionSqueezeUp:
    case kTransitionSqueezeDown:
        return H;
    case kTransitionPushLeft:
    case kTransitionPushRight:
    case kTransitionSqueezeLeft:
    case kTransitionSqueezeRight:
        return W;
    case kTransitionCrossFade:
        return 256;
    default:
        return 0;
    }
}

void DrawStep(const Rect &r, int type, int s, int W, int H, int bands) {
    const int vp = r.viewport, w = r.w, h = r.h;
    switch (type) {
    case kTransitionBlinds: {
        // With H 600 and 4 bands each band is 150 rows, and step s fills the top s rows of every
        // band.
        const int b = H / bands;
        for (int k = 0; k < bands; ++k)
            NewRows(r, k * b, s, W);
        break;
    }
    case kTransitionClose:
        // The new picture grows from the top and bottom edges toward the middle.
        NewRows(r, 0, s, W);
        NewRows(r, h - s, s, W);
        break;
    case kTransitionOpen: {
        const int m = H >> 1;
        // With m 300 and s 10, rows 291-300 and 300-309 are copied, so row m is copied by both
        // calls.
        NewRows(r, m - s + 1, s, W);
        NewRows(r, m, s, W);
        break;
    }
    case kTransitionPushUp:
        // The old picture slides off by s while the new one follows right behind it. With h 600
        // and s 200, the old picture is drawn at -200 and the new one at 400.
        ImageDraw(vp, 0, -s, r.before, 0, nullptr, 256);
        ImageDraw(vp, 0, h - s, r.after, 0, nullptr, 256);
        break;
    case kTransitionPushDown:
        ImageDraw(vp, 0, s, r.before, 0, nullptr, 256);
        ImageDraw(vp, 0, s - h, r.after, 0, nullptr, 256);
        break;
    case kTransitionPushLeft:
        ImageDraw(vp, -s, 0, r.before, 0, nullptr, 256);
        ImageDraw(vp, w - s, 0, r.after, 0, nullptr, 256);
        break;
    case kTransitionPushRight:
        ImageDraw(vp, s, 0, r.before, 0, nullptr, 256);
        ImageDraw(vp, s - w, 0, r.after, 0, nullptr, 256);
        break;
    case kTransitionSqueezeUp:
        // The old picture is scaled down into the remaining h - s rows while the new one is
        // stretched into s rows.
        ImageDrawSize(vp, 0, 0, r.before, 0, nullptr, w, h - s, 256);
        ImageDrawSize(vp, 0, h - s, r.after, 0, nullptr, w, s, 256);
        break;
    case kTransitionSqueezeDown:
        ImageDrawSize(vp, 0, s, r.before, 0, nullptr, w, h - s, 256);
        ImageDrawSize(vp, 0, 0, r.after, 0, nullptr, w, s, 256);
        break;
    case kTransitionSqueezeLeft:
        ImageDrawSize(vp, 0, 0, r.before, 0, nullptr, w - s, h, 256);
        ImageDrawSize(vp, w - s, 0, r.after, 0, nullptr, s, h, 256);
        break;
    case kTransitionSqueezeRight:
        ImageDrawSize(vp, s, 0, r.before, 0, nullptr, w - s, h, 256);
        ImageDrawSize(vp, 0, 0, r.after, 0, nullptr, s, h, 256);
        break;
    case kTransitionCrossFade:
        ImageDraw(vp, 0, 0, r.before, 0, nullptr, 256);
        // s is used as the translucency level, rising toward 255 because the limit is 256.
        ImageDraw(vp, 0, 0, r.after, kDrawTranslucent, nullptr, s);
        break;
    default:
        break;
    }
}

void AfterStep(void (*callback)()) {
    if (callback != nullptr) callback();
    // The callback runs before the wait, so it can draw on top of the step's picture before it is
    // shown.
    FrameWait();
}

// The iris: a disc of the new picture growing from the centre, walked a quarter circle at a time.
void Iris(const Rect *rects, int count, int step, int W, int H, void (*callback)()) {
    // R is the distance from the centre to a corner: for 800 x 600, cx 400 and cy 300 give 500.
    const int cx = W >> 1, cy = H >> 1;
    const int R = static_cast<int>(std::sqrt(static_cast<double>(cx) * cx + static_cast<double>(cy) * cy));
    const double t = 0.0021816615277777777;
    int lastX = 65535, lastY = 65535;
    for (int r = step; r < R; r += step) {
        for (int k = 1; k * t < 1.5707963; ++k) {
            const double theta = k * t;
            const int px = cx + static_cast<int>(r * std::cos(theta));
            const int py = cy + static_cast<int>(r * std::sin(theta));
            // Neighbouring angles often land on the same pixel; the 65535 start never matches a
            // real point.
            if (px == lastX && py == lastY) continue;
            lastX = px;
            lastY = py;
            if (py > H - 1) continue;
            // The span runs from the mirror column 2cx - px across 2(px - cx) pixels, and row q
            // mirrors py above the centre. Together they fill the disc's rows on both halves.
            int a = 2 * cx - px, n = 2 * (px - cx);
            if (a < 0) {
                n += a;
                a = 0;
            }
            n = std::min(n, W);
            if (n < 0) continue;
            const int q = 2 * cy - py - 1;
            for (int i = 0; i < count; ++i) {
                NewSpan(rects[i], py, a, n);
                if (q >= 0) NewSpan(rects[i], q, a, n);
            }
        }
        AfterStep(callback);
    }
}

} // namespace

void ScreenTransition(int viewportA, int viewportB, int type, int bands, int step, void (*callback)()) {
    Rect rects[2];
    // Passing the same viewport twice animates it once.
    int count = viewportA == viewportB ? 1 : 2;
    const int handles[2] = {viewportA, viewportB};
    for (int i = 0; i < count; ++i) {
        const ViewportSlot &v = ViewportChecked(handles[i], "ScreenTransition");
        rects[i] = Rect{handles[i], v.x, v.y, std::max<int>(v.width, 0), std::max<int>(v.height, 0), nullptr, nullptr};
    }
    // The new picture: drawn into the other buffer, so the draw buffer keeps the old one.
    ScreenSwap();
    DisplayFrame();
    ScreenSwap();

    // The snapshots are taken after this point, so MemoryLoadPoint at the end gives them back.
    const int save = MemorySavePoint();
    for (int i = 0; i < count; ++i) {
        rects[i].before = CopyRect(g_screen.drawBuffer, rects[i]);
        rects[i].after = CopyRect(g_screen.secondBuffer, rects[i]);
    }
    const int W = rects[0].w, H = rects[0].h;
    // Raising step and bands to at least 1 keeps H / bands defined and makes every loop advance.
    step = std::max(step, 1);
    bands = std::max(bands, 1);
    if (type == kTransitionIris) {
        Iris(rects, count, step, W, H, callback);
    } else {
        const int limit = type == kTransitionBlinds ? H / bands : Limit(type, W, H);
        // With H 600 and step 25, close draws s = 25 to 275, 11 steps, and leaves the full picture
        // to the next display pass.
        for (int s = step; s < limit; s += step) {
            for (int i = 0; i < count; ++i)
                DrawStep(rects[i], type, s, W, H, bands);
            AfterStep(callback);
        }
    }
    MemoryLoadPoint(save);
}
