#include "netplay/net_game.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "mahjong/core/game_driver.h"
#include "mahjong/core/match_link.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/save_slot.h"
#include "mahjong/core/turn.h"
#include "netplay/net_client.h"
#include "platform/text/big5.h"

extern char **environ;

char g_netLaunchText[128];

namespace {

const NetGameParts *g_parts = nullptr;

// The servers started and not yet collected (a host may start one a table; each ends once idle).
constexpr int kServerSlots = 16;
pid_t g_servers[kServerSlots];
int g_serverCount = 0;

void ReapAtExit() { NetServerReap(); }

void Text(int item, const char *text) {
    if (g_parts->dialogText != nullptr)
        g_parts->dialogText(item, text);
    else if (item == kNetDialogWhat)
        std::fprintf(stderr, "match: %s\n", text);
}

void Box(const char *text, bool error) {
    if (g_parts->messageBox != nullptr)
        g_parts->messageBox(text, error);
    else
        std::fprintf(stderr, "match: %s\n", text);
}

void Close() {
    if (g_parts->dialogClose != nullptr) g_parts->dialogClose();
}

// The server or seat 0 is gone: the "host left" box, then back to the menus; every wait ends.
void HostLost() {
    Box(mjtext::Big5("桌長離線 !!"), false);
    if (g_parts->leaveToMenu != nullptr) g_parts->leaveToMenu();
}

bool Cancelled() { return g_parts->dialogCancelled != nullptr && g_parts->dialogCancelled(); }

} // namespace

int NetGamePlay(const char *launchText, const NetGameParts &parts) {
    g_parts = &parts;
    g_play.mode = kModeNetwork;
    if (parts.enterPlay != nullptr) parts.enterPlay();
    NetHooks hooks;
    hooks.inPlay = parts.inPlay;
    hooks.tick = parts.frame;
    hooks.hostLost = HostLost;
    hooks.dialogText = parts.dialogText;
    hooks.chatLine = parts.chatLine;
    hooks.handEnded = parts.chatClear;
    hooks.cancelled = parts.dialogCancelled;
    NetSetHooks(hooks);
    NetSetTarget(parts.window, kNetSocketMessage);
    if (parts.dialogOpen != nullptr) parts.dialogOpen();

    Text(kNetDialogWhat, mjtext::Big5("建立連線中..."));
    if (!NetLaunchParse(launchText) || !NetConnect()) {
        Box(mjtext::Big5("建立連線失敗 !!"), true);
        Close();
        NetDisconnect();
        return 0;
    }
    Text(kNetDialogWhat, mjtext::Big5("登錄中..."));
    if (!NetJoin()) {
        Box(mjtext::Big5("登錄失敗 !!"), true);
        Close();
        NetDisconnect(); // a socket left open would later report a close in the middle of the lobby
        return 0;
    }
    Text(kNetDialogWhat, mjtext::Big5("等待其它玩家登錄..."));
    if (!NetWaitFor(NetAllJoined, true) || Cancelled()) {
        NetDisconnect();
        Close();
        return 0;
    }
    Text(kNetDialogWhat, mjtext::Big5("資料傳送中..."));
    // Departures seen so far are kept: a player gone before the exchange counts as ready.
    const bool ready = NetMatchPrepare(parts.settings, parts.frame);
    Close();
    if (!ready || Cancelled() || g_net.ended || (parts.inPlay != nullptr && !parts.inPlay())) {
        NetDisconnect();
        return 0;
    }
    if (parts.chatOpen != nullptr) parts.chatOpen();
    NetMatchLink link;
    MatchLinkSet(&link);
    TurnSetSpeed(parts.speed);
    if (parts.seated != nullptr) parts.seated();
    GameRun();
    if (parts.unseated != nullptr) parts.unseated();
    MatchLinkSet(nullptr);
    NetDisconnect(); // events of the closed socket still queued are dropped by NetSocketEvent
    if (parts.chatClose != nullptr) parts.chatClose();
    NetSetHooks(NetHooks{});
    NetServerReap();
    return 1;
}

bool NetServerStart(const std::string &gameDirectory, const std::string &address, int port) {
    std::string dir = gameDirectory;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    // The game directory's own server first; else the one installed beside the program.
    std::string beside;
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        beside.assign(self, static_cast<size_t>(n));
        beside = beside.substr(0, beside.rfind('/') + 1) + "server";
    }
    std::string path;
    for (const std::string &candidate : {dir + "server.exe", dir + "server", beside}) {
        if (!candidate.empty() && ::access(candidate.c_str(), X_OK) == 0) {
            path = candidate;
            break;
        }
    }
    if (path.empty()) {
        std::fprintf(stderr, "match: no match server to start in %s\n", dir.c_str());
        return false;
    }
    const std::string portText = std::to_string(port);
    std::vector<char *> argv = {const_cast<char *>(path.c_str()), const_cast<char *>("--exit-when-idle")};
    if (!address.empty()) {
        argv.push_back(const_cast<char *>("--address"));
        argv.push_back(const_cast<char *>(address.c_str()));
    }
    if (port != 0) {
        argv.push_back(const_cast<char *>("--port"));
        argv.push_back(const_cast<char *>(portText.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, path.c_str(), nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        std::fprintf(stderr, "match: cannot start %s\n", path.c_str());
        return false;
    }
    // A server that ends at once (its port taken, say) is a failed start too.
    for (int i = 0; i < 20; ++i) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "match: %s ended at once\n", path.c_str());
            return false;
        }
        ::usleep(10000);
    }
    NetServerReap();
    if (g_serverCount == kServerSlots) {
        // Sixteen servers still running: the oldest is forgotten (the system collects it when we end).
        for (int i = 1; i < kServerSlots; ++i)
            g_servers[i - 1] = g_servers[i];
        --g_serverCount;
    }
    static const bool atExit = std::atexit(ReapAtExit) == 0;
    (void)atExit;
    g_servers[g_serverCount++] = pid;
    return true;
}

int NetServerReap() {
    int kept = 0;
    for (int i = 0; i < g_serverCount; ++i) {
        const pid_t r = ::waitpid(g_servers[i], nullptr, WNOHANG);
        // Collected, or no child of ours any more (someone else waited for it).
        if (r == g_servers[i] || (r < 0 && errno == ECHILD)) continue;
        g_servers[kept++] = g_servers[i];
    }
    g_serverCount = kept;
    return kept;
}
