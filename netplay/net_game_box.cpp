#include "netplay/net_game_box.h"

#include <cstdio>

#include "engine/font.h"
#include "engine/frame_step.h"
#include "engine/input.h"
#include "engine/screen.h"
#include "platform/text/big5.h"
#include "resources/layout.h"

namespace {

namespace nb = layout::net_box;

constexpr int kEscape = 0x01;
constexpr int kEnter = 0x1C;
constexpr int kMessageFrames = 150; // about five seconds of frame-timer ticks

bool g_open = false;
bool g_cancelled = false;
char g_line1[128];
char g_line2[32];

void Draw(const char *line1, const char *line2, const char *button, Colour border) {
    if (g_screen.drawBuffer == nullptr) return;
    const layout::Box f = nb::kFrame, b = nb::kButton;
    ScreenBlendBox(0, f.x, f.y, f.width, f.height, RgbColour(16, 24, 48), 224);
    ScreenFillBox(0, f.x, f.y, f.x + f.width - 1, f.y + 1, border);
    ScreenFillBox(0, f.x, f.y + f.height - 2, f.x + f.width - 1, f.y + f.height - 1, border);
    ScreenFillBox(0, f.x, f.y, f.x + 1, f.y + f.height - 1, border);
    ScreenFillBox(0, f.x + f.width - 2, f.y, f.x + f.width - 1, f.y + f.height - 1, border);
    ScreenFillBox(0, b.x, b.y, b.x + b.width - 1, b.y + b.height - 1, RgbColour(72, 88, 128));
    TextDraw(0, nb::kLine1.x, nb::kLine1.y, RgbColour(255, 255, 255), "%s", line1);
    TextDraw(0, nb::kLine2.x, nb::kLine2.y, RgbColour(255, 232, 128), "%s", line2);
    TextDraw(0, nb::kButtonText.x, nb::kButtonText.y, RgbColour(255, 255, 255), "%s", button);
}

bool ButtonPressed() {
    if (KeyPressed(kEscape)) return true;
    if (!MouseLButtonDown(0)) return false;
    if (!nb::kButton.Contains(MouseGetX(), MouseGetY())) return false;
    MouseLButtonDown(1);
    return true;
}

} // namespace

void NetBoxOpen() {
    g_open = true;
    g_cancelled = false;
    g_line1[0] = g_line2[0] = '\0';
}

void NetBoxClose() { g_open = false; }
bool NetBoxIsOpen() { return g_open; }

void NetBoxText(int item, const char *text) {
    if (item == 1026) std::snprintf(g_line1, sizeof g_line1, "%s", text);
    if (item == 1027) std::snprintf(g_line2, sizeof g_line2, "%s", text);
}

bool NetBoxCancelled() { return g_cancelled; }

void NetBoxFrame() {
    FrameUpdate();
    if (g_open) {
        Draw(g_line1, g_line2, mjtext::Big5("取消"), RgbColour(200, 200, 220));
        if (ButtonPressed()) g_cancelled = true;
    }
    PumpMessage();
    ScreenPresent();
}

void NetBoxMessage(const char *text, bool error) {
    std::fprintf(stderr, "match: %s\n", text);
    if (g_screen.drawBuffer == nullptr) return;
    KeyPressed(kEnter);
    KeyPressed(kEscape);
    MouseLButtonDown(1);
    const Colour border = error ? RgbColour(240, 64, 64) : RgbColour(200, 200, 220);
    for (int fired = 0, passes = 0; fired < kMessageFrames && passes < 100 * kMessageFrames && !g_app.quit; ++passes) {
        fired += FrameUpdate();
        Draw(text, "", mjtext::Big5("確定"), border);
        const bool done = KeyPressed(kEnter) || ButtonPressed();
        PumpMessage();
        ScreenPresent();
        if (done) break;
    }
}
