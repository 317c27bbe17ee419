// The mixer's cost: 16 looping voices of mixed formats mixed into one second of 44.1 kHz stereo, in the
// device's 1,024-frame blocks. "core_share" is the time taken over the second of sound it makes (the
// target is under 0.01, one percent of a core); "vs_copy" compares it with copying the same voices'
// samples and the output once, measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "platform/sound.h"

namespace {

constexpr int kVoices = 16;
constexpr int kBlock = 1024;

struct Voices {
    Voices() {
        plat::AudioSetBackend(plat::AudioBackend::Manual);
        plat::AudioOpen();
        const plat::PcmFormat formats[] = {{1, 22050, 16}, {2, 44100, 16}, {1, 11025, 8}, {2, 22050, 16}};
        for (int v = 0; v < kVoices; ++v) {
            const plat::PcmFormat f = formats[v % 4];
            const uint32_t bytes = static_cast<uint32_t>(f.rate * f.channels * f.bits / 8 * (1 + v % 3));
            std::vector<uint8_t> pcm(bytes);
            for (uint32_t i = 0; i < bytes; ++i)
                pcm[i] = static_cast<uint8_t>(i * 37 + v);
            const plat::SoundBuffer b = plat::SoundBufferCreate(f, bytes);
            plat::SoundBufferWrite(b, pcm.data(), bytes);
            plat::SoundBufferSetVolume(b, -400 * (v % 4));
            plat::SoundBufferPlay(b, true);
            sourceBytes += f.rate * f.channels * f.bits / 8;
        }
    }
    ~Voices() { plat::AudioClose(); }
    size_t sourceBytes = 0; // one second of every voice's samples
};

Voices &TheVoices() {
    static Voices voices;
    return voices;
}

double SecondsOf(const std::chrono::steady_clock::duration &d) { return std::chrono::duration<double>(d).count(); }

void MixOneSecond(std::vector<int16_t> &out) {
    int left = plat::kAudioRate;
    while (left > 0) {
        const int n = left < kBlock ? left : kBlock;
        plat::AudioMix(out.data(), n);
        benchmark::DoNotOptimize(out.data());
        left -= n;
    }
}

void CopyOneSecond(const std::vector<uint8_t> &from, std::vector<uint8_t> &to) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
}

void BM_Mix16VoicesOneSecond(benchmark::State &state) {
    TheVoices();
    std::vector<int16_t> out(kBlock * 2);
    const size_t copyBytes = TheVoices().sourceBytes + plat::kAudioRate * 4;
    std::vector<uint8_t> from(copyBytes, 1), to(copyBytes);
    using Clock = std::chrono::steady_clock;
    Clock::duration mixing{}, copying{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        MixOneSecond(out);
        auto t1 = Clock::now();
        CopyOneSecond(from, to);
        auto t2 = Clock::now();
        mixing += t1 - t0;
        copying += t2 - t1;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["core_share"] = SecondsOf(mixing) / runs; // seconds of work per second of sound
    state.counters["vs_copy"] = SecondsOf(mixing) / SecondsOf(copying);
}
BENCHMARK(BM_Mix16VoicesOneSecond)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
