#include "mahjong/program.h"

#include <filesystem>
#include <string>

#include "frontend/flow_state.h"
#include "frontend/host_file.h"
#include "frontend/main_flow.h"
#include "frontend/settings.h"
#include "mahjong/core/core_fatal.h"
#include "mahjong/core/game_driver.h"
#include "mahjong/core/random.h"
#include "mahjong/core/stats.h"
#include "mahjong/ranking_print.h"
#include "mahjong/table_view_screen.h"
#include "netplay/dialog_place.h"
#include "netplay/net_client.h"
#include "netplay/net_game.h"
#include "netplay/net_game_box.h"
#include "netplay/online_lobby.h"

namespace {

// The rules core ends the program the engine's way: message, last picture, shut-down.
[[noreturn]] void CoreFatalThroughEngine(const char *message) { FatalError("%s", message); }

// The network match as the main flow runs it: the match with the flow state, the settings record and,
// when the engine is up, the play screen's table view and frames, with the plain in-frame box standing
// in for the "Net Game" dialog and the message boxes.
bool MatchInPlay() { return g_flowState == kFlowInPlay && g_app.quit == 0; }

void MatchFrame() {
    if (NetBoxIsOpen())
        NetBoxFrame();
    else
        PlayTick();
}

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
    const bool screen = TableViewFromSettings(MatchInPlay);
    if (screen) {
        parts.dialogOpen = NetBoxOpen;
        parts.dialogClose = NetBoxClose;
        parts.dialogText = NetBoxText;
        parts.dialogCancelled = NetBoxCancelled;
        parts.messageBox = NetBoxMessage;
    }
    NetGamePlay(g_netLaunchText, parts);
    if (screen) TableViewScreenRemove();
}

// The online lobby with the host file's fields and the settings' role, rule set and stakes; the role
// and rule set chosen there are kept.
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
    return play;
}

} // namespace

void ProgramInstall(const plat::Config &config) {
    CoreSetFatalHook(CoreFatalThroughEngine);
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
    // Over the stand-in only: a lobby a test put in place before the program started stays.
    if (g_flowScreens.onlineLobby == FlowScreensDefault().onlineLobby) g_flowScreens.onlineLobby = OnlineLobbyScreen;
}

AppParts ProgramParts() {
    AppParts parts;
    parts.gameMain = GameMain;
    parts.netPoll = NetPoll;
    parts.netSocketEvent = NetSocketEvent;
    parts.dialogPlace = DialogPlace;
    parts.randomReseed = RandomReseed;
    return parts;
}
