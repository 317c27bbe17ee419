// The host file "ravir2002.no": two 81-byte text fields for the online lobby, the log-in text sent
// after the player's name and the lobby host name. It lives in the per-user configuration directory,
// $XDG_CONFIG_HOME/qorvanta2002/ or else ~/.config/qorvanta2002/, the place for a user's settings on
// Linux. The fields are copied whole (162 bytes); after reading, each is
// terminated at its last byte, and a field the file does not hold whole keeps its default.
#pragma once

#include <string>

constexpr const char kHostFileName[] = "ravir2002.no";
constexpr int kHostTextBytes = 81;
// The lobby server stand-in of the tools runs on this machine by default.
constexpr const char kDefaultLobbyHost[] = "localhost";

extern char g_loginText[kHostTextBytes];
extern char g_lobbyHost[kHostTextBytes];

// The per-user configuration directory (the platform's), ending in '/'.
std::string HostFileDirectory();

// The directory joined to the file name with exactly one separator.
std::string HostFilePath(const std::string &dir);

// The defaults: empty log-in text, the built-in host name.
void HostFileDefault();

// Reads both fields; without a file both take their defaults.
void HostFileRead();

// Writes both fields (creating the directory); a failure is passed over in silence.
void HostFileWrite();
