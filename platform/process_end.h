// How a windowed run ends from outside: its display's connection lost, or a termination signal.
// Internal to platform/; the SDL back end arms both when it opens.
//
// - A lost X connection (the server ended, the session ended, a forwarded connection dropped) ends the
//   process at once with exit code 3 and one line on stderr. Xlib's own handler would call exit(), whose
//   static destructors close the window through the dead connection, where Xlib waits for ever at a
//   whole core. Before the end, the display-lost hook (plat::SetDisplayLostHook) keeps what an orderly
//   end would save; it runs on the main thread, inside the window-system call that found the loss.
// - SIGTERM and SIGINT ask for the orderly end: the window gets a close, as from its close button, so
//   every loop leaves and the program shuts down as usual (exit code 3). A run that has not ended
//   kTerminationGraceSeconds later (stuck in a window-system call that never returns: a stopped X
//   server, say), or that is asked a second time, ends at once with exit code 3. Files are written whole
//   or not at all (plat::WriteFileAtomic), so ending at any moment leaves every saved file as it was or
//   as it was meant to be.
#pragma once

namespace plat {

constexpr unsigned kTerminationGraceSeconds = 5;

// Installs the lost-display handler (X only; a no-op without X).
void EndWhenDisplayLost();
// Installs the SIGTERM and SIGINT handlers (once per process; they stay).
void EndOnTerminationSignals();
// True once after a termination signal arrived: the caller closes the window.
bool TakeTerminationRequest();

} // namespace plat
