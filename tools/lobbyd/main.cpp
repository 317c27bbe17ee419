// lobbyd: runs the lobby server stand-in until SIGINT or SIGTERM.
//   lobbyd [--address A] [--port N] [--account USER=TEXT]... [--max-sessions N] [--tag]
#include "tools/lobbyd/lobby_server.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: lobbyd [--address IPV4] [--port N] [--account USER=TEXT]... [--max-sessions N] "
                         "[--tag]\n");
    return 2;
}

// Accepts only a whole base-10 number within [low, high]. Empty text fails the first test, and
// "80x" leaves end on 'x'. A number too large for long is clamped by strtol to LONG_MAX, which
// fails the upper bound.
bool ParseNumber(const char *text, long low, long high, long &out) {
    char *end = nullptr;
    out = std::strtol(text, &end, 10);
    return *text != '\0' && *end == '\0' && out >= low && out <= high;
}

} // namespace

int main(int argc, char **argv) {
    lobbyd::ServerOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option that needs a value but comes last falls through to the bad-argument branch.
        bool has_value = i + 1 < argc;
        long n = 0;
        if (arg == "--address" && has_value) {
            options.address = argv[++i];
        } else if (arg == "--port" && has_value && ParseNumber(argv[i + 1], 0, 65535, n)) {
            // The value is consumed only after it parses. An out-of-range value such as --port
            // 70000 also falls through to the bad-argument branch.
            options.port = static_cast<uint16_t>(n);
            ++i;
        } else if (arg == "--max-sessions" && has_value && ParseNumber(argv[i + 1], 1, 1000, n)) {
            options.world.max_sessions_per_lobby = static_cast<int>(n);
            ++i;
        } else if (arg == "--account" && has_value && std::strchr(argv[i + 1], '=') != nullptr) {
            std::string account = argv[++i];
            // Splits at the first '=', so the text may contain '='. For example, "bob=a=b" gives
            // user "bob" and text "a=b". Repeating a user keeps its last text.
            std::size_t eq = account.find('=');
            options.world.accounts[account.substr(0, eq)] = account.substr(eq + 1);
        } else if (arg == "--tag") {
            options.tag_answers = true;
        } else {
            std::fprintf(stderr, "lobbyd: bad argument: %s\n", arg.c_str());
            return Usage();
        }
    }

    // Wait for the stop signals in this thread; the server thread must not take them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    // The mask is set before the server starts its threads, so any thread created afterwards
    // inherits it. sigwait below then receives the signal synchronously instead of a handler.
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    lobbyd::LobbyServer server(options);
    if (!server.Start()) {
        std::fprintf(stderr, "lobbyd: %s\n", server.Error().c_str());
        return 1;
    }
    std::printf("lobbyd: listening on %s:%u\n", options.address.c_str(), static_cast<unsigned>(server.Port()));
    std::fflush(stdout);
    int signal = 0;
    // Returns once SIGINT or SIGTERM is pending; the server is then stopped from this thread.
    sigwait(&stop, &signal);
    server.Stop();
    std::printf("lobbyd: stopped\n");
    return 0;
}
