// How the program is put together: what each layer is handed at start and what the application shell
// runs. The program's main and the screen test harness compose the game through these two, so a test
// runs exactly the pieces a player runs.
#pragma once

#include "engine/app_shell.h"
#include "platform/window.h"

// Hands the rules core its seed, its fatal-error way out (the engine's), the statistics share (the
// configured one, else <game directory>/share/, the game directory being the current directory at
// start) and the ranking print the configuration asks for, and the main flow its network match screen.
void ProgramInstall(const plat::Config &config);
// The pieces the shell runs: the main flow as the game body, the match client's poll and socket
// events, and seeding.
AppParts ProgramParts();
