// Reading the text of a received line word by word, the way the reply and event parsers need it.
//
// A word runs from the first non-space character to the next space; an integer is an optional sign and
// decimal digits. A read that finds nothing, a token that is not a number, or a number past the int
// range fails: it gives "" or 0 and leaves the position at the token, and every later read of the line
// gives "" or 0 as well. Rest() is what has not been read. Reads never pass the end of the text and
// treat NUL as an ordinary character.
#pragma once

#include "lobbyclient/message.h"

#include <memory>
#include <string>

namespace lobby::codec_detail {

class LineReader {
public:
    explicit LineReader(const std::string &text) : text_(text) {}

    std::string Word();
    int Int();
    // The unread text, from the current position (after the last successful read).
    std::string Rest() const { return text_.substr(pos_); }

private:
    void SkipSpace();

    const std::string &text_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

// What follows the leading blanks and colons of rest; rest unchanged when it holds nothing else.
std::string SkipBlanksAndColons(const std::string &rest);
// rest with its leading blanks removed.
std::string SkipBlanks(const std::string &rest);

std::unique_ptr<LineMessage> ParseReply(const std::string &code, const std::string &text);
std::unique_ptr<LineMessage> ParseEvent(const std::string &name, const std::string &text);

} // namespace lobby::codec_detail
