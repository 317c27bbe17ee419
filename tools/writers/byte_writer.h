// Little-endian byte building for the data writers, and saving a finished file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mjw {

using Bytes = std::vector<uint8_t>;

inline void PutU8(Bytes &out, unsigned v) { out.push_back(static_cast<uint8_t>(v)); }
inline void PutU16(Bytes &out, unsigned v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutU32(Bytes &out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}
inline void PutBytes(Bytes &out, const void *data, size_t n) {
    const auto *p = static_cast<const uint8_t *>(data);
    out.insert(out.end(), p, p + n);
}
inline void PutBytes(Bytes &out, const Bytes &data) { out.insert(out.end(), data.begin(), data.end()); }
// An 8-byte tag, padded with NULs when shorter.
inline void PutTag(Bytes &out, std::string_view tag) {
    for (size_t i = 0; i < 8; ++i)
        out.push_back(i < tag.size() ? static_cast<uint8_t>(tag[i]) : 0);
}
inline void SetU16(Bytes &out, size_t at, unsigned v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void SetU32(Bytes &out, size_t at, uint32_t v) {
    SetU16(out, at, v & 0xFFFF);
    SetU16(out, at + 2, v >> 16);
}

// Writes the bytes to path, creating missing parent directories; false (with errno set) on failure.
bool SaveFile(const std::string &path, const Bytes &data);

// One 8-bit RGB colour of a palette as the files store it.
struct Rgb {
    uint8_t r, g, b;
};
inline void PutRgb(Bytes &out, const Rgb &c) {
    out.push_back(c.r);
    out.push_back(c.g);
    out.push_back(c.b);
}

} // namespace mjw
