// Sound buffers and the mixer: our stand-in for the system's sound buffers.
//
// A buffer is static PCM (8-bit unsigned or 16-bit signed little-endian, mono or stereo, any rate)
// with its own cursor, volume (hundredths of a decibel, -10000 silent .. 0 full) and state. Playing
// starts from the current cursor; a one-shot buffer that reaches its end stops and its cursor goes
// back to 0; stopping keeps the cursor. A duplicate shares the samples of its source but has its own
// cursor, volume and state. Releasing a buffer stops it.
//
// Every playing buffer is mixed into 44,100 Hz 16-bit stereo: each buffer is resampled linearly from
// its own rate, scaled by its gain and added; the sum is clipped. Back ends:
//  - the device: an SDL audio device whose callback runs the mixer on the audio thread;
//  - the virtual device (headless runs): no output; cursors move on with the millisecond clock,
//    caught up whenever a buffer call is made, so a loop that waits while a sound plays ends
//    deterministically on the virtual clock;
//  - off (MJ_SOUND=0, or no device could be opened): AudioOpen fails and the engine runs silent. A
//    device that cannot be opened is told in one line on stderr; the sound libraries' own error
//    printing is kept quiet (platform/audio_quiet.h).
// Every call is safe against the audio thread: buffers and the mixer share one lock.
#pragma once

#include <cstdint>

namespace plat {

struct PcmFormat {
    int channels; // 1 or 2
    int rate;     // frames a second
    int bits;     // 8 (unsigned) or 16 (signed)
};

enum class AudioBackend {
    Auto,    // MJ_SOUND=0: off; MJ_HEADLESS=1: virtual; else the device
    Off,     // no sound at all
    Virtual, // cursors advance on the clock, nothing is heard
    Device,  // the SDL audio device
    Manual,  // nothing moves but through AudioMix (tests and benchmarks drive the mixer)
};

// Chooses the back end for the next AudioOpen (tests choose Virtual; Auto reads the environment).
void AudioSetBackend(AudioBackend backend);
// Opens the chosen back end; false means no sound (every buffer call then fails or does nothing).
bool AudioOpen();
// Stops the device and releases every buffer.
void AudioClose();
bool AudioIsOpen();
AudioBackend AudioActiveBackend();

constexpr int kAudioRate = 44100; // the mix rate, frames a second (stereo)

// Mixes every playing buffer into `frames` stereo frames at kAudioRate and moves their cursors on.
// The device's callback and the virtual device call it; tests and benchmarks call it directly with the
// manual back end open. A null `out` only moves the cursors.
void AudioMix(int16_t *out, int frames);

using SoundBuffer = int32_t; // 0: none
enum : uint32_t { kSoundPlaying = 1, kSoundLooping = 4 };
constexpr int32_t kVolumeSilent = -10000;

// A buffer of `bytes` bytes of silence in the given format; 0 when the format is not one we mix, the
// size holds no whole frame, or no back end is open.
SoundBuffer SoundBufferCreate(const PcmFormat &format, uint32_t bytes);
// Copies `bytes` bytes of samples in at `offset`; false when they would not fit.
bool SoundBufferWrite(SoundBuffer buf, const void *pcm, uint32_t bytes, uint32_t offset = 0);
// A new buffer sharing the samples of `buf`, stopped at cursor 0 with the same volume.
SoundBuffer SoundBufferDuplicate(SoundBuffer buf);
void SoundBufferRelease(SoundBuffer buf);
void SoundBufferPlay(SoundBuffer buf, bool loop);
void SoundBufferStop(SoundBuffer buf);
// Cursor in bytes (rounded down to a whole frame; at or past the end it goes back to 0).
void SoundBufferSetPosition(SoundBuffer buf, uint32_t bytePos);
uint32_t SoundBufferGetPosition(SoundBuffer buf);
// Volume in hundredths of a decibel, clamped to -10000..0; gain = 10^(v / 2000), -10000 is silence.
void SoundBufferSetVolume(SoundBuffer buf, int32_t hundredthsDb);
int32_t SoundBufferGetVolume(SoundBuffer buf);
uint32_t SoundBufferStatus(SoundBuffer buf); // kSoundPlaying, | kSoundLooping when looping
uint32_t SoundBufferBytes(SoundBuffer buf);
// Number of live buffers (duplicates included): tests check that nothing leaks.
int SoundBufferCount();

} // namespace plat
