// server: the match server stand-in as a program (tools/matchrelay/relay.h).
//   server [--port N] [--address A] [--exit-when-idle] [--port-file FILE]
// With no arguments it listens on every address at the default match port (platform/default_ports.h), as
// a match server does. --port 0 lets the system pick a
// port; --port-file writes the port in use (tests). SIGTERM (or SIGINT) ends it once its clients have
// gone: the LAN host that started it sends it after its match.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/matchrelay/relay.h"

namespace {

matchrelay::Relay *s_relay = nullptr;

void OnEndSignal(int) {
    if (s_relay != nullptr) s_relay->RequestEnd();
}

} // namespace

int main(int argc, char **argv) {
    matchrelay::Options options;
    std::string portFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue) {
            char *end = nullptr;
            const long port = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || port < 0 || port > 65535) {
                std::fprintf(stderr, "server: bad port %s\n", argv[i]);
                return 2;
            }
            options.port = static_cast<uint16_t>(port);
        } else if (arg == "--address" && hasValue) {
            options.address = argv[++i];
        } else if (arg == "--exit-when-idle") {
            options.exitWhenIdle = true;
        } else if (arg == "--port-file" && hasValue) {
            portFile = argv[++i];
        } else {
            std::fprintf(stderr, "usage: server [--port N] [--address A] [--exit-when-idle] [--port-file FILE]\n");
            return 2;
        }
    }
    matchrelay::Relay relay(options);
    std::string error;
    if (!relay.Listen(&error)) {
        std::fprintf(stderr, "server: cannot listen on %s:%u: %s\n", options.address.c_str(), options.port,
                     error.c_str());
        return 1;
    }
    if (!portFile.empty()) {
        const std::string tmp = portFile + ".tmp";
        if (FILE *f = std::fopen(tmp.c_str(), "w")) {
            std::fprintf(f, "%u\n", relay.Port());
            std::fclose(f);
            std::rename(tmp.c_str(), portFile.c_str());
        }
    }
    s_relay = &relay;
    struct sigaction end {};
    end.sa_handler = OnEndSignal;
    sigemptyset(&end.sa_mask);
    sigaction(SIGTERM, &end, nullptr);
    sigaction(SIGINT, &end, nullptr);
    relay.Run();
    s_relay = nullptr;
    return 0;
}
