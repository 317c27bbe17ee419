// The main flow: the body of the game that the shell runs once the window, the frame buffers and the
// sound device are up. It loads the shared assets and the settings, runs one screen per pass of the
// flow-state loop until the state is quit or the quit flag is set, then frees the shared assets and
// saves the settings.
//
// The screens are reached through a table (g_flowScreens, frontend/flow_screens.h) so that tests can put
// stubs in their place and the program can hand in the network screens (docs/main-flow.md).
#pragma once

#include <cstdint>

#include "frontend/flow_screens.h"
#include "frontend/flow_state.h"

// The table the flow starts with: the front end's own screens; the network screens do nothing until the
// program installs them (no lobby opens, no match starts).
FlowScreens FlowScreensDefault();

// Runs one pass of the loop: the screen of the current flow state, then the table's choice of the next
// state and of the previous state.
void FlowStep();

// Start-up, the loop and the exit; returns the result of the final settings save (1 written, 0 not).
int GameMain();

// For a run that ends without leaving the flow (its display lost; the process ends right after):
// saves the settings as the flow's own end would (a network match's changes undone), but only while
// GameMain holds them (loaded, not yet saved at its end). 1 written, 0 not.
int MainFlowSaveAtSuddenEnd();
