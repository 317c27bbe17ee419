/*
 * Creates a unique scratch directory for each TempDir, points XDG_CONFIG_HOME at its "config"
 * subfolder, and on destruction restores or unsets that variable before deleting the directory;
 * ReadBytes and WriteBytes move whole files as raw bytes.
 */
#include "temp_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "mjfrontend.XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so it needs the string's own writable buffer.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl + "/";
    if (const char *old = std::getenv("XDG_CONFIG_HOME")) {
        hadXdg_ = true;
        oldXdg_ = old;
    }
    setenv("XDG_CONFIG_HOME", (path_ + "config").c_str(), 1);
}

TempDir::~TempDir() {
    if (hadXdg_) {
        setenv("XDG_CONFIG_HOME", oldXdg_.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing.
    std::filesystem::remove_all(path_, ec);
}

std::vector<uint8_t> ReadBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
