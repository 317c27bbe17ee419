/*
 * Reads the MJ_* variables into a Config. ConfigFromEnvironment fills a fresh Config field by
 * field and stops at the first malformed value with a "NAME=value: expected ..." message. It
 * copies the result out only when every value passed, so the caller's Config is untouched on
 * failure. Variables set to an empty string count as unset throughout, through Value.
 * EnvironmentConfig runs the reader once; ConfigHome reads its variables anew on each call.
 */
#include "platform/environment.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <arpa/inet.h>

namespace plat {
namespace {

// Parses a whole decimal number in [lo, hi].
bool ParseNumber(const char *text, long long lo, long long hi, long long *out) {
    // The first character must be a digit, so the spaces and signs strtoll would accept never
    // reach it: "-5", " 5", "+5" and "" all fail here.
    if (text == nullptr || *text < '0' || *text > '9') return false;
    char *end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    // errno catches overflow past long long, *end rejects trailing text such as "12ab", and the
    // range rejects e.g. 1001 for a 0..1000 field.
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// A minus sign is taken only when lo is below zero: it is split off and the digits checked against
// -lo, so "-3" with lo -10 parses 3 in 0..10 and returns -3. With lo >= 0 a '-' fails
// ParseNumber's digit check.
bool ParseInt(const char *text, int lo, int hi, int *out) {
    long long v = 0;
    if (text != nullptr && *text == '-' && lo < 0) {
        if (!ParseNumber(text + 1, 0, -static_cast<long long>(lo), &v)) return false;
        v = -v;
    } else if (!ParseNumber(text, lo, hi, &v)) {
        return false;
    }
    *out = static_cast<int>(v);
    return true;
}

// The value of a switch that is set and not empty, else nullptr.
const char *Value(const char *name) {
    const char *v = std::getenv(name);
    return (v != nullptr && *v != '\0') ? v : nullptr;
}

} // namespace

// Only the exact text "0" is off, so "00", "no" and "false" all count as on.
bool EnvironmentSwitch(const char *name) {
    const char *v = std::getenv(name);
    return v != nullptr && *v != '\0' && std::strcmp(v, "0") != 0;
}

// The bad lambda writes *error and returns false, so each check can return its result directly.
bool ConfigFromEnvironment(Config *config, std::string *error) {
    Config c;
    auto bad = [&](const char *name, const char *value, const char *expected) {
        *error = std::string(name) + "=" + value + ": expected " + expected;
        return false;
    };
    c.headless = EnvironmentSwitch("MJ_HEADLESS");
    if (const char *v = Value("MJ_PASS_RATE")) {
        if (!ParseInt(v, 0, 1000, &c.passRate)) return bad("MJ_PASS_RATE", v, "a number 0..1000");
    }
    // MJ_WINDOWED and MJ_SOUND take any non-empty value other than "0" as on; when unset, the
    // Config default stays.
    if (const char *v = Value("MJ_WINDOWED")) c.refuseFullScreen = std::strcmp(v, "0") != 0;
    if (const char *v = Value("MJ_WATCHDOG_PASSES")) {
        if (!ParseInt(v, 0, 2000000000, &c.watchdogPasses)) return bad("MJ_WATCHDOG_PASSES", v, "a number of passes");
    }
    if (const char *v = Value("MJ_INPUT_SCRIPT")) c.inputScript = v;
    if (const char *v = Value("MJ_FRAME_DUMP")) c.frameDumpDir = v;
    // The lock directory falls back from MJ_LOCK_DIR to XDG_RUNTIME_DIR to /tmp, so it is never
    // empty.
    if (const char *v = Value("MJ_LOCK_DIR")) {
        c.lockDir = v;
    } else if (const char *r = Value("XDG_RUNTIME_DIR")) {
        c.lockDir = r;
    } else {
        c.lockDir = "/tmp";
    }
    if (const char *v = Value("MJ_DESKTOP")) {
        int w = 0, h = 0;
        char tail = 0;
        // The trailing %c makes sscanf return 3 when anything follows the height, so "800x600"
        // passes while "800x600 " or "800x600x" fails; "800" alone returns 1 and fails too.
        if (std::sscanf(v, "%dx%d%c", &w, &h, &tail) != 2 || w < 1 || h < 1 || w > 16384 || h > 16384)
            return bad("MJ_DESKTOP", v, "WIDTHxHEIGHT");
        c.desktopWidth = w;
        c.desktopHeight = h;
    }
    if (const char *v = Value("MJ_SOUND")) c.sound = std::strcmp(v, "0") != 0;
    if (const char *v = Value("MJ_SEED")) {
        long long seed = 0;
        // The range is exactly that of uint32_t, so the cast below keeps the value.
        if (!ParseNumber(v, 0, 4294967295LL, &seed)) return bad("MJ_SEED", v, "a number 0..4294967295");
        c.seedGiven = true;
        c.seed = static_cast<uint32_t>(seed);
    }
    if (const char *v = Value("MJ_PRINT_RANKING")) {
        if (std::strcmp(v, "0") != 0 && std::strcmp(v, "1") != 0) return bad("MJ_PRINT_RANKING", v, "0 or 1");
        c.printRanking = *v == '1';
    }
    if (const char *v = Value("MJ_SHARE_DIR")) c.shareDir = v;
    // probe only checks that the text parses; the text itself is what Config keeps.
    in_addr probe{};
    if (const char *v = Value("MJ_LAN_BROADCAST")) {
        if (::inet_pton(AF_INET, v, &probe) != 1) return bad("MJ_LAN_BROADCAST", v, "a dotted IPv4 address");
        c.lanBroadcast = v;
    }
    if (const char *v = Value("MJ_LAN_ADDRESS")) {
        if (::inet_pton(AF_INET, v, &probe) != 1) return bad("MJ_LAN_ADDRESS", v, "a dotted IPv4 address");
        c.lanAddress = v;
    }
    const struct {
        const char *name;
        int *port;
    } ports[] = {{"MJ_LAN_TCP_PORT", &c.lanTcpPort},
                 {"MJ_LAN_UDP_PORT", &c.lanUdpPort},
                 {"MJ_MATCH_PORT", &c.matchPort},
                 {"MJ_LOBBY_PORT", &c.lobbyPort}};
    // The ports are checked in table order and the first bad one ends the read.
    for (const auto &p : ports) {
        if (const char *v = Value(p.name)) {
            if (!ParseInt(v, 1, 65535, p.port)) return bad(p.name, v, "a port 1..65535");
        }
    }
    *config = c;
    return true;
}

const Config &EnvironmentConfig() {
    // The lambda runs on the first call only, so later changes to the environment are not seen.
    // Any malformed value resets every field to its default, not just the bad one, and the error
    // text is dropped.
    static const Config config = [] {
        Config c;
        std::string error;
        if (!ConfigFromEnvironment(&c, &error)) c = Config{};
        return c;
    }();
    return config;
}

std::string ConfigHome() {
    // A relative XDG_CONFIG_HOME such as "cfg" is ignored and the $HOME/.config path is used
    // instead.
    if (const char *x = std::getenv("XDG_CONFIG_HOME"); x != nullptr && *x == '/') return x;
    if (const char *h = std::getenv("HOME"); h != nullptr && *h != '\0') return std::string(h) + "/.config";
    return "/tmp";
}

} // namespace plat
