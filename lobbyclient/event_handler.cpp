/*
 * Implements the dispatcher and the close listener. The dispatcher matches a server event by name
 * against a fixed table and checks the table's code against the client state. It then hands the
 * event to the handler the client finds under that name, and commits the table's new state once
 * that handler returns 0.
 */
#include "lobbyclient/event_handler.h"

#include "lobbyclient/client.h"

namespace lobby {

namespace {

// The events of the state table: name, code, and the state after a handler accepted it (0: none).
struct KnownEvent {
    const char *name;
    int code;
    int newState;
};
// A newState of 0 leaves the state unchanged; for example, an accepted SESSION.START commits 7700.
constexpr KnownEvent kKnownEvents[] = {
    {"TAVO.CHAT", 4055, 0},        {"TAVO.INFO", 4056, 0},          {"TAVO.NOTICE", 4057, 0},
    {"GAME.CHAT", 5055, 0},        {"LOBBY.CHAT", 6055, 0},         {"SESSION.JOIN", 7591, 0},
    {"SESSION.LEAVE", 7551, 0},    {"SESSION.DISMISS", 7552, 6100}, {"SESSION.KICK", 7553, 6100},
    {"SESSION.START", 7555, 7700}, {"SESSION.STOP", 7751, 7500},    {"SESSION.BACK", 7752, 0},
    {"SESSION.CHAT", 7055, 0},
};

} // namespace

int EventDispatcher::Handle(Message *message) {
    auto *event = dynamic_cast<EventMessage *>(message);
    if (!message || message->Kind() != kKindEvent || !event || event->Code() != "EVENT") return kDispatchNotEvent;
    ClientState *state = client_ ? client_->GetClientState() : nullptr;
    if (!state) return kDispatchRefused;
    const std::string &name = message->Name();
    for (const KnownEvent &known : kKnownEvents) {
        if (name != known.name) continue;
        if (!state->ClientEventAllows(known.code)) return kDispatchRefused;
        std::shared_ptr<EventHandler> handler = client_->HandlerFind(name);
        if (!handler) return kDispatchNoHandler;
        int result = handler->Handle(message);
        // When the handler returns nonzero, that result is passed back and the state stays as it
        // was.
        if (result != 0) return result;
        if (known.newState == 0) return 0;
        // A kick moves this client only when it names this user.
        if (known.code == 7553 && !state->UserNameEquals(event->Args().name)) return 0;
        state->CommitState(0, known.newState);
        return 0;
    }
    // Names outside the table skip the state check and go straight to their handler.
    if (name.empty()) return kDispatchRefused;
    std::shared_ptr<EventHandler> handler = client_->HandlerFind(name);
    if (!handler) return kDispatchRefused;
    return handler->Handle(message);
}

int DisconnectHandler::Handle(Message *) {
    // The message is ignored, so a null one is fine.
    if (ClientState *state = client_ ? client_->GetClientState() : nullptr) state->CommitState(0, S_IDLE);
    return 0;
}

} // namespace lobby
