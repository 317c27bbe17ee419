/*
 * Plays the opening in three stages: two logo films through PlayLogo, then the title demo in
 * TitleLoop. g_flowState is the signal they share: a click during a logo sets it to the home menu,
 * which skips that logo's hold and every later stage, and TitleLoop runs only while it stays at
 * the opening. Each stage loads its film, sounds and sprites after a memory save point and a sound
 * mark and rewinds to both before returning, so nothing loaded in one stage outlives it.
 * g_titleDemoTrace records how far the opening got.
 */
#include "frontend/opening.h"

#include "engine/action.h"
#include "engine/action_group.h"
#include "engine/display.h"
#include "engine/fade.h"
#include "engine/flc_player.h"
#include "engine/frame_step.h"
#include "engine/input.h"
#include "engine/memory_arena.h"
#include "engine/screen.h"
#include "engine/sound_manager.h"
#include "frontend/flow_state.h"
#include "frontend/screen_fade.h"
#include "frontend/screen_kit.h"
#include "frontend/walk_traces.h"
#include "resources/layout.h"

// Reset at each TitleDemo call; logosShown grows once per logo played, and set, cycle, changes and
// endedWhite follow TitleLoop's set changes.
TitleDemoTrace g_titleDemoTrace;

namespace {

namespace L = layout::title;

// The title demo's layers, bottom to top: the picture set's layers, each over the one before; the strips
// running across them; and a set change's flash over everything.
constexpr int kSetLayerStep = 100, kStripLayer = 390, kFlashLayer = 1000;

// Plays a logo film at the top left until it has run once through; a left click ends the opening.
// Returns when the film is over, after holding for holdTicks (a click ends the hold too).
void PlayLogo(const char *film, int sound, int holdTicks) {
    const int save = MemorySavePoint();
    const int mark = SoundMark();
    // The film handle is freed before MemoryLoadPoint rewinds the memory it was loaded into.
    const int flc = FlcUse();
    FlcInitFile(flc, GameFile(film).c_str(), 1);
    // kFlcWrapStop makes the status leave kFlcPlaying after one run, which ends the loop below.
    FlcActive(flc, 0, 0, 0, 0, kFlcWrapStop, 1.0, 0);
    if (sound >= 0) SoundPlay(sound, 0);
    // A press made before now is dropped (read and cleared): only a new one answers.
    MouseLButtonDown(1);
    while (FlcGetStatus(flc) == kFlcPlaying && !g_app.quit) {
        FrameStep();
        if (MouseLButtonDown(1)) {
            g_flowState = kFlowHomeMenu;
            break;
        }
    }
    // The hold counts whatever FrameStep returns, up to holdTicks; the first logo passes 0 and so
    // has no hold, and after a click the flow state skips it.
    for (int ticks = 0; ticks < holdTicks && g_flowState == kFlowOpening && !g_app.quit;) {
        ticks += FrameStep();
        if (MouseLButtonDown(1)) g_flowState = kFlowHomeMenu;
    }
    // The fade out to black runs whether the film ended or was clicked away.
    ScreenFade(0, kFadeOutToBlack, 1, 8, 8);
    FlcFree(flc);
    // This mark was taken after the caller loaded the sound, so only sounds loaded inside PlayLogo
    // are released here; the caller's own mark frees the logo sound afterwards.
    SoundRelease(mark);
    MemoryLoadPoint(save);
    ++g_titleDemoTrace.logosShown;
}

void LogoFirst() {
    const int mark = SoundMark();
    const int sound = SoundLoadWav(GameFile(layout::opening::kFirstSound).c_str());
    PlayLogo(layout::opening::kFirstLogo, sound, 0);
    SoundRelease(mark);
}

void LogoMaker() {
    const int mark = SoundMark();
    const int sounds = SoundLoadArchive(GameFile(layout::opening::kMakerSounds).c_str());
    PlayLogo(layout::opening::kMakerLogo, sounds, layout::opening::kMakerHoldTicks);
    SoundRelease(mark);
}

void TitleLoop() {
    const int save = MemorySavePoint();
    const int mark = SoundMark();
    const int group = ActionGroupLoad(GameFile(L::kFile).c_str());
    const int music = SoundLoadWav(GameFile(layout::opening::kTitleMusic).c_str());
    const int bank = SoundLoadArchive(GameFile(layout::opening::kTitleSounds).c_str());
    ActionGroupSetSoundBase(group, bank);
    MusicPlay(music, 1);

    // Copy k of the strips starts kStripSpacing * k to the right, and its actions from index 2 on
    // start kStripPictureSteps * k steps in: copy 2 starts at x = 2 * kStripSpacing with those
    // pictures 2 * kStripPictureSteps steps along.
    int strips[L::kStripCopies][L::kStripActions];
    for (int k = 0; k < L::kStripCopies; ++k) {
        for (int a = 0; a < L::kStripActions; ++a) {
            const int s = strips[k][a] = ActionUse();
            ActionActive(s, L::kStripSpacing * k, L::kStripY[a], group, a, 0, kStripLayer, kEndLoop, 1.0, 0);
            if (a >= 2) ActionChangeStep(s, L::kStripPictureSteps * k);
        }
    }
    // Layer i draws at 100 * i, so layers 0 to 3 (0 to 300) lie under the strips at 390 and the
    // flash at 1000 lies over all of them.
    int layers[L::kLayers];
    for (int i = 0; i < L::kLayers; ++i) {
        layers[i] = ActionUse();
        ActionActive(layers[i], L::kLayerPlace.x, L::kLayerPlace.y, group, L::kSetAction[0][i], 0, kSetLayerStep * i,
                     kEndHold, 1.0, 0);
    }
    // The same two settings are made again after every set change below.
    ActionOtherFlag(layers[0], 0);
    ActionHyaline(layers[1], 128);
    ScreenFadeStart(kFadeInFromBlack, 8);
    // Set s of cycle c plays sound bank + 1 + s + 5 * c: here set 0 of cycle 0 plays bank + 1, and
    // set 2 of cycle 1 would play bank + 8.
    SoundPlay(bank + 1, 0);

    int set = 0, cycle = 0, frames = 0;
    bool changing = false, done = false;
    g_titleDemoTrace.set = 0;
    g_titleDemoTrace.cycle = 0;
    g_titleDemoTrace.changes = 0;
    g_titleDemoTrace.endedWhite = 0;
    // A press made before now is dropped (read and cleared): only a new one answers.
    MouseLButtonDown(1);
    while (!done && !g_app.quit && g_flowState == kFlowOpening) {
        // Between fired frames only the current fade level is reapplied to the redrawn buffer.
        const int fired = FrameUpdate();
        if (fired) {
            ++frames;
            if (frames % L::kStripFrames == 0) {
                for (int k = 0; k < L::kStripCopies; ++k) {
                    for (int a = 0; a < L::kStripActions; ++a)
                        ActionMoveXY(strips[k][a], a % 2 == 0 ? L::kStripRepeat : -L::kStripRepeat, 0);
                }
            }
            // Every 120 frames a change begins unless one is running; set 4 of cycle 1 fades to
            // white without a flash instead of to black.
            if (frames % 120 == 0 && !changing) {
                changing = true;
                if (set == 4 && cycle == 1) {
                    ScreenFadeStart(kFadeOutToWhite, 8);
                    g_titleDemoTrace.endedWhite = 1;
                } else {
                    const int flash = ActionUse();
                    ActionActive(flash, L::kLayerPlace.x, L::kLayerPlace.y, group, L::kFlash, 0, kFlashLayer, kEndFree,
                                 1.0, 0);
                    ScreenFadeStart(kFadeOutToBlack, 8);
                }
            } else {
                // Not reached on the frame a change starts, because ScreenFadeStart already
                // applies the fade's first step.
                ScreenFadeStep();
            }
            // ScreenFadeStep sets the type back to 0 after n steps, which marks the end of the
            // fade out; the fade in started below also ends at 0, but changing is false by then.
            if (changing && ScreenFadeType() == 0) {
                changing = false;
                set = (set + 1) % L::kSets;
                // cycle grows only when set wraps to 0; with five sets, set 4 of cycle 1 becomes
                // set 0 and cycle 2, which ends the demo.
                if (set == 0 && ++cycle == 2) {
                    done = true;
                } else {
                    for (int i = 0; i < L::kLayers; ++i)
                        ActionChangeAction(layers[i], group, L::kSetAction[set][i]);
                    ActionOtherFlag(layers[0], 0);
                    ActionHyaline(layers[1], 128);
                    // The new set is drawn first, since starting the fade in applies its first
                    // step to the screen at once.
                    DisplayFrame();
                    SoundPlay(bank + 1 + set + 5 * cycle, 0);
                    ScreenFadeStart(kFadeInFromBlack, 8);
                    ++g_titleDemoTrace.changes;
                    g_titleDemoTrace.set = set;
                    g_titleDemoTrace.cycle = cycle;
                }
            }
        } else {
            ScreenFadeApply();
        }
        PumpMessage();
        ScreenPresent();
        if (MouseLButtonDown(1)) break;
    }
    // Type 0 clears any fade still running, without applying a step.
    ScreenFadeStart(0, 1);
    g_flowState = kFlowHomeMenu;
    for (int k = 0; k < L::kStripCopies; ++k) {
        for (int a = 0; a < L::kStripActions; ++a)
            ActionFree(strips[k][a]);
    }
    for (int l : layers)
        ActionFree(l);
    // The flash actions are kept in no variable, so only these group-wide calls can reach them.
    ActionFreeEnded();
    ActionFreeGroup(group);
    ActionGroupFree(group);
    SoundStopAll();
    SoundRelease(mark);
    MemoryLoadPoint(save);
    // The home menu then starts from a cleared, presented screen.
    ScreenClear(0);
    ScreenPresent();
}

} // namespace

void TitleDemo() {
    g_titleDemoTrace = TitleDemoTrace{};
    g_flowState = kFlowOpening;
    LogoFirst();
    // One click ends the whole opening, not only the film it fell in.
    if (g_flowState == kFlowOpening && !g_app.quit) LogoMaker();
    if (g_flowState == kFlowOpening && !g_app.quit) TitleLoop();
    // Set even after a quit, so the flow always leaves the opening.
    g_flowState = kFlowHomeMenu;
}
