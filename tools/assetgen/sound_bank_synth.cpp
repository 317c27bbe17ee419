/*
 * Renders SynthTrack sounds. Tone and Noise each add into the shared float buffer s_ sample by
 * sample, both shaped by Envelope. Layers may overlap in any order because they simply sum;
 * clipping happens only in Finish, after normalisation, where the buffer becomes 16-bit samples at
 * kSynthRate.
 */
#include "tools/assetgen/sound_bank_synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {
constexpr double kTwoPi = 6.283185307179586;

double Envelope(double t, double length, double attack, double decay) {
    // The envelope is a linear rise over `attack` seconds, times exp(-t/decay) when decay > 0. It
    // then fades linearly over the last min(4 ms, length/4); for a 0.03 s tone the fade starts at
    // 0.026 s.
    double e = attack > 0 && t < attack ? t / attack : 1.0;
    if (decay > 0) e *= std::exp(-t / decay);
    // A short release so a tone never ends on a step.
    const double release = std::min(0.004, length / 4);
    if (t > length - release) e *= std::max(0.0, (length - t) / release);
    return e;
}

double Shape(SynthTrack::Wave wave, double phase) {
    // The phase counts cycles, so only its fractional part shapes the wave.
    const double x = phase - std::floor(phase);
    switch (wave) {
    case SynthTrack::kSquare:
        return x < 0.5 ? 1.0 : -1.0;
    case SynthTrack::kSaw:
        return 2.0 * x - 1.0;
    case SynthTrack::kTriangle:
        // The triangle runs from -1 at x = 0 up to +1 at x = 0.5 and back down.
        return x < 0.5 ? 4.0 * x - 1.0 : 3.0 - 4.0 * x;
    case SynthTrack::kSine:
        break;
    }
    return std::sin(kTwoPi * x);
}
} // namespace

void SynthTrack::Tone(double start, double length, double f0, double f1, double amp, Wave wave, double attack,
                      double decay) {
    const size_t first = static_cast<size_t>(start * kSynthRate);
    const size_t count = static_cast<size_t>(length * kSynthRate);
    double phase = 0;
    // Samples that would fall past the track's end are dropped.
    for (size_t i = 0; i < count && first + i < s_.size(); ++i) {
        const double t = static_cast<double>(i) / kSynthRate;
        // The sweep is exponential, f0 * (f1/f0)^(t/length); for 900 to 260 Hz it is about 484 Hz
        // halfway. f0 must be non-zero.
        const double f = f0 * std::pow(f1 / f0, t / length);
        s_[first + i] += static_cast<float>(amp * Envelope(t, length, attack, decay) * Shape(wave, phase));
        // Accumulating the phase, rather than computing f * t, keeps the wave continuous while the
        // frequency slides.
        phase += f / kSynthRate;
    }
}

void SynthTrack::Noise(double start, double length, double amp, double c0, double c1, double attack, double decay,
                       uint32_t seed) {
    const size_t first = static_cast<size_t>(start * kSynthRate);
    const size_t count = static_cast<size_t>(length * kSynthRate);
    // The seed is spread before the generator runs, so small neighbouring seeds start from distant
    // states.
    uint32_t state = seed * 2654435761u + 12345u;
    double low = 0;
    for (size_t i = 0; i < count && first + i < s_.size(); ++i) {
        const double t = static_cast<double>(i) / kSynthRate;
        state = state * 1664525u + 1013904223u;
        // state >> 8 keeps 24 bits (0 .. 2^24 - 1); dividing by 2^23 and subtracting 1 maps them
        // to -1 .. just under 1.
        const double white = static_cast<double>(state >> 8) / 8388608.0 - 1.0;
        const double colour = c0 + (c1 - c0) * (t / length);
        // This is a one-pole low-pass: the closer colour is to 1, the more the previous value
        // dominates and the duller the noise.
        low = low * colour + white * (1.0 - colour);
        // The (1 + 3 * colour) gain makes up for the level the filter removes; at colour 0 the raw
        // white noise is used.
        const double v = colour > 0 ? low * (1.0 + 3.0 * colour) : white;
        s_[first + i] += static_cast<float>(amp * Envelope(t, length, attack, decay) * v);
    }
}

mjw::WavSound SynthTrack::Finish(double peak, bool loops) {
    float top = 0;
    for (float v : s_)
        top = std::max(top, std::fabs(v));
    // A silent track gets scale 0, so it stays silent instead of dividing by zero.
    const double scale = top > 0 ? peak / top : 0.0;
    // The ramp is kSynthRate / 200 = 110 samples (5 ms), capped at a quarter of the track, and is
    // zero for looping sounds.
    const size_t ramp = loops ? 0 : std::min<size_t>(s_.size() / 4, kSynthRate / 200);
    std::vector<int16_t> out(s_.size());
    for (size_t i = 0; i < s_.size(); ++i) {
        double v = s_[i] * scale;
        // The factor falls from about 1 to exactly 0 at the last sample.
        if (i + ramp >= s_.size() && ramp > 0) v *= static_cast<double>(s_.size() - 1 - i) / ramp;
        out[i] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
    }
    return mjw::WavFrom16(out, kSynthRate);
}

} // namespace assetgen
