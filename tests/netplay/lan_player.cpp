// One copy of the game on the LAN path, for the end-to-end test: the LAN session without a screen,
// then the match with the rules core, a view that shows nothing and the computer player for every seat
// this copy decides, then back to the LAN lobby. The LAN address, broadcast and ports come from the
// MJ_LAN_* and MJ_MATCH_PORT switches, as in the game.
//
//   lan_player host NAME TABLE PLAYERS SERVER_DIR OUT_FILE   opens the table, waits for PLAYERS in all and
//                                                           a chat line from each member, starts the match
//   lan_player member NAME TABLE PLAYERS SERVER_DIR OUT_FILE joins the table, says hello, waits for the start
// OUT_FILE gets "hand result digest" per hand, then "END <how> <hands>" and "BACK <copies heard>".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "mahjong/core/play_state.h"
#include "mahjong/core/random.h"
#include "mahjong/core/table_view.h"
#include "netplay/lan_session.h"
#include "netplay/net_client.h"
#include "netplay/net_game.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/message_queue.h"
#include "platform/text/big5.h"
#include "tests/netplay/table_digest.h"

namespace {

constexpr uint32_t kMessage = plat::kWmSocket;
FILE *g_out = nullptr;
int g_hands = 0;
bool g_leftToMenu = false;
std::set<std::string> g_lines;

class PlayerView : public TableView {
public:
    bool InPlay() override { return !g_leftToMenu; }
    void HandEnded(int result) override {
        if (g_net.ended) return;
        ++g_hands;
        std::fprintf(g_out, "%d %d %016llx\n", g_hands, result, static_cast<unsigned long long>(TableDigest()));
        std::fflush(g_out);
    }
};

plat::LResult Proc(plat::Hwnd, uint32_t message, plat::WParam w, plat::LParam l) {
    if (message != kMessage) return 0;
    if (LanOwnsSocket(static_cast<plat::SocketId>(w)))
        LanSocketEvent(w, l);
    else
        NetSocketEvent(w, l);
    return 0;
}

void Pump() {
    plat::SocketsWait(5);
    plat::Msg msg;
    for (int i = 0; i < 64 && plat::PeekMessage(&msg); ++i)
        plat::DispatchMessage(msg);
    LanTick();
}

template <typename Done> bool Until(Done done, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Pump();
    }
    return true;
}

bool Heard(const std::string &part) {
    for (const std::string &l : g_lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

std::string s_serverDir;
bool StartServer() {
    const plat::Config &c = plat::EnvironmentConfig();
    return NetServerStart(s_serverDir, c.lanAddress, c.matchPort);
}

bool Lobby(plat::Hwnd window, const std::string &name, int ruleSet) {
    const plat::Config &c = plat::EnvironmentConfig();
    LanConfig config;
    config.broadcast = c.lanBroadcast;
    config.address = c.lanAddress;
    config.tcpPort = static_cast<uint16_t>(c.lanTcpPort);
    config.udpPort = static_cast<uint16_t>(c.lanUdpPort);
    LanView view;
    view.line = [](const std::string &t) { g_lines.insert(t); };
    view.startServer = StartServer;
    if (!LanSessionStart(config, view, window, kMessage)) return false;
    LanSetPlayer(name, 8, ruleSet);
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 7) {
        std::fprintf(stderr, "usage: lan_player host|member NAME TABLE PLAYERS SERVER_DIR OUT_FILE\n");
        return 2;
    }
    const bool host = std::strcmp(argv[1], "host") == 0;
    const std::string name = argv[2];
    const int table = std::atoi(argv[3]), players = std::atoi(argv[4]);
    s_serverDir = argv[5];
    g_out = std::fopen(argv[6], "w");
    if (g_out == nullptr) return 2;
    plat::UseVirtualClock(false); // the announcements and time-outs run on real time here
    const plat::Hwnd window = plat::RegisterWindowProc(Proc);
    const int ruleSet = 1;
    auto fail = [&](const char *why) {
        std::fprintf(stderr, "lan_player %s: %s\n", name.c_str(), why);
        std::fprintf(g_out, "FAIL %s\n", why);
        std::fclose(g_out);
        LanSessionEnd();
        return 1;
    };
    if (!Lobby(window, name, ruleSet)) return fail("no UDP sockets");
    LanChatBroadcast("------------------->> " + name + " " + mjtext::Big5("進入大廳"));

    if (host) {
        if (!LanOpenTable(table)) return fail("cannot open the table");
        if (!Until([&] { return g_lan.memberCount >= players; }, 40)) return fail("members did not come");
        // Every member has said hello (its own line, broadcast to all).
        if (!Until(
                [&] {
                    for (int i = 2; i <= g_lan.memberCount; ++i)
                        if (!Heard(g_lan.members[i].name + ">hello")) return false;
                    return true;
                },
                20))
            return fail("no chat from the members");
        if (!LanStartMatch()) return fail("cannot start");
    } else {
        if (!Until([&] { return !g_lan.tables[table].address.empty(); }, 30)) return fail("no table announced");
        if (!LanJoinTable(table)) return fail("cannot join");
        if (!Until(
                [&] { return g_lan.state == kLanMember && !g_lan.nodes.empty() && !g_lan.nodes.front().name.empty(); },
                20))
            return fail("not seated");
        LanChatSubmit("hello");
        if (!Until([] { return g_lan.goPlay || g_lan.state != kLanMember; }, 60) || !g_lan.goPlay)
            return fail("no launch text");
    }
    const std::string launch = g_lan.launchText;
    std::fprintf(stderr, "lan_player %s: launch text \"%s\"\n", name.c_str(), launch.c_str());
    LanLeaveLobby(true);
    LanSessionEnd();

    NetSetPort(static_cast<uint16_t>(plat::EnvironmentConfig().matchPort));
    NetSetStallLimit(20000);
    RandomSeed(static_cast<uint32_t>(table * 7 + (host ? 0 : 1)));
    NetGameParts parts;
    parts.window = window;
    parts.inPlay = [] { return !g_leftToMenu; };
    parts.leaveToMenu = [] { g_leftToMenu = true; };
    parts.settings.ruleSet = static_cast<uint8_t>(ruleSet);
    parts.settings.role = 8;
    parts.speed = 9;
    PlayerView view;
    TableViewSet(&view);
    g_play.netKind = kNetLan;
    NetSetTarget(window, kMessage);
    const int ran = NetGamePlay(launch.c_str(), parts);
    std::fprintf(g_out, "END %s %d\n", g_leftToMenu ? "ended" : (ran ? "finished" : "not-started"), g_hands);
    std::fflush(g_out);

    // Back in the LAN lobby: every copy greets and hears the others.
    g_lines.clear();
    if (!Lobby(window, name, ruleSet)) return fail("no UDP sockets after the match");
    const std::string back = mjtext::Big5("返回大廳");
    // Greeting every half second until every copy was heard, and a little longer so the last to come
    // back hears this one too.
    int heard = 0;
    auto last = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    bool everyone = false;
    auto allHeard = std::chrono::steady_clock::now();
    Until(
        [&] {
            const auto now = std::chrono::steady_clock::now();
            if (now - last >= std::chrono::milliseconds(500)) {
                LanChatBroadcast("------------------->> " + name + " " + back);
                last = now;
            }
            heard = 0;
            for (const std::string &l : g_lines)
                if (l.find(back) != std::string::npos) ++heard;
            if (heard >= players && !everyone) {
                everyone = true;
                allHeard = now;
            }
            return everyone && now > allHeard + std::chrono::milliseconds(2000);
        },
        30);
    std::fprintf(g_out, "BACK %d\n", heard);
    std::fclose(g_out);
    LanSessionEnd();
    return 0;
}
