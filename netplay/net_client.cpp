#include "netplay/net_client.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "mahjong/core/play_state.h"
#include "mahjong/core/venue.h"
#include "netplay/net_game.h"
#include "netplay/net_match.h"
#include "platform/message_queue.h"
#include "platform/sockets.h"
#include "platform/text/big5.h"

using namespace matchproto;

NetClient g_net;

namespace {

NetHooks s_hooks;
plat::Hwnd s_window = 0;
uint32_t s_message = plat::kWmSocket;
uint16_t s_port = kDefaultPort;
int s_stallLimitMs = 0; // 0: the constants of net_client.h
bool s_dispatching = false;
uint8_t s_departedTaken = 0;
std::chrono::steady_clock::time_point s_lastArrival;
// How many messages the wait in hand still needs (null: one will do); the pump without a frame step
// sleeps on the socket until that many could be there.
int (*s_needed)() = nullptr;
// Messages sent since the last flush: they leave together, in one write, when the client next waits or
// polls, so a step's data and its acknowledgement reach the server as one piece.
uint8_t s_out[kMessageSize * 32];
size_t s_outBytes = 0;
int s_waitedPoint = -1;  // the sync point being waited at
bool s_pumpIdle = false; // the last pump's wait ended with nothing to read

constexpr int kConnectRetryMs = 10000;
constexpr int kPumpWaitMs = 16; // a frame
constexpr int kConnectPauseMs = 200;

int64_t MsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t).count();
}

void DialogText(int item, const char *text) {
    if (s_hooks.dialogText != nullptr) s_hooks.dialogText(item, text);
}

void ShowJoined() {
    char text[32];
    std::snprintf(text, sizeof text, "%d / %d", g_net.joinedCount, g_net.players);
    DialogText(kNetDialogCount, text);
}

bool Cancelled() { return s_hooks.cancelled != nullptr && s_hooks.cancelled(); }

bool FlushOut() {
    if (s_outBytes == 0) return g_net.socket != 0 && plat::SocketIsOpen(g_net.socket);
    const bool sent = g_net.socket != 0 && plat::SocketSend(g_net.socket, s_out, s_outBytes);
    s_outBytes = 0;
    return sent;
}

void Tick() {
    FlushOut();
    if (s_hooks.tick != nullptr)
        s_hooks.tick();
    else
        NetPumpOnce();
}

void Drop(const uint8_t *m, const char *why) {
    ++g_net.dropped;
    std::fprintf(stderr, "match: message %d/%d dropped: %s\n", GetI32(m), GetI32(m + 4), why);
}

void EndMatch(const char *why, const char *text);
bool Playing();

// The seat may be spoken for by its own player's client, and by seat 0 (computer seats, departed seats).
bool MaySpeakFor(int sender, int seat) { return sender == seat || sender == 0; }

void HandleStatus(const uint8_t *m) {
    const int32_t status = GetI32(m + 4);
    if (status == kStatusJoined) {
        ++g_net.joinedCount;
        ShowJoined();
        return;
    }
    if (status != kStatusLeft) return;
    const int seat = GetI32(m + 8);
    // The notice came through this client's own connection, which is open: its own seat has not left.
    // (A server that took a stranger's join for this seat reports the stranger's leaving so.)
    if (seat == g_net.ownSeat) return Drop(m, "the own seat reported left while its connection is open");
    NetSeat &s = g_net.seats[seat];
    if (s.left != 0) return;
    s.left = 1;
    g_net.departed |= static_cast<uint8_t>(1u << seat);
    if (!g_net.ended) {
        char text[64];
        std::snprintf(text, sizeof text, "%s %s", s.name, mjtext::Big5(kNetDepartedWords));
        NetSendChat(text, g_net.ownSeat);
    }
    if (seat == 0 && g_net.ownSeat != 0) {
        // Nobody else deals, draws or resolves claims: the match ends at the first wait that needs more
        // from seat 0 (everything it sent before it left has come first, so a finished match stays so).
        g_net.hostGone = true;
        return;
    }
    NetMatchDeparted(seat);
}

void HandleChat(const uint8_t *m) {
    const int seat = NetSeatOfId(GetI32(m + 12));
    if (seat < 0) {
        Drop(m, "chat from an unknown player");
        return;
    }
    const std::string text = ChatText(m);
    if (s_hooks.chatLine != nullptr) s_hooks.chatLine(seat, text.c_str(), g_net.seats[seat].name);
}

void HandleSettings(const uint8_t *m, int seat) {
    const MatchSettings ms = DecodeSettings(m + 24);
    g_play.roles[seat] = ms.role;
    g_seats[seat].role = ms.role;
    if (seat == 0) {
        // Only 4-6 are ever sent; a venue without a row is read alike on every client.
        g_play.venue = NetworkVenueTaken(ms.venue);
        g_play.ruleSet = static_cast<RuleSet>(ms.ruleSet);
        g_play.basePoints = std::clamp(ms.basePoints, 500, 5500);
        g_play.pointsPerTai = std::clamp(ms.pointsPerTai, 200, 5200);
        g_play.minimumTai = std::clamp(ms.minimumTai, 0, 10);
        g_play.roundFirstDealer = ms.dealer;
        g_play.dealer = ms.dealer;
    }
    g_net.ready[seat] = 1;
}

void HandleAction(const uint8_t *m) {
    const int32_t type = GetI32(m + 4);
    if (!IsKnownActionType(type)) return;
    const int32_t arg = GetI32(m + 12);
    const uint8_t *p = m + 24;
    const int sender = NetSeatOfId(GetI32(m + 16));
    if (sender < 0) {
        Drop(m, "action from an unknown player");
        return;
    }
    auto fromSeatZero = [&]() {
        if (sender == 0) return true;
        Drop(m, "only seat 0 sends this");
        return false;
    };
    switch (type) {
    case kActSettings:
        if (arg != sender) return Drop(m, "settings for another seat");
        return HandleSettings(m, arg);
    case kActAck:
        if (p[0] != sender) return Drop(m, "acknowledgement for another seat");
        g_net.acks[arg][sender] = 1;
        return;
    case kActDice:
        if (!fromSeatZero()) return;
        g_net.diceCount = static_cast<uint16_t>(arg & 0xFFFF);
        std::memcpy(g_net.dice, p, static_cast<size_t>(arg));
        g_net.diceReceived = true;
        return;
    case kActDraw:
        if (!fromSeatZero()) return;
        g_net.tile = static_cast<uint16_t>(arg & 0xFFFF);
        g_net.tileReceived = true;
        return;
    case kActDiscard:
    case kActWin:
    case kActKongSelf: {
        const int actor = type == kActDiscard ? p[0] : arg;
        if (!MaySpeakFor(sender, actor)) return Drop(m, "an act for a seat the sender does not play");
        g_net.actor = actor;
        if (type == kActDiscard) {
            g_net.actionKind = kActedDiscard;
            g_net.value = p[1];
        } else {
            g_net.actionKind = type == kActWin ? kActedWin : kActedKong;
            g_net.actTile = GetU16(p);
        }
        g_net.actReceived = true;
        return;
    }
    case kActClaim:
        if (!MaySpeakFor(sender, p[0])) return Drop(m, "a claim for a seat the sender does not play");
        g_net.seats[p[0]].claim = p[1];
        g_net.seats[p[0]].claimExtra = p[2];
        return;
    case kActResolved:
        if (!fromSeatZero()) return;
        g_net.resolvedKind = p[0];
        g_net.resolvedSeat = p[1] <= 3 ? p[1] : -1;
        g_net.resolvedReceived = true;
        return;
    case kActReady:
        if (!MaySpeakFor(sender, p[0])) return Drop(m, "a ready declaration for a seat the sender does not play");
        g_net.readyPending |= static_cast<uint8_t>(1u << p[0]);
        return;
    case kActReadyRequest:
        if (arg != sender) return Drop(m, "a ready request for another seat");
        g_net.ready[arg] = 1;
        return;
    default:
        break;
    }
    if (type >= kActHandA && type <= 11) {
        if (!fromSeatZero()) return;
        const int seat = (type - kActHandA) % 4;
        uint16_t *block = type < kActHandB ? g_net.handA[seat] : g_net.handB[seat];
        for (int i = 0; i < 17; ++i)
            block[i] = GetU16(p + 2 * i);
        (type < kActHandB ? g_net.handAReceived : g_net.handBReceived)[seat] = true;
    }
}

bool Send(const Message m) {
    if (g_net.socket == 0) return false;
    if (s_outBytes + kMessageSize > sizeof s_out && !FlushOut()) return false;
    std::memcpy(s_out + s_outBytes, m, kMessageSize);
    s_outBytes += kMessageSize;
    return plat::SocketIsOpen(g_net.socket);
}

// Ends the match for this client: the server or seat 0 is gone, or nothing the wait needs came in time.
// `why` goes to the log; `text` (UTF-8) is what the player is told.
void EndMatch(const char *why, const char *text) {
    if (g_net.ended) return;
    g_net.ended = true;
    std::fprintf(stderr, "match: ended: %s\n", why);
    if (s_hooks.matchLost != nullptr) s_hooks.matchLost(mjtext::Big5(text));
}

void HostLost(const char *why) { EndMatch(why, "桌長離線 !!"); }

bool Playing() { return !g_net.ended && (s_hooks.inPlay == nullptr || s_hooks.inPlay()); }

} // namespace

namespace {

int StallLimitMs() {
    if (s_stallLimitMs > 0) return s_stallLimitMs;
    return s_waitedPoint == kSyncHandEnd ? kNetResultStallMs : kNetStallMs;
}

// The wait's loop. It is bounded: when nothing the wait needs has come for the stall limit (a message
// that is dropped, a chat, counts as nothing), the match ends with the time-out box.
bool WaitLoop(bool (*done)(), bool cancellable, int (*needed)()) {
    auto progress = std::chrono::steady_clock::now();
    int lastNeeded = needed != nullptr ? needed() : -1;
    for (;;) {
        if (done()) return true;
        if (g_net.hostGone) {
            HostLost("the player in seat 0 left");
            return false;
        }
        if (!Playing() || (cancellable && Cancelled())) return false;
        Tick();
        if (needed != nullptr) {
            const int now = needed();
            if (now != lastNeeded) progress = std::chrono::steady_clock::now();
            lastNeeded = now;
        } else if (s_lastArrival > progress) {
            progress = s_lastArrival;
        }
        if (MsSince(progress) > StallLimitMs()) {
            EndMatch("nothing the wait needs arrived in time", kNetStallText);
            return false;
        }
    }
}

} // namespace

bool NetWaitFor(bool (*done)(), bool cancellable, int (*needed)()) {
    s_lastArrival = std::chrono::steady_clock::now();
    int (*const outer)() = s_needed;
    s_needed = needed;
    const bool ok = WaitLoop(done, cancellable, needed);
    s_needed = outer;
    if (g_net.socket != 0) plat::SocketSetReadLow(g_net.socket, 1);
    return ok;
}

void NetSetHooks(const NetHooks &hooks) { s_hooks = hooks; }
const NetHooks &NetGetHooks() { return s_hooks; }
void NetSetStallLimit(int ms) { s_stallLimitMs = ms; }
void NetSetTarget(plat::Hwnd window, uint32_t message) {
    s_window = window;
    s_message = message;
}
void NetSetPort(uint16_t port) { s_port = port; }

void NetClientReset() {
    g_net.joined = g_net.connected = g_net.joinedCount = 0;
    g_net.buffer.Clear();
    std::memset(g_net.acks, 0, sizeof g_net.acks);
    std::memset(g_net.ready, 0, sizeof g_net.ready);
    g_net.actor = g_net.resolvedKind = -1;
    g_net.resolvedSeat = -1;
    for (NetSeat &s : g_net.seats) {
        s.claim = -1;
        s.left = 0;
    }
    g_net.diceReceived = g_net.tileReceived = g_net.actReceived = g_net.resolvedReceived = false;
    for (int i = 0; i < 4; ++i)
        g_net.handAReceived[i] = g_net.handBReceived[i] = g_net.claimSentHere[i] = false;
    g_net.readyPending = 0;
    g_net.departed = 0;
    s_departedTaken = 0;
    g_net.actSentHere = false;
    g_net.connectError = 0;
    g_net.ended = false;
    g_net.hostGone = false;
    g_net.lastPoint = -1;
    s_dispatching = false;
}

bool NetLaunchParse(const char *text) {
    NetClientReset();
    g_net.dropped = 0;
    g_net.players = 0;
    g_net.serverAddress[0] = '\0';
    for (NetSeat &s : g_net.seats) {
        s.name[0] = '\0';
        s.playerId = 0;
    }
    char copy[256];
    std::snprintf(copy, sizeof copy, "%s", text != nullptr ? text : "");
    char *tokens[16];
    int count = 0;
    char *save = nullptr;
    for (char *t = strtok_r(copy, " ", &save); t != nullptr && count < 16; t = strtok_r(nullptr, " ", &save))
        tokens[count++] = t;
    auto number = [](const char *t, int32_t *out) {
        char *end = nullptr;
        errno = 0;
        const long v = std::strtol(t, &end, 10);
        if (end == t || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) return false;
        *out = static_cast<int32_t>(v);
        return true;
    };
    const int names = (count - 3) / 2;
    if (count < 5 || (count - 3) % 2 != 0 || names > 4) return false;
    if (std::strlen(tokens[0]) > 15 || !plat::IsDottedIpv4(tokens[0])) return false;
    std::snprintf(g_net.serverAddress, sizeof g_net.serverAddress, "%s", tokens[0]);
    int32_t seat = 0;
    if (!number(tokens[1], &seat) || !number(tokens[2], &g_net.game)) return false;
    for (int i = 0; i < names; ++i) {
        NetSeat &s = g_net.seats[i];
        std::snprintf(s.name, sizeof s.name, "%.19s", tokens[3 + 2 * i]);
        if (!number(tokens[4 + 2 * i], &s.playerId)) return false;
        for (int j = 0; j < i; ++j)
            if (g_net.seats[j].playerId == s.playerId) return false;
    }
    if (seat < 0 || seat >= names) return false;
    g_net.ownSeat = seat;
    g_net.players = names;
    ShowJoined();
    return true;
}

bool NetConnect() {
    g_net.connected = 0;
    g_net.connectError = 0;
    int error = 0;
    g_net.socket = plat::TcpConnect(g_net.serverAddress, s_port, s_window, s_message, &error);
    return g_net.socket != 0;
}

bool NetJoin() {
    const auto start = std::chrono::steady_clock::now();
    while (g_net.connected == 0) {
        if (Cancelled() || g_net.socket == 0) break;
        if (g_net.connectError != 0) {
            // The server may still be starting: a refused connect is tried again for a while.
            if (g_net.connectError != ECONNREFUSED || MsSince(start) > kConnectRetryMs) break;
            plat::SocketClose(g_net.socket);
            g_net.socket = 0;
            const auto pause = std::chrono::steady_clock::now();
            while (MsSince(pause) < kConnectPauseMs && !Cancelled())
                Tick();
            if (!NetConnect()) break;
            continue;
        }
        if (MsSince(start) > kConnectRetryMs + 5000) break;
        Tick();
    }
    if (g_net.connected == 0) return false;
    Message m;
    const NetSeat &own = g_net.seats[g_net.ownSeat];
    EncodeJoin(m, g_net.game, g_net.ownSeat, own.name, own.playerId);
    if (!Send(m) || !FlushOut()) return false;
    g_net.joined = 1;
    return true;
}

void NetSocketEvent(uintptr_t wparam, intptr_t lparam) {
    // An event of a socket closed since it was queued names no open socket of ours: dropped.
    if (g_net.socket == 0 || wparam != g_net.socket) return;
    switch (plat::SocketEvent(lparam)) {
    case plat::kSocketRead:
        NetReceive(true);
        return;
    case plat::kSocketConnect:
        if (plat::SocketError(lparam) != 0)
            g_net.connectError = plat::SocketError(lparam);
        else
            g_net.connected = 1;
        return;
    case plat::kSocketClose:
        if (g_net.joined) NetReceive(false);
        HostLost("the match server closed the connection");
        return;
    default:
        return;
    }
}

void NetReceive(bool fromSocket) {
    if (fromSocket && g_net.socket != 0) {
        const long n = plat::SocketRecv(g_net.socket, g_net.buffer.WritePos(), g_net.buffer.Free());
        if (n > 0) {
            g_net.buffer.Added(static_cast<size_t>(n));
            s_lastArrival = std::chrono::steady_clock::now();
        }
    }
    if (g_net.buffer.Whole() == 0 || s_dispatching) return;
    s_dispatching = true;
    while (g_net.buffer.Whole() > 0 && g_net.joined) {
        uint8_t m[kMessageSize];
        std::memcpy(m, g_net.buffer.Front(), kMessageSize);
        g_net.buffer.Pop();
        NetHandleMessage(m);
    }
    s_dispatching = false;
}

void NetPoll() {
    FlushOut();
    if (g_net.joined && g_net.buffer.Whole() > 0) NetReceive(false);
    NetServerReap(); // a match server this copy started and that has ended since
}

void NetPumpOnce() {
    FlushOut();
    if (g_net.socket != 0) {
        // Sleep until all the wait needs could be there (less a byte: a message read in part never holds
        // it back), or a frame's time has passed. The count is a guess (a departure notice stands for an
        // acknowledgement, a message may come that the wait does not need): after a frame with nothing,
        // whatever is there is read.
        int messages = (s_needed != nullptr ? s_needed() : 1) - static_cast<int>(g_net.buffer.Whole());
        if (s_pumpIdle) messages = 1;
        plat::SocketSetReadLow(g_net.socket, messages <= 1 ? 1 : static_cast<size_t>(messages - 1) * kMessageSize + 1);
    }
    s_pumpIdle = plat::SocketsWait(kPumpWaitMs) == 0;
    plat::Msg msg;
    for (int i = 0; i < 64 && plat::PeekMessage(&msg); ++i)
        plat::DispatchMessage(msg);
    NetPoll();
}

void NetHandleMessage(const uint8_t *m) {
    if (const char *why = ValidateReceived(m, g_net.players)) return Drop(m, why);
    switch (GetI32(m)) {
    case kCodeStatus:
        return HandleStatus(m);
    case kCodeChat:
        return HandleChat(m);
    case kCodeAction:
        return HandleAction(m);
    default:
        return; // other codes are skipped
    }
}

bool NetSendActionMessage(int type, int argument, const void *payload, size_t payloadBytes) {
    Message m;
    EncodeAction(m, type, g_net.game, argument, g_net.seats[g_net.ownSeat].playerId, payload, payloadBytes);
    return Send(m);
}

bool NetSendChat(const char *text, int value) {
    Message m;
    EncodeChat(m, g_net.game, g_net.seats[g_net.ownSeat].playerId, value, text);
    return Send(m);
}

bool NetSendAck(int point) {
    const uint8_t seat = static_cast<uint8_t>(g_net.ownSeat);
    return NetSendActionMessage(kActAck, point, &seat, 1);
}

bool NetWaitAll(int point) {
    if (point < 0 || point >= kSyncPoints || g_net.ended) return false;
    g_net.lastPoint = point;
    NetSendAck(point);
    // The point the condition reads (a plain function pointer cannot capture it); kept per wait.
    const int outer = s_waitedPoint;
    s_waitedPoint = point;
    auto reached = []() {
        for (int s = 0; s < g_net.players; ++s)
            if (g_net.seats[s].left == 0 && g_net.acks[s_waitedPoint][s] == 0) return false;
        return NetMatchStepDataArrived(s_waitedPoint);
    };
    auto needed = []() {
        int n = NetMatchStepDataArrived(s_waitedPoint) ? 0 : 1;
        for (int s = 0; s < g_net.players; ++s)
            n += g_net.seats[s].left == 0 && g_net.acks[s_waitedPoint][s] == 0 ? 1 : 0;
        return n;
    };
    const bool ok = NetWaitFor(reached, false, needed);
    s_waitedPoint = outer;
    for (int s = 0; s < g_net.players; ++s)
        g_net.acks[point][s] = 0;
    return ok;
}

bool NetWaitReady(void (*frameFunction)()) {
    NetSendActionMessage(kActReadyRequest, g_net.ownSeat, nullptr, 0);
    auto allReady = []() {
        for (int s = 0; s < g_net.players; ++s)
            if (g_net.ready[s] == 0 && g_net.seats[s].left == 0) return false;
        return true;
    };
    const NetHooks saved = s_hooks;
    if (frameFunction != nullptr) s_hooks.tick = frameFunction;
    auto missing = []() {
        int n = 0;
        for (int s = 0; s < g_net.players; ++s)
            n += g_net.ready[s] == 0 && g_net.seats[s].left == 0 ? 1 : 0;
        return n;
    };
    const bool ok = NetWaitFor(allReady, true, missing);
    s_hooks = saved;
    std::memset(g_net.ready, 0, sizeof g_net.ready);
    return ok;
}

bool NetAllJoined() { return g_net.joinedCount >= g_net.players; }

void NetDisconnect() {
    FlushOut();
    s_outBytes = 0;
    if (g_net.socket != 0) plat::SocketClose(g_net.socket);
    g_net.socket = 0;
    NetClientReset();
}

int NetSeatOfId(int32_t id) {
    for (int s = 0; s < g_net.players && s < 4; ++s)
        if (g_net.seats[s].playerId == id) return s;
    return -1;
}

int NetDepartedTake() {
    for (int s = 0; s < 4; ++s) {
        const auto bit = static_cast<uint8_t>(1u << s);
        if ((g_net.departed & bit) != 0 && (s_departedTaken & bit) == 0) {
            s_departedTaken |= bit;
            return s + 1;
        }
    }
    return 0;
}
