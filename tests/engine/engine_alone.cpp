// A program built from the engine and the platform layer alone, with every object of the engine
// linked in: it links only while nothing in them calls the game, the main flow or network play by
// name. It then starts the shell headless in the data set's directory, runs a few frames of its own
// game body and ends through shut-down.
#include <stdlib.h>

#include <cstdio>
#include <string>

#include "engine/app_shell.h"
#include "engine/frame_step.h"

namespace {

int g_polls = 0;

void Poll() { ++g_polls; }

int Body() {
    int frames = 0;
    while (frames < 3 && !g_app.quit) {
        FrameStep();
        ++frames;
    }
    std::printf("engine alone: %d frames, %d polls\n", frames, g_polls);
    std::fflush(stdout);
    return 1;
}

} // namespace

int main() {
    char lockDir[] = "/tmp/mjengine_aloneXXXXXX";
    if (mkdtemp(lockDir) == nullptr) return 2;
    plat::Config config;
    config.headless = true;
    config.sound = false;
    config.passRate = 0;
    config.lockDir = lockDir;
    AppParts parts;
    parts.gameMain = Body;
    parts.netPoll = Poll;
    return AppMain(parts, config);
}
