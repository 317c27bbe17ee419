// Window handles, the message record and the message codes that the shell, the input state and the
// dialogs rely on. The numbers are our own but keep the classic values, so that packed parameters
// (key scan codes in bits 16-23, mouse x and y in the low and high words) read as the engine expects.
#pragma once

#include <cstdint>

namespace plat {

using Hwnd = uint32_t; // 0 none; windows are numbered from 1
using WParam = uintptr_t;
using LParam = intptr_t;
using LResult = intptr_t;
using WndProc = LResult (*)(Hwnd window, uint32_t message, WParam wparam, LParam lparam);

struct Msg {
    Hwnd hwnd;
    uint32_t message;
    WParam wparam;
    LParam lparam;
    uint32_t time; // TickMs when queued
};

constexpr uint32_t kWmCreate = 0x0001;
constexpr uint32_t kWmDestroy = 0x0002;
constexpr uint32_t kWmMove = 0x0003;
constexpr uint32_t kWmPaint = 0x000F;
constexpr uint32_t kWmClose = 0x0010;
constexpr uint32_t kWmKeyDown = 0x0100;
constexpr uint32_t kWmKeyUp = 0x0101;
constexpr uint32_t kWmChar = 0x0102;
constexpr uint32_t kWmSysKeyDown = 0x0104;
constexpr uint32_t kWmSysKeyUp = 0x0105;
constexpr uint32_t kWmTimer = 0x0113;
constexpr uint32_t kWmMouseMove = 0x0200;
constexpr uint32_t kWmLButtonDown = 0x0201;
constexpr uint32_t kWmLButtonUp = 0x0202;
constexpr uint32_t kWmLButtonDblClk = 0x0203;
constexpr uint32_t kWmRButtonDown = 0x0204;
constexpr uint32_t kWmRButtonUp = 0x0205;
constexpr uint32_t kWmRButtonDblClk = 0x0206;
constexpr uint32_t kWmMoving = 0x0216;
constexpr uint32_t kMmMciNotify = 0x03B9;
constexpr uint32_t kWmUser = 0x0400;
// A socket's event (platform/sockets.h): wparam the socket, lparam the event and its error.
constexpr uint32_t kWmSocket = kWmUser + 3;

// Virtual-key codes carried in wparam of key messages.
constexpr uint32_t kVkReturn = 0x0D;
constexpr uint32_t kVkMenu = 0x12; // Alt
constexpr uint32_t kVkEscape = 0x1B;
constexpr uint32_t kVkF4 = 0x73;
constexpr uint32_t kVkF10 = 0x79;

// Set-1 scan codes of the letter keys a-z (keyboard order, so not a run).
constexpr uint8_t kLetterScanCodes[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                          0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Mouse-message wparam bits.
constexpr uint32_t kMkLButton = 0x01;
constexpr uint32_t kMkRButton = 0x02;

// Packing helpers.
constexpr LParam MakeMouseLParam(int x, int y) {
    return static_cast<LParam>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}
constexpr int LowWord(LParam v) { return static_cast<int>(static_cast<uint32_t>(v) & 0xFFFF); }
constexpr int HighWord(LParam v) { return static_cast<int>((static_cast<uint32_t>(v) >> 16) & 0xFFFF); }
constexpr int KeyScanCode(LParam v) { return static_cast<int>((static_cast<uint32_t>(v) >> 16) & 0xFF); }

} // namespace plat
