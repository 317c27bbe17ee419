// Whole network matches over loopback: the match server stand-in and two to four game clients, each its
// own process, every seat played by the computer. Every client must end with the same table after every
// hand, its view told of the flower replacement in every Taiwan hand; departures at each phase and seat 0
// leaving must let the others finish or end cleanly; a stranger's join for a player's seat, and a "left"
// notice naming a client's own seat, change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "mahjong/core/play_state.h"
#include "match_support.h"
#include "netplay/protocol/match_protocol.h"
#include "tests/platform/scratch_directory.h"
#include "tools/matchrelay/relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>

namespace {

constexpr int kTimeoutMs = 90000;

// Every client that played a hand agrees on its digest with every other client that played it.
void ExpectSameDigests(const std::vector<PlayerOutcome> &out, const std::string &what) {
    for (size_t a = 0; a < out.size(); ++a) {
        for (size_t b = a + 1; b < out.size(); ++b) {
            const size_t n = std::min(out[a].digests.size(), out[b].digests.size());
            for (size_t i = 0; i < n; ++i)
                ASSERT_EQ(out[a].digests[i], out[b].digests[i]) << what << ": clients " << a << " and " << b;
        }
    }
}

int Hands(const PlayerOutcome &o) { return static_cast<int>(o.digests.size()); }

// Every copy's view is told of the flower replacement once in every Taiwan hand (its start while the
// dealt flowers still stand in the hands, its end with every flower gone to the flower rows) and never
// under Hong Kong rules; the copies agree on what stood where. At least one hand of a Taiwan match
// deals flowers.
void ExpectFlowerReplacementShown(const std::vector<PlayerOutcome> &out, int ruleSet, const std::string &what) {
    int dealtFlowers = 0;
    for (size_t c = 0; c < out.size(); ++c) {
        const PlayerOutcome &o = out[c];
        ASSERT_EQ(o.flowers.size(), o.digests.size()) << what << ": client " << c;
        for (size_t h = 0; h < o.flowers.size(); ++h) {
            int hand = 0, starts = -1, ends = -1, atStart = -1, leftInHands = -1, inRows = -1;
            ASSERT_EQ(std::sscanf(o.flowers[h].c_str(), "%d %d %d %d %d %d", &hand, &starts, &ends, &atStart,
                                  &leftInHands, &inRows),
                      6)
                << o.flowers[h];
            SCOPED_TRACE(what + ": client " + std::to_string(c) + ", hand " + std::to_string(hand));
            const int once = ruleSet == kRuleTaiwan ? 1 : 0;
            EXPECT_EQ(starts, once);
            EXPECT_EQ(ends, once);
            EXPECT_EQ(leftInHands, 0);
            EXPECT_GE(inRows, atStart) << "every flower standing at the start lies in a flower row at the end";
            if (c == 0) dealtFlowers += atStart;
            if (c > 0 && h < out[0].flowers.size()) {
                EXPECT_EQ(o.flowers[h], out[0].flowers[h]);
            }
        }
    }
    if (ruleSet == kRuleTaiwan) {
        EXPECT_GT(dealtFlowers, 0) << what;
    }
}

} // namespace

TEST(LoopbackMatch, TwoThreeAndFourClientsAgreeAfterEveryHandInBothRuleSets) {
    int matches = 0, hands = 0, clients = 0;
    for (int rule = 0; rule < 2; ++rule) {
        for (int players = 2; players <= 4; ++players) {
            const std::string what = "rule set " + std::to_string(rule) + ", " + std::to_string(players) + " clients";
            const auto out = PlayMatch(rule, 100 + players, std::vector<PlayerPlan>(players), 0, kTimeoutMs);
            ASSERT_EQ(out.size(), static_cast<size_t>(players)) << what;
            for (const PlayerOutcome &o : out) {
                EXPECT_FALSE(o.killed) << what;
                EXPECT_EQ(o.exitCode, 0) << what;
                EXPECT_EQ(o.end.rfind("END finished", 0), 0u) << what << ": " << o.end;
                EXPECT_GE(Hands(o), 4) << what;
                EXPECT_EQ(Hands(o), Hands(out[0])) << what;
            }
            ExpectSameDigests(out, what);
            ExpectFlowerReplacementShown(out, rule, what);
            ++matches;
            hands += Hands(out[0]);
            clients += players;
        }
    }
    std::printf("digest check: %d matches, %d hands, %d clients\n", matches, hands, clients);
}

// A player vanishes at a phase of a hand: the others make the seat a computer seat and finish with the
// same tables.
TEST(LoopbackMatch, APlayerLeavingAtAnyPhaseLetsTheOthersFinishAlike) {
    struct Case {
        int players, leaver, rule;
        const char *phase;
        int afterHands;
    } cases[] = {
        {3, 2, 1, "ready", 0}, {3, 1, 0, "draw", 1}, {4, 3, 1, "act", 2},    {4, 1, 0, "claims", 1},
        {3, 2, 1, "end", 1},   {2, 1, 0, "act", 0},  {4, 2, 1, "claims", 3}, {3, 1, 1, "end", 0},
    };
    for (const Case &c : cases) {
        const std::string what = std::string(c.phase) + " after " + std::to_string(c.afterHands) + " hands, seat " +
                                 std::to_string(c.leaver) + " of " + std::to_string(c.players);
        std::vector<PlayerPlan> plans(c.players);
        plans[c.leaver].leaveAt = c.phase;
        plans[c.leaver].leaveAfterHands = c.afterHands;
        const auto out = PlayMatch(c.rule, 7 + c.afterHands, plans, 0, kTimeoutMs);
        ASSERT_EQ(out.size(), plans.size()) << what;
        for (int s = 0; s < c.players; ++s) {
            EXPECT_FALSE(out[s].killed) << what << ": seat " << s;
            if (s == c.leaver) continue;
            EXPECT_EQ(out[s].end.rfind("END finished", 0), 0u) << what << ": seat " << s << " " << out[s].end;
            EXPECT_EQ(Hands(out[s]), Hands(out[(c.leaver + 1) % c.players])) << what;
        }
        EXPECT_TRUE(out[c.leaver].end.empty()) << what << ": the leaver vanished";
        ExpectSameDigests(out, what);
    }
}

// Who settles a departed seat's pending act or claim: this game's seat 0 sends it as an ordinary message;
// a seat 0 built to the protocol alone may fill it in without a message, and the others then take the
// same once it has gone on. Either way every client finishes with the same tables.
TEST(LoopbackMatch, ADepartedSeatIsSettledAlikeWhetherSeatZeroSendsItsActOrNot) {
    for (const char *phase : {"act", "claims"}) {
        for (const char *standIn : {"", "local"}) {
            const std::string what = std::string(phase) + (standIn[0] != '\0' ? ", filled in at seat 0" : ", sent");
            std::vector<PlayerPlan> plans(4);
            plans[2].leaveAt = phase;
            plans[2].leaveAfterHands = 1;
            plans[0].standIn = standIn;
            const auto out = PlayMatch(1, 11, plans, 0, kTimeoutMs);
            ASSERT_EQ(out.size(), 4u) << what;
            for (int s : {0, 1, 3}) {
                EXPECT_FALSE(out[s].killed) << what;
                EXPECT_EQ(out[s].end.rfind("END finished", 0), 0u) << what << ": seat " << s << " " << out[s].end;
                EXPECT_EQ(Hands(out[s]), Hands(out[0])) << what;
            }
            ExpectSameDigests(out, what);
        }
    }
}

// A seat 0 that never settles a departed seat's act: no wait stalls for ever; every other client (and
// seat 0 itself) ends the match within the bound with the time-out box.
TEST(LoopbackMatch, ASeatZeroThatSendsNothingForADepartedSeatEndsEveryWaitWithinItsBound) {
    constexpr int kBoundMs = 2000;
    std::vector<PlayerPlan> plans(4);
    for (PlayerPlan &p : plans)
        p.stallMs = kBoundMs;
    plans[2].leaveAt = "act";
    plans[2].leaveAfterHands = 1;
    plans[0].standIn = "none";
    const auto start = std::chrono::steady_clock::now();
    const auto out = PlayMatch(1, 13, plans, 0, kTimeoutMs);
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(out.size(), 4u);
    for (int s : {0, 1, 3}) {
        EXPECT_FALSE(out[s].killed) << "seat " << s;
        EXPECT_EQ(out[s].end.rfind("END ended", 0), 0u) << "seat " << s << ": " << out[s].end;
        ASSERT_EQ(out[s].boxes.size(), 1u) << "seat " << s;
        EXPECT_EQ(out[s].boxes[0], "<Qorvanta2002>提示訊息|牌友連線逾時 !!") << "seat " << s;
    }
    EXPECT_LT(seconds, 20) << "a hand and the 2 s bound, far from the players' own minute";
    ExpectSameDigests(out, "stalled");
}

// The departure notice: every remaining client chats "<name> 離線了!!" once, and each of them sees it from
// every remaining client (its own as the server's copy comes back).
TEST(LoopbackMatch, TheDepartureNoticeReachesEveryRemainingClientFromEachOfThem) {
    std::vector<PlayerPlan> plans(4);
    plans[2].leaveAt = "draw";
    const auto out = PlayMatch(0, 17, plans, 0, kTimeoutMs);
    ASSERT_EQ(out.size(), 4u);
    for (int s : {0, 1, 3}) {
        std::vector<std::string> notices;
        for (const std::string &line : out[s].chats)
            // (Only the leaver's: at the match's end the first client to finish is announced too.)
            if (line.find("player2 離線了!!") != std::string::npos) notices.push_back(line);
        std::sort(notices.begin(), notices.end());
        const std::vector<std::string> expected = {"0 player2 離線了!!", "1 player2 離線了!!", "3 player2 離線了!!"};
        EXPECT_EQ(notices, expected) << "seat " << s;
    }
}

// Nobody else deals or draws: when seat 0 goes, every other client ends the match cleanly.
TEST(LoopbackMatch, SeatZeroLeavingEndsTheMatchCleanlyEverywhere) {
    for (const char *phase : {"ready", "draw", "claims", "end"}) {
        std::vector<PlayerPlan> plans(3);
        plans[0].leaveAt = phase;
        plans[0].leaveAfterHands = phase[0] == 'r' ? 0 : 1;
        const auto out = PlayMatch(1, 3, plans, 0, kTimeoutMs);
        ASSERT_EQ(out.size(), 3u);
        for (int s = 1; s < 3; ++s) {
            EXPECT_FALSE(out[s].killed) << phase;
            EXPECT_EQ(out[s].exitCode, 0) << phase;
            EXPECT_EQ(out[s].end.rfind("END ended", 0), 0u) << phase << ": " << out[s].end;
            // Told by the box with the match's caption.
            EXPECT_EQ(out[s].boxes, std::vector<std::string>{"<Qorvanta2002>提示訊息|桌長離線 !!"}) << phase;
        }
        ExpectSameDigests(out, phase);
    }
}

// The `server` program as the game starts it: a free port, exit once the last client has left.
TEST(LoopbackMatch, TheServerProgramServesAMatchAndExitsWhenIdle) {
    const plattest::ScratchDirectory scratch("mj_match_");
    ASSERT_TRUE(scratch.ok());
    const std::string &dir = scratch.path();
    const std::string portFile = dir + "/port";
    const pid_t server = ::fork();
    if (server == 0) {
        ::execl(MJ_MATCH_SERVER, MJ_MATCH_SERVER, "--port", "0", "--address", "127.0.0.1", "--exit-when-idle",
                "--port-file", portFile.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    int port = 0;
    for (int i = 0; i < 500 && port == 0; ++i) {
        std::ifstream in(portFile);
        in >> port;
        if (port == 0) ::usleep(10000);
    }
    ASSERT_GT(port, 0);
    const auto out = PlayMatch(0, 5, std::vector<PlayerPlan>(2), port, kTimeoutMs);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].end.rfind("END finished", 0), 0u) << out[0].end;
    ExpectSameDigests(out, "server program");
    int status = -1;
    for (int i = 0; i < 500; ++i) {
        if (::waitpid(server, &status, WNOHANG) == server) break;
        ::usleep(10000);
    }
    if (!WIFEXITED(status)) {
        ::kill(server, SIGKILL);
        ::waitpid(server, &status, 0);
        ADD_FAILURE() << "the server did not exit once idle";
    } else {
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

// A client that joins, sends its settings and then only messages whose fields are out of range (or that
// name no player), and leaves: the others drop every one of them the same way and finish the match alike.
TEST(LoopbackMatch, AClientSendingInvalidMessagesHarmsNobody) {
    using namespace matchproto;
    std::string error;
    const auto started = matchrelay::StartLoopbackRelay(1 << 20, &error);
    ASSERT_NE(started, nullptr) << error;
    matchrelay::Relay &relay = *started;
    const plattest::ScratchDirectory scratch("mj_match_");
    ASSERT_TRUE(scratch.ok());
    const std::string &dir = scratch.path();
    std::vector<int> pids;
    std::vector<std::string> files;
    for (int s = 0; s < 2; ++s) {
        files.push_back(dir + "/digest" + std::to_string(s));
        pids.push_back(StartPlayer(relay.Port(), s, 3, 1, 21, files.back(), PlayerPlan{}));
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(relay.Port());
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
    auto send = [fd](const Message m) { ::send(fd, m, kMessageSize, MSG_NOSIGNAL); };
    Message m;
    EncodeJoin(m, 1, 2, "mallory", 3);
    send(m);
    // Everything goes out once all three have joined, so every client hears all of it.
    timeval tv{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    for (int joined = 0; joined < 3;) {
        uint8_t in[kMessageSize];
        if (::recv(fd, in, sizeof in, MSG_WAITALL) != kMessageSize) break;
        if (Code(in) == kCodeStatus && GetI32(in + 4) == kStatusJoined) ++joined;
    }
    MatchSettings ms;
    ms.basePoints = 1 << 30;
    ms.pointsPerTai = 1 << 30;
    ms.role = 9;
    uint8_t settings[kSettingsBytes];
    EncodeSettings(ms, settings);
    EncodeAction(m, kActSettings, 1, 2, 3, settings, sizeof settings);
    send(m);
    EncodeAction(m, kActReadyRequest, 1, 2, 3, nullptr, 0);
    send(m);
    struct Bad {
        int32_t type, arg, sender;
        std::vector<uint8_t> payload;
    } bad[] = {
        {kActSettings, 7, 3, {}},        {kActAck, 99, 3, {2}},         {kActAck, 1, 3, {9}},
        {kActDice, 40, 3, {9, 9, 9, 9}}, {kActHandA, 9, 3, {}},         {kActDraw, 0x7777, 3, {}},
        {kActDiscard, 0, 3, {7, 30}},    {kActWin, 6, 3, {0x77, 0x77}}, {kActKongSelf, 1, 3, {0x40, 0}},
        {kActClaim, 0, 3, {2, 3, 0}},    {kActResolved, 0, 3, {9, 9}},  {kActReady, 0, 3, {8}},
        {kActReadyRequest, 3, 3, {}},    {kActDraw, 0x05, 3, {}},       {kActAck, 1, 999, {2}},
        {kActDiscard, 0, 3, {0, 3}},     {kActDice, 2, 3, {1, 1}},      {kActResolved, 0, 3, {5, 1}},
    };
    int sent = 0;
    for (int round = 0; round < 3; ++round) {
        for (const Bad &b : bad) {
            EncodeAction(m, b.type, 1, b.arg, b.sender, b.payload.data(), b.payload.size());
            send(m);
            ++sent;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::close(fd);
    const auto out = CollectPlayers(pids, files, kTimeoutMs);
    relay.Stop();
    ASSERT_EQ(out.size(), 2u);
    int dropped[2] = {-1, -1};
    for (int s = 0; s < 2; ++s) {
        EXPECT_FALSE(out[s].killed);
        EXPECT_EQ(out[s].end.rfind("END finished", 0), 0u) << out[s].end;
        int hands = 0;
        std::sscanf(out[s].end.c_str(), "END finished %d %d", &hands, &dropped[s]);
        EXPECT_GE(hands, 4);
    }
    EXPECT_EQ(dropped[0], dropped[1]);
    EXPECT_EQ(dropped[0], sent);
    ExpectSameDigests(out, "invalid messages");
}

namespace {

// True when some client showed a departure notice while hands were still being played (after the
// match's last hand the first client to leave is announced to the others, as any leaver is).
bool NoticeDuringPlay(const PlayerOutcome &o) {
    for (size_t i = 0; i < o.chats.size(); ++i)
        if (o.chats[i].find("離線了!!") != std::string::npos && o.chatHands[i] < o.digests.size()) return true;
    return false;
}

// Every client finished the match it began, with the same tables, no box, no departure taken or told.
void ExpectUntouchedMatch(const std::vector<PlayerOutcome> &out, size_t players, const std::string &what) {
    ASSERT_EQ(out.size(), players) << what;
    for (size_t s = 0; s < out.size(); ++s) {
        EXPECT_FALSE(out[s].killed) << what << ": seat " << s;
        EXPECT_EQ(out[s].end.rfind("END finished", 0), 0u) << what << ": seat " << s << " " << out[s].end;
        EXPECT_TRUE(out[s].boxes.empty()) << what << ": seat " << s << " " << out[s].boxes[0];
        EXPECT_EQ(out[s].departed, 0) << what << ": seat " << s;
        EXPECT_FALSE(NoticeDuringPlay(out[s])) << what << ": seat " << s;
        EXPECT_GE(Hands(out[s]), 4) << what;
        EXPECT_EQ(Hands(out[s]), Hands(out[0])) << what;
    }
    ExpectSameDigests(out, what);
}

// Waits (at most timeoutMs) until the file holds a hand's digest: the match is under way.
bool WaitForFirstHand(const std::string &file, int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < until) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line))
            if (!line.empty() && line[0] >= '1' && line[0] <= '9') return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

int ConnectLoopback(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    timeval tv{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return fd;
}

// Sits between one client and the match server and passes every byte both ways, except that once the
// server has sent the client `afterDraws` drawn tiles it slips in, between two messages, a "left" status
// naming `seat`: what a server that took a stranger's join for that seat tells the seat's own client
// when the stranger goes. Bounded: it gives up after `timeoutMs`.
class StatusSlipper {
public:
    StatusSlipper(uint16_t serverPort, int seat, int afterDraws, int timeoutMs)
        : server_(serverPort), seat_(seat), afterDraws_(afterDraws),
          until_(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(listen_, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 && ::listen(listen_, 1) == 0 &&
            ::getsockname(listen_, reinterpret_cast<sockaddr *>(&a), &len) == 0)
            port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~StatusSlipper() {
        stop_ = true;
        thread_.join();
        ::close(listen_);
    }
    uint16_t Port() const { return port_; }
    bool Slipped() const { return slipped_; }

private:
    bool TimeLeft() const { return !stop_ && std::chrono::steady_clock::now() < until_; }

    void Run() {
        using namespace matchproto;
        int client = -1;
        while (client < 0 && TimeLeft()) {
            pollfd p{listen_, POLLIN, 0};
            if (::poll(&p, 1, 100) > 0) client = ::accept(listen_, nullptr, nullptr);
        }
        const int server = client >= 0 ? ConnectLoopback(server_) : -1;
        const int one = 1; // each piece goes on at once, as the server sends it
        for (int fd : {client, server})
            if (fd >= 0) ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::string fromServer; // bytes of a message not yet whole
        int draws = 0;
        for (bool open = client >= 0 && server >= 0; open && TimeLeft();) {
            pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (::poll(p, 2, 100) <= 0) continue;
            char bytes[4096];
            if (p[0].revents != 0) {
                const ssize_t n = ::recv(client, bytes, sizeof bytes, 0);
                open = n > 0 && ::send(server, bytes, static_cast<size_t>(n), MSG_NOSIGNAL) == n;
            }
            if (open && p[1].revents != 0) {
                const ssize_t n = ::recv(server, bytes, sizeof bytes, 0);
                open = n > 0;
                if (open) fromServer.append(bytes, static_cast<size_t>(n));
                // Whole messages go on at once, the slipped status among them.
                std::string toClient;
                size_t whole = 0;
                for (; fromServer.size() - whole >= kMessageSize; whole += kMessageSize) {
                    const auto *m = reinterpret_cast<const uint8_t *>(fromServer.data() + whole);
                    toClient.append(fromServer, whole, kMessageSize);
                    if (Code(m) == kCodeAction && GetI32(m + 4) == kActDraw) ++draws;
                    if (draws == afterDraws_ && !slipped_) {
                        Message left;
                        EncodeStatus(left, kStatusLeft, seat_);
                        toClient.append(reinterpret_cast<const char *>(left), kMessageSize);
                        slipped_ = true;
                    }
                }
                open = open && ::send(client, toClient.data(), toClient.size(), MSG_NOSIGNAL) ==
                                   static_cast<ssize_t>(toClient.size());
                fromServer.erase(0, whole);
            }
        }
        if (client >= 0) ::close(client);
        if (server >= 0) ::close(server);
    }

    uint16_t server_ = 0, port_ = 0;
    int seat_, afterDraws_;
    std::chrono::steady_clock::time_point until_;
    int listen_ = -1;
    std::atomic<bool> stop_{false}, slipped_{false};
    std::thread thread_;
};

} // namespace

// A stranger on the match port sends a join naming a live game and a seat a player holds (or a seat no
// table has), then closes: the server refuses it and tells nobody, so the match goes on untouched.
TEST(LoopbackMatch, AStrangersJoinForAHeldSeatChangesNothingInALiveMatch) {
    using namespace matchproto;
    std::string error;
    const auto relay = matchrelay::StartLoopbackRelay(1 << 20, &error);
    ASSERT_NE(relay, nullptr) << error;
    const plattest::ScratchDirectory scratch("mj_match_");
    ASSERT_TRUE(scratch.ok());
    std::vector<int> pids;
    std::vector<std::string> files;
    PlayerPlan plan;
    plan.lingerMs = 2000; // the last hand's digests are written before anyone leaves
    for (int s = 0; s < 3; ++s) {
        files.push_back(scratch.path() + "/digest" + std::to_string(s));
        pids.push_back(StartPlayer(relay->Port(), s, 3, 1, 23, files.back(), plan));
    }
    ASSERT_TRUE(WaitForFirstHand(files[0], kTimeoutMs));
    const int seats[] = {0, 1, 2, 4, -1};
    for (int seat : seats) {
        const int fd = ConnectLoopback(relay->Port());
        ASSERT_GE(fd, 0);
        Message join;
        EncodeJoin(join, 1, seat, "player0", 1);
        EXPECT_EQ(::send(fd, join, kMessageSize, MSG_NOSIGNAL), kMessageSize);
        // Refused: the server closes the connection without a word.
        uint8_t in[kMessageSize];
        EXPECT_EQ(::recv(fd, in, sizeof in, MSG_WAITALL), 0) << "seat " << seat;
        ::close(fd);
    }
    const auto out = CollectPlayers(pids, files, kTimeoutMs);
    EXPECT_EQ(relay->GetStats().refused, std::size(seats));
    relay->Stop();
    ExpectUntouchedMatch(out, 3, "a stranger's joins");
}

// A server that did take a stranger's join for a held seat reports the seat as left when the stranger
// goes, to the seat's own client too. That client drops the notice (its connection is open, so its
// seat has not left) and keeps its seat; the match goes on alike, for the host's seat and a member's.
TEST(LoopbackMatch, AClientNeverTakesItsOwnSeatAsDeparted) {
    for (int seat : {0, 1}) {
        const std::string what = "seat " + std::to_string(seat) + " told it left";
        std::string error;
        const auto relay = matchrelay::StartLoopbackRelay(1 << 20, &error);
        ASSERT_NE(relay, nullptr) << error;
        StatusSlipper slipper(relay->Port(), seat, 3, kTimeoutMs);
        ASSERT_NE(slipper.Port(), 0);
        const plattest::ScratchDirectory scratch("mj_match_");
        ASSERT_TRUE(scratch.ok());
        std::vector<int> pids;
        std::vector<std::string> files;
        PlayerPlan plan;
        plan.lingerMs = 2000;
        for (int s = 0; s < 3; ++s) {
            files.push_back(scratch.path() + "/digest" + std::to_string(s));
            pids.push_back(
                StartPlayer(s == seat ? slipper.Port() : relay->Port(), s, 3, 0, 29 + seat, files.back(), plan));
        }
        const auto out = CollectPlayers(pids, files, kTimeoutMs);
        relay->Stop();
        EXPECT_TRUE(slipper.Slipped()) << what;
        ExpectUntouchedMatch(out, 3, what);
        for (int s = 0; s < 3; ++s) {
            int hands = 0, dropped = -1;
            std::sscanf(out[s].end.c_str(), "END finished %d %d", &hands, &dropped);
            EXPECT_EQ(dropped, s == seat ? 1 : 0) << what << ": seat " << s;
        }
    }
}
