// Sound banks of the data set: the common bank "menu\snd_all.rom" (the clicks and cues every screen
// plays by name) made from synthesised effects.
#pragma once

#include <vector>

#include "tools/writers/wav_writer.h"

namespace assetgen {

// The bank's effects, each at the place its CommonSound name gives (resources/common_sounds.h).
std::vector<mjw::WavSound> CommonBankSounds();

} // namespace assetgen
