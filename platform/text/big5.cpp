/*
 * Converts between UTF-8 and Big5 through iconv and measures Big5 text by character. Convert works
 * in 256-byte chunks and turns each sequence it cannot convert into one '?'. Big5Cut and
 * Big5DropLast both walk forward using Big5CharBytes, and Big5 keeps every converted literal in
 * one process-wide map behind a mutex.
 */
#include "platform/text/big5.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <unordered_map>

namespace mjtext {
namespace {

// Converts with iconv, replacing every byte sequence the target cannot take by '?'.
std::string Convert(const char *to, const char *from, std::string_view in) {
    iconv_t cd = iconv_open(to, from);
    // When the conversion cannot be opened, the input comes back unchanged.
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
    std::string out;
    out.reserve(in.size() * 2 + 4);
    char *src = const_cast<char *>(in.data());
    size_t srcLeft = in.size();
    char buf[256];
    while (srcLeft > 0) {
        char *dst = buf;
        size_t dstLeft = sizeof buf;
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, dst - buf);
        if (r == static_cast<size_t>(-1)) {
            // E2BIG only means the 256-byte chunk is full; that chunk was already appended above,
            // so the loop goes on converting.
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL: skip one input byte (and the rest of a UTF-8 sequence) and mark it.
            out.push_back('?');
            unsigned char lead = static_cast<unsigned char>(*src);
            size_t skip = 1;
            // A UTF-8 lead byte gives the length of its sequence, so 0xE4 skips three bytes and
            // one untranslatable character becomes a single '?'. For Big5 input, a possible lead
            // byte takes the following byte with it.
            if (std::string_view(from) == "UTF-8") {
                if (lead >= 0xF0)
                    skip = 4;
                else if (lead >= 0xE0)
                    skip = 3;
                else if (lead >= 0xC0)
                    skip = 2;
            } else if (lead >= 0x81 && srcLeft >= 2) {
                skip = 2;
            }
            if (skip > srcLeft) skip = srcLeft;
            src += skip;
            srcLeft -= skip;
        }
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    iconv_close(cd);
    return out;
}

} // namespace

size_t Big5CharBytes(std::string_view s, size_t i) {
    const auto lead = static_cast<uint8_t>(s[i]);
    if (lead >= 0x81 && lead <= 0xFE && i + 1 < s.size() && Big5TrailOffset(static_cast<uint8_t>(s[i + 1])) >= 0)
        return 2;
    return 1;
}

std::string_view Big5Cut(std::string_view big5, size_t maxBytes) {
    size_t i = 0;
    while (i < big5.size()) {
        const size_t n = Big5CharBytes(big5, i);
        if (i + n > maxBytes) break;
        i += n;
    }
    return big5.substr(0, i);
}

std::string_view Big5DropLast(std::string_view big5) {
    size_t i = 0, last = 0;
    // Walks forward from the start because a trail byte in 0x40-0x7E is also plain ASCII, so the
    // last character's start cannot be found by looking backwards.
    while (i < big5.size()) {
        last = i;
        i += Big5CharBytes(big5, i);
    }
    return big5.substr(0, last);
}

std::string Utf8ToBig5(std::string_view utf8) { return Convert("BIG5", "UTF-8", utf8); }

std::string Big5ToUtf8(std::string_view big5) { return Convert("UTF-8", "BIG5", big5); }

const char *Big5(const char *utf8) {
    static std::mutex lock;
    // The map is never deleted and its nodes do not move when it grows, so each returned pointer
    // stays valid for the whole run.
    static auto *cache = new std::unordered_map<std::string, std::string>();
    std::lock_guard<std::mutex> guard(lock);
    auto it = cache->find(utf8);
    if (it == cache->end()) it = cache->emplace(utf8, Utf8ToBig5(utf8)).first;
    return it->second.c_str();
}

} // namespace mjtext
