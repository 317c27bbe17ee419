// The Hong Kong pattern checks, in their fixed order.

#include <algorithm>

#include "mahjong/core/hand_tests.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/score_internal.h"
#include "mahjong/core/scoring.h"

using namespace score_detail;

namespace {

bool IsOneFourSeven(int k) { return IsSuitKind(k) && KindRank(k) % 3 == 1; }
bool IsMiddle(int k) { return IsSuitKind(k) && KindRank(k) >= 1 && KindRank(k) <= 7; }

// Kinds as bits, bit k for kind k: which kinds a hand holds, read once for the checks that ask.
using KindBits = uint64_t;
constexpr KindBits Bit(int k) { return KindBits{1} << k; }
constexpr KindBits SuitBits(int suit) { return KindBits{0x1FF} << (suit * 9); }
constexpr KindBits kSuitBits = Bit(kSuitKinds) - 1;
constexpr KindBits kWindBits = KindBits{0xF} << kFirstWind;
constexpr KindBits kDragonBits = KindBits{0x7} << kWhite;
constexpr KindBits kHonourBits = kWindBits | kDragonBits;
constexpr KindBits kTerminalBits = Bit(0) | Bit(8) | Bit(9) | Bit(17) | Bit(18) | Bit(26);
constexpr KindBits kFiveBits = Bit(4) | Bit(13) | Bit(22);
// The green tiles: 2, 3, 4, 6 and 8 of bamboo and the green dragon.
constexpr KindBits kGreenBits = Bit(19) | Bit(20) | Bit(21) | Bit(23) | Bit(25) | Bit(kGreen);

// The most pongs a hand remainder can hold: the 17 hand slots less the pair.
constexpr int kMaxHandPongs = 5;

// Whether no chow of the counts can hold kind k: an honour, or a suit kind without two neighbours in a run.
bool NoChowThrough(const KindCounts &c, int k) {
    if (!IsSuitKind(k)) return true;
    auto held = [&](int d) { return KindRank(k) + d >= 0 && KindRank(k) + d <= 8 && c[k + d] > 0; };
    return !(held(-2) && held(-1)) && !(held(-1) && held(1)) && !(held(1) && held(2));
}

// The greedy reading finds chows and pongs that no split of the hand may hold: 111 234 567 888 99 reads as
// 1-2-3, 4-5-6, 7-8-9, and 1 222 333 444 56 as three pongs where the only split is 123 234 234 456. So a
// row flagged because of particular sets holds only when the hand slots (the winning tile among them), with
// those sets taken out, still split into a pair and sets. A set that a meld supplies is not in the hand
// slots and is not taken out. A refused set counts as not found: the row's search goes on as if it had
// never been seen. The check only ever refuses a flag.
class RowSets {
public:
    explicit RowSets(const Seat &seat) : seat_(&seat) {}

    // A chow (by its lowest kind) or pong read from the hand slots: always taken out.
    RowSets &HandChow(int kind) { return Add(kind, false); }
    RowSets &HandPong(int kind) { return Add(kind, true); }
    // A chow or pong that the winner's melds may supply instead: taken out only when no meld does.
    RowSets &Chow(int kind) { return MeldSupplies(kind, false) ? *this : Add(kind, false); }
    RowSets &Pong(int kind) { return MeldSupplies(kind, true) ? *this : Add(kind, true); }

    // Whether the hand slots, with every set of the list taken out, still split into a pair and sets.
    bool Hold() const {
        if (overflow_) return false;
        KindCounts c = g_work.hand;
        for (int i = 0; i < n_; ++i) {
            for (int d = 0; d < 3; ++d) {
                const int k = sets_[i].pong ? sets_[i].kind : sets_[i].kind + d;
                if (k < 0 || k >= kKinds || c[k] == 0) return false;
                --c[k];
            }
        }
        return HandIsWinShape(c) != 0;
    }

private:
    struct Set {
        int kind;
        bool pong;
    };
    static constexpr int kMaxSets = 8;

    RowSets &Add(int kind, bool pong) {
        if (n_ < kMaxSets)
            sets_[n_++] = Set{kind, pong};
        else
            overflow_ = true;
        return *this;
    }
    bool MeldSupplies(int kind, bool pong) const {
        for (Meld m : seat_->melds) {
            if (m == kNoMeld || PlayingIndex(MeldTile(m)) != kind) continue;
            if (pong ? IsPongOrKongMeld(m) : MeldKind(m) == kMeldChow) return true;
        }
        return false;
    }

    const Seat *seat_;
    Set sets_[kMaxSets];
    int n_ = 0;
    bool overflow_ = false;
};

// What the checks share: the work record, and the set lists that some checks build for later ones.
struct HkHand {
    uint8_t *f;
    const ScoreWork &w;
    const Seat &s;
    const KindCounts &all;
    bool self;
    bool hasMeld = false;
    KindBits held = 0, heldTwice = 0; // the kinds of the all counts held at least once, at least twice
    bool suitPresent = false, honourPresent = false;
    int firstPair = -1; // kind of the first pair candidate, -1 when none
    // The set chows: the melded chows, then chows taken greedily from the hand remainder (lowest tiles).
    Tile setChows[8];
    int setChowCount = 0, meldedChows = 0;
    // The pongs: the pong and kong melds' kinds, then the kinds held 3 or 4 times in the hand remainder.
    int pongs[8];
    int pongCount = 0, meldPongs = 0;
    // The hand chows: chows taken greedily from the hand slots, pair included (lowest tiles).
    Tile handChows[8];
    int handChowCount = 0;

    HkHand(const ScoreWork &work, uint8_t *flags)
        : f(flags), w(work), s(*work.seat), all(work.all), self(work.selfDrawn) {
        for (Meld m : s.melds)
            hasMeld = hasMeld || m != kNoMeld;
        for (int k = 0; k < kKinds; ++k) {
            if (all[k] > 0) held |= Bit(k);
            if (all[k] > 1) heldTwice |= Bit(k);
        }
        suitPresent = (held & kSuitBits) != 0;
        honourPresent = (held & kHonourBits) != 0;
        firstPair = w.pairCount > 0 ? TileToIndex(w.pairCandidates[0]) : -1;
    }
    bool InPongs(int k) const {
        for (int i = 0; i < pongCount; ++i)
            if (pongs[i] == k) return true;
        return false;
    }
    bool IsPairCandidate(int k) const {
        for (int i = 0; i < w.pairCount; ++i)
            if (TileToIndex(w.pairCandidates[i]) == k) return true;
        return false;
    }
};

// Row 48 十三么: no meld, and the thirteen orphans.
void ScoreThirteenOrphans(HkHand &h) {
    if (!h.hasMeld && IsThirteenOrphans(h.all)) h.f[kHkThirteenOrphans] = 1;
}

// Rows 0 圈風 and 1 門風: a pong of the round's or the seat's wind; the flag is the wind + 1.
void ScoreRoundAndSeatWind(HkHand &h) {
    if (h.all[kFirstWind + h.w.roundWind] >= 3) h.f[kHkRoundWind] = static_cast<uint8_t>(h.w.roundWind + 1);
    if (h.all[kFirstWind + h.w.seatWind] >= 3) h.f[kHkSeatWind] = static_cast<uint8_t>(h.w.seatWind + 1);
}

// Row 2 平胡: four set chows, unless the pair is an honour, the hand was won on its pair or it waited on
// one tile alone. Builds the set chows.
void ScoreAllChows(HkHand &h) {
    h.setChowCount = SetChows(h.setChows, 8, &h.meldedChows);
    if (h.setChowCount != 4) return;
    h.f[kHkAllChows] = 1;
    if ((h.firstPair >= 0 && (h.firstPair == h.w.winningKind || !IsSuitKind(h.firstPair))) || WaitsOfWinner() == 1)
        h.f[kHkAllChows] = 0;
}

// Rows 57 門清, 58 自摸 and 3 門清自摸, which takes the place of both: no meld but concealed kongs; self-drawn.
void ScoreConcealedAndSelfDrawn(HkHand &h) {
    bool concealedHand = true;
    for (int i = 0; i < 4; ++i)
        if (h.s.melds[i] != kNoMeld && MeldKind(h.s.melds[i]) != kMeldConcealedKong) concealedHand = false;
    if (h.self) h.f[kHkSelfDrawn] = 1;
    if (concealedHand) h.f[kHkConcealed] = 1;
    if (h.f[kHkConcealed] != 0 && h.f[kHkSelfDrawn] != 0) {
        h.f[kHkConcealed] = h.f[kHkSelfDrawn] = 0;
        h.f[kHkConcealedSelfDrawn] = 1;
    }
}

// Rows 9 海底撈月 and 10 槓上開花: the last tile or a kong's replacement, both on a concealed self-drawn hand.
void ScoreLastTileAndReplacement(HkHand &h) {
    if (h.f[kHkConcealedSelfDrawn] != 0 && g_play.tilesLeft < 1) h.f[kHkLastTile] = 1;
    if (h.f[kHkConcealedSelfDrawn] != 0 && g_play.replacementDraw != 0) h.f[kHkKongReplacement] = 1;
}

// Rows 11 三暗刻, 12 四暗刻, 13 對對胡 and 14 清四碰: concealed pongs, four sets that are pongs or kongs, four
// exposed ones. Builds the pong list. A pong completed by a discard is exposed. The hand's pongs count as
// concealed one by one, each only while the hand still splits with it and those counted before it taken
// out. That needs a split test only when enough pongs could count for either row, and mostly one: when
// the hand splits with all of them taken out, it splits with any of them. Nor is one needed when no chow
// of the hand remainder (which splits into sets) can take a tile of those pongs: every split of it has
// them as pongs.
void ScorePongs(HkHand &h) {
    int sets = 0, exposed = 0, concealed = 0;
    for (int i = 0; i < 4; ++i) {
        const Meld m = h.s.melds[i];
        if (!IsPongOrKongMeld(m)) continue;
        const int k = PlayingIndex(MeldTile(m));
        if (k < 0) continue;
        h.pongs[h.pongCount++] = k;
        ++sets;
        if (MeldKind(m) != kMeldConcealedKong)
            ++exposed;
        else
            ++concealed;
    }
    h.meldPongs = h.pongCount;
    int hidden[kMaxHandPongs], hiddenCount = 0; // the hand's pongs that may count as concealed
    for (int k = 0; k < kKinds; ++k) {
        const int c = h.w.handRemainder[k];
        if (c != 3 && c != 4) continue;
        if (h.pongCount < 8) h.pongs[h.pongCount++] = k;
        ++sets;
        if ((c == 4 || h.self || k != h.w.winningKind) && hiddenCount < kMaxHandPongs) hidden[hiddenCount++] = k;
    }
    if (concealed + hiddenCount >= 3) {
        bool alone = h.w.pairCount > 0;
        RowSets every(h.s);
        for (int i = 0; i < hiddenCount; ++i) {
            every.HandPong(hidden[i]);
            alone = alone && NoChowThrough(h.w.handRemainder, hidden[i]);
        }
        if (alone || every.Hold()) {
            concealed += hiddenCount;
        } else {
            RowSets counted(h.s);
            for (int i = 0; i < hiddenCount; ++i) {
                RowSets with = counted;
                if (!with.HandPong(hidden[i]).Hold()) continue;
                counted = with;
                ++concealed;
            }
        }
    }
    if (concealed == 3) h.f[kHkThreeConcealedPongs] = 1;
    if (concealed == 4) h.f[kHkFourConcealedPongs] = 1;
    if (sets == 4) h.f[kHkAllPongs] = 1;
    if (exposed == 4) h.f[kHkFourExposedPongs] = 1;
}

// Rows 15 獨聽, 16 全求 and 17 半求: a wait on one tile alone; four melds won on a discard (which clears the
// single wait) or self-drawn.
void ScoreSingleWaitAndMelded(HkHand &h) {
    if (WaitsOfWinner() == 1) h.f[kHkSingleWait] = 1;
    if (h.s.melds[3] == kNoMeld) return;
    if (h.self) {
        h.f[kHkAllMeldedSelfDrawn] = 1;
    } else {
        h.f[kHkAllMelded] = 1;
        h.f[kHkSingleWait] = 0;
    }
}

// Rows 18 清一色, 19 湊一色, 20 缺門 and 21 五門齊: the groups present (each suit, the honours), not for
// thirteen orphans.
void ScoreSuits(HkHand &h) {
    if (h.f[kHkThirteenOrphans] != 0) return;
    const bool groups[4] = {(h.held & SuitBits(0)) != 0, (h.held & SuitBits(1)) != 0, (h.held & SuitBits(2)) != 0,
                            h.honourPresent};
    const bool winds = (h.held & kWindBits) != 0, dragons = (h.held & kDragonBits) != 0;
    const int suitGroups = groups[0] + groups[1] + groups[2];
    const int groupCount = suitGroups + groups[3];
    if (groupCount == 1 && suitGroups == 1) h.f[kHkOneSuit] = 1;
    if (groupCount == 2 && groups[3]) h.f[kHkOneSuitWithHonours] = 1;
    if (groupCount == 2 && suitGroups == 2) h.f[kHkTwoSuits] = 1;
    if (groupCount == 4 && winds && dragons) h.f[kHkAllFiveGroups] = 1;
}

// Row 22 一條龍: the hand chows at 1, 4 and 7 of the first suit that has three hand chows. Builds the
// hand chows.
void ScoreStraight(HkHand &h) {
    h.handChowCount = GreedyChows(h.w.hand, h.handChows, 8);
    if (h.handChowCount < 3) return;
    for (int suit = 0; suit < 3; ++suit) {
        int inSuit = 0;
        bool starts[9] = {};
        for (int i = 0; i < h.handChowCount; ++i) {
            if (TileSuit(h.handChows[i]) != suit) continue;
            ++inSuit;
            starts[TileRank(h.handChows[i])] = true;
        }
        if (inSuit < 3) continue;
        const int base = suit * 9;
        if (starts[0] && starts[3] && starts[6] &&
            RowSets(h.s).HandChow(base).HandChow(base + 3).HandChow(base + 6).Hold())
            h.f[kHkStraight] = 1;
        return;
    }
}

// Rows 23 二槓, 24 三槓 and 25 四槓: kong melds.
void ScoreKongs(HkHand &h) {
    int kongs = 0;
    for (int i = 0; i < 4; ++i)
        if (IsKongMeld(h.s.melds[i])) ++kongs;
    if (kongs == 4) h.f[kHkFourKongs] = 1;
    if (kongs == 3) h.f[kHkThreeKongs] = 1;
    if (kongs == 2) h.f[kHkTwoKongs] = 1;
}

// Rows 28 天胡 and 29 地胡: won in the first go-round, by the dealer or another seat.
void ScoreHeavenlyAndEarthlyWin(HkHand &h) {
    if (g_play.firstGoRound == 1) h.f[h.w.dealer ? kHkHeavenlyWin : kHkEarthlyWin] = 1;
}

// Row 30 將: some pair candidate is a 2, 5 or 8.
void ScorePairOf258(HkHand &h) {
    for (int i = 0; i < h.w.pairCount; ++i)
        if (IsOneFourSeven(TileToIndex(h.w.pairCandidates[i]))) h.f[kHkPairOf258] = 1;
}

// Rows 31 短么 and 33 缺五: no terminal and no honour; no 5. Both need a suit tile; not for thirteen
// orphans.
void ScoreSimplesAndNoFives(HkHand &h) {
    if (h.f[kHkThirteenOrphans] != 0) return;
    if (!h.suitPresent) return;
    if ((h.held & (kTerminalBits | kHonourBits)) == 0) h.f[kHkAllSimples] = 1;
    if ((h.held & kFiveBits) == 0) h.f[kHkNoFives] = 1;
}

// Row 36 三相逢: set chows of one start in all three suits, which a split holds together.
bool SameChowThreeSuits(const HkHand &h) {
    if (h.setChowCount < 3) return false;
    int bySuit[3][7] = {};
    for (int i = 0; i < h.setChowCount; ++i)
        ++bySuit[TileSuit(h.setChows[i])][TileRank(h.setChows[i])];
    for (int r = 0; r < 7; ++r)
        if (bySuit[0][r] > 0 && bySuit[1][r] > 0 && bySuit[2][r] > 0 &&
            RowSets(h.s).Chow(r).Chow(9 + r).Chow(18 + r).Hold())
            return true;
    return false;
}

// The kinds whose hand chows are left out of the identical chows: a chow that holds a pair candidate's
// tile may have lent it to the pair. A candidate held four times excludes nothing, nor do two candidates of
// a suit three ranks apart (either reading keeps the chows).
void ChowsLentToThePair(const HkHand &h, bool (&excludes)[kKinds]) {
    for (int i = 0; i < h.w.pairCount; ++i) {
        const int k = TileToIndex(h.w.pairCandidates[i]);
        if (!IsSuitKind(k) || h.all[k] == 4) continue;
        excludes[k] = true;
    }
    for (int suit = 0; suit < 3; ++suit) {
        int ranks[kKinds], n = 0;
        for (int i = 0; i < h.w.pairCount; ++i) {
            const int k = TileToIndex(h.w.pairCandidates[i]);
            if (IsSuitKind(k) && KindSuit(k) == suit) ranks[n++] = KindRank(k);
        }
        if (n == 2 && (ranks[1] - ranks[0] == 3 || ranks[0] - ranks[1] == 3)) {
            excludes[suit * 9 + ranks[0]] = false;
            excludes[suit * 9 + ranks[1]] = false;
        }
    }
}

// Twins (two hand chows alike, chows lent to the pair left out), each counted only while the hand still
// splits with it and the twins counted before it taken out: twins no split holds together leave one of
// them, if any.
int Twins(const HkHand &h) {
    if (h.handChowCount < 2) return 0;
    bool excludes[kKinds] = {};
    ChowsLentToThePair(h, excludes);
    int counts[3][7] = {};
    for (int i = 0; i < h.handChowCount; ++i) {
        const int k = TileToIndex(h.handChows[i]);
        bool left = false;
        for (int d = 0; d < 3; ++d)
            left = left || excludes[k + d];
        if (!left) ++counts[KindSuit(k)][KindRank(k)];
    }
    int twins = 0;
    RowSets counted(h.s);
    for (int suit = 0; suit < 3; ++suit) {
        for (int r = 0; r < 7; ++r) {
            for (int n = counts[suit][r] / 2; n > 0; --n) {
                RowSets with = counted;
                // Refused, another twin of the same chow would be refused alike.
                if (!with.HandChow(suit * 9 + r).HandChow(suit * 9 + r).Hold()) break;
                counted = with;
                ++twins;
            }
        }
    }
    return twins;
}

// Rows 34 般高, 35 雙龍抱 and 36 三相逢: one twin, two twins, or the same chow in all three suits, which
// takes the place of the twins.
void ScoreIdenticalChows(HkHand &h) {
    if (SameChowThreeSuits(h)) {
        h.f[kHkSameChowThreeSuits] = 1;
        return;
    }
    const int twins = Twins(h);
    if (twins >= 2)
        h.f[kHkTwoIdenticalChowPairs] = 1;
    else if (twins == 1)
        h.f[kHkIdenticalChows] = 1;
}

// Row 37 老少: the 1-2-3 and 7-8-9 set chows of a suit, or its 1s and 9s pongs; not beside a straight.
void ScoreOldAndYoung(HkHand &h) {
    if (h.f[kHkStraight] != 0) return;
    for (int suit = 0; suit < 3; ++suit) {
        bool low = false, high = false;
        for (int i = 0; i < h.setChowCount; ++i) {
            if (TileSuit(h.setChows[i]) != suit) continue;
            low = low || TileRank(h.setChows[i]) == 0;
            high = high || TileRank(h.setChows[i]) == 6;
        }
        const bool chows = low && high && RowSets(h.s).Chow(suit * 9).Chow(suit * 9 + 6).Hold();
        if (chows || (h.InPongs(suit * 9) && h.InPongs(suit * 9 + 8))) h.f[kHkOldAndYoung] = 1;
    }
}

// Row 38 四歸一 holds for a kind when some split has its pong and a chow that holds it, tried first with
// the chow read (lowest kind `read`). A meld that is its pong or such a chow must be that set: the hand's
// copies alone could not make both.
bool SplitHoldsPongAndChow(const HkHand &h, int k, int read) {
    if (RowSets(h.s).Chow(read).Pong(k).Hold()) return true;
    const int base = KindSuit(k) * 9;
    for (int lo = std::max(base, k - 2); lo <= std::min(k, base + 6); ++lo)
        if (lo != read && RowSets(h.s).Chow(lo).Pong(k).Hold()) return true;
    return false;
}

// Rows 38 四歸一 and 39 四歸二: a suit kind held four times, spread over sets: the pair and two set chows
// that hold it (39), or its pong and one such chow (38), as the set chows and the pongs read it. A pong
// and a chow then need a split that has them both (not necessarily the chow read); the pair needs none:
// a kind held four times that works as the pair leaves two copies, which every split of the rest holds in
// two chows (a pong would need three; copies in melded chows are among the two). A kind whose pong and
// chow no split holds lets the search go on; the first kind that holds decides.
void ScoreFourSpread(HkHand &h) {
    if (h.setChowCount == 0) return;
    for (int k = 0; k < kSuitKinds; ++k) {
        if (h.all[k] != 4) continue;
        int cover = 0, read = -1;
        for (int i = 0; i < h.setChowCount; ++i) {
            const int lo = TileToIndex(h.setChows[i]);
            if (KindSuit(lo) != KindSuit(k) || lo > k || k >= lo + 3) continue;
            ++cover;
            read = lo;
        }
        if (cover >= 2 && h.IsPairCandidate(k)) {
            h.f[kHkFourInPairAndChows] = 1;
            return;
        }
        if (cover == 1 && h.InPongs(k) && SplitHoldsPongAndChow(h, k, read)) {
            h.f[kHkFourInPongAndChow] = 1;
            return;
        }
    }
}

// Rows 40 渾帶么 and 41 清么: a terminal or an honour in every set and the pair; a terminal in each (41,
// which takes the place of 40). Both need a suit tile; not for thirteen orphans. They rest on every set
// read: the hand's pongs and chows together must be a split of the hand.
void ScoreTerminalsInEverySet(HkHand &h) {
    if (h.f[kHkThirteenOrphans] != 0 || !h.suitPresent) return;
    uint8_t *f = h.f;
    f[kHkTerminalOrHonourInEverySet] = f[kHkTerminalInEverySet] = 1;
    for (int i = 0; i < h.pongCount; ++i) {
        if (!IsSuitKind(h.pongs[i]))
            f[kHkTerminalInEverySet] = 0;
        else if (IsMiddle(h.pongs[i]))
            f[kHkTerminalOrHonourInEverySet] = f[kHkTerminalInEverySet] = 0;
    }
    for (int i = 0; i < h.setChowCount; ++i) {
        const int r = TileRank(h.setChows[i]);
        if (r >= 1 && r <= 5) f[kHkTerminalOrHonourInEverySet] = f[kHkTerminalInEverySet] = 0;
    }
    for (int i = 0; i < h.w.pairCount; ++i) {
        const int k = TileToIndex(h.w.pairCandidates[i]);
        if (!IsSuitKind(k))
            f[kHkTerminalInEverySet] = 0;
        else if (IsMiddle(k))
            f[kHkTerminalOrHonourInEverySet] = f[kHkTerminalInEverySet] = 0;
    }
    if (f[kHkTerminalInEverySet] != 0) f[kHkTerminalOrHonourInEverySet] = 0;
    if (f[kHkTerminalOrHonourInEverySet] == 0 && f[kHkTerminalInEverySet] == 0) return;
    RowSets every(h.s);
    for (int i = h.meldPongs; i < h.pongCount; ++i)
        every.HandPong(h.pongs[i]);
    for (int i = h.meldedChows; i < h.setChowCount; ++i)
        every.HandChow(TileToIndex(h.setChows[i]));
    if (!every.Hold()) f[kHkTerminalOrHonourInEverySet] = f[kHkTerminalInEverySet] = 0;
}

// Rows 43 全將碰, 44 三數 and 45 二數, on four pongs: every pong and pair candidate a 2, 5 or 8 (43);
// else the numbers held twice or more, all winds one number and all dragons another: three (44) or two
// (45).
void ScorePongsOf258AndNumbers(HkHand &h) {
    if (h.pongCount != 4) return;
    bool allTwoFiveEight = true;
    for (int i = 0; i < h.pongCount; ++i)
        allTwoFiveEight = allTwoFiveEight && IsOneFourSeven(h.pongs[i]);
    for (int i = 0; i < h.w.pairCount; ++i)
        allTwoFiveEight = allTwoFiveEight && IsOneFourSeven(TileToIndex(h.w.pairCandidates[i]));
    if (allTwoFiveEight) {
        h.f[kHkAllPongsOf258] = 1;
        return;
    }
    bool numbers[11] = {}; // ranks 0-8, then winds, then dragons
    for (int k = 0; k < kKinds; ++k) {
        if (h.all[k] < 2) continue;
        numbers[IsSuitKind(k) ? KindRank(k) : (k < kWhite ? 9 : 10)] = true;
    }
    int distinct = 0;
    for (bool b : numbers)
        distinct += b;
    if (distinct == 2) h.f[kHkTwoNumbers] = 1;
    if (distinct == 3) h.f[kHkThreeNumbers] = 1;
}

// Row 46 卡五: won on a 5 that sits in the middle of a hand chow.
void ScoreClosedFive(HkHand &h) {
    const int win = h.w.winningKind;
    if (win < 0 || !IsSuitKind(win) || KindRank(win) != 4) return;
    for (int i = 0; i < h.handChowCount; ++i)
        if (TileToIndex(h.handChows[i]) == win - 1 && RowSets(h.s).HandChow(win - 1).Hold()) h.f[kHkClosedFive] = 1;
}

// Row 47 七對子: no meld and seven pairs; clears 平胡, 般高, 渾帶么 and 清么, which its chows may have read.
void ScoreSevenPairs(HkHand &h) {
    if (h.hasMeld || !IsSevenPairs(h.all)) return;
    uint8_t *f = h.f;
    f[kHkSevenPairs] = 1;
    f[kHkAllChows] = f[kHkIdenticalChows] = f[kHkTerminalOrHonourInEverySet] = f[kHkTerminalInEverySet] = 0;
}

// Rows 49 三連刻, 50 四連刻 and 51 三色同刻: three or four pongs of consecutive ranks in a suit, which a
// split holds together, or pongs of one rank in all three suits (8s and 9s too). The first hit of a suit
// ends its search; a later suit's hit overrides. Any clears 般高; three consecutive pongs also clear
// 渾帶么 and 清么.
void ScoreConsecutivePongs(HkHand &h) {
    if (h.pongCount < 3) return;
    bool marked[kKinds] = {};
    for (int i = 0; i < h.pongCount; ++i)
        marked[h.pongs[i]] = true;
    auto threeColours = [&](int r) { return marked[r] && marked[9 + r] && marked[18 + r]; };
    int state = 0;
    for (int suit = 0; suit < 3; ++suit) {
        const int base = suit * 9;
        int hit = 0;
        for (int r = 0; r <= 6 && hit == 0; ++r) {
            const bool four = r < 6 && marked[base + r + 3];
            if (marked[base + r] && marked[base + r + 1] && marked[base + r + 2]) {
                RowSets run(h.s);
                run.Pong(base + r).Pong(base + r + 1).Pong(base + r + 2);
                if (four) run.Pong(base + r + 3);
                if (run.Hold()) hit = four ? 2 : 1;
            }
            if (hit == 0 && threeColours(r)) hit = 3;
        }
        for (int r = 7; r <= 8 && hit == 0; ++r)
            if (threeColours(r)) hit = 3;
        if (hit != 0) state = hit;
    }
    uint8_t *f = h.f;
    if (state == 1) {
        f[kHkThreeConsecutivePongs] = 1;
        f[kHkTerminalOrHonourInEverySet] = f[kHkTerminalInEverySet] = 0;
    }
    if (state == 2) f[kHkFourConsecutivePongs] = 1;
    if (state == 3) f[kHkThreeColourPongs] = 1;
    if (state != 0) f[kHkIdenticalChows] = 0;
}

// Rows 52 字一色 and 53 綠一色: no suit tile (clears 對對胡 and 二數); every tile green, kongs included.
void ScoreAllHonoursAndAllGreen(HkHand &h) {
    if (!h.suitPresent) {
        h.f[kHkAllHonours] = 1;
        h.f[kHkTwoNumbers] = h.f[kHkAllPongs] = 0;
    }
    if (h.held != 0 && (h.held & ~kGreenBits) == 0) h.f[kHkAllGreen] = 1;
}

// Rows 54 混老頭 and 55 清老頭: only terminals among the suit tiles, one held twice or more; with honours
// (54) or without (55, which clears 清么, 缺五, 二數, 對對胡 and 老少). Not for thirteen orphans.
void ScoreTerminalsAndHonours(HkHand &h) {
    if (h.f[kHkThirteenOrphans] != 0) return;
    const bool onlyTerminals = (h.held & kSuitBits & ~kTerminalBits) == 0;
    const bool terminalPair = (h.heldTwice & kTerminalBits) != 0;
    if (!onlyTerminals || !terminalPair) return;
    uint8_t *f = h.f;
    if (!h.honourPresent) {
        f[kHkAllTerminals] = 1;
        f[kHkTerminalInEverySet] = f[kHkNoFives] = f[kHkTwoNumbers] = f[kHkAllPongs] = f[kHkOldAndYoung] = 0;
    } else {
        f[kHkTerminalsAndHonours] = 1;
    }
}

// Row 56 九連寶燈: a suit's 1s and 9s held three times and every rank between them; clears 清一色.
void ScoreNineGates(HkHand &h) {
    for (int suit = 0; suit < 3; ++suit) {
        const int base = suit * 9;
        bool gates = h.all[base] >= 3 && h.all[base + 8] >= 3;
        for (int r = 1; r <= 7; ++r)
            gates = gates && h.all[base + r] >= 1;
        if (gates) {
            h.f[kHkNineGates] = 1;
            h.f[kHkOneSuit] = 0;
        }
    }
}

// Rows 59 立直, 60 天聽 and 61 地聽: declared ready with a concealed hand; ready in the first go-round, for
// the dealer or another seat.
void ScoreReady(HkHand &h) {
    if (h.s.ready == 1 && (h.f[kHkConcealed] != 0 || h.f[kHkConcealedSelfDrawn] != 0)) h.f[kHkReady] = 1;
    if (ReadyInFirstGoRound()) h.f[h.w.dealer ? kHkHeavenlyReady : kHkEarthlyReady] = 1;
}

} // namespace

// The checks run in this order: several clear rows that earlier ones set.
void ScoreHkPatterns() {
    HkHand h(g_work, PatternFlags);
    ScoreThirteenOrphans(h);
    ScoreRoundAndSeatWind(h);
    ScoreAllChows(h);
    ScoreConcealedAndSelfDrawn(h);
    ScoreDragons(h.f, h.all, {kHkWhiteDragon, kHkGreenDragon, kHkRedDragon, kHkLittleThreeDragons, kHkBigThreeDragons});
    ScoreLastTileAndReplacement(h);
    ScorePongs(h);
    ScoreSingleWaitAndMelded(h);
    ScoreSuits(h);
    ScoreStraight(h);
    ScoreKongs(h);
    ScoreFourWinds(h.f, h.all, kHkLittleFourWinds, kHkBigFourWinds, kHkRoundWind, kHkSeatWind);
    ScoreHeavenlyAndEarthlyWin(h);
    ScorePairOf258(h);
    ScoreSimplesAndNoFives(h);
    ScoreIdenticalChows(h);
    ScoreOldAndYoung(h);
    ScoreFourSpread(h);
    ScoreTerminalsInEverySet(h);
    ScorePongsOf258AndNumbers(h);
    ScoreClosedFive(h);
    ScoreSevenPairs(h);
    ScoreConsecutivePongs(h);
    ScoreAllHonoursAndAllGreen(h);
    ScoreTerminalsAndHonours(h);
    ScoreNineGates(h);
    ScoreReady(h);
    ScoreTally();
}
