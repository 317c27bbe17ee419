// Stand-in until the sound manager is built: no device, every call does nothing.
#include "engine/sound_manager.h"

int SoundInit(void*) { return 0; }
void SoundShutdown() {}
