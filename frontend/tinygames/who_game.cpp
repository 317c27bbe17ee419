#include "frontend/tinygames/who_game.h"

#include "engine/action.h"
#include "engine/action_group.h"
#include "engine/common_sound.h"
#include "engine/display.h"
#include "engine/fade.h"
#include "engine/frame_step.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/memory_arena.h"
#include "engine/sound_manager.h"
#include "engine/tile_image.h"
#include "engine/timer.h"
#include "frontend/screen_kit.h"
#include "frontend/settings.h"
#include "frontend/tinygames/tiny_banners.h"
#include "frontend/tinygames/tiny_game_common.h"
#include "frontend/tinygames/who_model.h"
#include "mahjong/core/hand_ops.h"
#include "mahjong/core/play_state.h"

namespace lw = layout::who;

namespace {

constexpr char kMusic[] = "music\\dice.wav";
constexpr int kHandMax = 17;

struct WhoGame {
    bool leave;
    int waitDisplay, ok;
    int score, timeLeft;
    const Palette *tilePalette;
    int handDisplay[kHandMax], handImage[kHandMax];
    int candidateDisplay[who::kKindsInSuit], candidateImage[who::kKindsInSuit];
    int waitMarker[who::kKindsInSuit], answerMarker[who::kKindsInSuit];
    who::Deal deal;
    who::Marks marks;
    TinyHud hud;
};

WhoGame g;

int CandidateX(int k) { return lw::kCandidateX + lw::kCandidateStep * k; }

// The fan's lift: the middle of the hand stands a little higher, as a hand held up.
int FanLift(int i, int count) {
    const int d = 2 * i - (count - 1);
    return d * d * 6 / ((count - 1) * (count - 1) + 1);
}

int TileImage(int body, Tile t) {
    const int slot = MjImgUse();
    const Image *face = ActionGroupImage(g.hud.group, lw::kTileFaces, TileSuit(t) * 9 + TileRank(t));
    MjImgMake(slot, 1.0, ActionGroupImage(g.hud.group, lw::kTileBodies, body), face, lw::kFaceX, lw::kFaceY, 0, 0, 0);
    return slot;
}

void RuleChoice() {
    ScreenFreeze(1, 32, 10);
    const int panel = ActionUse();
    ActionActive(panel, lw::kChoicePanelPlace.x, lw::kChoicePanelPlace.y, g.hud.group, lw::kChoicePanel, 0, 900,
                 kEndHold, 1.0, 0);
    int choice[2];
    const layout::Point places[2] = {lw::kChoice13Place, lw::kChoice16Place};
    const int actions[2] = {lw::kChoice13, lw::kChoice16};
    for (int i = 0; i < 2; ++i) {
        choice[i] = ActionUse();
        ActionActive(choice[i], places[i].x, places[i].y, g.hud.group, actions[i], 0, 910, kEndHold, 1.0, 0);
        ActionShow(choice[i], 0);
    }
    bool chosen = false;
    while (!chosen && !g.leave && !g_app.quit) {
        FrameStep();
        if (!MouseLButtonDown(1)) continue;
        const int x = MouseGetX(), y = MouseGetY();
        for (int i = 0; i < 2 && !chosen; ++i) {
            if (ActionHitTestAny(choice[i], x, y)) {
                g_play.ruleSet = i;
                ActionShow(choice[i], 1);
                chosen = true;
            }
        }
        if (!chosen && TinyButtonHit(g.hud.exitButton, x, y)) g.leave = true;
    }
    if (chosen) TinyWait(0.2);
    ActionFree(panel);
    ActionFree(choice[0]);
    ActionFree(choice[1]);
    ScreenUnfreeze();
    DisplayFrame();
}

void WhoGameInit() {
    g = WhoGame{};
    TinyScreenOpen(g.hud, kMusic, lw::kFile);
    g.tilePalette = ActionGroupPalette(g.hud.group, 1);
    MjImgInit(g.tilePalette);
    TinyHudStart(g.hud, {lw::kLevel, "0", lw::kPause, lw::kExit, lw::kTimeBar, lw::kScore, lw::kBest},
                 g_settings.bestWho);
    g.waitDisplay = TinyNumberStart(lw::kWaitCount, "0");
    DisplayBlink(g.waitDisplay, 1, 10, 5);
    g.ok = ActionUse();
    ActionActive(g.ok, lw::kOk.x, lw::kOk.y, g.hud.group, lw::kOkButton, 0, 500, kEndHold, 1.0, 0);
    ActionShow(g.ok, 0);
    for (int k = 0; k < who::kKindsInSuit; ++k) {
        g.waitMarker[k] = ActionUse();
        ActionActive(g.waitMarker[k], lw::kMarkerX + lw::kCandidateStep * k, lw::kWaitMarkerY, g.hud.group,
                     lw::kWaitMarker, 0, 300, kEndHold, 1.0, 0);
        ActionShow(g.waitMarker[k], 0);
        g.answerMarker[k] = ActionUse();
        ActionActive(g.answerMarker[k], lw::kMarkerX + lw::kCandidateStep * k, lw::kAnswerY, g.hud.group,
                     lw::kRightMark, 0, 310, kEndHold, 1.0, 0);
        ActionShow(g.answerMarker[k], 0);
    }
    for (int &d : g.handDisplay)
        d = -1;
    for (int &d : g.candidateDisplay)
        d = -1;
    TinyFadeIn();
    RuleChoice();
}

void FreeRound() {
    for (int i = 0; i < kHandMax; ++i) {
        if (g.handDisplay[i] >= 0) {
            DisplayFree(g.handDisplay[i]);
            MjImgFree(g.handImage[i]);
        }
        g.handDisplay[i] = -1;
    }
    for (int k = 0; k < who::kKindsInSuit; ++k) {
        if (g.candidateDisplay[k] >= 0) {
            DisplayFree(g.candidateDisplay[k]);
            MjImgFree(g.candidateImage[k]);
        }
        g.candidateDisplay[k] = -1;
        ActionShow(g.waitMarker[k], 0);
        ActionShow(g.answerMarker[k], 0);
    }
}

void WhoGameFree() {
    FreeRound();
    for (int k = 0; k < who::kKindsInSuit; ++k) {
        ActionFree(g.waitMarker[k]);
        ActionFree(g.answerMarker[k]);
    }
    ActionFree(g.ok);
    DisplayFree(g.waitDisplay);
    TinyScreenClose(g.hud);
}

void Deal(int n, int suit) {
    g_tinyStatus.game = 3;
    g_tinyStatus.level = who::RoundNumber(n, suit) - 1;
    g_tinyStatus.timeLeft = who::kTimeFull;
    const int sets = who::SetsOfRuleSet(g_play.ruleSet);
    g.deal = who::DealHand(n, sets);
    who::MarksOffer(g.marks);
    Tile *hand = g_seats[0].hand;
    Tile slots[kHandMax];
    const int count = who::HandSlots(g.deal, suit, slots);
    for (int i = 0; i < kHandMax; ++i)
        hand[i] = slots[i];
    HandSort(hand, nullptr);
    const int x0 = sets == 5 ? lw::kFanX5 : lw::kFanX4;
    for (int i = 0; i < count; ++i) {
        g.handImage[i] = TileImage(i % lw::kBodies, hand[i]);
        g.handDisplay[i] = DisplayUse();
        DisplayActive(g.handDisplay[i], x0 + lw::kFanStep * i, lw::kFanY - 6 + FanLift(i, count),
                      g_mjImgs[g.handImage[i]].image, 0x01, 200 + i, g.tilePalette, 1.0, 0);
    }
    for (int k = 0; k < who::kKindsInSuit; ++k) {
        g.candidateImage[k] = TileImage(lw::kBodies / 2, MakeTile(suit, k));
        g.candidateDisplay[k] = DisplayUse();
        DisplayActive(g.candidateDisplay[k], CandidateX(k), lw::kCandidateY, g_mjImgs[g.candidateImage[k]].image, 9,
                      200, g.tilePalette, 1.0, 0);
        DisplayHyaline(g.candidateDisplay[k], 128);
    }
    TinyTimeBarFull(g.hud);
    g.timeLeft = who::kTimeFull;
    DisplayPrintf(g.hud.levelDisplay, "%d", who::RoundNumber(n, suit));
    DisplayPrintf(g.waitDisplay, "%d", n);
    TinyLevelStart();
    ActionShow(g.ok, 0);
    TinyTimerStart(g.hud.timer, 0.5);
    MusicPlay(g.hud.music, 1);
}

// The round until OK, the time runs out, leaving or quitting. True when OK ended it.
bool PlayRound(int n) {
    while (!g.leave && !g_app.quit && g.timeLeft > 0) {
        FrameStep();
        if (MouseLButtonDown(1) | MouseLButtonDblClk()) {
            const int x = MouseGetX(), y = MouseGetY();
            for (int k = 0; k < who::kKindsInSuit; ++k) {
                if (!DisplayHitTest(g.candidateDisplay[k], x, y)) continue;
                if (who::MarksToggle(g.marks, k, n)) {
                    CommonSoundPlay(4, 1);
                    DisplayFlag(g.candidateDisplay[k], g.marks.state[k] == who::kMarked ? 1 : 9);
                }
                break;
            }
            ActionShow(g.ok, g.marks.marked == n);
            if (g.marks.marked == n && ActionHitTest(g.ok, x, y)) {
                TimerPause(g.hud.timer);
                return true;
            }
            if (TinyButtonHit(g.hud.exitButton, x, y)) g.leave = true;
            if (TinyButtonHit(g.hud.pauseButton, x, y)) TinyPause(g.hud.group, lw::kPausePanel, 992, g.hud.timer);
        }
        if (TimerFired(g.hud.timer)) {
            g_tinyStatus.timeLeft = --g.timeLeft;
            TinyTimeBarTick(g.hud);
        }
    }
    TimerPause(g.hud.timer);
    return false;
}

// The answer shown and booked; true when it was right.
bool Check(int n) {
    SoundStop(g.hud.music);
    if (g.timeLeft <= 0) TinyGameEndShow();
    if (g.leave || g_app.quit) return false;
    ActionShow(g.ok, 0);
    for (int k = 0; k < who::kKindsInSuit && !g_app.quit; ++k) {
        if (g.marks.state[k] != who::kMarked) continue;
        ActionSetAction(g.answerMarker[k], g.hud.group, g.deal.wait[k] ? lw::kRightMark : lw::kWrongMark);
        ActionShow(g.answerMarker[k], 1);
        CommonSoundPlay(6, 1);
        FrameStep();
        ScreenDrop(10, 2, 1);
    }
    for (int k = 0; k < who::kKindsInSuit; ++k)
        if (g.deal.wait[k]) ActionShow(g.waitMarker[k], 1);
    const bool right = who::MarksCorrect(g.marks, g.deal);
    if (right) {
        TinyCountUp(g.hud, g.score, g.timeLeft, who::PointsPerUnit(n));
    } else {
        TinyWait(2.0);
    }
    return right;
}

} // namespace

const who::Deal &WhoGameDeal() { return g.deal; }
const who::Marks &WhoGameMarks() { return g.marks; }

void WhoGameRun() {
    WhoGameInit();
    bool allRounds = false;
    for (int n = 1; n <= who::kMaxLevel && !g.leave && !g_app.quit; ++n) {
        for (int suit = 0; suit < who::kSuits && !g.leave && !g_app.quit;) {
            Deal(n, suit);
            PlayRound(n);
            if (Check(n)) ++suit;
            FreeRound();
        }
        allRounds = n == who::kMaxLevel && !g.leave && !g_app.quit;
    }
    g_tinyStatus.over = allRounds;
    if (allRounds) TitleZoomShow();
    const int score = g.score;
    WhoGameFree();
    TinyBestKeep(score, g_settings.bestWho);
}
