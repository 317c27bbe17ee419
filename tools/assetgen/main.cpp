// assetgen <game directory>: writes the default data set.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "tools/assetgen/generator.h"

namespace assetgen {
namespace {
// A function-local static, so registrations made from other files' static initialisers find the
// map already built. std::map keeps names sorted, so generators run in name order.
std::map<std::string, Generator> &Registry() {
    static std::map<std::string, Generator> registry;
    return registry;
}
} // namespace

bool Register(const char *name, Generator fn) {
    // emplace keeps the first generator if a name is registered twice.
    Registry().emplace(name, std::move(fn));
    return true;
}
} // namespace assetgen

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen <game directory>\n");
        return 2;
    }
    std::string dir = argv[1];
    // Guarantees a trailing slash so generators can append file names directly, e.g. "out" becomes
    // "out/".
    if (dir.empty() || dir.back() != '/') dir += '/';
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    int failed = 0;
    for (auto &[name, fn] : assetgen::Registry()) {
        // A failure is reported and counted, but the remaining generators still run.
        if (!fn(dir)) {
            std::fprintf(stderr, "assetgen: %s failed\n", name.c_str());
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
