// The network match as the main flow runs it: NetGamePlay with the main flow's state, the settings
// record and the shell's frame step. Installed by the program (mahjong/main.cpp) as the flow's match
// screen. The modeless "Net Game" dialog and the message boxes are not drawn yet: their texts go to
// standard error meanwhile.
#include "engine/app_shell.h"
#include "frontend/flow_state.h"
#include "frontend/settings.h"
#include "netplay/net_game.h"

namespace {

void Frame() { FrameStep(); }
bool InPlay() { return g_flowState == kFlowInPlay && g_app.quit == 0; }
void EnterPlay() { g_flowState = kFlowInPlay; }
void LeaveToMenu() { g_flowState = kFlowMainMenu; }

} // namespace

void NetGameFromFlow() {
    NetGameParts parts;
    parts.window = g_app.mainWindow;
    parts.frame = Frame;
    parts.inPlay = InPlay;
    parts.enterPlay = EnterPlay;
    parts.leaveToMenu = LeaveToMenu;
    parts.settings.role = g_settings.role[0];
    parts.settings.ruleSet = g_settings.ruleSet;
    parts.settings.basePoints = g_settings.baseStake;
    parts.settings.pointsPerTai = g_settings.stakePerPoint;
    parts.settings.minimumTai = g_settings.minPoints;
    NetGamePlay(g_netLaunchText, parts);
}
