// The sound manager: loaded sounds by index, duplicate voices for overlapping plays, load marks.
#pragma once

// Opens the sound device for the main window; 0 when there is none (every sound call then does nothing).
int SoundInit(void* window);
void SoundShutdown();
