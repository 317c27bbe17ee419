// The screens the main flow runs, one entry per flow state, and the ones the main menu opens itself (the
// lobbies, the tiny games). A table, so that tests can put stubs in their place and the program can hand
// in the network screens, which the front end does not know (program/program.cpp).
#pragma once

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
