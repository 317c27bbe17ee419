/*
 * Decides which claim buttons a human seat sees, marks the hint's tiles, and maps screen points to
 * hand slots. The deciders read g_seats and judge hands through the hand-test functions. HintSlots
 * runs the computer player's evaluation on the seat and reads back its candidate list. The slot
 * and chow helpers read only constant tables or the hand they are given.
 */
#include "mahjong/core/player_choices.h"

#include <algorithm>
#include <cstring>

#include "mahjong/core/computer_player.h"
#include "mahjong/core/hand_ops.h"
#include "mahjong/core/hand_tests.h"
#include "mahjong/core/play_state.h"

namespace {

// The bottom hand row: where each slot begins (slot 16 runs to the right edge).
constexpr int kSlotLeft[kHandSlots] = {14,  56,  98,  140, 182, 224, 266, 308, 350,
                                       397, 440, 483, 527, 572, 616, 660, 710};
constexpr int kRowRight = 800;
// A point lying on either y bound is outside the row.
constexpr int kRowTop = 489, kRowBottom = 545; // exclusive both
constexpr int kRaiseDx[kHandSlots] = {-7, -6, -6, -7, -6, -3, -4, -1, -1, 0, 2, 4, 4, 5, 5, 5, 4};
constexpr int kHintX[kHandSlots] = {44, 85, 126, 168, 210, 250, 294, 336, 382, 424, 469, 512, 555, 597, 641, 683, 750};
constexpr int kHintY = 480;

// A complete shape whose tai fall short of the minimum: the win test refuses it, the shape test accepts.
bool BelowMinimum(int seat, Tile tile) {
    const Seat &s = g_seats[seat];
    // True when HandCanWinShape accepts the tile but HandCanWin refuses it, which is the case the
    // below-minimum banner reports.
    return HandCanWinShape(s.hand, tile) != 0 && HandCanWin(seat, s.hand, tile) == 0;
}

} // namespace

const char *ControlBannerText(ControlBanner banner) {
    switch (banner) {
    case ControlBanner::kBelowMinimum:
        return "台數不足, 無法胡牌";
    case ControlBanner::kKongOfBefore:
        return "不可以槓上一家的牌";
    case ControlBanner::kWinAfterKong:
        return "明槓不可自摸胡牌";
    default:
        return "";
    }
}

TurnButtons TurnButtonsDecide(int seat) {
    TurnButtons b;
    if (seat < 0 || seat >= kSeats) return b;
    const Seat &s = g_seats[seat];
    const Tile drawn = s.hand[kDrawnSlot];
    // After a chow or a pong the last step is not a draw, so neither win nor kong is offered then.
    const bool drew = s.lastStep == kStepDrew && drawn != kNoTile;
    if (drew) {
        if (HandCanWin(seat, s.hand, drawn)) {
            // While afterKong is set, the win shows only as the banner.
            if (s.afterKong != 0)
                b.banner = ControlBanner::kWinAfterKong;
            else
                b.lit[kButtonWin] = 1;
        } else if (BelowMinimum(seat, drawn)) {
            b.banner = ControlBanner::kBelowMinimum;
        }
    }
    if (s.ready == 0) {
        if (HandReadyDiscard(seat) > 0) b.lit[kButtonReady] = 1;
        if (drew && HandKongCandidates(seat) > 0) b.lit[kButtonKong] = 1;
    }
    return b;
}

ClaimButtons ClaimButtonsDecide(int seat, int discarder, Tile tile) {
    ClaimButtons b;
    // The discarder's own seat gets the defaults: nothing lit and passAtOnce true.
    if (seat < 0 || seat >= kSeats || seat == SeatMod(discarder)) return b;
    const Seat &s = g_seats[seat];
    // Only the seat right after the discarder may chow; discarder 3 makes seat 0 next, through
    // SeatMod(4).
    const bool next = seat == SeatMod(discarder + 1);
    if (HandCanWin(seat, s.hand, tile))
        b.lit[kButtonWin] = 1;
    else if (BelowMinimum(seat, tile))
        b.banner = ControlBanner::kBelowMinimum;
    if (s.ready == 0) {
        if (HandCanKong(s.hand, tile)) {
            if (next)
                b.banner = ControlBanner::kKongOfBefore;
            else
                b.lit[kButtonKong] = 1;
        }
        if (HandCanPong(s.hand, tile)) b.lit[kButtonPong] = 1;
        if (next) {
            b.chowMask = HandChowOptions(s.hand, tile);
            if (b.chowMask != 0) b.lit[kButtonChow] = 1;
        }
    }
    bool any = false;
    for (uint8_t l : b.lit)
        any |= l != 0;
    // The seat also passes at once with win, pong or kong lit, when chow is not lit and
    // AiDiscardBetween returns nonzero.
    b.passAtOnce = !any || (b.lit[kButtonChow] == 0 && AiDiscardBetween(seat, discarder, tile) != 0);
    return b;
}

int HintSlots(int seat, bool slots[kHandSlots]) {
    std::fill(slots, slots + kHandSlots, false);
    if (seat < 0 || seat >= kSeats) return 0;
    // These steps run in this order on the computer player's work area, and the candidate list is
    // read from AiWork only after all of them.
    AiCopyHand(seat);
    AiPrepare(seat);
    for (int suit = 0; suit < 4; ++suit)
        AiSearchSuits(AiWork().own, suit);
    AiRankCandidates();
    AiAnalyseHand();
    AiListMelds();
    const AiWorkArea &w = AiWork();
    if (w.candidateCount <= 0) return 0;
    int lowest = w.candidates[0].value;
    for (int i = 1; i < w.candidateCount && i < kAiListSize; ++i)
        lowest = std::min<int>(lowest, w.candidates[i].value);
    int marked = 0;
    const Seat &s = g_seats[seat];
    // Each lowest-valued candidate marks the first slot that holds its kind; a kind listed twice
    // marks that slot only once, so the count is of distinct slots.
    for (int i = 0; i < w.candidateCount && i < kAiListSize; ++i) {
        if (w.candidates[i].value != lowest) continue;
        for (int slot = 0; slot < kHandSlots; ++slot) {
            if (s.hand[slot] == kNoTile || PlayingIndex(s.hand[slot]) != w.candidates[i].kind) continue;
            if (!slots[slot]) ++marked;
            slots[slot] = true;
            break;
        }
    }
    return marked;
}

int HandSlotAt(int x, int y) {
    if (y <= kRowTop || y >= kRowBottom || x < kSlotLeft[0] || x >= kRowRight) return -1;
    // Scanning from the right returns the last slot whose left edge is at or left of x: x 400
    // falls in slot 9, which starts at 397.
    for (int i = kHandSlots - 1; i >= 0; --i)
        if (x >= kSlotLeft[i]) return i;
    return -1;
}

SlotMark HintMarkPlace(int slot) {
    slot = std::clamp(slot, 0, kHandSlots - 1);
    // The layer grows toward the middle of the row: slots 0 and 16 get 1, slot 8 gets 9.
    return {kHintX[slot], kHintY, 1 + std::min(slot, kHandSlots - 1 - slot)};
}

int RaiseDx(int slot) { return kRaiseDx[std::clamp(slot, 0, kHandSlots - 1)]; }

bool ChowPartnerSlots(const Tile *hand17, Tile tile, int form, int slots[2]) {
    Tile want[2];
    switch (form) {
    case 1:
        // Form 1 takes the tile as the highest of the run, so tile t wants t-2 and t-1; form 2
        // wants t-1 and t+1; form 4 wants t+1 and t+2.
        want[0] = static_cast<Tile>(tile - 2), want[1] = static_cast<Tile>(tile - 1);
        break;
    case 2:
        want[0] = static_cast<Tile>(tile - 1), want[1] = static_cast<Tile>(tile + 1);
        break;
    case 4:
        want[0] = static_cast<Tile>(tile + 1), want[1] = static_cast<Tile>(tile + 2);
        break;
    default:
        return false;
    }
    for (int k = 0; k < 2; ++k) {
        slots[k] = -1;
        for (int n = 0; n < kHandSlots; ++n) {
            const int i = form == 4 ? n : kHandSlots - 1 - n;
            // Only the low bytes of the tiles are compared, and an empty slot never matches.
            if ((hand17[i] & 0xFF) == (want[k] & 0xFF) && hand17[i] != kNoTile) {
                slots[k] = i;
                break;
            }
        }
        if (slots[k] < 0) return false;
    }
    return true;
}
