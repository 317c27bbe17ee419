/*
 * Runs the stone game's screen over the rules in stone::Model. StoneGameRun opens everything, then
 * each frame steps the engine, lets the fall timer move the column down, carries out the pending
 * command and reads keys and mouse into the next one. The single `command` field links the three:
 * ReadInput writes it, CarryOut acts on it and usually sets it back to kNone, and FallStep turns
 * it into kLand when the column can fall no further. SyncWell keeps one display per stone in the
 * well, while PlaceColumn moves the three falling displays and updates the three preview displays.
 * A landing shows the clear pass with pauses, books the chain, and then brings in the next column
 * or ends the game.
 */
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
// The game's own layers under the shared ones: the stones in the well, each row over the row above it;
// the falling column and the next column, their lower stones over the upper ones; and the chain's burst
// just under its sign (a shared panel layer).
constexpr int CellLayer(int row) { return (16 - row) * 10; }
// CellLayer runs from 160 for row 0 down to 10 for row 15, all below kColumnLayer (1000) and the
// 999 and 998 of the lower column stones.
constexpr int kColumnLayer = 1000, kChainBurstLayer = kTinyPanelLayer - 10;

struct StoneGame {
    bool end;
    int set; // the stone set's action
    const Palette *palette;
    // The rules' state; every display below is derived from it.
    stone::Model m;
    // The pending stone::Command, carried from frame to frame until CarryOut finishes it.
    int command;
    int cell[stone::kRows][stone::kColumns]; // displays, -1 for an empty cell
    // Index 0 is the top stone, matching Model::column and Model::next.
    int columnDisplay[3], nextDisplay[3];

    int chainSign, chainBurst;
    int mouseColumn; // -1 when the mouse gives no target
    TinyHud hud;
};

// Reset with StoneGame{} at each start, so nothing carries over between games.
StoneGame s_stone;

// `kind` here is 0-based; the well stores kind + 1, so SyncWell passes kind - 1.
const Image *StoneImage(int kind) { return ActionGroupImage(s_stone.hud.group, s_stone.set, kind); }

// For example, column 2 lies at kWell.x + 2 * kStoneWidth, and row 5 likewise at kWell.y + 5 *
// kStoneHeight.
int CellX(int column) { return ls::kWell.x + column * ls::kStoneWidth; }
int CellY(int row) { return ls::kWell.y + row * ls::kStoneHeight; }

// The well's displays follow the model: a display for every stone, none for an empty cell.
void SyncWell() {
    for (int r = 0; r < stone::kRows; ++r) {
        for (int c = 0; c < stone::kColumns; ++c) {
            const int kind = s_stone.m.well[r][c];
            int &d = s_stone.cell[r][c];
            if (kind == 0) {
                if (d >= 0) DisplayFree(d);
                d = -1;
            } else if (d < 0) {
                // A newly filled cell gets a fresh display at the cell's fixed place.
                d = DisplayUse();
                DisplayActive(d, CellX(c), CellY(r), StoneImage(kind - 1), kStoneFlags, CellLayer(r), s_stone.palette,
                              1.0, 0);
            } else {
                // A display belongs to a cell, not to a stone, so when gravity moves a stone into
                // an occupied cell only the image changes, and the flags are set back to
                // kStoneFlags.
                DisplayImage(d, StoneImage(kind - 1));
                DisplayFlag(d, kStoneFlags);
            }
        }
    }
}

void PlaceColumn() {
    // The column's kinds are 0-based already, so no - 1 here. The falling stones are moved and
    // shown only while the model is falling; the preview keeps the place set in StoneGameInit.
    for (int i = 0; i < 3; ++i) {
        DisplayImage(s_stone.columnDisplay[i], StoneImage(s_stone.m.column[i]));
        DisplaySetXY(s_stone.columnDisplay[i], CellX(s_stone.m.x), CellY(s_stone.m.y + i));
        DisplayShow(s_stone.columnDisplay[i], s_stone.m.falling);
        DisplayImage(s_stone.nextDisplay[i], StoneImage(s_stone.m.next[i]));
    }
}

void ShowLevel() {
    g_tinyStatus.level = s_stone.m.level;
    DisplayPrintf(s_stone.hud.levelDisplay, "%d", stone::LevelShown(s_stone.m.level));
}

// For example, level 3 gives a 0.7-second period. It is restarted after each step and each level
// rise, so the new speed applies at once.
void RestartFallTimer() { TimerSet(s_stone.hud.timer, stone::kFallPeriod[s_stone.m.level], nullptr); }

// One fall step: down a row, or the landing when the row below is taken.
void FallStep() {
    // Blocked: nothing moves here, and CarryOut performs the landing when it next sees kLand.
    if (!stone::CanFall(s_stone.m)) {
        s_stone.command = stone::kLand;
        return;
    }
    ++s_stone.m.y;
    PlaceColumn();
}

void StoneGameInit() {
    // Must come before the filling of `cell` below, because zeroing leaves 0, which would read as
    // a valid display.
    s_stone = StoneGame{};
    TinyScreenOpen(s_stone.hud, kMusic, ls::kFile);
    MusicPlay(s_stone.hud.music, 1);
    s_stone.palette = ActionGroupPalette(s_stone.hud.group, 0);
    // The stone picture set is chosen at random among kStoneSets sets of the game's action group.
    s_stone.set = ls::kFirstStoneSet + Random() % ls::kStoneSets;
    stone::ModelStart(s_stone.m);
    s_stone.command = stone::kNone;
    s_stone.mouseColumn = -1;
    // A time bar place of {-1, -1} makes TinyHudStart skip the time bar; this game has none.
    TinyHudStart(s_stone.hud, {ls::kLevel, "1", ls::kPause, ls::kExit, {-1, -1}, ls::kScore, ls::kBest},
                 g_settings.bestStone);
    RestartFallTimer();
    // The chain sign and its burst are started once and kept hidden until ShowChain.
    s_stone.chainSign = ActionUse();
    ActionActive(s_stone.chainSign, ls::kChainPlace.x, ls::kChainPlace.y, s_stone.hud.group, ls::kChainSign, 0,
                 kTinyPanelLayer, kEndHold, 1.0, 0);
    ActionShow(s_stone.chainSign, 0);
    s_stone.chainBurst = ActionUse();
    ActionActive(s_stone.chainBurst, ls::kChainPlace.x, ls::kChainPlace.y, s_stone.hud.group, ls::kChainBurst, 0,
                 kChainBurstLayer, kEndHold, 1.0, 0);
    ActionShow(s_stone.chainBurst, 0);
    // -1 marks "no display" for SyncWell and StoneGameFree.
    for (auto &row : s_stone.cell)
        std::fill(std::begin(row), std::end(row), -1);
    for (int i = 0; i < 3; ++i) {
        s_stone.columnDisplay[i] = DisplayUse();
        DisplayActive(s_stone.columnDisplay[i], 0, 0, StoneImage(0), kStoneFlags, kColumnLayer - i, s_stone.palette,
                      1.0, 0);
        s_stone.nextDisplay[i] = DisplayUse();
        DisplayActive(s_stone.nextDisplay[i], ls::kNext.x, ls::kNext.y + ls::kStoneHeight * i, StoneImage(0),
                      kStoneFlags, kColumnLayer - i, s_stone.palette, 1.0, 0);
    }
    // Gives the column and preview displays their real kinds and places, replacing the kind-0
    // placeholders used above.
    PlaceColumn();
    g_tinyStatus.game = 0;
    TinyFadeIn();
}

void StoneGameFree() {
    // Every display and action is released before TinyScreenClose frees the group and rolls back
    // memory.
    for (auto &row : s_stone.cell)
        for (int &d : row)
            if (d >= 0) DisplayFree(d), d = -1;
    for (int i = 0; i < 3; ++i) {
        DisplayFree(s_stone.columnDisplay[i]);
        DisplayFree(s_stone.nextDisplay[i]);
    }
    ActionFree(s_stone.chainSign);
    ActionFree(s_stone.chainBurst);
    TinyScreenClose(s_stone.hud);
}

// A chain sign that has faded out is hidden, so its script going on never shows it again.
void HideFadedSigns() {
    for (int a : {s_stone.chainSign, s_stone.chainBurst})
        if (g_actions[a].state == kActionActive && ActionGetFadeMode(a) == kFadeNone) ActionShow(a, 0);
}

void ShowChain(int c) {
    CommonSoundPlay(CommonSound::kClick, 1);
    // Chain 1 shows step 0; chains of 9 or longer all show step 8.
    const int picture = std::min(c, 9) - 1;
    ActionChangeStep(s_stone.chainSign, picture);
    for (int a : {s_stone.chainSign, s_stone.chainBurst}) {
        ActionShow(a, 1);
        ActionHyalineFade(a, kFadeOut, 256, 0, 6);
    }
}

// The clear pass as the player sees it: marked stones flash, vanish, and the stones above drop row by
// row; repeated while new threes form.
void ClearPassShown() {
    // The number of rounds that removed stones; it drives the sign, the score and the level.
    int chain = 0;
    stone::Marks marks;
    // The 128-round limit bounds the loop the same way stone::ClearPass is bounded.
    for (int round = 0; round <= stone::kRows * stone::kColumns && !g_app.quit; ++round) {
        if (stone::MarkClears(s_stone.m.well, marks) == 0) break;
        for (int r = 0; r < stone::kRows; ++r)
            for (int c = 0; c < stone::kColumns; ++c)
                if (marks[r][c] && s_stone.cell[r][c] >= 0) {
                    // Marked stones that still have a display get flags 9 and hyaline 128 for the
                    // 0.3-second flash, before any stone is removed.
                    DisplayFlag(s_stone.cell[r][c], 9);
                    DisplayHyaline(s_stone.cell[r][c], 128);
                }
        TinyWait(0.3);
        stone::RemoveMarked(s_stone.m.well, marks);
        ++chain;
        SyncWell();
        bool any = false;
        // The same bottom-up order as stone::Gravity, but with SyncWell and a 0.05-second wait
        // after each step, so the stones are seen dropping one row at a time.
        for (int row = stone::kRows - 1; row >= 1 && !g_app.quit; --row) {
            for (int look = 0; look < stone::kRows && stone::GravityRow(s_stone.m.well, row); ++look) {
                any = true;
                SyncWell();
                TinyWait(0.05);
            }
        }
        // With nothing fallen, the remaining stones are as before, and any three among them was
        // already marked, so no new three can form.
        if (!any) break;
    }
    if (chain == 0) return;
    ShowChain(chain);
    // For example, chain 2 adds 8 * 255 = 2040 points. A rise updates the level shown and speeds
    // up the timer.
    const bool rose = stone::BookChain(s_stone.m, chain);
    TinyScoreShow(s_stone.hud, s_stone.m.score);
    if (rose) {
        ShowLevel();
        RestartFallTimer();
    }
}

void LandAndGoOn() {
    CommonSoundPlay(CommonSound::kClack, 1);
    // Land clears `falling`, so PlaceColumn hides the falling displays while SyncWell shows the
    // same stones as well displays.
    stone::Land(s_stone.m);
    PlaceColumn();
    SyncWell();
    ClearPassShown();
    const bool enters = stone::NextColumn(s_stone.m);
    PlaceColumn();
    // Game over takes effect at the next CarryOut, which sets `end`.
    s_stone.command = enters ? stone::kNone : stone::kGameOver;
    RestartFallTimer();
}

void CarryOut() {
    switch (s_stone.command) {
    case stone::kLeft:
    case stone::kRight:
        if (stone::MoveSideways(s_stone.m, s_stone.command == stone::kLeft ? -1 : 1)) PlaceColumn();
        s_stone.command = stone::kNone;
        break;
    case stone::kDown:
        // A manual step restarts the timer, so it replaces the timed step instead of adding to it.
        // The command goes back to kNone unless FallStep changed it to kLand.
        FallStep();
        RestartFallTimer();
        if (s_stone.command != stone::kLand) s_stone.command = stone::kNone;
        break;
    case stone::kDrop:
        // The command stays kDrop, so the column falls one row per frame until FallStep sets
        // kLand.
        FallStep();
        RestartFallTimer();
        break;
    case stone::kCycle:
        stone::Cycle(s_stone.m);
        PlaceColumn();
        s_stone.command = stone::kNone;
        break;
    case stone::kLand:
        LandAndGoOn();
        break;
    case stone::kGameOver:
        s_stone.end = true;
        break;
    default:
        break;
    }
}

void ReadInput() {
    // A pointer left of the well clamps to column 0, one right of it to column 7.
    if (MouseMoved()) s_stone.mouseColumn = std::clamp((MouseGetX() - ls::kWell.x) / ls::kStoneWidth, 0, 7);
    // Runs every frame, so the target is forgotten as soon as the column arrives.
    if (s_stone.mouseColumn == s_stone.m.x) s_stone.mouseColumn = -1;
    const bool busy =
        s_stone.command == stone::kDrop || s_stone.command == stone::kLand || s_stone.command == stone::kGameOver;
    const int x = MouseGetX(), y = MouseGetY();
    const bool left = KeyDown(75), right = KeyDown(77), enter = KeyPressed(28), down = KeyDown(80), space = KeyDown(57);
    // Bitwise | calls both mouse functions every frame, even when the first is true.
    const bool rightClick = MouseRButtonDown(1) | MouseRButtonDblClk();
    const bool leftClick = MouseLButtonDown(1) | MouseLButtonDblClk();
    // During a drop, a landing or game over no command is changed; the inputs above have already
    // been read.
    if (busy) return;
    if (left || right) s_stone.mouseColumn = -1;
    // Later assignments win: a drop or a down step replaces a sideways move made this frame, and
    // space replaces even a drop.
    if (left || (s_stone.mouseColumn >= 0 && s_stone.mouseColumn < s_stone.m.x)) {
        s_stone.command = stone::kLeft;
    } else if (right || (s_stone.mouseColumn >= 0 && s_stone.mouseColumn > s_stone.m.x)) {
        s_stone.command = stone::kRight;
    }
    if (enter || rightClick) {
        s_stone.command = stone::kDrop;
        CommonSoundPlay(CommonSound::kPop, 1);
    } else if (down) {
        s_stone.command = stone::kDown;
    }
    if (space) s_stone.command = stone::kCycle;
    // A left click hits exit, then pause, and only otherwise cycles the column, and it does not
    // cycle when a drop was chosen this frame.
    if (leftClick) {
        if (TinyButtonHit(s_stone.hud.exitButton, x, y)) {
            s_stone.end = true;
        } else if (TinyButtonHit(s_stone.hud.pauseButton, x, y)) {
            // Blocks until a click and pauses the fall timer meanwhile.
            TinyPause(s_stone.hud.group, ls::kPausePanel, 1023, s_stone.hud.timer);
        } else if (s_stone.command != stone::kDrop) {
            s_stone.command = stone::kCycle;
        }
    }
}

} // namespace

const stone::Model &StoneGameModel() { return s_stone.m; }
int StoneGameCommand() { return s_stone.command; }

void StoneGameRun() {
    StoneGameInit();
    bool over = false;
    while (!s_stone.end && !g_app.quit) {
        FrameStep();
        HideFadedSigns();
        // The timer moves the column only while it falls and no landing or game over is pending. A
        // kLand set here is carried out by CarryOut in the same frame.
        if (TimerFired(s_stone.hud.timer) && s_stone.m.falling && s_stone.command != stone::kLand &&
            s_stone.command != stone::kGameOver)
            FallStep();
        CarryOut();
        // Kept each frame, because leaving with the exit button sets `end` without game over, and
        // then the title zoom is not shown.
        over = s_stone.command == stone::kGameOver;
        if (s_stone.end) break;
        ReadInput();
    }
    g_tinyStatus.over = over;
    if (over && !g_app.quit) TitleZoomShow();
    // The score is taken before the screen is freed; TinyBestKeep saves the settings only when the
    // best is beaten.
    const int score = s_stone.m.score;
    StoneGameFree();
    TinyBestKeep(score, g_settings.bestStone);
}
