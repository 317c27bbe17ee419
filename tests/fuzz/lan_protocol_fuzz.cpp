// What any machine on the network segment can send a LAN copy, handled as the session handles it:
// announcements, table-closed notices and lines by UDP, and the host's lines and launch texts or a
// member's login over a table connection, at a copy that browses, hosts a table or sits at one. No
// socket is opened: the session is fed through LanTakeDatagram and LanTakeMessage, with made-up
// connection ids the socket layer does not know (so its sends and closes do nothing).
//
// Input: byte 0 picks the copy's state and own table, then records follow: a kind byte (bit 0: a
// datagram or a table message; bit 1 clear: the code is steered to one the session reads, by the next
// bits; bits 4-5: the member connection it comes from), a length byte (datagrams) and the bytes.
// Nothing may crash or read past a message, and what the session keeps must stay in its bounds; a
// launch text it takes must parse as the match client parses it, within the client's fields.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "mahjong/core/play_state.h"
#include "netplay/lan_protocol.h"
#include "netplay/lan_session.h"
#include "netplay/net_client.h"
#include "netplay/protocol/match_protocol.h"
#include "resources/role_count.h"

using namespace lanproto;

namespace {

constexpr plat::SocketId kHostConnection = 900001;
constexpr plat::SocketId kMemberConnections[3] = {900011, 900012, 900013};
constexpr int32_t kDatagramCodes[4] = {kCodeAnnounce, kCodeTableClosed, kCodeLine, 4242};
constexpr int32_t kMessageCodes[4] = {kCodeLogin, kCodeLaunch, kCodeLine, kCodeNotice};

void Check(bool ok) {
    if (!ok) std::abort();
}

bool NameFits(const std::string &s) { return s.size() < kNameBytes && s.find('\0') == std::string::npos; }

void Prepare(uint8_t choice) {
    g_lan = LanSession{};
    g_lan.config.address = "127.0.0.1"; // no interface lookup
    g_lan.config.broadcast = "127.0.0.1";
    g_lan.playerName = "me";
    g_lan.lanName = "me";
    g_lan.ownTable = choice % kTables;
    switch ((choice >> 7) + ((choice >> 6) & 1)) {
    case 0:
        g_lan.state = kLanBrowsing;
        g_lan.ownTable = -1;
        break;
    case 1: { // a host with three connections, one logged in
        g_lan.state = kLanHost;
        g_lan.memberCount = 1;
        g_lan.members[1] = {1, "me", 3};
        for (int i = 0; i < 3; ++i) {
            LanMember node;
            node.socket = kMemberConnections[i];
            node.index = i == 0 ? 2 : -1;
            node.name = i == 0 ? "first" : "";
            g_lan.nodes.push_back(std::move(node));
        }
        g_lan.members[2] = {2, "first", 5};
        g_lan.memberCount = 2;
        break;
    }
    default: { // a member whose host has not yet asked for the login
        g_lan.state = kLanMember;
        g_lan.tcp = kHostConnection;
        LanMember host;
        host.socket = kHostConnection;
        host.index = 0;
        g_lan.nodes.push_back(std::move(host));
        break;
    }
    }
}

void CheckSession() {
    Check(g_lan.memberCount >= 0 && g_lan.memberCount <= 4);
    for (const LanMemberEntry &e : g_lan.members)
        Check(NameFits(e.name) && e.role >= 0 && e.role < roles::kRoleCount);
    for (const LanMember &n : g_lan.nodes)
        Check(NameFits(n.name) && n.role >= 0 && n.role < roles::kRoleCount && n.index <= 4);
    for (int t = 0; t < kTables; ++t) {
        const LanTable &table = g_lan.tables[t];
        if (table.address.empty()) continue;
        Check(table.table == t && table.count >= 1 && table.count <= 4 && table.ruleSet >= kRuleHongKong &&
              table.ruleSet <= kRuleTaiwan);
        Check(table.address.size() < kAddressBytes && !table.names[0].empty());
        for (int i = 0; i < 4; ++i)
            Check(NameFits(table.names[i]) && table.roles[i] >= 0 && table.roles[i] < roles::kRoleCount);
    }
    Check(g_lan.launchText.size() <= kTextMax);
}

// A launch text the session took, as the match client reads it.
void CheckLaunch() {
    if (!g_lan.goPlay) return;
    char text[128] = {};
    std::memcpy(text, g_lan.launchText.data(), g_lan.launchText.size());
    if (!NetLaunchParse(text)) return;
    Check(g_net.players >= 1 && g_net.players <= 4 && g_net.ownSeat >= 0 && g_net.ownSeat < g_net.players);
    Check(std::memchr(g_net.serverAddress, 0, sizeof g_net.serverAddress) != nullptr);
    for (const NetSeat &s : g_net.seats)
        Check(std::memchr(s.name, 0, sizeof s.name) != nullptr);
}

// What decodes encodes back to itself.
void CheckRoundTrips(const uint8_t *d, size_t size) {
    Announcement a;
    if (DecodeAnnouncement(d, size, &a)) {
        uint8_t again[kAnnounceBytes];
        EncodeAnnouncement(a, again);
        Announcement b;
        Check(DecodeAnnouncement(again, sizeof again, &b) && b.address == a.address && b.count == a.count &&
              b.table == a.table && b.ruleSet == a.ruleSet);
        for (int i = 0; i < 4; ++i)
            Check(b.names[i] == a.names[i] && b.roles[i] == a.roles[i]);
    }
    std::string name;
    int table = 0;
    if (DecodeTableClosed(d, size, &name, &table)) {
        Check(NameFits(name) && table >= 0 && table < kTables);
        uint8_t again[kTableClosedBytes];
        EncodeTableClosed(name, table, again);
        std::string name2;
        int table2 = 0;
        Check(DecodeTableClosed(again, sizeof again, &name2, &table2) && name2 == name && table2 == table);
    }
    std::string text;
    if (DecodeLine(d, size, &text)) Check(text.size() <= kTextMax);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    Prepare(data[0]);
    size_t at = 1;
    for (int records = 0; records < 64 && at < size; ++records) {
        const uint8_t kind = data[at++];
        if ((kind & 1) == 0) { // a datagram
            if (at >= size) break;
            const size_t length = data[at++] % (kLineBytes + 1);
            uint8_t d[kLineBytes] = {};
            const size_t n = length < size - at ? length : size - at;
            std::memcpy(d, data + at, n);
            at += n;
            if ((kind & 2) == 0 && n >= 4) matchproto::PutI32(d, kDatagramCodes[(kind >> 2) & 3]);
            CheckRoundTrips(d, n);
            LanTakeDatagram(d, n);
        } else { // a table message
            TcpMessage m = {};
            const size_t n = kTcpMessageBytes < size - at ? kTcpMessageBytes : size - at;
            std::memcpy(m, data + at, n);
            at += n;
            if ((kind & 2) == 0) matchproto::PutI32(m, kMessageCodes[(kind >> 2) & 3]);
            std::string text, name;
            int role = 0;
            if (DecodeLaunch(m, &text)) Check(!text.empty() && text.size() <= kTextMax);
            if (DecodeLogin(m, &name, &role)) Check(NameFits(name) && role >= 0 && role < roles::kRoleCount);
            const int from = (kind >> 4) & 3;
            LanTakeMessage(from == 3 ? kHostConnection : kMemberConnections[from], m);
        }
        CheckSession();
    }
    CheckLaunch();
    LanSessionEnd();
    return 0;
}
