// Lobby players and the lobby server stand-in for the online lobby tests: the server in-process on a
// port the system picks, and plain lobby clients standing for other copies of the game.
#pragma once

#include <memory>
#include <string>

#include "lobbyclient/client.h"
#include "netplay/online_session.h"
#include "tools/lobbyd/lobby_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

// Polls `done` every 2 ms for at most ms milliseconds.
inline bool WaitFor(const std::function<bool()> &done, int ms = 5000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

// The lobby server stand-in on a port the system picks.
struct TestLobby {
    lobbyd::LobbyServer server;
    explicit TestLobby(lobbyd::WorldOptions world = {}) : server(Options(std::move(world))) {
        EXPECT_TRUE(server.Start()) << server.Error();
    }
    static lobbyd::ServerOptions Options(lobbyd::WorldOptions world) {
        lobbyd::ServerOptions o;
        o.port = 0;
        o.world = std::move(world);
        return o;
    }
    int Port() const { return server.Port(); }
    size_t Count(const std::string &player, const std::string &prefix) const {
        size_t n = 0;
        for (const auto &r : server.Requests())
            n += r.player == player && r.line.rfind(prefix, 0) == 0;
        return n;
    }
};

// Takes every event (the library moves the client's state only for events a handler took).
class TakeAll : public lobby::EventHandler {
public:
    int Handle(lobby::Message *) override { return 0; }
    lobby::EventHandler *Clone() const override { return new TakeAll(*this); }
};

// A plain lobby client standing for another copy of the game.
struct LobbyPlayer {
    std::unique_ptr<lobby::TAVOClient> client{lobby::TAVOClient::Create()};
    explicit LobbyPlayer(int port, const std::string &name, const std::string &area = "A") {
        EXPECT_EQ(client->Initialize(), 0);
        for (const char *event : LobbySession::kEventNames)
            client->RegisterHandler(event, new TakeAll);
        lobby::ServerInfo info;
        EXPECT_EQ(client->Connect(info, "127.0.0.1", port), 0);
        std::string text;
        EXPECT_EQ(client->Login(text, name, ""), 0);
        lobby::JoinInfo join;
        EXPECT_EQ(client->TAVOJoin(join), 0);
        EXPECT_EQ(client->GameJoin(join, "RUZED"), 0);
        lobby::LobbyInfo li;
        EXPECT_EQ(client->LobbyJoin(li, area), 0);
    }
    ~LobbyPlayer() { client->Uninitialize(); }
    int Reserve(int which, const std::string &extraProps = "") {
        lobby::SessionEntry entry;
        lobby::SessionPlayer me;
        std::string props = "(base=700)(mode=1)(starttai=2)(tai=300)(which=";
        props.append(std::to_string(which)).append(")").append(extraProps);
        std::string name = "d";
        name.append(std::to_string(which));
        EXPECT_EQ(client->SessionReserve(entry, me, name, 4, props, "", ""), 0);
        return entry.int1;
    }
    int Join(int sessionId) {
        lobby::SessionPlayerList players;
        lobby::SessionInfo info;
        return client->SessionJoin(players, info, std::to_string(sessionId), "");
    }
};
