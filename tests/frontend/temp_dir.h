// A scratch directory per test, removed afterwards, that also stands in for the per-user
// configuration directory so no test touches the real home directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &path() const { return path_; } // ends in '/'

private:
    std::string path_;
    std::string oldXdg_;
    bool hadXdg_ = false;
};

std::vector<uint8_t> ReadBytes(const std::string &path);
void WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes);
