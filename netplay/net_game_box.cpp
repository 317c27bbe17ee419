#include "netplay/net_game_box.h"

#include <cstdio>

#include "engine/frame_step.h"
#include "engine/screen.h"
#include "netplay/net_client.h"
#include "platform/dialog.h"
#include "platform/text/big5.h"

namespace {

constexpr int kMessageFrames = 150; // about five seconds of frame-timer ticks

} // namespace

void NetBoxOpen() { plat::StatusPanelOpen("Net Game"); }
void NetBoxClose() { plat::StatusPanelClose(); }
bool NetBoxIsOpen() { return plat::StatusPanelShown(); }

void NetBoxText(int item, const char *text) {
    // Any other item number is ignored, and a null text shows as an empty line.
    if (item == kNetDialogWhat) plat::StatusPanelLine(0, text != nullptr ? text : "");
    if (item == kNetDialogCount) plat::StatusPanelLine(1, text != nullptr ? text : "");
}

bool NetBoxCancelled() { return plat::StatusPanelCancelled(); } // kept after the close, until the next open

void NetBoxFrame() { FrameStep(); }

void NetBoxShow(const char *text, bool error, const char *caption) {
    if (g_screen.drawBuffer == nullptr) return;
    plat::MessageBoxShow(text != nullptr ? text : "", error ? plat::BoxIcon::kError : plat::BoxIcon::kInformation,
                         caption != nullptr ? caption : "");
    // The loop ends after 150 frame-timer ticks, but also after 15000 passes, so FrameStep calls
    // that fire no ticks cannot keep it spinning forever.
    for (int fired = 0, passes = 0;
         fired < kMessageFrames && passes < 100 * kMessageFrames && !g_app.quit && plat::MessageBoxOpen(); ++passes) {
        fired += FrameStep();
    }
    // Reached on every exit from the loop, so a box still open after the timeout is closed here.
    plat::MessageBoxClose();
}

void NetBoxMessage(const char *text, const char *caption, bool error) {
    std::fprintf(stderr, "match: %s\n", mjtext::Big5ToUtf8(text != nullptr ? text : "").c_str()); // readable in a log
    NetBoxShow(text, error, caption);
}
