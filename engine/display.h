// The display list: the 512 sprites drawn into the draw buffer on every pass.
#pragma once

void DisplayInit();
// Draws the display list into the draw buffer.
void DisplayFrame();
