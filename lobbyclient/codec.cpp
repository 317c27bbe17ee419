/*
 * Builds the wire lines of outgoing requests and cuts received lines into a key and a text for the
 * incoming codecs. A table pairs each command word with a writer function. The registry's
 * constructor turns each pair into a prototype RequestCodec, then adds one IncomingCodec per reply
 * code (using ParseReply) and one per event name (using ParseEvent). Encode and Decode look up a
 * prototype by the request's Name or by the line's key, copy it, and load the copy; EncodeLine and
 * DecodeLine then call Convert on that copy. Because each conversion works on its own copy, the
 * registered prototypes stay as they were.
 */
#include "lobbyclient/codec.h"

#include "lobbyclient/codec_reader.h"

#include <cctype>

namespace lobby {
namespace {

// ---- request lines -------------------------------------------------------------------------------
// Each writer gives the line without its CR LF. Brackets in the comments mark parts left out when
// their text is empty.

std::string WriteFixed(const std::string &command, const RequestArgs &) { return command; }

// COMMAND[ first count]: the window only when count > 0.
std::string WriteList(const std::string &command, const RequestArgs &a) {
    // A zero or negative count drops the window. With first 5 and count 0 the line is
    // "TAVO.LPLAYERS"; with first 5 and count 10 it is "TAVO.LPLAYERS 5 10".
    if (a.count <= 0) return command;
    return command + " " + std::to_string(a.first) + " " + std::to_string(a.count);
}

// LOGIN name second: both always written, so an empty log-in text leaves a trailing blank.
std::string WriteLogin(const std::string &command, const RequestArgs &a) {
    return command + " " + a.name + " " + a.second;
}

// COMMAND[ target] :message: the colon also with an empty message.
std::string WriteChat(const std::string &command, const RequestArgs &a) {
    std::string line = command;
    if (!a.name.empty()) line += " " + a.name;
    // The " :" starts the free text, which may itself hold blanks. With an empty name and "hi" the
    // line is "LOBBY.CHAT :hi".
    return line + " :" + a.second;
}

// COMMAND :name
std::string WriteInfo(const std::string &command, const RequestArgs &a) { return command + " :" + a.name; }

// COMMAND name
std::string WriteName(const std::string &command, const RequestArgs &a) { return command + " " + a.name; }

// COMMAND[ name]
std::string WriteOptionalName(const std::string &command, const RequestArgs &a) {
    return a.name.empty() ? command : command + " " + a.name;
}

// COMMAND name second
std::string WriteNameSecond(const std::string &command, const RequestArgs &a) {
    return command + " " + a.name + " " + a.second;
}

// SESSION.JOIN name[ second]
std::string WriteSessionJoin(const std::string &command, const RequestArgs &a) {
    std::string line = command + " " + a.name;
    if (!a.second.empty()) line += " " + a.second;
    return line;
}

// SESSION.RESERVE name first properties-or-"()"[ third][ :fourth]
std::string WriteSessionReserve(const std::string &command, const RequestArgs &a) {
    std::string line = command + " " + a.name + " " + std::to_string(a.first) + " ";
    // An empty properties text is written as "()", so the properties slot is never empty. For
    // example, name "s1", first 4 and second "" give "SESSION.RESERVE s1 4 ()".
    line += a.second.empty() ? "()" : a.second;
    if (!a.third.empty()) line += " " + a.third;
    if (!a.fourth.empty()) line += " :" + a.fourth;
    return line;
}

// SESSION.CREATE first[ name][ properties][ :third]
std::string WriteSessionCreate(const std::string &command, const RequestArgs &a) {
    // Each optional part is added only when non-empty. For example, first 2, name "", second "(a)"
    // and third "x" give "SESSION.CREATE 2 (a) :x".
    std::string line = command + " " + std::to_string(a.first);
    if (!a.name.empty()) line += " " + a.name;
    if (!a.second.empty()) line += " " + a.second;
    if (!a.third.empty()) line += " :" + a.third;
    return line;
}

// SESSION.KICK name[ :second]
std::string WriteSessionKick(const std::string &command, const RequestArgs &a) {
    std::string line = command + " " + a.name;
    if (!a.second.empty()) line += " :" + a.second;
    return line;
}

// SESSION.INVITE name[ second] :third
std::string WriteSessionInvite(const std::string &command, const RequestArgs &a) {
    std::string line = command + " " + a.name;
    if (!a.second.empty()) line += " " + a.second;
    // The " :" is always written, so an empty third leaves the line ending in " :".
    return line + " :" + a.third;
}

// Pairs a command word with the writer that lays out its arguments; each entry becomes one
// prototype codec.
struct RequestShape {
    const char *command;
    RequestCodec::Writer writer;
};

// Registration assigns into the map, so if a command word appeared twice, its last entry would
// win.
const RequestShape kRequestShapes[] = {
    {cmd::kLogin, WriteLogin},
    {cmd::kLogout, WriteFixed},
    {cmd::kTavoJoin, WriteFixed},
    {cmd::kTavoLeave, WriteFixed},
    {cmd::kTavoLPlayers, WriteList},
    {cmd::kTavoLFPlayers, WriteList},
    {cmd::kTavoLGames, WriteFixed},
    {cmd::kTavoStatus, WriteFixed},
    {cmd::kTavoChat, WriteChat},
    {cmd::kTavoInfo, WriteInfo},
    {cmd::kTavoNotice, WriteInfo},
    {cmd::kGameJoin, WriteName},
    {cmd::kGameLeave, WriteFixed},
    {cmd::kGameLPlayers, WriteList},
    {cmd::kGameLFPlayers, WriteList},
    {cmd::kGameLLobbies, WriteFixed},
    {cmd::kGameStatus, WriteFixed},
    {cmd::kGameChat, WriteChat},
    {cmd::kLobbyJoin, WriteName},
    {cmd::kLobbyLeave, WriteFixed},
    {cmd::kLobbyLPlayers, WriteList},
    {cmd::kLobbyLFPlayers, WriteList},
    {cmd::kLobbyLSessions, WriteList},
    {cmd::kLobbyLFSessions, WriteList},
    {cmd::kLobbyQSessions, WriteOptionalName},
    {cmd::kLobbyStatus, WriteFixed},
    {cmd::kLobbyChat, WriteChat},
    {cmd::kSessionJoin, WriteSessionJoin},
    {cmd::kSessionLeave, WriteFixed},
    {cmd::kSessionLPlayers, WriteFixed},
    {cmd::kSessionReserve, WriteSessionReserve},
    {cmd::kSessionCreate, WriteSessionCreate},
    {cmd::kSessionDismiss, WriteFixed},
    {cmd::kSessionKick, WriteSessionKick},
    {cmd::kSessionInvite, WriteSessionInvite},
    {cmd::kSessionStart, WriteFixed},
    {cmd::kSessionStop, WriteFixed},
    {cmd::kSessionBack, WriteFixed},
    {cmd::kSessionStatus, WriteFixed},
    {cmd::kSessionSetProp, WriteNameSecond},
    {cmd::kSessionChat, WriteChat},
    {cmd::kPlayerStatus, WriteOptionalName},
    {cmd::kPlayerSetProp, WriteNameSecond},
};

// Several names equal request command words, such as TAVO.CHAT. They live in the incoming map,
// which is separate from the request map, so they do not collide.
const char *const kEventNames[] = {
    evt::kTavoChat,     evt::kGameChat,       evt::kLobbyChat,   evt::kSessionChat,
    evt::kTavoInfo,     evt::kTavoNotice,     evt::kSessionJoin, evt::kSessionNewMember,
    evt::kSessionLeave, evt::kSessionDismiss, evt::kSessionKick, evt::kSessionInvite,
    evt::kSessionStart, evt::kSessionStop,    evt::kSessionBack, evt::kConnectionClose,
};

// The cast keeps bytes above 127 from reaching isspace as negative values, which the C library
// does not allow.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The next whitespace-delimited word of line from pos; pos moves past it.
std::string_view NextWord(std::string_view line, std::size_t &pos) {
    // When only whitespace remains, the result is empty and pos ends at line.size(). For example,
    // on ":srv 210 ok" from pos 0 it gives ":srv" and leaves pos at 4.
    while (pos < line.size() && IsSpace(line[pos]))
        ++pos;
    std::size_t start = pos;
    while (pos < line.size() && !IsSpace(line[pos]))
        ++pos;
    return line.substr(start, pos - start);
}

// The length of a line as it travels, CR LF counted once whether or not it is still attached.
std::size_t WireLength(std::string_view line) {
    // Lines with and without their ending compare alike against kMaxLineBytes. "210 OK\r\n" gives
    // 8, "210 OK\n" gives 7+1 = 8, and "210 OK" gives 6+2 = 8.
    if (line.size() >= 2 && line.substr(line.size() - 2) == "\r\n") return line.size();
    if (!line.empty() && line.back() == '\n') return line.size() + 1;
    return line.size() + 2;
}

} // namespace

bool RequestTextSendable(std::string_view text) {
    // The view is built with an explicit length of 3 so that NUL is among the searched characters;
    // a plain literal would end at the NUL.
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// ---- codecs --------------------------------------------------------------------------------------

RequestCodec::RequestCodec(const RequestCodec &other)
    : Codec(other), writer_(other.writer_), request_(other.request_ ? other.request_->Clone() : nullptr) {}

// Copying goes through the copy constructor, which clones the held request, so the new codec owns
// its own request.
std::unique_ptr<Codec> RequestCodec::Clone() const { return std::make_unique<RequestCodec>(*this); }

// Keeping a clone lets the caller's message go away once Encode returns.
void RequestCodec::SetRequest(const Message &request) { request_ = request.Clone(); }

std::optional<std::string> RequestCodec::Convert() const {
    // No held request, or a held message that is not a Request, gives no line.
    const auto *request = dynamic_cast<const Request *>(request_.get());
    if (request == nullptr) return std::nullopt;
    std::string line = writer_(request->Name(), request->Args());
    // The check runs on the finished line, so one test covers every argument the writer put in.
    if (!RequestTextSendable(line)) return std::nullopt;
    return line + "\r\n";
}

// ---- registry ------------------------------------------------------------------------------------

CodecRegistry::CodecRegistry() {
    RegisterRequestCodecs();
    RegisterIncomingCodecs();
}

void CodecRegistry::RegisterRequestCodecs() {
    // Assignment replaces any existing entry, so calling this again swaps in fresh prototypes.
    for (const auto &shape : kRequestShapes)
        requests_[shape.command] = std::make_unique<RequestCodec>(shape.writer);
}

void CodecRegistry::RegisterIncomingCodecs() {
    for (const auto &entry : kReplyCodes) {
        // The key is the code's decimal text (210 gives "210"), which is what the first word of a
        // reply line looks like.
        std::string code = std::to_string(entry.code);
        incoming_[code] = std::make_unique<IncomingCodec>(code, codec_detail::ParseReply);
    }
    for (const char *name : kEventNames)
        incoming_[name] = std::make_unique<IncomingCodec>(name, codec_detail::ParseEvent);
}

std::unique_ptr<RequestCodec> CodecRegistry::Encode(const Message &request) const {
    auto it = requests_.find(request.Name());
    // An empty slot counts the same as an unknown command.
    if (it == requests_.end() || !it->second) return nullptr;
    auto codec = std::make_unique<RequestCodec>(*it->second);
    codec->SetRequest(request);
    return codec;
}

std::unique_ptr<IncomingCodec> CodecRegistry::Decode(std::string_view line) const {
    // An over-long line is refused before anything is cut from it.
    if (WireLength(line) > kMaxLineBytes) return nullptr;

    std::size_t pos = 0;
    std::string_view first = NextWord(line, pos);
    std::string_view sender;
    std::string_view key = first;
    // A lone ":" is not a sender; it stays the key. For ":srv TAVO.CHAT :hi", the sender is "srv"
    // and the key is "TAVO.CHAT".
    bool has_sender = first.size() > 1 && first[0] == ':';
    if (has_sender) {
        sender = first.substr(1);
        key = NextWord(line, pos);
    }

    std::string rest(line.substr(pos));
    // Only leading blanks (not tabs) are stripped, and every CR and LF is removed wherever it
    // sits. For example, "210 OK\r\n" leaves the rest " OK\r\n", which becomes "OK".
    if (rest.size() > 1) {
        std::size_t start = rest.find_first_not_of(' ');
        rest.erase(0, start == std::string::npos ? rest.size() : start);
        std::erase_if(rest, [](char c) { return c == '\r' || c == '\n'; });
    }

    // The map uses std::string keys with an ordinary comparison, so the view is copied into a
    // string for the lookup.
    auto it = incoming_.find(std::string(key));
    if (it == incoming_.end() || !it->second) return nullptr;

    std::string text;
    // The sender is kept in front of the text. For ":srv TAVO.CHAT :hi\r\n" the text becomes "srv
    // :hi".
    if (has_sender) {
        text = std::string(sender);
        if (!rest.empty()) text += " " + rest;
    } else {
        text = std::move(rest);
    }
    // Each decode fills its own copy, so concurrent decodes never share a text.
    auto codec = std::make_unique<IncomingCodec>(*it->second);
    codec->SetText(std::move(text));
    return codec;
}

std::optional<std::string> CodecRegistry::EncodeLine(const Message &request) const {
    auto codec = Encode(request);
    if (!codec) return std::nullopt;
    // A request whose line would hold CR, LF or NUL ends here as none.
    return codec->Convert();
}

std::unique_ptr<LineMessage> CodecRegistry::DecodeLine(std::string_view line) const {
    auto codec = Decode(line);
    if (!codec) return nullptr;
    return codec->Convert();
}

} // namespace lobby
