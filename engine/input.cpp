#include "engine/input.h"

#include <cstring>
#include <utility>

#include "engine/common_sound.h"
#include "engine/frame_step.h"
#include "platform/messages.h"
#include "platform/window.h"

KeyState g_keyState;
MouseState g_mouseState;

namespace {
void QuitEffect() { g_app.quit = 1; }

// The stored sequences, in the order they are compared.
constexpr uint8_t kStoredSequences[kHiddenKeySequenceCount][kKeyHistory] = {
    {0x2C, 0x15, 0x10, 0x16, 0x23, 0x2E, 0x19, 0x21},
    {0x2C, 0x15, 0x30, 0x19, 0x10},
    {0x2C, 0x15, 0x30, 0x19, 0x10, 0x2E, 0x16, 0x21},
    {0x5B, 0x73, 0x02, 0x45, 0x4A, 0x92, 0x48, 0x03},
    {0x2C, 0x15, 0x16, 0x19, 0x23, 0x10, 0x2C, 0x15},
    {0x2C, 0x15, 0x2E, 0x21, 0x30, 0x19, 0x23, 0x10},
    {0x2C, 0x15, 0x10, 0x30, 0x16, 0x19},
};

void (*const kBuiltInEffects[kHiddenKeySequenceCount])() = {nullptr, nullptr, nullptr,   nullptr,
                                                            nullptr, nullptr, QuitEffect};
void (*s_effects[kHiddenKeySequenceCount])() = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, QuitEffect};
int (*s_netKind)() = nullptr;

void CheckSequences() {
    for (const HiddenKeySequence &seq : g_keyState.sequences) {
        int n = 0;
        while (n < kKeyHistory && seq.codes[n] != 0)
            ++n;
        if (n == 0) continue;
        if (std::memcmp(g_keyState.history + kKeyHistory - n, seq.codes, n) != 0) continue;
        CommonSoundPlay(CommonSound::kClick);
        if (seq.effect != nullptr) seq.effect();
    }
}
} // namespace

void KeySetSequenceEffect(int sequence, void (*effect)()) {
    if (sequence < 0 || sequence >= kHiddenKeySequenceCount) return;
    s_effects[sequence] = effect != nullptr ? effect : kBuiltInEffects[sequence];
    g_keyState.sequences[sequence].effect = s_effects[sequence];
}

void KeySetNetKindSource(int (*netKind)()) { s_netKind = netKind; }

void KeyInit() {
    std::memset(g_keyState.pressed, 0, sizeof g_keyState.pressed);
    std::memset(g_keyState.held, 0, sizeof g_keyState.held);
    std::memset(g_keyState.history, 0, sizeof g_keyState.history);
    for (int i = 0; i < kHiddenKeySequenceCount; ++i) {
        std::memcpy(g_keyState.sequences[i].codes, kStoredSequences[i], kKeyHistory);
        g_keyState.sequences[i].effect = s_effects[i];
    }
}

void KeyMessage(uint32_t message, intptr_t parameter) {
    int code = plat::KeyScanCode(parameter);
    if (message == plat::kWmKeyDown) {
        if (!g_keyState.held[code]) g_keyState.pressed[code] = 1;
        g_keyState.held[code] = 1;
    } else if (message == plat::kWmKeyUp) {
        g_keyState.pressed[code] = 0;
        g_keyState.held[code] = 0;
        if (s_netKind != nullptr && s_netKind() != 0) return;
        std::memmove(g_keyState.history, g_keyState.history + 1, kKeyHistory - 1);
        g_keyState.history[kKeyHistory - 1] = static_cast<uint8_t>(code);
        CheckSequences();
    }
}

int KeyPressed(int scanCode) {
    if (scanCode < 0 || scanCode > 255) return 0;
    return std::exchange(g_keyState.pressed[scanCode], 0);
}

int KeyDown(int scanCode) {
    if (scanCode < 0 || scanCode > 255) return 0;
    return std::exchange(g_keyState.held[scanCode], 0);
}

void MouseReset() {
    g_mouseState = MouseState{};
    plat::CursorPos(&g_mouseState.x, &g_mouseState.y);
}

namespace {
bool (*s_clickTaker)(uint32_t message, int x, int y) = nullptr;
} // namespace

void MouseSetClickTaker(bool (*taker)(uint32_t message, int x, int y)) { s_clickTaker = taker; }

void MouseMessage(uint32_t message, uintptr_t, intptr_t lparam) {
    MouseState &m = g_mouseState;
    const bool left =
        message == plat::kWmLButtonDown || message == plat::kWmLButtonUp || message == plat::kWmLButtonDblClk;
    if (left && s_clickTaker != nullptr && s_clickTaker(message, plat::LowWord(lparam), plat::HighWord(lparam))) {
        m.x = plat::LowWord(lparam);
        m.y = plat::HighWord(lparam);
        return;
    }
    switch (message) {
    case plat::kWmMouseMove:
        m.moved = 1;
        m.x = plat::LowWord(lparam);
        m.y = plat::HighWord(lparam);
        break;
    case plat::kWmLButtonDown:
        m.leftDown = 1;
        m.leftUp = 0;
        break;
    case plat::kWmLButtonUp:
        m.leftUp = 1;
        m.leftDown = 0;
        m.leftDblClk = 0;
        break;
    case plat::kWmLButtonDblClk:
        m.leftDblClk = 1;
        break;
    case plat::kWmRButtonDown:
        m.rightDown = 1;
        m.rightUp = 0;
        break;
    case plat::kWmRButtonUp:
        m.rightUp = 1;
        m.rightDown = 0;
        m.rightDblClk = 0;
        break;
    case plat::kWmRButtonDblClk:
        m.rightDblClk = 1;
        break;
    default:
        break;
    }
}

int MouseGetX() { return g_mouseState.x; }
int MouseGetY() { return g_mouseState.y; }

int MouseMoved() { return std::exchange(g_mouseState.moved, 0); }

int MouseIsMoved() { return g_mouseState.moved; }
void MouseClearMove() { g_mouseState.moved = 0; }

int MouseLButtonDown(int clear) { return clear ? std::exchange(g_mouseState.leftDown, 0) : g_mouseState.leftDown; }

int MouseRButtonDown(int clear) { return clear ? std::exchange(g_mouseState.rightDown, 0) : g_mouseState.rightDown; }

int MouseLButtonUp() { return std::exchange(g_mouseState.leftUp, 0); }
int MouseLButtonDblClk() { return std::exchange(g_mouseState.leftDblClk, 0); }
int MouseRButtonDblClk() { return std::exchange(g_mouseState.rightDblClk, 0); }

void MouseWaitClick() {
    g_mouseState.leftDown = 0;
    while (!g_mouseState.leftDown && !g_app.quit)
        FrameStep();
    g_mouseState.leftDown = 0;
}

void MouseWaitDblClk() {
    while (!g_mouseState.leftDblClk && !g_app.quit)
        FrameStep();
}

void MouseRepost() { g_mouseState.moved = 1; }
