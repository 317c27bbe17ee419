/*
 * Plays the ending credits inside a memory save point and a sound mark, both returned at the end.
 * Action 0 of the worker group supplies the credit lines, which are stacked below the screen.
 * Every later action becomes a hidden drifting sprite, revealed one at a time. Each loop pass
 * draws a white line that grows leftward and scrolls the credits up until the last line's top
 * reaches row 210. It then holds for 150 fired frames, darkening the top and bottom rows. A quit
 * or a new click ends the loop early. EndingFromHomeMenu wraps the screen, pausing displays and
 * menu music around it.
 */
#include "frontend/ending.h"

#include <vector>

#include "engine/action.h"
#include "engine/action_group.h"
#include "engine/blit.h"
#include "engine/display.h"
#include "engine/fade.h"
#include "engine/frame_step.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/memory_arena.h"
#include "engine/screen.h"
#include "engine/sound_manager.h"
#include "frontend/flow_state.h"
#include "frontend/screen_kit.h"
#include "frontend/walk_traces.h"
#include "resources/layout.h"

int g_menuMusic = -1;

namespace {
namespace L = layout::worker;
constexpr int kHoldFrames = 150;
constexpr int kHoldTop = 210;
} // namespace

void EndingScreen(int flag) {
    g_flowState = kFlowOpening;
    const int save = MemorySavePoint();
    const int mark = SoundMark();
    const int music = SoundLoadWav(GameFile(layout::opening::kEndingMusic).c_str());
    const int group = ActionGroupLoad(GameFile(L::kFile).c_str());
    // Action 0 holds the credit pictures, so only actions 1 and up become drifters.
    const int drifterCount = ActionGroupTotalAction(group) - 1;
    std::vector<int> drifters;
    for (int a = 1; a <= drifterCount; ++a) {
        const int d = ActionUse();
        ActionActive(d, L::kDriftStart.x, L::kDriftStart.y, group, a, 0, 90, kEndLoop, 1.0, 0);
        ActionShow(d, 0); // hidden sprites stand still until shown
        drifters.push_back(d);
    }
    const Palette *palette = ActionGroupPalette(group, 0);
    // The lines start below the screen and rise through the darkened lower rows. Each picture carries a
    // black plate behind its words, so where a line crosses the walking line the walking line passes
    // under the words and leaves them whole.
    int lines[L::kCreditLines];
    // Each line starts at the previous line's y plus its height plus the gap.
    int y = kScreenHeight;
    for (int i = 0; i < L::kCreditLines; ++i) {
        const Image *image = ActionGroupImage(group, 0, i);
        lines[i] = DisplayUse();
        DisplayActive(lines[i], (kScreenWidth - image->width) / 2, y, image, kDrawKey, 100, palette, 1.0, 0);
        y += image->height + L::kLineGap;
    }
    MusicPlay(music, 1);
    size_t shown = 0;
    if (!drifters.empty()) {
        ActionShow(drifters[0], 1);
        shown = 1;
    }
    // The white line's left end moves 4 pixels on every pass, not only on fired frames: from 800
    // it reaches 0 after 200 passes.
    int lineStart = kScreenWidth, hold = kHoldFrames;
    // A press made before now is dropped (read and cleared): only a new one answers.
    MouseLButtonDown(1);
    while (hold > 0 && !g_app.quit) {
        ScreenClear(0);
        ScreenBlendLine(0, L::kLineY, lineStart, kScreenWidth - 1, RgbColour(255, 255, 255), 256);
        lineStart = lineStart > 4 ? lineStart - 4 : 0;
        // Scrolling, revealing drifters and counting the hold happen only on passes where the
        // frame timer fired.
        const int fired = FrameUpdate();
        if (fired) {
            int x = 0, yy = 0;
            if (shown > 0 && shown < drifters.size()) {
                ActionGetXY(drifters[shown - 1], &x, &yy);
                // The next drifter appears once the previous one has reached kDriftNextX or passed
                // left of it.
                if (x <= L::kDriftNextX) {
                    ActionShow(drifters[shown], 1);
                    ++shown;
                }
            }
            int lx = 0, ly = 0;
            DisplayGetXY(lines[L::kCreditLines - 1], &lx, &ly);
            // The credits rise 2 pixels per fired frame while the last line is below row 210;
            // after that each fired frame uses up one frame of the hold.
            if (ly > kHoldTop) {
                for (int d : lines)
                    DisplayMoveXY(d, 0, -2);
            } else {
                --hold;
                g_rankingTrace.creditsHeld = 1;
            }
        }
        // Fades both screen edges: the blend amount falls from 256 at the edge row to 1 at the
        // 256th row in.
        for (int row = 0; row < 256; ++row) {
            ScreenBlendLine(0, row, 0, kScreenWidth - 1, 0, 256 - row);
            ScreenBlendLine(0, kScreenHeight - 1 - row, 0, kScreenWidth - 1, 0, 256 - row);
        }
        int firstX = 0;
        DisplayGetXY(lines[0], &firstX, &g_rankingTrace.creditsFirstY);
        g_rankingTrace.creditsRunning = 1;
        PumpMessage();
        ScreenPresent();
        // This counts only a press made after the clear before the loop.
        if (MouseLButtonDown(1)) break;
    }
    g_rankingTrace.creditsHeld = 0;
    g_rankingTrace.creditsRunning = 0;
    for (int d : lines)
        DisplayFree(d);
    for (int d : drifters)
        ActionFree(d);
    // 30 black frames are shown before the fade, unless the app is quitting.
    for (int i = 0; i < 30 && !g_app.quit; ++i) {
        ScreenClear(0);
        ScreenPresent();
    }
    ScreenFade(0, kFadeOutToBlack, 1, 8, 8);
    SoundStop(music);
    ActionGroupFree(group);
    SoundRelease(mark);
    MemoryLoadPoint(save);
    // A flag of 0 leaves the flow at the opening; any other value returns to the home menu.
    g_flowState = flag != 0 ? kFlowHomeMenu : kFlowOpening;
}

void EndingFromHomeMenu() {
    // Runs only from the home menu; the paused displays and the menu music are restored once the
    // credits end.
    if (g_flowState != kFlowHomeMenu) return;
    DisplayPauseAll();
    if (g_menuMusic >= 0) SoundStop(g_menuMusic);
    EndingScreen(1);
    DisplayResumeAll();
    if (g_menuMusic >= 0) MusicPlay(g_menuMusic, 1);
}
