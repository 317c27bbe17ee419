#include "platform/audio_quiet.h"

#include <dlfcn.h>

#include <mutex>

namespace plat {
namespace {

// The ALSA library's error handler type: file, line, function, error number, printf format.
using AlsaErrorHandler = void (*)(const char *, int, const char *, int, const char *, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);

void SilentAlsaError(const char *, int, const char *, int, const char *, ...) {}

} // namespace

void QuietAudioLibraries() {
    static std::once_flag once;
    std::call_once(once, [] {
        void *alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (alsa == nullptr) return;
        auto set = reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
        if (set != nullptr) set(SilentAlsaError);
        // Never closed: SDL's later dlopen of the same library must find this copy and its handler.
    });
}

} // namespace plat
