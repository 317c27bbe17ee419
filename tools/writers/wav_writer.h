// Wave files: the canonical 44-byte header the game reads (RIFF, a 16-byte PCM "fmt ", "data"),
// written around 8-bit unsigned or 16-bit signed samples; and a lenient reader for wave files made
// by other programs (any chunk order, sizes cut to what the file holds).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mjw {

struct WavSound {
    int channels = 1;
    int rate = 22050;
    int bits = 16;
    std::vector<uint8_t> data; // samples as stored: 8-bit unsigned or 16-bit signed little-endian
};

constexpr uint32_t kWavHeaderBytes = 44;

// The header of a sound with `dataBytes` bytes of samples.
std::vector<uint8_t> WavHeader(int channels, int rate, int bits, uint32_t dataBytes);
// Header and samples.
std::vector<uint8_t> WavBytes(const WavSound &sound);
// 16-bit samples (interleaved when stereo) as a sound.
WavSound WavFrom16(const std::vector<int16_t> &samples, int rate, int channels = 1);
// 16-bit samples of a sound (8-bit ones widened); mono or interleaved stereo as stored.
std::vector<int16_t> WavTo16(const WavSound &sound);

// Saves the sound as a wave file (parent directories made); false when it cannot.
bool WriteWav(const std::string &path, const WavSound &sound);

// Reads a PCM wave file leniently; false with a reason for anything else.
bool ReadWav(const std::vector<uint8_t> &bytes, WavSound *out, std::string *error);

} // namespace mjw
