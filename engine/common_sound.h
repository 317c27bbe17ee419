// Sounds of the common sound bank, played by index from every screen. The main flow loads the bank
// once and sets its base; until then, or when the bank is missing, these play nothing.
#pragma once

void CommonSoundSetBase(int base);  // -1: no bank
void CommonSoundPlay(int index);
void CommonSoundStop(int index);
int CommonSoundIsPlaying(int index);
