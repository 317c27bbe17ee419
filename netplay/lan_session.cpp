#include "netplay/lan_session.h"

#include <arpa/inet.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <strings.h>

#include "mahjong/core/play_state.h"
#include "platform/clock.h"
#include "platform/message_queue.h"
#include "platform/text/big5.h"
#include "resources/role_count.h"

using namespace lanproto;

LanSession g_lan;

namespace {

bool s_udpReading = false; // a view hook that runs frames must not read datagrams inside the reading

uint32_t Now() { return plat::TickMs(); }
bool Elapsed(uint32_t since, uint32_t ms, uint32_t now) {
    return static_cast<int32_t>(now - since) >= static_cast<int32_t>(ms);
}
bool Elapsed(uint32_t since, uint32_t ms) { return Elapsed(since, ms, Now()); }

void ViewLine(const std::string &text) {
    if (g_lan.view.line) g_lan.view.line(text);
}
void ViewSeat(bool open) {
    if (g_lan.view.seatView) g_lan.view.seatView(open);
}

// The own address: the switch's, else the first interface that is up and not loopback, else loopback.
std::string InterfaceAddress(const LanConfig &config) {
    if (!config.address.empty()) return config.address;
    std::string found = "127.0.0.1";
    ifaddrs *list = nullptr;
    if (::getifaddrs(&list) != 0) return found;
    for (ifaddrs *i = list; i != nullptr; i = i->ifa_next) {
        if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET) continue;
        if ((i->ifa_flags & IFF_UP) == 0 || (i->ifa_flags & IFF_LOOPBACK) != 0) continue;
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in *>(i->ifa_addr)->sin_addr, text, sizeof text);
        found = text;
        break;
    }
    ::freeifaddrs(list);
    return found;
}

std::string CleanName(const std::string &name) {
    std::string n = Cut(name, kNameBytes - 1);
    for (char &c : n)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') c = '_';
    return n.empty() ? "(noname)" : n;
}

void SendTcp(plat::SocketId socket, const TcpMessage m) { plat::SocketSend(socket, m, kTcpMessageBytes); }

void SendLineTcp(plat::SocketId socket, const std::string &text) {
    uint8_t m[kLineBytes];
    EncodeLine(text, m);
    plat::SocketSend(socket, m, sizeof m);
}

// The member table from the logged-in nodes, in list order (which is login order): entries 2, 3, 4.
void RebuildMembers() {
    for (int i = 2; i <= 4; ++i)
        g_lan.members[i] = LanMemberEntry{};
    int index = 1;
    for (LanMember &node : g_lan.nodes) {
        if (node.index < 2) continue;
        node.index = ++index;
        g_lan.members[index] = LanMemberEntry{index, node.name, node.role};
    }
    g_lan.memberCount = index;
}

void CloseMembers() {
    for (LanMember &node : g_lan.nodes)
        if (node.socket != g_lan.tcp) plat::SocketClose(node.socket);
    g_lan.nodes.clear();
    plat::SocketClose(g_lan.tcp);
    g_lan.tcp = 0;
}

void LanMemberDrop(std::list<LanMember>::iterator node) {
    const bool counted = node->index >= 2;
    plat::SocketClose(node->socket);
    g_lan.nodes.erase(node);
    if (!counted) return;
    RebuildMembers();
    LanAnnounce();
}

void LanLeaveByName(const std::string &name) {
    // Names need not be unique among members: only an unambiguous name is acted on; a member that
    // really left is dropped anyway when its connection ends.
    auto found = g_lan.nodes.end();
    int matches = 0;
    for (auto it = g_lan.nodes.begin(); it != g_lan.nodes.end(); ++it) {
        if (it->index >= 2 && it->name == name) {
            found = it;
            ++matches;
        }
    }
    if (matches == 1) LanMemberDrop(found);
}

void LanLoginRegister(std::list<LanMember>::iterator node, const std::string &name, int role) {
    node->name = CleanName(name);
    node->role = role;
    node->index = 2; // counted from now on; its place is after the members already logged in
    auto after = g_lan.nodes.begin();
    while (after != g_lan.nodes.end() && after->index >= 2 && after != node)
        ++after;
    g_lan.nodes.splice(after, g_lan.nodes, node);
    RebuildMembers();
    TcpMessage m;
    EncodeNotice(kNoticeRegistered, m);
    SendTcp(node->socket, m);
    LanAnnounce();
}

// A member's login to its host (who asked for it with "CmdLogin").
void LanLoginSend() {
    TcpMessage m;
    EncodeLogin(g_lan.lanName, g_lan.role, m);
    SendTcp(g_lan.tcp, m);
}

// A line from UDP (anyone) or from the own host over TCP.
void LanLineParse(const std::string &text, bool fromHost) {
    char copy[kLineBytes + 1] = {};
    std::memcpy(copy, text.data(), text.size() < kLineBytes ? text.size() : kLineBytes);
    char *save = nullptr;
    const char *first = strtok_r(copy, " \t\n", &save);
    if (first != nullptr && strcasecmp(first, "CMDLEAVE") == 0) {
        const char *table = strtok_r(nullptr, " \t\n", &save);
        const char *name = strtok_r(nullptr, " \t\n", &save);
        if (g_lan.state == kLanHost && table != nullptr && name != nullptr && std::atoi(table) == g_lan.ownTable)
            LanLeaveByName(name);
        return;
    }
    if (first != nullptr && strcasecmp(first, "CMDLOGIN") == 0) {
        // Only the own host asks for the login, once.
        if (!fromHost || g_lan.state != kLanMember || g_lan.nodes.empty() || !g_lan.nodes.front().name.empty()) return;
        g_lan.nodes.front().name = "(host)";
        LanLoginSend();
        ViewSeat(true);
        return;
    }
    ViewLine(text);
}

void MemberRead();

void LanTableUpdate(const Announcement &a) {
    LanTable &t = g_lan.tables[a.table];
    static_cast<lanproto::Announcement &>(t) = a;
    t.seenMs = Now();
    if (g_lan.view.status) {
        char text[96];
        std::snprintf(text, sizeof text, "%c %s(%s)", 'A' + a.table / 6, mjtext::Big5("區有人開桌"),
                      a.names[0].c_str());
        g_lan.view.status(text);
    }
}

void LanTableClear(const std::string &hostName, int table) {
    LanTable &t = g_lan.tables[table];
    // Only the table's own host closes it (a stale notice of an earlier host changes nothing).
    if (!t.address.empty() && t.names[0] != hostName) return;
    t = LanTable{};
    if (table == g_lan.ownTable) {
        g_lan.tableClosedSeen = true;
        if (g_lan.state == kLanMember) {
            // A host closes its table right after sending the launch texts: one already on its way
            // is taken before the membership ends.
            MemberRead();
            if (g_lan.goPlay) return;
            ViewSeat(false);
            LanBackToBrowsing();
        }
    }
}

} // namespace

void LanTakeDatagram(const uint8_t *d, size_t size) {
    switch (Code(d, size)) {
    case kCodeAnnounce: {
        Announcement a;
        if (DecodeAnnouncement(d, size, &a)) LanTableUpdate(a);
        return;
    }
    case kCodeTableClosed: {
        std::string name;
        int table = 0;
        if (DecodeTableClosed(d, size, &name, &table)) LanTableClear(name, table);
        return;
    }
    case kCodeLine: {
        std::string text;
        if (DecodeLine(d, size, &text)) LanLineParse(text, false);
        return;
    }
    default:
        return;
    }
}

namespace {

void LanUdpRead() {
    if (s_udpReading) return; // the outer reading goes on until the queue is empty
    s_udpReading = true;
    // Every queued datagram, not one per event, so a busy network never overflows the socket buffer.
    for (int i = 0; i < 512 && g_lan.udpReceive != 0; ++i) {
        uint8_t d[kLineBytes + 1];
        const long n = plat::UdpRecv(g_lan.udpReceive, d, sizeof d);
        if (n <= 0) break;
        if (n > kLineBytes) continue; // over-long: no datagram of ours
        LanTakeDatagram(d, static_cast<size_t>(n));
    }
    s_udpReading = false;
}

void HostMessage(std::list<LanMember>::iterator node, const uint8_t *m) {
    // A member sends one thing: its login, once, after the host asked for it.
    std::string name;
    int role = 0;
    if (Code(m, kTcpMessageBytes) == kCodeLogin && node->index < 0 && DecodeLogin(m, &name, &role))
        LanLoginRegister(node, name, role);
}

void MemberMessage(const uint8_t *m) {
    std::string text;
    switch (Code(m, kTcpMessageBytes)) {
    case kCodeLine:
        if (DecodeLine(m, kTcpMessageBytes, &text)) LanLineParse(text, true);
        return;
    case kCodeLaunch:
        // Only after the login was asked for (a seated member).
        if (!g_lan.nodes.empty() && !g_lan.nodes.front().name.empty() && DecodeLaunch(m, &text)) {
            g_lan.launchText = text;
            g_lan.goPlay = true;
        }
        return;
    default:
        return; // notices (1200) and anything else change nothing
    }
}

// Reads what a connection has; false when it ended (a host then drops the member, a member goes back
// to browsing).
bool LanTcpRead(LanMember &node) {
    for (int i = 0; i < 64; ++i) {
        if (node.framer.Free() == 0) return false; // cannot happen: whole messages are taken at once
        const long n = plat::SocketRecv(node.socket, node.framer.WritePos(), node.framer.Free());
        if (n < 0) return false;
        if (n == 0) return true;
        node.framer.Added(static_cast<size_t>(n));
        if (node.framer.Whole()) return true; // handled by the caller, then read on
    }
    return true;
}

std::list<LanMember>::iterator FindNode(plat::SocketId socket) {
    for (auto it = g_lan.nodes.begin(); it != g_lan.nodes.end(); ++it)
        if (it->socket == socket) return it;
    return g_lan.nodes.end();
}

void HostRead(plat::SocketId socket) {
    for (int round = 0; round < 64; ++round) {
        auto node = FindNode(socket);
        if (node == g_lan.nodes.end()) return;
        if (!LanTcpRead(*node)) return LanMemberDrop(node);
        if (!node->framer.Whole()) return;
        uint8_t m[kTcpMessageBytes];
        std::memcpy(m, node->framer.Front(), sizeof m);
        node->framer.Pop();
        HostMessage(node, m);
    }
}

} // namespace

void LanTakeMessage(plat::SocketId from, const uint8_t *m) {
    if (g_lan.state == kLanHost) {
        for (auto node = g_lan.nodes.begin(); node != g_lan.nodes.end(); ++node)
            if (node->socket == from) return HostMessage(node, m);
    }
    if (g_lan.state == kLanMember && from == g_lan.tcp && !g_lan.nodes.empty()) MemberMessage(m);
}

namespace {

void MemberRead() {
    for (int round = 0; round < 64; ++round) {
        if (g_lan.state != kLanMember || g_lan.nodes.empty()) return;
        LanMember &host = g_lan.nodes.front();
        if (!LanTcpRead(host)) {
            ViewSeat(false);
            return LanBackToBrowsing();
        }
        if (!host.framer.Whole()) return;
        uint8_t m[kTcpMessageBytes];
        std::memcpy(m, host.framer.Front(), sizeof m);
        host.framer.Pop();
        MemberMessage(m);
    }
}

// What a TCP connection of the table brought: a host reads that member, a member its host.
void LanTcpReadAll(plat::SocketId socket) {
    if (g_lan.state == kLanHost) HostRead(socket);
    if (g_lan.state == kLanMember && socket == g_lan.tcp) MemberRead();
}

void LanAccept() {
    for (int i = 0; i < 16; ++i) {
        const plat::SocketId s = plat::TcpAccept(g_lan.tcp, g_lan.window, g_lan.message);
        if (s == 0) return;
        if (g_lan.nodes.size() >= 3) { // the table is full (or its seats are being taken)
            plat::SocketClose(s);
            continue;
        }
        LanMember node;
        node.socket = s;
        node.index = -1;
        node.acceptedMs = Now();
        g_lan.nodes.push_back(std::move(node));
        SendLineTcp(s, "CmdLogin");
    }
}

void Broadcast(const void *data, size_t size) {
    plat::UdpSendTo(g_lan.udpSend, g_lan.config.broadcast.c_str(), g_lan.config.udpPort, data, size);
}

void LanTableCloseSend() {
    uint8_t d[kTableClosedBytes];
    EncodeTableClosed(g_lan.lanName, g_lan.ownTable, d);
    Broadcast(d, sizeof d);
}

// Runs frames (or, without a screen, the socket events) until `done` or `ms` have passed.
void WaitFrames(uint32_t ms, bool (*done)()) {
    const uint32_t start = Now();
    for (int i = 0; i < 600 && !Elapsed(start, ms) && !(done && done()); ++i) {
        if (g_lan.view.frame != nullptr) {
            g_lan.view.frame();
            continue;
        }
        plat::SocketsWait(5);
        plat::Msg msg;
        for (int k = 0; k < 64 && plat::PeekMessage(&msg); ++k)
            plat::DispatchMessage(msg);
    }
}

bool MembersFlushed() {
    for (const LanMember &node : g_lan.nodes)
        if (plat::SocketPending(node.socket) > 0) return false;
    return true;
}

// A member standing up tells its table's host, by the broadcast line the host listens for.
void SendLeave() { LanChatPrintf("CmdLeave %d %s", g_lan.ownTable, g_lan.lanName.c_str()); }

void StatusLine(const char *what) {
    LanChatPrintf("------------------->> %s %s", Cut(g_lan.playerName, 19).c_str(), what);
}

// The sockets every copy in the lobby has: one to broadcast from, one that hears the broadcasts; and the
// own address.
bool LanUdpOpen() {
    g_lan.ownAddress = InterfaceAddress(g_lan.config);
    int error = 0;
    g_lan.udpSend = plat::UdpOpen("0.0.0.0", 0, g_lan.window, g_lan.message, &error);
    g_lan.udpReceive = plat::UdpOpen("0.0.0.0", g_lan.config.udpPort, g_lan.window, g_lan.message, &error);
    if (g_lan.udpSend == 0 || g_lan.udpReceive == 0) {
        std::fprintf(stderr, "lan: cannot open the UDP sockets (port %u): %s\n", g_lan.config.udpPort,
                     std::strerror(error));
        return false;
    }
    return true;
}

// A host's listening socket; false (nothing open) when it cannot be had.
bool LanHostOpen() {
    const std::string listen = g_lan.config.address.empty() ? "0.0.0.0" : g_lan.config.address;
    int error = 0;
    g_lan.tcp = plat::TcpListen(listen.c_str(), g_lan.config.tcpPort, 5, g_lan.window, g_lan.message, &error);
    if (g_lan.tcp == 0) {
        std::fprintf(stderr, "lan: cannot open a table on %s:%u: %s\n", listen.c_str(), g_lan.config.tcpPort,
                     std::strerror(error));
        return false;
    }
    g_lan.memberCount = 1;
    return true;
}

// The table's host: its address becomes the own (where the member connects), its name the table's host
// name; false when the table has none.
bool LanTakeHostAddress(const LanTable &t) {
    g_lan.ownAddress = t.address;
    g_lan.tableHostName = t.names[0];
    return !t.address.empty();
}

// A member's connection to its host (the own address by now), without waiting; then the member list holds
// the host's node.
bool LanMemberConnect() {
    int error = 0;
    g_lan.tcp = plat::TcpConnect(g_lan.ownAddress.c_str(), g_lan.config.tcpPort, g_lan.window, g_lan.message, &error);
    if (g_lan.tcp == 0) return false;
    LanMember host;
    host.socket = g_lan.tcp;
    host.index = 0;
    g_lan.nodes.push_back(std::move(host));
    return true;
}

// The member table and the table list forgotten, the connections closed.
void LanSessionClear() {
    CloseMembers();
    g_lan.memberCount = 0;
    for (LanMemberEntry &e : g_lan.members)
        e = LanMemberEntry{};
    for (LanTable &table : g_lan.tables)
        table = LanTable{};
}

// Every member's launch text (the host keeps seat 0's); a failed send leaves that member without a match,
// the others still get theirs.
void LanLaunchSend() {
    for (LanMember &node : g_lan.nodes) {
        if (node.index < 2) continue;
        // The address this member reached us on is the one it can reach the server on.
        char address[INET_ADDRSTRLEN] = {};
        if (!plat::SocketLocalAddress(node.socket, address, sizeof address, nullptr))
            std::snprintf(address, sizeof address, "%s", g_lan.ownAddress.c_str());
        TcpMessage m;
        EncodeLaunch(LanLaunchText(address, node.index - 1), m);
        if (!plat::SocketSend(node.socket, m, sizeof m))
            std::fprintf(stderr, "lan: the launch text for %s could not be sent\n", node.name.c_str());
    }
    g_lan.launchText = LanLaunchText(g_lan.ownAddress, 0);
}

// The UDP socket's events: read what came.
void LanUdpEvent(uint32_t event) {
    if (event == plat::kSocketRead) LanUdpRead();
}

// The TCP sockets' events: a host's listener accepts, its members are read or dropped; a member's
// connection is read, or ends the membership.
void LanTcpEvent(plat::SocketId socket, uint32_t event, intptr_t lparam) {
    if (g_lan.state == kLanHost) {
        if (socket == g_lan.tcp) {
            if (event == plat::kSocketAccept) LanAccept();
            return;
        }
        auto node = FindNode(socket);
        if (node == g_lan.nodes.end()) return;
        if (event == plat::kSocketRead) LanTcpReadAll(socket);
        if (event == plat::kSocketClose) LanMemberDrop(node);
        return;
    }
    if (g_lan.state == kLanMember && socket == g_lan.tcp) {
        if (event == plat::kSocketRead) return LanTcpReadAll(socket);
        if (event == plat::kSocketClose) MemberRead(); // what the host sent before it closed
        if (g_lan.state != kLanMember || g_lan.goPlay) return;
        if ((event == plat::kSocketConnect && plat::SocketError(lparam) != 0) || event == plat::kSocketClose) {
            ViewSeat(false);
            LanBackToBrowsing();
        }
    }
}

} // namespace

bool LanSessionStart(const LanConfig &config, const LanView &view, plat::Hwnd window, uint32_t message) {
    LanSessionEnd();
    g_lan.config = config;
    g_lan.view = view;
    g_lan.window = window;
    g_lan.message = message;
    g_lan.state = kLanBrowsing;
    return LanUdpOpen();
}

void LanSessionEnd() {
    CloseMembers();
    plat::SocketClose(g_lan.udpSend);
    plat::SocketClose(g_lan.udpReceive);
    const LanConfig config = g_lan.config;
    g_lan = LanSession();
    g_lan.config = config;
}

void LanSetPlayer(const std::string &name, int role, int ruleSet) {
    g_lan.playerName = Cut(name, kNameBytes - 1);
    g_lan.role = role >= 0 && role < roles::kRoleCount ? role : 0;
    g_lan.ruleSet = ruleSet == kRuleTaiwan ? kRuleTaiwan : kRuleHongKong;
}

bool LanOwnsSocket(plat::SocketId socket) {
    if (socket == 0) return false;
    if (socket == g_lan.tcp || socket == g_lan.udpReceive || socket == g_lan.udpSend) return true;
    return FindNode(socket) != g_lan.nodes.end();
}

void LanSocketEvent(uintptr_t wparam, intptr_t lparam) {
    const auto socket = static_cast<plat::SocketId>(wparam);
    const uint32_t event = plat::SocketEvent(lparam);
    if (socket == 0) return;
    if (socket == g_lan.udpReceive) return LanUdpEvent(event);
    LanTcpEvent(socket, event, lparam);
}

void LanTick() {
    if (g_lan.state == kLanOff) return;
    const uint32_t now = Now();
    if (g_lan.state == kLanHost) {
        if (Elapsed(g_lan.lastAnnounceMs, kLanAnnounceMs, now)) LanAnnounce();
        for (auto it = g_lan.nodes.begin(); it != g_lan.nodes.end(); ++it) {
            if (it->index < 0 && Elapsed(it->acceptedMs, kLanLoginLimitMs, now)) {
                LanMemberDrop(it);
                break; // the next tick looks at the rest
            }
        }
    }
    for (int t = 0; t < kTables; ++t) {
        LanTable &table = g_lan.tables[t];
        if (table.address.empty()) continue;
        if (t == g_lan.ownTable && g_lan.state != kLanBrowsing) continue;
        if (Elapsed(table.seenMs, kLanTableAgeMs, now)) {
            table = LanTable{};
        }
    }
}

void LanAnnounce() {
    if (g_lan.state != kLanHost) return;
    Announcement a;
    a.address = g_lan.ownAddress;
    a.count = g_lan.memberCount;
    a.table = g_lan.ownTable;
    a.ruleSet = g_lan.ruleSet;
    for (int i = 0; i < 4; ++i) {
        a.names[i] = g_lan.members[i + 1].name;
        a.roles[i] = g_lan.members[i + 1].role;
    }
    uint8_t d[kAnnounceBytes];
    EncodeAnnouncement(a, d);
    Broadcast(d, sizeof d);
    g_lan.lastAnnounceMs = Now();
}

void LanChatBroadcast(const std::string &text) {
    uint8_t d[kLineBytes];
    EncodeLine(text, d);
    Broadcast(d, sizeof d);
}

void LanChatPrintf(const char *format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    LanChatBroadcast(text);
}

void LanChatSubmit(const std::string &text) {
    if (text.empty()) return;
    LanChatBroadcast(Cut(g_lan.playerName, 19) + ">" + text);
}

void LanBackToBrowsing() {
    LanSessionClear();
    g_lan.ownTable = -1;
    g_lan.ownAddress = InterfaceAddress(g_lan.config);
    g_lan.state = kLanBrowsing;
}

std::string LanUniqueName(const std::string &playerName) {
    const std::string base = CleanName(playerName);
    auto taken = [](const std::string &name) {
        for (const LanTable &t : g_lan.tables)
            if (!t.address.empty() && t.names[0] == name) return true;
        return false;
    };
    std::string name = base;
    for (int k = 1; k < 100 && taken(name); ++k) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02d", k);
        name = Cut(base, kNameBytes - 3) + digits;
    }
    return name;
}

bool LanOpenTable(int table) {
    if (g_lan.state != kLanBrowsing || table < 0 || table >= kTables || !g_lan.tables[table].address.empty())
        return false;
    g_lan.lanName = LanUniqueName(g_lan.playerName);
    g_lan.tableHostName = g_lan.lanName;
    if (!LanHostOpen()) {
        LanBackToBrowsing();
        return false;
    }
    g_lan.state = kLanHost;
    g_lan.members[1] = LanMemberEntry{1, g_lan.lanName, g_lan.role};
    g_lan.ownTable = table;
    ViewSeat(true);
    LanAnnounce();
    char what[32];
    std::snprintf(what, sizeof what, "%s(area %c)", mjtext::Big5("開桌"), 'A' + table / 6);
    StatusLine(what);
    return true;
}

bool LanJoinTable(int table) {
    if (g_lan.state != kLanBrowsing || table < 0 || table >= kTables) return false;
    const LanTable &t = g_lan.tables[table];
    if (t.address.empty() || t.count >= 4) return false;
    g_lan.lanName = LanUniqueName(g_lan.playerName);
    g_lan.ownTable = table;
    LanTakeHostAddress(t);
    if (!LanMemberConnect()) {
        LanBackToBrowsing();
        return false;
    }
    g_lan.state = kLanMember;
    return true;
}

void LanStandUp() {
    if (g_lan.state == kLanHost) {
        g_lan.tableClosedSeen = false;
        LanTableCloseSend();
        WaitFrames(1000, [] { return g_lan.tableClosedSeen; });
        ViewSeat(false);
        LanBackToBrowsing();
    } else if (g_lan.state == kLanMember) {
        SendLeave();
        ViewSeat(false);
        LanBackToBrowsing();
    }
}

std::string LanLaunchText(const std::string &serverAddress, int seat) {
    std::string text = serverAddress + " " + std::to_string(seat) + " 1";
    for (int i = 1; i <= g_lan.memberCount && i <= 4; ++i)
        text += " " + g_lan.members[i].name + " " + std::to_string(i);
    return Cut(text, kTextMax);
}

bool LanStartMatch() {
    if (g_lan.state != kLanHost || g_lan.memberCount < 2) return false;
    if (g_lan.view.startServer && !g_lan.view.startServer()) return false;
    LanLaunchSend();
    g_lan.goPlay = true;
    return true;
}

void LanLeaveLobby(bool startingMatch) {
    if (g_lan.state == kLanOff) return;
    StatusLine(mjtext::Big5(g_lan.state == kLanBrowsing && !startingMatch ? "離開大廳" : "牌局開始"));
    if (g_lan.state == kLanHost) {
        // The launch texts leave before the connections close.
        WaitFrames(1000, MembersFlushed);
        LanTableCloseSend();
        g_lan.state = kLanBrowsing;
        WaitFrames(startingMatch ? 300 : 1000, nullptr);
    } else if (g_lan.state == kLanMember && !startingMatch) {
        SendLeave();
    }
    LanBackToBrowsing();
}
