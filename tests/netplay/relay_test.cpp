// The match server stand-in: joins and their statuses, joins refused for a held seat or no seat,
// relaying in one total order with each sender's messages in order, framing across partial and
// coalesced writes, departures, and a client that stops reading.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "netplay/protocol/match_protocol.h"
#include "tools/matchrelay/relay.h"

using namespace matchproto;

namespace {

class RelayFixture {
public:
    explicit RelayFixture(size_t queueLimit = 1 << 20) {
        std::string error;
        relay = matchrelay::StartLoopbackRelay(queueLimit, &error);
        if (relay == nullptr) throw std::runtime_error(error);
    }
    std::unique_ptr<matchrelay::Relay> relay;
};

// A plain blocking client with receive time-outs.
class Raw {
public:
    explicit Raw(uint16_t port, int receiveBuffer = 0) {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
        timeval tv{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    }
    ~Raw() { Close(); }
    void Close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    void Send(const void *p, size_t n) { ASSERT_EQ(::send(fd, p, n, MSG_NOSIGNAL), static_cast<ssize_t>(n)); }
    void Join(int game, int seat, int id) {
        Message m;
        EncodeJoin(m, game, seat, "p", id);
        Send(m, sizeof m);
    }
    // The next message, or an all-zero one after the time-out.
    std::vector<uint8_t> Next() {
        std::vector<uint8_t> m(kMessageSize, 0);
        size_t got = 0;
        while (got < m.size()) {
            const ssize_t n = ::recv(fd, m.data() + got, m.size() - got, 0);
            if (n <= 0) return std::vector<uint8_t>(kMessageSize, 0);
            got += static_cast<size_t>(n);
        }
        return m;
    }
    // True when nothing arrives within ms.
    bool Quiet(int ms) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, ms) == 0;
    }
    int fd = -1;
};

std::vector<uint8_t> Action(int32_t type, int32_t arg, int32_t sender) {
    Message m;
    EncodeAction(m, type, 1, arg, sender, nullptr, 0);
    return std::vector<uint8_t>(m, m + kMessageSize);
}

int Status(const std::vector<uint8_t> &m) { return Code(m.data()) == kCodeStatus ? GetI32(m.data() + 4) : 0; }

// a joins game 1 as seat 0, then b as `seatB`; the joined statuses are read.
void JoinTwo(Raw &a, Raw &b, int seatB) {
    a.Join(1, 0, 1);
    a.Next();
    b.Join(1, seatB, seatB + 1);
    b.Next(), b.Next(), a.Next();
}

} // namespace

TEST(MatchRelay, EachClientHearsOfEveryJoinedPlayerOfItsGameOnly) {
    RelayFixture f;
    Raw a(f.relay->Port()), b(f.relay->Port()), other(f.relay->Port());
    a.Join(1, 0, 1);
    EXPECT_EQ(Status(a.Next()), kStatusJoined);
    other.Join(2, 0, 9);
    EXPECT_EQ(Status(other.Next()), kStatusJoined);
    b.Join(1, 1, 2);
    // The late joiner hears of both players, the early one of the newcomer.
    EXPECT_EQ(Status(b.Next()), kStatusJoined);
    EXPECT_EQ(Status(b.Next()), kStatusJoined);
    EXPECT_EQ(Status(a.Next()), kStatusJoined);
    EXPECT_TRUE(other.Quiet(100));
    // Game 2 hears nothing of game 1's actions.
    const auto m = Action(kActAck, 3, 1);
    a.Send(m.data(), m.size());
    EXPECT_EQ(a.Next(), m);
    EXPECT_EQ(b.Next(), m);
    EXPECT_TRUE(other.Quiet(100));
    // A chat is echoed byte for byte to its sender too, and to nobody of another game.
    Message chat;
    EncodeChat(chat, 1, 2, 0, "hello");
    b.Send(chat, sizeof chat);
    const std::vector<uint8_t> c(chat, chat + kMessageSize);
    EXPECT_EQ(b.Next(), c);
    EXPECT_EQ(a.Next(), c);
    EXPECT_TRUE(other.Quiet(100));
}

// With no arguments the server listens where a match server does: port 6500 of every address.
TEST(MatchRelay, TheDefaultsAreTheMatchPortOnEveryAddress) {
    const matchrelay::Options o;
    EXPECT_EQ(o.port, 6500);
    EXPECT_EQ(o.port, kDefaultPort);
    EXPECT_EQ(o.address, "0.0.0.0");
    EXPECT_FALSE(o.exitWhenIdle);
}

TEST(MatchRelay, EveryClientSeesOneOrderWithEachSendersMessagesInTheirOrder) {
    RelayFixture f;
    std::vector<std::unique_ptr<Raw>> clients;
    for (int s = 0; s < 4; ++s) {
        clients.push_back(std::make_unique<Raw>(f.relay->Port()));
        clients.back()->Join(1, s, s + 1);
        for (int k = 0; k <= s; ++k)
            EXPECT_EQ(Status(clients.back()->Next()), kStatusJoined);
        for (int e = 0; e < s; ++e)
            EXPECT_EQ(Status(clients[e]->Next()), kStatusJoined);
    }
    constexpr int kEach = 300;
    std::vector<std::thread> senders;
    for (int s = 0; s < 4; ++s) {
        senders.emplace_back([&, s] {
            for (int i = 0; i < kEach; ++i) {
                const auto m = Action(kActAck, i, s + 1);
                ::send(clients[s]->fd, m.data(), m.size(), MSG_NOSIGNAL);
            }
        });
    }
    std::vector<std::vector<std::pair<int, int>>> seen(4);
    std::vector<std::thread> readers;
    for (int s = 0; s < 4; ++s) {
        readers.emplace_back([&, s] {
            for (int i = 0; i < 4 * kEach; ++i) {
                const auto m = clients[s]->Next();
                seen[s].emplace_back(GetI32(m.data() + 16), GetI32(m.data() + 12));
            }
        });
    }
    for (auto &t : senders)
        t.join();
    for (auto &t : readers)
        t.join();
    for (int s = 1; s < 4; ++s)
        EXPECT_EQ(seen[s], seen[0]) << "client " << s;
    std::vector<int> next(5, 0);
    for (const auto &[sender, i] : seen[0]) {
        ASSERT_GE(sender, 1);
        ASSERT_LE(sender, 4);
        EXPECT_EQ(i, next[sender]++) << "sender " << sender;
    }
    EXPECT_EQ(f.relay->GetStats().relayed, 4u * kEach);
}

// Messages written in pieces of any size, or many at once, are relayed whole.
TEST(MatchRelay, PartialAndCoalescedWritesAreFramed) {
    RelayFixture f;
    Raw a(f.relay->Port()), b(f.relay->Port());
    JoinTwo(a, b, 1);
    std::vector<uint8_t> stream;
    for (int i = 0; i < 6; ++i) {
        const auto m = Action(kActAck, i, 1);
        stream.insert(stream.end(), m.begin(), m.end());
    }
    size_t at = 0;
    for (size_t piece : {1u, 3u, 60u, 64u, 100u}) {
        a.Send(stream.data() + at, piece);
        at += piece;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    a.Send(stream.data() + at, stream.size() - at);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(GetI32(b.Next().data() + 12), i);
}

TEST(MatchRelay, ADepartureIsToldWithTheSeatAndAnEmptyGameIsForgotten) {
    RelayFixture f;
    {
        Raw a(f.relay->Port()), b(f.relay->Port());
        JoinTwo(a, b, 2);
        b.Close();
        const auto left = a.Next();
        EXPECT_EQ(Status(left), kStatusLeft);
        EXPECT_EQ(GetI32(left.data() + 8), 2);
    }
    // Game 1 is empty now: a new first player hears of itself alone.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Raw c(f.relay->Port());
    c.Join(1, 0, 1);
    EXPECT_EQ(Status(c.Next()), kStatusJoined);
    EXPECT_TRUE(c.Quiet(100));
}

TEST(MatchRelay, AConnectionThatDoesNotJoinFirstIsClosed) {
    RelayFixture f;
    Raw a(f.relay->Port());
    const auto m = Action(kActAck, 1, 1);
    a.Send(m.data(), m.size());
    uint8_t byte;
    EXPECT_EQ(::recv(a.fd, &byte, 1, 0), 0);
}

// A client that stops reading is cut off once its queue is full; the others go on and hear it left.
TEST(MatchRelay, AClientThatStopsReadingIsDisconnectedWithoutStallingTheOthers) {
    RelayFixture f(64 * 1024);
    Raw stuck(f.relay->Port(), 4096), a(f.relay->Port());
    stuck.Join(1, 1, 2);
    stuck.Next();
    a.Join(1, 0, 1);
    for (int i = 0; i < 2; ++i)
        a.Next();
    std::atomic<bool> leftSeen{false};
    std::atomic<int> actions{0};
    // The sender keeps at most 256 messages ahead of what `a` has read, so only the stuck client's
    // queue grows.
    std::thread sender([&] {
        const auto m = Action(kActAck, 5, 1);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int i = 0; i < 400000 && !leftSeen && std::chrono::steady_clock::now() < deadline;) {
            if (i - actions.load() >= 256) {
                std::this_thread::yield();
                continue;
            }
            ::send(a.fd, m.data(), m.size(), MSG_NOSIGNAL);
            ++i;
        }
    });
    bool sawLeft = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!leftSeen && std::chrono::steady_clock::now() < deadline) {
        const auto got = a.Next();
        if (Status(got) == kStatusLeft) {
            EXPECT_EQ(GetI32(got.data() + 8), 1);
            sawLeft = true;
            leftSeen = true;
        } else if (Code(got.data()) == kCodeAction) {
            ++actions;
        } else {
            ADD_FAILURE() << "code " << Code(got.data()) << " status " << Status(got);
            break;
        }
    }
    leftSeen = true;
    sender.join();
    EXPECT_TRUE(sawLeft);
    EXPECT_GT(actions, 0);
    // (the reader stops here, so the relay may cut it off too afterwards)
    EXPECT_GE(f.relay->GetStats().dropped, 1u);
}

// A join for a seat a connected client of the game holds, or for a seat outside 0-3, is refused: the
// connection is closed and nobody hears of it (neither a join nor, when it goes, a departure). A seat
// is free again once its holder has gone, and the same seat of another game is another seat.
TEST(MatchRelay, AJoinForAHeldSeatOrNoSeatIsRefusedAndToldToNobody) {
    RelayFixture f;
    Raw a(f.relay->Port()), b(f.relay->Port());
    JoinTwo(a, b, 1);
    struct Case {
        int game, seat;
        bool refused;
    } cases[] = {{1, 0, true}, {1, 1, true}, {1, 4, true}, {1, -1, true}, {1, 1 << 30, true}, {2, 0, false}};
    uint64_t refused = 0;
    for (const Case &c : cases) {
        Raw stranger(f.relay->Port());
        stranger.Join(c.game, c.seat, 9);
        if (c.refused) {
            uint8_t byte;
            EXPECT_EQ(::recv(stranger.fd, &byte, 1, 0), 0) << "game " << c.game << " seat " << c.seat;
            ++refused;
        } else {
            EXPECT_EQ(Status(stranger.Next()), kStatusJoined) << "game " << c.game << " seat " << c.seat;
        }
        stranger.Close();
        EXPECT_TRUE(a.Quiet(100)) << "game " << c.game << " seat " << c.seat;
        EXPECT_TRUE(b.Quiet(0));
    }
    EXPECT_EQ(f.relay->GetStats().refused, refused);
    // The game goes on for its players.
    const auto m = Action(kActAck, 4, 2);
    b.Send(m.data(), m.size());
    EXPECT_EQ(a.Next(), m);
    EXPECT_EQ(b.Next(), m);
    // Seat 1's player goes: its seat is told left and may be joined again.
    b.Close();
    const auto left = a.Next();
    EXPECT_EQ(Status(left), kStatusLeft);
    EXPECT_EQ(GetI32(left.data() + 8), 1);
    Raw again(f.relay->Port());
    again.Join(1, 1, 2);
    EXPECT_EQ(Status(again.Next()), kStatusJoined);
    EXPECT_EQ(Status(again.Next()), kStatusJoined);
    EXPECT_EQ(Status(a.Next()), kStatusJoined);
}
