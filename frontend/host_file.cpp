/*
 * Keeps the online lobby's log-in text and lobby host name in a fixed 162-byte file in the
 * per-user configuration directory. Reading starts from the defaults and replaces only a field the
 * file holds whole. Writing copies both fields whole through an atomic write and reports a failure
 * on standard error.
 */
#include "frontend/host_file.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/file_write.h"
#include "platform/paths.h"

char g_loginText[kHostTextBytes];
char g_lobbyHost[kHostTextBytes];

namespace {

void SetLobbyHostDefault() {
    // Zeroing first leaves every byte after the built-in name at zero, so the whole 81-byte field
    // is written with no stray bytes.
    std::memset(g_lobbyHost, 0, sizeof g_lobbyHost);
    std::memcpy(g_lobbyHost, kDefaultLobbyHost, sizeof kDefaultLobbyHost);
}

} // namespace

std::string HostFileDirectory() { return plat::ConfigDirectory(); }

std::string HostFilePath(const std::string &dir) {
    if (!dir.empty() && (dir.back() == '/' || dir.back() == '\\')) return dir + kHostFileName;
    return dir + "/" + kHostFileName;
}

void HostFileDefault() {
    std::memset(g_loginText, 0, sizeof g_loginText);
    SetLobbyHostDefault();
}

void HostFileRead() {
    HostFileDefault();
    FILE *f = std::fopen(HostFilePath(HostFileDirectory()).c_str(), "rb");
    if (!f) return;
    char buf[2 * kHostTextBytes];
    size_t n = std::fread(buf, 1, sizeof buf, f);
    std::fclose(f);
    // A file of 81 to 161 bytes sets only the log-in text. One of 162 bytes or more sets the host
    // name too, and anything past 162 bytes is never read.
    if (n >= kHostTextBytes) std::memcpy(g_loginText, buf, kHostTextBytes);
    if (n == sizeof buf) std::memcpy(g_lobbyHost, buf + kHostTextBytes, kHostTextBytes);
    // The file may hold texts without a terminator.
    g_loginText[kHostTextBytes - 1] = 0;
    g_lobbyHost[kHostTextBytes - 1] = 0;
}

void HostFileWrite() {
    const std::string dir = HostFileDirectory();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    char buf[2 * kHostTextBytes];
    std::memcpy(buf, g_loginText, kHostTextBytes);
    std::memcpy(buf + kHostTextBytes, g_lobbyHost, kHostTextBytes);
    const std::string path = HostFilePath(dir);
    std::string error;
    if (!plat::WriteFileAtomic(path, buf, sizeof buf, &error))
        std::fprintf(stderr, "the host file was not saved to %s: %s\n", path.c_str(), error.c_str());
}
