// Directories and data paths. The game forms every data path as the game directory joined in front
// of a relative path written with backslashes ("%smenu\mainmenu.rom"); OpenGameFile turns the
// backslashes into '/' and, when the exact path does not exist, looks each component up ignoring
// case. The game directory itself must not contain a backslash.
#pragma once

#include <cstdio>
#include <string>

namespace plat {

// The current directory, always ending in '/'; empty when it cannot be read.
std::string CurrentDirectory();
// The path that exists for a game path: backslashes as '/', components matched ignoring case when the
// exact name is missing. When nothing matches, the path with '/' only.
std::string ResolveGamePath(const std::string &path);
std::FILE *OpenGameFile(const std::string &path, const char *mode);
// The directory of the host file: $XDG_CONFIG_HOME/qorvanta2002/ (else ~/.config/qorvanta2002/),
// created when missing; ends in '/'.
std::string ConfigDirectory();

} // namespace plat
