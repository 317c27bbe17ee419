// The few facts of the match protocol the server needs: 64-byte little-endian messages whose first
// field is the code, the join's game and seat, and the status message it sends. Kept apart from the
// game's own codec (netplay/protocol) on purpose: the stand-in is an independent implementation the
// game's client is tested against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace matchrelay::wire {

constexpr size_t kMessageSize = 64;
constexpr int32_t kCodeJoin = 1001;
constexpr int32_t kCodeStatus = 1003;
constexpr int32_t kCodeChat = 1004;
constexpr int32_t kCodeAction = 1006;
constexpr int32_t kStatusJoined = 1105;
constexpr int32_t kStatusLeft = 1114;

inline int32_t GetI32(const uint8_t *p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

inline void PutI32(uint8_t *p, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(u >> (8 * i));
}

// Status: code, status, seat (with "left"), zeros.
inline void Status(uint8_t out[kMessageSize], int32_t status, int32_t seat) {
    std::memset(out, 0, kMessageSize);
    PutI32(out, kCodeStatus);
    PutI32(out + 4, status);
    PutI32(out + 8, seat);
}

// Join: code, game at 4, seat at 8.
inline int32_t JoinGame(const uint8_t *m) { return GetI32(m + 4); }
inline int32_t JoinSeat(const uint8_t *m) { return GetI32(m + 8); }

} // namespace matchrelay::wire
