/*
 * Ends a windowed run from outside. A lost X connection prints one line, runs the display-lost
 * hook and calls _exit(3). SIGTERM and SIGINT only set a flag and start an alarm, and the main
 * thread collects that flag once through TakeTerminationRequest. A second signal, or the SIGALRM
 * at the end of the grace period, writes a line and calls _exit(3) at once.
 */
#include "platform/process_end.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#ifdef MJ_HAVE_X11
#include <X11/Xlib.h>
#endif

#include "platform/window.h"

namespace plat {
namespace {
DisplayLostHook s_displayLostHook = nullptr;

// Written by a signal handler and read by the main thread; volatile sig_atomic_t makes that shared
// access well defined.
volatile sig_atomic_t s_terminationAsked = 0;
// Main thread only: it lets TakeTerminationRequest report one signal just once.
bool s_terminationTaken = false;
bool s_signalsInstalled = false;

// Only async-signal-safe calls from here on down to the end of the signal handlers.
void WriteLine(const char *text) {
    const ssize_t written = write(STDERR_FILENO, text, std::strlen(text));
    (void)written;
}

void OnGraceOver(int) {
    WriteLine("the game did not end within its time after it was asked to: it ends now\n");
    _exit(3);
}

void OnTermination(int) {
    if (s_terminationAsked != 0) {
        WriteLine("asked again to end: the game ends now\n");
        _exit(3);
    }
    s_terminationAsked = 1;
    // SIGALRM arrives after the grace seconds and runs OnGraceOver if the process is still
    // running.
    alarm(kTerminationGraceSeconds);
}

#ifdef MJ_HAVE_X11
bool s_displayLost = false;

// Never returns: returning would hand the process to Xlib's exit handler, which calls exit().
int OnDisplayLost(Display *display) {
    if (!s_displayLost) {
        // Keeps the message and the hook from running twice if either of them meets the dead
        // connection again.
        s_displayLost = true;
        const char *name = display != nullptr ? DisplayString(display) : nullptr;
        std::fprintf(stderr, "the display is lost (the connection to X display \"%s\" ended): the game ends\n",
                     name != nullptr ? name : "?");
        std::fflush(stderr);
        if (s_displayLostHook != nullptr) s_displayLostHook();
    }
    // _exit skips stdio's own flushing, so every stream is flushed here first.
    std::fflush(nullptr);
    _exit(3);
}
#endif
} // namespace

void SetDisplayLostHook(DisplayLostHook hook) { s_displayLostHook = hook; }

void EndWhenDisplayLost() {
#ifdef MJ_HAVE_X11
    XSetIOErrorHandler(OnDisplayLost);
#endif
}

void EndOnTerminationSignals() {
    if (s_signalsInstalled) return;
    s_signalsInstalled = true;
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls the signal interrupts rather than failing them with EINTR.
    action.sa_flags = SA_RESTART;
    action.sa_handler = OnTermination;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    action.sa_handler = OnGraceOver;
    sigaction(SIGALRM, &action, nullptr);
}

bool TakeTerminationRequest() {
    if (s_terminationAsked == 0 || s_terminationTaken) return false;
    s_terminationTaken = true;
    return true;
}

} // namespace plat
