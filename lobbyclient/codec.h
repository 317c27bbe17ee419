// The codec registry: turns a request into its protocol line and a received line into a reply or event.
//
// It holds one request codec per command word and one incoming codec per reply code and event name.
// A conversion clones the matching prototype, loads it with the request or the line's text, and lets it
// convert. After construction the registry is only read, so any number of threads may encode and
// decode at once.
//
// Requests: every line is the command word, its arguments each after one blank, an optional " :" and
// free text, then CR LF. A request text holding CR, LF or NUL would put a second request on the wire,
// so such a request gets no line at all, just like a request no codec knows; the connection then
// sends nothing and reports a send failure.
//
// Incoming lines are parsed leniently: a missing word gives "", a missing, non-numeric or out-of-range
// number gives 0 (and every later field of the line is then "" or 0); only a code or event name that
// has no codec gives no message. A line longer than kMaxLineBytes (CR LF counted) is refused whole.
#pragma once

#include "lobbyclient/message.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lobby {

// The longest protocol line, CR LF included, in either direction.
inline constexpr std::size_t kMaxLineBytes = 512;

// Command words of the requests, in registration order.
namespace cmd {
inline constexpr const char kLogin[] = "LOGIN";
inline constexpr const char kLogout[] = "LOGOUT";
inline constexpr const char kTavoJoin[] = "TAVO.JOIN";
inline constexpr const char kTavoLeave[] = "TAVO.LEAVE";
inline constexpr const char kTavoLPlayers[] = "TAVO.LPLAYERS";
inline constexpr const char kTavoLFPlayers[] = "TAVO.LFPLAYERS";
inline constexpr const char kTavoLGames[] = "TAVO.LGAMES";
inline constexpr const char kTavoStatus[] = "TAVO.STATUS";
inline constexpr const char kTavoChat[] = "TAVO.CHAT";
inline constexpr const char kTavoInfo[] = "TAVO.INFO";
inline constexpr const char kTavoNotice[] = "TAVO.NOTICE";
inline constexpr const char kGameJoin[] = "GAME.JOIN";
inline constexpr const char kGameLeave[] = "GAME.LEAVE";
inline constexpr const char kGameLPlayers[] = "GAME.LPLAYERS";
inline constexpr const char kGameLFPlayers[] = "GAME.LFPLAYERS";
inline constexpr const char kGameLLobbies[] = "GAME.LLOBBIES";
inline constexpr const char kGameStatus[] = "GAME.STATUS";
inline constexpr const char kGameChat[] = "GAME.CHAT";
inline constexpr const char kLobbyJoin[] = "LOBBY.JOIN";
inline constexpr const char kLobbyLeave[] = "LOBBY.LEAVE";
inline constexpr const char kLobbyLPlayers[] = "LOBBY.LPLAYERS";
inline constexpr const char kLobbyLFPlayers[] = "LOBBY.LFPLAYERS";
inline constexpr const char kLobbyLSessions[] = "LOBBY.LSESSIONS";
inline constexpr const char kLobbyLFSessions[] = "LOBBY.LFSESSIONS";
inline constexpr const char kLobbyQSessions[] = "LOBBY.QSESSIONS";
inline constexpr const char kLobbyStatus[] = "LOBBY.STATUS";
inline constexpr const char kLobbyChat[] = "LOBBY.CHAT";
inline constexpr const char kSessionJoin[] = "SESSION.JOIN";
inline constexpr const char kSessionLeave[] = "SESSION.LEAVE";
inline constexpr const char kSessionLPlayers[] = "SESSION.LPLAYERS";
inline constexpr const char kSessionReserve[] = "SESSION.RESERVE";
inline constexpr const char kSessionCreate[] = "SESSION.CREATE";
inline constexpr const char kSessionDismiss[] = "SESSION.DISMISS";
inline constexpr const char kSessionKick[] = "SESSION.KICK";
inline constexpr const char kSessionInvite[] = "SESSION.INVITE";
inline constexpr const char kSessionStart[] = "SESSION.START";
inline constexpr const char kSessionStop[] = "SESSION.STOP";
inline constexpr const char kSessionBack[] = "SESSION.BACK";
inline constexpr const char kSessionStatus[] = "SESSION.STATUS";
inline constexpr const char kSessionSetProp[] = "SESSION.SETPROP";
inline constexpr const char kSessionChat[] = "SESSION.CHAT";
inline constexpr const char kPlayerStatus[] = "PLAYER.STATUS";
inline constexpr const char kPlayerSetProp[] = "PLAYER.SETPROP";
} // namespace cmd

// Event names, in registration order. The server never sends CLIENT.CONNECTIONCLOSE: the connection
// decodes that line itself when it closes.
namespace evt {
inline constexpr const char kTavoChat[] = "TAVO.CHAT";
inline constexpr const char kGameChat[] = "GAME.CHAT";
inline constexpr const char kLobbyChat[] = "LOBBY.CHAT";
inline constexpr const char kSessionChat[] = "SESSION.CHAT";
inline constexpr const char kTavoInfo[] = "TAVO.INFO";
inline constexpr const char kTavoNotice[] = "TAVO.NOTICE";
inline constexpr const char kSessionJoin[] = "SESSION.JOIN";
inline constexpr const char kSessionNewMember[] = "SESSION.NEWMEMBER";
inline constexpr const char kSessionLeave[] = "SESSION.LEAVE";
inline constexpr const char kSessionDismiss[] = "SESSION.DISMISS";
inline constexpr const char kSessionKick[] = "SESSION.KICK";
inline constexpr const char kSessionInvite[] = "SESSION.INVITE";
inline constexpr const char kSessionStart[] = "SESSION.START";
inline constexpr const char kSessionStop[] = "SESSION.STOP";
inline constexpr const char kSessionBack[] = "SESSION.BACK";
inline constexpr const char kConnectionClose[] = "CLIENT.CONNECTIONCLOSE";
} // namespace evt

// The synthetic line the connection decodes when it closes.
inline constexpr const char kConnectionCloseLine[] = "CLIENT.CONNECTIONCLOSE\r\n";

// Reply codes with their symbolic names (the Name of the reply message).
struct ReplyCodeName {
    int code;
    const char *name;
};
inline constexpr ReplyCodeName kReplyCodes[] = {
    {110, "RPL_PLAYER"},
    {111, "RPL_GAME"},
    {112, "RPL_LOBBY"},
    {113, "RPL_SESSION"},
    {114, "RPL_SESSION_PLAYER_STATUS"},
    {210, "RPL_OK"},
    {211, "RPL_TAVO_STATUS"},
    {212, "RPL_GAME_STATUS"},
    {213, "RPL_LOBBY_STATUS"},
    {214, "RPL_SESSION_STATUS"},
    {215, "RPL_END_OF_LPLAYERS"},
    {216, "RPL_END_OF_LGAMES"},
    {217, "RPL_END_OF_LLOBBIES"},
    {218, "RPL_END_OF_LSESSIONS"},
    {220, "RPL_PROTOCOL"},
    {410, "ERR_NOMORE_PLAYERS"},
    {411, "ERR_SESSION_FULL"},
    {412, "ERR_SESSION_PLAYING"},
    {413, "ERR_NOMORE_SESSIONS"},
    {414, "ERR_SESSION_USED"},
    {415, "ERR_PLAYERS_NOT_ENOUGH"},
    {500, "ERR_INVALID_CMND"},
    {501, "ERR_INVALID_MESSAGE"},
    {502, "ERR_NOSUCH_PROP"},
    {503, "ERR_INVALID_PROPVALUE"},
    {510, "ERR_NOSUCH_GAME"},
    {511, "ERR_NOSUCH_LOBBY"},
    {512, "ERR_NOSUCH_PLAYER"},
    {513, "ERR_NOSUCH_SESSION"},
    {514, "ERR_INVALID_STATE"},
    {515, "ERR_READONLY_PROP"},
    {520, "ERR_SYSTEMERR"},
    {530, "ERR_AUTH_FAILED"},
    {531, "ERR_HAS_LOGIN"},
    {532, "ERR_PERMISSION_DENY"},
};

class Codec {
public:
    virtual ~Codec() = default;
    virtual std::unique_ptr<Codec> Clone() const = 0;
};

// Holds one request (a clone); Convert writes its line.
class RequestCodec : public Codec {
public:
    // Writes the line of a request; only called with a request whose texts are safe to send.
    using Writer = std::string (*)(const std::string &command, const RequestArgs &args);

    explicit RequestCodec(Writer writer) : writer_(writer) {}
    RequestCodec(const RequestCodec &other);
    RequestCodec &operator=(const RequestCodec &) = delete;

    std::unique_ptr<Codec> Clone() const override;
    // Holds a clone of the request (replacing any held one).
    void SetRequest(const Message &request);
    // The request's line ending CR LF; none when no request is held, the held message is not a
    // `Request`, or one of its texts holds CR, LF or NUL.
    std::optional<std::string> Convert() const;

private:
    Writer writer_;
    std::unique_ptr<Message> request_;
};

// Holds the text of one received line (after its code or event name); Convert parses it.
class IncomingCodec : public Codec {
public:
    using Parser = std::unique_ptr<LineMessage> (*)(const std::string &key, const std::string &text);

    IncomingCodec(std::string key, Parser parser) : key_(std::move(key)), parser_(parser) {}
    std::unique_ptr<Codec> Clone() const override { return std::make_unique<IncomingCodec>(*this); }

    void SetText(std::string text) { text_ = std::move(text); }
    std::string GetText() const { return text_; }
    // Never fails on content: returns the reply or event of the codec's code or name.
    std::unique_ptr<LineMessage> Convert() const { return parser_(key_, text_); }

private:
    std::string key_;
    Parser parser_;
    std::string text_;
};

class CodecRegistry {
public:
    // Registers every request codec, then every reply and event codec.
    CodecRegistry();
    virtual ~CodecRegistry() = default;
    CodecRegistry(const CodecRegistry &) = delete;
    CodecRegistry &operator=(const CodecRegistry &) = delete;

    // A new codec holding a clone of the request, or none when its Name is no registered command.
    virtual std::unique_ptr<RequestCodec> Encode(const Message &request) const;
    // A new codec holding the line's text (see codec.cpp for how the key and text are cut), or none
    // when the key has no codec or the line is longer than kMaxLineBytes.
    virtual std::unique_ptr<IncomingCodec> Decode(std::string_view line) const;

    // Encode + Convert: the request's line, or none (unknown command, unsafe text).
    std::optional<std::string> EncodeLine(const Message &request) const;
    // Decode + Convert: the reply or event of a line, or none.
    std::unique_ptr<LineMessage> DecodeLine(std::string_view line) const;

    std::size_t RequestCodecCount() const { return requests_.size(); }
    std::size_t IncomingCodecCount() const { return incoming_.size(); }

    void RegisterRequestCodecs();
    void RegisterIncomingCodecs();

private:
    std::map<std::string, std::unique_ptr<RequestCodec>> requests_;
    std::map<std::string, std::unique_ptr<IncomingCodec>> incoming_;
};

// True when a text may go on the wire inside a request (no CR, LF or NUL).
bool RequestTextSendable(std::string_view text);

} // namespace lobby
