// Action files of arbitrary content: the loader must refuse what it cannot take with a fatal message
// (caught here), never read or write past the file or its records; whatever it accepts is then played
// for a few frames, so the script interpreter meets arbitrary operations too.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/action.h"
#include "engine/action_group.h"
#include "engine/display.h"
#include "engine/fatal_error.h"
#include "engine/frame_step.h"
#include "engine/memory_arena.h"
#include "engine/screen.h"
#include "engine/viewport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string path = "/tmp/action_file_fuzz_" + std::to_string(getpid()) + ".rom";
    static bool ready = [] {
        MemoryInit();
        ScreenInit();
        SetFatalErrorHook(ThrowFatalError);
        g_app.quit = 1; // screen effects wait no frames
        return true;
    }();
    (void)ready;
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    const uint32_t mark = g_memoryArena.offset;
    ViewportInit();
    DisplayInit();
    ActionGroupInit();
    ActionInit();
    try {
        const int group = ActionGroupLoad(path.c_str());
        const int actions = ActionGroupTotalAction(group);
        for (int n = 0; n < actions && n < 8; ++n) {
            try {
                const int a = ActionUse();
                ActionActive(a, 400, 300, group, n, n & 1, 0, n % 6, n & 2 ? 0.5 : 1.0, 0);
                for (int frame = 0; frame < 40; ++frame)
                    ActionFrame();
                DisplayFrame();
            } catch (const FatalErrorCaught &) {
                // A script naming a picture, palette or action the file lacks: refused with its message.
            }
        }
    } catch (const FatalErrorCaught &) {
    }
    g_memoryArena.offset = mark;
    return 0;
}
