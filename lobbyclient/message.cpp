#include "lobbyclient/message.h"

#include "lobbyclient/property_map.h"

#include <cctype>
#include <cstdint>

namespace lobby {
namespace {

// Reads a number the way atoi does (blanks, a sign, leading digits; nothing readable gives 0), except
// that a value past the int range gives 0 instead of undefined behaviour.
int LeadingInt(const std::string &text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > int64_t{INT32_MAX} + 1) return 0;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return 0;
    return static_cast<int>(value);
}

} // namespace

void ReplyMessage::SetSignedText(const std::string &word) {
    if (!word.empty() && (word[0] == '+' || word[0] == '-')) {
        if (word[0] == '-') sign_flag_ = 0;
        name_param_ = word.substr(1);
    } else {
        name_param_ = word;
    }
}

void ReplyMessage::LocationParse(const std::string &text) {
    location_ = text;
    CommaPropertyMap map;
    map.Parse(text);
    game_ = map.Get("GM");
    lobby_ = map.Get("LB");
    session_ = map.Get("SS");
    std::string pos = map.Get("POS");
    position_ = pos.empty() ? -1 : LeadingInt(pos);
}

} // namespace lobby
