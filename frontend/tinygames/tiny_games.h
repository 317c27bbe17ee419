// The tiny games table: the main menu's tiny-games entry runs item i of it (0 stone, 1 puzzle, 2 dice,
// 3 who). Each entry is the whole game: it takes its own memory save point and sound mark and gives
// them back, saves a beaten best score in the settings, and returns to the menu.
#pragma once

constexpr int kTinyGames = 4;
extern void (*const g_tinyGames[kTinyGames])();

// Runs tiny game `item`; an item outside 0..3 runs nothing.
void TinyGameRun(int item);
