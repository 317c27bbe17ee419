// A fresh directory under /tmp for one test, removed with everything in it when the object goes.
// Header-only so that the engine tests, which sit on the platform layer, can use it as well.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace plattest {

class ScratchDirectory {
public:
    // The directory is /tmp/<prefix>XXXXXX; path() is empty when it could not be made.
    explicit ScratchDirectory(const std::string &prefix = "mjtest") {
        std::string pattern = "/tmp/" + prefix + "XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory &) = delete;
    ScratchDirectory &operator=(const ScratchDirectory &) = delete;

    const std::string &path() const { return path_; }
    bool ok() const { return !path_.empty(); }

    // Makes the folder `name` inside the directory; true when it is there.
    bool MakeFolder(const std::string &name) const { return mkdir((path_ + "/" + name).c_str(), 0700) == 0; }
    // Writes `text` to the file `name` inside the directory and returns its full path ("" when it
    // could not be written).
    std::string Write(const std::string &name, const std::string &text) const {
        std::string full = path_ + "/" + name;
        std::FILE *f = std::fopen(full.c_str(), "wb");
        if (f == nullptr) return {};
        bool written = text.empty() || std::fwrite(text.data(), 1, text.size(), f) == text.size();
        return std::fclose(f) == 0 && written ? full : std::string();
    }

private:
    std::string path_;
};

} // namespace plattest
