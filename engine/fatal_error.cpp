// Temporary minimal fatal-error path; the shell replaces it with the full behaviour.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "engine/app_shell.h"

void DebugPrint(int, int, uint16_t, const char*) {}

void FatalError(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::fprintf(stderr, "fatal: %s\n", text);
    std::fflush(stderr);
    std::_Exit(3);
}

void AppShutdown() { std::_Exit(3); }
