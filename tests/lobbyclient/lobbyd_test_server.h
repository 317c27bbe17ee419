// Small helpers for tests that run the lobby server stand-in in-process.
#pragma once

#include "tools/lobbyd/lobby_server.h"

#include <cstddef>
#include <string>

// Server options on a port the system picks; tag_answers marks every answer with its request number.
inline lobbyd::ServerOptions AnyPort(bool tag_answers = false) {
    lobbyd::ServerOptions o;
    o.port = 0;
    o.tag_answers = tag_answers;
    return o;
}

// How many request lines the player has sent that begin with prefix.
inline std::size_t CountRequests(const lobbyd::LobbyServer &server, const std::string &player,
                                 const std::string &prefix) {
    std::size_t n = 0;
    for (const auto &r : server.Requests())
        n += r.player == player && r.line.rfind(prefix, 0) == 0;
    return n;
}
