/*
 * Turns Big5 text lines into sound banks. Each line is spoken by espeak-ng, run as a child process
 * that reads a scratch text file and writes a scratch wave file. When espeak-ng is missing or
 * fails, ToneLine makes a synthetic tone line instead. Shape then mixes the result to mono, trims
 * it, fits it to the style's time limit and stores it at the asked bit depth. WriteVoiceBank
 * speaks lines on several threads, each into its own slot, then tallies spoken, toned and cut
 * lines in the process-wide VoiceCounts and saves the archive. The zz_voice_note generator prints
 * those totals.
 */
#include "tools/assetgen/voice.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/text/big5.h"
#include "tools/assetgen/generator.h"
#include "tools/assetgen/sound_bank_synth.h"
#include "tools/writers/sound_archive_writer.h"

// The process environment, handed to posix_spawn so espeak-ng inherits it.
extern char **environ;

namespace assetgen {
namespace {

namespace fs = std::filesystem;

// Walks PATH entry by entry at each ':'. An empty entry stands for ".", and because the loop runs
// while start <= size, a trailing colon also checks ".". For "/usr/bin::" it tries /usr/bin, then
// . twice. It returns the first executable candidate, or an empty string when none is found or
// PATH is unset.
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
    // A function-local static is initialised once even under concurrent first calls, so the worker
    // threads share a single PATH search.
    static const std::string path = FindOnPath("espeak-ng");
    return path;
}

// Runs espeak-ng on a text file into a wave file; true when it exited cleanly.
bool RunEspeak(const std::string &voice, int pitch, int speed, const std::string &textFile,
               const std::string &waveFile) {
    const std::string &program = EspeakPath();
    if (program.empty()) return false;
    std::vector<std::string> args = {
        program, "-v", voice, "-p", std::to_string(pitch), "-s", std::to_string(speed), "-w", waveFile, "-f", textFile};
    // argv points into the strings of args, which stay alive until posix_spawn returns.
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Stdout and stderr of the child go to /dev/null, so espeak-ng's output does not mix with
    // assetgen's.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    // waitpid is retried when a signal interrupts it; any other error counts as failure.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<uint8_t> ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    // An unopenable file yields an empty vector, which ReadWav then has to reject.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A private scratch file name for this process.
std::string ScratchPath(const char *suffix) {
    // The process id keeps names apart between processes and the atomic counter keeps them apart
    // between threads.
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
        // A lead byte at the very end stands alone. The bytes A4 40 become the one value 0xA440;
        // spaces are dropped.
        if (b > 0x80 && b != 0xFF && i + 1 < big5.size()) {
            out.push_back(b << 8 | static_cast<unsigned char>(big5[i + 1]));
            ++i;
        } else if (b != ' ') {
            out.push_back(b);
        }
    }
    return out;
}

// Drops the silence before and after the spoken part, keeping a few milliseconds of each.
std::vector<int16_t> TrimSilence(const std::vector<int16_t> &s, int rate) {
    int peak = 0;
    for (int16_t v : s)
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    // Samples under 1/40 of the peak, and never under 64, count as silence: a peak of 20000 gives
    // 500, and a peak of 1000 gives 64.
    const int threshold = std::max(peak / 40, 64);
    size_t first = 0, last = s.size();
    while (first < s.size() && std::abs(static_cast<int>(s[first])) < threshold)
        ++first;
    while (last > first && std::abs(static_cast<int>(s[last - 1])) < threshold)
        --last;
    // The margin is 10 ms of samples, e.g. 220 at 22050 Hz.
    const size_t margin = static_cast<size_t>(rate / 100);
    first = first > margin ? first - margin : 0;
    last = std::min(s.size(), last + margin);
    return std::vector<int16_t>(s.begin() + static_cast<std::ptrdiff_t>(first),
                                s.begin() + static_cast<std::ptrdiff_t>(last));
}

// Plays a mono sound faster by `factor` (linear interpolation; the pitch rises with it).
std::vector<int16_t> Faster(const std::vector<int16_t> &s, double factor) {
    // 1000 samples at factor 1.25 give 800. Each output sample reads position i * factor between
    // two neighbours, with both indices clamped to the last sample.
    const size_t n = static_cast<size_t>(static_cast<double>(s.size()) / factor);
    std::vector<int16_t> out(n);
    for (size_t i = 0; i < n; ++i) {
        const double at = static_cast<double>(i) * factor;
        const size_t k = static_cast<size_t>(at);
        const double f = at - static_cast<double>(k);
        const double a = s[std::min(k, s.size() - 1)], b = s[std::min(k + 1, s.size() - 1)];
        out[i] = static_cast<int16_t>(a + (b - a) * f);
    }
    return out;
}

// Fits a spoken line to the style: trimmed, squeezed or cut to the longest allowed, stored as asked.
mjw::WavSound Shape(const mjw::WavSound &spoken, const VoiceStyle &style) {
    std::vector<int16_t> s = mjw::WavTo16(spoken);
    if (spoken.channels == 2) {
        std::vector<int16_t> mono(s.size() / 2);
        for (size_t i = 0; i < mono.size(); ++i)
            mono[i] = static_cast<int16_t>((s[2 * i] + s[2 * i + 1]) / 2);
        s = std::move(mono);
    }
    s = TrimSilence(s, spoken.rate);
    if (style.maxSeconds > 0 && !s.empty()) {
        const size_t most = static_cast<size_t>(style.maxSeconds * spoken.rate);
        if (s.size() > most)
            s = Faster(s, std::min(1.35, 1.01 * static_cast<double>(s.size()) / static_cast<double>(most)));
        if (s.size() > most) {
            s.resize(most);
            // The last 20 ms ramp linearly down, ending at zero on the final sample, so the cut
            // does not click.
            const size_t fade = std::min(most, static_cast<size_t>(spoken.rate / 50));
            for (size_t i = 0; i < fade; ++i)
                s[most - 1 - i] = static_cast<int16_t>(s[most - 1 - i] * static_cast<double>(i) / fade);
        }
    }
    // An empty result becomes 50 ms of silence, so no bank entry is without data.
    if (s.empty()) s.assign(static_cast<size_t>(spoken.rate / 20), 0);
    mjw::WavSound out = mjw::WavFrom16(s, spoken.rate);
    if (style.eightBit) {
        out.bits = 8;
        out.data.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i)
            out.data[i] = static_cast<uint8_t>((s[i] >> 8) + 128);
    }
    return out;
}

} // namespace

double SoundSeconds(const mjw::WavSound &sound) {
    const int frame = sound.channels * sound.bits / 8;
    // A zero frame size or rate gives 0 seconds rather than a division by zero.
    return frame > 0 && sound.rate > 0 ? static_cast<double>(sound.data.size()) / frame / sound.rate : 0.0;
}

VoiceLanguage VoiceLanguageOf(const std::string &path) {
    const size_t dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot);
    for (char &c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The extension is compared case-insensitively: ".hk" or ".HK" gives Cantonese, and any other
    // extension, or none, gives Mandarin.
    return ext == ".hk" ? VoiceLanguage::Cantonese : VoiceLanguage::Mandarin;
}

bool EspeakAvailable() { return !EspeakPath().empty(); }

mjw::WavSound ToneLine(const std::string &big5Text, VoiceLanguage language) {
    std::vector<unsigned> chars = Characters(big5Text);
    // Empty text still gets one syllable.
    if (chars.empty()) chars.push_back(0);
    const double syllable = 0.14;
    const double base = language == VoiceLanguage::Cantonese ? 300.0 : 260.0;
    SynthTrack s(syllable * static_cast<double>(chars.size()) + 0.05);
    for (size_t i = 0; i < chars.size(); ++i) {
        // Each character gets a pitch and a contour of its own, like a tone of speech.
        const double f0 = base * (1.0 + (chars[i] % 7) * 0.08);
        const double f1 = f0 * (1.0 + ((chars[i] / 7) % 5 - 2) * 0.06);
        s.Tone(syllable * static_cast<double>(i), syllable - 0.03, f0, f1, 0.8, SynthTrack::kTriangle, 0.01, 0.08);
        // An octave-up sine at a quarter of the level, over the same contour.
        s.Tone(syllable * static_cast<double>(i), syllable - 0.03, f0 * 2, f1 * 2, 0.2, SynthTrack::kSine, 0.01, 0.05);
    }
    return s.Finish(0.6);
}

// espeak-ng speaking one line into a sound; false when it could not.
bool Espeak(const std::string &big5Text, const VoiceStyle &style, int speed, mjw::WavSound *sound) {
    const std::string textFile = ScratchPath(".txt");
    const std::string waveFile = ScratchPath(".wav");
    {
        std::ofstream out(textFile, std::ios::binary);
        out << mjtext::Big5ToUtf8(big5Text) << '\n';
    }
    std::string why;
    const char *voice = style.language == VoiceLanguage::Cantonese ? "yue" : "cmn";
    // Success needs a clean exit, a readable wave file and at least some sample data.
    const bool ok = RunEspeak(voice, style.pitch, speed, textFile, waveFile) &&
                    mjw::ReadWav(ReadFile(waveFile), sound, &why) && !sound->data.empty();
    // The error_code overload keeps removal of a file that was never written from throwing; both
    // files are removed whether or not speaking worked.
    std::error_code ec;
    fs::remove(textFile, ec);
    fs::remove(waveFile, ec);
    return ok;
}

mjw::WavSound SpeakStyled(const std::string &big5Text, const VoiceStyle &style, bool *spoken) {
    *spoken = false;
    mjw::WavSound sound;
    if (EspeakAvailable() && Espeak(big5Text, style, style.speed, &sound)) {
        *spoken = true;
        // This first Shape only trims, with no limit and full depth, to measure the spoken length
        // without its silence.
        mjw::WavSound shaped = Shape(sound, VoiceStyle{style.language, style.pitch, style.speed, 0.0, false});
        // A line too long for its limit is spoken again, faster (espeak-ng keeps the pitch), before
        // Shape squeezes what is left.
        const double seconds = SoundSeconds(shaped);
        if (style.maxSeconds > 0 && seconds > style.maxSeconds) {
            // The speed grows by the overshoot ratio plus 8%, then 1, and never exceeds 450. Speed
            // 175 with 3.0 s against 2.0 s gives 175 * 1.5 * 1.08 = 283.5, so 284. If that second
            // run fails, the first recording is kept.
            const int faster = std::min(450, static_cast<int>(style.speed * seconds / style.maxSeconds * 1.08) + 1);
            mjw::WavSound again;
            if (Espeak(big5Text, style, faster, &again)) sound = again;
        }
        // Shape is applied to the untrimmed recording, so trimming, squeezing, cutting and depth
        // all come from this one call.
        return Shape(sound, style);
    }
    return Shape(ToneLine(big5Text, style.language), style);
}

mjw::WavSound SpeakLine(const std::string &big5Text, VoiceLanguage language, bool *spoken) {
    VoiceStyle style;
    style.language = language;
    return SpeakStyled(big5Text, style, spoken);
}

// The bank's language comes from the path's extension.
bool WriteVoiceBank(const std::string &path, const std::vector<std::string> &big5Texts) {
    VoiceStyle style;
    style.language = VoiceLanguageOf(path);
    return WriteVoiceBank(path, big5Texts, style);
}

bool WriteVoiceBank(const std::string &path, const std::vector<std::string> &big5Texts, const VoiceStyle &style) {
    return WriteVoiceBank(path, big5Texts, std::vector<VoiceStyle>(big5Texts.size(), style));
}

bool WriteVoiceBank(const std::string &path, const std::vector<std::string> &big5Texts,
                    const std::vector<VoiceStyle> &styles) {
    // Entries beyond the shorter of the two lists are ignored.
    const size_t n = std::min(big5Texts.size(), styles.size());
    std::vector<mjw::WavSound> sounds(n);
    // char rather than bool, because vector<bool> packs bits and neighbouring writes from two
    // threads would share a byte.
    std::vector<char> spoken(n, 0);
    // espeak-ng runs as a process of its own per line, so lines are spoken a few at a time.
    const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 6);
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic post-increment hands each index to exactly one worker.
        for (size_t i = next++; i < n; i = next++) {
            bool ok = false;
            sounds[i] = SpeakStyled(big5Texts[i], styles[i], &ok);
            spoken[i] = ok;
        }
    };
    std::vector<std::thread> threads;
    // The calling thread is one of the workers, so only min(workers, n) - 1 extra threads start;
    // with n = 0 none do.
    for (size_t t = 1; t < std::min(workers, n); ++t)
        threads.emplace_back(work);
    work();
    for (std::thread &t : threads)
        t.join();
    // Counting happens after every join and only on the calling thread, so the shared totals are
    // not touched concurrently.
    for (size_t i = 0; i < n; ++i) {
        ++(spoken[i] ? VoiceCounts().spoken : VoiceCounts().toned);
        // A line counts as cut when its length reaches the limit to within 1 ms.
        if (styles[i].maxSeconds > 0 && SoundSeconds(sounds[i]) >= styles[i].maxSeconds - 0.001) ++VoiceCounts().cut;
    }
    return SaveDataFile(path, mjw::SoundArchiveBytes(sounds));
}

VoiceTotals &VoiceCounts() {
    // One set of totals is shared by every bank written in the run.
    static VoiceTotals totals;
    return totals;
}

} // namespace assetgen

// Generators run in name order, so this note comes after every bank has been made.
MJ_ASSET_GENERATOR(zz_voice_note) {
    (void)gameDir;
    const assetgen::VoiceTotals &t = assetgen::VoiceCounts();
    if (!assetgen::EspeakAvailable()) {
        // With no espeak-ng, every line was toned, so only the toned count is reported.
        std::printf("assetgen: voices: espeak-ng is not installed; tones stand in for the %d voice lines\n", t.toned);
    } else if (t.toned > 0) {
        std::printf("assetgen: voices: espeak-ng spoke %d lines; tones stand in for %d it could not speak\n", t.spoken,
                    t.toned);
    } else {
        std::printf("assetgen: voices: espeak-ng spoke %d lines (Mandarin for .tw banks, Cantonese for .hk)\n",
                    t.spoken);
    }
    if (t.cut > 0) std::printf("assetgen: voices: %d lines were cut short to fit their time\n", t.cut);
    return true;
}
