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

// How a bank's lines are spoken: the language, espeak-ng's pitch (0-99) and speed (words a minute),
// and the longest a line may last (0: as spoken). A line is cut to its sound (leading and trailing
// silence dropped); one still longer than maxSeconds is played faster to fit, and cut with a short
// fade when even that is not enough. With `eightBit` the samples are stored 8-bit, half the size.
struct VoiceStyle {
    VoiceLanguage language = VoiceLanguage::Mandarin;
    int pitch = 50;
    int speed = 150;
    double maxSeconds = 0.0;
    bool eightBit = false;
};

// One line in a style, as SpeakLine does.
mjw::WavSound SpeakStyled(const std::string &big5Text, const VoiceStyle &style, bool *spoken);

// Writes a sound archive with one sound per text, in order; false (after saying why) when the file
// cannot be written. The lines are spoken on several threads at once.
bool WriteVoiceBank(const std::string &path, const std::vector<std::string> &big5Texts);
bool WriteVoiceBank(const std::string &path, const std::vector<std::string> &big5Texts, const VoiceStyle &style);
// The same with a style per line (as many styles as texts).
bool WriteVoiceBank(const std::string &path, const std::vector<std::string> &big5Texts,
                    const std::vector<VoiceStyle> &styles);

// The length of a sound in seconds.
double SoundSeconds(const mjw::WavSound &sound);

// Lines made so far in this run, for the generator's closing note.
struct VoiceTotals {
    int spoken = 0;
    int toned = 0;
    int cut = 0; // lines that reached their limit even played faster, and were cut short
};
VoiceTotals &VoiceCounts();

} // namespace assetgen
