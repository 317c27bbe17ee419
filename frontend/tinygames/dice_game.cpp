/*
 * Runs the dice game. DiceGameRun opens the screen once through DiceGameInit, then goes stage by
 * stage: DiceGameStage lays out the model board and the sprites, PlayStage polls the mouse, the
 * keys and the timer, and DiceGameStageEnd shows the clear or time-out banner and frees the
 * obstacle sprites. All state lives in the file-wide s_dice, which init resets. The dice model
 * decides every move, and the sprites are set again from it after each roll. A time-out replays
 * the same stage from a fresh random start, and clearing the ninth stage ends with the zoom title.
 */
#include "frontend/tinygames/dice_game.h"

#include <cstdio>

#include "engine/action.h"
#include "engine/action_group.h"
#include "engine/common_sound.h"
#include "engine/display.h"
#include "engine/frame_step.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/memory_arena.h"
#include "engine/sound_manager.h"
#include "engine/timer.h"
#include "frontend/common_assets.h"
#include "frontend/screen_kit.h"
#include "frontend/settings.h"
#include "frontend/tinygames/dice_model.h"
#include "frontend/tinygames/tiny_banners.h"
#include "frontend/tinygames/tiny_game_common.h"

namespace lp = layout::pomu;

namespace {

constexpr char kMusic[] = "music\\dice.wav";
// Matches the nine obstacle slots of a dice::Stage.
constexpr int kMaxObstacles = 9;

struct DiceGame {
    int sounds;
    int score, timeLeft;
    bool end;
    dice::Board board;
    // Sprite handles for the rolling die and for the faint copy that marks the target.
    int die, ghost;
    // Obstacle sprite handles, -1 in a free slot, so that DiceGameStageEnd frees only the slots
    // taken.
    int obstacle[kMaxObstacles];
    const uint8_t *mask;
    // Every byte is 0 after the reset in DiceGameInit, so with this mask a click falls on the
    // first box that holds it.
    uint8_t emptyMask[lp::kMaskWidth * lp::kMaskHeight];
    TinyHud hud;
};

DiceGame s_dice;

int SpriteX(dice::Cell c) { return dice::CellX(c) + lp::kSpriteDx; }
int SpriteY(dice::Cell c) { return dice::CellY(c) + lp::kSpriteDy; }

// Snaps the die sprite to the model: the still picture of board.state at board.die. The +5 lifts
// it above the ghost, which stands on the same cell priority without it.
void PlaceDie() {
    ActionSetAction(s_dice.die, s_dice.hud.group, dice::kDieStates[s_dice.board.state].still);
    ActionSetXY(s_dice.die, SpriteX(s_dice.board.die), SpriteY(s_dice.board.die));
    ActionPriority(s_dice.die, dice::CellPriority(s_dice.board.die) + 5);
}

void DiceGameInit() {
    s_dice = DiceGame{};
    TinyScreenOpen(s_dice.hud, kMusic, lp::kFile);
    // The archive's base index; the roll and wrong sounds are offsets added to it.
    s_dice.sounds = SoundLoadArchive((g_app.gameDirectory + lp::kSoundFile).c_str());
    TinyHudStart(s_dice.hud, {lp::kStage, "0", lp::kPause, lp::kExit, lp::kTimeBar, lp::kScore, lp::kBest},
                 g_settings.bestDice);
    // Only for the first sprite; DiceGameStage replaces this position and state through
    // StageSetUp.
    s_dice.board.die = {0, 0};
    s_dice.board.state = 1;
    s_dice.die = ActionUse();
    ActionActive(s_dice.die, SpriteX(s_dice.board.die), SpriteY(s_dice.board.die), s_dice.hud.group,
                 dice::kDieStates[1].still, 0, dice::CellPriority(s_dice.board.die) + 5, kEndHold, 1.0, 0);
    s_dice.ghost = ActionUse();
    // The ghost waits at the centre until DiceGameStage moves it onto the stage's target.
    const dice::Cell centre{3, 3};
    ActionActive(s_dice.ghost, SpriteX(centre), SpriteY(centre), s_dice.hud.group, dice::kDieStates[1].still, 0,
                 dice::CellPriority(centre), kEndHold, 1.0, 0);
    ActionOtherFlag(s_dice.ghost, 9);
    ActionHyaline(s_dice.ghost, 128);
    const Image *mask = ActionGroupImage(s_dice.hud.group, lp::kClickMask, 0);
    // Only an 8-bit picture of exactly the mask size is read as bytes by HitCell.
    if (mask->kind == kImageIndexed && mask->width == lp::kMaskWidth && mask->height == lp::kMaskHeight) {
        s_dice.mask = mask->Bytes8();
    } else {
        std::fprintf(stderr, "dice: the click mask is not a %d x %d 8-bit picture; it is not used\n", lp::kMaskWidth,
                     lp::kMaskHeight);
        s_dice.mask = s_dice.emptyMask;
    }
    // -1 marks every obstacle slot as free before the first stage.
    for (int &o : s_dice.obstacle)
        o = -1;
    TinyFadeIn();
}

void DiceGameFree() {
    // Obstacle sprites are already freed at each stage end, so only the die and the ghost remain
    // here.
    ActionFree(s_dice.die);
    ActionFree(s_dice.ghost);
    TinyScreenClose(s_dice.hud);
}

void DiceGameStage(int stage) {
    g_tinyStatus.game = 2;
    g_tinyStatus.level = stage;
    g_tinyStatus.timeLeft = dice::kTimeFull;
    // The set-up walk is random, so a replayed stage starts the die somewhere new.
    dice::StageSetUp(s_dice.board, stage);
    const dice::Stage &st = dice::kStageTable[stage];
    for (int i = 0; i < st.obstacleCount; ++i) {
        s_dice.obstacle[i] = ActionUse();
        const dice::Cell c = st.obstacle[i];
        ActionActive(s_dice.obstacle[i], SpriteX(c), SpriteY(c), s_dice.hud.group, lp::kPlainDie, 0,
                     dice::CellPriority(c) + 5, kEndHold, 1.0, 0);
        ActionOtherFlag(s_dice.obstacle[i], 9);
        ActionHyaline(s_dice.obstacle[i], 196);
    }
    // The ghost shows the target cell without the +5 that the die and the obstacles get.
    ActionSetXY(s_dice.ghost, SpriteX(st.target), SpriteY(st.target));
    ActionPriority(s_dice.ghost, dice::CellPriority(st.target));
    PlaceDie();
    TinyTimeBarFull(s_dice.hud);
    s_dice.timeLeft = dice::kTimeFull;
    DisplayPrintf(s_dice.hud.levelDisplay, "%d", stage + 1);
    TinyLevelStart();
    // Each firing takes one unit off the kTimeFull 112 in PlayStage.
    TinyTimerStart(s_dice.hud.timer, 0.5);
    MusicPlay(s_dice.hud.music, 1);
}

// Rolls the die one cell with its animation; the board follows the model.
void DiceGameRoll(int direction) {
    const dice::Cell from = s_dice.board.die;
    const int state = s_dice.board.state;
    // Rolls a copy first, so that a blocked roll plays no animation and leaves the board as it
    // was.
    dice::Board probe = s_dice.board;
    if (direction < 0 || dice::Roll(probe, direction) == dice::kBlocked) return;
    // The roll animation is picked by the state before the roll.
    const int roll = dice::kDieStates[state].roll[direction];
    ActionChangeAction(s_dice.die, s_dice.hud.group, roll);
    // During the roll the die takes the higher priority of the two cells, plus 5, so it draws over
    // whichever cell is in front.
    ActionPriority(s_dice.die,
                   (dice::CellPriority(from) > dice::CellPriority(probe.die) ? dice::CellPriority(from)
                                                                             : dice::CellPriority(probe.die)) +
                       5);
    // The roll ends when its script hands over to the still picture; two seconds at most.
    for (int ticks = 0; ActionGetNo(s_dice.die) == roll && ticks < 60 && !g_app.quit;)
        ticks += FrameStep();
    // The real roll comes after the animation and gives the same move as the probe.
    const dice::RollResult r = dice::Roll(s_dice.board, direction);
    PlaceDie();
    SoundPlay(s_dice.sounds + lp::kRollSound, 0);
    // Landing on the target in a state other than 1 adds the wrong sound to the roll sound.
    if (r == dice::kWrongState) SoundPlay(s_dice.sounds + lp::kWrongSound, 0);
}

// Plays a stage until it is solved, the time runs out or the game ends.
void PlayStage() {
    while (!s_dice.end && !g_app.quit && s_dice.timeLeft > 0 && !s_dice.board.solved) {
        FrameStep();
        // A second quick click on the same place arrives as a double click: a press all the same.
        if (MouseLButtonDown(1) | MouseLButtonDblClk()) {
            const int x = MouseGetX(), y = MouseGetY();
            if (TinyButtonHit(s_dice.hud.pauseButton, x, y))
                TinyPause(s_dice.hud.group, lp::kPausePanel, 32736, s_dice.hud.timer);
            if (TinyButtonHit(s_dice.hud.exitButton, x, y)) s_dice.end = true;
            // Any click other than exit goes on to the board. HitCell picks a cell, and
            // TowardDirection gives -1 for a cell outside the die's row and column, which
            // DiceGameRoll ignores.
            if (!s_dice.end) DiceGameRoll(dice::TowardDirection(s_dice.board, dice::HitCell(s_dice.mask, x, y)));
        }
        // The keys up, down, left and right; the break allows at most one roll per frame.
        for (int key : {72, 80, 75, 77}) {
            if (KeyDown(key)) {
                DiceGameRoll(dice::KeyDirection(s_dice.board, key));
                break;
            }
        }
        // Each firing takes one unit off the time, and the loop ends when it reaches 0.
        if (TimerFired(s_dice.hud.timer)) {
            g_tinyStatus.timeLeft = --s_dice.timeLeft;
            TinyTimeBarTick(s_dice.hud);
        }
    }
    // Keeps the clock from running during the banners.
    TimerPause(s_dice.hud.timer);
}

void DiceGameStageEnd(int stage) {
    // Banners only for a stage that ended by a solve or a time-out; exit and quit skip them.
    if (!s_dice.end && !g_app.quit) {
        SoundStop(s_dice.hud.music);
        if (s_dice.board.solved) {
            // PointsPerUnit is (stage + 1) cubed: 27 per unit of time on the third stage (stage
            // 2).
            TinyLevelClearShow(s_dice.hud, s_dice.score, s_dice.timeLeft, dice::PointsPerUnit(stage));
        } else {
            TinyGameEndShow();
        }
        MusicPlay(s_dice.hud.music, 1);
    }
    // Runs on every ending, exit included, so no obstacle sprite outlives its stage.
    for (int &o : s_dice.obstacle) {
        if (o >= 0) ActionFree(o);
        o = -1;
    }
}

} // namespace

const dice::Board &DiceGameBoard() { return s_dice.board; }

void DiceGameRun() {
    DiceGameInit();
    int stage = 0;
    bool allNine = false;
    while (!s_dice.end && !g_app.quit) {
        DiceGameStage(stage);
        PlayStage();
        // Read here, before the banners run.
        const bool solved = s_dice.board.solved;
        DiceGameStageEnd(stage);
        // The stage advances only on a solve; reaching dice::kStages (9) ends the run as all nine
        // cleared.
        if (solved && !s_dice.end && !g_app.quit && ++stage == dice::kStages) {
            allNine = true;
            break;
        }
    }
    g_tinyStatus.over = allNine;
    if (allNine && !g_app.quit) TitleZoomShow();
    // Taken before DiceGameFree closes the screen, then kept as the best score if it beats it.
    const int score = s_dice.score;
    DiceGameFree();
    TinyBestKeep(score, g_settings.bestDice);
}
