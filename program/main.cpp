// The program's entry point, where the program is put together. The command line is not read.
//
// main reads and checks every environment switch once, hands each layer its part (the platform its
// configuration, the rules core its seed, its fatal-error way out and its ranking print), and gives
// the application shell the pieces it runs (program/program.h).
#include <cstdio>
#include <string>

#include "program/program.h"

int main() {
    plat::Config config;
    std::string error;
    if (!plat::ConfigFromEnvironment(&config, &error)) {
        std::fprintf(stderr, "start-up failed: %s\n", error.c_str());
        return 3;
    }
    ProgramInstall(config);
    return AppMain(ProgramParts(), config);
}
