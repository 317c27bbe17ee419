/*
 * Reads and writes the settings file as a tagged-chunk image of g_settings, and holds the
 * directory the file lives in. Loading starts from the defaults, lays whatever the file holds over
 * them through SettingsParse, then sets the role flags and reads the host file. Saving writes the
 * host file first, then the serialized image in one atomic write. The directory is worked out on
 * first use and always ends in '/'.
 */
#include "frontend/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "frontend/host_file.h"

namespace {

constexpr char kMagic[8] = {'H', 'O', 'V', 'M', 'J', 'P', '0', '7'};
constexpr char kTagSetting[8] = {'S', 'E', 'T', 'T', 'I', 'N', 'G', ' '};
constexpr char kTagFileEnd[8] = {'F', 'I', 'L', 'E', '_', 'E', 'N', 'D'};
// A chunk header is an 8-byte tag followed by a 4-byte little-endian length.
constexpr size_t kChunkHeaderBytes = 12;
// Far beyond any file the game writes; a larger file is read only this far.
constexpr size_t kMaxReadBytes = 16u << 20;

// Where the settings file lives, ending in '/'; empty until set or first asked for (then the current
// directory's).
std::string s_directory;

// If getcwd fails the directory becomes "."; in both cases a '/' is appended, so "/home/x" becomes
// "/home/x/".
std::string &Directory() {
    if (s_directory.empty()) {
        char buf[4096];
        s_directory = getcwd(buf, sizeof buf) ? buf : ".";
        if (s_directory.back() != '/') s_directory += '/';
    }
    return s_directory;
}

// Assembled byte by byte as little-endian whatever the host is, matching AppendU32.
uint32_t ReadU32(const uint8_t *p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void AppendU32(std::vector<uint8_t> &out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void AppendBytes(std::vector<uint8_t> &out, const void *p, size_t n) {
    const auto *b = static_cast<const uint8_t *>(p);
    out.insert(out.end(), b, b + n);
}

// `opened` separates a missing file from an empty one. A read error ends the loop like end of
// file, and the bytes read so far are kept.
std::vector<uint8_t> ReadFileBounded(const std::string &path, bool &opened) {
    std::vector<uint8_t> data;
    FILE *f = std::fopen(path.c_str(), "rb");
    opened = f != nullptr;
    if (!f) return data;
    uint8_t buf[16384];
    while (data.size() < kMaxReadBytes) {
        size_t n = std::fread(buf, 1, std::min(sizeof buf, kMaxReadBytes - data.size()), f);
        if (n == 0) break;
        data.insert(data.end(), buf, buf + n);
    }
    std::fclose(f);
    return data;
}

} // namespace

void SettingsSetDirectory(const std::string &dir) {
    // An empty directory becomes "./"; the result always ends in '/'.
    Directory() = dir.empty() ? std::string("./") : dir;
    if (Directory().back() != '/') Directory() += '/';
}

const std::string &SettingsDirectory() { return Directory(); }

std::string SettingsFilePath() { return Directory() + kSettingsFileName; }

// 8 magic + 12 header + 10344 record + 12 end header = 10376 bytes, which is kSettingsFileBytes,
// so the reserve fits exactly.
std::vector<uint8_t> SettingsSerialize(const Settings &s) {
    std::vector<uint8_t> out;
    out.reserve(kSettingsFileBytes);
    AppendBytes(out, kMagic, 8);
    AppendBytes(out, kTagSetting, 8);
    AppendU32(out, static_cast<uint32_t>(kSettingsBytes));
    // The record's memory image goes out as it lies, padding bytes included; settings.h fixes that
    // layout.
    AppendBytes(out, &s, kSettingsBytes);
    AppendBytes(out, kTagFileEnd, 8);
    AppendU32(out, 0);
    return out;
}

bool SettingsParse(const uint8_t *data, size_t size, Settings &s) {
    bool took = false;
    if (size >= 8 && std::memcmp(data, kMagic, 8) == 0) {
        size_t pos = 8;
        // size - pos cannot wrap, because pos never passes size: every advance below is checked
        // against the bytes left before it is made.
        for (int chunk = 0; chunk < kSettingsMaxChunks && size - pos >= kChunkHeaderBytes; ++chunk) {
            const uint8_t *tag = data + pos;
            uint32_t length = ReadU32(data + pos + 8);
            pos += kChunkHeaderBytes;
            // The end tag is matched before its length is looked at, so FILE_END stops the walk
            // whatever length it claims.
            if (std::memcmp(tag, kTagFileEnd, 8) == 0) break;
            if (std::memcmp(tag, kTagSetting, 8) == 0) {
                // The record's size, whatever the length field says; a cut-off record is left unread.
                if (size - pos < kSettingsBytes) break;
                std::memcpy(&s, data + pos, kSettingsBytes);
                pos += kSettingsBytes;
                took = true;
                continue;
            }
            // With 30 bytes left, a chunk claiming 40 stops the walk; a record already taken is
            // kept.
            if (length > size - pos) break;
            pos += length;
        }
    }
    // Clamping runs even on a bad magic or when no record was taken, so `s` is always left in
    // range.
    SettingsClamp(s);
    return took;
}

void SettingsDefault() {
    SettingsRecordDefault(g_settings);
    HostFileDefault();
}

void SettingsLoad() {
    SettingsDefault();
    bool opened = false;
    std::vector<uint8_t> data = ReadFileBounded(SettingsFilePath(), opened);
    // The parse result is ignored: a missing, foreign or damaged file simply leaves the defaults,
    // or whatever part of it was read.
    if (opened) SettingsParse(data.data(), data.size(), g_settings);
    for (uint8_t &flag : g_roleAvailability)
        flag = 1;
    HostFileRead();
}

int SettingsSave() {
    // The host file's result does not change the value returned; only the settings file decides
    // between 1 and 0.
    HostFileWrite();
    std::vector<uint8_t> image = SettingsSerialize(g_settings);
    const std::string path = SettingsFilePath();
    std::string error;
    if (plat::WriteFileAtomic(path, image.data(), image.size(), &error)) return 1;
    std::fprintf(stderr, "the settings were not saved to %s: %s\n", path.c_str(), error.c_str());
    return 0;
}
