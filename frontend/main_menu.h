// The main menu (flow state 2): seven entries down the left (single game, tiny games, story, king
// ladder, teacher pages, network play, back) and the current entry's items on the right. Hovering an
// entry makes it current (its voice, overlays and items); clicking an item runs its sub-screen between
// MainMenuHide and MainMenuShow or chooses the next flow state. The first entry is current when the menu
// opens, unless the pointer already rests on an entry or an item, which is then lit at once (the pointer
// is often there from the click that ended the screen before). Ten seconds without mouse movement
// start a demo game at a random table. The story opens above 149 unlock points, the king ladder above
// 99; while locked each shows one item, a lock, that does nothing.
//
// The sub-screens are reached through g_mainMenuScreens so that tests replace them: the single-game
// set-up (mahjong/setup_screen.h), the story introduction, the king ladder's map and the teacher pages
// (story_mode.h, king_ladder.h, teacher.h). The tiny games and the lobbies are the main flow's
// (g_flowScreens).
#pragma once

#include <cstdint>

struct MainMenuScreens {
    int (*gameSetup)();        // 1 to start a single game with the settings' table set-up
    int (*storyIntro)();       // 1 to start the story
    int (*kingSelect)();       // 1 to start the king ladder
    void (*teacher)(int page); // the teacher pages, page 0-3
    void (*ranking)(int column);
};
extern MainMenuScreens g_mainMenuScreens;
MainMenuScreens MainMenuScreensDefault();

void MainMenu();

// The entries and the main menu's sprites, hidden (after a fade out) and shown (then redrawn and faded
// in) around every sub-screen.
void MainMenuHide(int entry);
void MainMenuShow(int entry);
