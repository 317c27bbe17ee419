// Viewports: the 20 clip rectangles that every drawing operation names. Viewport 0 is the whole
// screen and is taken at start.
#pragma once

#include <cstdint>

constexpr int kViewportCount = 20;

struct ViewportSlot {
    int used;
    int16_t x, y, width, height;  // screen pixels
};

extern ViewportSlot g_viewports[kViewportCount];

void ViewportInit();
int ViewportUse();  // fatal "資源不足(ViewportUse)" when none is free
void ViewportSet(int viewport, int x, int y, int width, int height);  // clamped to the screen
void ViewportGet(int viewport, int* x, int* y, int* width, int* height);
void ViewportResize(int viewport, int dw, int dh);  // kept inside the screen
void ViewportFree(int viewport);  // a bad handle is ignored

// The checked slot of a viewport handle for drawing code; a bad or unused handle is fatal,
// naming the caller's operation ("資源使用錯誤(<operation>)").
const ViewportSlot& ViewportChecked(int viewport, const char* operation);
