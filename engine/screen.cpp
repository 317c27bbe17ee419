#include "engine/screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/frame_step.h"
#include "engine/viewport.h"
#include "platform/window.h"

ScreenState g_screen;

namespace {
Colour *s_buffers[2] = {nullptr, nullptr}; // the two allocations, whichever is the draw buffer now

// Each 5-bit channel moves toward the colour by alpha/256, worked in place in the pixel: both terms
// are truncated on their own and the sum is masked back to the channel; bit 15 ends clear.
inline Colour Blend(Colour dst, Colour src, int alpha) {
    constexpr uint32_t kMasks[3] = {0x7C00, 0x03E0, 0x001F};
    uint32_t out = 0;
    for (uint32_t m : kMasks) {
        uint32_t v =
            ((static_cast<uint32_t>(alpha) * (src & m)) >> 8) + ((static_cast<uint32_t>(256 - alpha) * (dst & m)) >> 8);
        out |= v & m;
    }
    return static_cast<Colour>(out);
}

int ClampAlpha(int alpha) { return alpha < 0 ? 0 : (alpha > 256 ? 256 : alpha); }

// Normalises a box with inclusive corners and clips it to the viewport; false when nothing is left.
// On success the corners are in screen pixels.
bool ClipBox(const ViewportSlot &v, int &xa, int &ya, int &xb, int &yb) {
    if (xa > xb) std::swap(xa, xb);
    if (ya > yb) std::swap(ya, yb);
    if (xa > v.width - 1 || ya > v.height - 1 || xb < 0 || yb < 0) return false;
    xa = std::max(xa, 0);
    ya = std::max(ya, 0);
    xb = std::min(xb, v.width - 1);
    yb = std::min(yb, v.height - 1);
    xa += v.x;
    xb += v.x;
    ya += v.y;
    yb += v.y;
    return true;
}

void BlendRect(int xa, int ya, int xb, int yb, Colour colour, int alpha) {
    for (int y = ya; y <= yb; ++y) {
        Colour *row = g_screen.drawBuffer + g_screen.rowTable[y];
        for (int x = xa; x <= xb; ++x)
            row[x] = Blend(row[x], colour, alpha);
    }
}
} // namespace

int ScreenInit() {
    for (auto &b : s_buffers) {
        if (b == nullptr) b = new (std::nothrow) Colour[kScreenPixels]();
        if (b == nullptr) return 0;
    }
    g_screen.drawBuffer = s_buffers[0];
    g_screen.secondBuffer = s_buffers[1];
    for (int y = 0; y < kScreenHeight; ++y)
        g_screen.rowTable[y] = y * kScreenWidth;
    for (int i = 0; i < 360; ++i) {
        // The degree constant is the rounded one the rotation tables have always used.
        double r = i * 0.017453292222;
        g_screen.sinTable[i] = static_cast<int>(std::sin(r) * 65535.0);
        g_screen.cosTable[i] = static_cast<int>(std::cos(r) * 65535.0);
    }
    g_screen.frozen = 0;
    return 1;
}

void ScreenShutdown() {
    ScreenRestoreMode();
    for (auto &b : s_buffers) {
        delete[] b;
        b = nullptr;
    }
    g_screen.drawBuffer = nullptr;
    g_screen.secondBuffer = nullptr;
}

int ScreenSetMode() { return plat::SetFullScreen(g_app.mainWindow); }

void ScreenRestoreMode() {
    if (plat::FullScreenActive()) plat::RestoreMode(g_app.mainWindow);
}

int ScreenPresent() {
    if (g_screen.drawBuffer == nullptr) return 0;
    return plat::Present(g_screen.drawBuffer, kScreenWidth, kScreenHeight);
}

void ScreenPlot(int viewport, int x, int y, Colour colour) {
    const ViewportSlot &v = ViewportChecked(viewport, "ScreenPlot");
    if (x < 0 || y < 0 || x >= v.width || y >= v.height) return;
    g_screen.drawBuffer[g_screen.rowTable[v.y + y] + v.x + x] = colour;
}

void ScreenBlendLine(int viewport, int y, int xa, int xb, Colour colour, int alpha) {
    const ViewportSlot &v = ViewportChecked(viewport, "ScreenBlendLine");
    if (y < 0 || y >= v.height) return;
    int ya = y, yb = y;
    if (!ClipBox(v, xa, ya, xb, yb)) return;
    BlendRect(xa, ya, xb, yb, colour, ClampAlpha(alpha));
}

void ScreenBlendBox(int viewport, int x, int y, int width, int height, Colour colour, int alpha) {
    const ViewportSlot &v = ViewportChecked(viewport, "ScreenBlendBox");
    if (width == 0 || height == 0) return;
    // A negative size extends from (x, y) toward smaller coordinates, the point itself included.
    int xa = x, xb = width > 0 ? x + width - 1 : x + width + 1;
    int ya = y, yb = height > 0 ? y + height - 1 : y + height + 1;
    if (!ClipBox(v, xa, ya, xb, yb)) return;
    BlendRect(xa, ya, xb, yb, colour, ClampAlpha(alpha));
}

void ScreenFillBox(int viewport, int xa, int ya, int xb, int yb, Colour colour) {
    const ViewportSlot &v = ViewportChecked(viewport, "ScreenFillBox");
    if (!ClipBox(v, xa, ya, xb, yb)) return;
    for (int y = ya; y <= yb; ++y) {
        Colour *row = g_screen.drawBuffer + g_screen.rowTable[y];
        std::fill(row + xa, row + xb + 1, colour);
    }
}

void ScreenClear(Colour colour) {
    if (g_screen.drawBuffer != nullptr) std::fill(g_screen.drawBuffer, g_screen.drawBuffer + kScreenPixels, colour);
}

void ScreenSwap() { std::swap(g_screen.drawBuffer, g_screen.secondBuffer); }

void ScreenSaveBackground() {
    if (g_screen.drawBuffer != nullptr && g_screen.secondBuffer != nullptr)
        std::memcpy(g_screen.secondBuffer, g_screen.drawBuffer, kScreenBytes);
}

void ScreenRestoreRect(int viewport) {
    const ViewportSlot &v = ViewportChecked(viewport, "ScreenRestoreRect");
    if (v.height <= 0 || v.width <= 0) return;
    for (int y = v.y; y < v.y + v.height; ++y) {
        int offset = g_screen.rowTable[y] + v.x;
        std::memcpy(g_screen.drawBuffer + offset, g_screen.secondBuffer + offset, v.width * sizeof(Colour));
    }
}
