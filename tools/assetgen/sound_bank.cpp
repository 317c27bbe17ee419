/*
 * Builds the common sound bank by synthesising every effect with SynthTrack and saving the result
 * as one sound archive. Most effects are tables of tone and noise layers handed to Layered, which
 * renders them and normalises the mix to a peak. The coin rattle, go and fanfare cues are written
 * out by hand because they repeat hits or step through notes. CommonBankSounds places each effect
 * at its CommonSoundIndex, and the registered generator writes the archive bytes to the common
 * sound file under the game directory.
 */
#include "tools/assetgen/sound_bank.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "resources/common_files.h"
#include "resources/common_sounds.h"
#include "tools/assetgen/generator.h"
#include "tools/assetgen/sound_bank_synth.h"
#include "tools/writers/sound_archive_writer.h"

namespace assetgen {
namespace {

using W = SynthTrack;

// One wave of a sound: SynthTrack::Tone's arguments.
struct ToneLayer {
    // The order of these fields matches Tone's first five arguments, and the brace tables below
    // fill them by position, so reordering them would silently swap arguments.
    double start, length, f0, f1, amp;
    W::Wave wave = W::kSine;
    double attack = 0.002, decay = 0.0;
};

// One burst of noise: SynthTrack::Noise's arguments.
struct NoiseLayer {
    // c0 and c1 are the noise colour at the start and at the end. Each noisy effect below passes
    // its own seed (3, 5, 7, 11, 13, 17), so no two of them share a noise stream.
    double start, length, amp, c0, c1;
    double attack = 0.002, decay = 0.0;
    uint32_t seed = 1;
};

// A sound of `seconds` made of waves and noise, scaled to `peak`. The waves are added first, then the
// noise, each in the order given.
mjw::WavSound Layered(double seconds, double peak, std::initializer_list<ToneLayer> tones,
                      std::initializer_list<NoiseLayer> noises = {}, bool loops = false) {
    // Layers that run past `seconds` are cut off by Tone and Noise at the track's end.
    SynthTrack s(seconds);
    for (const ToneLayer &t : tones)
        s.Tone(t.start, t.length, t.f0, t.f1, t.amp, t.wave, t.attack, t.decay);
    for (const NoiseLayer &n : noises)
        s.Noise(n.start, n.length, n.amp, n.c0, n.c1, n.attack, n.decay, n.seed);
    // Finish rescales the loudest sample to `peak`, so the layer amps only set the balance within
    // one sound, not its loudness.
    return s.Finish(peak, loops);
}

mjw::WavSound CoinRattle() {
    SynthTrack s(0.24);
    // Five hits at uneven spacing; the last one ends at 0.23 s, inside the 0.24 s track.
    const double hits[] = {0.0, 0.05, 0.09, 0.15, 0.19};
    int n = 0;
    for (double at : hits) {
        // The pitch cycles through 1.0, 1.06 and 1.12 by n % 3, so hits 0 to 4 get 1.0, 1.06,
        // 1.12, 1.0 and 1.06.
        const double pitch = 1.0 + 0.06 * (n++ % 3);
        // Three partials per hit; the higher ones are quieter and die faster, which gives a
        // metallic click.
        s.Tone(at, 0.04, 2600 * pitch, 2600 * pitch, 0.6, W::kSine, 0.0005, 0.01);
        s.Tone(at, 0.04, 3900 * pitch, 3900 * pitch, 0.4, W::kSine, 0.0005, 0.007);
        s.Tone(at, 0.04, 5600 * pitch, 5600 * pitch, 0.25, W::kSine, 0.0005, 0.005);
    }
    // Passing loops = true skips the end ramp, so the bank entry can repeat without a dip.
    return s.Finish(0.5, true);
}

mjw::WavSound Go() {
    SynthTrack s(0.6);
    // Note offsets count semitones from A4, e.g. 3 gives 440 * 2^(3/12), about 523 Hz.
    const int notes[] = {3, 7, 10, 15}; // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        const double at = 0.07 * i;
        // The notes start 0.07 s apart (0, 0.07, 0.14, 0.21). The last one rings to the end: 0.6 -
        // 0.21 = 0.39 s, with a longer decay.
        const double length = i == 3 ? 0.6 - at : 0.1;
        s.Tone(at, length, Note(notes[i]), Note(notes[i]), 0.7, W::kSaw, 0.004, i == 3 ? 0.2 : 0.06);
        // An octave-up sine under each saw note adds brightness.
        s.Tone(at, length, Note(notes[i]) * 2, Note(notes[i]) * 2, 0.2, W::kSine, 0.004, 0.05);
    }
    return s.Finish(0.6);
}

mjw::WavSound Fanfare() {
    SynthTrack s(1.3);
    const int notes[] = {-2, 3, 7, 10, 7, 15}; // G4 C5 E5 G5 E5 C6
    const double starts[] = {0, 0.12, 0.24, 0.36, 0.54, 0.66};
    for (int i = 0; i < 6; ++i) {
        // The final note fills the rest of the track: 1.3 - 0.66 = 0.64 s.
        const double length = i == 5 ? 1.3 - starts[i] : 0.14;
        const double f = Note(notes[i]);
        s.Tone(starts[i], length, f, f, 0.6, W::kSaw, 0.006, i == 5 ? 0.35 : 0.1);
        // A triangle one octave below thickens each note.
        s.Tone(starts[i], length, f * 0.5, f * 0.5, 0.3, W::kTriangle, 0.006, i == 5 ? 0.4 : 0.1);
    }
    return s.Finish(0.6);
}

} // namespace

std::vector<mjw::WavSound> CommonBankSounds() {
    using S = CommonSound;
    std::vector<mjw::WavSound> bank(kCommonSoundCount);
    // Each effect is stored by its CommonSoundIndex, so the order of the put calls does not
    // matter.
    auto put = [&bank](S sound, mjw::WavSound wave) { bank[CommonSoundIndex(sound)] = std::move(wave); };
    // Noise only: the colour slides from 0.97 to 0.75, so the rush brightens as it fades.
    put(S::kWhoosh, Layered(0.45, 0.6, {}, {{0, 0.45, 1.0, 0.97, 0.75, 0.25, 0.12, 3}}));
    put(S::kTick, Layered(0.03, 0.55, {{0, 0.03, 2400, 2000, 1.0, W::kSine, 0.0005, 0.006}},
                          {{0, 0.01, 0.4, 0.2, 0.2, 0.0005, 0.002, 5}}));
    put(S::kPop, Layered(0.08, 0.7, {{0, 0.08, 900, 260, 1.0, W::kSine, 0.001, 0.025}}));
    put(S::kClick, Layered(0.035, 0.6, {{0, 0.035, 1300, 1100, 0.6, W::kSquare, 0.0005, 0.006}},
                           {{0, 0.012, 0.8, 0.3, 0.5, 0.0002, 0.003, 7}}));
    put(S::kBlip, Layered(0.07, 0.5, {{0, 0.07, 1500, 1700, 1.0, W::kSine, 0.004, 0.03}}));
    put(S::kChime, Layered(0.7, 0.55,
                           {{0, 0.7, 880, 880, 1.0, W::kSine, 0.005, 0.22},
                            {0, 0.7, 1320, 1320, 0.5, W::kSine, 0.005, 0.15},
                            {0, 0.7, 2640, 2640, 0.2, W::kSine, 0.003, 0.08}}));
    // A sine falling from 110 to 45 Hz, plus a short noise burst that dulls from 0.5 to 0.9.
    put(S::kThud, Layered(0.25, 0.8, {{0, 0.25, 110, 45, 1.0, W::kSine, 0.002, 0.07}},
                          {{0, 0.08, 0.5, 0.9, 0.95, 0.001, 0.02, 11}}));
    // It dies away well before its end, so the repeat starts cleanly.
    put(S::kTickLoop, Layered(0.2, 0.5, {{0, 0.03, 1800, 1600, 1.0, W::kSine, 0.0005, 0.006}}, {}, true));
    put(S::kCoinLoop, CoinRattle());
    put(S::kDing, Layered(0.9, 0.6,
                          {{0, 0.9, 1760, 1760, 1.0, W::kSine, 0.002, 0.3},
                           {0, 0.9, 3520, 3520, 0.3, W::kSine, 0.002, 0.12},
                           {0, 0.9, 5280, 5280, 0.1, W::kSine, 0.002, 0.05}}));
    // C5, then G5.
    put(S::kReady, Layered(0.55, 0.6,
                           {{0, 0.22, Note(3), Note(3), 1.0, W::kTriangle, 0.005},
                            {0.25, 0.3, Note(10), Note(10), 1.0, W::kTriangle, 0.005, 0.25}}));
    put(S::kGo, Go());
    // Two squares at 140 and 147 Hz beat against each other about 7 times a second, giving a rough
    // buzz.
    put(S::kBuzzer,
        Layered(0.7, 0.4, {{0, 0.7, 140, 140, 0.6, W::kSquare, 0.005}, {0, 0.7, 147, 147, 0.6, W::kSquare, 0.005}}));
    put(S::kFanfare, Fanfare());
    // A short low sine drop under 0.9 s of noise that turns from dull (1.0) to near white (0.05).
    put(S::kCrash,
        Layered(0.9, 0.7, {{0, 0.3, 70, 40, 0.6, W::kSine, 0.001, 0.08}}, {{0, 0.9, 1.0, 0.05, 0.5, 0.001, 0.25, 13}}));
    put(S::kClack, Layered(0.05, 0.65,
                           {{0, 0.05, 2300, 2100, 0.7, W::kSine, 0.0003, 0.008},
                            {0, 0.05, 3400, 3300, 0.35, W::kSine, 0.0003, 0.005}},
                           {{0, 0.015, 0.6, 0.4, 0.6, 0.0002, 0.003, 17}}));
    return bank;
}

} // namespace assetgen

MJ_ASSET_GENERATOR(common_sounds) {
    return assetgen::SaveDataFile(gameDir + kCommonSoundFile, mjw::SoundArchiveBytes(assetgen::CommonBankSounds()));
}
