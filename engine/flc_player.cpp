// Stand-in until the FLC player is built: no film ever plays.
#include "engine/flc_player.h"

void FlcFrame() {}
