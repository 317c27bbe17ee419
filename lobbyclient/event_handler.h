// Events and handlers: the listener/handler interface, the client's event dispatcher (kind 2) and the
// connection-close listener (kind 3).
//
// The dispatcher checks a server event against the client state, hands it to the game's handler
// registered under the event's name and, for the session events that move the client, changes the
// state once the handler accepted it. Results: the handler's, or 0, -601 (not an event), -603 (refused
// by the state, or a name outside the state table with an empty name or no handler) and -604 (a name
// of the state table with no handler).
#pragma once

#include "lobbyclient/message.h"

#include <memory>

namespace lobby {

class TAVOClient;

enum HandlerKind : int { kHandlerGame = 0, kHandlerReply = 1, kHandlerEvent = 2, kHandlerClose = 3 };

inline constexpr int kDispatchNotEvent = -601;
inline constexpr int kDispatchRefused = -603;
inline constexpr int kDispatchNoHandler = -604;

class EventHandler {
public:
    explicit EventHandler(int kind = kHandlerGame) : kind_(kind) {}
    virtual ~EventHandler() = default;

    // 0 when the message was handled. The message may be none (the close listener).
    virtual int Handle(Message *message) = 0;
    virtual EventHandler *Clone() const = 0;
    virtual int Kind() const { return kind_; }

protected:
    EventHandler(const EventHandler &) = default;

private:
    int kind_;
};

// The client's event listener: runs on the connection's event thread, and for CLIENT.CONNECTIONCLOSE on
// the thread that closes the connection.
class EventDispatcher : public EventHandler {
public:
    explicit EventDispatcher(TAVOClient *client) : EventHandler(kHandlerEvent), client_(client) {}
    EventDispatcher(const EventDispatcher &) = default;
    ~EventDispatcher() override { client_ = nullptr; }

    int Handle(Message *message) override;
    EventHandler *Clone() const override { return new EventDispatcher(*this); }

private:
    TAVOClient *client_;
};

// Told when the connection closes: the client state goes back to S_IDLE.
class DisconnectHandler : public EventHandler {
public:
    explicit DisconnectHandler(TAVOClient *client) : EventHandler(kHandlerClose), client_(client) {}
    DisconnectHandler(const DisconnectHandler &) = default;

    int Handle(Message *message) override;
    EventHandler *Clone() const override { return new DisconnectHandler(*this); }

private:
    TAVOClient *client_;
};

} // namespace lobby
