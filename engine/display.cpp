// Stands in for the display list until it is built: nothing to draw.
#include "engine/display.h"

void DisplayInit() {}
void DisplayFrame() {}
