// Small synthesiser for the data set's effects: tones, sweeps, noise and envelopes rendered into
// 16-bit mono sounds. Everything is deterministic, so every run writes the same bytes.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/writers/wav_writer.h"

namespace assetgen {

constexpr int kSynthRate = 22050;

// Equal-tempered note frequencies by semitones from A4.
inline double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// A mono signal of floats in -1..1 at kSynthRate.
class SynthTrack {
public:
    explicit SynthTrack(double seconds) : s_(static_cast<size_t>(seconds * kSynthRate + 0.5), 0.0f) {}
    size_t Size() const { return s_.size(); }
    float &operator[](size_t i) { return s_[i]; }

    // Adds a wave from `start` seconds for `length` seconds, its frequency sliding from f0 to f1 Hz
    // (exponentially), shaped by an attack and an exponential decay (the time to fall to 1/e).
    enum Wave { kSine, kSquare, kSaw, kTriangle };
    void Tone(double start, double length, double f0, double f1, double amp, Wave wave = kSine, double attack = 0.002,
              double decay = 0.0);
    // Adds noise; `colour` 0..1 smooths it (0 white, near 1 dull), its cutoff sliding from c0 to c1.
    void Noise(double start, double length, double amp, double c0, double c1, double attack = 0.002, double decay = 0.0,
               uint32_t seed = 1);
    // Scales so that the loudest sample reaches `peak`, and ramps the last few milliseconds to zero
    // unless the sound is meant to loop.
    mjw::WavSound Finish(double peak = 0.7, bool loops = false);

private:
    std::vector<float> s_;
};

} // namespace assetgen
