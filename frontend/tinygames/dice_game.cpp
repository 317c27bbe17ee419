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
constexpr int kMaxObstacles = 9;

struct DiceGame {
    int sounds;
    int score, timeLeft;
    bool end;
    dice::Board board;
    int die, ghost;
    int obstacle[kMaxObstacles];
    const uint8_t *mask;
    uint8_t emptyMask[lp::kMaskWidth * lp::kMaskHeight];
    TinyHud hud;
};

DiceGame g;

int SpriteX(dice::Cell c) { return dice::CellX(c) + lp::kSpriteDx; }
int SpriteY(dice::Cell c) { return dice::CellY(c) + lp::kSpriteDy; }

void PlaceDie() {
    ActionSetAction(g.die, g.hud.group, dice::kDieStates[g.board.state].still);
    ActionSetXY(g.die, SpriteX(g.board.die), SpriteY(g.board.die));
    ActionPriority(g.die, dice::CellPriority(g.board.die) + 5);
}

void DiceGameInit() {
    g = DiceGame{};
    TinyScreenOpen(g.hud, kMusic, lp::kFile);
    g.sounds = SoundLoadArchive((g_app.gameDirectory + lp::kSoundFile).c_str());
    TinyHudStart(g.hud, {lp::kStage, "0", lp::kPause, lp::kExit, lp::kTimeBar, lp::kScore, lp::kBest},
                 g_settings.bestDice);
    g.board.die = {0, 0};
    g.board.state = 1;
    g.die = ActionUse();
    ActionActive(g.die, SpriteX(g.board.die), SpriteY(g.board.die), g.hud.group, dice::kDieStates[1].still, 0,
                 dice::CellPriority(g.board.die) + 5, kEndHold, 1.0, 0);
    g.ghost = ActionUse();
    const dice::Cell centre{3, 3};
    ActionActive(g.ghost, SpriteX(centre), SpriteY(centre), g.hud.group, dice::kDieStates[1].still, 0,
                 dice::CellPriority(centre), kEndHold, 1.0, 0);
    ActionOtherFlag(g.ghost, 9);
    ActionHyaline(g.ghost, 128);
    const Image *mask = ActionGroupImage(g.hud.group, lp::kClickMask, 0);
    if (mask->kind == kImageIndexed && mask->width == lp::kMaskWidth && mask->height == lp::kMaskHeight) {
        g.mask = mask->Bytes8();
    } else {
        std::fprintf(stderr, "dice: the click mask is not a %d x %d 8-bit picture; it is not used\n", lp::kMaskWidth,
                     lp::kMaskHeight);
        g.mask = g.emptyMask;
    }
    for (int &o : g.obstacle)
        o = -1;
    TinyFadeIn();
}

void DiceGameFree() {
    ActionFree(g.die);
    ActionFree(g.ghost);
    TinyScreenClose(g.hud);
}

void DiceGameStage(int stage) {
    g_tinyStatus.game = 2;
    g_tinyStatus.level = stage;
    g_tinyStatus.timeLeft = dice::kTimeFull;
    dice::StageSetUp(g.board, stage);
    const dice::Stage &st = dice::kStageTable[stage];
    for (int i = 0; i < st.obstacleCount; ++i) {
        g.obstacle[i] = ActionUse();
        const dice::Cell c = st.obstacle[i];
        ActionActive(g.obstacle[i], SpriteX(c), SpriteY(c), g.hud.group, lp::kPlainDie, 0, dice::CellPriority(c) + 5,
                     kEndHold, 1.0, 0);
        ActionOtherFlag(g.obstacle[i], 9);
        ActionHyaline(g.obstacle[i], 196);
    }
    ActionSetXY(g.ghost, SpriteX(st.target), SpriteY(st.target));
    ActionPriority(g.ghost, dice::CellPriority(st.target));
    PlaceDie();
    TinyTimeBarFull(g.hud);
    g.timeLeft = dice::kTimeFull;
    DisplayPrintf(g.hud.levelDisplay, "%d", stage + 1);
    TinyLevelStart();
    TinyTimerStart(g.hud.timer, 0.5);
    MusicPlay(g.hud.music, 1);
}

// Rolls the die one cell with its animation; the board follows the model.
void DiceGameRoll(int direction) {
    const dice::Cell from = g.board.die;
    const int state = g.board.state;
    dice::Board probe = g.board;
    if (direction < 0 || dice::Roll(probe, direction) == dice::kBlocked) return;
    const int roll = dice::kDieStates[state].roll[direction];
    ActionChangeAction(g.die, g.hud.group, roll);
    ActionPriority(g.die, (dice::CellPriority(from) > dice::CellPriority(probe.die) ? dice::CellPriority(from)
                                                                                    : dice::CellPriority(probe.die)) +
                              5);
    // The roll ends when its script hands over to the still picture; two seconds at most.
    for (int ticks = 0; ActionGetNo(g.die) == roll && ticks < 60 && !g_app.quit;)
        ticks += FrameStep();
    const dice::RollResult r = dice::Roll(g.board, direction);
    PlaceDie();
    SoundPlay(g.sounds + lp::kRollSound, 0);
    if (r == dice::kWrongState) SoundPlay(g.sounds + lp::kWrongSound, 0);
}

// Plays a stage until it is solved, the time runs out or the game ends.
void PlayStage() {
    while (!g.end && !g_app.quit && g.timeLeft > 0 && !g.board.solved) {
        FrameStep();
        // A second quick click on the same place arrives as a double click: a press all the same.
        if (MouseLButtonDown(1) | MouseLButtonDblClk()) {
            const int x = MouseGetX(), y = MouseGetY();
            if (TinyButtonHit(g.hud.pauseButton, x, y)) TinyPause(g.hud.group, lp::kPausePanel, 32736, g.hud.timer);
            if (TinyButtonHit(g.hud.exitButton, x, y)) g.end = true;
            if (!g.end) DiceGameRoll(dice::TowardDirection(g.board, dice::HitCell(g.mask, x, y)));
        }
        for (int key : {72, 80, 75, 77}) {
            if (KeyDown(key)) {
                DiceGameRoll(dice::KeyDirection(g.board, key));
                break;
            }
        }
        if (TimerFired(g.hud.timer)) {
            g_tinyStatus.timeLeft = --g.timeLeft;
            TinyTimeBarTick(g.hud);
        }
    }
    TimerPause(g.hud.timer);
}

void DiceGameStageEnd(int stage) {
    if (!g.end && !g_app.quit) {
        SoundStop(g.hud.music);
        if (g.board.solved) {
            TinyLevelClearShow(g.hud, g.score, g.timeLeft, dice::PointsPerUnit(stage));
        } else {
            TinyGameEndShow();
        }
        MusicPlay(g.hud.music, 1);
    }
    for (int &o : g.obstacle) {
        if (o >= 0) ActionFree(o);
        o = -1;
    }
}

} // namespace

const dice::Board &DiceGameBoard() { return g.board; }

void DiceGameRun() {
    DiceGameInit();
    int stage = 0;
    bool allNine = false;
    while (!g.end && !g_app.quit) {
        DiceGameStage(stage);
        PlayStage();
        const bool solved = g.board.solved;
        DiceGameStageEnd(stage);
        if (solved && !g.end && !g_app.quit && ++stage == dice::kStages) {
            allNine = true;
            break;
        }
    }
    g_tinyStatus.over = allNine;
    if (allNine && !g_app.quit) TitleZoomShow();
    const int score = g.score;
    DiceGameFree();
    TinyBestKeep(score, g_settings.bestDice);
}
