/*
 * Runs the who game on one shared record. Init opens the screen and hud and asks for 13- or
 * 16-tile hands. Each round then goes Deal, PlayRound, Check, FreeRound, over levels n = 1..7 and
 * three suits. A suit advances only when Check finds the marks right, so a missed round is dealt
 * again. The leave flag, set by the exit button, and the quit flag end every loop before the
 * record is freed and the best score kept.
 */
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
// Covers HandSlots' 17 slots; a dealt hand holds 13 or 16 tiles.
constexpr int kHandMax = 17;
// The game's own layers under the shared ones: the fanned hand (each tile over the one before) and the
// candidates; the wait markers and the right-answer marks over them; the OK button; the choice panel and
// its choices.
constexpr int kTileLayer = 200, kWaitMarkerLayer = 300, kAnswerMarkLayer = 310, kOkLayer = 500, kChoicePanelLayer = 900,
              kChoiceLayer = 910;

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

// Reset by value at each WhoGameInit; a display slot of -1 holds nothing, which FreeRound relies
// on.
WhoGame s_who;

int CandidateX(int k) { return lw::kCandidateX + lw::kCandidateStep * k; }

// The fan's lift: the middle of the hand stands a little higher, as a hand held up.
int FanLift(int i, int count) {
    // For 13 tiles the end tiles give 144 * 6 / 145 = 5 and the middle tile 0; the + 1 keeps a
    // one-tile hand from dividing by zero.
    const int d = 2 * i - (count - 1);
    return d * d * 6 / ((count - 1) * (count - 1) + 1);
}

int TileImage(int body, Tile t) {
    // Builds tile t from body image `body` and face TileSuit * 9 + TileRank in a fresh slot, which
    // the caller frees with MjImgFree.
    const int slot = MjImgUse();
    const Image *face = ActionGroupImage(s_who.hud.group, lw::kTileFaces, TileSuit(t) * 9 + TileRank(t));
    MjImgMake(slot, 1.0, ActionGroupImage(s_who.hud.group, lw::kTileBodies, body), face, lw::kFaceX, lw::kFaceY, 0, 0,
              0);
    return slot;
}

void RuleChoice() {
    // Choice i is stored as RuleSet i, so the second (16-tile) choice must equal the value
    // SetsOfRuleSet maps to five sets. An exit click sets leave instead, and no round is dealt.
    ScreenFreeze(1, 32, 10);
    const int panel = ActionUse();
    ActionActive(panel, lw::kChoicePanelPlace.x, lw::kChoicePanelPlace.y, s_who.hud.group, lw::kChoicePanel, 0,
                 kChoicePanelLayer, kEndHold, 1.0, 0);
    int choice[2];
    const layout::Point places[2] = {lw::kChoice13Place, lw::kChoice16Place};
    const int actions[2] = {lw::kChoice13, lw::kChoice16};
    for (int i = 0; i < 2; ++i) {
        choice[i] = ActionUse();
        ActionActive(choice[i], places[i].x, places[i].y, s_who.hud.group, actions[i], 0, kChoiceLayer, kEndHold, 1.0,
                     0);
        ActionShow(choice[i], 0);
    }
    bool chosen = false;
    while (!chosen && !s_who.leave && !g_app.quit) {
        FrameStep();
        if (!MouseLButtonDown(1)) continue;
        const int x = MouseGetX(), y = MouseGetY();
        for (int i = 0; i < 2 && !chosen; ++i) {
            if (ActionHitTestAny(choice[i], x, y)) {
                g_play.ruleSet = static_cast<RuleSet>(i);
                ActionShow(choice[i], 1);
                chosen = true;
            }
        }
        if (!chosen && TinyButtonHit(s_who.hud.exitButton, x, y)) s_who.leave = true;
    }
    if (chosen) TinyWait(0.2);
    ActionFree(panel);
    ActionFree(choice[0]);
    ActionFree(choice[1]);
    ScreenUnfreeze();
    DisplayFrame();
}

void WhoGameInit() {
    // The palette and every action come from the group TinyScreenOpen loads, and MjImgInit needs
    // the palette before Deal builds any tile.
    s_who = WhoGame{};
    TinyScreenOpen(s_who.hud, kMusic, lw::kFile);
    s_who.tilePalette = ActionGroupPalette(s_who.hud.group, 1);
    MjImgInit(s_who.tilePalette);
    TinyHudStart(s_who.hud, {lw::kLevel, "0", lw::kPause, lw::kExit, lw::kTimeBar, lw::kScore, lw::kBest},
                 g_settings.bestWho);
    // Shows n, the number of waits to mark; Deal rewrites it each round.
    s_who.waitDisplay = TinyNumberStart(lw::kWaitCount, "0");
    DisplayBlink(s_who.waitDisplay, 1, 10, 5);
    s_who.ok = ActionUse();
    ActionActive(s_who.ok, lw::kOk.x, lw::kOk.y, s_who.hud.group, lw::kOkButton, 0, kOkLayer, kEndHold, 1.0, 0);
    ActionShow(s_who.ok, 0);
    // Each candidate gets two hidden markers: the wait marker, shown on true waits at the reveal,
    // and the answer marker, which Check sets to right or wrong.
    for (int k = 0; k < who::kKindsInSuit; ++k) {
        s_who.waitMarker[k] = ActionUse();
        ActionActive(s_who.waitMarker[k], lw::kMarkerX + lw::kCandidateStep * k, lw::kWaitMarkerY, s_who.hud.group,
                     lw::kWaitMarker, 0, kWaitMarkerLayer, kEndHold, 1.0, 0);
        ActionShow(s_who.waitMarker[k], 0);
        s_who.answerMarker[k] = ActionUse();
        ActionActive(s_who.answerMarker[k], lw::kMarkerX + lw::kCandidateStep * k, lw::kAnswerY, s_who.hud.group,
                     lw::kRightMark, 0, kAnswerMarkLayer, kEndHold, 1.0, 0);
        ActionShow(s_who.answerMarker[k], 0);
    }
    // So WhoGameFree frees nothing when the player leaves at the rule choice.
    for (int &d : s_who.handDisplay)
        d = -1;
    for (int &d : s_who.candidateDisplay)
        d = -1;
    TinyFadeIn();
    RuleChoice();
}

void FreeRound() {
    // Frees only the slots a deal filled and resets them; the markers stay allocated and are only
    // hidden.
    for (int i = 0; i < kHandMax; ++i) {
        if (s_who.handDisplay[i] >= 0) {
            DisplayFree(s_who.handDisplay[i]);
            MjImgFree(s_who.handImage[i]);
        }
        s_who.handDisplay[i] = -1;
    }
    for (int k = 0; k < who::kKindsInSuit; ++k) {
        if (s_who.candidateDisplay[k] >= 0) {
            DisplayFree(s_who.candidateDisplay[k]);
            MjImgFree(s_who.candidateImage[k]);
        }
        s_who.candidateDisplay[k] = -1;
        ActionShow(s_who.waitMarker[k], 0);
        ActionShow(s_who.answerMarker[k], 0);
    }
}

void WhoGameFree() {
    FreeRound();
    for (int k = 0; k < who::kKindsInSuit; ++k) {
        ActionFree(s_who.waitMarker[k]);
        ActionFree(s_who.answerMarker[k]);
    }
    ActionFree(s_who.ok);
    DisplayFree(s_who.waitDisplay);
    TinyScreenClose(s_who.hud);
}

void Deal(int n, int suit) {
    // n = 2, suit 1 is round 3 * 2 + 1 - 2 = 5, shown as 5 and published as level 4.
    g_tinyStatus.game = 3;
    g_tinyStatus.level = who::RoundNumber(n, suit) - 1;
    g_tinyStatus.timeLeft = who::kTimeFull;
    const int sets = who::SetsOfRuleSet(g_play.ruleSet);
    s_who.deal = who::DealHand(n, sets);
    who::MarksOffer(s_who.marks);
    Tile *hand = g_seats[0].hand;
    Tile slots[kHandMax];
    const int count = who::HandSlots(s_who.deal, suit, slots);
    for (int i = 0; i < kHandMax; ++i)
        hand[i] = slots[i];
    HandSort(hand, nullptr);
    const int x0 = sets == 5 ? lw::kFanX5 : lw::kFanX4;
    // Layer kTileLayer + i draws each tile over the one before.
    for (int i = 0; i < count; ++i) {
        s_who.handImage[i] = TileImage(i % lw::kBodies, hand[i]);
        s_who.handDisplay[i] = DisplayUse();
        DisplayActive(s_who.handDisplay[i], x0 + lw::kFanStep * i, lw::kFanY - 6 + FanLift(i, count),
                      g_mjImgs[s_who.handImage[i]].image, 0x01, kTileLayer + i, s_who.tilePalette, 1.0, 0);
    }
    // Flag 9 is the unmarked look; PlayRound sets 1 while a candidate is marked.
    for (int k = 0; k < who::kKindsInSuit; ++k) {
        s_who.candidateImage[k] = TileImage(lw::kBodies / 2, MakeTile(suit, k));
        s_who.candidateDisplay[k] = DisplayUse();
        DisplayActive(s_who.candidateDisplay[k], CandidateX(k), lw::kCandidateY,
                      g_mjImgs[s_who.candidateImage[k]].image, 9, kTileLayer, s_who.tilePalette, 1.0, 0);
        DisplayHyaline(s_who.candidateDisplay[k], 128);
    }
    // With the 0.5 s period below, kTimeFull's 112 units last 56 s, one bar pixel each.
    TinyTimeBarFull(s_who.hud);
    s_who.timeLeft = who::kTimeFull;
    DisplayPrintf(s_who.hud.levelDisplay, "%d", who::RoundNumber(n, suit));
    DisplayPrintf(s_who.waitDisplay, "%d", n);
    // It cross-fades to what is drawn now, so the fan, the candidates and the numbers must be set
    // up first.
    TinyLevelStart();
    ActionShow(s_who.ok, 0);
    TinyTimerStart(s_who.hud.timer, 0.5);
    MusicPlay(s_who.hud.music, 1);
}

// The round until OK, the time runs out, leaving or quitting. True when OK ended it.
bool PlayRound(int n) {
    while (!s_who.leave && !g_app.quit && s_who.timeLeft > 0) {
        FrameStep();
        // The bitwise | calls both mouse polls every frame. Only the first candidate under the
        // click is toggled, and a refused toggle plays no blip.
        if (MouseLButtonDown(1) | MouseLButtonDblClk()) {
            const int x = MouseGetX(), y = MouseGetY();
            for (int k = 0; k < who::kKindsInSuit; ++k) {
                if (!DisplayHitTest(s_who.candidateDisplay[k], x, y)) continue;
                if (who::MarksToggle(s_who.marks, k, n)) {
                    CommonSoundPlay(CommonSound::kBlip, 1);
                    DisplayFlag(s_who.candidateDisplay[k], s_who.marks.state[k] == who::kMarked ? 1 : 9);
                }
                break;
            }
            ActionShow(s_who.ok, s_who.marks.marked == n);
            if (s_who.marks.marked == n && ActionHitTest(s_who.ok, x, y)) {
                TimerPause(s_who.hud.timer);
                return true;
            }
            if (TinyButtonHit(s_who.hud.exitButton, x, y)) s_who.leave = true;
            if (TinyButtonHit(s_who.hud.pauseButton, x, y))
                TinyPause(s_who.hud.group, lw::kPausePanel, 992, s_who.hud.timer);
        }
        // Each timer period costs one unit and one bar pixel; at 0 the loop ends.
        if (TimerFired(s_who.hud.timer)) {
            g_tinyStatus.timeLeft = --s_who.timeLeft;
            TinyTimeBarTick(s_who.hud);
        }
    }
    TimerPause(s_who.hud.timer);
    return false;
}

// The answer shown and booked; true when it was right.
bool Check(int n) {
    // A time-out still reveals and checks, so a timed-out round whose marks match the waits counts
    // as right; leave or quit skips the reveal.
    SoundStop(s_who.hud.music);
    if (s_who.timeLeft <= 0) TinyGameEndShow();
    if (s_who.leave || g_app.quit) return false;
    ActionShow(s_who.ok, 0);
    for (int k = 0; k < who::kKindsInSuit && !g_app.quit; ++k) {
        if (s_who.marks.state[k] != who::kMarked) continue;
        ActionSetAction(s_who.answerMarker[k], s_who.hud.group, s_who.deal.wait[k] ? lw::kRightMark : lw::kWrongMark);
        ActionShow(s_who.answerMarker[k], 1);
        CommonSoundPlay(CommonSound::kThud, 1);
        FrameStep();
        ScreenDrop(10, 2, 1);
    }
    // True waits are always shown, so a wrong answer still shows what the waits were.
    for (int k = 0; k < who::kKindsInSuit; ++k)
        if (s_who.deal.wait[k]) ActionShow(s_who.waitMarker[k], 1);
    const bool right = who::MarksCorrect(s_who.marks, s_who.deal);
    if (right) {
        // n cubed points per unit: n = 3 with 40 units left adds 27 * 40 = 1080.
        TinyCountUp(s_who.hud, s_who.score, s_who.timeLeft, who::PointsPerUnit(n));
    } else {
        TinyWait(2.0);
    }
    return right;
}

} // namespace

// Valid while the game runs; each deal replaces them.
const who::Deal &WhoGameDeal() { return s_who.deal; }
const who::Marks &WhoGameMarks() { return s_who.marks; }

void WhoGameRun() {
    WhoGameInit();
    bool allRounds = false;
    for (int n = 1; n <= who::kMaxLevel && !s_who.leave && !g_app.quit; ++n) {
        for (int suit = 0; suit < who::kSuits && !s_who.leave && !g_app.quit;) {
            Deal(n, suit);
            PlayRound(n);
            // Check, not PlayRound's result, decides whether the suit advances.
            if (Check(n)) ++suit;
            FreeRound();
        }
        // True only when the last level ends with no leave or quit.
        allRounds = n == who::kMaxLevel && !s_who.leave && !g_app.quit;
    }
    g_tinyStatus.over = allRounds;
    if (allRounds) TitleZoomShow();
    const int score = s_who.score;
    WhoGameFree();
    // TinyBestKeep saves the settings only when the score beats the stored best.
    TinyBestKeep(score, g_settings.bestWho);
}
