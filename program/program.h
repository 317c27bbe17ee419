// How the program is put together: what each layer is handed at start and what the application shell
// runs. The program's main and the screen test harness compose the game through these two, so a test
// runs exactly the pieces a player runs.
#pragma once

#include "engine/app_shell.h"
#include "platform/window.h"

// Hands the rules core its seed, its fatal-error way out (the engine's), the statistics share (the
// configured one, else <game directory>/share/, the game directory being the current directory at
// start) and the ranking print the configuration asks for; hands the main flow its network match screen
// and its two lobbies (each only where the flow still has its "no lobby"), and network play the LAN
// addresses and ports, the match port and the online lobby's port; and has a lost display save the
// settings before the run ends.
void ProgramInstall(const plat::Config &config);
// The pieces the shell runs: the main flow as the game body (then the online lobby's log-out), the
// match client's poll with the chat overlay's step, the socket events (the LAN session's, else the
// match client's), and seeding.
AppParts ProgramParts();
