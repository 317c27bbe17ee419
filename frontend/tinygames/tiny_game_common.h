// What the four tiny games share: the pause and exit buttons at the left edge, the time bar, the
// number displays, the level start with its cross-fade, the pause panel, the count-up of time left
// into points, short waits, and keeping the best score in the settings (saved only when beaten).
// Each game's screen (stone_game, puzzle_game, dice_game, who_game) builds on these; the banners the
// games and the story share live in tiny_banners.h.
#pragma once

#include <cstdint>

#include "engine/screen.h"
#include "resources/layout.h"

// What the running tiny game shows, for walkthroughs and tests to read (the game writes it).
struct TinyGameStatus {
    int game = -1; // 0 stone, 1 puzzle, 2 dice, 3 who; -1 while none runs
    int level = 0; // the level, stage or round, counted from 0
    int score = 0;
    int timeLeft = 0;
    int bestDisplay = -1;  // the display showing the best score
    int levelDisplay = -1; // the display showing the level
    bool paused = false;
    bool over = false; // the game has ended (game over, last level done) and shows its title
};
extern TinyGameStatus g_tinyStatus;

// A game's own resources and the parts every tiny game shows.
struct TinyHud {
    int savePoint = -1, soundMark = -1;    // what the game takes back when it ends
    int music = -1, group = -1;            // its music and action file
    int background = -1;                   // action 0 of its file
    int timer = -1;                        // its timer (time bar or fall)
    int pauseButton = -1, exitButton = -1; // actions of the common round button
    int timeViewport = -1, timeBar = -1;   // the viewport that shrinks and the bar's action inside it
    int timeBarX = 0, timeBarY = 0;
    int scoreDisplay = -1, bestDisplay = -1, levelDisplay = -1;
    int storedBest = 0; // the best score when the game started
};

// Where a game puts its hud; a time bar at x < 0 is left out.
struct TinyHudPlaces {
    layout::Point level;
    const char *levelText;
    layout::Point pause, exit, timeBar, score, best;
};

// The save point and sound mark, the music (loaded, not yet played), the game's action file (backslash
// path below the game directory) and its background (action 0 at (400, 600)).
void TinyScreenOpen(TinyHud &hud, const char *music, const char *file);
// The level display, the buttons, the time bar, the game's timer (taken, not started) and the score
// and best displays.
void TinyHudStart(TinyHud &hud, const TinyHudPlaces &places, int storedBest);
// Frees what TinyScreenOpen and TinyHudStart took, with the common click and a fade out.
void TinyScreenClose(TinyHud &hud);
// The two buttons (common action 3 at rate 0.4) at their places.
void TinyButtonsStart(TinyHud &hud, layout::Point pause, layout::Point exit);
// The time bar's viewport (112 x 24) at `at`, holding common action 2 at (1, 1).
void TinyTimeBarStart(TinyHud &hud, layout::Point at);
void TinyTimeBarFull(TinyHud &hud);
void TinyTimeBarTick(TinyHud &hud); // one pixel less
// The layers every tiny game shares, bottom to top: the background; the game's own pieces, which each
// game orders below the time bar; the time bar; the pause and exit buttons; the numbers (level, score,
// best, counts); the pause panel's dim box; and over it the panels and banners (ready, time up, level
// clear, a chain's sign).
constexpr int kTinyBackgroundLayer = 0, kTinyTimeBarLayer = 900, kTinyButtonLayer = 1000, kTinyNumberLayer = 1500,
              kTinyPanelBoxLayer = 1900, kTinyPanelLayer = 2000;

// A number display in glyph table 0 with the given text; spacing is the extra space between digits.
int TinyNumberStart(layout::Point at, const char *text, int spacing = 0, int32_t priority = kTinyNumberLayer);
// Score "%5d" and best "%d" displays; the best shows the stored best.
void TinyScoreStart(TinyHud &hud, layout::Point score, layout::Point best, int storedBest);
// Shows the score, and the best display takes it when it is higher than the stored best.
void TinyScoreShow(const TinyHud &hud, int score);
// Frees the displays, actions and viewport of the hud.
void TinyHudFree(TinyHud &hud);

// The common "ready" two-tone, a cross-fade of the whole screen to what the display list draws now,
// waiting for the two-tone to end, then the common "go" fanfare.
void TinyLevelStart();
// FrameStep for `seconds` on a timer of its own, or until the quit flag.
void TinyWait(double seconds);
// Starts (or starts again) a game's timer with its period, whether or not it was paused.
void TinyTimerStart(int timer, double seconds);
// The pause: the common click, the timer paused, the screen frozen, the panel (action `panel` of
// `group`) over a translucent box of `boxColour`; a click ends it.
void TinyPause(int group, int panel, Colour boxColour, int timer);
// The count-up of time left: the common coin rattle looped, one frame-timer tick per unit: score +=
// perUnit, the bar one pixel shorter, the displays updated; then the rattle stops and the ding is
// waited out.
void TinyCountUp(TinyHud &hud, int &score, int &timeLeft, int perUnit);
// Stores the score as the best and saves the settings when it beats the best; true when it did.
bool TinyBestKeep(int score, int32_t &best);
// Fades the screen in from black (what the display list draws now) and out to black.
void TinyFadeIn();
void TinyFadeOut();
