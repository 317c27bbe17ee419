// The table's sounds and voices (see table_sounds.cpp): what the banks hold, for the generator and its
// tests.
#pragma once

#include <string>
#include <vector>

#include "tools/writers/wav_writer.h"

namespace assetgen {

// The longest a voice may last: the game waits for hand titles, tile calls and reactions to end.
constexpr double kHandTitleSeconds = 0.8;
constexpr double kRoleVoiceSeconds = 0.8;

// The role voice archives' lines (UTF-8) by number: the 34 tile kinds' names, then the event voices.
std::vector<std::string> RoleVoiceTexts();
// The voice sets' hand titles (UTF-8): 4 x round + dealer passes, 東風東局 ... 北風北局.
std::vector<std::string> HandTitleTexts();
// "play\sound.rom": 0 clack, 1 dice, 2 hover, 3 flower cue, 4 ready tune (loops), 5 confirm.
std::vector<mjw::WavSound> TableBankSounds();
// The music files written below "music\".
std::vector<std::string> MusicFiles();

} // namespace assetgen
