#include "netplay/net_game.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/prctl.h>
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

char g_netLaunchText[128];

namespace {

const NetGameParts *s_parts = nullptr;

// The servers started and not yet collected (a host starts one a match and ends it after the match).
constexpr int kServerSlots = 16;
struct StartedServer {
    pid_t pid;
    bool ending; // asked to end (SIGTERM sent)
};
StartedServer s_servers[kServerSlots];
int s_serverCount = 0;
bool s_atExit = false;

void EndAtExit() { NetServerEnd(); }

void Text(int item, const char *text) {
    if (s_parts->dialogText != nullptr)
        s_parts->dialogText(item, text);
    else if (item == kNetDialogWhat)
        std::fprintf(stderr, "match: %s\n", mjtext::Big5ToUtf8(text).c_str());
}

void Box(const char *text, bool error) {
    if (s_parts->messageBox != nullptr)
        s_parts->messageBox(text, mjtext::Big5(kNetBoxCaption), error);
    else
        std::fprintf(stderr, "match: %s\n", mjtext::Big5ToUtf8(text).c_str());
}

void Close() {
    if (s_parts->dialogClose != nullptr) s_parts->dialogClose();
}

// The server or seat 0 is gone, or a wait timed out: the box, then out of play (the main flow goes back
// to the lobby); every wait ends, the game driver returns and the socket is closed.
void MatchLost(const char *text) {
    Box(text, false);
    if (s_parts->leaveToMenu != nullptr) s_parts->leaveToMenu();
}

bool Cancelled() { return s_parts->dialogCancelled != nullptr && s_parts->dialogCancelled(); }

int PlayMatch(const char *launchText, const NetGameParts &parts) {
    s_parts = &parts;
    g_play.mode = kModeNetwork;
    if (parts.enterPlay != nullptr) parts.enterPlay();
    NetHooks hooks;
    hooks.inPlay = parts.inPlay;
    hooks.tick = parts.frame;
    hooks.matchLost = MatchLost;
    hooks.dialogText = parts.dialogText;
    hooks.chatLine = parts.chatLine;
    hooks.handEnded = parts.chatClear;
    hooks.cancelled = parts.dialogCancelled;
    NetSetHooks(hooks);
    NetSetTarget(parts.window, plat::kWmSocket);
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
    if (!NetWaitFor(NetAllJoined, true, [] { return g_net.players - g_net.joinedCount; }) || Cancelled()) {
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
    return 1;
}

} // namespace

int NetGamePlay(const char *launchText, const NetGameParts &parts) {
    const int played = PlayMatch(launchText, parts);
    // The match is over here: a server this copy started for it is asked to end (it goes once its
    // other clients have gone) and is collected when it has.
    NetServerEnd();
    return played;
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
    // A match server takes no arguments: it listens on the match port of every address. Only a switch
    // that moves this copy off those defaults (copies side by side on one machine) is handed on.
    const std::string portText = std::to_string(port);
    std::vector<char *> argv = {const_cast<char *>(path.c_str())};
    if (!address.empty()) {
        argv.push_back(const_cast<char *>("--address"));
        argv.push_back(const_cast<char *>(address.c_str()));
    }
    if (port != 0 && port != matchproto::kDefaultPort) {
        argv.push_back(const_cast<char *>("--port"));
        argv.push_back(const_cast<char *>(portText.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls here. A session of its own (a terminal's Ctrl+C is the game's), and
        // asked to end when this copy ends, however it ends.
        ::setsid();
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) _exit(0);
        ::execv(path.c_str(), argv.data());
        _exit(127);
    }
    if (pid < 0) {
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
    if (s_serverCount == kServerSlots) {
        // Sixteen servers still running: the oldest is asked to end and forgotten.
        ::kill(s_servers[0].pid, SIGTERM);
        for (int i = 1; i < kServerSlots; ++i)
            s_servers[i - 1] = s_servers[i];
        --s_serverCount;
    }
    if (!s_atExit) s_atExit = std::atexit(EndAtExit) == 0;
    s_servers[s_serverCount++] = StartedServer{pid, false};
    return true;
}

void NetServerEnd() {
    for (int i = 0; i < s_serverCount; ++i) {
        if (s_servers[i].ending) continue;
        ::kill(s_servers[i].pid, SIGTERM);
        s_servers[i].ending = true;
    }
    NetServerReap();
}

int NetServerReap() {
    int kept = 0;
    for (int i = 0; i < s_serverCount; ++i) {
        const pid_t r = ::waitpid(s_servers[i].pid, nullptr, WNOHANG);
        // Collected, or no child of ours any more (someone else waited for it).
        if (r == s_servers[i].pid || (r < 0 && errno == ECHILD)) continue;
        s_servers[kept++] = s_servers[i];
    }
    s_serverCount = kept;
    return kept;
}
