/*
 * Maps game paths written with backslashes onto the real file system and reports the current and
 * configuration directories. ResolveGamePath first tries the path as given. Only when that path
 * does not exist does it walk the path one component at a time, keeping components that exist and
 * asking FindIgnoringCase to scan the directory built so far for the others. OpenGameFile opens
 * whatever path that walk yields.
 */
#include "platform/paths.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/environment.h"

namespace plat {
namespace {
bool Exists(const std::string &p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

// The entry of dir whose name equals name ignoring ASCII case; empty when there is none.
std::string FindIgnoringCase(const std::string &dir, const std::string &name) {
    // An empty dir stands for a relative path's starting point, so the current directory is
    // scanned.
    DIR *d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return {};
    std::string found;
    while (dirent *e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            // Scanning goes on past a case-insensitive match, so an exact name later in the
            // directory wins; without one, the last case-insensitive match is kept.
            if (found == name) break; // an exact match wins
        }
    }
    ::closedir(d);
    return found;
}
} // namespace

std::string CurrentDirectory() {
    std::vector<char> buf(4096);
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        // The buffer doubles from 4096 bytes on each ERANGE and gives up once it has grown past 1
        // MiB.
        if (errno != ERANGE || buf.size() > (1u << 20)) return {};
        buf.resize(buf.size() * 2);
    }
    std::string dir(buf.data());
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string ResolveGamePath(const std::string &path) {
    std::string p = path;
    for (char &c : p)
        if (c == '\\') c = '/';
    // An empty path or one that exists as written is returned without any directory scan.
    if (p.empty() || Exists(p)) return p;
    // Walk the components, keeping the exact ones and matching the others ignoring case.
    std::string built = p[0] == '/' ? "/" : "";
    size_t pos = p[0] == '/' ? 1 : 0;
    while (pos <= p.size()) {
        size_t slash = p.find('/', pos);
        std::string part = p.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        pos = slash == std::string::npos ? p.size() + 1 : slash + 1;
        // Empty components from doubled or trailing slashes are skipped, so "a//b" is built as
        // "a/b".
        if (part.empty()) continue;
        std::string candidate = built + part;
        if (!Exists(candidate)) {
            std::string dir = built.empty() ? "." : built;
            std::string match = FindIgnoringCase(dir, part);
            // One component with no match at all ends the walk with the slash-converted path.
            if (match.empty()) return p;
            candidate = built + match;
        }
        built = candidate;
        if (slash != std::string::npos) built += '/';
    }
    return built;
}

std::FILE *OpenGameFile(const std::string &path, const char *mode) {
    return std::fopen(ResolveGamePath(path).c_str(), mode);
}

std::string ConfigDirectory() {
    const std::string base = ConfigHome();
    ::mkdir(base.c_str(), 0700);
    // Each level is created with mode 0700; mkdir fails on a directory that already exists and
    // leaves it as it is, so repeated calls are harmless.
    std::string dir = base + "/qorvanta2002/";
    ::mkdir(dir.c_str(), 0700);
    return dir;
}

} // namespace plat
