// The ports the game's peers meet on when no switch moves them: the LAN lobby's host and member
// connections and its announcements, the match server a LAN host starts, and the online lobby service.
// The game (platform::Config's switches, the sessions' settings), the match server stand-in and the
// lobby server stand-in all start from these.
#pragma once

#include <cstdint>

namespace plat {

constexpr uint16_t kDefaultLanTcpPort = 6050; // LAN lobby: host and members (MJ_LAN_TCP_PORT)
constexpr uint16_t kDefaultLanUdpPort = 6051; // LAN lobby: announcements and lines (MJ_LAN_UDP_PORT)
constexpr uint16_t kDefaultMatchPort = 6500;  // the match server (MJ_MATCH_PORT)
constexpr uint16_t kDefaultLobbyPort = 8000;  // the online lobby service (MJ_LOBBY_PORT)

} // namespace plat
