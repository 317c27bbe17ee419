// The messages of the lobby protocol: every unit that crosses a lobby connection is one of these.
//
//   Message                       kind + name; requests are `Request` (command word + arguments)
//   └─ LineMessage                a received line: code text ("213", "NOTIFY", "EVENT") + free text
//      ├─ ReplyMessage            one reply line of any code (see codec.h for the code table)
//      ├─ NotifyReply             a local notice made by the connection when no reply can be had
//      │    TimeoutNotify, NoWaitNotify, SendErrorNotify, ReceiveErrorNotify
//      └─ EventMessage            one event line; data = the sender, arguments in a RequestArgs
//
// One reply class carries the fields of every reply code. A caller that expects one code may be handed
// another (a 210 where a 213 was expected, an odd greeting): every accessor then answers 0 or an empty
// string instead of reading fields the object does not have. Likewise every event carries the argument
// set of its request (`RequestArgs`) rather than deriving from a request class per name.
//
// Ownership: requests live with the caller; every reply, notice or event handed out belongs to the
// receiver (std::unique_ptr).
#pragma once

#include <array>
#include <memory>
#include <string>

namespace lobby {

enum MessageKind : int { kKindRequest = 1, kKindReply = 2, kKindEvent = 3 };

class Message {
public:
    Message(std::string name, int kind) : name_(std::move(name)), kind_(kind) {}
    virtual ~Message() = default;

    virtual int Kind() const { return kind_; }
    // The command word, the symbolic reply name, the event name or the notice name; "" when never set.
    virtual const std::string &Name() const { return name_; }
    virtual std::unique_ptr<Message> Clone() const = 0;

protected:
    Message(const Message &) = default;
    Message &operator=(const Message &) = default;

private:
    std::string name_;
    int kind_ = 0;
};

// The arguments a request can carry, named by their role on the wire: up to four texts and two
// integers. Which of them a command writes, and where, is the codec's business (codec.h).
struct RequestArgs {
    std::string name;   // first text: a user, game, lobby, session, player or property name; a chat target
    std::string second; // second text: log-in text, chat message, property value, ...
    std::string third;
    std::string fourth;
    int first = 0; // list window start; player limit of SESSION.RESERVE / SESSION.CREATE
    int count = 0; // list window size (0 or less: the whole list)

    bool operator==(const RequestArgs &) const = default;
};

// A request: the command word (its Name) and its arguments.
class Request : public Message {
public:
    explicit Request(std::string command, RequestArgs args = {})
        : Message(std::move(command), kKindRequest), args_(std::move(args)) {}
    std::unique_ptr<Message> Clone() const override { return std::make_unique<Request>(*this); }

    const RequestArgs &Args() const { return args_; }
    RequestArgs &Args() { return args_; }

private:
    RequestArgs args_;
};

class LineMessage : public Message {
public:
    LineMessage(std::string code, std::string name, int kind)
        : Message(std::move(name), kind), code_(std::move(code)) {}

    // The three-digit reply code, "NOTIFY" or "EVENT"; "" when never set.
    virtual const std::string &Code() const { return code_; }
    const std::string &Text() const { return text_; }
    std::string &Text() { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    std::unique_ptr<LineMessage> CloneLine() const {
        return std::unique_ptr<LineMessage>(static_cast<LineMessage *>(Clone().release()));
    }

private:
    std::string code_;
    std::string text_;
};

// One reply line. Kind 2, code = the three digits, name = the symbolic name ("RPL_LOBBY_STATUS").
// Fields by code (in line order):
//   110 RPL_PLAYER               ParamName, SecondWord, Location (GM/LB/SS/POS), PlayerFlag
//   111 RPL_GAME, 112 RPL_LOBBY  ParamName, IntParam(0)
//   113 RPL_SESSION              SignFlag + ParamName, SecondWord, IntParam(0), IntParam(1), Players, PropertyText
//   114 RPL_SESSION_PLAYER_STATUS ParamName, IntParam(0), ThirdWord (SecondText stays empty)
//   211, 212                     IntParam(0..2)
//   213                          IntParam(0..3)
//   214 RPL_SESSION_STATUS       ParamName, IntParam(0), IntParam(1), PropertyText
//   215, 218, 220                IntParam(0..1)
//   210, 216, 217, errors        nothing but the text
class ReplyMessage : public LineMessage {
public:
    static constexpr int kMaxInts = 4;

    ReplyMessage(std::string code, std::string name) : LineMessage(std::move(code), std::move(name), kKindReply) {}
    std::unique_ptr<Message> Clone() const override { return std::make_unique<ReplyMessage>(*this); }

    // Integer parameters in line order; 0 for an index the reply does not have.
    int IntParam(int index) const { return index >= 0 && index < kMaxInts ? ints_[index] : 0; }
    void SetIntParam(int index, int value) {
        if (index >= 0 && index < kMaxInts) ints_[index] = value;
    }

    const std::string &ParamName() const { return name_param_; }
    void SetParamName(std::string v) { name_param_ = std::move(v); }
    // 113: a leading "-" is removed and clears the sign flag (the session is not open); "+" is removed.
    void SetSignedText(const std::string &word);
    int SignFlag() const { return sign_flag_; }

    const std::string &SecondWord() const { return second_word_; }
    void SetSecondWord(std::string v) { second_word_ = std::move(v); }
    const std::string &SecondText() const { return second_text_; }
    const std::string &ThirdWord() const { return third_word_; }
    void SetThirdWord(std::string v) { third_word_ = std::move(v); }
    const std::string &Players() const { return players_; }
    void SetPlayers(std::string v) { players_ = std::move(v); }
    const std::string &PropertyText() const { return property_text_; }
    void SetPropertyText(std::string v) { property_text_ = std::move(v); }

    // 110: the location word, a comma property text with the keys GM, LB, SS and POS.
    void LocationParse(const std::string &text);
    const std::string &Location() const { return location_; }
    std::string LocationGameGet() const { return game_; }
    std::string LocationLobbyGet() const { return lobby_; }
    std::string LocationSessionGet() const { return session_; }
    // The seat position from POS: -1 when absent or empty, 0 when it has no leading digits.
    int Position() const { return position_; }
    // In a game unless the game location is "NONE" (an empty one counts as in a game).
    bool LocationInGame() const { return game_ != "NONE"; }
    // 110: stored as 1 exactly when the line's number is 1.
    void PlayerFlagSet(int value) { flag_ = value == 1 ? 1 : 0; }
    int PlayerFlag() const { return flag_; }

private:
    std::array<int, kMaxInts> ints_{};
    int sign_flag_ = 1;
    std::string name_param_;
    std::string second_word_;
    std::string second_text_;
    std::string third_word_;
    std::string players_;
    std::string property_text_;
    std::string location_;
    std::string game_;
    std::string lobby_;
    std::string session_;
    int position_ = -1;
    int flag_ = 0;
};

// Local notices: kind 2, code "NOTIFY", empty text.
inline constexpr const char kNotifyCode[] = "NOTIFY";
inline constexpr const char kNotifyTimeout[] = "TIMEOUT";
inline constexpr const char kNotifyNoWait[] = "NO_WAIT";
inline constexpr const char kNotifySendError[] = "SEND_ERROR";
inline constexpr const char kNotifyReceiveError[] = "RECEIVE_ERROR";

class NotifyReply : public LineMessage {
public:
    explicit NotifyReply(std::string name) : LineMessage(kNotifyCode, std::move(name), kKindReply) {}
    std::unique_ptr<Message> Clone() const override { return std::make_unique<NotifyReply>(*this); }
};

// No reply line arrived within the reply time-out.
class TimeoutNotify : public NotifyReply {
public:
    TimeoutNotify() : NotifyReply(kNotifyTimeout) {}
    std::unique_ptr<Message> Clone() const override { return std::make_unique<TimeoutNotify>(*this); }
};
// The connection is not waiting for replies.
class NoWaitNotify : public NotifyReply {
public:
    NoWaitNotify() : NotifyReply(kNotifyNoWait) {}
    std::unique_ptr<Message> Clone() const override { return std::make_unique<NoWaitNotify>(*this); }
};
// The request was not queued for sending (no line for it, too long, not connected).
class SendErrorNotify : public NotifyReply {
public:
    SendErrorNotify() : NotifyReply(kNotifySendError) {}
    std::unique_ptr<Message> Clone() const override { return std::make_unique<SendErrorNotify>(*this); }
};
// A multi-line answer broke off or held an unexpected code.
class ReceiveErrorNotify : public NotifyReply {
public:
    ReceiveErrorNotify() : NotifyReply(kNotifyReceiveError) {}
    std::unique_ptr<Message> Clone() const override { return std::make_unique<ReceiveErrorNotify>(*this); }
};

// One event line. Kind 3, code "EVENT", name = the event name, data = the sender, text = the free text.
// Arguments sit in the roles of the request of the same name:
//   chats (TAVO/GAME/LOBBY/SESSION.CHAT)  Args().name = the private-chat target ("" for everyone)
//   SESSION.JOIN                          Args().name = the session
//   SESSION.KICK                          Args().name = the kicked player
//   SESSION.INVITE                        Args().name, Args().second = its first and optional second word
//   SESSION.NEWMEMBER                     no sender; FirstString() / SecondString() = its two words
class EventMessage : public LineMessage {
public:
    explicit EventMessage(std::string name) : LineMessage("EVENT", std::move(name), kKindEvent) {}
    std::unique_ptr<Message> Clone() const override { return std::make_unique<EventMessage>(*this); }

    const std::string &Data() const { return data_; }
    std::string EventDataGet() const { return data_; }
    void EventDataSet(std::string data) { data_ = std::move(data); }

    const RequestArgs &Args() const { return args_; }
    RequestArgs &Args() { return args_; }

    const std::string &FirstString() const { return first_string_; }
    const std::string &SecondString() const { return second_string_; }
    void SetStrings(std::string first, std::string second) {
        first_string_ = std::move(first);
        second_string_ = std::move(second);
    }

private:
    std::string data_;
    RequestArgs args_;
    std::string first_string_;
    std::string second_string_;
};

} // namespace lobby
