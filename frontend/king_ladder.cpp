/*
 * Runs the king ladder: a run of stages, each a one-round match whose table comes from the stage's
 * row, with a stage map before the first match and after each one. KingPlay loops through the map,
 * set-up, match and ranking, and a resumed slot goes straight into its stored match. RunMap shows
 * the standings after a match. On a pass it adds the player's money to the run total and walks the
 * marker on; passing the last stage completes the run, which ends in a ranking insert. KingSelect
 * is a separate map where stages reveal one by one and the player picks play or back.
 */
#include "frontend/king_ladder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/action.h"
#include "engine/action_group.h"
#include "engine/blit.h"
#include "engine/common_sound.h"
#include "engine/display.h"
#include "engine/fade.h"
#include "engine/frame_step.h"
#include "engine/input.h"
#include "engine/memory_arena.h"
#include "engine/sound_manager.h"
#include "engine/sprite_effect.h"
#include "frontend/common_assets.h"
#include "frontend/flow_state.h"
#include "frontend/king_model.h"
#include "frontend/ranking.h"
#include "frontend/save_game.h"
#include "frontend/screen_kit.h"
#include "frontend/settings.h"
#include "frontend/single_game_play.h"
#include "frontend/table_from_settings.h"
#include "frontend/walk_traces.h"
#include "mahjong/core/game_driver.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/save_slot.h"
#include "mahjong/core/table_start.h"
#include "mahjong/table_view_screen.h"
#include "resources/king_story_layout.h"
#include "resources/table_layers.h"

KingTrace g_kingTrace;

namespace {

namespace K = layout::king;

// The sprites of a stage map.
struct Map {
    // save is the arena point MapClose returns to. A -1 in back, play, hover, stageNumber, total
    // or the standings means never made, and MapClose frees only the made ones.
    int save = -1, group = -1;
    int background = -1, figure = -1, back = -1, play = -1, current = -1;
    // Stage i's marker and picture share one place. path[i] leads from stage i to stage i+1, so
    // the last stage has no path and its entry stays -1.
    int marker[K::kStages] = {-1, -1, -1, -1, -1, -1};
    int picture[K::kStages] = {-1, -1, -1, -1, -1, -1};
    int path[K::kStages] = {-1, -1, -1, -1, -1, -1};
    int hover = -1, stageNumber = -1, total = -1;
    int portrait[4] = {-1, -1, -1, -1}, line[4] = {-1, -1, -1, -1}; // the standings, after a match
    int sign = -1;
    Image *font[K::kFontPictures] = {};
    int revealed = 0; // stages whose picture shows
};

// An action sprite at (x, y) showing picture `number` of `group` at `priority`, held at its end.
int Sprite(int x, int y, int group, int number, int32_t priority) {
    const int a = ActionUse();
    ActionActive(a, x, y, group, number, 0, priority, kEndHold, 1.0, 0);
    return a;
}

// Transparency pulsing between 128 and 256 in steps of 16, used on the map's buttons.
void Pulse(int a) { ActionHyalineFade(a, kFadePulse, 128, 256, 16); }

// Every marker fades in while every picture and path starts hidden; callers show them. withButtons
// adds back and play, which only KingSelect uses; RunMap makes its own OK button.
void MapOpen(Map &m, bool withButtons) {
    m.save = MemorySavePoint();
    m.group = ActionGroupLoad(GameFile(K::kFile).c_str());
    for (int i = 0; i < K::kFontPictures; ++i)
        m.font[i] = ActionGroupImage(m.group, K::kFont, i);
    m.background =
        Sprite(K::kBackgroundPlace.x, K::kBackgroundPlace.y, m.group, K::kBackground, K::kBackgroundPriority);
    m.figure = Sprite(K::kFigurePlace.x, K::kFigurePlace.y, m.group, K::kFigure, K::kButtonPriority);
    if (withButtons) {
        m.back = Sprite(K::kBack.x, K::kBack.y, g_commonAssets.actionGroup, layout::common::kCloseButton,
                        K::kButtonPriority);
        Pulse(m.back);
        m.play =
            Sprite(K::kPlay.x, K::kPlay.y, g_commonAssets.actionGroup, layout::common::kOkButton, K::kButtonPriority);
        Pulse(m.play);
    }
    for (int i = 0; i < K::kStages; ++i) {
        const layout::Point p = K::kStagePlace[i];
        m.marker[i] = Sprite(p.x, p.y, m.group, K::kStageMarker + i, K::kMarkerPriority);
        ActionHyalineFade(m.marker[i], kFadeIn, 0, 256, 16);
        m.picture[i] = Sprite(p.x, p.y, m.group, K::kStagePicture + i, K::kPicturePriority);
        ActionShow(m.picture[i], 0);
        if (i < K::kStages - 1) {
            m.path[i] = Sprite(p.x, p.y, m.group, K::kPath + i, K::kPathPriority);
            ActionShow(m.path[i], 0);
        }
    }
}

void MapClose(Map &m) {
    ActionFreeGroup(m.group);
    for (int a : {m.back, m.play})
        if (a >= 0) ActionFree(a);
    for (int d : {m.hover, m.stageNumber, m.total})
        if (d >= 0) DisplayFree(d);
    for (int r = 0; r < 4; ++r) {
        if (m.portrait[r] >= 0) DisplayFree(m.portrait[r]);
        if (m.line[r] >= 0) DisplayFree(m.line[r]);
    }
    ActionGroupFree(m.group);
    // The arena returns to MapOpen's point only after every sprite and display has been freed.
    MemoryLoadPoint(m.save);
}

// A number display in the map's own font with palette 1 of the map's group.
int NumberDisplay(const Map &m, int x, int y, int32_t priority, const char *text) {
    const int d = DisplayUse();
    DisplayActiveNumber(d, x, y, m.font, K::kFontPictures, priority, ActionGroupPalette(m.group, 1), 1.0, 0, text);
    return d;
}

// Reveals the stages one after the other: a stage's picture shows once the path leading to it has
// faded in, then its own path fades in.
void RevealStep(Map &m, int upTo) {
    while (m.revealed < upTo) {
        const int i = m.revealed;
        // Returns while the previous path is still fading, so stages appear over several frames.
        // Example: while path 0 fades, stage 1 waits. Once path 0 stops, picture 1 shows and path
        // 1 starts, so stage 2 waits in turn.
        if (i > 0 && ActionGetFadeMode(m.path[i - 1]) != kFadeNone) return;
        ActionShow(m.picture[i], 1);
        if (i < K::kStages - 1) {
            ActionShow(m.path[i], 1);
            ActionHyalineFade(m.path[i], kFadeIn, 0, 256, 16);
        }
        ++m.revealed;
        g_kingTrace.revealed = m.revealed;
    }
}

// A marker counts under the pointer at once, a picture only after its stage is revealed.
int StageUnder(const Map &m, int x, int y) {
    for (int i = 0; i < K::kStages; ++i)
        if ((ActionHitTest(m.picture[i], x, y) && m.revealed > i) || ActionHitTest(m.marker[i], x, y)) return i;
    return -1;
}

void FadeInScreen() {
    DisplayFrame();
    ScreenFade(0, kFadeInFromBlack, 1, 8, 8);
}

void FadeOutScreen() {
    DisplayFrame();
    ScreenFade(0, kFadeOutToBlack, 1, 8, 8);
}

// "%d", or the minus glyph 'a' and the absolute value.
void SignedText(char *out, size_t size, const char *prefix, int32_t value) {
    // Example: prefix "" and -1500 give "a1500". The value is widened to long long before it is
    // negated.
    if (value < 0)
        std::snprintf(out, size, "%sa%lld", prefix, -static_cast<long long>(value));
    else
        std::snprintf(out, size, "%s%d", prefix, value);
}

// Handed to TableViewOptionsFromSettings; true while the flow state is in play.
bool StillInPlay() { return g_flowState == kFlowInPlay; }

void WaitSound(int sound) {
    // Waits at most 600 stepped calls. A negative sound number (nothing loaded) returns at once.
    for (int i = 0; i < 600 && sound >= 0 && SoundIsPlaying(sound) && !g_app.quit; ++i)
        FrameStep();
}

// The standings after a match, the outcome sign and the outcome pictures of the map; they stay until the
// map closes.
void Standings(Map &m, const int order[4], bool passed, int winMusic, int lostMusic) {
    int *portrait = m.portrait, *line = m.line;
    // Row r shows seat order[r] with rank r+1.
    for (int r = 0; r < 4; ++r) {
        const int seat = order[r];
        const int y = K::kStandingsY + K::kStandingsStep * r;
        // They start off the right edge and slide in to the left side of the map.
        portrait[r] = DisplayUse();
        const Image *face =
            g_commonAssets.actionGroup >= 0
                ? ActionGroupImage(g_commonAssets.actionGroup, layout::common::kRoleNames, g_seats[seat].role)
                : nullptr;
        // Without the common action group, the portrait is a 1-by-1 transparent display, so the
        // slide below still has two displays per row to move.
        if (face != nullptr)
            DisplayActive(portrait[r], K::kStandingsX + K::kPortraitDx, y - 2, face, kDrawKey, K::kNumberPriority,
                          ActionGroupPalette(g_commonAssets.actionGroup, layout::common::kRoleNamePalette), 1.0, 0);
        else
            DisplayActiveHyaline(portrait[r], K::kStandingsX + K::kPortraitDx, y - 2, 1, 1, 0, K::kNumberPriority, 1.0,
                                 0, 0);
        char text[40];
        const int32_t money = g_seats[seat].money;
        // Example: rank 2 with -3000 prints " 2    a  3000". The positive form has one more blank
        // instead of the minus glyph, so both forms have the same length.
        if (money < 0)
            std::snprintf(text, sizeof text, " %d    a%6lld", r + 1, -static_cast<long long>(money));
        else
            std::snprintf(text, sizeof text, " %d     %6d", r + 1, money);
        line[r] = NumberDisplay(m, K::kStandingsX, y, K::kNumberPriority, text);
        // Spaced so that the money clears the longest role name standing after the rank.
        DisplayWidth(line[r], K::kStandingsSpacing);
        // Only the player's row (seat 0) blinks.
        if (seat == 0) DisplayBlink(line[r], 1, 8, 4);
    }
    // Only calls for which FrameStep returns non-zero count. The rows therefore move left by
    // exactly kSlideFrames times kSlideStep unless the program quits first.
    for (int f = 0; f < K::kSlideFrames && !g_app.quit;) {
        if (!FrameStep()) continue;
        ++f;
        for (int r = 0; r < 4; ++r) {
            DisplayMoveXY(portrait[r], -K::kSlideStep, 0);
            DisplayMoveXY(line[r], -K::kSlideStep, 0);
        }
    }
    const int sign = m.sign =
        Sprite(K::kSignStart.x, K::kSignStart.y, m.group, passed ? K::kPassedSign : K::kFailedSign, K::kSignPriority);
    // The sign spins in at rate 10 and loses 0.45 a frame for 20 frames, ending at 1.0. It moves
    // (10, -4) a frame, so (200, -80) in all.
    double rate = 10.0;
    ActionRate(sign, rate);
    ActionSetRotary(sign, kRotaryForward, 20);
    for (int f = 0; f < 20 && !g_app.quit;) {
        if (!FrameStep()) continue;
        ++f;
        rate -= 0.45;
        ActionRate(sign, rate);
        ActionMoveXY(sign, 10, -4);
    }
    ActionRotaryStop(sign);
    ActionRate(sign, 1.0);
    // With no music loaded (-1), nothing plays and WaitSound returns at once.
    const int music = passed ? winMusic : lostMusic;
    if (music >= 0) SoundPlay(music, 0);
    // The current marker and the figure take the passed or failed pictures.
    ActionSetAction(m.current, m.group, passed ? K::kCurrent : K::kFailedMarker);
    ActionSetAction(m.figure, m.group, passed ? K::kPassedFigure : K::kFailedFigure);
    CommonSoundPlay(CommonSound::kThud);
    ScreenDrop(4, 4, 1);
    // The map stands at least a second after the thud, then up to WaitSound's limit while the
    // outcome music plays.
    RunSeconds(1.0);
    WaitSound(music);
}

// One map of the run: after a match (rank > 0) the standings and the outcome, then the OK click.
// Returns true when the run is complete.
bool RunMap(bool firstOfRun, int rank, int winMusic, int lostMusic, const int order[4]) {
    // This map has no back or play button; only the OK button made below takes a click.
    Map m;
    MapOpen(m, false);
    const int ok =
        Sprite(K::kOk.x, K::kOk.y, g_commonAssets.actionGroup, layout::common::kOkButton, K::kButtonPriority);
    Pulse(ok);
    king::Run &run = king::g_run;
    // The run so far shows at once: pictures 0 through the current stage and the paths between
    // them, so revealed starts past the current stage.
    for (int i = 0; i <= run.stage && i < K::kStages; ++i) {
        ActionShow(m.picture[i], 1);
        if (i < run.stage) ActionShow(m.path[i], 1);
    }
    m.revealed = run.stage + 1;
    const layout::Point here = K::kStagePlace[run.stage];
    char text[32];
    std::snprintf(text, sizeof text, "a%d", king::g_stages[run.stage].minimumTai);
    m.stageNumber =
        NumberDisplay(m, here.x + K::kStageNumberAt.x, here.y + K::kStageNumberAt.y, K::kNumberPriority, text);
    m.current = Sprite(here.x, here.y, m.group, K::kCurrent, K::kCurrentPriority);
    ActionBlink(m.current, 1, 10, 5);
    SignedText(text, sizeof text, "", run.total);
    std::snprintf(g_kingTrace.totalText, sizeof g_kingTrace.totalText, "%s", text);
    const GlyphTable &glyphs = g_commonAssets.glyphs[K::kTotalGlyphTable];
    m.total = DisplayUse();
    DisplayActiveNumber(m.total, K::kTotal.x, K::kTotal.y, glyphs.picture, glyphs.count, K::kNumberPriority,
                        CommonGlyphPalette(), 1.0, 0, text);
    DisplayWidth(m.total, -2);
    FadeInScreen();

    bool complete = false;
    // The first map of a new run stands for a second and closes without a click. Every later map
    // waits for OK.
    if (firstOfRun) {
        RunSeconds(1.0);
        CommonSoundPlay(CommonSound::kClick);
        WaitCommonSound(CommonSound::kClick);
    } else {
        // With rank 0, the standings and outcome are skipped and only the OK wait runs.
        if (rank > 0) {
            const int stage = run.stage;
            const bool passed = king::Passed(stage, rank);
            Standings(m, order, passed, winMusic, lostMusic);
            if (passed) {
                SparkleStart(1, 0.1);
                // Only a pass adds seat 0's money to the total, and a negative amount lowers it.
                run.total += g_seats[0].money;
                SignedText(text, sizeof text, "", run.total);
                DisplayPrintf(m.total, "%s", text);
                std::snprintf(g_kingTrace.totalText, sizeof g_kingTrace.totalText, "%s", text);
                // Below the last stage, the marker walks the path to the next stage. Passing the
                // last stage completes the run instead.
                if (stage < K::kStages - 1) {
                    ActionShow(m.path[stage], 1);
                    ActionHyalineFade(m.path[stage], kFadeIn, 0, 256, 16);
                    ActionBlink(m.current, 0, 0, 0);
                    ActionChangeAction(m.current, m.group, K::kWalk + stage);
                    // Stops when the marker's action is no longer the walk, after 120 stepped
                    // frames, or on quit, whichever comes first.
                    for (int t = 0; t < 120 && ActionGetNo(m.current) == K::kWalk + stage && !g_app.quit;)
                        t += FrameStep();
                    // Called with the stage just passed and the ranking, before run.stage moves to
                    // the next stage.
                    king::Advance(king::g_stages, stage, order);
                    run.stage = stage + 1;
                    const layout::Point next = K::kStagePlace[run.stage];
                    ActionSetAction(m.current, m.group, K::kCurrent);
                    ActionSetXY(m.current, next.x, next.y);
                    ActionBlink(m.current, 1, 2, 1);
                    ActionShow(m.picture[run.stage], 1);
                    std::snprintf(text, sizeof text, "a%d", king::g_stages[run.stage].minimumTai);
                    DisplayPrintf(m.stageNumber, "%s", text);
                    DisplaySetXY(m.stageNumber, next.x + K::kStageNumberAt.x, next.y + K::kStageNumberAt.y);
                } else {
                    complete = true;
                }
            }
        }
        // A press or double-click made before now is dropped (read and cleared): only a new one answers.
        MouseLButtonDown(1);
        MouseLButtonDblClk();
        g_kingTrace.waitingOk = 1;
        while (!g_app.quit) {
            FrameStep();
            // The bitwise | makes both reads run every frame, so a press and a double-click are
            // both read and cleared together.
            if ((MouseLButtonDown(1) | MouseLButtonDblClk()) && TinyButtonHit(ok, MouseGetX(), MouseGetY())) {
                CommonSoundPlay(CommonSound::kClick);
                WaitCommonSound(CommonSound::kClick);
                break;
            }
        }
    }
    g_kingTrace.waitingOk = 0;
    SparkleStart(0, 0.1);
    ActionFree(ok);
    FadeOutScreen();
    MapClose(m);
    return complete;
}

// The table of a stage, from its row.
TableDescription StageTable(int stage) {
    const king::Stage &row = king::g_stages[stage];
    TableDescription t;
    t.kind = TableKind::kKingStage;
    t.stage = stage;
    t.stageLevel = row.level;
    t.stageVariant = row.variant;
    // The row keeps the rule set as a number, cast here to RuleSet.
    t.ruleSet = static_cast<RuleSet>(row.ruleSet);
    t.basePoints = row.basePoints;
    t.pointsPerTai = row.pointsPerTai;
    t.minimumTai = row.minimumTai;
    for (int s = 0; s < 4; ++s)
        t.roles[s] = row.roles[s];
    t.music = row.music;
    return t;
}

// The stage's one-round match, new from its row.
void StageSetUp(int stage) {
    // The row's roles go through king::DistinctRoles before StageTable copies them into the table.
    king::DistinctRoles(king::g_stages[stage].roles);
    TableStart(StageTable(stage));
}

// Runs the stage's match on the play screen; false when the player left the table or the program quits.
// A stage resumed from a slot takes the rest of its table from the slot.
bool StageMatch(int stage) {
    const king::Stage &row = king::g_stages[stage];
    // Also reached for a resumed match, where StageSetUp was skipped.
    TableSession(StageTable(stage));
    TableViewOptions options = TableViewOptionsFromSettings(StillInPlay);
    options.saveGame = [] { return SaveSlotWrite(); };
    // Without a draw buffer, the match runs without the table screen or the player at the table;
    // the stage label is still made.
    const bool screen = g_screen.drawBuffer != nullptr;
    if (screen) {
        TableViewScreenInstall(options);
        PlayerAtTableInstall(g_play.localSeat);
    }
    const GlyphTable &glyphs = g_commonAssets.glyphs[K::kLabelGlyphTable];
    const int label = DisplayUse();
    char text[24];
    std::snprintf(text, sizeof text, "%c a %d", 'b' + stage, row.minimumTai);
    DisplayActiveNumber(label, K::kLabel.x, K::kLabel.y, glyphs.picture, glyphs.count,
                        layout::table_layer::kKingStageLabel, CommonGlyphPalette(), 1.0, 0, text);
    // Set before GameRun. The result is true only if the state is still in play when GameRun
    // returns and no quit was asked.
    g_flowState = kFlowInPlay;
    GameRun();
    DisplayFree(label);
    if (screen) {
        PlayerAtTableRemove();
        TableViewScreenRemove();
    }
    return g_flowState == kFlowInPlay && !g_app.quit;
}

} // namespace

// Returns 1 for play and 0 for back or when the program quits. Stages keep revealing each frame
// while the player chooses.
int KingSelect() {
    Map m;
    MapOpen(m, true);
    // Hidden until the pointer first moves onto a stage; its text is replaced on every hover.
    m.hover = NumberDisplay(m, 0, 0, K::kHoverPriority, "a0");
    DisplayShow(m.hover, 0);
    bool hoverShown = false;
    FadeInScreen();
    int answer = 0;
    // A press or double-click made before now is dropped (read and cleared): only a new one answers.
    MouseLButtonDown(1);
    MouseLButtonDblClk();
    g_kingTrace.selectReady = 1;
    while (!g_app.quit) {
        FrameStep();
        RevealStep(m, K::kStages);
        if (MouseMoved()) {
            const int x = MouseGetX(), y = MouseGetY();
            const int stage = StageUnder(m, x, y);
            DisplaySetXY(m.hover, x + 10, y);
            // Fades in only when the pointer moves from no stage onto one, and fades out when it
            // moves off. Moving between stages only changes the text.
            if (stage >= 0) {
                DisplayPrintf(m.hover, "a%d", king::g_stages[stage].minimumTai);
                if (!hoverShown) {
                    DisplayShow(m.hover, 1);
                    DisplayHyalineFade(m.hover, kFadeIn, 0, 256, 32);
                }
                hoverShown = true;
            } else if (hoverShown) {
                DisplayHyalineFade(m.hover, kFadeOut, 256, 0, 32);
                hoverShown = false;
            }
        }
        if (MouseLButtonDown(1) | MouseLButtonDblClk()) {
            const int x = MouseGetX(), y = MouseGetY();
            if (TinyButtonHit(m.back, x, y) || TinyButtonHit(m.play, x, y)) {
                // A point inside both buttons counts as play.
                answer = TinyButtonHit(m.play, x, y) ? 1 : 0;
                CommonSoundPlay(CommonSound::kClick);
                break;
            }
        }
    }
    g_kingTrace.selectReady = 0;
    FadeOutScreen();
    MapClose(m);
    return answer;
}

// The ladder's save-slot writer, registered for the ladder mode in KingPlay.
void KingSave(uint8_t *slot) { king::SlotWrite(slot, king::g_stages, king::g_run); }

void KingPlay() {
    g_play.mode = kModeKingLadder;
    const uint8_t *slot = nullptr;
    // A slot index out of range or an unreadable slot returns at once, leaving the flow state as
    // it was.
    if (g_play.resumeFlag != 0) {
        if (g_play.slotIndex >= 0 && g_play.slotIndex < kSaveSlots) slot = g_settings.saveSlot[g_play.slotIndex].bytes;
        if (slot == nullptr || !king::SlotRead(slot, king::g_stages, king::g_run)) {
            // Nothing of a damaged slot is used, and nothing later may try to restore it.
            g_play.resumeFlag = 0;
            return;
        }
    } else {
        // A new run starts from a default Run.
        king::g_run = king::Run{};
    }
    // Registered before any match, so saving in the ladder mode goes through KingSave.
    SaveSlotSetModeWriter(kModeKingLadder, KingSave);
    const int soundMark = SoundMark();
    const int winMusic = SoundLoadWav(GameFile("music\\win.wav").c_str());
    const int lostMusic = SoundLoadWav(GameFile("music\\lost.wav").c_str());
    SparkleStart(0, 0.1);

    // A resumed run shows no first map; its first map comes after the resumed match.
    bool firstOfRun = g_play.resumeFlag == 0;
    bool complete = false;
    int rank = 0;
    // Seats stay in their own order until the first ranking.
    int order[4] = {0, 1, 2, 3};
    for (;;) {
        const bool resuming = g_play.resumeFlag != 0 && slot != nullptr && GameResumeFrom(slot);
        // A slot whose match cannot be restored ends the ladder with resumeFlag cleared.
        if (g_play.resumeFlag != 0 && !resuming) {
            g_play.resumeFlag = 0;
            break;
        }
        if (!resuming) {
            complete = RunMap(firstOfRun, rank, winMusic, lostMusic, order);
            firstOfRun = false;
            if (g_app.quit || complete) break;
            StageSetUp(king::g_run.stage);
        }
        const int stage = king::g_run.stage;
        // Leaving the table or quitting ends the run without a ranking.
        if (!StageMatch(stage)) break;
        int32_t money[4];
        for (int s = 0; s < 4; ++s)
            money[s] = g_seats[s].money;
        // order receives the seats ranked by money, and rank is the player's place. The next map
        // uses both for the standings and the pass test.
        king::Rank(money, order);
        rank = king::PlayerRank(order);
        ++g_kingTrace.stagesPlayed;
        g_kingTrace.lastStage = stage;
        g_kingTrace.lastRank = rank;
        g_kingTrace.lastPassed = king::Passed(stage, rank) ? 1 : 0;
    }
    SparkleStop();
    SoundRelease(soundMark);
    // Only a completed run that was not cut short by quitting enters the ranking with its total.
    if (complete && !g_app.quit) {
        ++g_kingTrace.completed;
        RankInsert(0, king::g_run.total);
    }
    // A run that ended in play goes back to the main menu. Any other state set during the match
    // stands.
    if (g_flowState == kFlowInPlay) g_flowState = kFlowMainMenu;
}
