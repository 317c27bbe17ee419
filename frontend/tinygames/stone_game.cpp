#include "frontend/tinygames/stone_game.h"

#include <algorithm>
#include <string>

#include "engine/action.h"
#include "engine/action_group.h"
#include "engine/common_sound.h"
#include "engine/display.h"
#include "engine/frame_step.h"
#include "engine/input.h"
#include "engine/memory_arena.h"
#include "engine/sound_manager.h"
#include "engine/timer.h"
#include "frontend/screen_kit.h"
#include "frontend/settings.h"
#include "frontend/tinygames/stone_model.h"
#include "frontend/tinygames/tiny_banners.h"
#include "frontend/tinygames/tiny_game_common.h"
#include "mahjong/core/random.h"

namespace ls = layout::stone;

namespace {

constexpr char kMusic[] = "music\\majong.wav";
constexpr unsigned kStoneFlags = 0x01;

struct StoneGame {
    bool end;
    int set; // the stone set's action
    const Palette *palette;
    stone::Model m;
    int command;
    int cell[stone::kRows][stone::kColumns]; // displays, -1 for an empty cell
    int columnDisplay[3], nextDisplay[3];

    int chainSign, chainBurst;
    int mouseColumn; // -1 when the mouse gives no target
    TinyHud hud;
};

StoneGame g;

const Image *StoneImage(int kind) { return ActionGroupImage(g.hud.group, g.set, kind); }

int CellX(int column) { return ls::kWell.x + column * ls::kStoneWidth; }
int CellY(int row) { return ls::kWell.y + row * ls::kStoneHeight; }

// The well's displays follow the model: a display for every stone, none for an empty cell.
void SyncWell() {
    for (int r = 0; r < stone::kRows; ++r) {
        for (int c = 0; c < stone::kColumns; ++c) {
            const int kind = g.m.well[r][c];
            int &d = g.cell[r][c];
            if (kind == 0) {
                if (d >= 0) DisplayFree(d);
                d = -1;
            } else if (d < 0) {
                d = DisplayUse();
                DisplayActive(d, CellX(c), CellY(r), StoneImage(kind - 1), kStoneFlags, (16 - r) * 10, g.palette, 1.0,
                              0);
            } else {
                DisplayImage(d, StoneImage(kind - 1));
                DisplayFlag(d, kStoneFlags);
            }
        }
    }
}

void PlaceColumn() {
    for (int i = 0; i < 3; ++i) {
        DisplayImage(g.columnDisplay[i], StoneImage(g.m.column[i]));
        DisplaySetXY(g.columnDisplay[i], CellX(g.m.x), CellY(g.m.y + i));
        DisplayShow(g.columnDisplay[i], g.m.falling);
        DisplayImage(g.nextDisplay[i], StoneImage(g.m.next[i]));
    }
}

void ShowLevel() {
    g_tinyStatus.level = g.m.level;
    DisplayPrintf(g.hud.levelDisplay, "%d", stone::LevelShown(g.m.level));
}

void RestartFallTimer() { TimerSet(g.hud.timer, stone::kFallPeriod[g.m.level], nullptr); }

// One fall step: down a row, or the landing when the row below is taken.
void FallStep() {
    if (!stone::CanFall(g.m)) {
        g.command = stone::kLand;
        return;
    }
    ++g.m.y;
    PlaceColumn();
}

void StoneGameInit() {
    g = StoneGame{};
    TinyScreenOpen(g.hud, kMusic, ls::kFile);
    MusicPlay(g.hud.music, 1);
    g.palette = ActionGroupPalette(g.hud.group, 0);
    g.set = ls::kFirstStoneSet + Random() % ls::kStoneSets;
    stone::ModelStart(g.m);
    g.command = stone::kNone;
    g.mouseColumn = -1;
    TinyHudStart(g.hud, {ls::kLevel, "1", ls::kPause, ls::kExit, {-1, -1}, ls::kScore, ls::kBest},
                 g_settings.bestStone);
    RestartFallTimer();
    g.chainSign = ActionUse();
    ActionActive(g.chainSign, ls::kChainPlace.x, ls::kChainPlace.y, g.hud.group, ls::kChainSign, 0, 2000, kEndHold, 1.0,
                 0);
    ActionShow(g.chainSign, 0);
    g.chainBurst = ActionUse();
    ActionActive(g.chainBurst, ls::kChainPlace.x, ls::kChainPlace.y, g.hud.group, ls::kChainBurst, 0, 1990, kEndHold,
                 1.0, 0);
    ActionShow(g.chainBurst, 0);
    for (auto &row : g.cell)
        std::fill(std::begin(row), std::end(row), -1);
    for (int i = 0; i < 3; ++i) {
        g.columnDisplay[i] = DisplayUse();
        DisplayActive(g.columnDisplay[i], 0, 0, StoneImage(0), kStoneFlags, 1000 - i, g.palette, 1.0, 0);
        g.nextDisplay[i] = DisplayUse();
        DisplayActive(g.nextDisplay[i], ls::kNext.x, ls::kNext.y + ls::kStoneHeight * i, StoneImage(0), kStoneFlags,
                      1000 - i, g.palette, 1.0, 0);
    }
    PlaceColumn();
    g_tinyStatus.game = 0;
    TinyFadeIn();
}

void StoneGameFree() {
    for (auto &row : g.cell)
        for (int &d : row)
            if (d >= 0) DisplayFree(d), d = -1;
    for (int i = 0; i < 3; ++i) {
        DisplayFree(g.columnDisplay[i]);
        DisplayFree(g.nextDisplay[i]);
    }
    ActionFree(g.chainSign);
    ActionFree(g.chainBurst);
    TinyScreenClose(g.hud);
}

// A chain sign that has faded out is hidden, so its script going on never shows it again.
void HideFadedSigns() {
    for (int a : {g.chainSign, g.chainBurst})
        if (g_actions[a].state == kActionActive && ActionGetFadeMode(a) == kFadeNone) ActionShow(a, 0);
}

void ShowChain(int c) {
    CommonSoundPlay(3, 1);
    const int picture = std::min(c, 9) - 1;
    ActionChangeStep(g.chainSign, picture);
    for (int a : {g.chainSign, g.chainBurst}) {
        ActionShow(a, 1);
        ActionHyalineFade(a, kFadeOut, 256, 0, 6);
    }
}

// The clear pass as the player sees it: marked stones flash, vanish, and the stones above drop row by
// row; repeated while new threes form.
void ClearPassShown() {
    int chain = 0;
    stone::Marks marks;
    for (int round = 0; round <= stone::kRows * stone::kColumns && !g_app.quit; ++round) {
        if (stone::MarkClears(g.m.well, marks) == 0) break;
        for (int r = 0; r < stone::kRows; ++r)
            for (int c = 0; c < stone::kColumns; ++c)
                if (marks[r][c] && g.cell[r][c] >= 0) {
                    DisplayFlag(g.cell[r][c], 9);
                    DisplayHyaline(g.cell[r][c], 128);
                }
        TinyWait(0.3);
        stone::RemoveMarked(g.m.well, marks);
        ++chain;
        SyncWell();
        bool any = false;
        for (int row = stone::kRows - 1; row >= 1 && !g_app.quit; --row) {
            for (int look = 0; look < stone::kRows && stone::GravityRow(g.m.well, row); ++look) {
                any = true;
                SyncWell();
                TinyWait(0.05);
            }
        }
        if (!any) break;
    }
    if (chain == 0) return;
    ShowChain(chain);
    const bool rose = stone::BookChain(g.m, chain);
    TinyScoreShow(g.hud, g.m.score);
    if (rose) {
        ShowLevel();
        RestartFallTimer();
    }
}

void LandAndGoOn() {
    CommonSoundPlay(15, 1);
    stone::Land(g.m);
    PlaceColumn();
    SyncWell();
    ClearPassShown();
    const bool enters = stone::NextColumn(g.m);
    PlaceColumn();
    g.command = enters ? stone::kNone : stone::kGameOver;
    RestartFallTimer();
}

void CarryOut() {
    switch (g.command) {
    case stone::kLeft:
    case stone::kRight:
        if (stone::MoveSideways(g.m, g.command == stone::kLeft ? -1 : 1)) PlaceColumn();
        g.command = stone::kNone;
        break;
    case stone::kDown:
        FallStep();
        RestartFallTimer();
        if (g.command != stone::kLand) g.command = stone::kNone;
        break;
    case stone::kDrop:
        FallStep();
        RestartFallTimer();
        break;
    case stone::kCycle:
        stone::Cycle(g.m);
        PlaceColumn();
        g.command = stone::kNone;
        break;
    case stone::kLand:
        LandAndGoOn();
        break;
    case stone::kGameOver:
        g.end = true;
        break;
    default:
        break;
    }
}

void ReadInput() {
    if (MouseMoved()) g.mouseColumn = std::clamp((MouseGetX() - ls::kWell.x) / ls::kStoneWidth, 0, 7);
    if (g.mouseColumn == g.m.x) g.mouseColumn = -1;
    const bool busy = g.command == stone::kDrop || g.command == stone::kLand || g.command == stone::kGameOver;
    const int x = MouseGetX(), y = MouseGetY();
    const bool left = KeyDown(75), right = KeyDown(77), enter = KeyPressed(28), down = KeyDown(80), space = KeyDown(57);
    const bool rightClick = MouseRButtonDown(1) | MouseRButtonDblClk();
    const bool leftClick = MouseLButtonDown(1) | MouseLButtonDblClk();
    if (busy) return;
    if (left || right) g.mouseColumn = -1;
    if (left || (g.mouseColumn >= 0 && g.mouseColumn < g.m.x)) {
        g.command = stone::kLeft;
    } else if (right || (g.mouseColumn >= 0 && g.mouseColumn > g.m.x)) {
        g.command = stone::kRight;
    }
    if (enter || rightClick) {
        g.command = stone::kDrop;
        CommonSoundPlay(2, 1);
    } else if (down) {
        g.command = stone::kDown;
    }
    if (space) g.command = stone::kCycle;
    if (leftClick) {
        if (TinyButtonHit(g.hud.exitButton, x, y)) {
            g.end = true;
        } else if (TinyButtonHit(g.hud.pauseButton, x, y)) {
            TinyPause(g.hud.group, ls::kPausePanel, 1023, g.hud.timer);
        } else if (g.command != stone::kDrop) {
            g.command = stone::kCycle;
        }
    }
}

} // namespace

const stone::Model &StoneGameModel() { return g.m; }
int StoneGameCommand() { return g.command; }

void StoneGameRun() {
    StoneGameInit();
    bool over = false;
    while (!g.end && !g_app.quit) {
        FrameStep();
        HideFadedSigns();
        if (TimerFired(g.hud.timer) && g.m.falling && g.command != stone::kLand && g.command != stone::kGameOver)
            FallStep();
        CarryOut();
        over = g.command == stone::kGameOver;
        if (g.end) break;
        ReadInput();
    }
    g_tinyStatus.over = over;
    if (over && !g_app.quit) TitleZoomShow();
    const int score = g.m.score;
    StoneGameFree();
    TinyBestKeep(score, g_settings.bestStone);
}
