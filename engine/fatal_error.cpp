// Fatal errors and shut-down.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "engine/fatal_error.h"
#include "engine/font.h"
#include "engine/frame_step.h"
#include "engine/input.h"
#include "engine/memory_arena.h"
#include "engine/screen.h"
#include "engine/sound_manager.h"
#include "platform/text/big5.h"
#include "platform/window.h"

namespace {
FatalErrorHook s_hook = nullptr;
bool s_inFatal = false;
bool s_inShutdown = false;
AppShutdownHook s_shutdownHook = nullptr;
} // namespace

void SetFatalErrorHook(FatalErrorHook hook) { s_hook = hook; }

void SetAppShutdownHook(AppShutdownHook hook) { s_shutdownHook = hook; }

void ThrowAppShutdown() { throw AppShutdownCaught{}; }

void ThrowFatalError(const char *message) { throw FatalErrorCaught{message}; }

void DebugPrint(int, int, uint16_t, const char *) {}

void FatalError(const char *format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (s_hook != nullptr) {
        s_hook(text);
        std::_Exit(3); // a hook must not return
    }
    // Messages are Big5 like every text of the game; the log is for people reading a terminal.
    std::fprintf(stderr, "fatal error: %s\n", mjtext::Big5ToUtf8(text).c_str());
    std::fflush(stderr);
    if (s_inFatal) {
        // The fault recurred while the first one kept the picture going (the frame step raised it
        // again): waiting once more would recurse without end.
        AppShutdown();
    }
    s_inFatal = true;
    DebugPrint(0, 200, 0x7FE0, text);
    DebugPrint(0, 200, 0x7FE0, text);
    // The picture keeps animating until the player double-clicks or closes the window. Headless runs
    // have nobody to do that, and before the window exists there is nothing to show.
    if (!plat::Headless() && plat::WindowExists(g_app.mainWindow) && g_screen.drawBuffer != nullptr) {
        MouseWaitDblClk();
    }
    AppShutdown();
}

void AppShutdown() {
    if (!s_inShutdown) {
        s_inShutdown = true;
        SoundShutdown();
        MemoryRelease();
        FontFree();
        ScreenShutdown();
        plat::Shutdown();
    }
    std::fflush(nullptr);
    if (s_shutdownHook != nullptr) {
        s_inShutdown = false;
        s_inFatal = false;
        s_shutdownHook();
    }
    std::_Exit(3);
}
