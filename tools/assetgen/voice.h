// Voice banks: spoken lines made at build time. espeak-ng (from Debian) speaks each Big5 text,
// Mandarin for ".tw" banks and Cantonese for ".hk" banks; when espeak-ng is missing or fails on a
// line, a short tone pattern (one beep a character) stands in, so every bank keeps its sound count.
// Other generators add their banks by listing their texts and calling WriteVoiceBank.
#pragma once

#include <string>
#include <vector>

#include "tools/writers/wav_writer.h"

namespace assetgen {

enum class VoiceLanguage { Mandarin, Cantonese };

// ".hk" banks are Cantonese; every other bank is Mandarin.
VoiceLanguage VoiceLanguageOf(const std::string &path);

// Whether espeak-ng can be run here (looked up once on PATH).
bool EspeakAvailable();

// One line as a mono 16-bit sound: spoken when possible (`spoken` then true), else the tone pattern.
mjw::WavSound SpeakLine(const std::string &big5Text, VoiceLanguage language, bool *spoken);
// The tone pattern that stands in for a line.
mjw::WavSound ToneLine(const std::string &big5Text, VoiceLanguage language);

// Writes a sound archive with one sound per text, in order; false (after saying why) when the file
// cannot be written.
bool WriteVoiceBank(const std::string &path, const std::vector<std::string> &big5Texts);

// Lines made so far in this run, for the generator's closing note.
struct VoiceTotals {
    int spoken = 0;
    int toned = 0;
};
VoiceTotals &VoiceCounts();

} // namespace assetgen
