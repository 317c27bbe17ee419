#include "platform/message_queue.h"
#include "platform/sockets.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/window.h"

namespace plat {
namespace {
std::mutex s_mutex; // guards the queue and the window table
std::deque<Msg> s_queue;
std::map<Hwnd, WndProc> s_windows;
Hwnd s_nextHandle = 1;
Hwnd s_inputWindow = 0;
bool s_paintPending = false;
// The pass count at the last look that found nothing (real clock): a second such look yields.
constexpr uint64_t kNoPass = ~uint64_t{0};
uint64_t s_idlePeekPass = kNoPass;

// Input state kept by the layer (main thread only).
bool s_altDown = false;
uint8_t s_keysDown[2][256]; // [extended][scan code]
bool s_buttonDown[2] = {false, false};
struct LastPress {
    bool valid;
    uint32_t time;
    int x, y;
} s_lastPress[2];
int s_mouseX = 0, s_mouseY = 0;

void Push(Hwnd w, uint32_t message, WParam wp, LParam lp) {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_queue.push_back(Msg{w, message, wp, lp, TickMs()});
}

WParam MouseKeys() { return (s_buttonDown[0] ? kMkLButton : 0) | (s_buttonDown[1] ? kMkRButton : 0); }

WndProc ProcOf(Hwnd w) {
    std::lock_guard<std::mutex> lock(s_mutex);
    auto it = s_windows.find(w);
    return it == s_windows.end() ? nullptr : it->second;
}
} // namespace

Hwnd RegisterWindowProc(WndProc proc) {
    std::lock_guard<std::mutex> lock(s_mutex);
    Hwnd h = s_nextHandle++;
    s_windows[h] = proc;
    return h;
}

void SetInputWindow(Hwnd window) { s_inputWindow = window; }
Hwnd InputWindow() { return s_inputWindow; }

bool PeekMessage(Msg *out) {
    if (Backend *b = CurrentBackend()) b->PumpEvents();
    SocketsPump();
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        if (!s_queue.empty()) {
            *out = s_queue.front();
            s_queue.pop_front();
            return true;
        }
        // A paint comes only when nothing else waits, as window systems do.
        if (s_paintPending && s_inputWindow != 0) {
            s_paintPending = false;
            *out = Msg{s_inputWindow, kWmPaint, 0, 0, TickMs()};
            return true;
        }
    }
    // Busy loops that only pump (FrameWait) must not burn a core on the real clock: a second look that
    // finds nothing with no present in between yields. A screen loop looks once a pass and its present
    // paces it, so its pass is not made a millisecond (or, on a busy machine, far more) longer.
    if (Backend *b = CurrentBackend(); b != nullptr && b->RealTime()) {
        const uint64_t pass = PassCount();
        if (s_idlePeekPass == pass) SleepMs(1);
        s_idlePeekPass = pass;
    }
    return false;
}

void TranslateMessage(const Msg &) {}

LResult DispatchMessage(const Msg &msg) {
    WndProc proc = ProcOf(msg.hwnd);
    if (proc == nullptr) return 0;
    return proc(msg.hwnd, msg.message, msg.wparam, msg.lparam);
}

bool PostMessage(Hwnd window, uint32_t message, WParam wparam, LParam lparam) {
    std::lock_guard<std::mutex> lock(s_mutex);
    if (s_windows.find(window) == s_windows.end()) return false;
    s_queue.push_back(Msg{window, message, wparam, lparam, TickMs()});
    return true;
}

LResult SendMessage(Hwnd window, uint32_t message, WParam wparam, LParam lparam) {
    return DispatchMessage(Msg{window, message, wparam, lparam, TickMs()});
}

LResult DefWindowProc(Hwnd window, uint32_t message, WParam wparam, LParam lparam) {
    if (message == kWmSysKeyDown && wparam == kVkF4 && (lparam & (1 << 29)) != 0) {
        PostMessage(window, kWmClose, 0, 0);
    }
    return 0;
}

int QueuedMessageCount() {
    std::lock_guard<std::mutex> lock(s_mutex);
    return static_cast<int>(s_queue.size());
}

void ResetMessageQueue() {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_queue.clear();
    s_windows.clear();
    s_nextHandle = 1;
    s_inputWindow = 0;
    s_paintPending = false;
    s_idlePeekPass = kNoPass;
    s_altDown = false;
    std::memset(s_keysDown, 0, sizeof s_keysDown);
    s_buttonDown[0] = s_buttonDown[1] = false;
    s_lastPress[0] = s_lastPress[1] = LastPress{false, 0, 0, 0};
    s_mouseX = s_mouseY = 0;
    DialogsReset();
}

uint32_t VirtualKeyOfScanCode(int scanCode, bool extended) {
    switch (scanCode) {
    case 0x01:
        return kVkEscape;
    case 0x1C:
        return kVkReturn;
    case 0x38:
        return kVkMenu;
    case 0x3E:
        return kVkF4;
    case 0x44:
        return kVkF10;
    default:
        break;
    }
    (void)extended;
    return 0;
}

void InputKey(int scanCode, bool extended, bool down, bool repeat) {
    if (s_inputWindow == 0) return;
    scanCode &= 0xFF;
    uint8_t &held = s_keysDown[extended ? 1 : 0][scanCode];
    uint32_t vk = VirtualKeyOfScanCode(scanCode, extended);
    bool isAlt = vk == kVkMenu;
    bool wasDown = held != 0;
    if (!down && !wasDown) return; // a release we never saw pressed (focus changes)
    held = down ? 1 : 0;
    if (DialogKey(scanCode, down)) return; // typed into an open dialog
    if (isAlt) s_altDown = down;
    bool system = s_altDown || isAlt || vk == kVkF10;
    uint32_t message = down ? (system ? kWmSysKeyDown : kWmKeyDown) : (system ? kWmSysKeyUp : kWmKeyUp);
    uint32_t lp = 1u | (static_cast<uint32_t>(scanCode) << 16) | (extended ? (1u << 24) : 0u);
    if (s_altDown || (isAlt && down)) lp |= 1u << 29;
    if (!down || repeat || wasDown) lp |= 1u << 30;
    if (!down) lp |= 1u << 31;
    Push(s_inputWindow, message, vk, static_cast<LParam>(static_cast<int32_t>(lp)));
}

void InputMouseMove(int x, int y) {
    if (s_inputWindow == 0) return;
    s_mouseX = std::clamp(x, 0, 799);
    s_mouseY = std::clamp(y, 0, 599);
    LParam lp = MakeMouseLParam(s_mouseX, s_mouseY);
    std::lock_guard<std::mutex> lock(s_mutex);
    if (!s_queue.empty() && s_queue.back().message == kWmMouseMove && s_queue.back().hwnd == s_inputWindow) {
        s_queue.back().lparam = lp;
        s_queue.back().wparam = MouseKeys();
        return;
    }
    s_queue.push_back(Msg{s_inputWindow, kWmMouseMove, MouseKeys(), lp, TickMs()});
}

void InputMouseButton(int button, bool down, int x, int y, uint32_t ageMs) {
    if (s_inputWindow == 0 || button < 0 || button > 1) return;
    if (x != s_mouseX || y != s_mouseY) InputMouseMove(x, y);
    x = s_mouseX;
    y = s_mouseY;
    if (button == 0 && DialogClick(x, y, down)) return; // the dialog's own click
    // When the press was made (an age past a minute is no age the window system keeps).
    const uint32_t now = TickMs() - (ageMs < 60000 ? ageMs : 0);
    uint32_t message;
    if (down) {
        LastPress &last = s_lastPress[button];
        bool dbl = last.valid && static_cast<int32_t>(now - last.time) < static_cast<int32_t>(kDoubleClickMs) &&
                   std::abs(x - last.x) <= kDoubleClickBox && std::abs(y - last.y) <= kDoubleClickBox;
        if (dbl) {
            message = button == 0 ? kWmLButtonDblClk : kWmRButtonDblClk;
            last.valid = false; // the pair is used up: a third quick press is a plain press
        } else {
            message = button == 0 ? kWmLButtonDown : kWmRButtonDown;
            last = LastPress{true, now, x, y};
        }
        s_buttonDown[button] = true;
    } else {
        message = button == 0 ? kWmLButtonUp : kWmRButtonUp;
        s_buttonDown[button] = false;
    }
    Push(s_inputWindow, message, MouseKeys(), MakeMouseLParam(x, y));
}

void InputClose() {
    if (s_inputWindow != 0) Push(s_inputWindow, kWmClose, 0, 0);
}

void InputPaint() {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_paintPending = true;
}

void InputMoved(int x, int y) {
    if (s_inputWindow != 0) Push(s_inputWindow, kWmMove, 0, MakeMouseLParam(x, y));
}

} // namespace plat
