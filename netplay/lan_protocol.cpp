/*
 * Turns LAN messages into fixed byte layouts and back, checking every received field. Each encoder
 * zeroes its whole buffer, writes the int32 code at offset 0 and then the fields at fixed offsets.
 * Texts are cut without splitting a Big5 character, so each keeps room for its terminator. Each
 * decoder checks the length and the code before it reads any field.
 */
#include "netplay/lan_protocol.h"

#include <cstring>

#include "mahjong/core/play_state.h"
#include "netplay/protocol/match_protocol.h"
#include "platform/sockets.h"
#include "platform/text/big5.h"
#include "resources/role_count.h"

namespace lanproto {

using matchproto::GetI32;
using matchproto::PutI32;

namespace {

// Writes at most width - 1 bytes and no NUL of its own. The terminator and the zero padding come
// from the memset each encoder runs first, so PutText must only be called on a zeroed buffer.
void PutText(uint8_t *field, size_t width, const std::string &text) {
    const std::string kept = Cut(text, width - 1);
    std::memcpy(field, kept.data(), kept.size());
}

} // namespace

// A code of 0 matches none of the kCode constants, so a datagram shorter than 4 bytes falls to the
// callers' default case.
int32_t Code(const uint8_t *data, size_t size) { return size < 4 ? 0 : GetI32(data); }

bool FieldText(const uint8_t *field, size_t width, std::string *out) {
    const void *nul = std::memchr(field, 0, width);
    if (nul == nullptr) return false;
    // The text ends at the first NUL; any bytes after it in the field are ignored.
    out->assign(reinterpret_cast<const char *>(field), static_cast<const uint8_t *>(nul) - field);
    return true;
}

std::string Cut(const std::string &text, size_t limit) { return std::string(mjtext::Big5Cut(text, limit)); }

void EncodeAnnouncement(const Announcement &a, uint8_t out[kAnnounceBytes]) {
    std::memset(out, 0, kAnnounceBytes);
    PutI32(out, kCodeAnnounce);
    PutText(out + 4, kAddressBytes, a.address);
    out[36] = static_cast<uint8_t>(a.count);
    out[37] = static_cast<uint8_t>(a.table);
    out[38] = static_cast<uint8_t>(a.ruleSet);
    for (int i = 0; i < 4; ++i) {
        PutText(out + 39 + kNameBytes * i, kNameBytes, a.names[i]);
        out[119 + i] = static_cast<uint8_t>(a.roles[i]);
    }
}

// The fields are decoded into the local a and copied to out only after every check passes, so a
// rejected datagram leaves *out unchanged.
bool DecodeAnnouncement(const uint8_t *d, size_t size, Announcement *out) {
    if (size != kAnnounceBytes || GetI32(d) != kCodeAnnounce) return false;
    Announcement a;
    if (!FieldText(d + 4, kAddressBytes, &a.address) || !plat::IsDottedIpv4(a.address.c_str())) return false;
    a.count = d[36];
    a.table = d[37];
    a.ruleSet = d[38];
    if (a.count < 1 || a.count > 4 || a.table >= kTables || a.ruleSet > kRuleTaiwan) return false;
    for (int i = 0; i < 4; ++i) {
        if (!FieldText(d + 39 + kNameBytes * i, kNameBytes, &a.names[i])) return false;
        a.roles[i] = d[119 + i];
        // Only seated players' roles are checked. Seats from count up are then emptied, so
        // leftover bytes there never show. For example, with count 2, seats 2 and 3 become an
        // empty name and role 0.
        if (i < a.count && a.roles[i] >= roles::kRoleCount) return false;
        if (i >= a.count) a.names[i].clear(), a.roles[i] = 0;
    }
    if (a.names[0].empty()) return false;
    *out = a;
    return true;
}

void EncodeTableClosed(const std::string &hostName, int table, uint8_t out[kTableClosedBytes]) {
    std::memset(out, 0, kTableClosedBytes);
    PutI32(out, kCodeTableClosed);
    PutText(out + 4, kNameBytes, hostName);
    out[24] = static_cast<uint8_t>(table);
}

bool DecodeTableClosed(const uint8_t *d, size_t size, std::string *hostName, int *table) {
    if (size != kTableClosedBytes || GetI32(d) != kCodeTableClosed) return false;
    if (!FieldText(d + 4, kNameBytes, hostName) || d[24] >= kTables) return false;
    *table = d[24];
    return true;
}

void EncodeLine(const std::string &text, uint8_t out[kLineBytes]) {
    std::memset(out, 0, kLineBytes);
    PutI32(out, kCodeLine);
    PutText(out + 4, kTextMax + 1, text);
}

bool DecodeLine(const uint8_t *d, size_t size, std::string *text) {
    // A UDP line may be shorter than 128 bytes. For size 10, width is 6, and an unterminated text
    // keeps all 6 bytes.
    if (size < 5 || size > kLineBytes || GetI32(d) != kCodeLine) return false;
    const size_t width = size - 4;
    const void *nul = std::memchr(d + 4, 0, width);
    const size_t n = nul == nullptr ? width : static_cast<size_t>(static_cast<const uint8_t *>(nul) - (d + 4));
    *text = Cut(std::string(reinterpret_cast<const char *>(d + 4), n), kTextMax);
    return true;
}

void EncodeLogin(const std::string &name, int role, TcpMessage out) {
    std::memset(out, 0, kTcpMessageBytes);
    PutI32(out, kCodeLogin);
    PutText(out + 4, kNameBytes, name);
    out[28] = static_cast<uint8_t>(role);
}

bool DecodeLogin(const TcpMessage m, std::string *name, int *role) {
    if (GetI32(m) != kCodeLogin || !FieldText(m + 4, kNameBytes, name) || m[28] >= roles::kRoleCount) return false;
    *role = m[28];
    return true;
}

void EncodeNotice(int32_t subcode, TcpMessage out) {
    std::memset(out, 0, kTcpMessageBytes);
    PutI32(out, kCodeNotice);
    PutI32(out + 4, subcode);
}

void EncodeLaunch(const std::string &text, TcpMessage out) {
    std::memset(out, 0, kTcpMessageBytes);
    PutI32(out, kCodeLaunch);
    PutText(out + 4, kTextMax + 1, text);
}

bool DecodeLaunch(const TcpMessage m, std::string *text) {
    // An empty launch text is rejected, so a member never starts a match without one.
    return GetI32(m) == kCodeLaunch && FieldText(m + 4, kTextMax + 1, text) && !text->empty();
}

} // namespace lanproto
