// The LAN session against a fake peer made of plain sockets on loopback: the datagram checks, the table
// list (announcements, table-closed notices, ageing), a host's logins in order, the full table, drops
// and renumbering, CmdLeave, the launch texts, a member's side, and failures that leave it browsing.
// Ports are chosen by the system; broadcasts go to 127.255.255.255 and never leave the machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "netplay/lan_protocol.h"
#include "netplay/lan_session.h"
#include "netplay/online_session.h"
#include "netplay/protocol/match_protocol.h"
#include "platform/clock.h"
#include "platform/message_queue.h"
#include "platform/text/big5.h"
#include "tests/netplay/loopback.h"

using namespace lanproto;

namespace {

constexpr uint32_t kLanMessage = plat::kWmUser + 200;
constexpr const char *kBroadcast = "127.255.255.255";

plat::LResult SocketProc(plat::Hwnd, uint32_t message, plat::WParam wparam, plat::LParam lparam) {
    if (message == kLanMessage) LanSocketEvent(wparam, lparam);
    return 0;
}

// Runs the session's side (socket events and its tick) until done() or three seconds of real time.
template <typename Done> bool Until(Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        plat::SocketsWait(5);
        plat::Msg msg;
        for (int i = 0; i < 64 && plat::PeekMessage(&msg); ++i)
            plat::DispatchMessage(msg);
        LanTick();
    }
    return true;
}
void Pump(int rounds) {
    for (int r = 0; r < rounds; ++r) {
        plat::SocketsWait(2);
        plat::Msg msg;
        for (int i = 0; i < 64 && plat::PeekMessage(&msg); ++i)
            plat::DispatchMessage(msg);
        LanTick();
    }
}

// The fake peer: a UDP socket on the session's port (it hears every broadcast) and TCP connections.
struct Peer {
    int udp = -1;
    uint16_t udpPort = 0;
    explicit Peer(uint16_t port) : udpPort(port) {
        udp = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        const int one = 1;
        ::setsockopt(udp, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        ::setsockopt(udp, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
        sockaddr_in a = Address("0.0.0.0", port);
        ::bind(udp, reinterpret_cast<sockaddr *>(&a), sizeof a);
    }
    ~Peer() { ::close(udp); }
    void Send(const void *d, size_t n) const {
        sockaddr_in a = Address(kBroadcast, udpPort);
        ::sendto(udp, d, n, 0, reinterpret_cast<sockaddr *>(&a), sizeof a);
    }
    void Announce(const Announcement &a) const {
        uint8_t d[kAnnounceBytes];
        EncodeAnnouncement(a, d);
        Send(d, sizeof d);
    }
    void Line(const std::string &text) const {
        uint8_t d[kLineBytes];
        EncodeLine(text, d);
        Send(d, sizeof d);
    }
    // Every datagram heard so far.
    std::vector<std::vector<uint8_t>> Heard() const {
        std::vector<std::vector<uint8_t>> out;
        for (int i = 0; i < 1000; ++i) {
            uint8_t d[256];
            const ssize_t n = ::recv(udp, d, sizeof d, 0);
            if (n < 0) break;
            out.emplace_back(d, d + n);
        }
        return out;
    }
    // The last announcement heard, if any.
    bool LastAnnouncement(Announcement *out) const {
        bool any = false;
        for (const auto &d : Heard())
            if (DecodeAnnouncement(d.data(), d.size(), out)) any = true;
        return any;
    }
};

int Connect(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = Address("127.0.0.1", port);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    timeval tv{3, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return fd;
}

// One whole 128-byte message from a fake member's connection while the session runs; false when the
// connection ended.
bool Read128(int fd, uint8_t *m) {
    size_t got = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (got < kTcpMessageBytes && std::chrono::steady_clock::now() < end) {
        Pump(1);
        const ssize_t n = ::recv(fd, m + got, kTcpMessageBytes - got, MSG_DONTWAIT);
        if (n == 0) return false;
        if (n > 0) got += static_cast<size_t>(n);
    }
    return got == kTcpMessageBytes;
}

bool Closed(int fd) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < end) {
        Pump(1);
        uint8_t b[256];
        const ssize_t n = ::recv(fd, b, sizeof b, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) return true;
    }
    return false;
}

class LanSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::UseVirtualClock(true, 1000);
        config.broadcast = kBroadcast;
        config.address = "127.0.0.1";
        config.tcpPort = FreePort(SOCK_STREAM);
        config.udpPort = FreePort(SOCK_DGRAM);
        peer = std::make_unique<Peer>(config.udpPort);
        lines.clear();
        seatOpen = 0;
        LanView view;
        view.line = [](const std::string &t) { lines.push_back(t); };
        view.seatView = [](bool open) { seatOpen += open ? 1 : -1; };
        ASSERT_TRUE(LanSessionStart(config, view, plat::RegisterWindowProc(SocketProc), kLanMessage));
        LanSetPlayer("Host Player", 3, 1);
    }
    void TearDown() override {
        LanSessionEnd();
        for (int fd : fds)
            ::close(fd);
    }
    // A fake member connects, is asked to log in and logs in; returns its connection.
    int Member(const std::string &name, int role) {
        const int fd = Connect(config.tcpPort);
        fds.push_back(fd);
        uint8_t m[kTcpMessageBytes];
        EXPECT_TRUE(Read128(fd, m));
        std::string text;
        EXPECT_TRUE(DecodeLine(m, sizeof m, &text));
        EXPECT_EQ(text, "CmdLogin");
        TcpMessage login;
        EncodeLogin(name, role, login);
        ::send(fd, login, sizeof login, 0);
        EXPECT_TRUE(Read128(fd, m));
        EXPECT_EQ(Code(m, sizeof m), kCodeNotice);
        EXPECT_EQ(matchproto::GetI32(m + 4), kNoticeRegistered);
        return fd;
    }
    // A fake host's listening socket on the table port (closed at the end of the test); -1 on failure.
    int FakeHostListen() {
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        const int one = 1;
        ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a = Address("127.0.0.1", config.tcpPort);
        if (::bind(listener, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(listener, 5) != 0) {
            ::close(listener);
            return -1;
        }
        fds.push_back(listener);
        return listener;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (int i = 1; i <= g_lan.memberCount; ++i)
            out.push_back(g_lan.members[i].name);
        return out;
    }

    LanConfig config;
    std::unique_ptr<Peer> peer;
    std::vector<int> fds;
    static inline std::vector<std::string> lines;
    static inline int seatOpen = 0;
};

std::string Numbered(const char *prefix, int n) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%d", prefix, n);
    return text;
}

Announcement Table(int table, const char *host, int count = 2) {
    Announcement a;
    a.address = "127.0.0.1";
    a.count = count;
    a.table = table;
    a.ruleSet = 1;
    a.names[0] = host;
    for (int i = 1; i < count; ++i)
        a.names[i] = Numbered("m", i);
    a.roles[0] = 13;
    return a;
}

} // namespace

// What a copy puts on the wire, field by field: every LAN message kind at its offsets, zeros elsewhere.
TEST(LanProtocol, OutgoingMessagesFollowTheProtocolsTablesByteForByte) {
    auto expect = [](const uint8_t *m, size_t size, std::vector<std::pair<size_t, std::vector<uint8_t>>> fields) {
        std::vector<uint8_t> want(size, 0);
        for (const auto &[at, bytes] : fields)
            std::copy(bytes.begin(), bytes.end(), want.begin() + static_cast<long>(at));
        EXPECT_EQ(std::vector<uint8_t>(m, m + size), want);
    };
    auto text = [](const char *t) { return std::vector<uint8_t>(t, t + std::strlen(t)); };
    Announcement a;
    a.address = "10.0.0.9";
    a.count = 3;
    a.table = 71;
    a.ruleSet = 1;
    a.names[0] = "host";
    a.names[1] = "m1";
    a.names[2] = "m2";
    a.roles[0] = 13;
    a.roles[1] = 2;
    a.roles[2] = 7;
    uint8_t ann[kAnnounceBytes];
    EncodeAnnouncement(a, ann);
    // 2100; address[32] at 4; count 36; table 37; rule set 38; host name[20] at 39; member names at 59,
    // 79, 99; host role 119; member roles 120-122.
    expect(ann, sizeof ann,
           {{0, {0x34, 0x08}},
            {4, text("10.0.0.9")},
            {36, {3, 71, 1}},
            {39, text("host")},
            {59, text("m1")},
            {79, text("m2")},
            {119, {13, 2, 7}}});
    uint8_t closed[kTableClosedBytes];
    EncodeTableClosed("host", 71, closed); // 2200; host name[20] at 4; table at 24
    expect(closed, sizeof closed, {{0, {0x98, 0x08}}, {4, text("host")}, {24, {71}}});
    uint8_t line[kLineBytes];
    EncodeLine("CmdLeave 71 m1", line); // 2300; text at 4
    expect(line, sizeof line, {{0, {0xFC, 0x08}}, {4, text("CmdLeave 71 m1")}});
    TcpMessage m;
    EncodeLogin("m1", 2, m); // 1100; name[20] at 4; int32 0 at 24; role at 28
    expect(m, sizeof m, {{0, {0x4C, 0x04}}, {4, text("m1")}, {28, {2}}});
    EncodeNotice(kNoticeRegistered, m); // 1200; subcode 1202 at 4; empty text at 12
    expect(m, sizeof m, {{0, {0xB0, 0x04}}, {4, {0xB2, 0x04}}});
    EncodeLaunch("10.0.0.9 1 1 host 1 m1 2", m); // 1207; text at 4
    expect(m, sizeof m, {{0, {0xB7, 0x04}}, {4, text("10.0.0.9 1 1 host 1 m1 2")}});
    // The lobby service's port, beside the LAN's and the match's defaults.
    EXPECT_EQ(LobbySession().port, 8000);
}

TEST(LanProtocol, DatagramsOfTheWrongShapeAreRefused) {
    uint8_t good[kAnnounceBytes];
    EncodeAnnouncement(Table(71, "host", 4), good);
    Announcement a;
    ASSERT_TRUE(DecodeAnnouncement(good, sizeof good, &a));
    EXPECT_EQ(a.table, 71);
    EXPECT_EQ(a.count, 4);
    EXPECT_EQ(a.names[3], "m3");
    EXPECT_EQ(a.roles[0], 13);
    EXPECT_EQ(good[37], 71); // the byte layout
    EXPECT_EQ(std::string(reinterpret_cast<char *>(good + 39)), "host");
    EXPECT_EQ(std::string(reinterpret_cast<char *>(good + 99)), "m3");

    struct Case {
        const char *what;
        size_t size;
        int offset;
        int value;
        int length;
    } cases[] = {
        {"short", kAnnounceBytes - 1, 0, 0, 0},
        {"long", kAnnounceBytes + 4, 0, 0, 0},
        {"no count", kAnnounceBytes, 36, 0, 1},
        {"five players", kAnnounceBytes, 36, 5, 1},
        {"table 120", kAnnounceBytes, 37, 120, 1},
        {"rule set 2", kAnnounceBytes, 38, 2, 1},
        {"role 14", kAnnounceBytes, 119, 14, 1},
        {"unterminated address", kAnnounceBytes, 4, '1', kAddressBytes},
        {"address text", kAnnounceBytes, 4, 'x', 1},
        {"unterminated host name", kAnnounceBytes, 39, 'x', kNameBytes},
        {"unterminated member name", kAnnounceBytes, 99, 'x', kNameBytes},
        {"empty host", kAnnounceBytes, 39, 0, 1},
    };
    for (const Case &c : cases) {
        uint8_t d[kAnnounceBytes + 4] = {};
        std::memcpy(d, good, sizeof good);
        std::memset(d + c.offset, c.value, static_cast<size_t>(c.length));
        EXPECT_FALSE(DecodeAnnouncement(d, c.size, &a)) << c.what;
    }

    uint8_t closed[kTableClosedBytes];
    EncodeTableClosed("host", 119, closed);
    std::string name;
    int table = 0;
    EXPECT_TRUE(DecodeTableClosed(closed, sizeof closed, &name, &table));
    closed[24] = 200; // beyond the list
    EXPECT_FALSE(DecodeTableClosed(closed, sizeof closed, &name, &table));
    EXPECT_FALSE(DecodeTableClosed(closed, sizeof closed - 1, &name, &table));

    // Lines: up to the NUL or the datagram's end, never more than 123 bytes, never a split character.
    uint8_t line[kLineBytes + 1] = {};
    matchproto::PutI32(line, kCodeLine);
    std::memset(line + 4, 'a', kLineBytes - 4); // no NUL at all
    std::string text;
    ASSERT_TRUE(DecodeLine(line, kLineBytes, &text));
    EXPECT_EQ(text.size(), 123u);
    EXPECT_FALSE(DecodeLine(line, kLineBytes + 1, &text));
    EXPECT_FALSE(DecodeLine(line, 4, &text));
    std::string big5;
    for (int i = 0; i < 70; ++i)
        big5 += mjtext::Big5("中");
    EncodeLine(big5, line);
    ASSERT_TRUE(DecodeLine(line, kLineBytes, &text));
    EXPECT_EQ(text.size(), 122u); // 61 whole characters

    TcpMessage login;
    EncodeLogin("name", 13, login);
    int role = 0;
    EXPECT_TRUE(DecodeLogin(login, &name, &role));
    login[28] = 14;
    EXPECT_FALSE(DecodeLogin(login, &name, &role));
    std::memset(login + 4, 'x', kNameBytes);
    login[28] = 1;
    EXPECT_FALSE(DecodeLogin(login, &name, &role));
}

// Browsing: announcements fill the list, bad datagrams change nothing, the table's own host closes it,
// and a table whose announcements stop ages out.
TEST_F(LanSessionTest, TheTableListFollowsAnnouncementsAndAgesOut) {
    peer->Announce(Table(7, "alice"));
    ASSERT_TRUE(Until([] { return !g_lan.tables[7].address.empty(); }));
    EXPECT_EQ(g_lan.tables[7].names[0], "alice");
    EXPECT_EQ(g_lan.tables[7].count, 2);

    uint8_t bad[kAnnounceBytes];
    Announcement other = Table(8, "bob");
    EncodeAnnouncement(other, bad);
    peer->Send(bad, sizeof bad - 1); // too short
    bad[37] = 130;                   // table out of range
    peer->Send(bad, sizeof bad);
    uint8_t closed[kTableClosedBytes];
    EncodeTableClosed("mallory", 7, closed); // not the table's host
    peer->Send(closed, sizeof closed);
    closed[24] = 250;
    peer->Send(closed, sizeof closed);
    peer->Line("hello there");
    ASSERT_TRUE(Until([] { return !lines.empty(); }));
    EXPECT_EQ(lines.back(), "hello there");
    for (int t = 0; t < kTables; ++t)
        EXPECT_EQ(g_lan.tables[t].address.empty(), t != 7) << t;

    EncodeTableClosed("alice", 7, closed);
    peer->Send(closed, sizeof closed);
    ASSERT_TRUE(Until([] { return g_lan.tables[7].address.empty(); }));

    peer->Announce(Table(9, "carol"));
    ASSERT_TRUE(Until([] { return !g_lan.tables[9].address.empty(); }));
    plat::AdvanceVirtualClock(kLanAnnounceMs * 3);
    LanTick();
    EXPECT_FALSE(g_lan.tables[9].address.empty()); // two missed announcements: still there
    plat::AdvanceVirtualClock(kLanAnnounceMs);
    LanTick();
    EXPECT_TRUE(g_lan.tables[9].address.empty());
}

// Many datagrams queued at once are all read (one event need not mean one datagram).
TEST_F(LanSessionTest, EveryQueuedDatagramIsRead) {
    for (int t = 0; t < 72; ++t)
        peer->Announce(Table(t, Numbered("h", t).c_str()));
    ASSERT_TRUE(Until([] {
        for (int t = 0; t < 72; ++t)
            if (g_lan.tables[t].address.empty()) return false;
        return true;
    }));
}

// A host: members are numbered in login order, a fifth connection is closed at once, a drop renumbers
// the rest, CmdLeave drops only an unambiguous name, and every member gets its launch text.
TEST_F(LanSessionTest, AHostSeatsMembersInLoginOrder) {
    peer->Announce(Table(0, "Host_Player", 1)); // someone already hosts with this name
    ASSERT_TRUE(Until([] { return !g_lan.tables[0].address.empty(); }));
    ASSERT_TRUE(LanOpenTable(5));
    EXPECT_EQ(g_lan.lanName, "Host_Player01");
    EXPECT_EQ(seatOpen, 1);
    Announcement a;
    ASSERT_TRUE(Until([&] { return peer->LastAnnouncement(&a); }));
    EXPECT_EQ(a.table, 5);
    EXPECT_EQ(a.count, 1);
    EXPECT_EQ(a.ruleSet, 1);
    EXPECT_EQ(a.roles[0], 3);

    // Two connect before either logs in; the second logs in first and takes entry 2.
    const int early = Connect(config.tcpPort);
    fds.push_back(early);
    uint8_t m[kTcpMessageBytes];
    ASSERT_TRUE(Read128(early, m));
    const int ann = Member("ann", 1);
    EXPECT_EQ(g_lan.memberCount, 2);
    TcpMessage login;
    EncodeLogin("ben ten", 2, login);
    ::send(early, login, 50, 0); // split across writes
    Pump(5);
    EXPECT_EQ(g_lan.memberCount, 2);
    ::send(early, login + 50, sizeof login - 50, 0);
    ASSERT_TRUE(Read128(early, m));
    const int ben = early;
    EXPECT_EQ(Names(), (std::vector<std::string>{"Host_Player01", "ann", "ben_ten"}));
    const int cat = Member("cat", 4);
    EXPECT_EQ(g_lan.memberCount, 4);
    ASSERT_TRUE(Until([&] { return peer->LastAnnouncement(&a) && a.count == 4; }));
    EXPECT_EQ(a.names[3], "cat");
    EXPECT_EQ(a.roles[3], 4);

    // A fifth copy is turned away at once; the table stays at four.
    const int fifth = Connect(config.tcpPort);
    fds.push_back(fifth);
    EXPECT_TRUE(Closed(fifth));
    EXPECT_EQ(g_lan.memberCount, 4);

    // The second member leaves: the third moves up and is seat 2 in the launch texts.
    ::close(ann);
    fds.erase(std::find(fds.begin(), fds.end(), ann));
    ASSERT_TRUE(Until([] { return g_lan.memberCount == 3; }));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Host_Player01", "ben_ten", "cat"}));
    EXPECT_EQ(g_lan.nodes.back().index, 3);
    EXPECT_EQ(LanLaunchText("127.0.0.1", 2), "127.0.0.1 2 1 Host_Player01 1 ben_ten 2 cat 3");

    // CmdLeave for another table, or by a name nobody has, changes nothing; by name it drops.
    peer->Line("CmdLeave 4 cat");
    peer->Line("cmdleave 5 dog");
    Pump(50);
    EXPECT_EQ(g_lan.memberCount, 3);
    peer->Line("  CMDLEAVE 5 cat");
    ASSERT_TRUE(Until([] { return g_lan.memberCount == 2; }));
    EXPECT_TRUE(Closed(cat));
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string &l) {
        return l.find("CmdLeave") != std::string::npos || l.find("CMDLEAVE") != std::string::npos;
    }));

    // The start: the member gets its text; the host keeps seat 0's.
    static int started = 0;
    started = 0;
    g_lan.view.startServer = [] { return ++started > 0; };
    ASSERT_TRUE(LanStartMatch());
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(g_lan.goPlay);
    EXPECT_EQ(g_lan.launchText, "127.0.0.1 0 1 Host_Player01 1 ben_ten 2");
    ASSERT_TRUE(Read128(ben, m));
    std::string text;
    ASSERT_TRUE(DecodeLaunch(m, &text));
    EXPECT_EQ(text, "127.0.0.1 1 1 Host_Player01 1 ben_ten 2");
}

// Duplicate member names: CmdLeave cannot tell them apart and drops neither; a connection that never
// logs in is dropped after its time and never counted.
TEST_F(LanSessionTest, AmbiguousLeavesAndLateLoginsDropNobodyElse) {
    ASSERT_TRUE(LanOpenTable(0));
    Member("twin", 0);
    Member("twin", 1);
    const int idle = Connect(config.tcpPort);
    fds.push_back(idle);
    uint8_t m[kTcpMessageBytes];
    ASSERT_TRUE(Read128(idle, m));
    EXPECT_EQ(g_lan.memberCount, 3);
    peer->Line("CmdLeave 0 twin");
    Pump(50);
    EXPECT_EQ(g_lan.memberCount, 3);
    plat::AdvanceVirtualClock(kLanLoginLimitMs + 10);
    EXPECT_TRUE(Closed(idle));
    EXPECT_EQ(g_lan.memberCount, 3);
    EXPECT_EQ(g_lan.nodes.size(), 2u);
}

// A host alone cannot start, and a server that cannot be started is reported, with nobody told.
TEST_F(LanSessionTest, NoStartAloneOrWithoutAServer) {
    ASSERT_TRUE(LanOpenTable(3));
    EXPECT_FALSE(LanStartMatch());
    const int fd = Member("solo", 0);
    g_lan.view.startServer = [] { return false; };
    EXPECT_FALSE(LanStartMatch());
    EXPECT_FALSE(g_lan.goPlay);
    Pump(5);
    uint8_t b[16];
    EXPECT_LT(::recv(fd, b, sizeof b, MSG_DONTWAIT), 0); // nothing sent
}

// A member: it logs in when its host asks, takes the launch text only once seated, and goes back to
// browsing (with the table list still heard) when the host goes; a failed join also leaves it
// browsing.
TEST_F(LanSessionTest, AMemberLogsInTakesItsLaunchTextAndFallsBackToBrowsing) {
    const int listener = FakeHostListen();
    ASSERT_GE(listener, 0);
    peer->Announce(Table(13, "hostess"));
    ASSERT_TRUE(Until([] { return !g_lan.tables[13].address.empty(); }));
    ASSERT_TRUE(LanJoinTable(13));
    EXPECT_EQ(g_lan.state, kLanMember);
    Pump(5);
    const int host = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(host, 0);
    fds.push_back(host);
    timeval tv{3, 0};
    ::setsockopt(host, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);

    TcpMessage early;
    EncodeLaunch("127.0.0.1 1 1 a 1 b 2", early); // before the login was asked for: ignored
    ::send(host, early, sizeof early, 0);
    uint8_t line[kLineBytes];
    EncodeLine("CmdLogin", line);
    ::send(host, line, sizeof line, 0);
    uint8_t m[kTcpMessageBytes];
    ASSERT_TRUE(Read128(host, m));
    std::string name;
    int role = 0;
    ASSERT_TRUE(DecodeLogin(m, &name, &role));
    EXPECT_EQ(name, "Host_Player");
    EXPECT_EQ(role, 3);
    EXPECT_EQ(seatOpen, 1);
    EXPECT_FALSE(g_lan.goPlay);
    ::send(host, line, sizeof line, 0); // asked again: no second login
    TcpMessage launch;
    EncodeLaunch("127.0.0.1 1 1 hostess 1 Host_Player 2", launch);
    ::send(host, launch, sizeof launch, 0);
    ASSERT_TRUE(Until([] { return g_lan.goPlay; }));
    EXPECT_EQ(g_lan.launchText, "127.0.0.1 1 1 hostess 1 Host_Player 2");
    uint8_t b[16];
    EXPECT_LT(::recv(host, b, sizeof b, MSG_DONTWAIT), 0);

    g_lan.goPlay = false;
    ::close(host);
    fds.pop_back();
    ASSERT_TRUE(Until([] { return g_lan.state == kLanBrowsing; }));
    EXPECT_EQ(seatOpen, 0);
    peer->Announce(Table(14, "next"));
    ASSERT_TRUE(Until([] { return !g_lan.tables[14].address.empty(); }));

    // Nobody listens at the table's address any more: the refused connect ends in browsing.
    ::close(listener);
    fds.pop_back();
    ASSERT_TRUE(LanJoinTable(14));
    ASSERT_TRUE(Until([] { return g_lan.state == kLanBrowsing; }));
    peer->Announce(Table(15, "later"));
    EXPECT_TRUE(Until([] { return !g_lan.tables[15].address.empty(); }));
}

// Opening a table on a port another program holds fails; the copy stays browsing and still hears.
TEST_F(LanSessionTest, AFailedOpenLeavesTheLobbyBrowsingAndHearing) {
    const int holder = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = Address("127.0.0.1", config.tcpPort);
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
    ::listen(holder, 1);
    fds.push_back(holder);
    EXPECT_FALSE(LanOpenTable(2));
    EXPECT_EQ(g_lan.state, kLanBrowsing);
    peer->Announce(Table(4, "dave"));
    EXPECT_TRUE(Until([] { return !g_lan.tables[4].address.empty(); }));
}

// Standing up and leaving, each as the others hear it: a host's table-closed notice (its own coming back
// closes its view), a member's "CmdLeave", the farewell line of a copy leaving the lobby without a match,
// and a seated member whose host's notice closes its table.
TEST_F(LanSessionTest, StandingUpAndLeavingAreHeardByTheOthers) {
    // Everything heard since the last forget.
    std::vector<std::vector<uint8_t>> heard;
    auto forget = [&] {
        peer->Heard();
        heard.clear();
    };
    auto heardClosed = [&](const std::string &host, int table) {
        return Until([&] {
            for (auto &d : peer->Heard())
                heard.push_back(std::move(d));
            for (const auto &d : heard) {
                std::string name;
                int t = -1;
                if (DecodeTableClosed(d.data(), d.size(), &name, &t) && name == host && t == table) return true;
            }
            return false;
        });
    };
    auto heardLine = [&](const std::string &text) {
        return Until([&] {
            for (auto &d : peer->Heard())
                heard.push_back(std::move(d));
            for (const auto &d : heard) {
                std::string line;
                if (DecodeLine(d.data(), d.size(), &line) && line == text) return true;
            }
            return false;
        });
    };

    // A host with a member stands up: the notice names it and its table, the member's connection ends.
    ASSERT_TRUE(LanOpenTable(8));
    const int ann = Member("ann", 1);
    forget();
    LanStandUp();
    EXPECT_TRUE(heardClosed("Host_Player", 8));
    EXPECT_EQ(g_lan.state, kLanBrowsing);
    EXPECT_EQ(seatOpen, 0);
    EXPECT_EQ(g_lan.ownTable, -1);
    EXPECT_TRUE(Closed(ann));

    // A host leaving the lobby without a match: its farewell, then the notice.
    ASSERT_TRUE(LanOpenTable(9));
    forget();
    LanLeaveLobby(false);
    EXPECT_TRUE(heardLine(std::string("------------------->> Host Player ") + mjtext::Big5("牌局開始")));
    EXPECT_TRUE(heardClosed("Host_Player", 9));
    EXPECT_EQ(g_lan.state, kLanBrowsing);
    // Browsing, it only says goodbye.
    LanLeaveLobby(false);
    EXPECT_TRUE(heardLine(std::string("------------------->> Host Player ") + mjtext::Big5("離開大廳")));

    // As a member of a fake host's table.
    const int listener = FakeHostListen();
    ASSERT_GE(listener, 0);
    auto seat = [&](int table) {
        seatOpen = 0;
        peer->Announce(Table(table, "hostess"));
        EXPECT_TRUE(Until([&] { return !g_lan.tables[table].address.empty(); }));
        EXPECT_TRUE(LanJoinTable(table));
        Pump(5);
        const int host = ::accept(listener, nullptr, nullptr);
        fds.push_back(host);
        uint8_t line[kLineBytes];
        EncodeLine("CmdLogin", line);
        ::send(host, line, sizeof line, 0);
        uint8_t m[kTcpMessageBytes];
        EXPECT_TRUE(Read128(host, m)); // the login
        EXPECT_EQ(seatOpen, 1);
        return host;
    };

    // A member standing up tells its host by "CmdLeave <table> <name>" and is browsing again.
    seat(20);
    forget();
    LanStandUp();
    EXPECT_TRUE(heardLine("CmdLeave 20 Host_Player"));
    EXPECT_EQ(g_lan.state, kLanBrowsing);
    EXPECT_EQ(seatOpen, 0);

    // A member leaving the lobby without a match says so too; starting a match it does not.
    seat(21);
    forget();
    LanLeaveLobby(false);
    EXPECT_TRUE(heardLine("CmdLeave 21 Host_Player"));
    EXPECT_EQ(g_lan.state, kLanBrowsing);

    // The host's notice for the member's table: the member's view closes and it is browsing; a notice
    // under another name than the table's host changes nothing.
    seat(22);
    uint8_t closed[kTableClosedBytes];
    EncodeTableClosed("mallory", 22, closed);
    peer->Send(closed, sizeof closed);
    Pump(50);
    EXPECT_EQ(g_lan.state, kLanMember);
    EncodeTableClosed("hostess", 22, closed);
    peer->Send(closed, sizeof closed);
    ASSERT_TRUE(Until([] { return g_lan.state == kLanBrowsing; }));
    EXPECT_EQ(seatOpen, 0);
    EXPECT_TRUE(g_lan.tables[22].address.empty());
}
