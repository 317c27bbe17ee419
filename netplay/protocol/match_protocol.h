// The match protocol: fixed 64-byte little-endian messages between the game and the match server
// (join, status, chat, action), their encoding and decoding, the checks every received field passes
// before the game uses it, and the framing of a TCP byte stream into whole messages.
//
// Everything here is pure: the match client (netplay/net_client.h) and the match server stand-in
// (tools/matchrelay) share it. Layouts (byte offsets):
//   join    1001: 4 game, 8 seat, 12 name[20], 32 player id
//   status  1003: 4 status (1105 joined, 1114 left), 8 seat of the player who left
//   chat    1004: 4 game, 8 text length with its NUL, 12 sender id, 16 value, 20 text[42]
//   action  1006: 4 type, 8 game, 12 argument, 16 sender id, 20 zero, 24 payload[40]
// Bytes not listed are zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "netplay/protocol/framer.h"
#include "platform/default_ports.h"

namespace matchproto {

constexpr int kMessageSize = 64;
constexpr uint16_t kDefaultPort = plat::kDefaultMatchPort;

constexpr int32_t kCodeJoin = 1001;
constexpr int32_t kCodeStatus = 1003;
constexpr int32_t kCodeChat = 1004;
constexpr int32_t kCodeAction = 1006;
constexpr int32_t kStatusJoined = 1105;
constexpr int32_t kStatusLeft = 1114;

constexpr int kNameBytes = 20; // with its NUL
constexpr int kChatBytes = 42; // no NUL when full
constexpr int kPayloadBytes = 40;
constexpr int kHandBlockBytes = 34; // 17 16-bit tiles
constexpr int kSettingsBytes = 24;
constexpr int kSyncPoints = 30;

// Action types.
enum ActionType : int32_t {
    kActSettings = 0,
    kActAck = 2,
    kActDice = 3,
    kActHandA = 4, // 4..7: first hand block of seat 0..3
    kActHandB = 8, // 8..11: second hand block of seat 0..3
    kActDraw = 13,
    kActDiscard = 16,
    kActWin = 17,
    kActKongSelf = 18,
    kActClaim = 19,
    kActResolved = 20,
    kActReady = 21,
    kActReadyRequest = 22,
};

using Message = uint8_t[kMessageSize];

// Little-endian fields.
int32_t GetI32(const uint8_t *p);
void PutI32(uint8_t *p, int32_t v);
uint16_t GetU16(const uint8_t *p);
void PutU16(uint8_t *p, uint16_t v);

// The settings every player sends once (24-byte payload of action type 0).
struct MatchSettings {
    int32_t venue = 0;
    uint8_t role = 0;
    uint8_t ruleSet = 1;
    int32_t basePoints = 0;
    int32_t pointsPerTai = 0;
    int32_t minimumTai = 0;
    uint8_t dealer = 0;
};
void EncodeSettings(const MatchSettings &s, uint8_t out[kSettingsBytes]);
MatchSettings DecodeSettings(const uint8_t in[kSettingsBytes]);

// Builders. Each fills all 64 bytes.
void EncodeJoin(Message out, int32_t game, int32_t seat, const char *name, int32_t playerId);
void EncodeStatus(Message out, int32_t status, int32_t seat);
// The text is cut to 42 bytes (never inside a Big5 double-byte character); the length field is the
// length kept plus its NUL, at most 43, so it never points past the field.
void EncodeChat(Message out, int32_t game, int32_t senderId, int32_t value, const char *text);
// An action with its payload copied in (at most 40 bytes).
void EncodeAction(Message out, int32_t type, int32_t game, int32_t argument, int32_t senderId, const void *payload,
                  size_t payloadBytes);

// The code of a message (first field).
inline int32_t Code(const uint8_t *m) { return GetI32(m); }

struct Join {
    int32_t game, seat, playerId;
    char name[kNameBytes]; // always NUL-terminated
};
Join DecodeJoin(const uint8_t *m);

// The chat text up to its NUL, at most 42 bytes; the length field is never read.
std::string ChatText(const uint8_t *m);

// Why a received message is refused before the game uses any field of it (nullptr: it may be used).
// `players` is the number of player seats of the match (1-4). Field ranges only: checks that need the
// table's state (a hand slot that holds a tile, the sender's seat) are the client's.
const char *ValidateReceived(const uint8_t *m, int players);

// 1 when the type is one of the action types that are sent; the others are ignored on receipt.
bool IsKnownActionType(int32_t type);

// A valid tile value on the wire: a playing tile or a flower, each suit * 16 + rank in the low byte
// with the high byte 0 (a flower is suit 4, ranks 0-7; mahjong/core/tile.h), or 0xFFFF for an empty
// slot where `allowEmpty`.
bool ValidWireTile(uint16_t tile, bool allowEmpty);

// Splits a byte stream into 64-byte messages across partial and coalesced reads, in a fixed buffer.
using Framer = FixedFramer<kMessageSize, 51200>;

} // namespace matchproto
