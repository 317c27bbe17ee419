#include "program/program.h"

#include <filesystem>
#include <string>

#include "engine/screen.h"
#include "frontend/common_assets.h"
#include "frontend/flow_state.h"
#include "frontend/host_file.h"
#include "frontend/main_flow.h"
#include "frontend/settings.h"
#include "frontend/single_game_play.h"
#include "frontend/table_from_settings.h"
#include "mahjong/core/core_fatal.h"
#include "mahjong/core/game_driver.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/random.h"
#include "mahjong/core/stats.h"
#include "mahjong/play_menu.h"
#include "mahjong/ranking_print.h"
#include "mahjong/table_view_screen.h"
#include "netplay/chat_overlay.h"
#include "netplay/lan_lobby.h"
#include "netplay/lan_session.h"
#include "netplay/net_client.h"
#include "netplay/net_game.h"
#include "netplay/net_game_box.h"
#include "netplay/online_lobby.h"
#include "platform/default_ports.h"

namespace {

// The rules core ends the program the engine's way: message, last picture, shut-down.
[[noreturn]] void CoreFatalThroughEngine(const char *message) { FatalError("%s", message); }

// The network match as the main flow runs it: the match with the flow state, the settings record and,
// when the engine is up, the play screen's table view, frames and in-play menu, with the in-window
// "Net Game" panel and message boxes (netplay/net_game_box.h).
bool MatchInPlay() { return g_flowState == kFlowInPlay && g_app.quit == 0; }

void MatchFrame() {
    if (NetBoxIsOpen())
        NetBoxFrame();
    else
        PlayTick();
}

void ChatSend(const char *text) { NetSendChat(text, 0); }

void NetMatchScreen() {
    NetGameParts parts;
    parts.window = g_app.mainWindow;
    parts.frame = MatchFrame;
    parts.inPlay = MatchInPlay;
    parts.enterPlay = [] { g_flowState = kFlowInPlay; };
    parts.leaveToMenu = [] { g_flowState = kFlowMainMenu; };
    parts.speed = g_settings.playSpeed;
    parts.settings.role = g_settings.role[0];
    parts.settings.ruleSet = g_settings.ruleSet;
    parts.settings.basePoints = g_settings.baseStake;
    parts.settings.pointsPerTai = g_settings.stakePerPoint;
    parts.settings.minimumTai = g_settings.minPoints;
    const bool screen = g_screen.drawBuffer != nullptr;
    if (screen) {
        TableViewOptions options = TableViewOptionsFromSettings(MatchInPlay);
        // The name plate of a seat a person plays shows the name the launch text gives them.
        options.playerName = [](int seat) -> const char * { return g_net.seats[seat & 3].name; };
        TableViewScreenInstall(options);
        parts.dialogOpen = NetBoxOpen;
        parts.dialogClose = NetBoxClose;
        parts.dialogText = NetBoxText;
        parts.dialogCancelled = NetBoxCancelled;
        parts.messageBox = NetBoxMessage;
        parts.chatOpen = [] { MatchChatCreate(g_commonAssets.actionGroup, ChatSend); };
        parts.chatClose = MatchChatDestroy;
        parts.chatLine = MatchChatAddLine;
        parts.chatClear = MatchChatClear;
        // The match sets the local seat while it sets up the table.
        parts.seated = [] { PlayerAtTableInstall(g_play.localSeat); };
        parts.unseated = PlayerAtTableRemove;
    }
    NetGamePlay(g_netLaunchText, parts);
    if (screen) TableViewScreenRemove();
}

// The online lobby with the host file's fields and the settings' role, rule set and stakes; what the
// player chose there is kept (the match brings it to the table, as the LAN lobby's sliders do).
int OnlineLobbyScreen(int back) {
    OnlineLobbyParts parts;
    parts.loginText = g_loginText;
    parts.lobbyHost = g_lobbyHost;
    parts.settings.role = g_settings.role[0];
    parts.settings.ruleSet = g_settings.ruleSet;
    parts.settings.basePoints = g_settings.baseStake;
    parts.settings.pointsPerTai = g_settings.stakePerPoint;
    parts.settings.minimumTai = g_settings.minPoints;
    const int play = OnlineLobby(back, parts);
    g_settings.role[0] = static_cast<uint8_t>(parts.settings.role);
    g_settings.ruleSet = static_cast<uint8_t>(parts.settings.ruleSet);
    g_settings.baseStake = parts.settings.basePoints;
    g_settings.stakePerPoint = parts.settings.pointsPerTai;
    g_settings.minPoints = parts.settings.minimumTai;
    return play;
}

// Where the LAN lobby talks and the match server a LAN host starts listens (docs/environment.md).
std::string s_lanBroadcast = "255.255.255.255";
std::string s_lanAddress;
int s_lanTcpPort = plat::kDefaultLanTcpPort, s_lanUdpPort = plat::kDefaultLanUdpPort;
int s_matchPort = plat::kDefaultMatchPort;

bool LanServerStart() { return NetServerStart(g_app.gameDirectory, s_lanAddress, s_matchPort); }

int LanLobbyScreen(int back) {
    LanLobbyParts parts;
    parts.window = g_app.mainWindow;
    parts.socketMessage = plat::kWmSocket;
    parts.config.broadcast = s_lanBroadcast;
    parts.config.address = s_lanAddress;
    parts.config.tcpPort = static_cast<uint16_t>(s_lanTcpPort);
    parts.config.udpPort = static_cast<uint16_t>(s_lanUdpPort);
    parts.role = &g_settings.role[0];
    parts.ruleSet = &g_settings.ruleSet;
    parts.baseStake = &g_settings.baseStake;
    parts.stakePerTai = &g_settings.stakePerPoint;
    parts.minTai = &g_settings.minPoints;
    parts.launchText = g_netLaunchText;
    parts.startServer = LanServerStart;
    return LanLobby(back, parts);
}

// Socket events: the LAN session's sockets, else the match client's.
void SocketEventRoute(uintptr_t wparam, intptr_t lparam) {
    if (LanOwnsSocket(static_cast<plat::SocketId>(wparam)))
        LanSocketEvent(wparam, lparam);
    else
        NetSocketEvent(wparam, lparam);
}

// The main flow, then the online lobby's client, if the program quit while it was kept (during a match):
// logged out here, on the way out, never by a static destructor after the library's own statics.
int ProgramMain() {
    const int result = GameMain();
    OnlineLobbyClose();
    return result;
}

// First in every frame update: the match client's poll and the chat overlay's frame. The overlay goes
// away with the in-play menu, which the driver hides under the win and the hand result.
void FramePoll() {
    NetPoll();
    MatchChatNextPass();
    MatchChatShow(!PlayMenuHidden());
    MatchChatUpdate();
}

} // namespace

void ProgramInstall(const plat::Config &config) {
    CoreSetFatalHook(CoreFatalThroughEngine);
    // A lost display ends the run at once: the settings are saved first, as an orderly end saves them.
    plat::SetDisplayLostHook([] { MainFlowSaveAtSuddenEnd(); });
    RandomFixSeed(config.seedGiven, config.seed);
    GameSetEndHook(config.printRanking ? RankingPrint : nullptr);
    std::string share = config.shareDir;
    if (share.empty()) {
        std::error_code ec;
        const std::filesystem::path here = std::filesystem::current_path(ec);
        if (!ec) share = (here / "share").string();
    }
    StatsSetShareDirectory(share.c_str());
    g_flowScreens.netGamePlay = NetMatchScreen;
    // The lobbies replace the main flow's "no lobby" only: a lobby a test put in place before the program
    // started stays.
    if (g_flowScreens.onlineLobby == FlowScreensDefault().onlineLobby) g_flowScreens.onlineLobby = OnlineLobbyScreen;
    if (g_flowScreens.lanLobby == FlowScreensDefault().lanLobby) g_flowScreens.lanLobby = LanLobbyScreen;
    // A copy given its own address also serves its matches there, so several hosts share one machine.
    s_lanBroadcast = config.lanBroadcast;
    s_lanAddress = config.lanAddress;
    s_lanTcpPort = config.lanTcpPort;
    s_lanUdpPort = config.lanUdpPort;
    s_matchPort = config.matchPort;
    NetSetPort(static_cast<uint16_t>(config.matchPort));
    OnlineLobbySession().port = config.lobbyPort;
}

AppParts ProgramParts() {
    AppParts parts;
    parts.gameMain = ProgramMain;
    parts.netPoll = FramePoll;
    parts.netSocketEvent = SocketEventRoute;
    parts.randomReseed = RandomReseed;
    return parts;
}
