#include "platform/sound.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio_quiet.h"
#include "platform/clock.h"
#include "platform/window.h"

namespace plat {
namespace {

constexpr int kMinRate = 100;
constexpr int kMaxRate = 200000;

struct Buffer {
    bool used = false;
    std::shared_ptr<std::vector<uint8_t>> samples; // shared with duplicates
    PcmFormat format{};
    uint32_t frames = 0;
    uint32_t frameBytes = 0;
    uint64_t pos = 0;  // cursor in source frames, 32.32
    uint64_t step = 0; // source frames per output frame, 32.32
    int32_t volume = 0;
    float gain = 1.0f;
    bool playing = false;
    bool looping = false;
};

std::recursive_mutex s_lock;
std::vector<Buffer> s_buffers; // handle = index + 1
std::vector<float> s_mix;      // mixing scratch, 2 floats a frame
AudioBackend s_requested = AudioBackend::Auto;
AudioBackend s_active = AudioBackend::Off;
bool s_open = false;
SDL_AudioDeviceID s_device = 0;

// Virtual device: frames owed to the cursors follow the milliseconds seen on the clock.
uint32_t s_lastTick = 0;
uint64_t s_virtualMs = 0;
uint64_t s_virtualFrames = 0;

Buffer *Find(SoundBuffer buf) {
    if (buf <= 0 || static_cast<size_t>(buf) > s_buffers.size()) return nullptr;
    Buffer &b = s_buffers[static_cast<size_t>(buf) - 1];
    return b.used ? &b : nullptr;
}

// The index of an unused buffer record, adding one when every record is in use (which may move
// the records: pointers into s_buffers must be looked up again afterwards).
size_t FreeSlot() {
    size_t slot = 0;
    while (slot < s_buffers.size() && s_buffers[slot].used)
        ++slot;
    if (slot == s_buffers.size()) s_buffers.emplace_back();
    return slot;
}

float GainOf(int32_t volume) {
    if (volume <= kVolumeSilent) return 0.0f;
    if (volume >= 0) return 1.0f;
    return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

// Moves a cursor on by `frames` output frames without producing samples.
void Skip(Buffer &b, uint64_t frames) {
    const uint64_t end = uint64_t{b.frames} << 32;
    const unsigned __int128 total = static_cast<unsigned __int128>(b.step) * frames + b.pos;
    if (total < end) {
        b.pos = static_cast<uint64_t>(total);
    } else if (b.looping) {
        b.pos = static_cast<uint64_t>(total % end);
    } else {
        b.playing = false;
        b.pos = 0;
    }
}

inline float SampleAt(const uint8_t *p, int bits) {
    if (bits == 8) return (static_cast<int>(p[0]) - 128) * (1.0f / 128.0f);
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))) * (1.0f / 32768.0f);
}

// Adds `frames` output frames of one buffer into the scratch and moves its cursor on.
template <int kBits, int kChannels> void MixOne(Buffer &b, float *acc, int frames) {
    constexpr int kSampleBytes = kBits / 8;
    constexpr int kFrameBytes = kSampleBytes * kChannels;
    const uint8_t *data = b.samples->data();
    const uint32_t n = b.frames;
    const uint64_t end = uint64_t{n} << 32;
    const float gain = b.gain;
    uint64_t pos = b.pos;
    for (int i = 0; i < frames; ++i) {
        const uint32_t idx = static_cast<uint32_t>(pos >> 32);
        const float frac = static_cast<float>(pos & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
        uint32_t next = idx + 1;
        if (next >= n) next = b.looping ? 0 : idx;
        const uint8_t *a = data + size_t{idx} * kFrameBytes;
        const uint8_t *c = data + size_t{next} * kFrameBytes;
        float l0 = SampleAt(a, kBits), l1 = SampleAt(c, kBits);
        float l = l0 + (l1 - l0) * frac, r = l;
        if constexpr (kChannels == 2) {
            float r0 = SampleAt(a + kSampleBytes, kBits), r1 = SampleAt(c + kSampleBytes, kBits);
            r = r0 + (r1 - r0) * frac;
        }
        acc[2 * i] += l * gain;
        acc[2 * i + 1] += r * gain;
        pos += b.step;
        if (pos >= end) {
            if (b.looping) {
                pos %= end;
            } else {
                b.playing = false;
                b.pos = 0;
                return;
            }
        }
    }
    b.pos = pos;
}

void MixLocked(int16_t *out, int frames) {
    if (frames <= 0) return;
    if (out == nullptr) {
        for (Buffer &b : s_buffers)
            if (b.used && b.playing) Skip(b, static_cast<uint64_t>(frames));
        return;
    }
    if (s_mix.size() < static_cast<size_t>(frames) * 2) s_mix.resize(static_cast<size_t>(frames) * 2);
    float *acc = s_mix.data();
    std::fill(acc, acc + static_cast<size_t>(frames) * 2, 0.0f);
    for (Buffer &b : s_buffers) {
        if (!b.used || !b.playing) continue;
        if (b.gain == 0.0f) {
            Skip(b, static_cast<uint64_t>(frames));
            continue;
        }
        if (b.format.bits == 8)
            b.format.channels == 2 ? MixOne<8, 2>(b, acc, frames) : MixOne<8, 1>(b, acc, frames);
        else
            b.format.channels == 2 ? MixOne<16, 2>(b, acc, frames) : MixOne<16, 1>(b, acc, frames);
    }
    for (size_t i = 0; i < static_cast<size_t>(frames) * 2; ++i) {
        const float v = acc[i] * 32768.0f;
        out[i] = static_cast<int16_t>(v >= 32767.0f ? 32767 : v <= -32768.0f ? -32768 : static_cast<int>(v));
    }
}

// The virtual device owes the cursors the frames of the milliseconds that passed since the last call.
void CatchUp() {
    if (!s_open || s_active != AudioBackend::Virtual) return;
    const uint32_t now = TickMs();
    const int32_t elapsed = static_cast<int32_t>(now - s_lastTick);
    s_lastTick = now;
    if (elapsed <= 0) return; // the clock was reset: start counting from here
    s_virtualMs += static_cast<uint64_t>(elapsed);
    const uint64_t due = s_virtualMs * kAudioRate / 1000;
    uint64_t owed = due - s_virtualFrames;
    s_virtualFrames = due;
    while (owed > 0) {
        const uint64_t chunk = std::min<uint64_t>(owed, uint64_t{1} << 30);
        MixLocked(nullptr, static_cast<int>(chunk));
        owed -= chunk;
    }
}

void SDLCALL DeviceCallback(void *, Uint8 *stream, int len) {
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    MixLocked(reinterpret_cast<int16_t *>(stream), len / 4);
}

// The SDL audio drivers tried in turn, in SDL's own order of preference; the test drivers ("dummy",
// "disk") are never chosen for a player, and the sound servers that print their own errors when
// absent (JACK and the like) are left out.
constexpr const char *kUsualDrivers[] = {"pipewire", "pulseaudio", "alsa"};

bool DriverAvailable(const char *name) {
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        if (std::strcmp(SDL_GetAudioDriver(i), name) == 0) return true;
    }
    return false;
}

// Opens the audio device of the driver SDL has initialised; false when it cannot be had.
bool OpenDeviceOfDriver() {
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = DeviceCallback;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts from our format to whatever the hardware wants.
    s_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (s_device == 0) return false;
    SDL_PauseAudioDevice(s_device, 0);
    return true;
}

// The device: the driver the user names in SDL_AUDIODRIVER, else each usual driver in turn until one
// opens a device. False (with the audio subsystem closed again) when none does.
bool OpenDevice() {
    QuietAudioLibraries();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    const char *chosen = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    if (chosen != nullptr && *chosen != '\0') {
        if (OpenDeviceOfDriver()) return true;
    } else {
        for (const char *driver : kUsualDrivers) {
            if (!DriverAvailable(driver) || SDL_AudioInit(driver) != 0) continue;
            if (OpenDeviceOfDriver()) return true;
        }
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

AudioBackend ResolveAuto() {
    const Config &config = CurrentConfig();
    if (!config.sound) return AudioBackend::Off;
    if (config.headless) return AudioBackend::Virtual;
    return AudioBackend::Device;
}

} // namespace

void AudioSetBackend(AudioBackend backend) {
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    s_requested = backend;
}

bool AudioOpen() {
    AudioClose();
    AudioBackend want;
    {
        std::lock_guard<std::recursive_mutex> guard(s_lock);
        want = s_requested == AudioBackend::Auto ? ResolveAuto() : s_requested;
    }
    if (want == AudioBackend::Off) return false;
    // A machine without a usable sound device takes the silent path, saying so once.
    if (want == AudioBackend::Device && !OpenDevice()) {
        std::fprintf(stderr, "no sound device could be opened: the game runs without sound\n");
        return false;
    }
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    s_active = want;
    s_open = true;
    s_lastTick = TickMs();
    s_virtualMs = 0;
    s_virtualFrames = 0;
    return true;
}

void AudioClose() {
    SDL_AudioDeviceID device;
    {
        std::lock_guard<std::recursive_mutex> guard(s_lock);
        device = s_device;
        s_device = 0;
    }
    // Closing waits for a running callback, so it must happen without our lock held.
    if (device != 0) {
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    s_buffers.clear();
    s_open = false;
    s_active = AudioBackend::Off;
}

bool AudioIsOpen() {
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    return s_open;
}

AudioBackend AudioActiveBackend() {
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    return s_active;
}

void AudioMix(int16_t *out, int frames) {
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    MixLocked(out, frames);
}

SoundBuffer SoundBufferCreate(const PcmFormat &format, uint32_t bytes) {
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    if (!s_open) return 0;
    if (format.channels != 1 && format.channels != 2) return 0;
    if (format.bits != 8 && format.bits != 16) return 0;
    if (format.rate < kMinRate || format.rate > kMaxRate) return 0;
    const uint32_t frameBytes = static_cast<uint32_t>(format.channels * format.bits / 8);
    const uint32_t frames = bytes / frameBytes;
    if (frames == 0) return 0;
    const size_t slot = FreeSlot();
    Buffer &b = s_buffers[slot];
    b = Buffer{};
    b.used = true;
    // Silence: 0x80 for unsigned 8-bit samples.
    b.samples = std::make_shared<std::vector<uint8_t>>(bytes, format.bits == 8 ? 0x80 : 0x00);
    b.format = format;
    b.frames = frames;
    b.frameBytes = frameBytes;
    b.step = (static_cast<uint64_t>(format.rate) << 32) / kAudioRate;
    return static_cast<SoundBuffer>(slot + 1);
}

bool SoundBufferWrite(SoundBuffer buf, const void *pcm, uint32_t bytes, uint32_t offset) {
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    Buffer *b = Find(buf);
    if (b == nullptr || pcm == nullptr) return false;
    const size_t size = b->samples->size();
    if (offset > size || bytes > size - offset) return false;
    std::memcpy(b->samples->data() + offset, pcm, bytes);
    return true;
}

SoundBuffer SoundBufferDuplicate(SoundBuffer buf) {
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    if (Find(buf) == nullptr) return 0;
    const size_t slot = FreeSlot();
    Buffer copy = *Find(buf); // looked up after FreeSlot, which may move the records
    copy.pos = 0;
    copy.playing = false;
    copy.looping = false;
    s_buffers[slot] = copy;
    return static_cast<SoundBuffer>(slot + 1);
}

void SoundBufferRelease(SoundBuffer buf) {
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    if (Buffer *b = Find(buf)) *b = Buffer{};
}

void SoundBufferPlay(SoundBuffer buf, bool loop) {
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    CatchUp();
    if (Buffer *b = Find(buf)) {
        b->playing = true;
        b->looping = loop;
    }
}

void SoundBufferStop(SoundBuffer buf) {
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    CatchUp();
    if (Buffer *b = Find(buf)) b->playing = false;
}

void SoundBufferSetPosition(SoundBuffer buf, uint32_t bytePos) {
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    CatchUp();
    if (Buffer *b = Find(buf)) {
        uint32_t frame = bytePos / b->frameBytes;
        // Playing from the end of a buffer is playing it from its start.
        if (frame >= b->frames) frame = 0;
        b->pos = uint64_t{frame} << 32;
    }
}

uint32_t SoundBufferGetPosition(SoundBuffer buf) {
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    CatchUp();
    const Buffer *b = Find(buf);
    return b == nullptr ? 0 : static_cast<uint32_t>(b->pos >> 32) * b->frameBytes;
}

void SoundBufferSetVolume(SoundBuffer buf, int32_t hundredthsDb) {
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    if (Buffer *b = Find(buf)) {
        b->volume = std::clamp<int32_t>(hundredthsDb, kVolumeSilent, 0);
        b->gain = GainOf(b->volume);
    }
}

int32_t SoundBufferGetVolume(SoundBuffer buf) {
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    const Buffer *b = Find(buf);
    return b == nullptr ? kVolumeSilent : b->volume;
}

uint32_t SoundBufferStatus(SoundBuffer buf) {
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    CatchUp();
    const Buffer *b = Find(buf);
    if (b == nullptr || !b->playing) return 0;
    return kSoundPlaying | (b->looping ? uint32_t{kSoundLooping} : 0u);
}

uint32_t SoundBufferBytes(SoundBuffer buf) {
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    const Buffer *b = Find(buf);
    return b == nullptr ? 0 : static_cast<uint32_t>(b->samples->size());
}

int SoundBufferCount() {
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    return static_cast<int>(std::count_if(s_buffers.begin(), s_buffers.end(), [](const Buffer &b) { return b.used; }));
}

} // namespace plat
