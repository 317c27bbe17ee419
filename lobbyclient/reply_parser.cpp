// Parsers of the reply lines: the fields of each code in line order, then its free-text rule.
#include "lobbyclient/codec.h"
#include "lobbyclient/codec_reader.h"

#include <cstdlib>

namespace lobby::codec_detail {
namespace {

const char *ReplyName(int code) {
    for (const auto &entry : kReplyCodes)
        if (entry.code == code) return entry.name;
    return "";
}

// Rule 1 (no fields): from the first colon of the whole text on, colon kept; else the whole text.
std::string TextFromFirstColon(const std::string &text) {
    std::size_t colon = text.find(':');
    return colon == std::string::npos ? text : text.substr(colon);
}

// Rule 3: an optional parenthesised property text up to the next blank, then an optional ":" and the
// free text.
void PropertyAndText(const std::string &rest, ReplyMessage &reply) {
    std::string left = SkipBlanks(rest);
    if (!left.empty() && left[0] == '(') {
        std::size_t blank = left.find(' ');
        if (blank == std::string::npos) {
            reply.SetPropertyText(left);
            return;
        }
        reply.SetPropertyText(left.substr(0, blank));
        left = SkipBlanks(left.substr(blank));
    }
    if (left.empty()) return;
    reply.SetText(left[0] == ':' ? left.substr(1) : left);
}

} // namespace

std::unique_ptr<LineMessage> ParseReply(const std::string &code, const std::string &text) {
    int number = std::atoi(code.c_str());
    auto reply = std::make_unique<ReplyMessage>(code, ReplyName(number));
    LineReader in(text);
    switch (number) {
    case 110:
        reply->SetParamName(in.Word());
        reply->SetSecondWord(in.Word());
        reply->LocationParse(in.Word());
        reply->PlayerFlagSet(in.Int());
        break;
    case 111:
    case 112:
        reply->SetParamName(in.Word());
        reply->SetIntParam(0, in.Int());
        reply->SetText(SkipBlanksAndColons(in.Rest()));
        break;
    case 113:
        reply->SetSignedText(in.Word());
        reply->SetSecondWord(in.Word());
        reply->SetIntParam(0, in.Int());
        reply->SetIntParam(1, in.Int());
        reply->SetPlayers(in.Word());
        PropertyAndText(in.Rest(), *reply);
        break;
    case 114:
        reply->SetParamName(in.Word());
        reply->SetIntParam(0, in.Int());
        reply->SetThirdWord(in.Word());
        break;
    case 211:
    case 212:
    case 213:
    case 215:
    case 218:
    case 220: {
        int ints = number == 213 ? 4 : (number == 211 || number == 212) ? 3 : 2;
        for (int i = 0; i < ints; ++i)
            reply->SetIntParam(i, in.Int());
        reply->SetText(SkipBlanksAndColons(in.Rest()));
        break;
    }
    case 214:
        reply->SetParamName(in.Word());
        reply->SetIntParam(0, in.Int());
        reply->SetIntParam(1, in.Int());
        PropertyAndText(in.Rest(), *reply);
        break;
    default: // 210, 216, 217 and the error codes carry only their text
        reply->SetText(TextFromFirstColon(text));
        break;
    }
    return reply;
}

} // namespace lobby::codec_detail
