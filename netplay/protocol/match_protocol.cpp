/*
 * Encodes and decodes the match protocol's 64-byte little-endian messages and checks each received
 * one before the game reads its fields. Every builder zeroes the whole message first, then writes
 * the code, the fields and any text at fixed offsets, so unlisted bytes go out as zero.
 * `ValidateReceived` switches on the message code and, for actions, `ValidateAction` switches on
 * the type. Each check returns a short reason text, or nullptr when the message may be used.
 */
#include "netplay/protocol/match_protocol.h"

#include <cstring>

#include "mahjong/core/play_state.h"
#include "mahjong/core/tile.h"

namespace matchproto {

// The bytes are joined as unsigned values, low byte first, and only the result is converted, so no
// signed value is ever shifted; the bytes FF FF FF FF read as -1.
int32_t GetI32(const uint8_t *p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// The value is cast to unsigned before the shifts, so a negative value splits into well-defined
// bytes: -1 writes four 0xFF bytes.
void PutI32(uint8_t *p, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    p[2] = static_cast<uint8_t>(u >> 16);
    p[3] = static_cast<uint8_t>(u >> 24);
}

// The bytes 0x34, 0x12 read as 0x1234.
uint16_t GetU16(const uint8_t *p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void PutU16(uint8_t *p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void EncodeSettings(const MatchSettings &s, uint8_t out[kSettingsBytes]) {
    // Zeroing first leaves the padding bytes 6-7 and 21-23 zero.
    std::memset(out, 0, kSettingsBytes);
    PutI32(out, s.venue);
    out[4] = s.role;
    out[5] = s.ruleSet;
    PutI32(out + 8, s.basePoints);
    PutI32(out + 12, s.pointsPerTai);
    PutI32(out + 16, s.minimumTai);
    out[20] = s.dealer;
}

MatchSettings DecodeSettings(const uint8_t in[kSettingsBytes]) {
    MatchSettings s;
    s.venue = GetI32(in);
    s.role = in[4];
    s.ruleSet = in[5];
    s.basePoints = GetI32(in + 8);
    s.pointsPerTai = GetI32(in + 12);
    s.minimumTai = GetI32(in + 16);
    s.dealer = in[20];
    return s;
}

namespace {

// Length of a Big5 text cut to at most `limit` bytes without splitting a double-byte character.
size_t Big5Cut(const char *text, size_t limit) {
    size_t i = 0;
    while (i < limit && text[i] != '\0') {
        const auto lead = static_cast<unsigned char>(text[i]);
        // A byte from 0x81 to 0xFE starts a two-byte character unless a NUL follows it. With a
        // limit of 5 and the text "ab" followed by two double-byte characters, i goes 0, 1, 2, 4,
        // and then 4 + 2 > 5 stops it, so the cut is 4 and no half character is kept.
        const size_t width = lead >= 0x81 && lead <= 0xFE && text[i + 1] != '\0' ? 2 : 1;
        if (i + width > limit) break;
        i += width;
    }
    return i;
}

} // namespace

void EncodeJoin(Message out, int32_t game, int32_t seat, const char *name, int32_t playerId) {
    std::memset(out, 0, kMessageSize);
    PutI32(out, kCodeJoin);
    PutI32(out + 4, game);
    PutI32(out + 8, seat);
    // At most 19 bytes are copied, so byte 31 keeps the NUL left by the memset.
    std::memcpy(out + 12, name, Big5Cut(name, kNameBytes - 1));
    PutI32(out + 32, playerId);
}

void EncodeStatus(Message out, int32_t status, int32_t seat) {
    std::memset(out, 0, kMessageSize);
    PutI32(out, kCodeStatus);
    PutI32(out + 4, status);
    PutI32(out + 8, seat);
}

void EncodeChat(Message out, int32_t game, int32_t senderId, int32_t value, const char *text) {
    std::memset(out, 0, kMessageSize);
    const size_t n = Big5Cut(text, kChatBytes);
    PutI32(out, kCodeChat);
    PutI32(out + 4, game);
    // The length field counts the kept bytes plus one; a full 42-byte text gives 43 and carries no
    // NUL of its own.
    PutI32(out + 8, static_cast<int32_t>(n + 1));
    PutI32(out + 12, senderId);
    PutI32(out + 16, value);
    std::memcpy(out + 20, text, n);
}

void EncodeAction(Message out, int32_t type, int32_t game, int32_t argument, int32_t senderId, const void *payload,
                  size_t payloadBytes) {
    std::memset(out, 0, kMessageSize);
    PutI32(out, kCodeAction);
    PutI32(out + 4, type);
    PutI32(out + 8, game);
    PutI32(out + 12, argument);
    PutI32(out + 16, senderId);
    // The payload is clamped to 40 bytes, which fills offsets 24-63 and no further.
    if (payload != nullptr) std::memcpy(out + 24, payload, payloadBytes < kPayloadBytes ? payloadBytes : kPayloadBytes);
}

Join DecodeJoin(const uint8_t *m) {
    Join j{};
    j.game = GetI32(m + 4);
    j.seat = GetI32(m + 8);
    j.playerId = GetI32(m + 32);
    // Only 19 bytes are copied and the last is set to NUL, so an unterminated name from a peer
    // still ends inside the field.
    std::memcpy(j.name, m + 12, kNameBytes - 1);
    j.name[kNameBytes - 1] = '\0';
    return j;
}

std::string ChatText(const uint8_t *m) {
    const auto *text = reinterpret_cast<const char *>(m + 20);
    size_t n = 0;
    // The scan stops at 42 bytes even when no NUL is found.
    while (n < kChatBytes && text[n] != '\0')
        ++n;
    return std::string(text, n);
}

bool IsKnownActionType(int32_t type) {
    // Types 1, 12, 14 and 15, negative types and any type above 22 give false.
    return type == kActSettings || (type >= kActAck && type <= 11) || type == kActDraw ||
           (type >= kActDiscard && type <= kActReadyRequest);
}

bool ValidWireTile(uint16_t tile, bool allowEmpty) {
    if (tile == kNoTile) return allowEmpty;
    return IsPlayingTile(tile) || IsFlowerTile(tile);
}

namespace {

bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

const char *ValidateAction(const uint8_t *m, int players) {
    const int32_t type = GetI32(m + 4);
    const int32_t arg = GetI32(m + 12);
    const uint8_t *p = m + 24;
    switch (type) {
    case kActSettings: {
        if (!InRange(arg, 0, players - 1)) return "settings: seat out of range";
        const MatchSettings s = DecodeSettings(p);
        // The role, rule set and dealer are unsigned bytes, so only their upper bounds need
        // checking.
        if (s.role > 13) return "settings: role out of range";
        if (s.ruleSet > kRuleTaiwan) return "settings: rule set out of range";
        if (s.dealer > 3) return "settings: dealer out of range";
        return nullptr;
    }
    case kActAck:
        if (!InRange(arg, 0, kSyncPoints - 1)) return "ack: point out of range";
        if (p[0] > 3) return "ack: seat out of range";
        return nullptr;
    case kActDice:
        if (!InRange(arg, 1, 4)) return "dice: count out of range";
        // The count is checked to be 1-4 first, so only the first `arg` payload bytes are read,
        // each of which must be a face from 1 to 6.
        for (int i = 0; i < arg; ++i)
            if (!InRange(p[i], 1, 6)) return "dice: face out of range";
        return nullptr;
    case kActDraw:
        // The whole argument must be the tile, so 0x10011 is refused even when its low half would
        // pass.
        if (!ValidWireTile(static_cast<uint16_t>(arg & 0xFFFF), false) || (arg & ~0xFFFF) != 0)
            return "draw: not a tile";
        return nullptr;
    case kActDiscard:
        if (p[0] > 3) return "discard: seat out of range";
        if (p[1] > 16) return "discard: slot out of range";
        return nullptr;
    case kActWin:
    case kActKongSelf:
        if (!InRange(arg, 0, 3)) return "act: seat out of range";
        if (!IsPlayingTile(GetU16(p))) return "act: not a playing tile";
        return nullptr;
    case kActClaim:
        if (p[0] > 3) return "claim: seat out of range";
        // Only the kinds 0, 4, 5, 6 and 8 pass, and the chow mask may use only its low three bits.
        if (p[1] != 0 && p[1] != 4 && p[1] != 5 && p[1] != 6 && p[1] != 8) return "claim: kind out of range";
        if ((p[2] & ~7) != 0) return "claim: chow mask out of range";
        return nullptr;
    case kActResolved:
        if (p[0] != 0 && p[0] != 4 && p[0] != 5 && p[0] != 6 && p[0] != 8) return "resolution: kind out of range";
        // "None" names no seat: whatever its seat byte holds is read as none (peers fill it differently).
        if (p[0] != 0 && p[1] > 3) return "resolution: seat out of range";
        return nullptr;
    case kActReady:
        if (p[0] > 3) return "ready: seat out of range";
        return nullptr;
    case kActReadyRequest:
        if (!InRange(arg, 0, players - 1)) return "ready request: seat out of range";
        return nullptr;
    default:
        break;
    }
    if (type >= kActHandA && type <= 11) {
        // The seat must follow from the type: type 9 gives (9 - 4) % 4 = 1.
        if (arg != (type - kActHandA) % 4) return "hand block: seat does not match the type";
        int counts[128] = {};
        for (int i = 0; i < kHandBlockBytes / 2; ++i) {
            const uint16_t t = GetU16(p + 2 * i);
            if (!ValidWireTile(t, true)) return "hand block: not a tile";
            // The 17 slots are counted by their low seven bits and 0xFFFF slots are skipped, so a
            // fifth copy of any tile refuses the block.
            if (t != 0xFFFF && ++counts[t & 0x7F] > 4) return "hand block: more than four of a kind";
        }
        return nullptr;
    }
    return nullptr; // types that are never sent: ignored by the receiver
}

} // namespace

const char *ValidateReceived(const uint8_t *m, int players) {
    // A player count outside 1-4 refuses every message.
    if (players < 1 || players > 4) return "no match";
    switch (GetI32(m)) {
    case kCodeStatus: {
        const int32_t status = GetI32(m + 4);
        // Only a "left" status has its seat checked against the seats of the match.
        if (status == kStatusLeft && !InRange(GetI32(m + 8), 0, players - 1)) return "status: seat out of range";
        return nullptr;
    }
    case kCodeChat:
        return nullptr; // the text is read up to its NUL within its field; the length is never used
    case kCodeAction:
        return ValidateAction(m, players);
    default:
        return nullptr; // other codes are skipped
    }
}

} // namespace matchproto
