/*
 * Starts and runs the program window. AppMain resets the globals, takes the single-instance lock,
 * and starts the platform back end. It then creates the window, switches to full screen and hands
 * control to the game's main function. Creating the window delivers the create message, and
 * MainWndProc answers it with AppInit. AppInit brings up every engine subsystem in order and
 * starts the frame timer. MainWndProc then passes key, mouse, CD and socket messages to their
 * handlers. A failed start-up step only sets g_app.quit; the later steps still run, but the game's
 * main function is skipped.
 */
#include "engine/app_shell.h"

#include <cstdio>

#include "engine/action.h"
#include "engine/action_group.h"
#include "engine/cd_audio.h"
#include "engine/display.h"
#include "engine/font.h"
#include "engine/input.h"
#include "engine/memory_arena.h"
#include "engine/screen.h"
#include "engine/sound_manager.h"
#include "engine/timer.h"
#include "engine/viewport.h"
#include "platform/instance_lock.h"
#include "platform/message_queue.h"
#include "platform/paths.h"
#include "platform/window.h"

namespace {
constexpr const char *kMutexName = "RUZED2_MUTE";
constexpr const char *kWindowClass = "Qorvanta2002";
plat::Config s_startConfig;
AppParts s_parts;

void StartFailure(const char *what) {
    std::fprintf(stderr, "start-up failed: %s\n", what);
    // Only the quit flag is set, so initialisation carries on and AppMain later skips the game's
    // main function.
    g_app.quit = 1;
}

// Back to the window: its style, not above other windows, at the windowed place and size.
void RestoreWindowed() {
    plat::PlaceWindow(g_app.mainWindow, g_app.windowedX, g_app.windowedY, g_app.windowedWidth, g_app.windowedHeight,
                      g_app.windowedDecorated != 0, false);
}
} // namespace

int SingleInstanceCheck() {
    // Only a lock held by another copy counts as a second instance; any other result lets this
    // copy run.
    return plat::AcquireInstanceLock(s_startConfig.lockDir, kMutexName) == plat::InstanceLock::kHeldElsewhere ? 1 : 0;
}

void MainWindowCreate() {
    int screenW = 0, screenH = 0;
    plat::DesktopSize(&screenW, &screenH);
    // The frame is drawn only when the desktop is larger than 800x600.
    g_app.windowedDecorated = (screenW > 800 && screenH > 600) ? 1 : 0;
    plat::Hwnd window = plat::CreateMainWindow(kWindowClass, 800, 600, g_app.windowedDecorated != 0, MainWndProc);
    if (window == 0) {
        StartFailure("the main window cannot be created");
        return;
    }
    g_app.fullScreen = 0;
    plat::Rect outer = plat::WindowRect(window);
    plat::Rect client = plat::ClientRect(window);
    int clientW = client.right - client.left, clientH = client.bottom - client.top;
    // This adds what the frame takes from the 800x600 window. For example, a client area of 784
    // wide gives a window 816 wide.
    g_app.windowedWidth = 1600 - clientW;
    g_app.windowedHeight = 1200 - clientH;
    // This centres the 800x600 area on the desktop; a 1920-wide screen puts it 560 pixels in.
    g_app.windowedX = outer.left + ((screenW - 800) >> 1) - client.left;
    g_app.windowedY = outer.top + ((screenH - 600) >> 1) - client.top;
    plat::PlaceWindow(window, g_app.windowedX, g_app.windowedY, g_app.windowedWidth, g_app.windowedHeight,
                      g_app.windowedDecorated != 0, false);
    plat::ShowWindow(window);
}

void AppInit(plat::Hwnd window) {
    g_app.quit = 0;
    g_app.mainWindow = window;
    g_app.gameDirectory = plat::CurrentDirectory();
    if (!ScreenInit()) StartFailure("the frame buffers cannot be had");
    ViewportInit();
    if (!FontLoad()) StartFailure("the fonts cannot be loaded");
    TimerInit();
    if (s_parts.randomReseed != nullptr) s_parts.randomReseed();
    KeyInit();
    MouseReset();
    if (!MemoryInit()) StartFailure("the memory arena cannot be had");
    SoundInit(reinterpret_cast<void *>(static_cast<uintptr_t>(window))); // no device: the game runs silent
    DisplayInit();
    ActionGroupInit();
    ActionInit();
    g_app.frameTimer = TimerUse();
    // A period of 0.03333 seconds gives the 30 ticks a second that the actions step on.
    TimerSet(g_app.frameTimer, 0.03333, nullptr);
}

plat::LResult MainWndProc(plat::Hwnd window, uint32_t message, plat::WParam wparam, plat::LParam lparam) {
    switch (message) {
    case plat::kWmCreate:
        AppInit(window);
        // Returning here skips DefWindowProc.
        return 0;
    case plat::kWmPaint:
        ScreenPresent();
        break;
    case plat::kWmClose:
        g_app.quit = 1;
        return 0; // the window stays until the process ends
    case plat::kWmKeyDown:
    case plat::kWmKeyUp:
        KeyMessage(message, lparam);
        break;
    case plat::kWmSysKeyUp:
        // Only Alt+Enter; swallowing the other system key-ups keeps a lone Alt from doing anything.
        if (wparam != plat::kVkReturn) return 0;
        ToggleFullScreen();
        break;
    case plat::kWmMouseMove:
    case plat::kWmLButtonDown:
    case plat::kWmLButtonUp:
    case plat::kWmLButtonDblClk:
    case plat::kWmRButtonDown:
    case plat::kWmRButtonUp:
    case plat::kWmRButtonDblClk:
        MouseMessage(message, wparam, lparam);
        break;
    case plat::kMmMciNotify:
        CdAudioRepeat();
        break;
    case plat::kWmSocket:
        if (s_parts.netSocketEvent != nullptr) s_parts.netSocketEvent(wparam, lparam);
        break;
    default:
        break;
    }
    return plat::DefWindowProc(window, message, wparam, lparam);
}

void ToggleFullScreen() {
    int old = g_app.fullScreen;
    g_app.fullScreen = 1 - old;
    // Leaving full screen: the display mode is restored first, then the saved windowed place and
    // size.
    if (old == 1) {
        ScreenRestoreMode();
        RestoreWindowed();
        return;
    }
    if (ScreenSetMode() == 0) {
        // A result of 0 means the mode was set; the window then covers the 800x600 screen and
        // stays above other windows.
        plat::PlaceWindow(g_app.mainWindow, 0, 0, 800, 600, false, true);
    } else {
        // Refused: stay in the window; a later Alt+Enter tries again.
        ScreenRestoreMode();
        g_app.fullScreen = 0;
        RestoreWindowed();
    }
}

int AppMain(const AppParts &parts, const plat::Config &config) {
    // Shutting down first and resetting the globals start each run from an empty state.
    plat::Shutdown();
    g_app = AppGlobals{};
    s_startConfig = config;
    s_parts = parts;
    FrameSetPoll(parts.netPoll);
    // The lock is taken before the back end opens, so a second copy shows nothing at all.
    if (SingleInstanceCheck()) return 0;
    std::string error;
    if (!plat::Init(config, &error)) {
        std::fprintf(stderr, "start-up failed: %s\n", error.c_str());
        AppShutdown();
    }
    MainWindowCreate();
    // The game starts in full screen whenever the window exists; if the mode is refused, it stays
    // in the window.
    if (plat::WindowExists(g_app.mainWindow)) ToggleFullScreen();
    if (!g_app.quit && parts.gameMain != nullptr) parts.gameMain();
    AppShutdown();
}
