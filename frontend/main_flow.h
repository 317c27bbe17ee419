// The main flow: the body of the game that the shell runs once the window, the frame buffers and the
// sound device are up. It loads the shared assets and the settings, runs one screen per pass of the
// flow-state loop until the state is quit or the quit flag is set, then frees the shared assets and
// saves the settings.
//
// The screens are reached through a table (g_flowScreens) so that tests can put stubs in their place.
// Screens that are not built yet have stand-ins in main_flow.cpp that return at once (docs/main-flow.md).
#pragma once

#include <cstdint>

#include "frontend/flow_state.h"

struct FlowScreens {
    void (*titleDemo)();                // the opening
    void (*homeMenu)();                 // sets the next flow state itself
    void (*mainMenu)();                 // sets the next flow state itself
    void (*gameStart)();                // a single game
    void (*kingPlay)();                 // the king ladder
    void (*netGamePlay)();              // a network match
    void (*storyMode)();                // the story
    int (*lanLobby)(int afterMatch);    // 1 when a match was started
    int (*onlineLobby)(int afterMatch); // 1 when a match was started
    void (*demoGameStart)();            // a demo game
    void (*tinyGame)(int item);         // the main menu's tiny games: 0 stone, 1 puzzle, 2 dice, 3 who
};

extern FlowScreens g_flowScreens;
// The table the program starts with.
FlowScreens FlowScreensDefault();

// The play screen's table view options from the settings: speed, reactions and calls, the unlock
// points a won hand of the player raises.
struct TableViewOptions;
TableViewOptions TableViewOptionsFromSettings(bool (*stillInPlay)());
// Installs the play screen's table view with those options when the engine is up (true); false, and the
// null view stays, without a screen. The caller removes it after its game.
// saveGame writes the in-play menu's save (null: the view cannot save).
bool TableViewFromSettings(bool (*stillInPlay)(), int (*saveGame)() = nullptr);

// Runs one pass of the loop: the screen of the current flow state, then the table's choice of the next
// state and of the previous state.
void FlowStep();

// Start-up, the loop and the exit; returns the result of the final settings save (1 written, 0 not).
int GameMain();
