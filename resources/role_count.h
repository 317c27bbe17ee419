// How many characters the game has: roles 0-13. The role table of the data set, the settings, the
// set-up screen, the king ladder, the lobbies, the LAN messages and the save slots all count roles
// from here.
#pragma once

namespace roles {

constexpr int kRoleCount = 14;

} // namespace roles
