// The rules library's way to end the program on a broken invariant. The library links no engine, so it
// calls a hook; the game installs the engine's FatalError at start-up. Until then the default prints the
// message to stderr and exits with code 3, as the engine's would.
#pragma once

using CoreFatalHook = void (*)(const char *message);

// Installs the hook (nullptr restores the default). The hook must not return.
void CoreSetFatalHook(CoreFatalHook hook);
// Ends the program through the hook with a printf-style message.
[[noreturn]] void CoreFatal(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
