// Sounds of the common sound bank (resources/common_sounds.h names them), played from every screen.
// The main flow loads the bank once and sets its base; until then, or when the bank is missing (base
// -1), these play nothing rather than another bank's sounds.
#pragma once

#include "resources/common_sounds.h"

void CommonSoundSetBase(int base); // -1: no bank
int CommonSoundBase();
// Plays `sound` of the bank. With `restart` it starts again from the beginning, else a sound that
// already plays gets a further voice; `loop` loops it. A value outside the bank plays nothing.
void CommonSoundPlay(CommonSound sound, int restart = 0, int loop = 0);
void CommonSoundStop(CommonSound sound);
int CommonSoundIsPlaying(CommonSound sound);
