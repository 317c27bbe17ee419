// The flow state: the one number that names the screen the main flow runs next. Screens write it to
// choose what follows; the main flow's table decides after the others (see main_flow.h).
#pragma once

#include <cstdint>

constexpr int32_t kFlowOpening = 0;
constexpr int32_t kFlowHomeMenu = 1;
constexpr int32_t kFlowMainMenu = 2;
constexpr int32_t kFlowInPlay = 3; // set by the game starters while a table runs
constexpr int32_t kFlowSingleGame = 4;
constexpr int32_t kFlowKingLadder = 5;
constexpr int32_t kFlowNetMatch = 6;
constexpr int32_t kFlowStory = 7;
constexpr int32_t kFlowResume = 8;       // resume the selected save slot
constexpr int32_t kFlowLanLobby = 9;     // the LAN lobby, back after a match
constexpr int32_t kFlowOnlineLobby = 10; // the online lobby, back after a match
constexpr int32_t kFlowUnused = 11;      // nothing sets it; leads to the home menu
constexpr int32_t kFlowDemoGame = 12;
constexpr int32_t kFlowQuit = 13;

extern int32_t g_flowState;
// The state that ran last; the home menu enters with a cross-fade when it is the main menu.
extern int32_t g_prevFlowState;
