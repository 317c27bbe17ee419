// The 24-pixel bitmap fonts.
#pragma once

// Loads the three font files; 0 when one cannot be had.
int FontLoad();
void FontFree();
