#include "frontend/home_menu.h"

#include <cstdio>
#include <ctime>

#include "engine/action.h"
#include "engine/action_group.h"
#include "engine/blit.h"
#include "engine/common_sound.h"
#include "engine/display.h"
#include "engine/fade.h"
#include "engine/flc_player.h"
#include "engine/frame_step.h"
#include "engine/input.h"
#include "engine/memory_arena.h"
#include "engine/sound_manager.h"
#include "engine/timer.h"
#include "engine/transition.h"
#include "frontend/common_assets.h"
#include "frontend/ending.h"
#include "frontend/flow_state.h"
#include "frontend/screen_kit.h"
#include "frontend/settings.h"
#include "frontend/walk_traces.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/random.h"
#include "mahjong/core/save_slot.h"
#include "resources/layout.h"

HomeMenuTrace g_homeMenuTrace;

namespace {

namespace L = layout::homemenu;
constexpr double kIdleSeconds = 10.0;

// The screen's layers, bottom to top: the background; the title, the film beside it, the buttons'
// captions and the standing decoration; the buttons with their highlight; the slot list's opening effect
// under the list's panel; the panel; and the slot lines on it.
constexpr int kBackgroundLayer = 0, kTitleLayer = 1000, kFilmLayer = 1010, kCaptionLayer = 1020,
              kDecorationLayer = 1050, kButtonLayer = 1100, kListEffectLayer = 1500, kPanelLayer = 2000,
              kLineLayer = 3000;

struct Home {
    int group;
    int voices;
    int panel;
    int highlight;
    int buttons[L::kButtons];
    int lines[kSaveSlots];
    bool used[kSaveSlots];
    int highlighted; // the button under the highlight
    int marked;      // the marked slot line, -1 none
    bool listOpen;
    int timer;
    // A left press seen while the menu was busy (building up, opening or closing the list), kept with
    // the pointer's place for the menu's loop to answer.
    bool pending;
    int pendingX, pendingY;
};

// Notes a left press made during a wait or the build-up, so that no click is lost to them.
void KeepPress(Home &h) {
    if (MouseLButtonDown(1) && !h.pending) {
        h.pending = true;
        h.pendingX = MouseGetX();
        h.pendingY = MouseGetY();
    }
}

// Runs frames for `seconds`, keeping a left press made meanwhile.
void WaitKeepingPress(Home &h, double seconds) {
    RunTicks(static_cast<int>(seconds * 30 + 0.5), [&h] { KeepPress(h); });
}

void PlaceHighlight(Home &h, int button) {
    if (h.highlighted >= 0) ActionShow(h.buttons[h.highlighted], 1);
    h.highlighted = button;
    ActionShow(h.buttons[button], 0);
    ActionChangeAction(h.highlight, h.group, L::kHighlight + button);
    ActionSetXY(h.highlight, L::kButtonPlace[button].x, L::kButtonPlace[button].y);
    ActionShow(h.highlight, 1);
    ActionHyalineFade(h.highlight, kFadeIn, 64, 256, 16);
    ActionAutoRate(h.highlight, kAutoRatePulse, 0.8, 0.9, 0.01, 0);
}

void MarkLine(Home &h, int line) {
    if (h.marked >= 0) DisplayHyalineFade(h.lines[h.marked], kFadeOut, 256, 128, 16);
    h.marked = line;
    DisplayHyalineFade(h.lines[line], kFadeIn, 128, 256, 16);
}

void OpenList(Home &h) {
    CommonSoundPlay(CommonSound::kClick);
    h.listOpen = true;
    ActionShow(h.highlight, 0);
    ActionShow(h.buttons[h.highlighted], 1); // no hole where the highlight stood
    ActionShow(h.panel, 1);
    ActionHyalineFade(h.panel, kFadeIn, 0, 256, 32);
    ActionChangeAction(h.panel, h.group, L::kPanelOpen);
    h.marked = -1;
    for (int i = 0; i < kSaveSlots; ++i) {
        DisplayShow(h.lines[i], 1);
        DisplayHyalineFade(h.lines[i], kFadeIn, 0, i == 0 ? 256 : 128, 32);
    }
    if (h.used[0]) h.marked = 0;
    const int effect = ActionUse();
    ActionActive(effect, L::kPanelPlace.x, L::kPanelPlace.y, h.group, L::kListEffect, 0, kListEffectLayer, kEndFree,
                 1.0, 0);
    WaitKeepingPress(h, 0.5);
}

int ButtonUnder(int x, int y);

// The list closes; the highlight comes back on the button under the pointer (the one a click would
// take), else where it stood before the list opened.
void CloseList(Home &h, double wait) {
    h.listOpen = false;
    ActionChangeAction(h.panel, h.group, L::kPanelClose);
    for (int line : h.lines)
        DisplayShow(line, 0);
    const int under = ButtonUnder(MouseGetX(), MouseGetY());
    if (under >= 0 && under != h.highlighted) {
        PlaceHighlight(h, under);
    } else {
        ActionShow(h.buttons[h.highlighted], 0);
        ActionShow(h.highlight, 1);
        ActionAutoRate(h.highlight, kAutoRatePulse, 0.8, 0.9, 0.01, 0);
    }
    TimerSet(h.timer, kIdleSeconds, nullptr); // the idle time counts from the list's closing
    WaitKeepingPress(h, wait);
    ActionShow(h.panel, 0);
}

int SlotUnder(const Home &h, int x, int y) {
    for (int i = 0; i < kSaveSlots; ++i) {
        if (h.used[i] && L::SlotBox(i).Contains(x, y)) return i;
    }
    return -1;
}

int ButtonUnder(int x, int y) {
    for (int b = 0; b < L::kButtons; ++b) {
        if (L::ButtonBox(b).Contains(x, y)) return b;
    }
    return -1;
}

// Zooms button b in. A left press on a button already drawn (this one included) ends the zoom at once
// and stays pending; a press anywhere else during the build-up is dropped.
void ZoomButtonIn(Home &h, int b) {
    ZoomInAndSettle(h.buttons[b], L::kButton + b, 6.0, 1.0, 0.5, [&h, b] {
        KeepPress(h);
        if (!h.pending) return false;
        const int on = ButtonUnder(h.pendingX, h.pendingY);
        if (on >= 0 && on <= b) return true;
        h.pending = false;
        return false;
    });
}

// A left click at (x, y): with the list open a used line resumes its slot and anything else closes the
// list; with the list closed the button under the pointer takes the highlight and acts, whichever
// button the last move highlighted.
void Click(Home &h, int x, int y) {
    if (h.listOpen) {
        const int line = SlotUnder(h, x, y);
        if (line >= 0) {
            CommonSoundPlay(CommonSound::kClick);
            g_play.slotIndex = line;
            g_flowState = kFlowResume;
            CloseList(h, 1.0);
        } else {
            CloseList(h, 0.5);
        }
        return;
    }
    const int b = ButtonUnder(x, y);
    if (b < 0) return;
    if (b != h.highlighted) PlaceHighlight(h, b);
    if (b == 0) g_flowState = kFlowMainMenu;
    if (b == 1) OpenList(h);
    if (b == 2) g_app.quit = 1;
}

} // namespace

std::string SaveSlotLabel(const uint8_t *slot) {
    if (!SaveSlotUsed(slot)) return "";
    char text[16];
    SaveSlotLabelFormat(slot, 1, text);
    return text;
}

void HomeMenu() {
    Home h{};
    g_homeMenuTrace = HomeMenuTrace{0, -1, 0, -1, 0};
    const int save = MemorySavePoint();
    const int mark = SoundMark();
    h.voices = SoundLoadArchive(
        GameFile(g_settings.ruleSet == kRuleHongKong ? "wav\\homemenu.hk" : "wav\\homemenu.tw").c_str());
    const int music = SoundLoadWav(GameFile(layout::opening::kMenuMusic).c_str());
    g_menuMusic = music;
    MusicPlay(music, 1);
    h.group = ActionGroupLoad(GameFile(L::kFile).c_str());
    const int film = FlcUse();
    FlcInitFile(film, GameFile(L::kFilm).c_str(), 0);

    const int background = ActionUse();
    ActionActive(background, 400, 600, h.group, L::kBackground, 0, kBackgroundLayer, kEndHold, 1.0, 0);
    h.panel = ActionUse();
    ActionActive(h.panel, L::kPanelPlace.x, L::kPanelPlace.y, h.group, L::kPanel, 0, kPanelLayer, kEndHold, 1.0, 0);
    ActionShow(h.panel, 0);
    const GlyphTable &glyphs = g_commonAssets.glyphs[L::kSlotGlyphTable];
    for (int i = 0; i < kSaveSlots; ++i) {
        const uint8_t *slot = g_settings.saveSlot[i].bytes;
        h.used[i] = SaveSlotUsed(slot);
        h.lines[i] = DisplayUse();
        const layout::Box box = L::SlotBox(i);
        DisplayActiveNumber(h.lines[i], box.x + 6, box.y + 4, glyphs.picture, glyphs.count, kLineLayer,
                            CommonGlyphPalette(), 1.0, 0, SaveSlotLabel(slot).c_str());
        DisplayWidth(h.lines[i], -1);
        DisplayShow(h.lines[i], 0);
    }

    if (g_prevFlowState == kFlowMainMenu) {
        ScreenTransition(0, 0, kTransitionCrossFade, 1, 32, nullptr);
    } else {
        DisplayFrame();
        ScreenFade(0, kFadeInFromBlack, 1, 8, 8);
    }

    const int decoration = ActionUse();
    ActionActive(decoration, L::kDecorationPlace.x, L::kDecorationPlace.y, h.group, L::kDecoration, 0, kDecorationLayer,
                 kEndLoop, 1.0, 0);
    const int title = ActionUse();
    ActionActive(title, L::kTitlePlace.x, L::kTitlePlace.y, h.group, L::kTitle, 0, kTitleLayer, kEndHold, 1.0, 0);
    ZoomInAndSettle(title, L::kTitle, 2.5, 0.8, 0.2);
    CommonSoundPlay(CommonSound::kThud);
    ScreenDrop(12, 12, 1);
    SetRateInPlace(title, 1.0);
    FlcActive(film, L::kFilmPlace.x, L::kFilmPlace.y, kDrawKey, kFilmLayer, kFlcWrapPlayOn, 1.0, 0);
    SoundPlay(h.voices + Random() % L::kVoices, 0);

    // The buttons count as soon as they are drawn: a press on one during the build-up ends it (the
    // rest of the buttons stand at once) and is answered first thing in the loop.
    MouseLButtonDown(1);
    for (int b = 0; b < L::kButtons && !g_app.quit; ++b) {
        h.buttons[b] = ActionUse();
        ActionActive(h.buttons[b], L::kButtonPlace[b].x, L::kButtonPlace[b].y, h.group, L::kButton + b, 0, kButtonLayer,
                     kEndHold, 1.0, 0);
        g_homeMenuTrace.buttonsDrawn = b + 1;
        if (h.pending) continue;
        CommonSoundPlay(CommonSound::kPop);
        ZoomButtonIn(h, b);
    }
    int captions[L::kButtons];
    for (int b = 0; b < L::kButtons; ++b) {
        captions[b] = ActionUse();
        ActionActive(captions[b], L::kCaptionPlace[b].x, L::kCaptionPlace[b].y, h.group, L::kCaption + b, 0,
                     kCaptionLayer, kEndHold, 1.0, 0);
        ActionHyalineFade(captions[b], kFadeIn, 0, 256, 16);
    }
    h.highlight = ActionUse();
    ActionActive(h.highlight, L::kButtonPlace[0].x, L::kButtonPlace[0].y, h.group, L::kHighlight, 0, kButtonLayer,
                 kEndHold, 0.8, 0);
    h.highlighted = -1;
    h.marked = -1;
    PlaceHighlight(h, 0);
    CommonSoundPlay(CommonSound::kBlip);
    h.timer = TimerUse();
    TimerSet(h.timer, kIdleSeconds, nullptr);
    KeepPress(h);
    MouseRButtonDown(1);

    g_homeMenuTrace.ready = 1;
    while (g_flowState == kFlowHomeMenu && !g_app.quit) {
        FrameStep();
        g_homeMenuTrace.highlighted = h.highlighted;
        g_homeMenuTrace.listOpen = h.listOpen ? 1 : 0;
        g_homeMenuTrace.marked = h.marked;
        const int x = MouseGetX(), y = MouseGetY();
        if (MouseMoved()) {
            TimerSet(h.timer, kIdleSeconds, nullptr);
            if (h.listOpen) {
                const int line = SlotUnder(h, x, y);
                if (line >= 0 && line != h.marked) {
                    CommonSoundPlay(CommonSound::kBlip);
                    MarkLine(h, line);
                }
            } else {
                const int b = ButtonUnder(x, y);
                if (b >= 0 && b != h.highlighted) {
                    CommonSoundPlay(CommonSound::kBlip);
                    PlaceHighlight(h, b);
                }
            }
        }
        if (h.pending) {
            h.pending = false;
            Click(h, h.pendingX, h.pendingY);
        } else if (MouseLButtonDown(1)) {
            Click(h, x, y);
        }
        if (MouseRButtonDown(1) && h.listOpen) CloseList(h, 0.5);
        // The idle jump waits while the save list is open (its closing starts the time again).
        if (TimerFired(h.timer) && !h.listOpen && g_flowState == kFlowHomeMenu) g_flowState = kFlowMainMenu;
    }

    g_homeMenuTrace.ready = 0;
    TimerFree(h.timer);
    g_menuMusic = -1;
    ActionFreeGroup(h.group);
    for (int line : h.lines)
        DisplayFree(line);
    FlcFree(film);
    ActionGroupFree(h.group);
    SoundStopAll();
    SoundRelease(mark);
    MemoryLoadPoint(save);
}
