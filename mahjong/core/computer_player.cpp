/*
 * Chooses the computer seats' moves: what to discard or kong on a turn, and whether to claim
 * another seat's discard. A turn runs one fixed sequence over the shared work area s_ai: snapshot
 * the hand, count unseen tiles, split each suit into valued elements, merge the best splits, add
 * pattern bonuses, expand the elements into one candidate per tile, add keep bonuses, then discard
 * the lowest-valued candidate. Each step reads what the steps before it left in s_ai, so the order
 * in AiTurnDecide must be kept. A claim first counts complete sets with and without the discard,
 * then asks whether the claim leaves more unseen winning tiles.
 */
#include "mahjong/core/computer_player.h"

#include <algorithm>
#include <cstring>

#include "mahjong/core/hand_ops.h"
#include "mahjong/core/hand_tests.h"
#include "mahjong/core/meld_tiles.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/turn.h"

namespace {

// Position bonus for a run or gapped pair, indexed by the starting rank capped at 6: a run
// starting on rank 0 or 6 adds 0, one starting on rank 3 (4-5-6) adds 3.
constexpr uint16_t kChowPosition[7] = {0, 1, 2, 3, 2, 1, 0};
// Base keep value of a loose number tile by rank: ranks 0 and 8 give 2, the middle rank 4 gives 6.
constexpr uint16_t kSingleRank[9] = {2, 3, 4, 5, 6, 5, 4, 3, 2};
// Value of a partial run by the number of unseen tiles that complete it, clamped to 0-12 by Outs:
// 4 unseen gives 41, 7 gives 81.
constexpr uint16_t kOuts[13] = {0, 21, 22, 40, 41, 80, 81, 82, 83, 84, 85, 86, 87};
// Value of a pair that is not the eyes, by its unseen copies 0, 1, or 2 and more.
constexpr uint16_t kPairValue[3] = {20, 21, 22};
// Complete sets sit above any partial value (at most 87 + 3 + 1), so the search always prefers
// keeping them.
constexpr uint16_t kPongValue = 201;
constexpr uint16_t kChowValue = 200;
constexpr uint16_t kSoleEyes = 100;

// Work area shared by every Ai* step; each turn or claim overwrites it from AiCopyHand onward.
AiWorkArea s_ai;
// 4 is no seat. The favoured seat never claims a pong, chow or kong, only a win.
int s_favouredSeat = 4;

// Kinds outside 0 to kKinds-1 count as 0, so neighbour lookups past the ends of the kind range
// need no checks.
int Unseen(int kind) { return kind >= 0 && kind < kKinds ? s_ai.unseen[kind] : 0; }

uint16_t Outs(int n) { return kOuts[std::clamp(n, 0, 12)]; }

// ---- the suit search ----

struct SplitSearch {
    // Per-rank tile counts of the suit still to be split; options take tiles out and restore them
    // on return.
    uint8_t counts[9];
    int base; // first kind of the suit
    // The elements chosen so far on the current branch, in ascending kind order.
    AiElement held[kAiListSize];
    int heldCount = 0;
    // Set while the branch contains an option Compare marked 2; the finished split is then not
    // kept.
    bool notValued = false;
    int suit;
};

// Whether (held, new) at kind distance d strikes the new option.
bool Strikes(int held, int added, int d) {
    switch (d) {
    case 0:
        return (held == kElemSingle && added == kElemSingle) || (held == kElemPair && added == kElemSingle) ||
               (held == kElemPair && added == kElemPair) || (held == kElemGapped && added == kElemPair) ||
               (held == kElemTwoSided && added == kElemPair) || (held == kElemTwoSided && added == kElemGapped);
    case 1:
        return (held == kElemSingle && added == kElemSingle) || (held == kElemSingle && added == kElemTwoSided) ||
               (held == kElemPair && added == kElemTwoSided) || (held == kElemGapped && added != kElemPong) ||
               (held == kElemTwoSided && added == kElemPair) || (held == kElemTwoSided && added == kElemTwoSided);
    case 2:
        return (held == kElemSingle && added == kElemSingle) || (held == kElemGapped && added == kElemPair) ||
               (held == kElemTwoSided && added != kElemChow && added != kElemPong);
    case 3:
        return held == kElemGapped && added == kElemTwoSided;
    default:
        return false;
    }
}

// 0 the option stands, 1 it is struck, 2 it stands but the split is not to be valued.
int Compare(const SplitSearch &s, int kind, int type) {
    for (int i = s.heldCount - 1; i >= 0; --i) {
        const int d = kind - s.held[i].kind;
        if (d == 0 && type > s.held[i].type) return 2;
        if (Strikes(s.held[i].type, type, d)) return 1;
    }
    return 0;
}

// Whether the list holds a run starting at kind start; a negative start never matches.
bool ChowFollows(const AiElement *list, int n, int start) {
    if (start < 0) return false;
    for (int i = 0; i < n; ++i)
        if (list[i].type == kElemChow && list[i].kind == start) return true;
    return false;
}

// Values the elements of a split (suit kinds are absolute kind indexes); eyes: the sole pair is the eyes.
int ValueSplit(AiElement *list, int n, bool eyes) {
    int pairs = 0;
    for (int i = 0; i < n; ++i)
        if (list[i].type == kElemPair) ++pairs;
    int total = 0;
    for (int i = 0; i < n; ++i) {
        AiElement &e = list[i];
        const int k = e.kind;
        const int r = KindRank(k);
        switch (e.type) {
        case kElemChow:
            e.value = static_cast<uint16_t>(kChowValue + kChowPosition[std::min(r, 6)]);
            break;
        case kElemPong:
            e.value = kPongValue;
            break;
        case kElemSingle:
            e.value = 1;
            break;
        case kElemGapped:
            e.value = static_cast<uint16_t>(Outs(Unseen(k + 1)) + kChowPosition[std::min(r, 6)] + 1);
            break;
        case kElemTwoSided: {
            int f;
            // An edge pair 1-2 completes only with a 3. If a run 3-4-5 is also held, a 6 also
            // leads to a complete hand, so its unseen copies are added; a further run 6-7-8 adds
            // the 9s.
            if (r == 0) {
                f = Unseen(k + 2);
                if (ChowFollows(list, n, k + 2)) {
                    f += Unseen(k + 5);
                    if (ChowFollows(list, n, k + 5)) f += Unseen(k + 8);
                }
            } else if (r == 7) {
                f = Unseen(k - 1);
                if (ChowFollows(list, n, k - 3)) {
                    f += Unseen(k - 4);
                    if (ChowFollows(list, n, k - 6)) f += Unseen(k - 7);
                }
            } else {
                f = Unseen(k - 1) + Unseen(k + 2);
                // A middle pair counts one extension only, on the side toward the nearer end of
                // the suit.
                if (r >= 4) {
                    if (ChowFollows(list, n, k - 3)) f += Unseen(k - 4);
                } else if (ChowFollows(list, n, k + 2)) {
                    f += Unseen(k + 5);
                }
            }
            e.value = Outs(f);
            break;
        }
        case kElemPair:
            // Dragon and wind pairs get fixed values; a number pair's value depends on how many
            // more copies are unseen.
            if (eyes && pairs == 1)
                e.value = kSoleEyes;
            else if (k >= kWhite)
                e.value = 87;
            else if (k >= kFirstWind)
                e.value = 27;
            else
                e.value = kPairValue[std::clamp(Unseen(k), 0, 2)];
            break;
        default:
            break;
        }
        total += e.value;
    }
    return total;
}

// Values the same split twice, once with a sole pair as eyes and once without. Each result
// replaces the suit's best only when it is strictly higher, so on ties the first split found is
// kept. An end marker is written after the last element.
void Keep(int suit, const AiElement *list, int n) {
    AiElement eyesList[kAiListSize], plainList[kAiListSize];
    std::memcpy(eyesList, list, sizeof(AiElement) * n);
    std::memcpy(plainList, list, sizeof(AiElement) * n);
    const int e = ValueSplit(eyesList, n, true);
    const int p = ValueSplit(plainList, n, false);
    if (e > s_ai.eyesTotal[suit]) {
        s_ai.eyesTotal[suit] = e;
        std::memcpy(s_ai.eyes[suit], eyesList, sizeof(AiElement) * n);
        s_ai.eyes[suit][n].type = kElemEnd;
    }
    if (p > s_ai.plainTotal[suit]) {
        s_ai.plainTotal[suit] = p;
        std::memcpy(s_ai.plain[suit], plainList, sizeof(AiElement) * n);
        s_ai.plain[suit][n].type = kElemEnd;
    }
}

// Depth-first enumeration of the ways to split one number suit. At each level the lowest rank
// still holding tiles must be used by one option; each option removes its tiles, recurses and puts
// them back. When no tiles remain the split goes to Keep unless it was marked.
void Search(SplitSearch &s) {
    int r = 0;
    while (r < 9 && s.counts[r] == 0)
        ++r;
    if (r == 9) {
        if (!s.notValued) Keep(s.suit, s.held, s.heldCount);
        return;
    }
    // Stops a branch that would overflow held; a split that reaches this limit is never kept.
    if (s.heldCount >= kAiListSize) return;
    uint8_t *c = s.counts;
    // Option rules: when a pong and a run are both possible, no partial is tried. A gapped pair is
    // tried beside a run only when the middle rank holds 3 or more. A lone pair or single is
    // dropped when a pong competes with another option. For example, three 5s and nothing near
    // give the options pong and pair.
    const bool pong = c[r] >= 3;
    const bool chow = r <= 6 && c[r + 1] > 0 && c[r + 2] > 0;
    int options[6];
    int n = 0;
    if (pong) options[n++] = kElemPong;
    if (chow) options[n++] = kElemChow;
    if (!(pong && chow)) {
        if (r <= 7 && c[r + 1] > 0) options[n++] = kElemTwoSided;
        if (r <= 6 && c[r + 2] > 0 && (!chow || c[r + 1] >= 3)) options[n++] = kElemGapped;
    }
    if (!(pong && n > 1)) options[n++] = c[r] >= 2 ? kElemPair : kElemSingle;

    const int kind = s.base + r;
    for (int i = 0; i < n; ++i) {
        const int type = options[i];
        // The first element has nothing to compare against, so it always stands.
        const int verdict = s.heldCount > 0 ? Compare(s, kind, type) : 0;
        if (verdict == 1) continue;
        // Restored after the recursion so a mark set for this option does not carry into its
        // siblings.
        const bool savedMark = s.notValued;
        if (verdict == 2) s.notValued = true;
        int take[3] = {0, 0, 0};
        switch (type) {
        case kElemPong:
            take[0] = 3;
            break;
        case kElemChow:
            take[0] = take[1] = take[2] = 1;
            break;
        case kElemTwoSided:
            take[0] = take[1] = 1;
            break;
        case kElemGapped:
            take[0] = take[2] = 1;
            break;
        case kElemPair:
            take[0] = 2;
            break;
        default:
            take[0] = 1;
            break;
        }
        for (int j = 0; j < 3; ++j)
            if (take[j]) c[r + j] = static_cast<uint8_t>(c[r + j] - take[j]);
        s.held[s.heldCount++] = AiElement{static_cast<uint8_t>(kind), static_cast<uint8_t>(type), 0};
        Search(s);
        --s.heldCount;
        for (int j = 0; j < 3; ++j)
            if (take[j]) c[r + j] = static_cast<uint8_t>(c[r + j] + take[j]);
        s.notValued = savedMark;
    }
}

// Number of meld slots in use.
int MeldCount() {
    int n = 0;
    for (Meld m : s_ai.melds)
        if (m != kNoMeld) ++n;
    return n;
}

// Adds the bonus to the keep value of each held copy of the kind, up to four. BonusCopies does the
// same for a given number of copies.
void BonusHeld(int kind, uint16_t bonus) {
    for (int c = 0; c < s_ai.own[kind] && c < 4; ++c)
        s_ai.keepBonus[kind][c] = static_cast<uint16_t>(s_ai.keepBonus[kind][c] + bonus);
}

void BonusCopies(int kind, int copies, uint16_t bonus) {
    for (int c = 0; c < copies && c < 4; ++c)
        s_ai.keepBonus[kind][c] = static_cast<uint16_t>(s_ai.keepBonus[kind][c] + bonus);
}

// Picks the threshold for the current rule set.
int TilesLeftMin(int taiwan, int hongKong) { return g_play.ruleSet == kRuleTaiwan ? taiwan : hongKong; }

// The own counts of the suit's kinds that are held twice or more or have a held kind within two ranks.
int SuitStrength(int suit) {
    int s = 0;
    for (int r = 0; r < 9; ++r) {
        const int k = suit * 9 + r;
        if (s_ai.own[k] == 0) continue;
        bool near = s_ai.own[k] >= 2;
        for (int d = -2; d <= 2 && !near; ++d)
            if (d != 0 && r + d >= 0 && r + d < 9 && s_ai.own[k + d] > 0) near = true;
        if (near) s += s_ai.own[k];
    }
    return s;
}

// Raises the value of each loose tile in the final list: dragons by 1, winds not at all. A number
// tile gets its rank base, plus every other held tile of its suit, plus a bonus for unbroken held
// neighbours. A lone rank 4 with one rank 3 and one rank 5 beside it: 6 + 2 + 5 = 13 on top of its
// 1.
void AnalyseSingles() {
    for (int i = 0; i < s_ai.finalCount; ++i) {
        AiElement &e = s_ai.finalList[i];
        if (e.type != kElemSingle) continue;
        const int k = e.kind;
        if (k >= kWhite) {
            e.value = static_cast<uint16_t>(e.value + 1);
            continue;
        }
        if (k >= kFirstWind) continue;
        const int suit = KindSuit(k), r = KindRank(k);
        int v = kSingleRank[r];
        for (int j = 0; j < 9; ++j)
            if (j != r) v += s_ai.own[suit * 9 + j];
        int s = 0;
        // s sums the held counts of the unbroken stretch on both sides; a gap ends the stretch.
        for (int j = r - 1; j >= 0 && s_ai.own[suit * 9 + j] > 0; --j)
            s += s_ai.own[suit * 9 + j];
        for (int j = r + 1; j < 9 && s_ai.own[suit * 9 + j] > 0; ++j)
            s += s_ai.own[suit * 9 + j];
        const int own = s_ai.own[k];
        if (s >= 3)
            v += own + s + 2;
        else if (s >= 1)
            v += own >= 2 ? 7 : 5;
        else if (own >= 2)
            v += own;
        e.value = static_cast<uint16_t>(e.value + v);
    }
}

// Hong Kong rules with no melds only. Seven pairs: four or more kinds held exactly twice get +200
// on both copies. Thirteen orphans: the distinct orphan kinds held, plus one for the first doubled
// kind, must exceed 10. Nine gates on kinds 0-8 needs more than 8 counted tiles and more than 25
// tiles left in the wall.
void AnalyseHongKongHands() {
    if (g_play.ruleSet != kRuleHongKong || MeldCount() != 0) return;
    const KindCounts &own = s_ai.own;
    // Seven pairs.
    int pairs = 0;
    for (int k = 0; k < kKinds; ++k)
        if (own[k] == 2) ++pairs;
    if (pairs >= 4)
        for (int k = 0; k < kKinds; ++k)
            if (own[k] == 2) BonusCopies(k, 2, 200);
    // Thirteen orphans.
    int orphans = 0, doubled = -1;
    for (int k : kOrphanKinds) {
        if (own[k] == 0) continue;
        ++orphans;
        if (doubled < 0 && own[k] >= 2) doubled = k;
    }
    if (doubled >= 0) ++orphans;
    if (orphans > 10)
        for (int k : kOrphanKinds)
            if (own[k] > 0) BonusCopies(k, k == doubled ? 2 : 1, 400);
    // Nine gates, characters only.
    int counted[9] = {};
    counted[0] = own[0];
    bool duplicate = false;
    // Only one middle rank may count twice, and not when rank 0 is held four times; once one has,
    // rank 8 counts at most three.
    for (int r = 1; r <= 7; ++r) {
        if (own[r] == 0) continue;
        if (!duplicate && own[r] >= 2 && own[0] != 4) {
            counted[r] = 2;
            duplicate = true;
        } else {
            counted[r] = 1;
        }
    }
    counted[8] = duplicate ? std::min<int>(own[8], 3) : own[8];
    int m = 0;
    for (int c : counted)
        m += c;
    if (m > 8 && g_play.tilesLeft > 25)
        for (int r = 0; r < 9; ++r)
            BonusCopies(r, counted[r], 400);
}

// The index 0-2 of the strongest number suit (the lowest on ties) and its strength.
int TargetSuit(int *strength) {
    int best = 0, bestS = SuitStrength(0);
    for (int suit = 1; suit < 3; ++suit) {
        const int s = SuitStrength(suit);
        if (s > bestS) {
            best = suit;
            bestS = s;
        }
    }
    *strength = bestS;
    return best;
}

// Whether every exposed meld is of the suit, or also the honours when honoursToo; a meld tile with
// no playing kind fails.
bool MeldsWithin(int suit, bool honoursToo) {
    for (Meld m : s_ai.melds) {
        if (m == kNoMeld) continue;
        const int k = PlayingIndex(MeldTile(m));
        if (k < 0) return false;
        const int ms = KindSuit(k);
        if (ms == suit) continue;
        if (honoursToo && ms == kSuitHonours) continue;
        return false;
    }
    return true;
}

// The one-suit-with-honours test counts 3 per meld plus 2 per honour pair and 3 per honour triple
// held. Two melds, an honour triple and an honour pair make 11, still one short. When it passes
// with more than 3 honour tiles counted, the pure-suit bonus is skipped. The pure-suit test needs
// 13 (Taiwan) or 10 (Hong Kong) and, late in the wall, 15 or 12.
void AnalyseFlushes() {
    int s = 0;
    const int target = TargetSuit(&s);
    const int melds = MeldCount();
    // One suit with honours.
    if (MeldsWithin(target, true)) {
        int honourPart = 0;
        bool honours = false;
        for (int k = kFirstWind; k < kKinds; ++k) {
            if (s_ai.own[k] > 0) honours = true;
            if (s_ai.own[k] == 2) honourPart += 2;
            if (s_ai.own[k] >= 3) honourPart += 3;
        }
        const int m = 3 * melds + honourPart;
        if (m > 11 && honours) {
            for (int r = 0; r < 9; ++r)
                BonusHeld(target * 9 + r, 200);
            for (int k = kFirstWind; k < kKinds; ++k)
                BonusHeld(k, 200);
            if (honourPart > 3) s_ai.pureSuitOff = true;
        }
    }
    // One pure suit.
    if (!s_ai.pureSuitOff && MeldsWithin(target, false)) {
        const int m = s + 3 * melds;
        const bool tooFew = m < TilesLeftMin(13, 10);
        const bool lateAndShort = m < TilesLeftMin(15, 12) && g_play.tilesLeft <= TilesLeftMin(26, 25);
        if (!tooFew && !lateAndShort)
            for (int r = 0; r < 9; ++r)
                BonusHeld(target * 9 + r, 300);
    }
}

// Dragon and wind counts add 3 for each pong or kong meld of them. The pong count adds 3 only for
// concealed kong melds and for kinds held three times or more; more than 8, so three such sets,
// earns +200 on three copies of each held triple.
void AnalyseHonoursAndPongs() {
    int dragons = 0, winds = 0, pongs = 0;
    for (int k = kWhite; k < kKinds; ++k)
        dragons += s_ai.own[k];
    for (int k = kFirstWind; k < kWhite; ++k)
        winds += s_ai.own[k];
    for (Meld m : s_ai.melds) {
        if (!IsPongOrKongMeld(m)) continue;
        const int k = PlayingIndex(MeldTile(m));
        if (k >= kWhite)
            dragons += 3;
        else if (k >= kFirstWind)
            winds += 3;
        if (MeldKind(m) == kMeldConcealedKong) pongs += 3;
    }
    if (dragons > 5)
        for (int k = kWhite; k < kKinds; ++k)
            BonusHeld(k, 100);
    if (winds > 8)
        for (int k = kFirstWind; k < kWhite; ++k)
            BonusHeld(k, 100);
    for (int k = 0; k < kKinds; ++k)
        if (s_ai.own[k] >= 3) pongs += 3;
    if (pongs > 8)
        for (int k = 0; k < kKinds; ++k)
            if (s_ai.own[k] >= 3) BonusCopies(k, 3, 200);
}

// Unseen copies of the kinds now in HandTileList.
int UnseenOfListed() {
    int w = 0;
    for (int i = 0; i < kHandTileListSize && HandTileList[i] != kNoTile; ++i)
        w += Unseen(PlayingIndex(HandTileList[i]));
    return w;
}

// The hand left after discarding slot, compacted into slots 0-15.
void HandAfterDiscard(int seat, int slot, Tile *out) {
    std::memcpy(out, g_seats[seat].hand, sizeof(Tile) * kHandSlots);
    out[slot] = kNoTile;
    HandCompact(out);
}

} // namespace

const AiWorkArea &AiWork() { return s_ai; }

void AiSetFavouredSeat(int seat) { s_favouredSeat = seat; }
int AiFavouredSeat() { return s_favouredSeat; }

// Snapshot of the seat's hand and melds; own counts every hand slot, the drawn slot included.
// Every other step reads this copy.
void AiCopyHand(int seat) {
    s_ai.seat = seat;
    std::memcpy(s_ai.hand, g_seats[seat].hand, sizeof s_ai.hand);
    std::memcpy(s_ai.melds, g_seats[seat].melds, sizeof s_ai.melds);
    s_ai.own = CountHand(s_ai.hand, kHandSlots);
}

// Needs AiCopyHand first: unseen starts at 4 minus the seat's own copies and drops for every river
// tile and every shown meld tile. The seat's own concealed kongs are counted. Clamped to 0-4 so
// Outs and the pair values never see a negative count.
void AiPrepare(int seat) {
    int unseen[kKinds];
    for (int k = 0; k < kKinds; ++k)
        unseen[k] = 4 - s_ai.own[k];
    for (int s = 0; s < kSeats; ++s) {
        const Seat &st = g_seats[s];
        for (int i = 0; i < st.riverCount && i < kRiverSlots; ++i) {
            const int k = PlayingIndex(st.river[i]);
            if (k >= 0) --unseen[k];
        }
        // Another seat's concealed kong shows no faces.
        for (Meld m : st.melds)
            if (MeldKind(m) != kMeldConcealedKong || s == seat) CountMeldTiles(unseen, m, -1);
    }
    for (int k = 0; k < kKinds; ++k)
        s_ai.unseen[k] = static_cast<int8_t>(std::clamp(unseen[k], 0, 4));
}

// Totals start at -1 so the first split found, even one valued 0, is kept. Honours cannot form
// runs, so each kind is broken greedily into pong, pair or single and only that split is valued.
// eyesGain is what valuing a sole pair as eyes adds over the plain valuation.
void AiSearchSuits(const KindCounts &counts, int suit) {
    s_ai.eyesTotal[suit] = -1;
    s_ai.plainTotal[suit] = -1;
    s_ai.eyes[suit][0].type = kElemEnd;
    s_ai.plain[suit][0].type = kElemEnd;
    const int base = suit * 9;
    const int kinds = suit == kSuitHonours ? 7 : 9;
    int total = 0;
    for (int r = 0; r < kinds; ++r)
        total += counts[base + r];
    if (total == 0) {
        s_ai.eyesTotal[suit] = s_ai.plainTotal[suit] = 0;
        s_ai.eyesGain[suit] = 0;
        return;
    }
    if (suit == kSuitHonours) {
        AiElement list[kAiListSize];
        int n = 0;
        for (int r = 0; r < kinds && n < kAiListSize; ++r) {
            int c = counts[base + r];
            while (c > 0 && n < kAiListSize) {
                const int type = c >= 3 ? kElemPong : c == 2 ? kElemPair : kElemSingle;
                list[n++] = AiElement{static_cast<uint8_t>(base + r), static_cast<uint8_t>(type), 0};
                c -= type == kElemPong ? 3 : type == kElemPair ? 2 : 1;
            }
        }
        Keep(suit, list, n);
    } else {
        SplitSearch s;
        // Counts are capped at 4 to fit the per-rank byte counts.
        for (int r = 0; r < 9; ++r)
            s.counts[r] = static_cast<uint8_t>(std::min<int>(counts[base + r], 4));
        s.base = base;
        s.suit = suit;
        Search(s);
    }
    if (s_ai.eyesTotal[suit] < 0) s_ai.eyesTotal[suit] = 0;
    if (s_ai.plainTotal[suit] < 0) s_ai.plainTotal[suit] = 0;
    s_ai.eyesGain[suit] = s_ai.eyesTotal[suit] - s_ai.plainTotal[suit];
}

// Chooses the one suit whose eyes split is used. When no gain is found, testGain is 0 and every
// suit contributes its eyes split; otherwise only eyesSuit does and the rest give their plain
// splits. The merged list ends with kElemEnd.
void AiRankCandidates() {
    int eyesSuit, testGain;
    if (s_ai.eyesGain[kSuitHonours] != 0) {
        eyesSuit = kSuitHonours;
        testGain = s_ai.eyesGain[0];
    } else {
        eyesSuit = 0;
        for (int s = 1; s < 3; ++s)
            if (s_ai.eyesGain[s] > s_ai.eyesGain[eyesSuit]) eyesSuit = s;
        testGain = s_ai.eyesGain[eyesSuit];
    }
    int n = 0;
    for (int s = 0; s < 4; ++s) {
        const AiElement *list = (testGain == 0 || s == eyesSuit) ? s_ai.eyes[s] : s_ai.plain[s];
        for (int i = 0; i < kAiListSize && list[i].type != kElemEnd && n < kAiListSize; ++i)
            s_ai.finalList[n++] = list[i];
    }
    int pairs = 0, pongs = 0, singles = 0;
    for (int i = 0; i < n; ++i) {
        pairs += s_ai.finalList[i].type == kElemPair;
        pongs += s_ai.finalList[i].type == kElemPong;
        singles += s_ai.finalList[i].type == kElemSingle;
    }
    // A list of two pongs with no pair and no loose tile gets its first pong turned into a pair
    // (value 20) plus a single (value 1). The stable sort puts the new single back in kind order.
    if (pairs == 0 && pongs == 2 && singles == 0 && n < kAiListSize) {
        for (int i = 0; i < n; ++i) {
            if (s_ai.finalList[i].type != kElemPong) continue;
            s_ai.finalList[i].type = kElemPair;
            s_ai.finalList[i].value = 20;
            s_ai.finalList[n++] = AiElement{s_ai.finalList[i].kind, kElemSingle, 1};
            break;
        }
        std::stable_sort(s_ai.finalList, s_ai.finalList + n,
                         [](const AiElement &a, const AiElement &b) { return a.kind < b.kind; });
    }
    s_ai.finalCount = n;
    s_ai.finalList[n].type = kElemEnd;
}

// Must follow AiRankCandidates, since AnalyseSingles changes values in the final list. The flush
// analysis sets pureSuitOff and reads it itself, so it is reset here.
void AiAnalyseHand() {
    std::memset(s_ai.keepBonus, 0, sizeof s_ai.keepBonus);
    s_ai.pureSuitOff = false;
    AnalyseSingles();
    AnalyseHongKongHands();
    AnalyseFlushes();
    AnalyseHonoursAndPongs();
}

// One candidate per tile of each element. In a partial run from rank 4 up, the lower tile gets +1,
// so on equal values the higher tile is discarded first: in 6-7 the 7 goes. Candidates beyond
// kAiListSize are dropped.
void AiListMelds() {
    int n = 0;
    auto add = [&n](int kind, int value) {
        if (n < kAiListSize)
            s_ai.candidates[n++] = AiCandidate{static_cast<uint8_t>(kind), static_cast<uint16_t>(value)};
    };
    for (int i = 0; i < s_ai.finalCount; ++i) {
        const AiElement &e = s_ai.finalList[i];
        const int k = e.kind;
        switch (e.type) {
        case kElemChow:
            add(k, e.value), add(k + 1, e.value), add(k + 2, e.value);
            break;
        case kElemPong:
            add(k, e.value), add(k, e.value), add(k, e.value);
            break;
        case kElemPair:
            add(k, e.value), add(k, e.value);
            break;
        case kElemTwoSided:
            add(k, e.value + (KindRank(k) >= 4 ? 1 : 0)), add(k + 1, e.value);
            break;
        case kElemGapped:
            add(k, e.value + (KindRank(k) >= 4 ? 1 : 0)), add(k + 2, e.value);
            break;
        default:
            add(k, e.value);
            break;
        }
    }
    s_ai.candidateCount = n;
}

// The n-th candidate of a kind, in list order, gets keepBonus[kind][n]; a fifth or later candidate
// of a kind gets none.
void AiApplyMelds() {
    int next[kKinds] = {};
    for (int i = 0; i < s_ai.candidateCount; ++i) {
        AiCandidate &c = s_ai.candidates[i];
        if (next[c.kind] < 4) {
            c.value = static_cast<uint16_t>(c.value + s_ai.keepBonus[c.kind][next[c.kind]]);
            ++next[c.kind];
        }
    }
}

// Takes the lowest value, the later candidate on equal values. Among all candidates with that
// lowest value, the one whose removal leaves the most waits wins; when none leaves a wait, the
// earlier pick stands. The answer is the first hand slot holding the tile, else the drawn slot.
int AiPickDiscard() {
    const int n = s_ai.candidateCount;
    int pick = -1;
    for (int i = 0; i < n; ++i)
        if (pick < 0 || s_ai.candidates[i].value <= s_ai.candidates[pick].value) pick = i;
    if (pick < 0) return kDrawnSlot;
    const uint16_t lowest = s_ai.candidates[pick].value;
    int bestWaits = 0, bestIndex = -1;
    for (int i = 0; i < n; ++i) {
        if (s_ai.candidates[i].value != lowest) continue;
        KindCounts c = s_ai.own;
        if (c[s_ai.candidates[i].kind] == 0) continue;
        --c[s_ai.candidates[i].kind];
        const int waits = CountsWaits(c);
        if (waits > bestWaits) {
            bestWaits = waits;
            bestIndex = i;
        }
    }
    if (bestIndex >= 0) pick = bestIndex;
    const Tile tile = IndexToTile(s_ai.candidates[pick].kind);
    for (int i = 0; i < kHandSlots; ++i)
        if (s_ai.hand[i] == tile) return i;
    return kDrawnSlot;
}

// Looks only at loose tiles in the final list: a kind held four times, or held once while an
// exposed pong of it exists that is not the seat's last pong. The tile goes to HandTileList[0]
// with an end marker after it.
int AiKongChoice(int seat) {
    const Seat &s = g_seats[seat];
    for (int i = 0; i < s_ai.finalCount; ++i) {
        const AiElement &e = s_ai.finalList[i];
        if (e.type != kElemSingle) continue;
        const Tile tile = IndexToTile(e.kind);
        bool hit = s_ai.own[e.kind] == 4;
        if (!hit && s_ai.own[e.kind] == 1) {
            for (Meld m : s.melds)
                if (m != kNoMeld && MeldKind(m) == kMeldPong && MeldTile(m) == tile && m != s.lastPong) hit = true;
        }
        if (hit) {
            HandTileList[0] = tile;
            HandTileList[1] = kNoTile;
            return 1;
        }
    }
    return 0;
}

// Greedy and approximate: every triple is taken first, then runs from the lowest kind up. With
// 1-1-1-2-3 the triple is taken and 2-3 is left, so the count is 1, not 2.
int AiSetCount(KindCounts c) {
    int sets = 0;
    for (int k = 0; k < kKinds; ++k) {
        if (c[k] >= 3) {
            c[k] = static_cast<uint8_t>(c[k] - 3);
            ++sets;
        }
    }
    for (int k = 0; k < kSuitKinds; ++k) {
        while (KindRank(k) < 7 && c[k] > 0 && c[k + 1] > 0 && c[k + 2] > 0) {
            --c[k], --c[k + 1], --c[k + 2];
            ++sets;
        }
    }
    return sets;
}

// Answers 0 none, 1 pong, 2-4 a run form, 5 kong, by comparing complete sets with the discard
// added. A run must beat the count without claiming; a pong or kong needs only to equal the best
// so far, so a later choice wins ties. Reads the claim buttons AiClaimDecide set.
int AiClaimChoice(int seat, Tile tile) {
    const int k = PlayingIndex(tile);
    const Seat &s = g_seats[seat];
    // Most discards offer the seat no claim at all: nothing to weigh.
    if (k < 0 || !(s.claimButtons[kButtonChow] || s.claimButtons[kButtonPong] || s.claimButtons[kButtonKong])) return 0;
    KindCounts c = s_ai.own;
    const int base = AiSetCount(c);
    ++c[k];
    int best = base, choice = 0;
    if (IsSuitKind(k) && s.claimButtons[kButtonChow]) {
        const int r = KindRank(k);
        int bestChow = -1, bestForm = 0;
        // Form 2: the tile is the highest of the run; 3 the middle; 4 the lowest.
        for (int form = 2; form <= 4; ++form) {
            // start is k-2, k-1 or k for forms 2, 3 and 4; the suit and rank checks keep the run
            // inside one suit.
            const int start = k - (4 - form);
            if (start < 0 || KindSuit(start) != KindSuit(k) || KindRank(start) > 6 || r - (4 - form) < 0) continue;
            KindCounts t = c;
            if (t[start] == 0 || t[start + 1] == 0 || t[start + 2] == 0) continue;
            --t[start], --t[start + 1], --t[start + 2];
            const int v = 1 + AiSetCount(t);
            if (v > bestChow) {
                bestChow = v;
                bestForm = form;
            }
        }
        if (bestChow > base) {
            best = bestChow;
            choice = bestForm;
        }
    }
    // c already includes the discard, so 3 means two held. With three held, only a number kind may
    // be ponged.
    if (s.claimButtons[kButtonPong] && c[k] >= 3 && (c[k] < 4 || IsSuitKind(k))) {
        KindCounts t = c;
        t[k] = static_cast<uint8_t>(t[k] - 3);
        const int v = 1 + AiSetCount(t);
        if (v >= best) {
            best = v;
            choice = 1;
        }
    }
    if (s.claimButtons[kButtonKong] && c[k] == 4) {
        KindCounts t = c;
        t[k] = 0;
        const int v = 1 + AiSetCount(t);
        if (v >= best) choice = 5;
    }
    return choice;
}

// A hand with no waits yet always accepts. Otherwise the claim's tiles are taken from the seat's
// counts. A kong must keep at least as many unseen winning tiles. A pong or run is worth it when
// some discard after it leaves more unseen winning tiles than now. Choices 2-4 take the same tiles
// as forms 2-4 in AiClaimChoice.
int AiClaimWorth(int /*seat*/, int choice, Tile tile) {
    const int k = PlayingIndex(tile);
    if (k < 0) return 0;
    if (CountsWaits(s_ai.own) == 0) return 1;
    const int w = UnseenOfListed();
    KindCounts c = s_ai.own;
    auto take = [&c](int kind, int n) {
        if (kind < 0 || kind >= kKinds || c[kind] < n) return false;
        c[kind] = static_cast<uint8_t>(c[kind] - n);
        return true;
    };
    bool ok = true;
    switch (choice) {
    case 1:
        ok = take(k, 2);
        break;
    case 2:
        ok = take(k - 2, 1) && take(k - 1, 1);
        break;
    case 3:
        ok = take(k - 1, 1) && take(k + 1, 1);
        break;
    case 4:
        ok = take(k + 1, 1) && take(k + 2, 1);
        break;
    case 5:
        ok = take(k, 3);
        break;
    default:
        return 0;
    }
    if (!ok) return 0;
    if (choice == 5) {
        CountsWaits(c);
        return UnseenOfListed() >= w ? 1 : 0;
    }
    for (int j = 0; j < kKinds; ++j) {
        if (c[j] == 0) continue;
        --c[j];
        CountsWaits(c);
        const int sum = UnseenOfListed();
        ++c[j];
        if (sum > w) return 1;
    }
    return 0;
}

// A win comes first. A ready hand only konged or discards the drawn tile. Otherwise the full
// pipeline picks a discard. A kong found afterwards overrides it. The ready flag reports whether
// the hand after that discard has any wait.
TurnChoice AiTurnDecide(int seat) {
    Seat &s = g_seats[seat];
    TurnChoice choice;
    // A self-drawn win needs a drawn tile: after a pong or chow slot 16 holds a tile of the hand.
    const Tile drawn = s.hand[kDrawnSlot];
    if (s.lastStep == kStepDrew && s.afterKong == 0 && HandCanWin(seat, s.hand, drawn)) {
        choice.kind = TurnChoice::kWin;
        choice.tile = drawn;
        return choice;
    }
    // Cleared on every path past the win test, so only the turn straight after a kong skips the
    // self-drawn win.
    s.afterKong = 0;

    if (s.ready != 0) {
        if (drawn != kNoTile && HandAddKongCheck(seat, drawn)) {
            choice.kind = TurnChoice::kKongSelf;
            choice.tile = drawn;
        } else {
            choice.kind = TurnChoice::kDiscard;
            choice.slot = kDrawnSlot;
        }
        return choice;
    }

    AiCopyHand(seat);
    AiPrepare(seat);
    for (int suit = 0; suit < 4; ++suit)
        AiSearchSuits(s_ai.own, suit);
    AiRankCandidates();
    AiAnalyseHand();
    AiListMelds();
    AiApplyMelds();
    const int slot = AiPickDiscard();
    if (AiKongChoice(seat)) {
        choice.kind = TurnChoice::kKongSelf;
        choice.tile = HandTileList[0];
        return choice;
    }
    choice.kind = TurnChoice::kDiscard;
    choice.slot = slot;
    choice.showFirst =
        !IsNetworkMatch() && (g_play.demoFlag != 0 || (s.controller == kControllerHuman && g_play.autoPlayOption != 0));
    Tile after[kHandSlots];
    HandAfterDiscard(seat, slot, after);
    choice.ready = HandWaitsOnceDiscarded(seat, after, true) > 0;
    return choice;
}

void AiTurn(int seat) { TurnChoiceApply(seat, AiTurnDecide(seat), 0); }

// A win is checked even for a ready hand; a ready hand claims nothing else. Only the next seat may
// chow and only the others may kong. The buttons must be set before AiClaimChoice reads them.
// Early in the wall, a number tile is claimed only when AiMeldsAllType3 is false.
ClaimChoice AiClaimDecide(int seat, int discarder, Tile tile) {
    Seat &s = g_seats[seat];
    if (HandCanWin(seat, s.hand, tile)) return {kClaimWin, 0};
    if (s.ready != 0) return {kClaimNone, 0};
    const bool next = seat == SeatMod(discarder + 1);
    std::memset(s.claimButtons, 0, sizeof s.claimButtons);
    if (!next && HandCanKong(s.hand, tile)) s.claimButtons[kButtonKong] = 1;
    if (HandCanPong(s.hand, tile)) s.claimButtons[kButtonPong] = 1;
    if (next) {
        s.chowMask = static_cast<uint8_t>(HandChowOptions(s.hand, tile));
        if (s.chowMask != 0) s.claimButtons[kButtonChow] = 1;
    }
    AiCopyHand(seat);
    const int choice = AiClaimChoice(seat, tile);
    const bool early = g_play.tilesLeft > TilesLeftMin(52, 50);
    const bool openOrHonour = !IsSuitKind(PlayingIndex(tile)) || !AiMeldsAllType3(seat);
    const bool considered = choice != 0 && seat != s_favouredSeat && (!early || openOrHonour);
    // Only the worth test reads the unseen counts: most discards offer no claim and never need them.
    if (considered) AiPrepare(seat);
    if (considered && AiClaimWorth(seat, choice, tile)) {
        // Run forms map to the chow bits 1, 2 and 4: the tile as highest, middle or lowest of the
        // run.
        switch (choice) {
        case 1:
            return {kClaimPong, 0};
        case 2:
            return {kClaimChow, 1};
        case 3:
            return {kClaimChow, 2};
        case 4:
            return {kClaimChow, 4};
        case 5:
            return {kClaimKong, 0};
        default:
            break;
        }
    }
    return {kClaimNone, 0};
}

void AiClaim(int seat, int discarder, Tile tile) { ClaimChoiceApply(seat, AiClaimDecide(seat, discarder, tile), 0); }
