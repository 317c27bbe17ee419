/*
 * Keeps 20 clip rectangles in a fixed table. ViewportInit marks only slot 0 as taken and makes it
 * the full screen. ViewportUse hands out the first free slot as an empty rectangle. Set and Resize
 * both pass through Clamp, so a stored rectangle always lies inside the screen. ViewportChecked
 * gives drawing code the slot of a valid handle or stops with a fatal error.
 */
#include "engine/viewport.h"

#include "engine/fatal_error.h"
#include "engine/screen.h"
#include "platform/text/big5.h"

ViewportSlot g_viewports[kViewportCount];

namespace {
[[noreturn]] void UseError(const char *operation) { FatalError(mjtext::Big5("資源使用錯誤(%s)"), operation); }

bool Valid(int viewport) { return viewport >= 0 && viewport < kViewportCount && g_viewports[viewport].used; }

// Keeps a rectangle inside the screen: the origin within 0..800 / 0..600, sizes not negative and cut
// at the screen's right and bottom edges. Values are taken as signed 16-bit first.
void Clamp(ViewportSlot &v, int x, int y, int width, int height) {
    // Values wrap to 16 bits before clamping: 65535 becomes -1 and then 0.
    int sx = static_cast<int16_t>(x), sy = static_cast<int16_t>(y);
    int sw = static_cast<int16_t>(width), sh = static_cast<int16_t>(height);
    sx = sx < 0 ? 0 : (sx > kScreenWidth ? kScreenWidth : sx);
    sy = sy < 0 ? 0 : (sy > kScreenHeight ? kScreenHeight : sy);
    if (sw < 0) sw = 0;
    if (sh < 0) sh = 0;
    // A rectangle at x 700 asking for width 200 keeps width 100.
    if (sx + sw > kScreenWidth) sw = kScreenWidth - sx;
    if (sy + sh > kScreenHeight) sh = kScreenHeight - sy;
    v.x = static_cast<int16_t>(sx);
    v.y = static_cast<int16_t>(sy);
    v.width = static_cast<int16_t>(sw);
    v.height = static_cast<int16_t>(sh);
}
} // namespace

void ViewportInit() {
    for (auto &v : g_viewports)
        v = ViewportSlot{0, 0, 0, 0, 0};
    g_viewports[0] = ViewportSlot{1, 0, 0, kScreenWidth, kScreenHeight};
}

int ViewportUse() {
    for (int i = 0; i < kViewportCount; ++i) {
        if (!g_viewports[i].used) {
            // A new viewport has a zero size at the origin until ViewportSet gives it a rectangle.
            g_viewports[i] = ViewportSlot{1, 0, 0, 0, 0};
            return i;
        }
    }
    FatalError("%s", mjtext::Big5("資源不足(ViewportUse)"));
}

void ViewportSet(int viewport, int x, int y, int width, int height) {
    if (!Valid(viewport)) UseError("ViewportSet");
    Clamp(g_viewports[viewport], x, y, width, height);
}

void ViewportGet(int viewport, int *x, int *y, int *width, int *height) {
    if (!Valid(viewport)) UseError("ViewportGet");
    const ViewportSlot &v = g_viewports[viewport];
    *x = v.x;
    *y = v.y;
    *width = v.width;
    *height = v.height;
}

void ViewportResize(int viewport, int dw, int dh) {
    if (!Valid(viewport)) UseError("ViewportResize");
    ViewportSlot &v = g_viewports[viewport];
    // Resize re-clamps the current rectangle: a width of 100 with dw -150 becomes 0.
    Clamp(v, v.x, v.y, v.width + dw, v.height + dh);
}

void ViewportFree(int viewport) {
    // Any handle in range is released whether or not it is in use, viewport 0 included.
    if (viewport >= 0 && viewport < kViewportCount) g_viewports[viewport].used = 0;
}

const ViewportSlot &ViewportChecked(int viewport, const char *operation) {
    if (!Valid(viewport)) UseError(operation);
    return g_viewports[viewport];
}
