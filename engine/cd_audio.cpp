// Stand-in until the CD audio player is built: there is no drive.
#include "engine/cd_audio.h"

void CdAudioPoll() {}
void CdAudioRepeat() {}
