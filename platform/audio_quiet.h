// Keeps the sound libraries' own error printing off the terminal. The ALSA library prints a screenful
// of configuration errors to stderr when a machine has no sound card; the program says in one line
// that it runs silent instead (platform/sound.cpp).
//
// ALSA is reached without a build dependency: its shared library is loaded by name when present and
// its error handler replaced by one that prints nothing. The library stays loaded, so the copy SDL
// opens later is the same one, with the same quiet handler. Without the library there is nothing to
// quiet.
#pragma once

namespace plat {

// Idempotent; safe to call before every attempt to open an audio device.
void QuietAudioLibraries();

} // namespace plat
