// The whole network match (NetGamePlay): the launch text a lobby left, the "Net Game" progress dialog
// while connecting, joining and waiting for the other players, the settings exchange, the table's
// set-up and the game driver with the match client as its match link; and starting the match server
// for a LAN table.
//
// The screens around it are handed in (NetGameParts), so network play needs nothing above the engine:
// the program fills them from the main flow (flow state, settings, the play screen's frames; see
// program/program.cpp). Entries left null fall back to the plainest behaviour: texts and message boxes
// go to standard error, Cancel is never pressed.
#pragma once

#include <string>

#include "netplay/net_client.h"
#include "netplay/net_match.h"
#include "platform/messages.h"

// The caption of the match's message boxes (UTF-8; shown in Big5).
constexpr const char *kNetBoxCaption = "<Qorvanta2002>提示訊息";

// The launch text the lobby leaves for the match ("<server> <own seat> <game> <name> <id> ...").
extern char g_netLaunchText[128];

struct NetGameParts {
    plat::Hwnd window = 0;           // where the socket's events go (the main window)
    void (*frame)() = nullptr;       // one frame of a waiting screen (FrameStep)
    bool (*inPlay)() = nullptr;      // the flow state is still in-play and the quit flag clear
    void (*enterPlay)() = nullptr;   // flow state := in-play
    void (*leaveToMenu)() = nullptr; // flow state := main menu
    // A message box (Big5 text and caption; the match's boxes carry kNetBoxCaption).
    void (*messageBox)(const char *text, const char *caption, bool error) = nullptr;
    void (*dialogOpen)() = nullptr; // the "Net Game" dialog
    void (*dialogClose)() = nullptr;
    void (*dialogText)(int item, const char *text) = nullptr; // kNetDialogWhat, kNetDialogCount (net_client.h)
    bool (*dialogCancelled)() = nullptr;
    void (*seated)() = nullptr;   // right before the game driver, once the local seat is known
    void (*unseated)() = nullptr; // right after it
    void (*chatOpen)() = nullptr; // the in-game chat overlay
    void (*chatClose)() = nullptr;
    void (*chatLine)(int seat, const char *text, const char *name) = nullptr;
    void (*chatClear)() = nullptr; // at every hand's end
    NetLocalSettings settings;     // role, rule set and stakes from the settings record
    int speed = 9;                 // the settings' play speed
};

// Runs one match; 1 when the game driver ran, 0 when the match never started (a refused launch text,
// no connection, a failed join, Cancel, or the settings exchange cut short). Every way out after the
// socket was made closes it.
int NetGamePlay(const char *launchText, const NetGameParts &parts);

// Starts the match server for a LAN table: "server.exe" in the game directory when it is there, else
// "server" there, else the "server" installed beside the program. false (nothing started) when neither
// can be started or it ends at once, so the host can be told. It gets no arguments under the default
// switches; a non-empty address ("--address A") and a port other than 0 and the
// default match port ("--port N") are
// handed on (a copy with its own loopback address serves there, beside others on one machine). Its
// lifetime is this copy's business: NetGamePlay asks it to end once the match is over (NetServerEnd),
// and it is asked to end when this copy ends, however it ends.
bool NetServerStart(const std::string &gameDirectory, const std::string &address = "", int port = 0);
// Asks every server started here to end (SIGTERM; the stand-in then stays until its clients have gone)
// and collects those that have.
void NetServerEnd();
// Collects the servers started here that have ended, without waiting for any (the match client's poll,
// every match's end and the program's exit call it), so none stays behind as a zombie; returns how many
// are still running.
int NetServerReap();
