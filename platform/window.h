// The platform layer's window, display and process set-up: one main window with an 800 x 600 client
// area, presenting the x1r5g5b5 frame buffer with pass pacing, the full-screen switch, the desktop
// size and text metrics. Two back ends implement it: SDL2 (what a player runs) and headless
// (MJ_HEADLESS=1 and the tests: no window, a virtual clock, scripted input, frame capture, watchdog).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/default_ports.h"
#include "platform/messages.h"

namespace plat {

struct Rect {
    int left, top, right, bottom;
};

struct Config {
    bool headless = false;         // MJ_HEADLESS=1
    int passRate = 60;             // MJ_PASS_RATE: presents a second at most; 0 = unpaced
    bool refuseFullScreen = false; // MJ_WINDOWED=1: every full-screen request is refused
    int watchdogPasses = 0;        // MJ_WATCHDOG_PASSES (headless): close after this many passes; 0 = none
    std::string inputScript;       // MJ_INPUT_SCRIPT (headless)
    std::string frameDumpDir;      // MJ_FRAME_DUMP (headless)
    std::string lockDir;           // MJ_LOCK_DIR, else $XDG_RUNTIME_DIR, else /tmp
    int desktopWidth = 1024;       // MJ_DESKTOP=WxH (headless): the desktop size the window is placed on
    int desktopHeight = 768;
    bool sound = true; // MJ_SOUND=0: no sound device
    // Switches of the layers above, checked here with the others and handed on by the program.
    bool seedGiven = false; // MJ_SEED=N: the game's generator starts from `seed`, not the clock
    uint32_t seed = 0;
    bool printRanking = false; // MJ_PRINT_RANKING=1: every game the driver runs prints its ranking
    std::string shareDir;      // MJ_SHARE_DIR: the statistics share; "" = <game directory>/share/
    // LAN play, so several copies can meet on one machine (loopback addresses 127.0.0.N).
    std::string lanBroadcast = "255.255.255.255"; // MJ_LAN_BROADCAST: where announcements go
    std::string lanAddress;                       // MJ_LAN_ADDRESS: own address ("" = the interface's)
    int lanTcpPort = kDefaultLanTcpPort;          // MJ_LAN_TCP_PORT: host and members
    int lanUdpPort = kDefaultLanUdpPort;          // MJ_LAN_UDP_PORT: announcements and lines
    int matchPort = kDefaultMatchPort;            // MJ_MATCH_PORT: the match server a LAN host starts
    int lobbyPort = kDefaultLobbyPort;            // MJ_LOBBY_PORT: the online lobby service
};

// Reads the MJ_* environment switches (docs/environment.md; platform/environment.cpp is the one
// reader). A malformed value is reported in *error and false is returned.
bool ConfigFromEnvironment(Config *config, std::string *error);

// Opens the back end that the configuration names; false with *error when it cannot be had (no
// display, unreadable input script).
bool Init(const Config &config, std::string *error);
// Closes the back end and forgets every window (tests call Init again afterwards).
void Shutdown();
// The configuration Init was given; before the first Init, the environment's.
const Config &CurrentConfig();
bool Headless();

// The desktop (screen) size in pixels.
void DesktopSize(int *width, int *height);

// Creates the main window hidden, with the given outer size; its procedure receives kWmCreate before
// this returns. 0 when the window cannot be made.
Hwnd CreateMainWindow(const char *title, int width, int height, bool decorated, WndProc proc);
bool WindowExists(Hwnd window);
Rect WindowRect(Hwnd window); // outer rectangle on the desktop
Rect ClientRect(Hwnd window); // client area on the desktop
// Moves and sizes the window (outer geometry), with or without caption, above other windows or not.
void PlaceWindow(Hwnd window, int x, int y, int width, int height, bool decorated, bool topmost);
// Shows the window and asks for a paint.
void ShowWindow(Hwnd window);

// Shows a top-down 800 x 600 x1r5g5b5 picture in the main window (bit 15 ignored), then waits for the
// next pass boundary (1 / passRate seconds). A picture the window already shows is not sent again, but
// the pass is paced and counted all the same. Returns the number of rows shown, 0 without a window.
int Present(const uint16_t *pixels, int width, int height);
// Passes presented since Init.
uint64_t PassCount();
// Pictures sent to the display since Init: a pass whose picture the window already shows sends none
// (the SDL back end), so this stays behind PassCount while the picture stands still.
uint64_t PicturesSent();
// Wall time of the last pass's own work, in seconds: from the end of the previous present (after its
// pacing wait and the present hook) until this present's picture was sent, before its own wait; 0 on
// the first pass. What a screen's pass costs, whatever the pacing.
double LastPassSeconds();
// Test seam: called after every present with the pass count and the picture just shown as 0xFFRRGGBB
// pixels (null where the back end keeps none). The screen test harness keeps frames and feeds input
// from here; nullptr removes the hook.
using PresentHook = void (*)(uint64_t passes, const uint32_t *frame);
void SetPresentHook(PresentHook hook);

// What the run keeps when it ends at once because its display was lost (exit code 3, without unwinding
// the screens; platform/process_end.h): called once, on the main thread, before the process ends. It
// must not touch the window system. nullptr removes it.
using DisplayLostHook = void (*)();
void SetDisplayLostHook(DisplayLostHook hook);

// Full screen for the main window: desktop full screen with the 800 x 600 picture scaled. 0 on
// success, non-zero when refused (the window then stays as it was).
int SetFullScreen(Hwnd window);
void RestoreMode(Hwnd window);
bool FullScreenActive();

// The pointer position in client pixels of the 800 x 600 picture.
void CursorPos(int *x, int *y);

// Headless: the last presented picture as 0x00RRGGBB pixels (empty before the first present).
const std::vector<uint32_t> &LastFrame();

// Converts x1r5g5b5 pixels to 0xFFRRGGBB; each 5-bit channel c becomes (c << 3) | (c >> 2).
void ConvertX1r5g5b5(const uint16_t *in, uint32_t *out, int count);

} // namespace plat
