// Sounds of the common sound bank, played by index from every screen. The main flow loads the bank
// once and sets its base; until then, or when the bank is missing (base -1), these play nothing
// rather than another bank's sounds.
#pragma once

constexpr int kCommonSoundCount = 16; // indices 0..15 of the bank are used

void CommonSoundSetBase(int base); // -1: no bank
int CommonSoundBase();
// Plays sound `index` of the bank. With `restart` it starts again from the beginning, else a sound
// that already plays gets a further voice; `loop` loops it.
void CommonSoundPlay(int index, int restart = 0, int loop = 0);
void CommonSoundStop(int index);
int CommonSoundIsPlaying(int index);
