// Actions: the 300 running sprite scripts, stepped once a frame tick.
#pragma once

void ActionInit();
// Advances every action by one frame.
void ActionFrame();
