// Parsers of the event lines. The first word of an event's text is its sender (the registry puts the
// ":sender" prefix of the line there); the arguments follow in the roles of the request of the same name.
#include "lobbyclient/codec.h"
#include "lobbyclient/codec_reader.h"

namespace lobby::codec_detail {
namespace {

bool Is(const std::string &name, const char *event) { return name == event; }

std::string TrimBlanks(const std::string &s) {
    std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    std::size_t last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

// A chat: an optional target before the first colon, the message after it. Without a colon the whole
// rest is the message (the blank after the sender included) and there is no target.
void ParseChat(const std::string &rest, EventMessage &event) {
    std::size_t colon = rest.find(':');
    if (colon == std::string::npos) {
        event.SetText(rest);
        return;
    }
    event.SetText(rest.substr(colon + 1));
    event.Args().name = TrimBlanks(rest.substr(0, colon));
}

void ParseInvite(LineReader &in, EventMessage &event) {
    event.Args().name = in.Word();
    std::string left = SkipBlanks(in.Rest());
    if (left.empty()) return;
    if (left[0] != ':') {
        event.Args().second = in.Word();
        left = SkipBlanks(in.Rest());
        if (left.empty() || left[0] != ':') return;
    }
    event.SetText(left.substr(1));
}

} // namespace

std::unique_ptr<LineMessage> ParseEvent(const std::string &name, const std::string &text) {
    auto event = std::make_unique<EventMessage>(name);
    if (Is(name, evt::kConnectionClose)) return event;
    LineReader in(text);
    if (Is(name, evt::kSessionNewMember)) {
        std::string first = in.Word();
        std::string second = in.Word();
        event->SetStrings(std::move(first), std::move(second));
        return event;
    }
    event->EventDataSet(in.Word());
    if (Is(name, evt::kTavoChat) || Is(name, evt::kGameChat) || Is(name, evt::kLobbyChat) ||
        Is(name, evt::kSessionChat)) {
        ParseChat(in.Rest(), *event);
    } else if (Is(name, evt::kTavoInfo) || Is(name, evt::kTavoNotice)) {
        std::string rest = in.Rest();
        std::size_t colon = rest.find(':');
        event->SetText(colon == std::string::npos ? rest : rest.substr(colon + 1));
    } else if (Is(name, evt::kSessionJoin)) {
        event->Args().name = in.Word();
    } else if (Is(name, evt::kSessionKick)) {
        event->Args().name = in.Word();
        event->SetText(SkipBlanksAndColons(in.Rest()));
    } else if (Is(name, evt::kSessionInvite)) {
        ParseInvite(in, *event);
    }
    // SESSION.LEAVE, DISMISS, START, STOP and BACK carry only their sender; the rest is ignored.
    return event;
}

} // namespace lobby::codec_detail
