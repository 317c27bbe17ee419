// Match messages of arbitrary content handled by the match client of a three-player match: the input
// is cut into 64-byte messages whose code and sender id are mostly steered to ones the client reads
// (the first byte picks the code, byte 16 the sender). Nothing may crash or read past a message, and
// whatever the client then hands the rules must be in range.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "mahjong/core/play_state.h"
#include "mahjong/core/save_slot.h"
#include "netplay/net_client.h"
#include "netplay/net_match.h"

using namespace matchproto;

namespace {

constexpr int32_t kCodes[4] = {kCodeStatus, kCodeChat, kCodeAction, 4242};

void CheckChat(int seat, const char *text, const char *name) {
    if (seat < 0 || seat > 2 || std::strlen(text) > 42 || std::strlen(name) > 19) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    char launch[64];
    std::snprintf(launch, sizeof launch, "127.0.0.1 %d 1 a 1 b 2 c 3", data[0] % 3);
    if (!NetLaunchParse(launch)) std::abort();
    NetHooks hooks;
    hooks.chatLine = CheckChat;
    NetSetHooks(hooks);
    g_play = PlayState{};
    g_play.mode = kModeNetwork;
    for (Seat &s : g_seats) {
        s = Seat{};
        std::memset(s.hand, 0xFF, sizeof s.hand);
    }
    for (size_t at = 1; at + kMessageSize <= size; at += kMessageSize) {
        uint8_t m[kMessageSize];
        std::memcpy(m, data + at, kMessageSize);
        if ((m[1] & 0x80) == 0) PutI32(m, kCodes[m[0] % 4]);
        if ((m[1] & 0x40) == 0) PutI32(m + 16, m[16] % 4);
        NetHandleMessage(m);
    }
    NetMatchLink link;
    int faces[4] = {0, 0, 0, 0};
    if (link.NetReceivedDice(faces, 4))
        for (int f : faces)
            if (f < 1 || f > 6) std::abort();
    const Tile tile = link.NetReceivedTile(kNoTile);
    if (tile != kNoTile && !IsPlayingTile(tile) && !IsFlowerTile(tile)) std::abort();
    int kind = 0, seat = -1;
    if (link.NetReceivedResolution(&kind, &seat) && kind != kClaimNone) std::abort(); // nobody claimed
    for (int s = 0; s < 4; ++s) {
        Tile hand[kHandSlots];
        if (link.NetReceivedHand(s, hand))
            for (Tile t : hand)
                if (t != kNoTile && !IsPlayingTile(t) && !IsFlowerTile(t)) std::abort();
        const int claim = g_net.seats[s].claim;
        if (claim != -1 && claim != 0 && claim != 4 && claim != 5 && claim != 6 && claim != 8) std::abort();
        if (g_play.roles[s] > 13) std::abort();
    }
    if (g_play.basePoints != 0 && (g_play.basePoints < 500 || g_play.basePoints > 5500)) std::abort();
    if (g_play.venue < 0 || g_play.venue > 13) std::abort();
    NetSetHooks(NetHooks{});
    return 0;
}
