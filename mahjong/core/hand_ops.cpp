/*
 * Carries out each move of a hand on g_seats and g_play and tells the table view as it goes. The
 * turn acts (discard, win, own kong, ready) and ClaimSet first ask IsNetworkMatch: with a link and
 * fromNetwork 0 they only send the action and return, changing nothing until they are called again
 * with fromNetwork 1. The claims of a discard share TakeDiscard, which puts the claimed tile in
 * slot 16; a pong or chow then goes through MeldAndAct so the claimer discards next without
 * drawing. Every operation leaves turnPhase and lastStep set for the turn code: claims after a
 * discard, a draw with replacementDraw 1 after any kong, an act after a pong or chow, the win
 * phase after a win.
 */
#include "mahjong/core/hand_ops.h"

#include <algorithm>

#include "mahjong/core/core_fatal.h"
#include "mahjong/core/hand_tests.h"
#include "mahjong/core/match_link.h"
#include "mahjong/core/seat_tiles.h"
#include "mahjong/core/table_view.h"
#include "platform/text/big5.h"

namespace {

Seat &SeatAt(int seat) {
    // A seat outside 0 to kSeats-1 stops the game rather than indexing past g_seats.
    if (seat < 0 || seat >= kSeats) CoreFatal("hand operation on seat %d", seat);
    return g_seats[seat];
}

// Empty slots are skipped both as i and as j, so they never move: [5, --, 3] becomes [3, --, 5].
void ExchangeSort(Tile *slots, int n) {
    for (int i = 0; i < n; ++i) {
        if (slots[i] == kNoTile) continue;
        for (int j = i + 1; j < n; ++j) {
            if (slots[j] != kNoTile && slots[j] < slots[i]) {
                const Tile t = slots[i];
                slots[i] = slots[j];
                slots[j] = t;
            }
        }
    }
}

// Empties every slot holding the tile; how many there were.
int EmptyAll(Tile *hand, Tile tile) {
    int n = 0;
    for (int i = 0; i < kHandSlots; ++i) {
        if (hand[i] == tile) {
            hand[i] = kNoTile;
            ++n;
        }
    }
    return n;
}

int CountOf(const Tile *hand, Tile tile) {
    int n = 0;
    for (int i = 0; i < kHandSlots; ++i)
        if (hand[i] == tile) ++n;
    return n;
}

} // namespace

bool IsNetworkMatch() { return g_play.netKind != kNetNone; }

// noDiscardYet starts at 1 for every seat; HandDiscard clears it on the seat's first discard.
void HandReset() {
    for (Seat &s : g_seats) {
        s.lastStep = kStepNone;
        s.lastPong = kNoMeld;
        EmptySeatTiles(s);
        s.riverCount = 0;
        s.faceUp = 0;
        s.afterKong = 0;
        s.ready = 0;
        s.concealedReady = 0;
        s.earlyReady = 0;
        s.noDiscardYet = 1;
        s.claim = kClaimNone;
        s.chowMask = 0;
    }
}

void HandSort(Tile *hand, Tile *flowers) {
    if (hand != nullptr) ExchangeSort(hand, kHandSlots);
    if (flowers != nullptr) ExchangeSort(flowers, kFlowerSlots);
}

// The tiles are sorted and copied to end just below slot 16, so the low slots are the empty ones:
// 13 tiles fill slots 3-15. More than 16 tiles would start the copy before slot 0, hence the fatal
// check.
void HandCompact(Tile *hand) {
    Tile gathered[kHandSlots];
    int n = 0;
    for (int i = 0; i < kHandSlots; ++i)
        if (hand[i] != kNoTile) gathered[n++] = hand[i];
    if (n > kDrawnSlot) CoreFatal("hand of %d tiles cannot be compacted", n);
    std::sort(gathered, gathered + n);
    for (int i = 0; i < kHandSlots; ++i)
        hand[i] = kNoTile;
    std::copy(gathered, gathered + n, hand + kDrawnSlot - n);
}

// After HandCompact the highest tile sits in slot 15, so the shift moves it into slot 16, the slot
// a seat discards from.
void HandShift(Tile *hand) {
    for (int i = kDrawnSlot; i > 0; --i)
        hand[i] = hand[i - 1];
    hand[0] = kNoTile;
}

void MeldAdd(int seat, int kind, Tile tile, int position) {
    Seat &s = SeatAt(seat);
    for (Meld &m : s.melds) {
        if (m != kNoMeld) continue;
        m = MakeMeld(kind, tile, position);
        if (kind == kMeldPong) s.lastPong = m;
        return;
    }
}

// On the sending side neither the claim nor the pending marker changes; the echo with fromNetwork
// 1 stores them. Only bits 1 and 2 of chowMask are read later, by HandChow.
void ClaimSet(int seat, ClaimKind kind, int chowMask, int fromNetwork) {
    Seat &s = SeatAt(seat);
    if (IsNetworkMatch() && !fromNetwork) {
        Link().NetSendAction(kNetActionClaim, seat, kind, chowMask);
        return;
    }
    View().ClaimPending(seat, false);
    s.claim = kind;
    s.chowMask = static_cast<uint8_t>(chowMask);
}

void DiscardMarkRemove() {
    // The flag keeps the view from being told twice about the same discard.
    if (g_play.shownDiscard == 0) return;
    g_play.shownDiscard = 0;
    View().DiscardRemoved();
}

void RiverAdd(int seat, Tile tile) {
    Seat &s = SeatAt(seat);
    if (s.riverCount >= kRiverSlots) CoreFatal("river of seat %d is full", seat);
    const int index = s.riverCount++;
    s.river[index] = tile;
    // Read before it is cleared so the view learns whether the discard was still shown when it
    // went to the river.
    const bool shown = g_play.shownDiscard != 0;
    g_play.shownDiscard = 0;
    View().RiverAdded(seat, index, shown);
}

void HandDiscard(int seat, int slot, int fromNetwork) {
    Seat &s = SeatAt(seat);
    if (IsNetworkMatch() && !fromNetwork) {
        Link().NetSendAction(kNetActionDiscard, seat, slot, 0);
        return;
    }
    // Slot 16 counts, so a seat can discard the tile it has just drawn. The fatal message passes
    // -1 instead of reading a slot outside the hand.
    if (slot < 0 || slot > kDrawnSlot || s.hand[slot] == kNoTile)
        CoreFatal(mjtext::Big5("打錯牌了:牌友%d,打第%d張,值:%d"), seat, slot,
                  slot >= 0 && slot <= kDrawnSlot ? s.hand[slot] : -1);
    const Tile tile = s.hand[slot];
    g_play.lastDiscard = tile;
    s.hand[slot] = kNoTile;
    s.lastPong = kNoMeld;
    s.noDiscardYet = 0;
    // The hand is closed up before HandChanged so the view draws it without the gap.
    HandCompact(s.hand);
    g_play.shownDiscard = 1;
    View().DiscardShown(seat, tile);
    View().HandChanged(seat);
    View().React(seat, kReactDiscard, false);
    View().DiscardCall(seat, tile);
    s.lastStep = kStepDiscarded;
    g_play.turnPhase = kPhaseClaims;
    // Clears the flag each kong sets; the next draw after this discard is a normal one.
    g_play.replacementDraw = 0;
}

void HandWin(int seat, Tile tile, int fromNetwork) {
    Seat &s = SeatAt(seat);
    if (IsNetworkMatch() && !fromNetwork) {
        Link().NetSendAction(kNetActionWin, seat, tile, 0);
        return;
    }
    View().MenuToggle();
    DiscardMarkRemove();
    // The result is recorded before the winning tile is placed and the view redraws the hand.
    g_play.handResult = HandWonBy(seat);
    s.hand[kDrawnSlot] = tile;
    View().HandChanged(seat);
    const int discarder = g_play.currentSeat;
    // The winner being the current seat means a self-drawn win; otherwise currentSeat is the seat
    // that discarded the winning tile. The other two seats react to a win on a discard only when
    // this machine's seat dealt in.
    if (seat == discarder) {
        for (int i = 0; i < kSeats; ++i)
            View().React(i, i == seat ? kReactSelfDrawn : kReactOthersOnSelfDrawn, i == seat);
    } else {
        View().React(seat, kReactWinOnDiscard, true);
        View().React(discarder, kReactDealtIn, false);
        if (discarder == g_play.localSeat)
            for (int i = 0; i < kSeats; ++i)
                if (i != seat && i != discarder) View().React(i, kReactOthersOnDiscardWin, false);
    }
    g_play.turnPhase = kPhaseWin;
    View().MenuToggle();
}

void HandKongSelf(int seat, Tile tile, int fromNetwork) {
    Seat &s = SeatAt(seat);
    if (IsNetworkMatch() && !fromNetwork) {
        Link().NetSendAction(kNetActionKongSelf, seat, tile, 0);
        return;
    }
    // The count picks the kong: one held copy extends a melded pong of that tile, four held make a
    // concealed kong, and any other count is fatal. For example, with a pong of 5s and one 5s in
    // hand, the 5s leaves the hand and the pong slot becomes a kong.
    const int held = CountOf(s.hand, tile);
    if (held == 1) {
        Meld *pong = nullptr;
        for (Meld &m : s.melds) {
            // The meld keeps only the tile's low byte, so the comparison masks the tile the same
            // way.
            if (m != kNoMeld && MeldKind(m) == kMeldPong && MeldTile(m) == (tile & 0xFF)) {
                pong = &m;
                break;
            }
        }
        if (pong == nullptr) CoreFatal(mjtext::Big5("找不到碰槓牌:%d"), tile);
        EmptyAll(s.hand, tile);
        View().React(seat, kReactKong, true);
        *pong = MakeMeld(kMeldKong, tile);
    } else {
        if (held != 4) CoreFatal(mjtext::Big5("找不到暗槓牌:%d"), tile);
        EmptyAll(s.hand, tile);
        View().React(seat, kReactConcealedKong, true);
        MeldAdd(seat, kMeldConcealedKong, tile, 0);
    }
    DiscardMarkRemove();
    s.lastPong = kNoMeld;
    HandCompact(s.hand);
    View().HandChanged(seat);
    // After either kong the seat stays current and draws a replacement tile.
    g_play.turnPhase = kPhaseDraw;
    s.lastStep = kStepKong;
    g_play.replacementDraw = 1;
}

namespace {

// The seat claims the current seat's discard: both seats react, the discard loses its mark and the
// tile goes into the claimer's slot 16.
Seat &TakeDiscard(int seat, Tile tile, int react, int reactFrom) {
    Seat &s = SeatAt(seat);
    View().React(seat, react, true);
    View().React(g_play.currentSeat, reactFrom, false);
    DiscardMarkRemove();
    // The claimed tile joins the hand before the claim's count, so the counts below include it: a
    // pong needs two held copies plus this one.
    s.hand[kDrawnSlot] = tile;
    return s;
}

// After a pong or a chow the claimer has the turn without drawing: the meld is recorded and the hand
// closed up with its last tile moved to slot 16, the tile it now discards from.
void MeldAndAct(int seat, int kind, Tile tile, int position, LastStep step) {
    Seat &s = SeatAt(seat);
    MeldAdd(seat, kind, tile, position);
    HandCompact(s.hand);
    HandShift(s.hand);
    // The discard record becomes the tile that HandShift moved into slot 16.
    g_play.lastDiscard = s.hand[kDrawnSlot];
    g_play.currentSeat = seat;
    g_play.turnPhase = kPhaseAct;
    s.lastStep = step;
    View().HandChanged(seat);
}

} // namespace

void HandPong(int seat, Tile tile) {
    Seat &s = TakeDiscard(seat, tile, kReactPong, kReactPongedFrom);
    if (CountOf(s.hand, tile) < 3) CoreFatal(mjtext::Big5("找不到可碰的牌:%d"), tile);
    // Only the first three copies are emptied, so a fourth copy, if held, stays in the hand.
    for (int i = 0, taken = 0; i < kHandSlots && taken < 3; ++i) {
        if (s.hand[i] == tile) {
            s.hand[i] = kNoTile;
            ++taken;
        }
    }
    MeldAndAct(seat, kMeldPong, tile, 0, kStepPonged);
}

void HandKong(int seat, Tile tile) {
    Seat &s = TakeDiscard(seat, tile, kReactKong, kReactKongedFrom);
    // Three held copies plus the claimed one; the hand is not shifted because the claimer draws a
    // replacement into slot 16 before discarding.
    if (CountOf(s.hand, tile) != 4) CoreFatal(mjtext::Big5("找不到可槓的牌:%d"), tile);
    EmptyAll(s.hand, tile);
    MeldAdd(seat, kMeldKong, tile, 0);
    HandCompact(s.hand);
    g_play.currentSeat = seat;
    g_play.turnPhase = kPhaseDraw;
    s.lastStep = kStepKong;
    s.afterKong = 1;
    g_play.replacementDraw = 1;
    View().HandChanged(seat);
}

void HandChow(int seat, Tile tile, int /*fromNetwork*/) {
    Seat &s = TakeDiscard(seat, tile, kReactChow, kReactChowedFrom);
    Tile start;
    int position;
    // Bit 1 makes the claimed tile the top of the run, bit 2 the middle, neither the bottom; the
    // lowest set bit wins. A claimed 5m with bit 1 set gives the run 3m-4m-5m, stored with
    // position 2.
    if (s.chowMask & 1) {
        start = static_cast<Tile>(tile - 2);
        position = 2;
    } else if (s.chowMask & 2) {
        start = static_cast<Tile>(tile - 1);
        position = 1;
    } else {
        start = tile;
        position = 0;
    }
    // Every tile of the run must be held (the claimed one now in slot 16) before any slot is emptied.
    int slots[3];
    for (int r = 0; r < 3; ++r) {
        slots[r] = -1;
        const Tile want = static_cast<Tile>(start + r);
        // A run tile outside the claimed tile's suit, or any honour, stops the search with that
        // slot at -1, which the next loop turns into a fatal error.
        if (!IsPlayingTile(want) || TileSuit(want) != TileSuit(tile) || TileSuit(tile) >= kSuitHonours) break;
        for (int i = 0; i < kHandSlots; ++i) {
            if (s.hand[i] == want) {
                slots[r] = i;
                break;
            }
        }
        if (slots[r] < 0) break;
    }
    for (int r = 0; r < 3; ++r)
        if (slots[r] < 0) CoreFatal(mjtext::Big5("找不到可吃的牌:%d"), tile);
    for (int r = 0; r < 3; ++r)
        s.hand[slots[r]] = kNoTile;
    MeldAndAct(seat, kMeldChow, start, position, kStepChowed);
}

void HandReady(int seat, int fromNetwork) {
    Seat &s = SeatAt(seat);
    if (IsNetworkMatch() && !fromNetwork) {
        Link().NetSendAction(kNetActionReady, seat, 0, 0);
        return;
    }
    // A seat already ready is left alone, so the reactions and the flag are not repeated.
    if (s.ready != 0) return;
    // earlyReady is judged before ready is set for the seat.
    s.earlyReady = IsEarlyReady(seat) ? 1 : 0;
    s.ready = 1;
    View().ReadyShown(seat, false);
    if (g_play.ruleSet == kRuleHongKong && AiMeldsAllType3(seat)) {
        s.concealedReady = 1;
        View().ReadyShown(seat, true);
    }
    // Only when this machine's seat declares do the other three hands turn face up and get
    // redrawn.
    if (seat == g_play.localSeat) {
        for (int i = 0; i < kSeats; ++i) {
            if (i == seat) continue;
            g_seats[i].faceUp = 1;
            View().HandChanged(i);
        }
        View().ReadyTune(true);
    }
    View().React(seat, kReactReady, true);
}
