// The lobby server stand-in on loopback, spoken to with raw lines as a client would type them.
#include "raw_line_client.h"
#include "tools/lobbyd/lobby_server.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using lobbyd::Fault;
using lobbyd::LobbyServer;
using lobbyd::ServerOptions;

namespace {

// Fixture that gives each test a fresh server. Tests that need other options drop the running
// server and start a new one, so a test can never reach two servers at once.
class LobbydTest : public ::testing::Test {
protected:
    void StartServer(ServerOptions options = {}) {
        // Whatever the caller passed, port 0 lets the system pick a free port, so tests never
        // clash; clients find it through Port().
        options.port = 0;
        server_ = std::make_unique<LobbyServer>(options);
        // On failure the server's own error text goes into the test message.
        ASSERT_TRUE(server_->Start()) << server_->Error();
    }
    // The default server runs before every test; a test with its own options resets server_ and
    // calls StartServer again.
    void SetUp() override { StartServer(); }

    // A client that has read the greeting.
    std::unique_ptr<RawLineClient> Client() {
        // The greeting is read here, so the first Line() a test calls on the client returns the
        // answer to its first request.
        auto c = std::make_unique<RawLineClient>();
        EXPECT_TRUE(c->Connect(server_->Port()));
        EXPECT_EQ(c->Line(), "220 1 0 :lobbyd ready");
        return c;
    }

    // Logs in and walks into lobby A of the game RUZED.
    std::unique_ptr<RawLineClient> InLobby(const std::string &name) {
        auto c = Client();
        // In InLobby, only the log-in answer is matched whole; the join answers carry counts that
        // depend on who is already in, so only their codes are checked.
        Expect(*c, "LOGIN " + name + " pw", {"210 :welcome " + name});
        c->Send("TAVO.JOIN");
        EXPECT_EQ(c->Line().substr(0, 4), "211 ");
        c->Send("GAME.JOIN RUZED");
        EXPECT_EQ(c->Line().substr(0, 4), "212 ");
        c->Send("LOBBY.JOIN A");
        EXPECT_EQ(c->Line().substr(0, 4), "213 ");
        return c;
    }

    // Sends one request and reads exactly one line per expected answer, in order. Event lines sent
    // to this client after those stay queued for later Line() calls, which is why tests read
    // events right after the request that caused them.
    static void Expect(RawLineClient &c, const std::string &request, const std::vector<std::string> &answer) {
        // Tags every failure below with the request that caused it.
        SCOPED_TRACE(request);
        ASSERT_TRUE(c.Send(request));
        for (const auto &line : answer)
            EXPECT_EQ(c.Line(), line);
    }

    // Owned by the fixture; reset() shuts the running server down before a restart.
    std::unique_ptr<LobbyServer> server_;
};

TEST_F(LobbydTest, TwoPlayersFromLogInToSessionStart) {
    auto ann = Client();
    // The default world takes any password here, including several words (ann) or none (bob).
    Expect(*ann, "LOGIN ann secret words", {"210 :welcome ann"});
    Expect(*ann, "TAVO.JOIN", {"211 1 1 0 :welcome to the lobby service"});
    Expect(*ann, "GAME.JOIN RUZED", {"212 1 12 0 :RUZED"});
    Expect(*ann, "LOBBY.JOIN A", {"213 1 0 6 0 :A"});

    auto bob = Client();
    Expect(*bob, "LOGIN bob ", {"210 :welcome bob"});
    // The first number of the 211 answer counts the service's players: 1 for ann, then 2 once bob
    // joins.
    Expect(*bob, "TAVO.JOIN", {"211 2 1 0 :welcome to the lobby service"});
    Expect(*bob, "GAME.JOIN RUZED", {"212 2 12 0 :RUZED"});
    Expect(*bob, "LOBBY.JOIN A", {"213 2 0 6 0 :A"});

    // ann reserves desk 0; bob, in the lobby, hears of it.
    Expect(*ann, "SESSION.RESERVE 0 4 (which=0)(mode=1)(base=100)(tai=20)(starttai=1)",
           {"113 0 0 1 1 ann (base=100)(mode=1)(starttai=1)(tai=20)(which=0) :", "114 ann 0 HOST", "215 1 1"});
    EXPECT_EQ(bob->Line(), ":ann SESSION.NEWMEMBER 1");
    Expect(*ann, "PLAYER.SETPROP role 3", {"210 :property set"});

    Expect(*bob, "LOBBY.LSESSIONS", {"113 0 0 1 1 ann (base=100)(mode=1)(starttai=1)(tai=20)(which=0) :", "218 1 1"});
    // With the arguments 1 5 no session line comes back, while the count of sessions stays 1.
    Expect(*bob, "LOBBY.LSESSIONS 1 5", {"218 0 1"});
    Expect(*bob, "SESSION.JOIN 1",
           {"114 ann 0 HOST", "114 bob 1 MEMBER", "214 0 1 2 (base=100)(mode=1)(starttai=1)(tai=20)(which=0) :"});
    // ann gets two events for bob's join, always JOIN first and then NEWMEMBER.
    EXPECT_EQ(ann->Line(), ":bob SESSION.JOIN 1");
    EXPECT_EQ(ann->Line(), ":bob SESSION.NEWMEMBER 1");
    Expect(*bob, "PLAYER.SETPROP role 7", {"210 :property set"});

    // The unknown name gives no 110 line: two lines come back and 215 counts two.
    Expect(*ann, "PLAYER.STATUS ann,bob,nobody",
           {"110 ann (role=3) GM=RUZED,LB=A,SS=1,POS=0 0", "110 bob (role=7) GM=RUZED,LB=A,SS=1,POS=1 0", "215 2 2"});

    // Chats go to the others only; a target narrows them down. A lobby line without a target passes the
    // seated players by (the client addresses them in a second line), so bob hears only the addressed one.
    Expect(*ann, "LOBBY.CHAT :hello all", {"210 :sent"});
    // The untargeted LOBBY.CHAT above gives bob nothing, so the next line he reads is this
    // addressed one.
    Expect(*ann, "LOBBY.CHAT bob :hello all", {"210 :sent"});
    EXPECT_EQ(bob->Line(), ":ann LOBBY.CHAT bob :hello all");
    Expect(*bob, "SESSION.CHAT ann :psst", {"210 :sent"});
    EXPECT_EQ(ann->Line(), ":bob SESSION.CHAT ann :psst");

    // Only the host starts; the member hears of it; the session then shows as playing and not open.
    Expect(*bob, "SESSION.START", {"532 :only the host may do that"});
    Expect(*ann, "SESSION.START", {"210 :session started"});
    EXPECT_EQ(bob->Line(), ":ann SESSION.START");
    // Once playing, the session name shows with a leading '-' and both seated names are listed.
    Expect(*bob, "LOBBY.LSESSIONS",
           {"113 -0 2 1 2 ann,bob (base=100)(mode=1)(starttai=1)(tai=20)(which=0) :", "218 1 1"});
    // The last field of the 110 line turns from 0 to 1 while the session plays.
    Expect(*ann, "PLAYER.STATUS bob", {"110 bob (role=7) GM=RUZED,LB=A,SS=1,POS=1 1", "215 1 1"});

    Expect(*ann, "SESSION.STOP", {"210 :session stopped"});
    EXPECT_EQ(bob->Line(), ":ann SESSION.STOP");
    // SESSION.BACK from a member answers with the same seat list as a join.
    Expect(*bob, "SESSION.BACK",
           {"114 ann 0 HOST", "114 bob 1 MEMBER", "214 0 1 2 (base=100)(mode=1)(starttai=1)(tai=20)(which=0) :"});
    EXPECT_EQ(ann->Line(), ":bob SESSION.BACK");

    // Requests() logs every request line with the player who sent it. The first is ann's log-in,
    // as typed, and the last is bob's SESSION.BACK.
    auto requests = server_->Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front().line, "LOGIN ann secret words");
    EXPECT_EQ(requests.back().player, "bob");
}

TEST_F(LobbydTest, SessionEndsByKickLeaveDismissAndDisconnect) {
    auto ann = InLobby("ann");
    auto bob = InLobby("bob");
    auto cat = InLobby("cat");
    // The session is named 5 and numbered 1; both players still in the lobby hear of it.
    Expect(*ann, "SESSION.RESERVE 5 3 ()", {"113 5 0 1 1 ann () :", "114 ann 0 HOST", "215 1 1"});
    EXPECT_EQ(bob->Line(), ":ann SESSION.NEWMEMBER 1");
    EXPECT_EQ(cat->Line(), ":ann SESSION.NEWMEMBER 1");
    Expect(*bob, "SESSION.JOIN 1", {"114 ann 0 HOST", "114 bob 1 MEMBER", "214 5 1 2 () :"});
    EXPECT_EQ(ann->Line(), ":bob SESSION.JOIN 1");
    EXPECT_EQ(ann->Line(), ":bob SESSION.NEWMEMBER 1");
    EXPECT_EQ(cat->Line(), ":bob SESSION.NEWMEMBER 1");
    // cat takes position 2, after ann at 0 and bob at 1.
    Expect(*cat, "SESSION.JOIN 1", {"114 ann 0 HOST", "114 bob 1 MEMBER", "114 cat 2 MEMBER", "214 5 1 3 () :"});
    EXPECT_EQ(ann->Line(), ":cat SESSION.JOIN 1");
    EXPECT_EQ(ann->Line(), ":cat SESSION.NEWMEMBER 1");
    EXPECT_EQ(bob->Line(), ":cat SESSION.JOIN 1");
    EXPECT_EQ(bob->Line(), ":cat SESSION.NEWMEMBER 1");

    // The kicked player hears it too; a free seat is taken again by the lowest position.
    Expect(*ann, "SESSION.KICK bob :too slow", {"210 :player kicked"});
    EXPECT_EQ(bob->Line(), ":ann SESSION.KICK bob :too slow");
    EXPECT_EQ(cat->Line(), ":ann SESSION.KICK bob :too slow");
    Expect(*bob, "SESSION.LEAVE", {"514 :not in a session"});
    // bob gets seat 1 back, the lowest free one, even though cat sits at 2.
    Expect(*bob, "SESSION.JOIN 1", {"114 ann 0 HOST", "114 bob 1 MEMBER", "114 cat 2 MEMBER", "214 5 1 3 () :"});
    EXPECT_EQ(ann->Line(), ":bob SESSION.JOIN 1");
    EXPECT_EQ(ann->Line(), ":bob SESSION.NEWMEMBER 1");
    EXPECT_EQ(cat->Line(), ":bob SESSION.JOIN 1");
    EXPECT_EQ(cat->Line(), ":bob SESSION.NEWMEMBER 1");

    Expect(*cat, "SESSION.LEAVE", {"210 :left the session"});
    EXPECT_EQ(ann->Line(), ":cat SESSION.LEAVE");
    EXPECT_EQ(bob->Line(), ":cat SESSION.LEAVE");

    // A member whose connection ends leaves as with SESSION.LEAVE.
    bob.reset();
    EXPECT_EQ(ann->Line(), ":bob SESSION.LEAVE");

    // cat, rejoining after leaving seat 2, takes seat 1, freed by bob's disconnect.
    Expect(*cat, "SESSION.JOIN 1", {"114 ann 0 HOST", "114 cat 1 MEMBER", "214 5 1 2 () :"});
    EXPECT_EQ(ann->Line(), ":cat SESSION.JOIN 1");
    EXPECT_EQ(ann->Line(), ":cat SESSION.NEWMEMBER 1");
    Expect(*ann, "SESSION.DISMISS", {"210 :session dismissed"});
    EXPECT_EQ(cat->Line(), ":ann SESSION.DISMISS");
    Expect(*cat, "LOBBY.LSESSIONS", {"218 0 0"});
    // Outside a session the 110 line has no SS and POS fields.
    Expect(*cat, "PLAYER.STATUS cat", {"110 cat () GM=RUZED,LB=A 0", "215 1 1"});
}

TEST_F(LobbydTest, ListsInvitesAndTheWayBackOut) {
    auto ann = InLobby("ann");
    auto bob = InLobby("bob");
    // One game with 12, matching the twelve lobbies A through L built below.
    Expect(*ann, "TAVO.LGAMES", {"111 RUZED 12", "216 :end of games"});
    std::vector<std::string> lobbies;
    for (char l = 'A'; l <= 'L'; ++l)
        lobbies.push_back(std::string("112 ") + l + " 0");
    lobbies.push_back("217 :end of lobbies");
    Expect(*ann, "GAME.LLOBBIES", lobbies);

    // A session created without a name is named by its number.
    Expect(*ann, "SESSION.CREATE 3 (mode=0) :open desk",
           {"113 1 0 1 1 ann (mode=0) :open desk", "114 ann 0 HOST", "215 1 1"});
    EXPECT_EQ(bob->Line(), ":ann SESSION.NEWMEMBER 1");
    Expect(*ann, "SESSION.SETPROP base 50", {"210 :property set"});
    // The added property is listed in name order, before mode.
    Expect(*ann, "SESSION.STATUS", {"114 ann 0 HOST", "214 1 1 1 (base=50)(mode=0) :open desk"});
    Expect(*ann, "SESSION.INVITE bob 1 :join us", {"210 :invitation sent"});
    EXPECT_EQ(bob->Line(), ":ann SESSION.INVITE bob 1 :join us");
    Expect(*bob, "LOBBY.QSESSIONS 1", {"113 1 0 1 1 ann (base=50)(mode=0) :open desk", "218 1 1"});
    // With the arguments 1 1 one player line comes back while 215 reports two players in all.
    Expect(*bob, "LOBBY.LPLAYERS 1 1", {"110 bob () GM=RUZED,LB=A 0", "215 1 2"});
    Expect(*bob, "TAVO.INFO :restart at noon", {"210 :sent"});
    EXPECT_EQ(ann->Line(), ":bob TAVO.INFO :restart at noon");
    // An unknown name in the target list does not refuse the chat; ann still gets it.
    Expect(*bob, "GAME.CHAT ann,zed :hi", {"210 :sent"});
    EXPECT_EQ(ann->Line(), ":bob GAME.CHAT ann,zed :hi");

    // Lines pushed by a test arrive as they are.
    EXPECT_TRUE(server_->SendToPlayer("ann", ":admin TAVO.NOTICE :hello ann\r\n"));
    EXPECT_EQ(ann->Line(), ":admin TAVO.NOTICE :hello ann");
    EXPECT_FALSE(server_->SendToPlayer("nobody", "x\r\n"));
    server_->SendToAll(":admin TAVO.INFO :to all\r\n");
    EXPECT_EQ(ann->Line(), ":admin TAVO.INFO :to all");
    EXPECT_EQ(bob->Line(), ":admin TAVO.INFO :to all");

    // Steps back out one level at a time. LOBBY.STATUS is refused once out of the lobby, TAVO.JOIN
    // is refused once logged out, and a new log-in works on the same connection.
    const std::pair<const char *, const char *> out[] = {
        {"LOBBY.LEAVE", "210 :left the lobby"},
        {"LOBBY.STATUS", "514 :not allowed now"},
        {"GAME.LEAVE", "210 :left the game"},
        {"TAVO.LEAVE", "210 :left the service"},
        {"LOGOUT", "210 :bye bob"},
        {"TAVO.JOIN", "514 :not allowed now"},
        {"LOGIN bob again", "210 :welcome bob"},
    };
    for (const auto &[request, answer] : out)
        Expect(*bob, request, {answer});
}

TEST_F(LobbydTest, ErrorCodes) {
    ServerOptions options;
    // With accounts given, only these names with these passwords can log in.
    options.world.accounts = {{"ann", "pw"}, {"bob", "pw"}, {"cat", "pw"}, {"dan", "pw"}};
    options.world.max_sessions_per_lobby = 2;
    // The default server from SetUp is destroyed before one with these options is started.
    server_.reset();
    StartServer(options);

    auto ann = Client();
    struct Step {
        const char *request;
        const char *answer;
    };
    // Each step depends on the state the steps before it leave, so the order matters. Refused
    // steps leave that state unchanged.
    const Step steps[] = {
        {"TAVO.JOIN", "514 :not allowed now"},
        {"LOGIN ann wrong", "530 :log-in refused"},
        {"LOGIN nobody pw", "530 :log-in refused"},
        {"LOGIN", "501 :user name missing"},
        {"LOGIN ann,bob pw", "501 :bad user name"},
        {"FLY.AWAY", "500 :unknown command"},
        {"LOGIN ann pw", "210 :welcome ann"},
        {"LOGIN ann pw", "531 :already logged in"},
        {"GAME.JOIN RUZED", "514 :not allowed now"},
        {"TAVO.JOIN", "211 1 1 0 :welcome to the lobby service"},
        {"GAME.JOIN CHESS", "510 :no such game"},
        {"GAME.JOIN RUZED", "212 1 12 0 :RUZED"},
        {"LOBBY.JOIN Z", "511 :no such lobby"},
        {"LOBBY.JOIN A", "213 1 0 2 0 :A"},
        {"SESSION.START", "514 :not in a session"},
        {"SESSION.JOIN 99", "513 :no such session"},
        {"SESSION.RESERVE 0 9 ()", "503 :player limit out of range"},
        {"SESSION.RESERVE -x 2 ()", "501 :a session name may not begin with a sign"},
        {"PLAYER.SETPROP POS 3", "515 :read-only property"},
        {"PLAYER.SETPROP role", "503 :value missing"},
        {"PLAYER.SETPROP", "502 :property name missing"},
    };
    for (const auto &s : steps)
        Expect(*ann, s.request, {s.answer});

    // A second connection cannot log in under a name that is already logged in.
    auto intruder = Client();
    Expect(*intruder, "LOGIN ann pw", {"531 :already logged in"});

    Expect(*ann, "SESSION.RESERVE 0 2 ()", {"113 0 0 1 1 ann () :", "114 ann 0 HOST", "215 1 1"});
    Expect(*ann, "SESSION.START", {"415 :not enough players"});
    Expect(*ann, "SESSION.KICK nobody", {"512 :no such player in the session"});

    auto bob = InLobby("bob");
    Expect(*bob, "SESSION.RESERVE 0 2 ()", {"414 :session name in use"});
    Expect(*bob, "SESSION.JOIN 1", {"114 ann 0 HOST", "114 bob 1 MEMBER", "214 0 1 2 () :"});
    EXPECT_EQ(ann->Line(), ":bob SESSION.JOIN 1");
    EXPECT_EQ(ann->Line(), ":bob SESSION.NEWMEMBER 1");
    Expect(*bob, "SESSION.DISMISS", {"532 :only the host may do that"});
    Expect(*bob, "SESSION.SETPROP a 1", {"532 :only the host may do that"});

    auto cat = InLobby("cat");
    // The limit of 2 set when reserving is reached with ann and bob.
    Expect(*cat, "SESSION.JOIN 1", {"411 :session is full"});
    Expect(*ann, "SESSION.START", {"210 :session started"});
    EXPECT_EQ(bob->Line(), ":ann SESSION.START");
    Expect(*cat, "SESSION.JOIN 1", {"412 :session is playing"});
    // cat's session is numbered 2, and ann and bob hear of it even though they sit in a playing
    // session.
    Expect(*cat, "SESSION.RESERVE 1 2 ()", {"113 1 0 2 1 cat () :", "114 cat 0 HOST", "215 1 1"});
    EXPECT_EQ(ann->Line(), ":cat SESSION.NEWMEMBER 2");
    EXPECT_EQ(bob->Line(), ":cat SESSION.NEWMEMBER 2");

    auto dan = InLobby("dan");
    // A third session exceeds max_sessions_per_lobby of 2.
    Expect(*dan, "SESSION.RESERVE 2 2 ()", {"413 :no more sessions in this lobby"});
}

TEST_F(LobbydTest, RequestLinesAreFramedAndBounded) {
    auto ann = InLobby("ann");
    const std::string query = "LOBBY.QSESSIONS ";
    Expect(*ann, query + std::string(510 - query.size(), 'x'), {"218 0 0"}); // 512 bytes with CR LF
    const std::string head = "LOBBY.CHAT :";
    // 511 bytes before CR LF is one byte past the limit.
    Expect(*ann, head + std::string(511 - head.size(), 'x'), {"501 :line too long"});
    // After a 70000-byte line the connection still answers, with the same refusal.
    Expect(*ann, head + std::string(70000, 'x'), {"501 :line too long"});
    // Blank lines are no requests; a line may end in LF alone.
    ann->SendRaw("\r\n\n   \r\nLOBBY.STATUS\n");
    EXPECT_EQ(ann->Line(), "213 1 0 6 0 :A");
    // Two requests in one write, and one request in two writes.
    ann->SendRaw("LOBBY.STATUS\r\nGAME.STATUS\r\nTAVO.");
    EXPECT_EQ(ann->Line(), "213 1 0 6 0 :A");
    EXPECT_EQ(ann->Line(), "212 1 12 0 :RUZED");
    ann->SendRaw("STATUS\r\n");
    // TAVO.STATUS ends in different text from the TAVO.JOIN welcome.
    EXPECT_EQ(ann->Line(), "211 1 1 0 :lobby service");
}

TEST_F(LobbydTest, RelayedChatsStayOneLineWithoutNul) {
    auto ann = InLobby("ann");
    auto bob = InLobby("bob");
    const std::string request = "LOBBY.CHAT :", relayed = ":ann LOBBY.CHAT :";
    // A 512-byte request would be relayed longer than that: refused, and bob hears nothing of it.
    Expect(*ann, request + std::string(510 - request.size(), 'x'), {"501 :text too long"});
    // Text of 511 - 17 = 494 bytes would be relayed as 511 bytes, one over.
    Expect(*ann, request + std::string(511 - relayed.size(), 'x'), {"501 :text too long"});
    Expect(*ann, request + std::string("a\0b", 3), {"501 :bad byte in line"});
    Expect(*ann, request + "a\rb", {"501 :bad byte in line"});
    // The longest text that fits reaches bob as a line of exactly 512 bytes with its CR LF, and it is the
    // first line bob gets.
    const std::string longest(510 - relayed.size(), 'y');
    Expect(*ann, request + longest, {"210 :sent"});
    // Reading a fixed byte count keeps the CR LF. Since these are bob's first bytes, none of the
    // refused chats reached him.
    std::string line = bob->Bytes(512);
    EXPECT_EQ(line, relayed + longest + "\r\n");
}

TEST_F(LobbydTest, FaultsShapeTheNextAnswer) {
    ServerOptions options;
    // Each answer gets " #n", where n counts the connection's requests: the dropped TAVO.JOIN is
    // #2, so TAVO.STATUS is #3.
    options.tag_answers = true;
    server_.reset();
    StartServer(options);

    auto c = Client();
    Expect(*c, "LOGIN ann pw", {"210 :welcome ann #1"});

    // Drop gives no answer, so the next line read belongs to TAVO.STATUS.
    server_->InjectFault("TAVO.JOIN", Fault::Drop());
    c->Send("TAVO.JOIN");
    Expect(*c, "TAVO.STATUS", {"211 1 1 0 :lobby service #3"});

    // A delayed answer still comes before the answers of later requests.
    server_->InjectFault("GAME.JOIN", Fault::Delay(30));
    c->Send("GAME.JOIN RUZED");
    // Both answers are read by one Expect: #4, the delayed one, comes first.
    Expect(*c, "GAME.STATUS", {"212 1 12 0 :RUZED #4", "212 1 12 0 :RUZED #5"});

    // The kAnyCommand key targets every command; the answer below still reads as one whole line.
    server_->InjectFault(lobbyd::kAnyCommand, Fault::Drip(1));
    Expect(*c, "LOBBY.JOIN A", {"213 1 0 6 0 :A #6"});

    // Padded with notice events so the answer is exactly 4,096 bytes, written as 2,048 + 2,048.
    server_->InjectFault("LOBBY.STATUS", Fault::Split(2048, 10, 4096));
    c->Send("LOBBY.STATUS");
    std::string burst = c->Bytes(4096);
    ASSERT_EQ(burst.size(), 4096u);
    EXPECT_EQ(burst.rfind(":lobbyd TAVO.NOTICE :", 0), 0u);
    const std::string tail = "213 1 0 6 0 :A #7\r\n";
    EXPECT_EQ(burst.substr(burst.size() - tail.size()), tail);
    std::size_t start = 0;
    // The walk checks that every CR LF-ended line of the burst keeps within 512 bytes.
    while (start < burst.size()) {
        std::size_t end = burst.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end + 2 - start, 512u);
        start = end + 2;
    }

    server_->InjectFault("LOBBY.LSESSIONS", Fault::Pad(2048));
    c->Send("LOBBY.LSESSIONS");
    std::string padded = c->Bytes(2048);
    // Padded to 2048 bytes; an answer without text gets the tag after " :".
    EXPECT_EQ(padded.substr(padded.size() - 13), "218 0 0 :#8\r\n");

    server_->InjectFault("LOBBY.STATUS", Fault::Garbage());
    c->Send("LOBBY.STATUS");
    // Garbage bytes arrive exactly as Fault::Garbage() holds them.
    EXPECT_EQ(c->Bytes(Fault::Garbage().bytes.size()), Fault::Garbage().bytes);

    server_->InjectFault("PLAYER.STATUS", Fault::OverLong(600));
    c->Send("PLAYER.STATUS");
    std::string longline = c->Line();
    // 598 bytes plus CR LF make the asked-for 600, past the 512-byte rule on purpose.
    EXPECT_EQ(longline.size(), 598u);
    EXPECT_EQ(longline.rfind("210 :xxx", 0), 0u);

    // The greeting can be faulted like an answer.
    server_->InjectFault(lobbyd::kGreetingKey, Fault::Replace("530 :go away\r\n"));
    RawLineClient refused;
    ASSERT_TRUE(refused.Connect(server_->Port()));
    EXPECT_EQ(refused.Line(), "530 :go away");
    server_->InjectFault(lobbyd::kGreetingKey, Fault::Drop());
    RawLineClient silent;
    ASSERT_TRUE(silent.Connect(server_->Port()));
    // With the greeting dropped, the first line read is the log-in answer, tagged #1 because
    // counting starts again on each connection.
    Expect(silent, "LOGIN bob pw", {"210 :welcome bob #1"});
}

TEST_F(LobbydTest, FaultsThatEndOrStallTheConnection) {
    // Close(5) sends only the first five bytes of the answer, "210 :", then closes in an orderly
    // way.
    server_->InjectFault("LOGIN", Fault::Close(5));
    auto closed = Client();
    closed->Send("LOGIN ann pw");
    // reset starts true, so EXPECT_FALSE below shows that UntilClosed set it.
    bool reset = true;
    EXPECT_EQ(closed->UntilClosed(&reset), "210 :");
    EXPECT_FALSE(reset);

    // Reset(0) sends nothing, and the peer sees a reset.
    server_->InjectFault("LOGIN", Fault::Reset(0));
    auto broken = Client();
    broken->Send("LOGIN ann pw");
    EXPECT_EQ(broken->UntilClosed(&reset), "");
    EXPECT_TRUE(reset);

    // After its answer the server reads nothing more from that connection.
    server_->InjectFault("LOGIN", Fault::StopReading());
    auto stalled = Client();
    Expect(*stalled, "LOGIN ann pw", {"210 :welcome ann"});
    std::size_t logged = server_->Requests().size();
    stalled->Send("TAVO.JOIN");
    // TAVO.JOIN never reaches the request log within the wait of 200.
    EXPECT_FALSE(server_->WaitForRequests(logged + 1, 200));

    // Others are served all along.
    auto other = Client();
    Expect(*other, "LOGIN bob pw", {"210 :welcome bob"});
}

} // namespace
