// The LAN protocol between copies of the game on one network: 128-byte TCP messages between a table's
// host and its members, and UDP datagrams every copy broadcasts (table announcements, table-closed
// notices, lines). Encoding, decoding with the checks every received field passes, and the framing of
// a TCP byte stream into whole messages. Pure: no sockets here.
//
// Layouts (little-endian, texts NUL-terminated within their field, other bytes zero):
//   TCP (128 bytes):  1100 login   4 name[20], 24 int32 0, 28 role
//                     1200 notice  4 subcode (1202 registered), 12 text
//                     1207 launch  4 launch text (at most 123 characters)
//                     2300 line    4 text (at most 123 characters)
//   UDP:  2100 announcement (124 bytes)  4 host address[32], 36 count, 37 table, 38 rule set,
//                                         39 host name[20], 59 3 x member name[20], 119 host role,
//                                         120 3 x member role, 123 unused
//         2200 table closed (28 bytes)    4 host name[20], 24 table
//         2300 line (128 bytes)           4 text
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "netplay/protocol/framer.h"

namespace lanproto {

constexpr int kTcpMessageBytes = 128;
constexpr int kAnnounceBytes = 124;
constexpr int kTableClosedBytes = 28;
constexpr int kLineBytes = 128;
constexpr int kNameBytes = 20;    // with its NUL
constexpr int kAddressBytes = 32; // with its NUL
constexpr int kTextMax = 123;     // characters of a line or launch text
constexpr int kTables = 120;

constexpr int32_t kCodeLogin = 1100;
constexpr int32_t kCodeNotice = 1200;
constexpr int32_t kCodeLaunch = 1207;
constexpr int32_t kCodeAnnounce = 2100;
constexpr int32_t kCodeTableClosed = 2200;
constexpr int32_t kCodeLine = 2300;
constexpr int32_t kNoticeRegistered = 1202;

using TcpMessage = uint8_t[kTcpMessageBytes];

struct Announcement {
    std::string address; // dotted IPv4
    int count = 0;       // players at the table, host included (1..4)
    int table = 0;       // 0..119
    int ruleSet = 0;     // 0..1
    std::string names[4];
    int roles[4] = {};
};

int32_t Code(const uint8_t *data, size_t size); // 0 when shorter than a code

// The text of a field up to its NUL; false when the field holds no NUL (unterminated).
bool FieldText(const uint8_t *field, size_t width, std::string *out);
// A text cut to `limit` bytes without splitting a Big5 character.
std::string Cut(const std::string &text, size_t limit);

void EncodeAnnouncement(const Announcement &a, uint8_t out[kAnnounceBytes]);
// False (nothing used) for a datagram of another length, an unterminated or empty host name or
// address, an address that is not dotted IPv4, a count outside 1..4, a table outside 0..119, a rule set
// outside 0..1, a role of a seated player outside 0..13 or an unterminated member name.
bool DecodeAnnouncement(const uint8_t *data, size_t size, Announcement *out);

void EncodeTableClosed(const std::string &hostName, int table, uint8_t out[kTableClosedBytes]);
bool DecodeTableClosed(const uint8_t *data, size_t size, std::string *hostName, int *table);

// A line (2300) for UDP or TCP: the text cut to 123 bytes.
void EncodeLine(const std::string &text, uint8_t out[kLineBytes]);
// The text up to its NUL or the datagram's end (at most 123 bytes); false when too short or too long.
bool DecodeLine(const uint8_t *data, size_t size, std::string *text);

void EncodeLogin(const std::string &name, int role, TcpMessage out);
// False for an unterminated name or a role outside 0..13.
bool DecodeLogin(const TcpMessage m, std::string *name, int *role);
void EncodeNotice(int32_t subcode, TcpMessage out);
void EncodeLaunch(const std::string &text, TcpMessage out);
bool DecodeLaunch(const TcpMessage m, std::string *text);

// Splits a TCP byte stream into 128-byte messages across partial and coalesced reads.
using Framer = FixedFramer<kTcpMessageBytes, 8 * kTcpMessageBytes>;

} // namespace lanproto
