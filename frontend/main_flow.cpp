// Stands in for the main flow until it is built: a blank screen until the window is closed.
#include "frontend/main_flow.h"

#include "engine/app_shell.h"
#include "engine/screen.h"

int GameMain() {
    ScreenClear(0);
    while (!g_app.quit)
        FrameStep();
    return 0;
}
