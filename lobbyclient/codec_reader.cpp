/*
 * Reads words and integers out of a received line's text for the reply and event parsers, and
 * strips leading characters from the unread rest. Both kinds of read skip whitespace first and set
 * failed_ when they find nothing usable, and failed_ stops every later read.
 */
#include "lobbyclient/codec_reader.h"

#include <cctype>
#include <cstdint>

namespace lobby::codec_detail {
namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

} // namespace

void LineReader::SkipSpace() {
    while (pos_ < text_.size() && IsSpace(text_[pos_]))
        ++pos_;
}

std::string LineReader::Word() {
    if (failed_) return std::string();
    SkipSpace();
    std::size_t start = pos_;
    while (pos_ < text_.size() && !IsSpace(text_[pos_]))
        ++pos_;
    if (start == pos_) {
        failed_ = true;
        return std::string();
    }
    return text_.substr(start, pos_ - start);
}

int LineReader::Int() {
    if (failed_) return 0;
    SkipSpace();
    std::size_t i = pos_;
    bool negative = false;
    // A sign with no digits after it, such as "+", fails because i then still equals digits.
    if (i < text_.size() && (text_[i] == '+' || text_[i] == '-')) negative = text_[i++] == '-';
    std::size_t digits = i;
    int64_t value = 0;
    bool overflow = false;
    for (; i < text_.size() && text_[i] >= '0' && text_[i] <= '9'; ++i) {
        if (!overflow) {
            value = value * 10 + (text_[i] - '0');
            // The limit INT32_MAX+1 lets "-2147483648" through: it accumulates to 2147483648 and
            // becomes INT32_MIN once negated. Beyond that limit, digits are still scanned but no
            // longer added.
            if (value > int64_t{INT32_MAX} + 1) overflow = true;
        }
    }
    if (negative) value = -value;
    if (i == digits || overflow || value > INT32_MAX || value < INT32_MIN) {
        failed_ = true;
        return 0;
    }
    pos_ = i;
    return static_cast<int>(value);
}

std::string SkipBlanksAndColons(const std::string &rest) {
    // Blanks and colons are skipped in any mix. For example, " :hello" gives "hello".
    std::size_t start = rest.find_first_not_of(" :");
    if (start == std::string::npos) return rest;
    return rest.substr(start);
}

std::string SkipBlanks(const std::string &rest) {
    std::size_t start = rest.find_first_not_of(' ');
    if (start == std::string::npos) return std::string();
    return rest.substr(start);
}

} // namespace lobby::codec_detail
