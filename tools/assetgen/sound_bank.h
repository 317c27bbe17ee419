// Sound banks of the data set: the common bank "menu\snd_all.rom" (the clicks and cues every screen
// plays by number) made from synthesised effects.
#pragma once

#include <vector>

#include "tools/writers/wav_writer.h"

namespace assetgen {

// The 16 effects in bank order: 0 whoosh, 1 tick, 2 pop, 3 click, 4 blip, 5 soft chime, 6 thud,
// 7 looping tick, 8 looping coin rattle, 9 ding, 10 rising "ready" two-tone, 11 short "go" fanfare,
// 12 time-out buzzer, 13 level-clear fanfare, 14 crash, 15 stone clack.
std::vector<mjw::WavSound> CommonBankSounds();

} // namespace assetgen
