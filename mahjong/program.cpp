#include "mahjong/program.h"

#include <filesystem>
#include <string>

#include "frontend/main_flow.h"
#include "mahjong/core/core_fatal.h"
#include "mahjong/core/game_driver.h"
#include "mahjong/core/random.h"
#include "mahjong/core/stats.h"
#include "mahjong/ranking_print.h"
#include "netplay/dialog_place.h"
#include "netplay/net_client.h"
#include "netplay/net_game.h"

namespace {

// The rules core ends the program the engine's way: message, last picture, shut-down.
[[noreturn]] void CoreFatalThroughEngine(const char *message) { FatalError("%s", message); }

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
    g_flowScreens.netGamePlay = NetGameFromFlow;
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
