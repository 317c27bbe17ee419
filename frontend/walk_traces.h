// What the front end's screens record as they run, for the walkthrough tests. A test clicks through the
// screens on the headless back end as a player would; these records tell it when a screen takes input
// and what it showed or went through, so the test acts at the right moment and checks the outcome.
// Each screen writes its own record (defined in its .cpp); nothing in the game reads them.
#pragma once

#include <cstdint>

// The opening (frontend/opening.h): the picture set and the cycle the title demo showed last, and how
// many changes it made.
struct TitleDemoTrace {
    int set;
    int cycle;
    int changes;
    int endedWhite; // the last fade was the fade to white
    int logosShown; // 0, 1 or 2
};
extern TitleDemoTrace g_titleDemoTrace;

// The home menu (frontend/home_menu.h): whether the menu takes input yet, the button under the
// highlight, the list state and the marked slot line (-1 none).
struct HomeMenuTrace {
    int ready;
    int highlighted;
    int listOpen;
    int marked;
    int buttonsDrawn; // buttons standing on the screen (they zoom in one after the other)
};
extern HomeMenuTrace g_homeMenuTrace;

// The main menu (frontend/main_menu.h): the entry that is current and the item that is marked (-1 none).
struct MainMenuTrace {
    int ready; // the menu takes input
    int entry;
    int item;
    int storyLocked, kingLocked;
    int lastVoice;     // bank index of the last voice played, -1 none
    int entriesDrawn;  // entry buttons standing on the screen (they drop in one after the other)
    int pointsDisplay; // the display that shows the unlock points
};
extern MainMenuTrace g_mainMenuTrace;

// The teacher pages (frontend/teacher.h): the panes of the page that shows (the second only on item 1).
struct TeacherTrace {
    int open;
    int panes;
    int offset[2], maxOffset[2];
};
extern TeacherTrace g_teacherTrace;

// The king ladder (frontend/king_ladder.h): what the last match of the ladder ended with.
struct KingTrace {
    int stagesPlayed; // matches that ran to their end since the program started
    int lastStage, lastRank, lastPassed;
    int completed;      // runs completed
    int selectReady;    // the stage map of the main menu takes input
    int waitingOk;      // the run's map waits for the OK click
    int revealed;       // stages the map of the main menu shows
    char totalText[32]; // the run total as the map shows it ('a' is the minus glyph)
};
extern KingTrace g_kingTrace;

// The ranking (frontend/ranking.h): the ranking screens shown and whether one is up; the order of a
// ranking insert's screens (each takes the next number of `step` as it starts: the name entry, the
// ranking, the credits).
struct RankingTrace {
    int shown, open;
    int step, nameAt, rankingAt, creditsAt;
    int creditsHeld;                   // the credits' last line stands held at the top
    int creditsRunning, creditsFirstY; // the credits' loop runs; the first line's top in the frame shown
};
extern RankingTrace g_rankingTrace;

// The story (frontend/story_mode.h): where the story stands and what it went through.
struct StoryTrace {
    int lap, square, rollFlag;
    int32_t money;
    int32_t handMoney; // the player's money when the last hand's payments were made
    int rolls;         // dice rolled
    int hands;         // hands played
    int handsPassed;   // hands won with their pattern
    int events;        // event squares resolved (money or moves)
    int lastDie;
    int waitingRoll;   // the roll button waits for a click
    int helpShown;     // a help page shows
    int helpToggles;   // the help button's answers during hands
    int outcomeShown;  // an event square's outcome picture (or a card's face) shows
    int endingShown;   // the ending animation ran to its end
    int endingWaiting; // the ending's last picture waits for the click
    int completed, broke;
    int markerX, markerY; // where the marker was placed last
    int moneyCounting;    // the money count shows
};
extern StoryTrace g_storyTrace;
