// The session poll task: the summary rule as a pure function, and the task's rounds against the lobby
// server stand-in (refusals before the lobby, what one round sends, stop, refresh, publishing, and the
// client's polled calls).
#include "lobbyclient/client.h"
#include "lobbyclient/session_poll.h"
#include "lobbyd_test_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace lobby;
using Clock = std::chrono::steady_clock;

namespace {

PlayerStatus At(const std::string &name, const std::string &session, int position, int flag = 0) {
    return PlayerStatus{name, "", "RUZED", "A", session, position, 0, flag};
}

SessionEntry Desk(const std::string &players) {
    SessionEntry e;
    e.players = players;
    return e;
}

bool WaitFor(const std::function<bool()> &done, int ms = 6000) {
    auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

void Enter(TAVOClient &c, int port, const std::string &name, bool lobby = true) {
    ASSERT_EQ(c.Initialize(), 0);
    ASSERT_EQ(c.Connect("127.0.0.1", port), 0);
    std::string text;
    ASSERT_EQ(c.Login(text, name, "pw"), 0);
    JoinInfo join;
    ASSERT_EQ(c.TAVOJoin(join), 0);
    ASSERT_EQ(c.GameJoin(join, "RUZED"), 0);
    LobbyInfo info;
    if (lobby) {
        ASSERT_EQ(c.LobbyJoin(info, "A"), 0);
    }
}

// alice reserves a desk in lobby A and bob joins it.
void SeatTogether(TAVOClient &host, TAVOClient &guest, int port) {
    Enter(host, port, "alice");
    Enter(guest, port, "bob");
    SessionEntry entry;
    SessionPlayer me;
    ASSERT_EQ(host.SessionReserve(entry, me, "desk", 4, "", "", ""), 0);
    SessionPlayerList players;
    SessionInfo info;
    ASSERT_EQ(guest.SessionJoin(players, info, std::to_string(entry.int1), ""), 0);
}

} // namespace

TEST(PollSummary, FiltersPlayersByTheirRealLocation) {
    struct Case {
        const char *what;
        std::vector<std::string> desks;
        std::vector<PlayerStatus> players;
        std::vector<std::string> desksAfter;
        std::string summary;
    };
    const Case cases[] = {
        {"the middle player sits elsewhere",
         {"a,b,c"},
         {At("a", "1", 0), At("b", "2", 1), At("c", "1", 2)},
         {"a,c"},
         "a,c"},
        {"busy players stay seated but are left out of the summary",
         {"a,b"},
         {At("a", "1", 0), At("b", "1", 1, 1)},
         {"a,b"},
         "a"},
        {"no host: compared with the reference of the session before",
         {"a,b", "c,d"},
         {At("a", "1", 0), At("b", "1", 1), At("c", "1", 1), At("d", "2", 2)},
         {"a,b", "c"},
         "a,b,c"},
        {"no host in the first session: the empty reference keeps nobody",
         {"c,d"},
         {At("c", "1", 1), At("d", "1", 2)},
         {""},
         ""},
        {"a name without a status counts as a host with no location", {"x,y"}, {At("y", "1", 1)}, {"x"}, "x"},
    };
    for (const Case &c : cases) {
        SessionList list;
        for (auto &d : c.desks)
            list.Add(Desk(d));
        std::map<std::string, PlayerStatus> players;
        for (auto &p : c.players)
            players[p.name] = p;
        EXPECT_EQ(BuildSummary(list, players), c.summary) << c.what;
        for (size_t i = 0; i < c.desksAfter.size(); ++i)
            EXPECT_EQ(list.Item(static_cast<int>(i))->players, c.desksAfter[i]) << c.what;
    }
}

TEST(PollTask, RefusedUntilTheLobbyThenPollsStopsAndRefreshes) {
    lobbyd::LobbyServer server(AnyPort());
    ASSERT_TRUE(server.Start());
    TAVOClient client;
    Enter(client, server.Port(), "pat", false);
    client.StopPollTask(); // this test drives its own task
    EXPECT_EQ(client.GetPolledSummary(), "");
    SessionList untouched;
    untouched.int1 = 7;
    EXPECT_EQ(client.GetPolledSessions(untouched), 1);
    EXPECT_EQ(untouched.int1, 7);

    SessionPollTask task(&client, 1);
    ASSERT_EQ(task.Start(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(CountRequests(server, "pat", "LOBBY.LSESSIONS"), 0u) << "refused by the state until the lobby is joined";
    LobbyInfo info;
    ASSERT_EQ(client.LobbyJoin(info, "A"), 0);
    ASSERT_TRUE(WaitFor([&] { return CountRequests(server, "pat", "LOBBY.LSESSIONS") >= 2; }));
    EXPECT_EQ(CountRequests(server, "pat", "PLAYER.STATUS"), 0u) << "an empty lobby costs one line a round";
    SessionList sessions;
    EXPECT_EQ(task.QuerySessions(sessions), 0);
    EXPECT_EQ(sessions.Size(), 0);

    // A long interval: a refresh starts the next round at once, a stop returns at once.
    task.SetInterval(60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200)); // the 1-second wait in progress ends
    size_t before = CountRequests(server, "pat", "LOBBY.LSESSIONS");
    task.RefreshNow();
    ASSERT_TRUE(WaitFor([&] { return CountRequests(server, "pat", "LOBBY.LSESSIONS") > before; }));
    auto start = Clock::now();
    task.Stop();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(20)) << "a stop does not wait out the interval";
    EXPECT_EQ(task.thr_count(), 0u);
}

// During a match the task asks nothing and withdraws its picture (the queries answer 1, not an empty
// lobby); its thread stays, so a task started while the client still plays polls again once it is back.
TEST(PollTask, PausesDuringAMatchAndPollsAgainAfterIt) {
    lobbyd::LobbyServer server(AnyPort());
    ASSERT_TRUE(server.Start());
    TAVOClient client;
    Enter(client, server.Port(), "sam");
    client.StopPollTask();
    SessionPollTask task(&client, 1);
    SessionList sessions;
    EXPECT_EQ(task.QuerySessions(sessions), 1) << "nothing published before the first round";
    ASSERT_EQ(task.Start(), 0);
    ASSERT_TRUE(WaitFor([&] { return task.QuerySessions(sessions) == 0; }));
    client.GetClientState()->SetState(S_PLAYING);
    ASSERT_TRUE(WaitFor([&] { return task.QuerySessions(sessions) == 1; }));
    PlayerStatusList statuses;
    EXPECT_EQ(task.QueryPlayers("sam", statuses), 1);
    const size_t asked = CountRequests(server, "sam", "LOBBY.LSESSIONS");
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_EQ(CountRequests(server, "sam", "LOBBY.LSESSIONS"), asked) << "nothing asked during the match";
    EXPECT_EQ(task.thr_count(), 1u);
    client.GetClientState()->SetState(S_JOINEDLOBBY);
    ASSERT_TRUE(WaitFor([&] { return task.QuerySessions(sessions) == 0; }));
    EXPECT_GT(CountRequests(server, "sam", "LOBBY.LSESSIONS"), asked);
    task.Stop();
}

TEST(PollTask, PublishesSessionsPlayersAndSummaryForTheClient) {
    lobbyd::LobbyServer server(AnyPort());
    ASSERT_TRUE(server.Start());
    TAVOClient host, guest;
    ASSERT_NO_FATAL_FAILURE(SeatTogether(host, guest, server.Port()));

    ASSERT_TRUE(WaitFor([&] { return host.GetPolledSummary() == "alice,bob"; }));
    SessionList sessions;
    ASSERT_EQ(host.GetPolledSessions(sessions), 0);
    ASSERT_EQ(sessions.Size(), 1);
    EXPECT_EQ(sessions.Item(0)->players, "alice,bob");
    PlayerStatusList statuses;
    ASSERT_EQ(host.GetPolledPlayers(statuses, "zed,bob"), 0);
    ASSERT_EQ(statuses.Size(), 1);
    EXPECT_EQ(statuses.Item(0)->name, "bob");
    EXPECT_EQ(statuses.int2, 1);
    EXPECT_GE(CountRequests(server, "alice", "PLAYER.STATUS alice,bob"), 1u);

    // The relay chats to the lobby, then to the summary's players.
    ASSERT_EQ(host.LobbyChatRelay("hi all"), 0);
    auto log = server.Requests();
    std::vector<std::string> chats;
    for (auto &r : log)
        if (r.player == "alice" && r.line.rfind("LOBBY.CHAT", 0) == 0) chats.push_back(r.line);
    EXPECT_EQ(chats, (std::vector<std::string>{"LOBBY.CHAT :hi all", "LOBBY.CHAT alice,bob :hi all"}));
    // Without a poll task it is one line.
    guest.StopPollTask();
    ASSERT_EQ(guest.LobbyChatRelay("solo"), 0);
    EXPECT_EQ(CountRequests(server, "bob", "LOBBY.CHAT"), 1u);

    // Leaving the game ends the polling.
    ASSERT_EQ(host.SessionDismiss(), 0);
    ASSERT_EQ(host.LobbyLeave(), 0);
    ASSERT_EQ(host.GameLeave(), 0);
    EXPECT_EQ(host.GetPolledSessions(sessions), 1);
}

TEST(PollTask, RelayForgetsTheSummaryWhenTheLastSessionGoesAway) {
    lobbyd::LobbyServer server(AnyPort());
    ASSERT_TRUE(server.Start());
    TAVOClient host, guest;
    ASSERT_NO_FATAL_FAILURE(SeatTogether(host, guest, server.Port()));
    host.StopPollTask();
    ASSERT_TRUE(WaitFor([&] { return guest.GetPolledSummary() == "alice,bob"; }));

    // The host dismisses the only session: the lobby is empty, and so is the picture the poll keeps.
    ASSERT_EQ(host.SessionDismiss(), 0);
    SessionList sessions;
    ASSERT_TRUE(WaitFor([&] { return guest.GetPolledSessions(sessions) == 0 && sessions.Size() == 0; }));
    EXPECT_EQ(guest.GetPolledSummary(), "");
    PlayerStatusList statuses;
    ASSERT_EQ(guest.GetPolledPlayers(statuses, "alice,bob"), 0);
    EXPECT_EQ(statuses.Size(), 0);

    // The relay now chats to the lobby alone, not to the players of the vanished session.
    ASSERT_EQ(guest.LobbyChatRelay("anyone?"), 0);
    EXPECT_EQ(CountRequests(server, "bob", "LOBBY.CHAT"), 1u);
    EXPECT_EQ(CountRequests(server, "bob", "LOBBY.CHAT :anyone?"), 1u);
}

// The task's settings as a user of the library reads and sets them: the client it polls (none: its
// thread ends at once and nothing is ever published), the interval between rounds (set before the start,
// it replaces the one the task was built with), and the busy flag, which the library never sets: the
// queries answer from the published picture whether or not it was cleared.
TEST(PollTask, ItsClientIntervalAndBusyFlagAreTheUsersToSet) {
    lobbyd::LobbyServer server(AnyPort());
    ASSERT_TRUE(server.Start());
    TAVOClient client;
    Enter(client, server.Port(), "kim");
    client.StopPollTask(); // this test drives its own tasks

    SessionPollTask alone(nullptr, 2);
    EXPECT_EQ(alone.GetClient(), nullptr);
    EXPECT_EQ(alone.GetInterval(), 2);
    ASSERT_EQ(alone.Start(), 0);
    EXPECT_TRUE(WaitFor([&] { return alone.thr_count() == 0; })) << "without a client the thread ends at once";
    alone.Stop();
    SessionList sessions;
    EXPECT_EQ(alone.QuerySessions(sessions), 1);

    SessionPollTask task(nullptr, 30);
    task.SetClient(&client);
    EXPECT_EQ(task.GetClient(), &client);
    task.SetInterval(1);
    EXPECT_EQ(task.GetInterval(), 1);
    EXPECT_EQ(task.IsBusy(), 0);
    ASSERT_EQ(task.Start(), 0);
    ASSERT_TRUE(WaitFor([&] { return task.QuerySessions(sessions) == 0; })) << "the client set is polled";
    // Rounds come a second apart, not thirty.
    const size_t asked = CountRequests(server, "kim", "LOBBY.LSESSIONS");
    EXPECT_TRUE(WaitFor([&] { return CountRequests(server, "kim", "LOBBY.LSESSIONS") >= asked + 2; }, 5000));
    EXPECT_EQ(task.IsBusy(), 0);
    task.ClearBusy();
    EXPECT_EQ(task.IsBusy(), 0);
    EXPECT_EQ(task.QuerySessions(sessions), 0);
    task.Stop();
}
