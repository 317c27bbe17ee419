// The network match as the main flow runs it: NetGamePlay with the main flow's state, the settings
// record, and the play screen's table view and frames when the engine is up. Installed by the program
// (mahjong/program.cpp) as the flow's match screen. The modeless "Net Game" dialog and the message
// boxes are not drawn yet: their texts go to standard error meanwhile.
#include "engine/frame_step.h"
#include "engine/screen.h"
#include "frontend/common_assets.h"
#include "frontend/flow_state.h"
#include "frontend/settings.h"
#include "mahjong/table_view_screen.h"
#include "netplay/net_game.h"

namespace {

void Frame() { PlayTick(); }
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
    parts.speed = g_settings.playSpeed;
    parts.settings.role = g_settings.role[0];
    parts.settings.ruleSet = g_settings.ruleSet;
    parts.settings.basePoints = g_settings.baseStake;
    parts.settings.pointsPerTai = g_settings.stakePerPoint;
    parts.settings.minimumTai = g_settings.minPoints;
    const bool screen = g_screen.drawBuffer != nullptr;
    if (screen) {
        TableViewOptions options;
        options.speed = g_settings.playSpeed;
        options.characterReactions = g_settings.reactionVoice != 0;
        options.callVoices = g_settings.callVoice != 0;
        options.commonGroup = g_commonAssets.actionGroup;
        options.stillInPlay = InPlay;
        TableViewScreenInstall(options);
    }
    NetGamePlay(g_netLaunchText, parts);
    if (screen) TableViewScreenRemove();
}
