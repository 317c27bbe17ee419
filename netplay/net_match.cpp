#include "netplay/net_match.h"

#include <cstdio>
#include <cstring>

#include "mahjong/core/hand_ops.h"
#include "mahjong/core/hand_tests.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/random.h"
#include "mahjong/core/save_slot.h"
#include "mahjong/core/table_start.h"
#include "mahjong/core/table_view.h"
#include "mahjong/core/turn.h"
#include "netplay/net_client.h"
#include "resources/role_count.h"

using namespace matchproto;

namespace {

// Where this client stands: waiting for the turn's act, or for the claims on a discard.
bool s_inActWait = false;
bool s_inClaimsWait = false;
uint8_t s_claimWaitSeats = 0; // the seats whose claims the claims wait needs
NetStandIn s_standIn = NetStandIn::kWire;

// The act a departed seat is taken to make when nothing was sent for it: a discard of its drawn tile (hand
// slot 16; the last filled slot should that be empty).
int DepartedDiscardSlot(int seat) {
    const Tile *hand = g_seats[seat].hand;
    int slot = kDrawnSlot;
    while (slot > 0 && hand[slot] == kNoTile)
        --slot;
    return slot;
}

void TakeDepartedDiscard(int seat) {
    g_net.actor = seat;
    g_net.actionKind = kActedDiscard;
    g_net.value = DepartedDiscardSlot(seat);
    g_net.actReceived = true;
}

void Refuse(const char *what, int seat) {
    ++g_net.dropped;
    std::fprintf(stderr, "match: %s of seat %d dropped: it does not fit the table\n", what, seat);
}

int CountOf(const Tile *hand, Tile tile) {
    int n = 0;
    for (int i = 0; i < kHandSlots; ++i)
        n += hand[i] == tile ? 1 : 0;
    return n;
}

bool HasPong(int seat, Tile tile) {
    for (Meld m : g_seats[seat].melds)
        if (m != kNoMeld && MeldKind(m) == kMeldPong && MeldTile(m) == (tile & 0xFF)) return true;
    return false;
}

// Client in seat 0: stands in for a departed seat whose act or claim of the current step has not come:
// on the wire as ordinary messages (the default), or, as a peer built to the protocol alone may, filled
// in here without a message (the other clients then take the same once seat 0 has gone on).
void StandIn() {
    if (g_net.ownSeat != 0 || g_net.ended || s_standIn == NetStandIn::kNone) return;
    const bool wire = s_standIn == NetStandIn::kWire;
    if (s_inActWait && !g_net.actReceived && !g_net.actSentHere) {
        const int seat = SeatMod(g_play.currentSeat);
        if (g_net.seats[seat].left != 0 || seat >= g_net.players) {
            if (wire) {
                const uint8_t payload[2] = {static_cast<uint8_t>(seat),
                                            static_cast<uint8_t>(DepartedDiscardSlot(seat))};
                NetSendActionMessage(kActDiscard, 0, payload, 2);
                g_net.actSentHere = true;
            } else {
                TakeDepartedDiscard(seat);
            }
        }
    }
    if (s_inClaimsWait) {
        for (int s = 0; s < kSeats; ++s) {
            if ((s_claimWaitSeats & (1u << s)) == 0 || g_net.seats[s].claim != -1 || g_net.claimSentHere[s]) continue;
            if (g_net.seats[s].left == 0 && s < g_net.players) continue;
            if (wire) {
                const uint8_t payload[3] = {static_cast<uint8_t>(s), 0, 0};
                NetSendActionMessage(kActClaim, 0, payload, 3);
                g_net.claimSentHere[s] = true;
            } else {
                g_net.seats[s].claim = kClaimNone;
                g_net.seats[s].claimExtra = 0;
            }
        }
    }
}

// The act of the turn, checked against the table and carried out (or dropped) alike on every client.
void ApplyAct() {
    if (!g_net.actReceived) return;
    g_net.actReceived = false;
    g_net.actSentHere = false;
    const int seat = g_net.actor;
    if (seat != SeatMod(g_play.currentSeat) || g_play.turnPhase != kPhaseAct) return Refuse("an act out of turn", seat);
    const Tile *hand = g_seats[seat].hand;
    switch (g_net.actionKind) {
    case kActedDiscard:
        if (g_net.value < 0 || g_net.value > kDrawnSlot || hand[g_net.value] == kNoTile)
            return Refuse("a discard of an empty slot", seat);
        HandDiscard(seat, g_net.value, 1);
        return;
    case kActedWin:
        // A self-drawn win is checked as the local win test checks it: right after a draw, with the drawn
        // tile, a complete hand that reaches the minimum tai. Refused, the seat is still to act.
        if (CountOf(hand, g_net.actTile) < 1) return Refuse("a win with a tile not held", seat);
        if (g_seats[seat].lastStep != kStepDrew || hand[kDrawnSlot] != g_net.actTile)
            return Refuse("a self-drawn win without the drawn tile", seat);
        if (!HandCanWin(seat, hand, g_net.actTile)) return Refuse("a win the hand does not make", seat);
        HandWin(seat, g_net.actTile, 1);
        return;
    case kActedKong: {
        const int held = CountOf(hand, g_net.actTile);
        if (held != 4 && !(held == 1 && HasPong(seat, g_net.actTile))) return Refuse("a kong of tiles not held", seat);
        HandKongSelf(seat, g_net.actTile, 1);
        return;
    }
    default:
        return;
    }
}

void ApplyReadies() {
    for (int s = 0; s < kSeats; ++s) {
        if ((g_net.readyPending & (1u << s)) == 0) continue;
        g_net.readyPending = static_cast<uint8_t>(g_net.readyPending & ~(1u << s));
        HandReady(s, 1);
    }
}

// A claim the seat's hand can make on the discard, else none.
ClaimKind CheckedClaim(int seat, int discarder, Tile tile, int kind, int *mask) {
    const Tile *hand = g_seats[seat].hand;
    switch (kind) {
    case kClaimWin:
        return HandCanWin(seat, hand, tile) ? kClaimWin : kClaimNone;
    case kClaimPong:
        return HandCanPong(hand, tile) ? kClaimPong : kClaimNone;
    case kClaimKong:
        return HandCanKong(hand, tile) ? kClaimKong : kClaimNone;
    case kClaimChow: {
        if (seat != SeatMod(discarder + 1)) return kClaimNone;
        const int options = HandChowOptions(hand, tile) & *mask;
        for (int bit = 1; bit <= 4; bit <<= 1) {
            if ((options & bit) != 0) {
                *mask = bit;
                return kClaimChow;
            }
        }
        return kClaimNone;
    }
    default:
        return kClaimNone;
    }
}

int ClaimsMissing() {
    int n = 0;
    for (int s = 0; s < kSeats; ++s) {
        NetSeat &ns = g_net.seats[s];
        if ((s_claimWaitSeats & (1u << s)) == 0 || ns.claim != -1) continue;
        // Seat 0 resolved the claims without one for a departed seat: it filled in "no claim" itself,
        // as a peer built to the protocol alone may; so does this client.
        if (ns.left != 0 && g_net.resolvedReceived && g_net.ownSeat != 0) {
            ns.claim = kClaimNone;
            ns.claimExtra = 0;
            continue;
        }
        ++n;
    }
    return n;
}

bool AllClaimsIn() { return ClaimsMissing() == 0; }

// The banner each wait shows while the table waits for the other machines (none where the wait is a
// blink: the drawn tile, the turn's end, the resolution, the step after a claim).
constexpr const char *kClaimsBanner = "等待牌友反應";
const char *WaitBanner(int point) {
    if (point == kSyncGameStart) return "等待牌友 load 資料";
    if (point == kSyncDice) return "等待丟骰子";
    if (point >= kSyncDealtHand && point < kSyncDealtHand + kSeats) return "等待發牌";
    if (point >= kSyncFlowerHand && point < kSyncFlowerHand + kSeats) return "等待補花";
    if (point == kSyncAct) return "等待牌友打牌";
    if (point == kSyncHandEnd) return "等待牌友看完結算";
    return nullptr;
}
bool KeepsBanner(int point) {
    return (point >= kSyncDealtHand && point < kSyncDealtHand + kSeats - 1) ||
           (point >= kSyncFlowerHand && point < kSyncFlowerHand + kSeats - 1);
}

} // namespace

void NetSetStandIn(NetStandIn how) { s_standIn = how; }

void NetMatchDeparted(int seat) {
    if (seat < 0 || seat >= kSeats) return;
    if (g_play.mode == kModeNetwork) g_seats[seat].controller = kControllerComputer;
    StandIn();
}

bool NetMatchStepDataArrived(int point) {
    if (point == kSyncDice) return g_net.diceReceived;
    if (point >= kSyncDealtHand && point < kSyncDealtHand + kSeats) return g_net.handAReceived[point - kSyncDealtHand];
    if (point >= kSyncFlowerHand && point < kSyncFlowerHand + kSeats)
        return g_net.handBReceived[point - kSyncFlowerHand];
    if (point == kSyncDrawnTile) return g_net.tileReceived;
    if (point == kSyncAct) {
        // Seat 0 went on past the act (its acknowledgement of the ready point right after the act came) with nothing
        // sent for a departed seat: it took the seat's drawn tile as discarded, as a peer built to the protocol alone
        // may; so does this client. Seat 0's own stand-in always comes before that acknowledgement.
        const int seat = SeatMod(g_play.currentSeat);
        if (!g_net.actReceived && g_net.ownSeat != 0 && g_net.seats[seat].left != 0 && g_net.acks[kSyncReady][0] != 0)
            TakeDepartedDiscard(seat);
        return g_net.actReceived;
    }
    if (point == kSyncResolution) return g_net.resolvedReceived;
    return true;
}

void NetMatchLink::NetSendAction(int action, int a, int b, int c) {
    switch (action) {
    case kActDice: {
        const int faces[3] = {a, b, c};
        uint8_t payload[3];
        int count = 0;
        for (int f : faces)
            if (f != 0) payload[count++] = static_cast<uint8_t>(f);
        NetSendActionMessage(kActDice, count, payload, static_cast<size_t>(count));
        return;
    }
    case kActDraw:
        NetSendActionMessage(kActDraw, b & 0xFFFF, nullptr, 0);
        return;
    case kActDiscard: {
        const uint8_t payload[2] = {static_cast<uint8_t>(a), static_cast<uint8_t>(b)};
        NetSendActionMessage(kActDiscard, 0, payload, 2);
        g_net.actSentHere = true;
        return;
    }
    case kActWin:
    case kActKongSelf: {
        uint8_t payload[2];
        PutU16(payload, static_cast<uint16_t>(b));
        NetSendActionMessage(action, a, payload, 2);
        g_net.actSentHere = true;
        return;
    }
    case kActClaim: {
        const uint8_t payload[3] = {static_cast<uint8_t>(a), static_cast<uint8_t>(b), static_cast<uint8_t>(c)};
        NetSendActionMessage(kActClaim, 0, payload, 3);
        if (a >= 0 && a < kSeats) g_net.claimSentHere[a] = true;
        return;
    }
    case kActResolved: {
        // "None" names no seat: its seat byte is sent as 0.
        const uint8_t payload[2] = {static_cast<uint8_t>(a), static_cast<uint8_t>(b < 0 || a == kClaimNone ? 0 : b)};
        NetSendActionMessage(kActResolved, 0, payload, 2);
        return;
    }
    case kActReady: {
        const uint8_t payload[1] = {static_cast<uint8_t>(a)};
        NetSendActionMessage(kActReady, 0, payload, 1);
        return;
    }
    default:
        return;
    }
}

void NetMatchLink::NetSendHand(int action, int seat, const Tile *hand) {
    uint8_t payload[kHandBlockBytes];
    for (int i = 0; i < kHandSlots; ++i)
        PutU16(payload + 2 * i, hand[i]);
    NetSendActionMessage(action, seat, payload, sizeof payload);
}

void NetMatchLink::NetSync(int point) {
    if (point == kSyncHandEnd && NetGetHooks().handEnded != nullptr) NetGetHooks().handEnded();
    s_inActWait = point == kSyncAct;
    if (s_inActWait) StandIn();
    // What the table shows while it waits: the wait's banner, and the sweep over the acting seat's hand.
    const char *banner = WaitBanner(point);
    if (banner != nullptr) View().NetWaitBanner(banner);
    if (point == kSyncAct) View().NetWaitSweep(SeatMod(g_play.currentSeat), true);
    const bool reached = NetWaitAll(point);
    s_inActWait = false;
    if (point == kSyncAct) View().NetWaitSweep(SeatMod(g_play.currentSeat), false);
    // The deal's and the flower exchange's banner stands over their four points.
    if (banner != nullptr && (!reached || !KeepsBanner(point))) View().NetWaitBanner(nullptr);
    if (!reached) return;
    if (point == kSyncAct) ApplyAct();
    if (point == kSyncAct || point == kSyncReady) ApplyReadies();
}

void NetMatchLink::NetWaitClaims() {
    const int discarder = SeatMod(g_play.currentSeat);
    const Tile tile = g_play.lastDiscard;
    s_claimWaitSeats = 0;
    // AiCanClaim answers for any seat, human or computer: can it claim this tile at all?
    for (int s = 0; s < kSeats; ++s)
        if (s != discarder && AiCanClaim(s, discarder, tile)) s_claimWaitSeats |= static_cast<uint8_t>(1u << s);
    s_inClaimsWait = true;
    StandIn();
    View().NetWaitBanner(kClaimsBanner);
    NetWaitFor(AllClaimsIn, false, ClaimsMissing);
    View().NetWaitBanner(nullptr);
    s_inClaimsWait = false;
    for (int s = 0; s < kSeats; ++s) {
        NetSeat &ns = g_net.seats[s];
        if ((s_claimWaitSeats & (1u << s)) != 0 && ns.claim != -1 && !g_net.ended) {
            int mask = ns.claimExtra;
            const ClaimKind kind = CheckedClaim(s, discarder, tile, ns.claim, &mask);
            if (kind != ns.claim) Refuse("a claim the hand cannot make", s);
            ClaimSet(s, kind, mask, 1);
        }
        ns.lastClaim = ns.claim;
        ns.claim = -1;
        g_net.claimSentHere[s] = false;
    }
}

Tile NetMatchLink::NetReceivedTile(Tile drawnHere) {
    if (!g_net.tileReceived) return drawnHere;
    g_net.tileReceived = false;
    return g_net.tile;
}

bool NetMatchLink::NetReceivedResolution(int *kind, int *seat) {
    if (!g_net.resolvedReceived) return false;
    g_net.resolvedReceived = false;
    *kind = g_net.resolvedKind;
    *seat = g_net.resolvedSeat;
    // Only a claim that was made can be served.
    if (*kind != kClaimNone && (*seat < 0 || *seat >= kSeats || g_seats[*seat].claim != *kind)) {
        Refuse("a resolution nobody claimed", *seat);
        *kind = kClaimNone;
        *seat = -1;
    }
    return true;
}

bool NetMatchLink::NetReceivedDice(int *faces, int count) {
    if (!g_net.diceReceived) return false;
    g_net.diceReceived = false;
    for (int i = 0; i < count && i < 4; ++i)
        faces[i] = i < g_net.diceCount ? g_net.dice[i] : 1;
    return true;
}

bool NetMatchLink::NetReceivedHand(int seat, Tile *hand) {
    if (seat < 0 || seat >= kSeats) return false;
    const bool second = g_net.lastPoint >= kSyncFlowerHand && g_net.lastPoint < kSyncFlowerHand + kSeats;
    bool &received = (second ? g_net.handBReceived : g_net.handAReceived)[seat];
    if (!received) return false;
    received = false;
    std::memcpy(hand, second ? g_net.handB[seat] : g_net.handA[seat], sizeof(Tile) * kHandSlots);
    return true;
}

int NetMatchLink::NetDepartedSeat() { return NetDepartedTake(); }

void NetMatchAssignRoles() {
    bool taken[roles::kRoleCount] = {};
    for (int r = 1; r <= 7; ++r)
        taken[r] = true;
    for (int s = 0; s < g_net.players; ++s)
        if (g_play.roles[s] < roles::kRoleCount) taken[g_play.roles[s]] = true;
    for (int s = g_net.players; s < kSeats; ++s) {
        int role = roles::kRoleCount - 1;
        while (role > 0 && taken[role])
            --role;
        taken[role] = true;
        g_play.roles[s] = static_cast<uint8_t>(role);
        g_seats[s].role = static_cast<uint8_t>(role);
    }
}

bool NetMatchPrepare(const NetLocalSettings &local, void (*frameFunction)()) {
    g_play.mode = kModeNetwork;
    MatchSettings ms;
    ms.venue = NetworkVenueDraw();
    ms.role = local.role <= 13 ? local.role : 13;
    ms.ruleSet = local.ruleSet == kRuleHongKong ? kRuleHongKong : kRuleTaiwan;
    ms.basePoints = local.basePoints;
    ms.pointsPerTai = local.pointsPerTai;
    ms.minimumTai = local.minimumTai;
    ms.dealer = static_cast<uint8_t>(Random() % 4);
    uint8_t payload[kSettingsBytes];
    EncodeSettings(ms, payload);
    NetSendActionMessage(kActSettings, g_net.ownSeat, payload, sizeof payload);
    if (!NetWaitReady(frameFunction)) return false;

    NetMatchAssignRoles();
    // The settings exchange left the host's table in the game record (HandleSettings): it is set up from
    // there, with this copy's seat and the players still at the table.
    TableDescription table;
    table.kind = TableKind::kNetworkMatch;
    table.ruleSet = g_play.ruleSet;
    table.basePoints = g_play.basePoints;
    table.pointsPerTai = g_play.pointsPerTai;
    table.minimumTai = g_play.minimumTai;
    for (int s = 0; s < kSeats; ++s)
        table.roles[s] = g_play.roles[s];
    table.venue = g_play.venue;
    table.dealer = g_play.dealer;
    table.localSeat = g_net.ownSeat;
    for (int s = 0; s < g_net.players && s < kSeats; ++s)
        // A player who left during the set-up is a computer seat from the start.
        if (g_net.seats[s].left == 0) table.humanSeats |= static_cast<uint8_t>(1 << s);
    TableStart(table);
    return true;
}
