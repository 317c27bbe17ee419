#include "engine/common_sound.h"

#include "engine/sound_manager.h"

namespace {
int s_base = -1;

// The bank's sound number, or -1 when there is no bank or the value is not one of its sounds.
int BankSound(CommonSound sound) {
    const int index = CommonSoundIndex(sound);
    if (s_base < 0 || index < 0 || index >= kCommonSoundCount) return -1;
    return s_base + index;
}
} // namespace

void CommonSoundSetBase(int base) { s_base = base < 0 ? -1 : base; }

int CommonSoundBase() { return s_base; }

void CommonSoundPlay(CommonSound sound, int restart, int loop) {
    const int index = BankSound(sound);
    if (index < 0) return;
    if (restart != 0)
        SoundRestart(index, loop);
    else
        SoundPlay(index, loop);
}

void CommonSoundStop(CommonSound sound) {
    const int index = BankSound(sound);
    if (index >= 0) SoundStop(index);
}

int CommonSoundIsPlaying(CommonSound sound) {
    const int index = BankSound(sound);
    return index >= 0 ? SoundIsPlaying(index) : 0;
}
