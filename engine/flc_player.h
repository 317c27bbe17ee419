// The FLC/FLI film player: 10 player slots, frames timed on the millisecond clock.
#pragma once

// Decodes the next frame of every playing film whose frame is due.
void FlcFrame();
