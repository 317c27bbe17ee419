#include "engine/common_sound.h"

#include "engine/sound_manager.h"

namespace {
int s_base = -1;

// The bank's sound number, or -1 when there is no bank or the index is not one of its sounds.
int BankSound(int index) {
    if (s_base < 0 || index < 0 || index >= kCommonSoundCount) return -1;
    return s_base + index;
}
} // namespace

void CommonSoundSetBase(int base) { s_base = base < 0 ? -1 : base; }

int CommonSoundBase() { return s_base; }

void CommonSoundPlay(int index, int restart, int loop) {
    const int sound = BankSound(index);
    if (sound < 0) return;
    if (restart != 0)
        SoundRestart(sound, loop);
    else
        SoundPlay(sound, loop);
}

void CommonSoundStop(int index) {
    const int sound = BankSound(index);
    if (sound >= 0) SoundStop(sound);
}

int CommonSoundIsPlaying(int index) {
    const int sound = BankSound(index);
    return sound >= 0 ? SoundIsPlaying(sound) : 0;
}
