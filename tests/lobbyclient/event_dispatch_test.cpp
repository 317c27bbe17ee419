// The event dispatcher against a client that is not connected: results, state checks and the state
// changes after a handler accepted an event, fed with event lines decoded by the real codecs.
#include "lobbyclient/client.h"
#include "lobbyclient/codec.h"

#include <gtest/gtest.h>

using namespace lobby;

namespace {

// Returns a fixed result and counts its calls through an outside counter, which clones share by
// pointer.
struct Counting : EventHandler {
    int result;
    int *calls;
    Counting(int r, int *c) : result(r), calls(c) {}
    int Handle(Message *) override {
        ++*calls;
        return result;
    }
    EventHandler *Clone() const override { return new Counting(*this); }
};

// Each Dispatch gets a fresh client whose user name is "me", so ":h SESSION.KICK me" targets this
// user.
struct Dispatch {
    TAVOClient client;
    CodecRegistry registry;
    Dispatch() {
        EXPECT_EQ(client.Initialize(), 0);
        client.GetClientState()->SetUserName("me");
    }
    // Sets the state and host flag, decodes the line with the real codecs, and passes it to a new
    // EventDispatcher.
    int Feed(const std::string &line, int state, bool host = false) {
        client.GetClientState()->SetState(state);
        client.GetClientState()->SetHost(host);
        EventDispatcher dispatcher(&client);
        std::unique_ptr<LineMessage> m = registry.DecodeLine(line);
        return dispatcher.Handle(m.get());
    }
    int State() { return client.GetClientState()->GetState(); }
};

} // namespace

TEST(EventDispatch, ResultsAndStateChanges) {
    struct Case {
        const char *what;
        const char *line;
        int state;
        const char *handlerName; // "" for none
        int handlerResult;
        int want;
        int stateAfter;
        int calls;
    };
    // For example, "start handled" in state 7500 with a handler returning 0 gives 0 and moves the
    // state to 7700. The same handler returning 7 gives 7 and leaves 7500. A case refused for its
    // state returns -603 without calling the handler, and a missing handler gives -604 for START
    // but -603 for INVITE.
    const Case cases[] = {
        {"start refused in the lobby", ":h SESSION.START", 6100, "SESSION.START", 0, -603, 6100, 0},
        {"start without handler", ":h SESSION.START", 7500, "", 0, -604, 7500, 0},
        {"start handled", ":h SESSION.START", 7500, "SESSION.START", 0, 0, 7700, 1},
        {"start declined by the handler", ":h SESSION.START", 7500, "SESSION.START", 7, 7, 7500, 1},
        {"stop while playing", ":h SESSION.STOP", 7700, "SESSION.STOP", 0, 0, 7500, 1},
        {"stop while waiting", ":h SESSION.STOP", 7500, "SESSION.STOP", 0, 0, 7500, 1},
        {"dismiss", ":h SESSION.DISMISS", 7500, "SESSION.DISMISS", 0, 0, 6100, 1},
        {"dismiss refused while playing", ":h SESSION.DISMISS", 7700, "SESSION.DISMISS", 0, -603, 7700, 0},
        {"kick of another player", ":h SESSION.KICK bob :go", 7500, "SESSION.KICK", 0, 0, 7500, 1},
        {"kick of this user", ":h SESSION.KICK me :go", 7500, "SESSION.KICK", 0, 0, 6100, 1},
        {"leave while playing", ":x SESSION.LEAVE", 7700, "SESSION.LEAVE", 0, 0, 7700, 1},
        {"leave refused in the lobby", ":x SESSION.LEAVE", 6100, "SESSION.LEAVE", 0, -603, 6100, 0},
        {"back only while playing", ":x SESSION.BACK", 7500, "SESSION.BACK", 0, -603, 7500, 0},
        {"lobby chat from the game refused", ":x LOBBY.CHAT :hi", 5100, "LOBBY.CHAT", 0, -603, 5100, 0},
        {"service info deep down", ":x TAVO.INFO :news", 7700, "TAVO.INFO", 0, 0, 7700, 1},
        {"invite without handler", ":x SESSION.INVITE me :come", 6100, "", 0, -603, 6100, 0},
        {"invite handled in any state", ":x SESSION.INVITE me :come", 2500, "SESSION.INVITE", 9, 9, 2500, 1},
        {"new member anywhere", ":x SESSION.NEWMEMBER 3", 1100, "SESSION.NEWMEMBER", 0, 0, 1100, 1},
    };
    for (const Case &c : cases) {
        // A fresh Dispatch per case keeps handlers and state from carrying over between cases.
        Dispatch d;
        int calls = 0;
        // An empty `handlerName` means no handler is registered; `*c.handlerName` tests its first
        // character.
        if (*c.handlerName) d.client.RegisterHandler(c.handlerName, new Counting(c.handlerResult, &calls));
        EXPECT_EQ(d.Feed(c.line, c.state), c.want) << c.what;
        EXPECT_EQ(d.State(), c.stateAfter) << c.what;
        EXPECT_EQ(calls, c.calls) << c.what;
    }
}

TEST(EventDispatch, NotEventsAndNamelessEvents) {
    Dispatch d;
    EventDispatcher dispatcher(&d.client);
    auto reply = d.registry.DecodeLine("213 1 2 3 4 :x");
    // Both a decoded reply and a null pointer give kDispatchNotEvent. Events with an empty or
    // unknown name give kDispatchRefused instead.
    EXPECT_EQ(dispatcher.Handle(reply.get()), kDispatchNotEvent);
    EXPECT_EQ(dispatcher.Handle(nullptr), kDispatchNotEvent);
    EventMessage nameless("");
    EXPECT_EQ(dispatcher.Handle(&nameless), kDispatchRefused);
    EventMessage unknown("SOMETHING.ELSE");
    EXPECT_EQ(dispatcher.Handle(&unknown), kDispatchRefused);
}

TEST(EventDispatch, DismissEventClearsTheHostFlagAndLostConnectionKeepsIt) {
    Dispatch d;
    int calls = 0;
    d.client.RegisterHandler("SESSION.DISMISS", new Counting(0, &calls));
    // The dismiss clears the host flag set by Feed.
    EXPECT_EQ(d.Feed(":x SESSION.DISMISS", 7500, true), 0);
    EXPECT_EQ(d.client.GetClientState()->IsHost(), 0) << "back in the lobby, hosting nothing";
    d.client.GetClientState()->SetState(7500);
    d.client.GetClientState()->SetHost(1);
    DisconnectHandler close(&d.client);
    // The disconnect handler moves the state to S_IDLE but leaves the host flag at 1.
    EXPECT_EQ(close.Handle(nullptr), 0);
    EXPECT_EQ(d.State(), S_IDLE);
    EXPECT_EQ(d.client.GetClientState()->IsHost(), 1);
}

TEST(EventDispatch, RegisteringReplacesAndLookupsNeverAdd) {
    TAVOClient client;
    int first = 0, second = 0;
    client.RegisterHandler("LOBBY.CHAT", new Counting(0, &first));
    // The second registration replaces the first: the handler found returns 5, and only `second`
    // counts a call.
    client.RegisterHandler("LOBBY.CHAT", new Counting(5, &second));
    auto h = client.HandlerFind("LOBBY.CHAT");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->Handle(nullptr), 5);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(client.HandlerFind("SESSION.START"), nullptr);
    // Looking up a missing name twice still gives null, so a lookup never inserts an entry.
    EXPECT_EQ(client.HandlerFind("SESSION.START"), nullptr);
    client.ClearHandlers();
    // After ClearHandlers the name is gone, though `h`, fetched before the clear, still runs.
    EXPECT_EQ(client.HandlerFind("LOBBY.CHAT"), nullptr);
    EXPECT_EQ(h->Handle(nullptr), 5) << "a handler in use outlives a clear";
}
