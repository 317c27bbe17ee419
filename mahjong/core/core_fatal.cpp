#include "mahjong/core/core_fatal.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {
[[noreturn]] void DefaultFatal(const char *message) {
    std::fprintf(stderr, "fatal: %s\n", message);
    std::fflush(stderr);
    std::_Exit(3);
}
CoreFatalHook s_hook = DefaultFatal;
} // namespace

void CoreSetFatalHook(CoreFatalHook hook) { s_hook = hook != nullptr ? hook : DefaultFatal; }

void CoreFatal(const char *fmt, ...) {
    char message[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(message, sizeof message, fmt, args);
    va_end(args);
    s_hook(message);
    // A hook that returns would leave the rules in a broken state: stop here regardless.
    DefaultFatal(message);
}
