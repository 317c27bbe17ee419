// The client against the lobby server stand-in on loopback: a full walk through the states with two
// clients seeing each other's events, result codes, time-outs and late replies, closes, and the life
// cycle calls.
#include "lobbyclient/client.h"
#include "lobbyclient/session_poll.h"
#include "lobbyd_test_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

using namespace lobby;
using Clock = std::chrono::steady_clock;

namespace {

// Checks the condition every 2 ms until it holds or ms milliseconds pass. The final check after
// the deadline catches a condition that became true during the last sleep.
bool WaitFor(const std::function<bool()> &done, int ms = 5000) {
    auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

// Shared log of the events one client's handlers saw.
struct EventLog {
    // Handlers write from the client's event thread while the test reads, so Count and Last take
    // this lock.
    std::mutex mutex;
    std::vector<std::string> lines; // "NAME sender text"
    std::vector<int> statesSeen;    // client state when the handler ran
    std::vector<std::thread::id> threads;
    // rfind starting at position 0 matches only at the start of a line. Example: the prefix
    // "SESSION.JOIN" counts "SESSION.JOIN bob hi" but not "SESSION.NEWMEMBER ann ...".
    size_t Count(const std::string &prefix) {
        std::lock_guard<std::mutex> lock(mutex);
        size_t n = 0;
        for (auto &l : lines)
            n += l.rfind(prefix, 0) == 0;
        return n;
    }
    std::string Last() {
        std::lock_guard<std::mutex> lock(mutex);
        return lines.empty() ? "" : lines.back();
    }
};

// Logs each message it is handed, together with the client's state at that moment and the thread
// it ran on. It then returns a fixed result.
class LogHandler : public EventHandler {
public:
    LogHandler(std::shared_ptr<EventLog> log, TAVOClient *client, int result = 0)
        : log_(std::move(log)), client_(client), result_(result) {}
    int Handle(Message *m) override {
        // A message that is not an event is logged with an empty sender and text.
        auto *e = dynamic_cast<EventMessage *>(m);
        std::lock_guard<std::mutex> lock(log_->mutex);
        // NEWMEMBER carries its sender as its first string, not as data.
        std::string sender = e ? (e->Data().empty() ? e->FirstString() : e->Data()) : "";
        log_->lines.push_back(m->Name() + " " + sender + " " + (e ? e->Text() : ""));
        // A missing client state is logged as 0.
        log_->statesSeen.push_back(client_->GetClientState() ? client_->GetClientState()->GetState() : 0);
        log_->threads.push_back(std::this_thread::get_id());
        return result_;
    }
    // Copies share the same EventLog through the shared pointer, so every clone writes to one log.
    EventHandler *Clone() const override { return new LogHandler(*this); }

private:
    std::shared_ptr<EventLog> log_;
    TAVOClient *client_;
    int result_;
};

// Every event the tests wait for, including the connection-close notice. Each one gets its own
// LogHandler per client.
const char *const kEvents[] = {"LOBBY.CHAT",      "SESSION.JOIN",          "SESSION.NEWMEMBER", "SESSION.LEAVE",
                               "SESSION.KICK",    "SESSION.START",         "SESSION.STOP",      "SESSION.BACK",
                               "SESSION.DISMISS", "CLIENT.CONNECTIONCLOSE"};

struct Player {
    // Each Player owns its client, so destroying the Player destroys the client in whatever state
    // it is in.
    std::unique_ptr<TAVOClient> client{TAVOClient::Create()};
    std::shared_ptr<EventLog> log = std::make_shared<EventLog>();

    int State() { return client->GetClientState()->GetState(); }
    // Initialize, connect, log in and join the service, game RUZED and lobby A.
    void EnterLobby(int port, const std::string &name, const std::string &lobby = "A") {
        ASSERT_EQ(client->Initialize(), 0);
        for (const char *e : kEvents)
            client->RegisterHandler(e, new LogHandler(log, client.get()));
        ServerInfo server;
        ASSERT_EQ(client->Connect(server, "127.0.0.1", port), 0);
        std::string text;
        ASSERT_EQ(client->Login(text, name, "pw"), 0);
        JoinInfo join;
        ASSERT_EQ(client->TAVOJoin(join), 0);
        ASSERT_EQ(client->GameJoin(join, "RUZED"), 0);
        LobbyInfo info;
        ASSERT_EQ(client->LobbyJoin(info, lobby), 0);
        // An ASSERT inside this void helper returns only from the helper. The calling test keeps
        // running and checks state itself where that matters.
        ASSERT_EQ(State(), S_JOINEDLOBBY);
    }
};

struct Server {
    lobbyd::LobbyServer server;
    // The server starts on construction. A failure is reported with its error text, but the test
    // goes on.
    explicit Server(bool tags = false) : server(AnyPort(tags)) { EXPECT_TRUE(server.Start()) << server.Error(); }
    int Port() { return server.Port(); }
    // The last line the test itself made the player send. Once in a lobby the client's session poll
    // sends its own "LOBBY.LSESSIONS" and "PLAYER.STATUS" at any moment; those are skipped.
    std::string LastLineOf(const std::string &player) {
        // Scans the requests in order and keeps the last match, so the result is the most recent
        // line the test made this player send.
        std::string last;
        for (auto &r : server.Requests())
            if (r.player == player && !IsPollLine(r.line)) last = r.line;
        return last;
    }
    // Example: "PLAYER.STATUS alice" is skipped. "LOBBY.LSESSIONS 0 1", sent by the test with
    // arguments, is kept, because only the bare line matches.
    static bool IsPollLine(const std::string &line) {
        return line == "LOBBY.LSESSIONS" || line.rfind("PLAYER.STATUS", 0) == 0;
    }
};

} // namespace

TEST(ClientWalk, TwoClientsThroughEveryState) {
    Server s;
    Player host, guest;
    {
        ASSERT_EQ(host.client->Initialize(), 0);
        for (const char *e : kEvents)
            host.client->RegisterHandler(e, new LogHandler(host.log, host.client.get()));
        // Initialize alone puts the client into S_IDLE.
        EXPECT_EQ(host.State(), S_IDLE);
        ServerInfo server;
        ASSERT_EQ(host.client->Connect(server, "127.0.0.1", s.Port()), 0);
        EXPECT_EQ(server.int1, 1);
        EXPECT_EQ(server.text, "lobbyd ready");
        EXPECT_EQ(host.State(), S_CONNECT);
        std::string text;
        // Before the lobby, the state tracker refuses chat and the call returns -102 without
        // sending anything.
        EXPECT_EQ(host.client->LobbyChat("too early"), -102);
        ASSERT_EQ(host.client->Login(text, "alice", "pw"), 0);
        EXPECT_EQ(text, ":welcome alice");
        EXPECT_EQ(host.client->GetClientState()->GetUserName(), "alice");
        JoinInfo join;
        ASSERT_EQ(host.client->TAVOJoin(join), 0);
        EXPECT_EQ(host.State(), S_JOINEDTAVO);
        ASSERT_EQ(host.client->GameJoin(join, "RUZED"), 0);
        EXPECT_EQ(join.text, "RUZED");
        EXPECT_EQ(host.State(), S_JOINEDGAME);
        // In S_JOINEDGAME a second GameJoin is refused by state, since 4102 is allowed only in
        // 4100.
        EXPECT_EQ(host.client->GameJoin(join, "NOPE"), -102);
        LobbyInfo info;
        // The server does not know this lobby and answers 511. The client returns that code and
        // stays in the game state.
        EXPECT_EQ(host.client->LobbyJoin(info, "NOPE"), 511);
        EXPECT_EQ(host.State(), S_JOINEDGAME);
        ASSERT_EQ(host.client->LobbyJoin(info, "A"), 0);
        EXPECT_EQ(info.text, "A");
    }
    guest.EnterLobby(s.Port(), "bob");

    // Chat reaches the other client on the event thread.
    ASSERT_EQ(host.client->LobbyChat("hello there"), 0);
    // Chat text goes out as the trailing parameter after a colon.
    EXPECT_EQ(s.LastLineOf("alice"), "LOBBY.CHAT :hello there");
    ASSERT_TRUE(WaitFor([&] { return guest.log->Count("LOBBY.CHAT alice") == 1; }));
    EXPECT_EQ(guest.log->Last(), "LOBBY.CHAT alice hello there");
    ASSERT_EQ(host.client->LobbyChatTo("bob", "psst"), 0);
    EXPECT_EQ(s.LastLineOf("alice"), "LOBBY.CHAT bob :psst");

    // Reserve: host flag; the guest lists it and joins.
    SessionEntry entry;
    SessionPlayer me;
    // The empty argument does not appear in the request line, as the server's log below shows.
    ASSERT_EQ(host.client->SessionReserve(entry, me, "desk1", 4, "(which=1)", "", "come in"), 0);
    EXPECT_EQ(s.LastLineOf("alice"), "SESSION.RESERVE desk1 4 (which=1) :come in");
    EXPECT_EQ(host.State(), S_WAITING);
    EXPECT_EQ(host.client->GetClientState()->IsHost(), 1);
    EXPECT_EQ(entry.name, "desk1");
    EXPECT_EQ(entry.open, 1);
    EXPECT_EQ(entry.properties, "(which=1)");
    EXPECT_EQ(me.name, "alice");
    EXPECT_EQ(me.text, "HOST");
    SessionList list;
    ASSERT_EQ(guest.client->LobbyListSessions(list, 0, 0), 0);
    ASSERT_EQ(list.Size(), 1);
    EXPECT_EQ(list.Item(0)->name, "desk1");
    EXPECT_EQ(list.int1, 1);
    ASSERT_EQ(guest.client->LobbyListSessions(list, 0, 1), 0);
    // The call does not clear the list, so listing one session twice gives two items.
    EXPECT_EQ(list.Size(), 2) << "a second list call appends";
    EXPECT_EQ(s.LastLineOf("bob"), "LOBBY.LSESSIONS 0 1");
    // The guest joins by the numeric id from the reserve's answer, not by the session's name.
    std::string id = std::to_string(entry.int1);

    SessionPlayerList players;
    SessionInfo sinfo;
    // An unknown id makes the server fail the list answer. The client returns -103 and stays in
    // the lobby.
    EXPECT_EQ(guest.client->SessionJoin(players, sinfo, "999", ""), -103) << "a server error on a list call";
    EXPECT_EQ(guest.State(), S_JOINEDLOBBY);
    ASSERT_EQ(guest.client->SessionJoin(players, sinfo, id, ""), 0);
    EXPECT_EQ(guest.State(), S_WAITING);
    EXPECT_EQ(guest.client->GetClientState()->IsHost(), 0);
    ASSERT_EQ(players.Size(), 2);
    EXPECT_EQ(sinfo.text1, "desk1");
    EXPECT_EQ(sinfo.text2, "(which=1)");
    ASSERT_TRUE(WaitFor([&] { return host.log->Count("SESSION.JOIN bob") == 1; }));

    // Properties and statuses.
    ASSERT_EQ(guest.client->PlayerSetProp("role", "3"), 0);
    // The server refuses this property name with 515, which the client returns unchanged.
    EXPECT_EQ(guest.client->PlayerSetProp("GM", "x"), 515);
    PlayerStatusList statuses;
    // Names the server does not know are left out: three are asked for and two come back.
    ASSERT_EQ(host.client->QueryPlayerStatus(statuses, "alice,bob,nobody"), 0);
    ASSERT_EQ(statuses.Size(), 2);
    EXPECT_EQ(statuses.Item(0)->name, "alice");
    EXPECT_EQ(statuses.Item(0)->position, 0);
    EXPECT_EQ(statuses.Item(1)->position, 1);
    EXPECT_EQ(statuses.Item(1)->second, "(role=3)");
    EXPECT_EQ(statuses.Item(1)->game, "RUZED");

    // Host-only calls refused to the guest, leave refused to the host.
    EXPECT_EQ(guest.client->SessionStart(), -102);
    EXPECT_EQ(host.client->SessionLeave(), -102);

    // Start -> the guest moves with the event; stop; start again; the guest goes back.
    ASSERT_EQ(host.client->SessionStart(), 0);
    EXPECT_EQ(host.State(), S_PLAYING);
    ASSERT_TRUE(WaitFor([&] { return guest.State() == S_PLAYING; }));
    ASSERT_EQ(host.client->SessionStop(), 0);
    EXPECT_EQ(host.State(), S_WAITING);
    ASSERT_TRUE(WaitFor([&] { return guest.State() == S_WAITING; }));
    ASSERT_EQ(host.client->SessionStart(), 0);
    ASSERT_TRUE(WaitFor([&] { return guest.State() == S_PLAYING; }));
    // SessionBack is allowed only in S_PLAYING without the host flag.
    EXPECT_EQ(host.client->SessionBack(players, sinfo), -102) << "the host stops, it does not go back";
    players.Clear();
    ASSERT_EQ(guest.client->SessionBack(players, sinfo), 0);
    EXPECT_EQ(guest.State(), S_WAITING);
    EXPECT_EQ(players.Size(), 2);
    ASSERT_TRUE(WaitFor([&] { return host.log->Count("SESSION.BACK bob") == 1; }));
    // The guest's BACK event reaches the host's handler but leaves the host's state alone.
    EXPECT_EQ(host.State(), S_PLAYING) << "BACK changes nothing for the host";
    ASSERT_EQ(host.client->SessionStop(), 0);

    // Kick: only the kicked client leaves the session.
    ASSERT_EQ(host.client->SessionKick("bob", "bye"), 0);
    EXPECT_EQ(s.LastLineOf("alice"), "SESSION.KICK bob :bye");
    ASSERT_TRUE(WaitFor([&] { return guest.State() == S_JOINEDLOBBY; }));
    EXPECT_EQ(host.State(), S_WAITING);

    // Join and leave, join again, then the host dismisses.
    ASSERT_EQ(guest.client->SessionJoin(players, sinfo, id, "hi"), 0);
    EXPECT_EQ(s.LastLineOf("bob"), "SESSION.JOIN " + id + " hi");
    ASSERT_EQ(guest.client->SessionLeave(), 0);
    EXPECT_EQ(guest.State(), S_JOINEDLOBBY);
    ASSERT_TRUE(WaitFor([&] { return host.log->Count("SESSION.LEAVE bob") == 1; }));
    ASSERT_EQ(guest.client->SessionJoin(players, sinfo, id, ""), 0);
    ASSERT_EQ(host.client->SessionDismiss(), 0);
    EXPECT_EQ(host.State(), S_JOINEDLOBBY);
    EXPECT_EQ(host.client->GetClientState()->IsHost(), 0);
    ASSERT_TRUE(WaitFor([&] { return guest.State() == S_JOINEDLOBBY; }));

    // A start with too few players is refused by the server and leaves the host waiting.
    ASSERT_EQ(host.client->SessionReserve(entry, me, "desk2", 4, "", "", ""), 0);
    // Empty properties are sent as "()" and an empty text adds no trailing parameter.
    EXPECT_EQ(s.LastLineOf("alice"), "SESSION.RESERVE desk2 4 ()");
    // The server's 415 comes back unchanged, and the host stays in S_WAITING.
    EXPECT_EQ(host.client->SessionStart(), 415);
    EXPECT_EQ(host.State(), S_WAITING);
    ASSERT_EQ(host.client->SessionDismiss(), 0);

    // All the way out.
    ASSERT_EQ(host.client->LobbyLeave(), 0);
    EXPECT_EQ(host.State(), S_JOINEDGAME);
    ASSERT_EQ(host.client->GameLeave(), 0);
    EXPECT_EQ(host.State(), S_JOINEDTAVO);
    // Leaving the game ends the session poll, so nothing is left in the polled summary.
    EXPECT_EQ(host.client->GetPolledSummary(), "") << "the poll task ended with the game";
    ASSERT_EQ(host.client->TAVOLeave(), 0);
    ASSERT_EQ(host.client->Logout(), 0);
    EXPECT_EQ(host.State(), S_CONNECT);
    // Logout clears the user name recorded at login.
    EXPECT_EQ(host.client->GetClientState()->GetUserName(), "");
    EXPECT_EQ(host.client->LobbyChat("late"), -102);
    ASSERT_EQ(host.client->Disconnect(), 0);
    EXPECT_EQ(host.State(), S_IDLE);
    // The client's own Disconnect also raises the connection-close event, exactly once.
    EXPECT_EQ(host.log->Count("CLIENT.CONNECTIONCLOSE"), 1u);
    EXPECT_EQ(host.client->Uninitialize(), 0);
    EXPECT_EQ(guest.client->Uninitialize(), 0);
}

// The host reserves and three players join in turn. Every state change the host makes must then
// reach each of the others through events.
TEST(ClientWalk, FourClientsSeeEachOthersSessionEvents) {
    Server s;
    Player p[4];
    const char *names[4] = {"ann", "ben", "cat", "dan"};
    for (int i = 0; i < 4; ++i)
        p[i].EnterLobby(s.Port(), names[i]);
    SessionEntry entry;
    SessionPlayer me;
    ASSERT_EQ(p[0].client->SessionReserve(entry, me, "table", 4, "", "", ""), 0);
    for (int i = 1; i < 4; ++i)
        ASSERT_TRUE(WaitFor([&] { return p[i].log->Count("SESSION.NEWMEMBER ann") == 1; }));
    SessionPlayerList players;
    SessionInfo info;
    for (int i = 1; i < 4; ++i) {
        players.Clear();
        ASSERT_EQ(p[i].client->SessionJoin(players, info, std::to_string(entry.int1), ""), 0);
        // Each joiner's answer lists everyone in the session so far, so the i-th joiner gets i + 1
        // players.
        EXPECT_EQ(players.Size(), i + 1);
    }
    // Everyone before a joiner saw it join.
    ASSERT_TRUE(WaitFor([&] { return p[0].log->Count("SESSION.JOIN") == 3; }));
    ASSERT_TRUE(WaitFor([&] { return p[2].log->Count("SESSION.JOIN dan") == 1; }));
    ASSERT_EQ(p[0].client->SessionStart(), 0);
    for (int i = 1; i < 4; ++i)
        ASSERT_TRUE(WaitFor([&] { return p[i].State() == S_PLAYING; }));
    ASSERT_EQ(p[0].client->SessionStop(), 0);
    for (int i = 1; i < 4; ++i)
        ASSERT_TRUE(WaitFor([&] { return p[i].State() == S_WAITING; }));
    ASSERT_EQ(p[0].client->SessionKick("cat", ""), 0);
    ASSERT_TRUE(WaitFor([&] { return p[2].State() == S_JOINEDLOBBY; }));
    // The kick event's sender is the host. A member the kick does not name only logs it.
    ASSERT_TRUE(WaitFor([&] { return p[1].log->Count("SESSION.KICK ann") == 1; }));
    EXPECT_EQ(p[1].State(), S_WAITING) << "a kick naming another player does not move this client";
    ASSERT_EQ(p[0].client->SessionDismiss(), 0);
    // After the dismiss, ben and dan return to the lobby; cat had been kicked already.
    for (int i : {1, 3})
        ASSERT_TRUE(WaitFor([&] { return p[i].State() == S_JOINEDLOBBY; }));
}

TEST(ClientResults, TimeOutsAndLateRepliesKeepAnswersWithTheirCalls) {
    Server s;
    Player a;
    a.EnterLobby(s.Port(), "amy");
    // SetTimeout(1) is shorter than the Delay(1500) faults below, so each delayed answer arrives
    // after its call has given up.
    a.client->SetTimeout(1);
    a.client->StopPollTask(); // only this test's own requests on the wire

    // A dropped answer: -201 for a single call, -103 for a list call; the state is unchanged. A dropped
    // one-line answer cannot be told from a late one, so the next one-line call may lose its answer to
    // it; the call after that is answered again.
    s.server.InjectFault("LOBBY.CHAT", lobbyd::Fault::Drop());
    EXPECT_EQ(a.client->LobbyChat("lost"), -201);
    EXPECT_EQ(a.client->LobbyChat("maybe"), -201);
    EXPECT_EQ(a.client->LobbyChat("again"), 0);
    s.server.InjectFault("LOBBY.LSESSIONS", lobbyd::Fault::Drop());
    SessionList list;
    // A dropped list answer gives -103, not the -201 of a one-line call.
    EXPECT_EQ(a.client->LobbyListSessions(list, 0, 0), -103);
    EXPECT_EQ(a.State(), S_JOINEDLOBBY);
    EXPECT_EQ(a.client->LobbyChat("a list answer never begins with 210"), 0);

    // A late list answer is not read as the next call's answer.
    s.server.InjectFault("LOBBY.LSESSIONS", lobbyd::Fault::Delay(1500));
    // The late list answer arrives while the status query waits. The query must still get exactly
    // its own single item.
    EXPECT_EQ(a.client->LobbyListSessions(list, 0, 0), -103);
    PlayerStatusList statuses;
    EXPECT_EQ(a.client->QueryPlayerStatus(statuses, "amy"), 0);
    EXPECT_EQ(statuses.Size(), 1);

    // A late reserve: nothing filled, no state change, and the calls after it get their own answers.
    SessionEntry entry;
    SessionPlayer me;
    s.server.InjectFault("SESSION.RESERVE", lobbyd::Fault::Delay(1500));
    EXPECT_EQ(a.client->SessionReserve(entry, me, "late", 4, "", "", ""), -103);
    EXPECT_EQ(a.State(), S_JOINEDLOBBY);
    EXPECT_EQ(entry.name, "") << "a failed answer fills nothing";
    EXPECT_EQ(a.client->LobbyChat("after"), 0);
    list.Clear();
    ASSERT_EQ(a.client->LobbyListSessions(list, 0, 0), 0);
    ASSERT_EQ(list.Size(), 1);
    // The server did reserve the late session. The lobby now lists it, even though the client
    // never entered it.
    EXPECT_EQ(list.Item(0)->name, "late");

    // A late single answer, then a list call: its items are its own.
    s.server.InjectFault("PLAYER.SETPROP", lobbyd::Fault::Delay(1500));
    // The late SETPROP answer must not be taken as one of the list's items.
    EXPECT_EQ(a.client->PlayerSetProp("role", "2"), -201);
    list.Clear();
    ASSERT_EQ(a.client->LobbyListSessions(list, 0, 0), 0);
    EXPECT_EQ(list.Size(), 1);
}

TEST(ClientResults, LateLoginAnswerIsNotTakenAsTheNextOne) {
    Server s;
    Player a;
    ASSERT_EQ(a.client->Initialize(), 0);
    ASSERT_EQ(a.client->Connect("127.0.0.1", s.Port()), 0);
    a.client->SetTimeout(1);
    s.server.InjectFault("LOGIN", lobbyd::Fault::Delay(1500));
    std::string text;
    // The welcome arrives after the time-out, so the call fails and the client stays in S_CONNECT.
    EXPECT_EQ(a.client->Login(text, "zed", "pw"), -201);
    EXPECT_EQ(a.State(), S_CONNECT);
    // The server logged zed in after all: the retry is refused, not answered by the late welcome.
    EXPECT_EQ(a.client->Login(text, "zed", "pw"), 531);
    EXPECT_EQ(a.State(), S_CONNECT);
}

// Example from the table: 410 and 415 come back as themselves, while their neighbours 409 and 416
// give -103. The codes passed through are single values, not ranges.
TEST(ClientResults, ReplyResultTable) {
    struct Case {
        const char *code;
        const char *name;
        int result;
    };
    const Case cases[] = {
        {"199", "X", 0},    {"200", "X", 0},    {"210", "X", 0},   {"399", "X", -103}, {"404", "X", -103},
        {"409", "X", -103}, {"410", "X", 410},  {"415", "X", 415}, {"416", "X", -103}, {"500", "X", 500},
        {"503", "X", 503},  {"504", "X", -103}, {"510", "X", 510}, {"515", "X", 515},  {"516", "X", -103},
        {"520", "X", 520},  {"521", "X", -103}, {"530", "X", 530}, {"532", "X", 532},  {"533", "X", -103},
        {"600", "X", -103}, {"", "X", -103},
    };
    for (const Case &c : cases) {
        ReplyMessage r(c.code, c.name);
        EXPECT_EQ(TAVOClient::ReplyResult(&r), c.result) << c.code;
    }
    // A missing reply gives -103. Time-out, no-wait and send-error notices give -201, -202 and
    // -203. A receive error, an unknown notice and an event all give -103.
    EXPECT_EQ(TAVOClient::ReplyResult(nullptr), -103);
    EXPECT_EQ(TAVOClient::ReplyResult(std::make_unique<TimeoutNotify>().get()), -201);
    EXPECT_EQ(TAVOClient::ReplyResult(std::make_unique<NoWaitNotify>().get()), -202);
    EXPECT_EQ(TAVOClient::ReplyResult(std::make_unique<SendErrorNotify>().get()), -203);
    EXPECT_EQ(TAVOClient::ReplyResult(std::make_unique<ReceiveErrorNotify>().get()), -103);
    EXPECT_EQ(TAVOClient::ReplyResult(std::make_unique<NotifyReply>("OTHER").get()), -103);
    EventMessage event("LOBBY.CHAT");
    EXPECT_EQ(TAVOClient::ReplyResult(&event), -103);
}

TEST(ClientResults, OddAnswersFromTheServer) {
    Server s;
    Player a;
    a.EnterLobby(s.Port(), "amy");
    a.client->StopPollTask();
    struct Case {
        const char *answer;
        int single; // LobbyChat (1: not tried)
        int list;   // LobbyListSessions
    };
    const Case cases[] = {
        {"199 :odd\r\n", -103, -103}, // no codec reads 199: no reply message at all
        {"399 :odd\r\n", -103, -103},
        {"404 :odd\r\n", -103, -103},
        {"600 :odd\r\n", -103, -103},
        {"412 :playing\r\n", 412, -103},
        {"532 :no\r\n", 532, -103},
        {"213 1 2 3 4\r\n", 0, -103},
        {"garbage words\r\n210 :ok\r\n", 0, -103},
        {"113 a\r\n113 b\r\n210 :mixed\r\n", 1, -103}, // three answers to a one-line request: list only
    };
    for (const Case &c : cases) {
        // Cases marked 1 skip the one-line call.
        if (c.single != 1) {
            s.server.InjectFault("LOBBY.CHAT", lobbyd::Fault::Replace(c.answer));
            EXPECT_EQ(a.client->LobbyChat("x"), c.single) << c.answer;
            // After each odd answer, the next one-line call must still be answered by its own
            // reply.
            EXPECT_EQ(a.client->LobbyChat("y"), 0) << "the next call gets its own answer after " << c.answer;
        }
        s.server.InjectFault("LOBBY.LSESSIONS", lobbyd::Fault::Replace(c.answer));
        SessionList list;
        EXPECT_EQ(a.client->LobbyListSessions(list, 0, 0), c.list) << c.answer;
        // A failed list call must fill nothing.
        EXPECT_EQ(list.Size(), 0) << c.answer;
        EXPECT_EQ(a.client->LobbyChat("z"), 0) << "the next call gets its own answer after " << c.answer;
    }
    // A reply of exactly 512 bytes is taken, a longer one fails without shifting later answers.
    std::string exact = "210 :" + std::string(512 - 7, 'k') + "\r\n";
    s.server.InjectFault("LOBBY.CHAT", lobbyd::Fault::Replace(exact));
    EXPECT_EQ(a.client->LobbyChat("x"), 0);
    s.server.InjectFault("LOBBY.CHAT", lobbyd::Fault::OverLong(600));
    // The 600-byte reply is over the limit, so the call fails. The following call must still get
    // its own answer.
    EXPECT_EQ(a.client->LobbyChat("x"), -103);
    EXPECT_EQ(a.client->LobbyChat("y"), 0);
    EXPECT_EQ(a.State(), S_JOINEDLOBBY);
}

TEST(ClientResults, UnsafeTextsAreNeverSent) {
    Server s;
    Player a;
    a.EnterLobby(s.Port(), "amy");
    size_t before = s.server.Requests().size();
    // A line break, a NUL byte or 600 bytes of text is refused before sending with -203. No
    // embedded command line reaches the server.
    EXPECT_EQ(a.client->LobbyChat("hi\r\nSESSION.DISMISS"), -203);
    EXPECT_EQ(a.client->PlayerSetProp("role", std::string("a\0b", 3)), -203);
    EXPECT_EQ(a.client->LobbyChat(std::string(600, 'x')), -203);
    // The server must never have seen the SESSION.DISMISS line hidden in the chat text.
    EXPECT_EQ(CountRequests(s.server, "amy", "SESSION.DISMISS"), 0u);
    EXPECT_EQ(a.client->LobbyChat("fine"), 0);
    EXPECT_EQ(s.LastLineOf("amy"), "LOBBY.CHAT :fine");
    (void)before;
}

TEST(ClientConnection, CloseEventsReachTheHandlerOnceBeforeIdle) {
    Server s;
    // Server side close in the middle of a call: the call returns at once, the handler runs on the
    // reactor thread while the state is not yet idle, once.
    {
        Player a;
        a.EnterLobby(s.Port(), "amy");
        a.client->SetTimeout(10);
        s.server.InjectFault("LOBBY.CHAT", lobbyd::Fault::Close(0));
        auto start = Clock::now();
        // The close ends the wait early: the call returns -201 well within five seconds despite
        // SetTimeout(10).
        EXPECT_EQ(a.client->LobbyChat("bye"), -201);
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
        ASSERT_TRUE(WaitFor([&] { return a.State() == S_IDLE; }));
        ASSERT_EQ(a.log->Count("CLIENT.CONNECTIONCLOSE"), 1u);
        // The handler ran while the client was still in the lobby state, before it dropped to
        // idle.
        EXPECT_EQ(a.log->statesSeen.back(), S_JOINEDLOBBY);
        // A close from the server side is handled on a thread other than the test's.
        EXPECT_NE(a.log->threads.back(), std::this_thread::get_id());
        EXPECT_EQ(a.client->LobbyChat("x"), -102);
        // Reconnect from idle works on the same client.
        ASSERT_EQ(a.client->Connect("127.0.0.1", s.Port()), 0);
    }
    // The game's own disconnect: on its thread, before idle, once; also for a reset.
    {
        Player a;
        a.EnterLobby(s.Port(), "ivy");
        ASSERT_EQ(a.client->LobbyLeave(), 0);
        ASSERT_EQ(a.client->GameLeave(), 0);
        ASSERT_EQ(a.client->TAVOLeave(), 0);
        ASSERT_EQ(a.client->Logout(), 0);
        ASSERT_EQ(a.client->Disconnect(), 0);
        ASSERT_EQ(a.log->Count("CLIENT.CONNECTIONCLOSE"), 1u);
        EXPECT_EQ(a.log->statesSeen.back(), S_CONNECT);
        // The client's own disconnect runs the handler on the calling thread, while the state is
        // still S_CONNECT.
        EXPECT_EQ(a.log->threads.back(), std::this_thread::get_id());
        EXPECT_EQ(a.State(), S_IDLE);
        // Disconnect from S_IDLE is refused by state.
        EXPECT_EQ(a.client->Disconnect(), -102);
    }
    {
        Player a;
        a.EnterLobby(s.Port(), "rex");
        s.server.InjectFault("PLAYER.SETPROP", lobbyd::Fault::Reset(0));
        EXPECT_EQ(a.client->PlayerSetProp("role", "1"), -201);
        ASSERT_TRUE(WaitFor([&] { return a.State() == S_IDLE; }));
        // Waits a little past idle, so a second close event from the reset would be counted.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(a.log->Count("CLIENT.CONNECTIONCLOSE"), 1u);
    }
}

TEST(ClientConnection, RefusedPortAndBadGreetings) {
    // Takes the port of a server that is then destroyed, so connecting to it is refused.
    int port;
    {
        Server gone;
        port = gone.Port();
    }
    Player a;
    ASSERT_EQ(a.client->Initialize(), 0);
    a.client->SetTimeout(1);
    auto start = Clock::now();
    EXPECT_EQ(a.client->Connect("127.0.0.1", port), -101);
    // The -101 must come from the refusal itself, not from waiting out the one-unit time-out.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(900)) << "a refusal does not wait for the time-out";
    EXPECT_EQ(a.State(), S_IDLE);

    Server s;
    // kGreetingKey applies the fault to the greeting the server sends on connect.
    s.server.InjectFault(lobbyd::kGreetingKey, lobbyd::Fault::Replace("530 :go away\r\n"));
    EXPECT_EQ(a.client->Connect("127.0.0.1", s.Port()), 530);
    EXPECT_EQ(a.State(), S_IDLE);
    EXPECT_FALSE(a.client->GetCommunicator()->IsConnected()) << "a refused greeting leaves no socket behind";
    s.server.InjectFault(lobbyd::kGreetingKey, lobbyd::Fault::Drop());
    EXPECT_EQ(a.client->Connect("127.0.0.1", s.Port()), -201);
    s.server.InjectFault(lobbyd::kGreetingKey, lobbyd::Fault::Replace("210\r\n"));
    ServerInfo info;
    info.text = "old";
    EXPECT_EQ(a.client->Connect(info, "127.0.0.1", s.Port()), 0) << "any 1xx/2xx greeting is taken";
    // A bare 210 greeting carries no number, so int1 comes back as 0.
    EXPECT_EQ(info.int1, 0);
    // None of the failed or refused connects raised a connection-close event.
    EXPECT_EQ(a.log->Count("CLIENT.CONNECTIONCLOSE"), 0u);
}

TEST(ClientLifeCycle, CallsOutsideInitializeAndDeleteWithoutUninitialize) {
    Server s;
    {
        // Built directly rather than through Create. Every call before Initialize is refused with
        // -102.
        TAVOClient c;
        std::string text;
        EXPECT_EQ(c.Connect("127.0.0.1", s.Port()), -102);
        EXPECT_EQ(c.Login(text, "a", "b"), -102);
        EXPECT_EQ(c.Disconnect(), -102);
        ASSERT_EQ(c.Initialize(), 0);
        EXPECT_EQ(c.Initialize(), -102) << "a second Initialize makes nothing";
        EXPECT_EQ(c.GetClientState()->GetState(), S_IDLE);
        ASSERT_EQ(c.Uninitialize(), 0);
        EXPECT_EQ(c.Connect("127.0.0.1", s.Port()), -102);
        EXPECT_EQ(c.LobbyChat("x"), -102);
        SessionList list;
        // With the client uninitialized, the polled-session query returns 1, and a second
        // Uninitialize still returns 0.
        EXPECT_EQ(c.GetPolledSessions(list), 1);
        EXPECT_EQ(c.Uninitialize(), 0);
        ASSERT_EQ(c.Initialize(), 0) << "initialised again after Uninitialize";
        ASSERT_EQ(c.Connect("127.0.0.1", s.Port()), 0);
    } // deleted connected, without Uninitialize
    // c was destroyed while connected and without Uninitialize; the players below reuse the same
    // server.
    Player p;
    p.EnterLobby(s.Port(), "kim");
    // Uninitialize from inside a handler would join the thread it runs on.
    std::atomic<int> inner{1};
    struct Uninit : EventHandler {
        TAVOClient *c;
        std::atomic<int> *out;
        int Handle(Message *) override {
            *out = c->Uninitialize();
            return 0;
        }
        EventHandler *Clone() const override { return new Uninit(*this); }
    } h;
    h.c = p.client.get();
    h.out = &inner;
    // The clone carries the same client and result pointers as h.
    p.client->RegisterHandler("LOBBY.CHAT", h.Clone());
    Player q;
    q.EnterLobby(s.Port(), "lee");
    // Lee's chat raises LOBBY.CHAT on kim's client, whose event thread runs the handler.
    ASSERT_EQ(q.client->LobbyChat("x"), 0);
    ASSERT_TRUE(WaitFor([&] { return inner.load() != 1; }));
    EXPECT_EQ(inner.load(), -102);
    p.client.reset(); // deleted in the lobby with its poll task running
}
