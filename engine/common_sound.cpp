// Stand-in until the sound manager is built: the common bank plays nothing.
#include "engine/common_sound.h"

void CommonSoundSetBase(int) {}
void CommonSoundPlay(int) {}
void CommonSoundStop(int) {}
int CommonSoundIsPlaying(int) { return 0; }
