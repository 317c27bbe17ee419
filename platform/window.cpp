/*
 * Runs the platform window layer over a single back end object. Init picks the headless or the SDL
 * back end and Shutdown drops it. A single main window is created on that back end. Present hands
 * each 800 x 600 x1r5g5b5 picture to the back end, draws any shown dialogs over a copy, counts and
 * times the pass, and sleeps to the configured pass rate. It then runs the back end's
 * after-present step and the test hook. Calls naming a window do nothing until Init has made a
 * back end and CreateMainWindow has made the window.
 */
#include "platform/window.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/environment.h"
#include "platform/message_queue.h"

namespace plat {
namespace {
Config s_config;
bool s_configured = false; // Init has run: s_config is the program's
std::unique_ptr<Backend> s_backend;
Hwnd s_mainWindow = 0;
bool s_fullScreen = false;
uint64_t s_passes = 0;
uint64_t s_picturesSent = 0;
// The pass's own work: from the end of one present to the picture of the next one sent.
using PassClock = std::chrono::steady_clock;
// Set only at the very end of Present; while s_passStarted is false, the first pass reports 0
// seconds.
PassClock::time_point s_passStart;
bool s_passStarted = false;
double s_lastPassSeconds = 0;
PresentHook s_presentHook = nullptr;

// Pass pacing: the deadline of the next present in whole ms plus a microsecond remainder.
bool s_paceStarted = false;
// A wrapping 32-bit millisecond tick; Pace compares it by signed difference, which stays right
// across the wrap while the gap is under about 24 days.
uint32_t s_deadline = 0;
uint32_t s_deadlineUs = 0;

// The presented picture with the dialogs drawn over it (the game's own picture stays as it drew it).
std::vector<uint16_t> s_withDialogs;

constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 600;

// Builds a fixed grid of deadlines with microsecond carry; at passRate 60 each pass adds 16666 us,
// so the deadlines step by 16, 17, 17, 16 ... ms (remainders 666, 332, 998, 664) and average
// 16.666 ms.
void Pace() {
    if (s_config.passRate <= 0) return;
    uint32_t now = TickMs();
    if (!s_paceStarted) {
        s_paceStarted = true;
        s_deadline = now;
        s_deadlineUs = 0;
    }
    // The division truncates, so 60 a second gives 16666 us rather than 16666.67, a drift of under
    // a microsecond a pass.
    s_deadlineUs += 1000000u / static_cast<uint32_t>(s_config.passRate);
    s_deadline += s_deadlineUs / 1000;
    s_deadlineUs %= 1000;
    int32_t wait = static_cast<int32_t>(s_deadline - now);
    if (wait > 0) {
        SleepMs(static_cast<uint32_t>(wait));
    } else if (wait < -250) {
        // Far behind (a long load): start a new grid instead of rushing to catch up.
        s_deadline = now;
        s_deadlineUs = 0;
    }
}
} // namespace

// Shutdown runs first, so a repeated Init starts with cleared counters. s_configured is set before
// the back end is made, so CurrentConfig returns this config even when making it fails and false
// is returned.
bool Init(const Config &config, std::string *error) {
    Shutdown();
    s_config = config;
    s_configured = true;
    // The virtual clock follows headless; when it is already running, its current tick is passed
    // on, else 0.
    UseVirtualClock(config.headless, VirtualClockOn() ? TickMs() : 0);
    s_backend = config.headless ? MakeHeadlessBackend(config, error) : MakeSdlBackend(config, error);
    return s_backend != nullptr;
}

// s_config, s_configured, the present hook and the old deadline values stay; pacing restarts from
// the next present's tick because s_paceStarted is cleared.
void Shutdown() {
    s_backend.reset();
    ResetMessageQueue();
    s_mainWindow = 0;
    s_fullScreen = false;
    s_passes = 0;
    s_picturesSent = 0;
    s_passStarted = false;
    s_lastPassSeconds = 0;
    s_paceStarted = false;
}

const Config &CurrentConfig() { return s_configured ? s_config : EnvironmentConfig(); }
bool Headless() { return CurrentConfig().headless; }
Backend *CurrentBackend() { return s_backend.get(); }

// Without a back end the configured size is reported, 1024 x 768 unless Init set another.
void DesktopSize(int *width, int *height) {
    if (s_backend) {
        s_backend->DesktopSize(width, height);
    } else {
        *width = s_config.desktopWidth;
        *height = s_config.desktopHeight;
    }
}

Hwnd CreateMainWindow(const char *title, int width, int height, bool decorated, WndProc proc) {
    // Only one main window is kept; a second call returns 0 while the first exists.
    if (!s_backend || s_mainWindow != 0) return 0;
    if (!s_backend->CreateWindow(title, width, height, decorated)) return 0;
    // The handle is registered and made the input window before kWmCreate is sent to it.
    s_mainWindow = RegisterWindowProc(proc);
    SetInputWindow(s_mainWindow);
    SendMessage(s_mainWindow, kWmCreate, 0, 0);
    return s_mainWindow;
}

// Only the main window's handle counts, and 0 never does.
bool WindowExists(Hwnd window) { return window != 0 && window == s_mainWindow; }

Rect WindowRect(Hwnd window) { return WindowExists(window) ? s_backend->WindowRect() : Rect{0, 0, 0, 0}; }
Rect ClientRect(Hwnd window) { return WindowExists(window) ? s_backend->ClientRect() : Rect{0, 0, 0, 0}; }

void PlaceWindow(Hwnd window, int x, int y, int width, int height, bool decorated, bool topmost) {
    if (WindowExists(window)) s_backend->PlaceWindow(x, y, width, height, decorated, topmost);
}

void ShowWindow(Hwnd window) {
    if (!WindowExists(window)) return;
    s_backend->ShowWindow();
    InputPaint();
}

namespace {
// Bit 15 is masked away; each 5-bit channel widens by repeating its top bits, so 31 becomes 248 |
// 7 = 255, 16 becomes 128 | 4 = 132 and 0 stays 0.
void ConvertScalar(const uint16_t *in, uint32_t *out, int count) {
    for (int i = 0; i < count; ++i) {
        uint32_t p = in[i];
        uint32_t r = (p >> 10) & 0x1F, g = (p >> 5) & 0x1F, b = p & 0x1F;
        r = (r << 3) | (r >> 2);
        g = (g << 3) | (g >> 2);
        b = (b << 3) | (b >> 2);
        out[i] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
}

#if defined(__x86_64__) || defined(__i386__)
// The vector forms work in 16-bit lanes: (green << 8 | blue) and (0xFF00 | red), then interleave
// them into 32-bit pixels. They give the same values as the scalar loop.
void ConvertSse2(const uint16_t *in, uint32_t *out, int count) {
    const __m128i five = _mm_set1_epi16(0x1F);
    const __m128i alpha = _mm_set1_epi16(static_cast<short>(0xFF00));
    int i = 0;
    // Eight pixels a step; the remaining count modulo 8 goes through the scalar loop below.
    for (; i + 8 <= count; i += 8) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        __m128i r = _mm_and_si128(_mm_srli_epi16(p, 10), five);
        __m128i g = _mm_and_si128(_mm_srli_epi16(p, 5), five);
        __m128i b = _mm_and_si128(p, five);
        // A widened channel is at most 255, so neither the shift by 3 nor g << 8 spills into a
        // neighbouring 16-bit lane.
        r = _mm_or_si128(_mm_slli_epi16(r, 3), _mm_srli_epi16(r, 2));
        g = _mm_or_si128(_mm_slli_epi16(g, 3), _mm_srli_epi16(g, 2));
        b = _mm_or_si128(_mm_slli_epi16(b, 3), _mm_srli_epi16(b, 2));
        __m128i lo = _mm_or_si128(_mm_slli_epi16(g, 8), b);
        __m128i hi = _mm_or_si128(alpha, r);
        // Each 32-bit result has lo in its low half, giving 0xFF:RR in the top and GG:BB in the
        // bottom bytes.
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi16(lo, hi));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i + 4), _mm_unpackhi_epi16(lo, hi));
    }
    ConvertScalar(in + i, out + i, count - i);
}

__attribute__((target("avx2"))) void ConvertAvx2(const uint16_t *in, uint32_t *out, int count) {
    const __m256i five = _mm256_set1_epi16(0x1F);
    const __m256i alpha = _mm256_set1_epi16(static_cast<short>(0xFF00));
    int i = 0;
    // Sixteen pixels a step; any remainder goes to the scalar loop.
    for (; i + 16 <= count; i += 16) {
        __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(in + i));
        __m256i r = _mm256_and_si256(_mm256_srli_epi16(p, 10), five);
        __m256i g = _mm256_and_si256(_mm256_srli_epi16(p, 5), five);
        __m256i b = _mm256_and_si256(p, five);
        r = _mm256_or_si256(_mm256_slli_epi16(r, 3), _mm256_srli_epi16(r, 2));
        g = _mm256_or_si256(_mm256_slli_epi16(g, 3), _mm256_srli_epi16(g, 2));
        b = _mm256_or_si256(_mm256_slli_epi16(b, 3), _mm256_srli_epi16(b, 2));
        __m256i lo = _mm256_or_si256(_mm256_slli_epi16(g, 8), b);
        __m256i hi = _mm256_or_si256(alpha, r);
        // The unpacks work within 128-bit halves; the permutes put the pixels back in order.
        __m256i first = _mm256_unpacklo_epi16(lo, hi), second = _mm256_unpackhi_epi16(lo, hi);
        // Selector 0x20 joins the low halves (pixels 0-3 and 4-7), 0x31 the high halves (pixels
        // 8-11 and 12-15).
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + i), _mm256_permute2x128_si256(first, second, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + i + 8), _mm256_permute2x128_si256(first, second, 0x31));
    }
    ConvertScalar(in + i, out + i, count - i);
}

using ConvertFn = void (*)(const uint16_t *, uint32_t *, int);
// Chosen once during static initialisation from the CPU's reported features.
const ConvertFn s_convert = __builtin_cpu_supports("avx2") ? ConvertAvx2 : ConvertSse2;
#else
const auto s_convert = ConvertScalar;
#endif
} // namespace

// A count of zero or less writes nothing.
void ConvertX1r5g5b5(const uint16_t *in, uint32_t *out, int count) { s_convert(in, out, count); }

int Present(const uint16_t *pixels, int width, int height) {
    // Only an exact 800 x 600 picture is accepted; anything else, or a missing back end or window,
    // returns 0 without pacing or counting.
    if (!s_backend || s_mainWindow == 0 || pixels == nullptr || width != kFrameWidth || height != kFrameHeight)
        return 0;
    bool sent;
    if (DialogsShown()) {
        // The dialogs lie over the game's picture, which stays as the game drew it.
        s_withDialogs.assign(pixels, pixels + kFrameWidth * kFrameHeight);
        // The dialogs are drawn with the pass count from before this pass is counted.
        DialogsDraw(s_withDialogs.data(), s_passes);
        sent = s_backend->Show(s_withDialogs.data());
    } else {
        sent = s_backend->Show(pixels);
    }
    if (sent) ++s_picturesSent;
    // Measured after the picture is sent and before the pacing sleep, so the wait is not part of
    // the pass cost.
    s_lastPassSeconds = s_passStarted ? std::chrono::duration<double>(PassClock::now() - s_passStart).count() : 0.0;
    Pace();
    // Counted whether or not the back end sent the picture.
    ++s_passes;
    s_backend->AfterPresent(s_passes);
    if (s_presentHook != nullptr) {
        const std::vector<uint32_t> *frame = s_backend->Frame();
        // An empty frame is passed to the hook as null.
        s_presentHook(s_passes, frame != nullptr && !frame->empty() ? frame->data() : nullptr);
    }
    // The next pass's timing starts after pacing, the after-present step and the hook.
    s_passStart = PassClock::now();
    s_passStarted = true;
    // Returns the row count, 600.
    return height;
}

uint64_t PassCount() { return s_passes; }
uint64_t PicturesSent() { return s_picturesSent; }
double LastPassSeconds() { return s_lastPassSeconds; }

void SetPresentHook(PresentHook hook) { s_presentHook = hook; }

int SetFullScreen(Hwnd window) {
    if (!WindowExists(window)) return -1;
    int rc = s_backend->SetFullScreen();
    // The flag is raised only when the back end returns 0.
    s_fullScreen = rc == 0;
    return rc;
}

void RestoreMode(Hwnd window) {
    if (!WindowExists(window)) return;
    s_backend->RestoreMode();
    s_fullScreen = false;
}

bool FullScreenActive() { return s_fullScreen; }

void CursorPos(int *x, int *y) {
    if (s_backend) {
        s_backend->CursorPos(x, y);
    } else {
        *x = 0;
        *y = 0;
    }
}

const std::vector<uint32_t> &LastFrame() {
    // A static empty vector, so the returned reference stays valid when there is no back end or no
    // frame.
    static const std::vector<uint32_t> kNone;
    const std::vector<uint32_t> *frame = s_backend ? s_backend->Frame() : nullptr;
    return frame != nullptr ? *frame : kNone;
}

} // namespace plat
