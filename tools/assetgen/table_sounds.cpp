// The table's sounds: the table bank "play\sound.rom", the voice sets "play\snd_sys.tw" and ".hk" (the
// hand titles), the role voice archives (every tile's call and the reactions) and the music of the
// venues and game modes ("music\*.wav"). Voices are spoken by espeak-ng on several threads and kept
// short, because the waits wait for them; the music is a few seconds of synthesised loop.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/text/big5.h"
#include "resources/layout.h"
#include "resources/pattern_art.h"
#include "resources/role_table.h"
#include "tools/assetgen/generator.h"
#include "tools/assetgen/sound_bank_synth.h"
#include "tools/assetgen/table_sounds.h"
#include "tools/assetgen/voice.h"
#include "tools/writers/sound_archive_writer.h"

namespace assetgen {
namespace {

using W = SynthTrack;

mjw::WavSound Clack() {
    SynthTrack s(0.09);
    s.Tone(0, 0.05, 2100, 1900, 0.7, W::kSine, 0.0003, 0.007);
    s.Tone(0, 0.05, 3150, 3000, 0.3, W::kSine, 0.0003, 0.005);
    s.Noise(0, 0.02, 0.6, 0.35, 0.6, 0.0002, 0.004, 21);
    s.Tone(0.035, 0.05, 1700, 1600, 0.35, W::kSine, 0.0003, 0.006);
    return s.Finish(0.65);
}

mjw::WavSound DiceRattle() {
    SynthTrack s(0.55);
    const double hits[] = {0.0, 0.06, 0.1, 0.17, 0.22, 0.3, 0.37, 0.46};
    int n = 0;
    for (double at : hits) {
        const double f = 1500 + 220 * (n % 4);
        s.Tone(at, 0.04, f, f * 0.9, 1.0 - 0.08 * n, W::kSine, 0.0003, 0.006);
        s.Noise(at, 0.015, 0.5, 0.3, 0.5, 0.0002, 0.003, 30 + static_cast<uint32_t>(n));
        ++n;
    }
    return s.Finish(0.6);
}

mjw::WavSound Hover() {
    SynthTrack s(0.04);
    s.Tone(0, 0.04, 2800, 3000, 0.8, W::kSine, 0.001, 0.008);
    return s.Finish(0.35);
}

mjw::WavSound FlowerCue() {
    SynthTrack s(0.7);
    const int notes[] = {3, 7, 12, 15}; // C5 E5 A5 C6
    for (int i = 0; i < 4; ++i)
        s.Tone(0.08 * i, 0.7 - 0.08 * i, Note(notes[i]), Note(notes[i]), 0.6, W::kSine, 0.003, 0.18);
    return s.Finish(0.55);
}

// A gentle pentatonic loop of 2.4 seconds that stands in for the music while the local seat is ready.
mjw::WavSound ReadyTune() {
    const double beat = 0.3;
    SynthTrack s(beat * 8);
    const int melody[8] = {3, 5, 7, 10, 12, 10, 7, 5};
    for (int i = 0; i < 8; ++i) {
        s.Tone(beat * i, beat * 0.95, Note(melody[i]), Note(melody[i]), 0.5, W::kTriangle, 0.01, 0.2);
        if (i % 2 == 0) s.Tone(beat * i, beat * 1.9, Note(melody[i] - 24), Note(melody[i] - 24), 0.35, W::kSine, 0.01);
    }
    return s.Finish(0.5, true);
}

mjw::WavSound Confirm() {
    SynthTrack s(0.35);
    s.Tone(0, 0.12, Note(10), Note(10), 0.7, W::kSine, 0.002, 0.05);
    s.Tone(0.1, 0.25, Note(15), Note(15), 0.7, W::kSine, 0.002, 0.09);
    return s.Finish(0.55);
}

// Samples kept 8-bit: music and the table bank stay small.
mjw::WavSound EightBit(const mjw::WavSound &sound) {
    const std::vector<int16_t> s = mjw::WavTo16(sound);
    mjw::WavSound out = sound;
    out.bits = 8;
    out.data.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        out.data[i] = static_cast<uint8_t>((s[i] >> 8) + 128);
    return out;
}

// One music loop: a melody over a bass line in a scale, tempo and timbre of its own.
struct MusicStyle {
    const char *file;
    double beat;
    int root; // semitones from A4
    int scale[5];
    W::Wave lead;
    int melody[16]; // scale steps, -1 a rest
};

constexpr MusicStyle kMusic[] = {
    {"taipei.wav", 0.25, -2, {0, 2, 4, 7, 9}, W::kTriangle, {0, 2, 4, 2, 5, 4, 2, -1, 4, 5, 7, 5, 4, 2, 0, -1}},
    {"ks.wav", 0.3, 0, {0, 3, 5, 7, 10}, W::kSine, {4, 3, 2, 0, 2, 3, -1, 2, 0, 1, 2, 4, 3, 2, 0, -1}},
    {"newyear.wav", 0.2, 3, {0, 2, 4, 7, 9}, W::kSquare, {0, 0, 2, 4, 5, 4, 2, 4, 5, 7, 5, 4, 2, 1, 0, -1}},
    {"dragon.wav", 0.22, -5, {0, 2, 5, 7, 9}, W::kSaw, {0, 3, 4, 3, 0, -1, 2, 3, 5, 4, 3, 2, 0, 1, 0, -1}},
    {"empire.wav", 0.35, -7, {0, 2, 3, 7, 8}, W::kTriangle, {0, 2, 3, 4, 3, 2, -1, 0, 4, 5, 4, 3, 2, 1, 0, -1}},
    {"shenhei.wav", 0.24, -3, {0, 3, 5, 6, 10}, W::kSaw, {0, 1, 2, 3, 2, 1, 0, -1, 3, 4, 5, 4, 3, 1, 0, -1}},
    {"story1.wav", 0.28, 2, {0, 2, 4, 7, 9}, W::kSine, {2, 4, 5, 4, 2, 0, -1, 2, 4, 5, 7, 5, 4, 2, 1, -1}},
    {"story2.wav", 0.22, 0, {0, 2, 4, 7, 9}, W::kTriangle, {0, 2, 0, 4, 2, 5, 4, -1, 5, 7, 5, 4, 2, 4, 0, -1}},
};

int ScaleNote(const MusicStyle &m, int step) { return m.root + 12 * (step / 5) + m.scale[step % 5]; }

mjw::WavSound Music(const MusicStyle &m) {
    SynthTrack s(m.beat * 16 * 2); // the phrase twice, the second time an octave lower in the bass
    for (int bar = 0; bar < 2; ++bar) {
        for (int i = 0; i < 16; ++i) {
            const double at = m.beat * (16 * bar + i);
            if (m.melody[i] >= 0) {
                const double f = Note(ScaleNote(m, m.melody[i]));
                s.Tone(at, m.beat * 0.9, f, f, m.lead == W::kSine ? 0.5 : 0.3, m.lead, 0.005, m.beat * 0.8);
            }
            if (i % 4 == 0) {
                const double f = Note(ScaleNote(m, (i / 4) % 2 == 0 ? 0 : 3) - 24 - 12 * bar);
                s.Tone(at, m.beat * 3.8, f, f, 0.35, W::kSine, 0.01, m.beat * 3);
            }
            if (i % 2 == 1) s.Noise(at, 0.03, 0.08, 0.2, 0.4, 0.001, 0.01, static_cast<uint32_t>(i + 1));
        }
    }
    return EightBit(s.Finish(0.6, true));
}

// The name each tile kind is called by (kinds 0-33).
std::string TileName(int kind) {
    static const char *kRanks[9] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
    static const char *kSuits[3] = {"萬", "筒", "條"};
    static const char *kHonours[7] = {"東風", "南風", "西風", "北風", "白板", "青發", "紅中"};
    if (kind < 27) return std::string(kRanks[kind % 9]) + kSuits[kind / 9];
    return kHonours[kind - 27];
}

} // namespace

std::vector<std::string> RoleVoiceTexts() {
    namespace lr = layout::role;
    std::vector<std::string> texts(lr::kVoices);
    for (int k = 0; k < 34; ++k)
        texts[static_cast<size_t>(lr::kVoiceTileFirst + k)] = TileName(k);
    const std::pair<int, const char *> events[] = {
        {lr::kVoiceChow, "吃"},
        {lr::kVoiceChowMine, "我吃"},
        {lr::kVoicePong, "碰"},
        {lr::kVoicePongShort, "碰啦"},
        {lr::kVoiceKong, "槓"},
        {lr::kVoiceKongOpen, "開槓"},
        {lr::kVoiceKongConcealed, "暗槓"},
        {lr::kVoiceReady, "聽"},
        {lr::kVoiceReadyNow, "聽牌"},
        {lr::kVoiceWin, "胡了"},
        {lr::kVoiceWinMine, "我胡了"},
        {lr::kVoiceSelfDrawn, "自摸"},
        {lr::kVoiceSelfDrawnYes, "自摸啦"},
        {lr::kVoiceOuch, "哎呀"},
        {lr::kVoiceNoWay, "不會吧"},
        {lr::kVoiceWow, "哇"},
        {lr::kVoiceOhNo, "糟糕"},
        {lr::kVoiceGood, "好耶"},
        {lr::kVoiceHmm, "嗯"},
        {lr::kVoiceHurry, "快點"},
        {lr::kVoiceOneMore, "差一張"},
        {lr::kVoiceChowAgain, "再吃"},
        {lr::kVoicePongAgain, "再碰"},
        {lr::kVoiceKongAgain, "再槓"},
        {lr::kVoiceGreat, "厲害"},
        {lr::kVoiceGreeting, "你好"},
    };
    for (const auto &[n, text] : events)
        texts[static_cast<size_t>(n)] = text;
    return texts;
}

std::vector<std::string> HandTitleTexts() {
    static const char *kWinds[4] = {"東", "南", "西", "北"};
    std::vector<std::string> texts;
    for (int i = 0; i < layout::voice_set::kHandTitles; ++i)
        texts.push_back(std::string(kWinds[i / 4]) + "風" + kWinds[i % 4] + "局");
    return texts;
}

// A number 0-99 in Chinese numerals.
std::string Numeral(int n) {
    if (n <= 10) return pattern_art::kNumerals[n];
    const std::string tens = n / 10 == 1 ? "" : pattern_art::kNumerals[n / 10];
    return tens + "十" + (n % 10 == 0 ? "" : pattern_art::kNumerals[n % 10]);
}

// A voice set: the hand titles, the tai numbers ("n 台", Hong Kong "n 番"), then the pattern lines in
// their picture order (resources/pattern_art.h).
std::vector<std::string> VoiceSetTexts(bool taiwan) {
    std::vector<std::string> texts = HandTitleTexts();
    for (int n = 0; n < pattern_art::kTaiVoices; ++n)
        texts.push_back(Numeral(n) + (taiwan ? "台" : "番"));
    const int rows = taiwan ? pattern_art::kRowsTw : pattern_art::kRowsHk;
    for (int i = 0; i < rows; ++i)
        texts.push_back(taiwan ? pattern_art::kNamesTw[i] : pattern_art::kNamesHk[i]);
    texts.push_back(pattern_art::kCombinedWindName);
    if (taiwan) {
        for (int k = 2; k < 2 + pattern_art::kTwDealerRuns; ++k)
            texts.push_back(std::string("連莊") + pattern_art::kNumerals[k - 1]);
    }
    return texts;
}

std::vector<mjw::WavSound> TableBankSounds() {
    return {EightBit(Clack()),     EightBit(DiceRattle()), EightBit(Hover()),
            EightBit(FlowerCue()), EightBit(ReadyTune()),  EightBit(Confirm())};
}

std::vector<std::string> MusicFiles() {
    std::vector<std::string> files;
    for (const MusicStyle &m : kMusic)
        files.push_back(m.file);
    return files;
}

} // namespace assetgen

MJ_ASSET_GENERATOR(table_sounds) {
    using namespace assetgen;
    bool ok = SaveDataFile(gameDir + "play/sound.rom", mjw::SoundArchiveBytes(TableBankSounds()));
    for (const MusicStyle &m : kMusic)
        ok = SaveDataFile(gameDir + "music/" + m.file, mjw::WavBytes(Music(m))) && ok;
    return ok;
}

// Every voice of the table: the hand titles of both voice sets and the four role voice archives.
MJ_ASSET_GENERATOR(table_voices) {
    using namespace assetgen;
    const auto start = std::chrono::steady_clock::now();
    auto big5 = [](const std::vector<std::string> &utf8) {
        std::vector<std::string> out;
        for (const std::string &t : utf8)
            out.push_back(mjtext::Utf8ToBig5(t));
        return out;
    };
    const std::vector<std::string> calls = big5(RoleVoiceTexts());
    VoiceStyle title;
    title.speed = 185;
    title.maxSeconds = kHandTitleSeconds;
    title.eightBit = true;
    const std::vector<std::string> setTw = big5(VoiceSetTexts(true)), setHk = big5(VoiceSetTexts(false));
    bool ok = WriteVoiceBank(gameDir + "play/snd_sys.tw", setTw, title);
    title.language = VoiceLanguage::Cantonese;
    ok = WriteVoiceBank(gameDir + "play/snd_sys.hk", setHk, title) && ok;
    for (int a = 0; a < 4; ++a) {
        VoiceStyle v;
        v.language = a < 2 ? VoiceLanguage::Mandarin : VoiceLanguage::Cantonese;
        v.pitch = a % 2 == 0 ? 25 : 75;
        v.speed = 190;
        v.maxSeconds = kRoleVoiceSeconds;
        v.eightBit = true;
        ok = WriteVoiceBank(gameDir + "role/" + roles::kVoiceArchives[a] + ".rom", calls, v) && ok;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: table voices: %zu lines in %.1f s\n", setTw.size() + setHk.size() + calls.size() * 4,
                seconds);
    return ok;
}
