// The program's entry point, where the program is put together. The command line is not read.
//
// main reads and checks every environment switch once, hands each layer its part (the platform its
// configuration, the rules core its seed, its fatal-error way out and its ranking print), and gives
// the application shell the pieces it runs: the main flow as the game body, the match client's poll
// and socket events, dialog placement and seeding.
#include <cstdio>
#include <string>

#include "engine/app_shell.h"
#include "frontend/main_flow.h"
#include "mahjong/core/core_fatal.h"
#include "mahjong/core/game_driver.h"
#include "mahjong/core/random.h"
#include "mahjong/ranking_print.h"
#include "netplay/dialog_place.h"
#include "netplay/net_client.h"
#include "platform/window.h"

namespace {

// The rules core ends the program the engine's way: message, last picture, shut-down.
[[noreturn]] void CoreFatalThroughEngine(const char *message) { FatalError("%s", message); }

} // namespace

int main() {
    plat::Config config;
    std::string error;
    if (!plat::ConfigFromEnvironment(&config, &error)) {
        std::fprintf(stderr, "start-up failed: %s\n", error.c_str());
        return 3;
    }
    CoreSetFatalHook(CoreFatalThroughEngine);
    RandomFixSeed(config.seedGiven, config.seed);
    if (config.printRanking) GameSetEndHook(RankingPrint);

    AppParts parts;
    parts.gameMain = GameMain;
    parts.netPoll = NetPoll;
    parts.netSocketEvent = NetSocketEvent;
    parts.dialogPlace = DialogPlace;
    parts.randomReseed = RandomReseed;
    return AppMain(parts, config);
}
