/*
 * Runs the main menu screen. It loads the menu's voices, music and pictures, drops the seven
 * entries in one by one, and then steps frames until the flow state changes or the program quits.
 * Moving onto an entry makes it current: the title, the overlays, a voice and that entry's row of
 * items. Moving onto an item marks it. Clicking an item runs a sub-screen through
 * g_mainMenuScreens or sets g_flowState; the sub-screen is wrapped in MainMenuHide and
 * MainMenuShow. Ten idle seconds start a demo game, and g_mainMenuTrace mirrors the menu's state
 * as it changes.
 */
#include "frontend/main_menu.h"

#include <cstdio>

#include "engine/action.h"
#include "engine/action_group.h"
#include "engine/common_sound.h"
#include "engine/display.h"
#include "engine/fade.h"
#include "engine/frame_step.h"
#include "engine/input.h"
#include "engine/memory_arena.h"
#include "engine/sound_manager.h"
#include "engine/timer.h"
#include "engine/transition.h"
#include "frontend/common_assets.h"
#include "frontend/flow_screens.h"
#include "frontend/flow_state.h"
#include "frontend/king_ladder.h"
#include "frontend/ranking.h"
#include "frontend/screen_kit.h"
#include "frontend/settings.h"
#include "frontend/story_mode.h"
#include "frontend/teacher.h"
#include "frontend/walk_traces.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/random.h"
#include "mahjong/setup_screen.h"
#include "resources/layout.h"

MainMenuTrace g_mainMenuTrace;

namespace {

namespace L = layout::mainmenu;
// Each mouse move and each click on an entry or item resets the timer; when it fires, the demo
// starts.
constexpr double kIdleSeconds = 10.0;

// The screen's layers, bottom to top: the background, the title, the two overlays beside it, the entries
// on the left, a row's items, and the points over everything.
constexpr int kBackgroundLayer = 0, kTitleLayer = 80, kOverlayLayer = 90, kEntryLayer = 100, kItemLayer = 200,
              kPointsLayer = 3000;
// Compared against g_settings.unlockPoints. With 120 points, the king ladder is open and the story
// stays locked.
constexpr int kStoryPoints = 150, kKingPoints = 100;
// The same order as kEntryRows and the layout's entry boxes. kBack has no items.
enum Entry { kSingle = 0, kTiny = 1, kStory = 2, kKing = 3, kTeacher = 4, kNetwork = 5, kBack = 6 };

// idle and hover are picture indices in the menu's action group, one per item; voice is an index
// added to s_menu.voices.
struct EntryRow {
    int items;
    int idle[L::kItemsMax];
    int hover[L::kItemsMax];
    int voice[L::kItemsMax];
};

// The open forms; the story and the king ladder take their locked forms below their points.
constexpr EntryRow kEntryRows[L::kEntries] = {
    {4, {15, 17, 19, 21}, {16, 18, 20, 22}, {7, 8, 9, 10}},
    {4, {23, 24, 25, 26}, {27, 28, 29, 30}, {11, 12, 13, 14}},
    {2, {31, 47}, {33, 48}, {15, 16}},
    {2, {32, 47}, {34, 48}, {17, 16}},
    {4, {35, 36, 37, 38}, {39, 40, 41, 42}, {18, 19, 20, 21}},
    {2, {43, 44}, {45, 46}, {22, 23}},
    {0, {}, {}, {}},
};
// A locked row shows one lock picture in both forms. ItemClicked returns before its voice or
// screen is used.
constexpr EntryRow kStoryLocked = {1, {L::kLockedStory}, {L::kLockedStory}, {0}};
constexpr EntryRow kKingLocked = {1, {L::kLockedKing}, {L::kLockedKing}, {0}};

// The single-game set-up screen on the settings record's table fields: 1 to start, 0 to go back.
int GameSetup() {
    // The fields point into g_settings, so the set-up screen edits the settings record directly.
    SetupFields fields;
    fields.ruleSet = &g_settings.ruleSet;
    fields.stake[0] = &g_settings.baseStake;
    fields.stake[1] = &g_settings.stakePerPoint;
    fields.stake[2] = &g_settings.minPoints;
    fields.roles = g_settings.role;
    return GameSetupScreen(fields, g_commonAssets.actionGroup);
}

// Action and display handles are -1 while unused. rows holds kEntryRows with the locks applied by
// SetLocks. current, marked and playingVoice are -1 until the first entry, item or voice.
struct Menu {
    int group = -1;
    int voices = 0;
    int music = 0;
    int background = -1, title = -1, overlayA = -1, overlayB = -1, points = -1;
    int entries[L::kEntries] = {};
    int items[L::kItemsMax] = {-1, -1, -1, -1};
    EntryRow rows[L::kEntries] = {};
    bool locked[L::kEntries] = {};
    int current = -1;
    int marked = -1;
    int playingVoice = -1;
    // A left press on an entry already drawn while the entries drop in, kept for the loop to answer.
    bool pending = false;
    int pendingX = 0, pendingY = 0;
} s_menu;

void PlayVoice(int index) {
    // Only one menu voice plays at a time.
    if (s_menu.playingVoice >= 0) SoundStop(s_menu.voices + s_menu.playingVoice);
    s_menu.playingVoice = index;
    g_mainMenuTrace.lastVoice = index;
    SoundPlay(s_menu.voices + index, 0);
}

void FreeItems() {
    // marked indexes items, so it is reset together with them.
    for (int &item : s_menu.items) {
        if (item >= 0) ActionFree(item);
        item = -1;
    }
    s_menu.marked = -1;
    g_mainMenuTrace.item = -1;
}

void StartItems(int entry) {
    const EntryRow &row = s_menu.rows[entry];
    for (int i = 0; i < row.items; ++i) {
        // Each item starts in its idle form at its place, at hyaline 192 and with a growing rate.
        const int a = s_menu.items[i] = ActionUse();
        ActionActive(a, L::kItemPlace[i].x, L::kItemPlace[i].y, s_menu.group, row.idle[i], 0, kItemLayer, kEndHold, 0.1,
                     0);
        ActionHyaline(a, 192);
        ActionAutoRate(a, kAutoRateGrow, 0.1, 1.0, 0.1, 0);
    }
}

void MakeCurrent(int entry) {
    const int old = s_menu.current;
    ActionChangeAction(s_menu.title, s_menu.group, L::kTitleHover);
    ActionChangeAction(s_menu.overlayA, s_menu.group, L::kOverlayA + entry);
    ActionChangeAction(s_menu.overlayB, s_menu.group, L::kOverlayB + entry);
    // The back entry has a voice of its own after the six entries' voices.
    PlayVoice(entry);
    // old is -1 only on the first call, so there is no entry to dim and no row to free then.
    if (old >= 0) {
        ActionChangeAction(s_menu.entries[old], s_menu.group, L::kEntryIdle + old);
        ActionHyalineFade(s_menu.entries[old], kFadeOut, 256, 128, 16);
        // Freed before StartItems, so the new row reuses the four item slots.
        FreeItems();
    }
    s_menu.current = entry;
    g_mainMenuTrace.entry = entry;
    ActionChangeAction(s_menu.entries[entry], s_menu.group, L::kEntryHover + entry);
    ActionHyalineFade(s_menu.entries[entry], kFadeIn, 128, 256, 16);
    StartItems(entry);
}

void MarkItem(int item) {
    // The previously marked item goes back to idle, loses its pulse and fades to 192; the new item
    // fades in and pulses.
    const EntryRow &row = s_menu.rows[s_menu.current];
    CommonSoundPlay(CommonSound::kBlip);
    if (s_menu.marked >= 0 && s_menu.items[s_menu.marked] >= 0) {
        ActionChangeAction(s_menu.items[s_menu.marked], s_menu.group, row.idle[s_menu.marked]);
        ActionAutoRateStop(s_menu.items[s_menu.marked]);
        SetRateInPlace(s_menu.items[s_menu.marked], 1.0);
        ActionHyalineFade(s_menu.items[s_menu.marked], kFadeOut, 256, 192, 16);
    }
    s_menu.marked = item;
    g_mainMenuTrace.item = item;
    const int a = s_menu.items[item];
    ActionChangeAction(a, s_menu.group, row.hover[item]);
    ActionHyalineFade(a, kFadeIn, 0, 256, 16);
    ActionAutoRate(a, kAutoRatePulse, 1.0, 1.06, 0.01, 0);
}

int EntryUnder(int x, int y) {
    for (int e = 0; e < L::kEntries; ++e) {
        if (L::EntryBox(e).Contains(x, y)) return e;
    }
    return -1;
}

int ItemUnder(int x, int y) {
    if (s_menu.current < 0) return -1;
    for (int i = 0; i < s_menu.rows[s_menu.current].items; ++i) {
        // A slot that was never started is skipped.
        if (s_menu.items[i] >= 0 && L::ItemBox(i).Contains(x, y)) return i;
    }
    return -1;
}

void Hover(int x, int y) {
    const int e = EntryUnder(x, y);
    // An entry change returns at once, so an item of the old row is never marked by the same move.
    if (e >= 0 && e != s_menu.current) {
        MakeCurrent(e);
        return;
    }
    const int i = ItemUnder(x, y);
    if (i >= 0 && i != s_menu.marked) MarkItem(i);
}

void SetLocks() {
    // Re-copied on every visit, so a row locked earlier opens once the points reach its threshold.
    for (int e = 0; e < L::kEntries; ++e)
        s_menu.rows[e] = kEntryRows[e];
    s_menu.locked[kStory] = g_settings.unlockPoints < kStoryPoints;
    s_menu.locked[kKing] = g_settings.unlockPoints < kKingPoints;
    if (s_menu.locked[kStory]) s_menu.rows[kStory] = kStoryLocked;
    if (s_menu.locked[kKing]) s_menu.rows[kKing] = kKingLocked;
    g_mainMenuTrace.storyLocked = s_menu.locked[kStory];
    g_mainMenuTrace.kingLocked = s_menu.locked[kKing];
}

void Show(bool on) {
    for (int a : {s_menu.background, s_menu.title, s_menu.overlayA, s_menu.overlayB})
        ActionShow(a, on ? 1 : 0);
    for (int a : s_menu.entries)
        ActionShow(a, on ? 1 : 0);
    for (int a : s_menu.items) {
        if (a >= 0) ActionShow(a, on ? 1 : 0);
    }
    // The points are a display, not an action, so they are shown through DisplayShow.
    DisplayShow(s_menu.points, on ? 1 : 0);
}

// After a sub-screen: the menu as it was, with the entry's voice again.
void Back(int entry, bool voice) {
    MainMenuShow(entry);
    if (voice) PlayVoice(entry);
}

void ItemClicked(int item) {
    const int entry = s_menu.current;
    if (s_menu.locked[entry]) return; // the lock does nothing
    if (s_menu.playingVoice >= 0) SoundStop(s_menu.voices + s_menu.playingVoice);
    PlayVoice(s_menu.rows[entry].voice[item]);
    const MainMenuScreens &screens = g_mainMenuScreens;
    switch (entry) {
    case kSingle:
        MainMenuHide(entry);
        if (screens.gameSetup()) {
            g_play.resumeFlag = 0;
            g_play.mode = SingleGameMode(item);
            g_flowState = kFlowSingleGame;
        } else {
            Back(entry, true);
        }
        break;
    case kTiny:
        // The item's voice finishes before the music stops and the tiny game runs; a quit breaks
        // the wait.
        while (SoundIsPlaying(s_menu.voices + s_menu.rows[entry].voice[item]) && !g_app.quit)
            FrameStep();
        SoundStop(s_menu.music);
        MainMenuHide(entry);
        g_flowScreens.tinyGame(item);
        MainMenuShow(entry);
        MusicPlay(s_menu.music, 1);
        PlayVoice(entry);
        break;
    case kStory:
    case kKing:
        MainMenuHide(entry);
        // Item 0 opens the intro or stage map, and a 1 from it starts a fresh run with the resume
        // flag cleared. Any other item shows the ranking, column 1 for the story and 0 for the
        // king ladder. After the ranking, only the king entry speaks again.
        if (item == 0) {
            if (entry == kStory ? screens.storyIntro() : screens.kingSelect()) {
                g_play.resumeFlag = 0;
                g_flowState = entry == kStory ? kFlowStory : kFlowKingLadder;
            } else {
                Back(entry, true);
            }
        } else {
            screens.ranking(entry == kStory ? 1 : 0);
            Back(entry, entry == kKing);
        }
        break;
    case kTeacher:
        MainMenuHide(entry);
        screens.teacher(item);
        Back(entry, true);
        break;
    case kNetwork:
        MainMenuHide(entry);
        // A lobby that returns nonzero sets the network kind and the match state, which ends the
        // menu loop.
        if (item == 0 ? g_flowScreens.lanLobby(0) : g_flowScreens.onlineLobby(0)) {
            g_play.resumeFlag = 0;
            g_play.netKind = item == 0 ? kNetLan : kNetOnline;
            g_flowState = kFlowNetMatch;
        } else {
            Back(entry, true);
        }
        break;
    default:
        break;
    }
}

void EntranceDrops() {
    // Each entry starts 128 above its place and moves 32 down on each of four frames. Its rate
    // falls 2.5, 2.0, 1.5, 1.0, and it then snaps to its exact place.
    for (int e = 0; e < L::kEntries && !g_app.quit; ++e) {
        const int a = s_menu.entries[e] = ActionUse();
        g_mainMenuTrace.entriesDrawn = e + 1;
        ActionActive(a, L::kEntryPlace[e].x, L::kEntryPlace[e].y - 128, s_menu.group, L::kEntryIdle + e, 0, kEntryLayer,
                     kEndHold, 3.0, 0);
        for (int tick = 0; tick < 4 && !g_app.quit;) {
            if (FrameStep()) {
                ++tick;
                ActionMoveXY(a, 0, 32);
                SetRateInPlace(a, 3.0 - 0.5 * tick);
            }
            // An entry counts as soon as it is drawn: a press on one that has begun to drop is kept.
            if (MouseLButtonDown(1) && !s_menu.pending) {
                const int x = MouseGetX(), y = MouseGetY();
                const int on = EntryUnder(x, y);
                // Only entries already drawn (0 to e) take a press.
                if (on >= 0 && on <= e) {
                    s_menu.pending = true;
                    s_menu.pendingX = x;
                    s_menu.pendingY = y;
                }
            }
        }
        ActionRate(a, 1.0);
        ActionSetXY(a, L::kEntryPlace[e].x, L::kEntryPlace[e].y);
        CommonSoundPlay(CommonSound::kThud);
        DisplayFrame();
        // A landed entry dims to 128 until it is made current.
        ActionHyalineFade(a, kFadeOut, 256, 128, 16);
    }
}

// A left click at (x, y): on an entry it becomes the current one (as a move there would make it) and
// the back entry leaves; on an item of the current entry the item runs. Whatever the last move
// highlighted, the click counts on what is under the pointer.
void Click(int timer, int x, int y) {
    const int e = EntryUnder(x, y);
    if (e >= 0) {
        TimerSet(timer, kIdleSeconds, nullptr);
        if (e != s_menu.current) MakeCurrent(e);
        if (e == kBack) {
            CommonSoundPlay(CommonSound::kClick);
            g_flowState = kFlowHomeMenu;
        }
        return;
    }
    const int i = ItemUnder(x, y);
    if (i < 0) return;
    // ready is 0 while a sub-screen runs.
    g_mainMenuTrace.ready = 0;
    ItemClicked(i);
    g_mainMenuTrace.ready = 1;
    // Reset after the sub-screen, so the time spent there cannot start the demo.
    TimerSet(timer, kIdleSeconds, nullptr);
}

} // namespace

MainMenuScreens MainMenuScreensDefault() {
    return MainMenuScreens{GameSetup, StoryIntro, KingSelect, TeacherScreen, RankingScreen};
}

MainMenuScreens g_mainMenuScreens = MainMenuScreensDefault();

void MainMenuHide(int) {
    // The current frame is drawn before the fade to black, and the menu's pictures are hidden only
    // once it is black.
    DisplayFrame();
    ScreenFade(0, kFadeOutToBlack, 1, 8, 8);
    Show(false);
}

void MainMenuShow(int) {
    Show(true);
    DisplayFrame();
    ScreenFade(0, kFadeInFromBlack, 1, 8, 8);
    MouseReset();
    MouseRepost();
}

void MainMenu() {
    // State from a previous visit is cleared first.
    s_menu = Menu{};
    g_mainMenuTrace = MainMenuTrace{0, -1, -1, 0, 0, -1, 0, -1};
    // Everything loaded after these marks is released at the end by SoundRelease and
    // MemoryLoadPoint.
    const int save = MemorySavePoint();
    const int mark = SoundMark();
    // The voice archive follows the rule set: one file for Hong Kong, the other for any other rule
    // set.
    s_menu.voices = SoundLoadArchive(
        GameFile(g_settings.ruleSet == kRuleHongKong ? "wav\\mainmenu.hk" : "wav\\mainmenu.tw").c_str());
    s_menu.music = SoundLoadWav(GameFile(layout::opening::kMenuMusic).c_str());
    MusicPlay(s_menu.music, 1);
    s_menu.group = ActionGroupLoad(GameFile(L::kFile).c_str());
    s_menu.background = ActionUse();
    ActionActive(s_menu.background, 400, 600, s_menu.group, L::kBackground, 0, kBackgroundLayer, kEndHold, 1.0, 0);
    s_menu.title = ActionUse();
    ActionActive(s_menu.title, L::kTitlePlace.x, L::kTitlePlace.y, s_menu.group, L::kTitleIdle, 0, kTitleLayer,
                 kEndHold, 1.0, 0);
    ScreenTransition(0, 0, kTransitionCrossFade, 1, 32, nullptr);

    const GlyphTable &glyphs = g_commonAssets.glyphs[L::kPointsGlyphTable];
    char points[32];
    std::snprintf(points, sizeof points, "a %d", g_settings.unlockPoints);
    s_menu.points = DisplayUse();
    DisplayActiveNumber(s_menu.points, L::kPoints.x, L::kPoints.y, glyphs.picture, glyphs.count, kPointsLayer,
                        CommonGlyphPalette(), 1.0, 0, points);
    DisplayWidth(s_menu.points, L::kPointsSpacing);
    DisplayBlink(s_menu.points, 1, 10, 5);
    g_mainMenuTrace.pointsDisplay = s_menu.points;

    SetLocks();
    s_menu.overlayA = ActionUse();
    ActionActive(s_menu.overlayA, L::kOverlayAPlace.x, L::kOverlayAPlace.y, s_menu.group, L::kOverlayA, 0,
                 kOverlayLayer, kEndHold, 1.0, 0);
    s_menu.overlayB = ActionUse();
    ActionActive(s_menu.overlayB, L::kOverlayBPlace.x, L::kOverlayBPlace.y, s_menu.group, L::kOverlayB, 0,
                 kOverlayLayer, kEndHold, 1.0, 0);
    // The overlays stay hidden while the entries drop.
    for (int a : {s_menu.overlayA, s_menu.overlayB}) {
        ActionHyaline(a, 128);
        ActionShow(a, 0);
    }
    EntranceDrops();
    ActionShow(s_menu.overlayA, 1);
    ActionShow(s_menu.overlayB, 1);

    const int timer = TimerUse();
    TimerSet(timer, kIdleSeconds, nullptr);
    // The first entry is current to begin with; an entry or item the pointer already rests on is lit
    // at once, as a click there would take it.
    Hover(L::kFirstHover.x, L::kFirstHover.y);
    Hover(MouseGetX(), MouseGetY());
    MouseMoved();
    if (!s_menu.pending && MouseLButtonDown(1)) {
        // A press on the last entry as it landed.
        const int x = MouseGetX(), y = MouseGetY();
        if (EntryUnder(x, y) >= 0) {
            s_menu.pending = true;
            s_menu.pendingX = x;
            s_menu.pendingY = y;
        }
    }
    g_mainMenuTrace.ready = 1;
    // Each frame handles moves first, then one click (a kept press before a new one), then the
    // idle timer.
    while (g_flowState == kFlowMainMenu && !g_app.quit) {
        FrameStep();
        const int x = MouseGetX(), y = MouseGetY();
        if (MouseMoved()) {
            TimerSet(timer, kIdleSeconds, nullptr);
            Hover(x, y);
        }
        if (s_menu.pending) {
            s_menu.pending = false;
            Click(timer, s_menu.pendingX, s_menu.pendingY);
        } else if (MouseLButtonDown(1)) {
            Click(timer, x, y);
        }
        if (TimerFired(timer)) {
            g_play.resumeFlag = 0;
            // The demo plays a random single-game mode.
            g_play.mode = SingleGameMode(Random() % kSingleGameModes);
            g_flowState = kFlowDemoGame;
        }
    }
    g_mainMenuTrace.ready = 0;
    TimerFree(timer);
    // Items are freed before the group's actions, and the group before sounds and memory are
    // released.
    FreeItems();
    ActionFreeGroup(s_menu.group);
    DisplayFree(s_menu.points);
    ActionGroupFree(s_menu.group);
    SoundStopAll();
    SoundRelease(mark);
    MemoryLoadPoint(save);
}
