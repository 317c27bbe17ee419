// Big5 text: the game shows Big5 text while our sources are UTF-8. Literal texts are written in UTF-8
// and turned into Big5 once, on first use, through Big5(); the result lives for the whole run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mjtext {

// The Big5 form of a UTF-8 text, converted once and kept (thread-safe). Characters with no Big5 form
// become '?'. The returned pointer stays valid for the whole run.
const char *Big5(const char *utf8);

// Conversions for run-time text (typed names, generated data). Invalid input bytes become '?'.
std::string Utf8ToBig5(std::string_view utf8);
std::string Big5ToUtf8(std::string_view big5);

// The longest prefix of Big5 text within maxBytes that ends on a character boundary: a lead byte
// (0x81-0xFE) followed by a trail byte is one two-byte character, never split; any other byte is one.
std::string_view Big5Cut(std::string_view big5, size_t maxBytes);
// Bytes of the character starting at i: 2 for a lead byte with a valid trail byte after it, else 1.
size_t Big5CharBytes(std::string_view big5, size_t i);
// The text without its last character (empty stays empty).
std::string_view Big5DropLast(std::string_view big5);

// The place of a Big5 trail byte within its lead byte's row of 157 characters (0x40-0x7E, then
// 0xA1-0xFE), or -1 when the byte cannot follow a lead byte. Glyph tables are laid out in this order.
constexpr int Big5TrailOffset(uint8_t trail) {
    if (trail >= 0x40 && trail <= 0x7E) return trail - 0x40;
    if (trail >= 0xA1 && trail <= 0xFE) return trail - 0x62;
    return -1;
}

} // namespace mjtext
