/*
 * Turns window key and mouse messages into flags in two global state records, which screens read
 * and clear through the getters. Down messages raise flags. A release leaves an unread press
 * standing with age 1; InputFrameTick advances that age and drops the press on its second tick,
 * and any getter that takes the press resets its age. Each key release also shifts its scan code
 * into the history and compares the history's tail with the loaded hidden sequences. KeyInit must
 * run first, since it loads the sequence codes and their effects into g_keyState.
 */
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

// These are the built-in effects that return when nullptr is installed; only the last entry, the
// quit sequence, has one.
void (*const kBuiltInEffects[kHiddenKeySequenceCount])() = {nullptr, nullptr, nullptr,   nullptr,
                                                            nullptr, nullptr, QuitEffect};
// These are the effects installed now. KeyInit copies them into g_keyState, which is how installed
// effects outlast a KeyInit.
void (*s_effects[kHiddenKeySequenceCount])() = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, QuitEffect};
// This stays null until the main flow installs a source; while it is null, every release feeds the
// history.
int (*s_netKind)() = nullptr;

void CheckSequences() {
    for (const HiddenKeySequence &seq : g_keyState.sequences) {
        // A sequence's length is its count of codes before the first 0, at most kKeyHistory; a
        // sequence with no codes is skipped.
        int n = 0;
        while (n < kKeyHistory && seq.codes[n] != 0)
            ++n;
        if (n == 0) continue;
        // A sequence matches when it equals the last n codes released, newest last; for example, a
        // 5-code sequence is compared with history[5..9]. Every matching sequence plays the click
        // and runs its effect, so one release can trigger more than one.
        if (std::memcmp(g_keyState.history + kKeyHistory - n, seq.codes, n) != 0) continue;
        CommonSoundPlay(CommonSound::kClick);
        if (seq.effect != nullptr) seq.effect();
    }
}
} // namespace

void KeySetSequenceEffect(int sequence, void (*effect)()) {
    if (sequence < 0 || sequence >= kHiddenKeySequenceCount) return;
    // The live entry is written as well, so the change takes effect at once without another
    // KeyInit. An out-of-range index is ignored.
    s_effects[sequence] = effect != nullptr ? effect : kBuiltInEffects[sequence];
    g_keyState.sequences[sequence].effect = s_effects[sequence];
}

void KeySetNetKindSource(int (*netKind)()) { s_netKind = netKind; }

void KeyInit() {
    std::memset(g_keyState.pressed, 0, sizeof g_keyState.pressed);
    std::memset(g_keyState.held, 0, sizeof g_keyState.held);
    std::memset(g_keyState.pressedAge, 0, sizeof g_keyState.pressedAge);
    std::memset(g_keyState.downAge, 0, sizeof g_keyState.downAge);
    std::memset(g_keyState.history, 0, sizeof g_keyState.history);
    for (int i = 0; i < kHiddenKeySequenceCount; ++i) {
        std::memcpy(g_keyState.sequences[i].codes, kStoredSequences[i], kKeyHistory);
        g_keyState.sequences[i].effect = s_effects[i];
    }
}

void KeyMessage(uint32_t message, intptr_t parameter) {
    int code = plat::KeyScanCode(parameter);
    KeyState &k = g_keyState;
    if (message == plat::kWmKeyDown) {
        // Only a change from released to down raises pressed, so repeated key-down messages for a
        // key still held add no new press.
        if (!k.held[code]) k.pressed[code] = 1;
        k.held[code] = 1;
        k.pressedAge[code] = k.downAge[code] = 0; // down again: the flags follow the key
    } else if (message == plat::kWmKeyUp) {
        // A press or key-down that no getter read yet stays for the next reads (aged by the frame ticks).
        k.pressedAge[code] = k.pressed[code] ? 1 : 0;
        k.downAge[code] = k.held[code] ? 1 : 0;
        k.held[code] = 0;
        // held is already updated at this point, so during a network match only the history and
        // the sequence check are skipped.
        if (s_netKind != nullptr && s_netKind() != 0) return;
        // The history moves one place toward the oldest end, dropping the oldest code, and this
        // code is appended as the newest.
        std::memmove(g_keyState.history, g_keyState.history + 1, kKeyHistory - 1);
        g_keyState.history[kKeyHistory - 1] = static_cast<uint8_t>(code);
        CheckSequences();
    }
}

int KeyPressed(int scanCode) {
    if (scanCode < 0 || scanCode > 255) return 0;
    // Taking the press also ends its ageing, so InputFrameTick has nothing left to clear.
    g_keyState.pressedAge[scanCode] = 0;
    return std::exchange(g_keyState.pressed[scanCode], 0);
}

int KeyDown(int scanCode) {
    if (scanCode < 0 || scanCode > 255) return 0;
    // The result is 1 while the key is held or when a released key-down was not read yet. Both are
    // cleared, so a second call before the next key message returns 0.
    const int released = std::exchange(g_keyState.downAge[scanCode], 0) != 0 ? 1 : 0;
    return std::exchange(g_keyState.held[scanCode], 0) | released;
}

void MouseReset() {
    g_mouseState = MouseState{};
    // Reading the cursor here means the position is known before the first move message arrives.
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
    // When the taker answers true for a left message, only the position is updated and no click
    // flag changes, so screens never see the clicks the overlay used.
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
        // A new press stops any ageing of an earlier released press and forgets the previous
        // release.
        m.leftDownAge = 0;
        m.leftUp = 0;
        break;
    case plat::kWmLButtonUp:
        // A press not read yet stays for the next reads (aged by the frame ticks).
        m.leftUp = 1;
        m.leftDownAge = m.leftDown ? 1 : 0;
        // A release clears the double-click flag, so a double-click that is not read before its
        // button comes up is lost.
        m.leftDblClk = 0;
        break;
    case plat::kWmLButtonDblClk:
        m.leftDblClk = 1;
        break;
    case plat::kWmRButtonDown:
        m.rightDown = 1;
        m.rightDownAge = 0;
        m.rightUp = 0;
        break;
    case plat::kWmRButtonUp:
        m.rightUp = 1;
        m.rightDownAge = m.rightDown ? 1 : 0;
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

int MouseLButtonDown(int clear) {
    // Without clear, the flag is only looked at and its ageing goes on. With clear, the press is
    // taken and its ageing stops.
    if (!clear) return g_mouseState.leftDown;
    g_mouseState.leftDownAge = 0;
    return std::exchange(g_mouseState.leftDown, 0);
}

int MouseRButtonDown(int clear) {
    if (!clear) return g_mouseState.rightDown;
    g_mouseState.rightDownAge = 0;
    return std::exchange(g_mouseState.rightDown, 0);
}

int MouseLButtonUp() { return std::exchange(g_mouseState.leftUp, 0); }
int MouseLButtonDblClk() { return std::exchange(g_mouseState.leftDblClk, 0); }
int MouseRButtonDblClk() { return std::exchange(g_mouseState.rightDblClk, 0); }

void MouseWaitClick() {
    // The first clear keeps a press made before the wait from ending it. The last clear keeps the
    // press that ended the wait from reaching the caller as well.
    MouseLButtonDown(1);
    while (!g_mouseState.leftDown && !g_app.quit)
        FrameStep();
    MouseLButtonDown(1);
}

void MouseWaitDblClk() {
    // The flag is cleared neither before nor after, so an earlier unread double-click ends the
    // wait at once and stays set for the caller.
    while (!g_mouseState.leftDblClk && !g_app.quit)
        FrameStep();
}

void MouseRepost() { g_mouseState.moved = 1; }

namespace {
// One more tick for a released press that nobody read; on the second tick after its release it goes.
constexpr int kReleasedPressTicks = 2;

// Ages a released press; `flag`, when given, is the press's own flag and goes with it.
template <typename Flag, typename Age> void AgeReleased(Flag *flag, Age &age) {
    // Age 0 means no released press. A release sets age 1, the first tick makes it 2, and the
    // second tick clears both the flag and the age. So a press released before tick t and never
    // read is gone after tick t + 1.
    if (age == 0) return;
    if (age >= kReleasedPressTicks) {
        if (flag != nullptr) *flag = 0;
        age = 0;
    } else {
        ++age;
    }
}
} // namespace

void InputFrameTick() {
    KeyState &k = g_keyState;
    for (int c = 0; c < 256; ++c) {
        AgeReleased(&k.pressed[c], k.pressedAge[c]);
        // The explicit type argument is needed because nullptr alone cannot deduce Flag.
        AgeReleased<uint8_t>(nullptr, k.downAge[c]); // the key-down of a released key lives in its age alone
    }
    AgeReleased(&g_mouseState.leftDown, g_mouseState.leftDownAge);
    AgeReleased(&g_mouseState.rightDown, g_mouseState.rightDownAge);
}

void InputScreenOpens() {
    KeyState &k = g_keyState;
    // held is left as it is, so a key held across the change raises no press from repeated
    // key-down messages until it is released and pressed again.
    std::memset(k.pressed, 0, sizeof k.pressed);
    std::memset(k.pressedAge, 0, sizeof k.pressedAge);
    std::memset(k.downAge, 0, sizeof k.downAge);
    MouseState &m = g_mouseState;
    m.leftDown = m.leftUp = m.leftDblClk = m.leftDownAge = 0;
    m.rightDown = m.rightUp = m.rightDblClk = m.rightDownAge = 0;
}
