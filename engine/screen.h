// Frame buffers and screen: two 800 x 600 x1r5g5b5 frame buffers (the draw buffer is drawn into and
// presented; the second holds a saved picture), the row and angle tables, the full-screen mode switch
// and the plain pixel primitives on which blitters, fades and text build. Every primitive names a
// viewport; coordinates are relative to its top-left corner and clipped to it.
#pragma once

#include <cstdint>

using Colour = uint16_t;  // x1r5g5b5: red bits 10-14, green 5-9, blue 0-4, bit 15 ignored

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kScreenPixels = kScreenWidth * kScreenHeight;
constexpr int kScreenBytes = kScreenPixels * 2;  // 960,000

// 8-bit-per-channel colour to a Colour.
constexpr Colour RgbColour(int r, int g, int b) {
    return static_cast<Colour>(((r & 0xF8) << 7) | ((g & 0xF8) << 2) | ((b & 0xFF) >> 3));
}

struct ScreenState {
    Colour* drawBuffer;    // everything is drawn here and presented from here
    Colour* secondBuffer;  // a saved picture
    int rowTable[kScreenHeight];  // pixel offset of row y
    int sinTable[360];            // sin(i degrees) * 65535, truncated
    int cosTable[360];
    int frozen;  // 1 while a frozen copy of the screen is shown
};

extern ScreenState g_screen;

int ScreenInit();  // 0 when a buffer cannot be had
void ScreenShutdown();
int ScreenSetMode();  // full screen; 0 on success
void ScreenRestoreMode();
int ScreenPresent();  // shows the draw buffer; 0 before the buffers exist
void ScreenPlot(int viewport, int x, int y, Colour colour);
void ScreenBlendLine(int viewport, int y, int xa, int xb, Colour colour, int alpha);
void ScreenBlendBox(int viewport, int x, int y, int width, int height, Colour colour, int alpha);
void ScreenFillBox(int viewport, int xa, int ya, int xb, int yb, Colour colour);
void ScreenClear(Colour colour);
void ScreenSwap();
void ScreenSaveBackground();
void ScreenRestoreRect(int viewport);
