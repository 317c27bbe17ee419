// Writes the tiny games' sounds: the dice game's archive "tinygame\gamesnd1.rom" (the roll, and the
// wrong-state buzz) and the two music loops "music\majong.wav" (the stone and puzzle games) and
// "music\dice.wav" (the dice and who games): short pentatonic tunes over a bass, made to loop.
#include <vector>

#include "resources/layout.h"
#include "tools/assetgen/generator.h"
#include "tools/assetgen/sound_bank_synth.h"
#include "tools/writers/sound_archive_writer.h"
#include "tools/writers/wav_writer.h"

namespace assetgen {
namespace {

// A loop of `bars` bars of 8 eighth notes at `tempo` beats a minute: the melody steps through a
// pentatonic scale by the pattern, the bass plays the root and fifth on each beat.
mjw::WavSound Tune(const std::vector<int> &melody, const std::vector<int> &bass, double tempo, SynthTrack::Wave lead) {
    const double eighth = 30.0 / tempo;
    SynthTrack s(eighth * static_cast<double>(melody.size()));
    const int scale[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
    for (size_t i = 0; i < melody.size(); ++i) {
        if (melody[i] < 0) continue;
        const double f = Note(scale[melody[i] % 10] - 9);
        s.Tone(eighth * static_cast<double>(i), eighth * 0.95, f, f, 0.35, lead, 0.005, eighth * 0.6);
    }
    for (size_t i = 0; i < bass.size(); ++i) {
        const double f = Note(bass[i] - 33);
        s.Tone(eighth * 2 * static_cast<double>(i), eighth * 1.9, f, f, 0.4, SynthTrack::kTriangle, 0.01, eighth);
    }
    return s.Finish(0.5, true);
}

} // namespace
} // namespace assetgen

MJ_ASSET_GENERATOR(tinygame_sounds) {
    using namespace assetgen;
    const mjw::WavSound majong =
        Tune({0, 2, 3, 2, 4, 3, 2, -1, 3, 4, 5, 4, 3, 2, 0, -1, 0, 2, 3, 4, 5, 7, 5, 4, 3, 2, 3, 4, 2, 1, 0, -1},
             {0, 7, 5, 7, 0, 7, 5, 7, 3, 10, 5, 12, 0, 7, 0, -5}, 112, SynthTrack::kSine);
    const mjw::WavSound dice =
        Tune({5, 4, 5, 7, 5, 4, 3, -1, 2, 3, 4, 3, 2, 1, 0, -1, 3, 4, 5, 4, 3, 2, 3, 4, 5, 7, 8, 7, 5, 4, 5, -1},
             {0, 7, 0, 7, 5, 12, 5, 12, 3, 10, 3, 10, 7, 14, 7, 2}, 132, SynthTrack::kTriangle);
    if (!mjw::WriteWav(gameDir + "music/majong.wav", majong) || !mjw::WriteWav(gameDir + "music/dice.wav", dice)) {
        std::fprintf(stderr, "assetgen: cannot write the tiny games' music\n");
        return false;
    }
    SynthTrack roll(0.18);
    roll.Tone(0, 0.06, 180, 90, 0.8, SynthTrack::kSine, 0.001, 0.03);
    roll.Noise(0, 0.05, 0.5, 0.6, 0.8, 0.001, 0.015, 21);
    roll.Tone(0.09, 0.08, 200, 110, 0.6, SynthTrack::kSine, 0.001, 0.03);
    SynthTrack wrong(0.35);
    wrong.Tone(0, 0.35, 220, 160, 0.5, SynthTrack::kSquare, 0.003, 0.15);
    wrong.Tone(0, 0.35, 233, 170, 0.4, SynthTrack::kSquare, 0.003, 0.15);
    std::string path = layout::pomu::kSoundFile;
    for (char &c : path)
        if (c == '\\') c = '/';
    return SaveDataFile(gameDir + path, mjw::SoundArchiveBytes({roll.Finish(0.7), wrong.Finish(0.5)}));
}
