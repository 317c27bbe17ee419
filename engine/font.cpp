// Stands in for the bitmap fonts until they are built: loading always succeeds.
#include "engine/font.h"

int FontLoad() { return 1; }
void FontFree() {}
