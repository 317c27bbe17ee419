#include "frontend/story_mode.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/action.h"
#include "engine/action_group.h"
#include "engine/blit.h"
#include "engine/common_sound.h"
#include "engine/display.h"
#include "engine/fade.h"
#include "engine/frame_step.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/memory_arena.h"
#include "engine/screen.h"
#include "engine/sound_manager.h"
#include "engine/sprite_effect.h"
#include "frontend/common_assets.h"
#include "frontend/flow_state.h"
#include "frontend/ranking.h"
#include "frontend/save_game.h"
#include "frontend/screen_kit.h"
#include "frontend/settings.h"
#include "frontend/single_game_play.h"
#include "frontend/story_model.h"
#include "frontend/table_from_settings.h"
#include "frontend/tinygames/tiny_banners.h"
#include "frontend/walk_traces.h"
#include "mahjong/core/game_driver.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/random.h"
#include "mahjong/core/save_slot.h"
#include "mahjong/core/scoring.h"
#include "mahjong/core/table_start.h"
#include "mahjong/core/turn.h"
#include "mahjong/core/wall.h"
#include "mahjong/play_menu.h"
#include "mahjong/player_controls.h"
#include "mahjong/seat_panels.h"
#include "mahjong/table_screen.h"
#include "mahjong/table_sprites.h"
#include "mahjong/table_view_screen.h"
#include "platform/messages.h"
#include "resources/king_story_layout.h"
#include "resources/table_layers.h"

StoryTrace g_storyTrace;

namespace {

namespace S = layout::story;

struct Story {
    int group = -1;
    int board[2][S::kSquares];
    int marker = -1;
    int story1 = -1, winMusic = -1, lostMusic = -1;
    story::Position at;
    int rollFlag = 1;
    // The help page of the current hand.
    Image *help[S::kSquares] = {};
    int helpDisplay = -1, helpButton = -1;
    bool helpShown = false;
    bool helpPressTaken = false; // the help button took a press: its release is the button's too
    bool screen = false;         // the table is drawn (not the null view of a test)
};

Story s_story;

void Trace() {
    g_storyTrace.lap = s_story.at.lap;
    g_storyTrace.square = s_story.at.square;
    g_storyTrace.rollFlag = s_story.rollFlag;
    g_storyTrace.money = g_seats[0].money;
}

bool StillInPlay() { return g_flowState == kFlowInPlay; }
bool Playing() { return g_flowState == kFlowInPlay && !g_app.quit; }

// Play frames (the table's idle reactions and the shell's frame step) until n ticks have passed.
void Frames(int n) {
    for (int shown = 0, passes = 0; shown < n && passes < 100 * n + 100 && Playing(); ++passes)
        shown += PlayTick();
}

void ServeSave() {
    if (g_play.saveRequested != 0) SaveSlotWrite();
}

int Sprite(int x, int y, int number, int32_t priority) {
    const int a = ActionUse();
    ActionActive(a, x, y, s_story.group, number, 0, priority, kEndHold, 1.0, 0);
    return a;
}

void PlaceMarker() {
    const int square = s_story.at.square, lap = s_story.at.lap;
    const layout::Point at = S::MarkerAt(lap, square);
    ActionSetAction(s_story.marker, s_story.group, S::MarkerAction(square));
    // The scale first: the place puts the picture's hot spot at (x, y) for the scale the sprite has then.
    ActionRate(s_story.marker, S::MarkerRateAt(lap, square));
    ActionSetXY(s_story.marker, at.x, at.y);
    g_storyTrace.markerX = at.x;
    g_storyTrace.markerY = at.y;
}

void BoardBuild() {
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < S::kSquares; ++j) {
            const layout::Point p = S::LayerPlace(j, k);
            s_story.board[k][j] = Sprite(p.x, p.y, k == 1 && j == 0 ? S::kGoal : j, S::LayerPriority(j, k));
            if (k == 1 && s_story.at.lap == 0) ActionShow(s_story.board[k][j], 0);
        }
    s_story.marker = Sprite(0, 0, S::kMarker, S::kMarkerPriority);
    PlaceMarker();
}

void BoardFree() {
    for (auto &layer : s_story.board)
        for (int &a : layer) {
            if (a >= 0) ActionFree(a);
            a = -1;
        }
    if (s_story.marker >= 0) ActionFree(s_story.marker);
    s_story.marker = -1;
}

void LayerShow(int on) {
    for (int a : s_story.board[1])
        if (a >= 0) ActionShow(a, on);
}

// Shows the money counting by `amount` over 60 frames, then applies it (never below 0).
void MoneyCount(int32_t amount) {
    const GlyphTable &glyphs = g_commonAssets.glyphs[S::kMoneyGlyphTable];
    const int d = DisplayUse();
    char text[24];
    double shown = g_seats[0].money;
    std::snprintf(text, sizeof text, " %7d", g_seats[0].money);
    // Centred on kMoney, in the board's free middle (the cards and signs have gone by now).
    const Image *digit = glyphs.count > 0 ? glyphs.picture[0] : nullptr;
    const int width = digit != nullptr ? static_cast<int>(digit->width * S::kMoneyRate) * 8 : 0;
    const int height = digit != nullptr ? static_cast<int>(digit->height * S::kMoneyRate) : 0;
    DisplayActiveNumber(d, S::kMoney.x - width / 2, S::kMoney.y - height / 2, glyphs.picture, glyphs.count,
                        S::kCountPriority, CommonGlyphPalette(), S::kMoneyRate, 0, text);
    CommonSoundPlay(CommonSound::kCoinLoop, 1, 1);
    g_storyTrace.moneyCounting = 1;
    for (int f = 0; f < 60 && Playing(); ++f) {
        if (shown + amount / 60.0 < 0) break;
        shown += amount / 60.0;
        std::snprintf(text, sizeof text, " %7d", static_cast<int>(shown));
        DisplayPrintf(d, "%s", text);
        Frames(1);
    }
    const int64_t money = static_cast<int64_t>(g_seats[0].money) + amount;
    g_seats[0].money = static_cast<int32_t>(money < 0 ? 0 : money > INT32_MAX ? INT32_MAX : money);
    // The name plate shows the new balance at once (the table redraws its plates only at its own events).
    if (s_story.screen) SeatPanelsDraw();
    DisplayPrintf(d, " %7d", g_seats[0].money);
    CommonSoundStop(CommonSound::kCoinLoop);
    CommonSoundPlay(CommonSound::kDing);
    Frames(15);
    DisplayFree(d);
    g_storyTrace.moneyCounting = 0;
    Trace();
}

// A sign over the board (centred at kSign), shown for a while.
void SignShow(int number, int frames) {
    const int a = Sprite(S::kSign.x, S::kSign.y, number, S::kSignPriority);
    ActionAutoRate(a, kAutoRateShrink, 2.0, 1.0, 0.1, 0);
    Frames(frames);
    ActionFree(a);
}

// A hand's outcome sign: it stays while its tune plays (30 frames when the tune does not play).
void OutcomeSignShow(int number, int music) {
    const int a = Sprite(S::kSign.x, S::kSign.y, number, S::kSignPriority);
    ActionAutoRate(a, kAutoRateShrink, 2.0, 1.0, 0.1, 0);
    if (music >= 0) SoundPlay(music, 0);
    if (music >= 0 && SoundIsPlaying(music)) {
        for (int passes = 0; SoundIsPlaying(music) && passes < 30 * 60 && Playing(); ++passes)
            PlayTick();
    } else {
        Frames(30);
    }
    ActionFree(a);
}

// An outcome picture (picture `picture` of action `number`: a card's face, an event's outcome) shown
// centred at kCard for 45 frames. A missing picture (a file of another layout) shows nothing.
void OutcomeShow(int number, int picture) {
    const Image *face = ActionGroupImage(s_story.group, number, picture);
    if (face == nullptr) return;
    const int d = DisplayUse();
    DisplayActive(d, S::kCard.x - face->width / 2, S::kCard.y - face->height / 2, face, kDrawKey, S::kSignPriority,
                  ActionGroupPalette(s_story.group, 0), 1.0, 0);
    g_storyTrace.outcomeShown = 1;
    Frames(45);
    g_storyTrace.outcomeShown = 0;
    DisplayFree(d);
}

// An event square's sign (plus or minus) and then its outcome picture: what the square gives or takes.
void EventSignShow(int number, int outcome) {
    SignShow(number, 30);
    OutcomeShow(number, outcome);
}

// A card falls in (rate 3.0 down to 1.0), holds, fades out; then its face shows.
void CardShow(int number, int card) {
    const int a = Sprite(S::kCard.x, S::kCard.y, number, S::kSignPriority);
    for (double rate = 3.0; rate > 1.0 && Playing(); rate -= 0.2) {
        ActionRate(a, rate);
        Frames(1);
    }
    ActionRate(a, 1.0);
    Frames(30);
    ActionHyalineFade(a, kFadeOut, 256, 0, 32);
    Frames(8);
    ActionFree(a);
    OutcomeShow(number, 1 + card);
}

// Moves the marker `steps` squares on; false when the second lap was completed.
bool WalkOn(int steps) {
    for (int i = 0; i < steps && Playing(); ++i) {
        ActionChangeAction(s_story.marker, s_story.group, S::kWalk + s_story.at.square);
        Frames(S::kWalkTicks);
        CommonSoundPlay(CommonSound::kTick);
        if (story::StepForward(s_story.at) && s_story.at.lap == 1) LayerShow(1);
        PlaceMarker();
        Trace();
        if (s_story.at.lap >= story::kLaps) return false;
    }
    return true;
}

void WalkBack(int steps) {
    bool wrapped = false;
    for (int i = 0; i < steps && Playing(); ++i) {
        const int lap = s_story.at.lap;
        if (!story::StepBack(s_story.at, wrapped)) break;
        if (lap == 1 && s_story.at.lap == 0) LayerShow(0);
        PlaceMarker();
        Frames(2);
        Trace();
    }
}

// The roll button, the die and the walk; false when the story ended on the way.
bool Roll() {
    RandomReseed();
    const int button = Sprite(S::kRoll.x, S::kRoll.y, S::kRollButton, S::kSignPriority);
    ActionHyalineFade(button, kFadePulse, 128, 256, 16);
    g_storyTrace.waitingRoll = 1;
    // A press or double-click made before now is dropped (read and cleared): only a new one answers.
    MouseLButtonDown(1);
    MouseLButtonDblClk();
    while (Playing()) {
        PlayTick();
        ServeSave();
        if ((MouseLButtonDown(1) | MouseLButtonDblClk()) && ActionHitTest(button, MouseGetX(), MouseGetY())) break;
    }
    g_storyTrace.waitingRoll = 0;
    if (!Playing()) {
        ActionFree(button);
        return false;
    }
    ActionSetAction(button, s_story.group, S::kRollPressed);
    CommonSoundPlay(CommonSound::kClick);
    Frames(4);
    ActionFree(button);
    const int die = Random() % 6 + 1;
    g_storyTrace.lastDie = die;
    ++g_storyTrace.rolls;
    const int faces[4] = {die, 0, 0, 0};
    View().DiceShown(faces, 1, die);
    Frames(35);
    const bool on = WalkOn(die);
    // The die leaves the table once walked, so it never lies over a card, a sign or a help page.
    if (s_story.screen) DiceRoll(0, 0, nullptr, 1.0, true);
    return on;
}

// Shows the square's help page until its close button is clicked.
void HelpPages(int square) {
    if (s_story.help[square] == nullptr) {
        char path[64];
        std::snprintf(path, sizeof path, S::kHelpPage, square);
        s_story.help[square] = TgaLoad(GameFile(path).c_str());
    }
    const Image *page = s_story.help[square];
    if (page == nullptr) return;
    // The marker stands below the page's close button on some squares: it hides while the page is up.
    if (s_story.marker >= 0) ActionShow(s_story.marker, 0);
    const int x = 400 - page->width / 2, y = 300 - page->height / 2;
    s_story.helpDisplay = DisplayUse();
    DisplayActive(s_story.helpDisplay, x, y, page, kDrawTranslucent, S::kSignPriority, nullptr, 1.0, 0);
    DisplayHyalineFade(s_story.helpDisplay, kFadeIn, 0, 192, 16);
    s_story.helpShown = true;
    g_storyTrace.helpShown = 1;
    const int close = Sprite(400, y + page->height, S::kHelpClose, S::kHelpClosePriority);
    ActionBlink(close, 1, 10, 5);
    // A press or double-click made before now is dropped (read and cleared): only a new one answers.
    MouseLButtonDown(1);
    MouseLButtonDblClk();
    while (Playing()) {
        PlayTick();
        if ((MouseLButtonDown(1) | MouseLButtonDblClk()) && ActionHitTest(close, MouseGetX(), MouseGetY())) {
            CommonSoundPlay(CommonSound::kClick);
            ActionBlink(close, 0, 0, 0);
            ActionSetAction(close, s_story.group, S::kHelpClosePressed);
            Frames(6);
            break;
        }
    }
    ActionFree(close);
    DisplayShow(s_story.helpDisplay, 0);
    s_story.helpShown = false;
    g_storyTrace.helpShown = 0;
}

void HelpFree() {
    MouseSetClickTaker(nullptr);
    s_story.helpPressTaken = false;
    if (s_story.helpButton >= 0) ActionFree(s_story.helpButton);
    if (s_story.helpDisplay >= 0) DisplayFree(s_story.helpDisplay);
    s_story.helpButton = s_story.helpDisplay = -1;
    s_story.helpShown = false;
    g_storyTrace.helpShown = 0;
}

// The table's controls lying over the help page: the claim buttons' row while the controls wait and the
// in-play menu with its open page. A press there is theirs even while the page shows.
bool OnTableControls(int x, int y) {
    namespace le = layout::effect;
    if (PlayerControlsWaiting() != ControlWait::kNone) {
        for (const layout::Box &box : le::kButtonBox)
            if (box.Contains(x, y)) return true;
        if (le::kPassBox.Contains(x, y)) return true;
    }
    return PlayMenuAt(x, y);
}

// Takes the presses meant for the help button (and for the shown page) as they arrive, before any wait
// of the table or its turn controls reads the mouse: every click on the button toggles the page, on any
// pass. A double-click is the second click of a quick pair and toggles too.
bool HelpClickTaker(uint32_t message, int x, int y) {
    if (message == plat::kWmLButtonUp) return std::exchange(s_story.helpPressTaken, false);
    if (message != plat::kWmLButtonDown && message != plat::kWmLButtonDblClk) return false;
    if (s_story.helpButton < 0 || s_story.helpDisplay < 0) return false;
    const bool onButton = ActionHitTest(s_story.helpButton, x, y) != 0;
    const bool onPage = s_story.helpShown && DisplayHitTest(s_story.helpDisplay, x, y) != 0 && !OnTableControls(x, y);
    if (!onButton && !onPage) return false;
    s_story.helpPressTaken = true;
    StoryHelpButton();
    return true;
}

// The hand of a hand square; the story goes on unless the money ran out or play was left.
void Hand() {
    const story::Square &sq = story::kSquares[s_story.at.square];
    const int voiceBase = g_tableScreen.voiceSetBases[sq.ruleSet == kRuleHongKong ? 0 : 1];
    if (sq.voice != 0 && voiceBase >= 0) {
        SoundPlay(voiceBase + sq.voice, 0);
        VoiceWait(voiceBase + sq.voice);
    } else {
        Frames(30);
    }
    HelpPages(s_story.at.square);
    if (!Playing()) return;
    if (s_story.story1 >= 0) SoundStop(s_story.story1);
    if (g_tableScreen.musicHandle >= 0) MusicPlay(g_tableScreen.musicHandle, 1);
    ActionShow(s_story.marker, 0);
    BoardFree();
    s_story.helpButton = Sprite(S::kHelp.x, S::kHelp.y, S::kHelpButton, layout::table_layer::kStoryHelpButton);
    MouseSetClickTaker(HelpClickTaker);

    g_play.ruleSet = static_cast<RuleSet>(sq.ruleSet);
    WallSetRule(sq.ruleSet);
    GameSetStoryPattern(sq.preset);
    const int points = sq.ruleSet == kRuleTaiwan ? ScoreValueTw(sq.pattern) : ScoreValueHk(sq.pattern);
    g_play.minimumTai = story::MinimumTai(points);
    g_play.roundFirstDealer = 0;
    g_play.dealer = 0;
    g_play.continuationCount = 0;
    for (int s = 1; s < 4; ++s)
        g_seats[s].money = story::kStartMoney;
    ++g_storyTrace.hands;
    RoundStart();
    HandStart();
    HandTurns();
    if (g_tableScreen.musicHandle >= 0) SoundStop(g_tableScreen.musicHandle);
    if (s_story.story1 >= 0) MusicPlay(s_story.story1, 1);
    const int result = g_play.handResult;
    HandEnd();
    g_storyTrace.handMoney = g_seats[0].money;
    // The flags of the winning hand stand until the next scoring.
    const bool passed = HandWinner(result) == 0 && ScoreFlag(sq.pattern) != 0;
    HelpFree();
    BoardBuild();
    if (!Playing()) return;
    if (s_story.story1 >= 0) SoundStop(s_story.story1);
    if (passed) {
        ++g_storyTrace.handsPassed;
        SparkleStart(1, 0.1);
        OutcomeSignShow(S::kPassedSign, s_story.winMusic);
        SparkleStart(0, 0.1);
    } else {
        OutcomeSignShow(S::kFailedSign, s_story.lostMusic);
        MoneyCount(-story::kFailedHandCost);
    }
    if (s_story.story1 >= 0) MusicPlay(s_story.story1, 1);
    if (g_seats[0].money < 1) g_flowState = kFlowMainMenu;
}

// The event of the square the marker stands on (moves chain into the next square's event).
void Event() {
    for (int chain = 0; chain < 8 && Playing(); ++chain) {
        ServeSave();
        s_story.rollFlag = 1;
        Trace();
        const int square = s_story.at.square;
        if (!story::IsEvent(square)) {
            Hand();
            return;
        }
        if (square == 0) return;
        const bool drawn = story::IsChance(square) || story::IsFate(square);
        const story::Outcome o = story::EventOutcome(square, drawn ? Random() : 0);
        ++g_storyTrace.events;
        if (drawn) {
            CardShow(story::IsChance(square) ? S::kChanceCard : S::kFateCard, o.card);
        } else {
            EventSignShow(o.money >= 0 ? S::kPlusSign : S::kMinusSign, S::EventOutcomePicture(square));
        }
        if (o.money != 0) MoneyCount(o.money);
        if (o.pauseFrames > 0) Frames(o.pauseFrames);
        if (o.forward > 0) {
            s_story.rollFlag = 0;
            if (!WalkOn(o.forward)) return;
        }
        if (o.back > 0) WalkBack(o.back);
        if (!o.eventAfter) return;
    }
}

void Ending() {
    namespace E = layout::story_ending;
    const int save = MemorySavePoint();
    const int group = ActionGroupLoad(GameFile(E::kFile).c_str());
    // The board stands frozen and darkened under the ending; the film plays to its end first.
    ScreenFreeze(1, 32, 10);
    const int film = ActionUse();
    ActionActive(film, E::kPlace.x, E::kPlace.y, group, E::kFilm, 0, E::kFilmPriority, kEndHide, 1.0, 0);
    for (int ticks = 0; g_actions[film].state == kActionActive && ticks < 30 * 20 && !g_app.quit;)
        ticks += FrameStep();
    int parts[3];
    for (int i = 0; i < 3; ++i) {
        parts[i] = ActionUse();
        ActionActive(parts[i], E::kPlace.x, E::kPlace.y - E::kDrop, group, i, 0, E::kPartPriority + E::kPartAbove * i,
                     kEndHold, 1.0, 0);
    }
    ActionHyalineFade(parts[0], kFadeOut, 256, 0, 2);
    for (int f = 0; f < E::kDropFrames && !g_app.quit;) {
        if (!FrameStep()) continue;
        ++f;
        for (int a : parts)
            ActionMoveXY(a, 0, E::kDropStep);
    }
    ActionHyalineFade(parts[2], kFadeOut, 256, 0, 16);
    ActionChangeAction(parts[1], group, 5);
    // 故事完成 asks for a click and waits for it however long that takes: the name entry comes next, and a
    // click meant for this picture must never land in an entry the player has not seen. A press made
    // before now is dropped (read and cleared): only a new one answers.
    MouseLButtonDown(1);
    g_storyTrace.endingWaiting = 1;
    while (!g_app.quit && !MouseLButtonDown(1))
        FrameStep();
    g_storyTrace.endingWaiting = 0;
    for (int a : parts)
        ActionFree(a);
    ActionFree(film);
    ActionGroupFree(group);
    MemoryLoadPoint(save);
    ScreenUnfreeze();
    ++g_storyTrace.endingShown;
}

} // namespace

int StoryIntro() {
    namespace C = layout::common;
    const int save = MemorySavePoint();
    const int group = ActionGroupLoad(GameFile(S::kIntroFile).c_str());
    const int page = ActionUse();
    ActionActive(page, 400, 300, group, S::kIntroPage, 0, 0, kEndHold, 1.0, 0);
    const int back = ActionUse();
    ActionActive(back, S::kIntroBack.x, S::kIntroBack.y, g_commonAssets.actionGroup, C::kCloseButton, 0, 1000, kEndHold,
                 1.0, 0);
    const int start = ActionUse();
    ActionActive(start, S::kIntroStart.x, S::kIntroStart.y, g_commonAssets.actionGroup, layout::common::kOkButton, 0,
                 1000, kEndHold, 1.0, 0);
    ActionHyalineFade(start, kFadePulse, 128, 256, 16);
    DisplayFrame();
    ScreenFade(0, kFadeInFromBlack, 1, 8, 8);
    int answer = 0;
    // A press or double-click made before now is dropped (read and cleared): only a new one answers.
    MouseLButtonDown(1);
    MouseLButtonDblClk();
    while (!g_app.quit) {
        FrameStep();
        if (MouseLButtonDown(1) | MouseLButtonDblClk()) {
            const int x = MouseGetX(), y = MouseGetY();
            if (ActionHitTest(start, x, y) || ActionHitTest(back, x, y)) {
                answer = ActionHitTest(start, x, y) ? 1 : 0;
                CommonSoundPlay(CommonSound::kClick);
                break;
            }
        }
    }
    DisplayFrame();
    ScreenFade(0, kFadeOutToBlack, 1, 8, 8);
    for (int a : {page, back, start})
        ActionFree(a);
    ActionGroupFree(group);
    MemoryLoadPoint(save);
    return answer;
}

void StorySave(uint8_t *slot) { story::SlotWrite(slot, g_seats[0].money, s_story.at); }

int StorySquareValue() {
    const int square = s_story.at.square;
    return square >= 0 && square < story::kSquareCount ? story::kSquares[square].pattern : 0;
}

void StoryHelpButton() {
    if (g_play.mode != kModeStory || s_story.helpButton < 0 || s_story.helpDisplay < 0) return;
    CommonSoundPlay(CommonSound::kClick);
    s_story.helpShown = !s_story.helpShown;
    g_storyTrace.helpShown = s_story.helpShown ? 1 : 0;
    ++g_storyTrace.helpToggles;
    if (s_story.helpShown) {
        DisplayShow(s_story.helpDisplay, 1);
        DisplayHyalineFade(s_story.helpDisplay, kFadeIn, 0, 192, 16);
        ActionBlink(s_story.helpButton, 1, 8, 4);
    } else {
        DisplayHyalineFade(s_story.helpDisplay, kFadeOut, 192, 0, 16);
        ActionBlink(s_story.helpButton, 0, 0, 0);
    }
    ActionAutoRate(s_story.helpButton, kAutoRatePulse, 1.0, 1.1, 0.02, 0);
}

void StoryMode() {
    g_flowState = kFlowInPlay;
    TableDescription table;
    table.kind = TableKind::kStory;
    table.playerRuleSet = static_cast<RuleSet>(g_settings.ruleSet);
    table.ruleSet = kRuleTaiwan;
    table.basePoints = 1000;
    table.pointsPerTai = 500;
    table.minimumTai = 0;
    for (int s = 0; s < 4; ++s)
        table.roles[s] = story::kRoles[s];
    table.startMoney = story::kStartMoney;
    table.music = "story2.wav";
    TableStart(table);
    s_story = Story{};
    for (auto &layer : s_story.board)
        for (int &a : layer)
            a = -1;
    if (g_play.resumeFlag != 0) {
        story::SlotFields fields;
        const bool valid = g_play.slotIndex >= 0 && g_play.slotIndex < kSaveSlots &&
                           story::SlotRead(g_settings.saveSlot[g_play.slotIndex].bytes, fields);
        // The story slot holds no table hand: nothing after this may take the resume path.
        g_play.resumeFlag = 0;
        if (!valid) {
            g_flowState = kFlowHomeMenu;
            return;
        }
        g_seats[0].money = fields.money;
        s_story.at = fields.at;
        s_story.rollFlag = fields.rollFlag;
    }
    SaveSlotSetModeWriter(kModeStory, StorySave);
    Trace();

    TableViewOptions options = TableViewOptionsFromSettings(StillInPlay);
    options.saveGame = [] { return SaveSlotWrite(); };
    options.storyPattern = StorySquareValue;
    const bool screen = s_story.screen = g_screen.drawBuffer != nullptr;
    if (screen) {
        TableViewScreenInstall(options);
        PlayerAtTableInstall(g_play.localSeat);
    }
    TurnSetSpeed(g_settings.playSpeed);
    PlayInit();
    if (g_tableScreen.musicHandle >= 0) SoundStop(g_tableScreen.musicHandle);
    const int mark = SoundMark();
    s_story.story1 = SoundLoadWav(GameFile("music\\story1.wav").c_str());
    s_story.winMusic = SoundLoadWav(GameFile("music\\win.wav").c_str());
    s_story.lostMusic = SoundLoadWav(GameFile("music\\lost.wav").c_str());
    s_story.group = ActionGroupLoad(GameFile(S::kFile).c_str());
    if (s_story.story1 >= 0) MusicPlay(s_story.story1, 1);
    BoardBuild();

    bool complete = false;
    while (Playing()) {
        if (s_story.rollFlag != 0 && !Roll()) {
            complete = s_story.at.lap >= story::kLaps;
            break;
        }
        if (s_story.at.lap >= story::kLaps) {
            complete = true;
            break;
        }
        Event();
        if (s_story.at.lap >= story::kLaps) {
            complete = true;
            break;
        }
    }
    const bool broke = g_seats[0].money < 1;
    // The ending darkens the board as it stands, so it runs before the board and the table are freed.
    if (complete && !g_app.quit) {
        ++g_storyTrace.completed;
        DisplayFrame();
        Ending();
    }
    HelpFree();
    BoardFree();
    ActionGroupFree(s_story.group);
    SparkleStop();
    if (s_story.story1 >= 0) SoundStop(s_story.story1);
    SoundRelease(mark);
    PlayFree();
    if (screen) {
        PlayerAtTableRemove();
        TableViewScreenRemove();
    }
    s_story.group = -1;
    Trace();
    if (g_app.quit) return;
    if (complete) {
        RankInsert(1, g_seats[0].money);
        g_flowState = kFlowMainMenu;
    } else if (broke) {
        ++g_storyTrace.broke;
        TitleZoomShow();
        g_flowState = kFlowMainMenu;
    } else if (g_flowState == kFlowInPlay) {
        g_flowState = kFlowMainMenu;
    }
}
