/*
 * Writes a finished buffer to a file after trying to create its parent directories. Directory
 * errors are ignored: only opening, writing and closing decide the result, and fclose runs even
 * after a short write.
 */
#include "tools/writers/byte_writer.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace mjw {

bool SaveFile(const std::string &path, const Bytes &data) {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

} // namespace mjw
