#include "tools/assetgen/voice.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/text/big5.h"
#include "tools/assetgen/generator.h"
#include "tools/assetgen/sound_bank_synth.h"
#include "tools/writers/sound_archive_writer.h"

extern char **environ;

namespace assetgen {
namespace {

namespace fs = std::filesystem;

std::string FindOnPath(const char *program) {
    const char *path = std::getenv("PATH");
    if (path == nullptr) return {};
    std::string dirs = path;
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
        const std::string candidate = dir + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

const std::string &EspeakPath() {
    static const std::string path = FindOnPath("espeak-ng");
    return path;
}

// Runs espeak-ng on a text file into a wave file; true when it exited cleanly.
bool RunEspeak(const std::string &voice, const std::string &textFile, const std::string &waveFile) {
    const std::string &program = EspeakPath();
    if (program.empty()) return false;
    std::vector<std::string> args = {program, "-v", voice, "-s", "150", "-w", waveFile, "-f", textFile};
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<uint8_t> ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A private scratch file name for this process.
std::string ScratchPath(const char *suffix) {
    static std::atomic<int> counter{0};
    return (fs::temp_directory_path() /
            ("mj_voice_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + suffix))
        .string();
}

// Characters of a Big5 text: a lead byte above 0x80 takes its trail byte with it.
std::vector<unsigned> Characters(const std::string &big5) {
    std::vector<unsigned> out;
    for (size_t i = 0; i < big5.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(big5[i]);
        if (b > 0x80 && b != 0xFF && i + 1 < big5.size()) {
            out.push_back(b << 8 | static_cast<unsigned char>(big5[i + 1]));
            ++i;
        } else if (b != ' ') {
            out.push_back(b);
        }
    }
    return out;
}

} // namespace

VoiceLanguage VoiceLanguageOf(const std::string &path) {
    const size_t dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot);
    for (char &c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".hk" ? VoiceLanguage::Cantonese : VoiceLanguage::Mandarin;
}

bool EspeakAvailable() { return !EspeakPath().empty(); }

mjw::WavSound ToneLine(const std::string &big5Text, VoiceLanguage language) {
    std::vector<unsigned> chars = Characters(big5Text);
    if (chars.empty()) chars.push_back(0);
    const double syllable = 0.14;
    const double base = language == VoiceLanguage::Cantonese ? 300.0 : 260.0;
    SynthTrack s(syllable * static_cast<double>(chars.size()) + 0.05);
    for (size_t i = 0; i < chars.size(); ++i) {
        // Each character gets a pitch and a contour of its own, like a tone of speech.
        const double f0 = base * (1.0 + (chars[i] % 7) * 0.08);
        const double f1 = f0 * (1.0 + ((chars[i] / 7) % 5 - 2) * 0.06);
        s.Tone(syllable * static_cast<double>(i), syllable - 0.03, f0, f1, 0.8, SynthTrack::kTriangle, 0.01, 0.08);
        s.Tone(syllable * static_cast<double>(i), syllable - 0.03, f0 * 2, f1 * 2, 0.2, SynthTrack::kSine, 0.01, 0.05);
    }
    return s.Finish(0.6);
}

mjw::WavSound SpeakLine(const std::string &big5Text, VoiceLanguage language, bool *spoken) {
    *spoken = false;
    if (EspeakAvailable()) {
        const std::string textFile = ScratchPath(".txt");
        const std::string waveFile = ScratchPath(".wav");
        {
            std::ofstream out(textFile, std::ios::binary);
            out << mjtext::Big5ToUtf8(big5Text) << '\n';
        }
        mjw::WavSound sound;
        std::string why;
        const char *voice = language == VoiceLanguage::Cantonese ? "yue" : "cmn";
        const bool ok = RunEspeak(voice, textFile, waveFile) && mjw::ReadWav(ReadFile(waveFile), &sound, &why) &&
                        !sound.data.empty();
        std::error_code ec;
        fs::remove(textFile, ec);
        fs::remove(waveFile, ec);
        if (ok) {
            *spoken = true;
            return sound;
        }
    }
    return ToneLine(big5Text, language);
}

bool WriteVoiceBank(const std::string &path, const std::vector<std::string> &big5Texts) {
    const VoiceLanguage language = VoiceLanguageOf(path);
    std::vector<mjw::WavSound> sounds;
    sounds.reserve(big5Texts.size());
    for (const std::string &text : big5Texts) {
        bool spoken = false;
        sounds.push_back(SpeakLine(text, language, &spoken));
        ++(spoken ? VoiceCounts().spoken : VoiceCounts().toned);
    }
    return SaveDataFile(path, mjw::SoundArchiveBytes(sounds));
}

VoiceTotals &VoiceCounts() {
    static VoiceTotals totals;
    return totals;
}

} // namespace assetgen

// Generators run in name order, so this note comes after every bank has been made.
MJ_ASSET_GENERATOR(zz_voice_note) {
    (void)gameDir;
    const assetgen::VoiceTotals &t = assetgen::VoiceCounts();
    if (!assetgen::EspeakAvailable()) {
        std::printf("assetgen: voices: espeak-ng is not installed; tones stand in for the %d voice lines\n", t.toned);
    } else if (t.toned > 0) {
        std::printf("assetgen: voices: espeak-ng spoke %d lines; tones stand in for %d it could not speak\n", t.spoken,
                    t.toned);
    } else {
        std::printf("assetgen: voices: espeak-ng spoke %d lines (Mandarin for .tw banks, Cantonese for .hk)\n",
                    t.spoken);
    }
    return true;
}
