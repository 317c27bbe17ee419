// The Hong Kong pattern checks, in their fixed order.

#include "mahjong/core/hand_tests.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/score_internal.h"
#include "mahjong/core/scoring.h"

using namespace score_detail;

namespace {

bool IsOneFourSeven(int k) { return IsSuitKind(k) && KindRank(k) % 3 == 1; }
bool IsTerminal(int k) { return IsSuitKind(k) && (KindRank(k) == 0 || KindRank(k) == 8); }
bool IsMiddle(int k) { return IsSuitKind(k) && KindRank(k) >= 1 && KindRank(k) <= 7; }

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

} // namespace

void ScoreHkPatterns() {
    uint8_t *f = PatternFlags;
    ScoreWork &w = g_work;
    const Seat &s = *w.seat;
    const KindCounts &all = w.all;
    const bool self = w.selfDrawn;
    bool hasMeld = false;
    for (Meld m : s.melds)
        hasMeld = hasMeld || m != kNoMeld;
    bool suitPresent = false, honourPresent = false;
    for (int k = 0; k < kKinds; ++k) {
        if (all[k] == 0) continue;
        (IsSuitKind(k) ? suitPresent : honourPresent) = true;
    }

    // 1. Thirteen orphans.
    if (!hasMeld && IsThirteenOrphans(all)) f[kHkThirteenOrphans] = 1;

    // 2, 3. Round and seat wind.
    if (all[kFirstWind + w.roundWind] >= 3) f[kHkRoundWind] = static_cast<uint8_t>(w.roundWind + 1);
    if (all[kFirstWind + w.seatWind] >= 3) f[kHkSeatWind] = static_cast<uint8_t>(w.seatWind + 1);

    // 4. All chows.
    Tile setChows[8];
    int meldedChows = 0;
    const int setChowCount = SetChows(setChows, 8, &meldedChows);
    const int firstPair = w.pairCount > 0 ? TileToIndex(w.pairCandidates[0]) : -1;
    if (setChowCount == 4) {
        f[kHkAllChows] = 1;
        if ((firstPair >= 0 && (firstPair == w.winningKind || !IsSuitKind(firstPair))) || WaitsOfWinner() == 1)
            f[kHkAllChows] = 0;
    }

    // 5. Concealed and self-drawn.
    bool concealedHand = true;
    for (int i = 0; i < 4; ++i)
        if (s.melds[i] != kNoMeld && MeldKind(s.melds[i]) != kMeldConcealedKong) concealedHand = false;
    if (self) f[kHkSelfDrawn] = 1;
    if (concealedHand) f[kHkConcealed] = 1;
    if (f[kHkConcealed] != 0 && f[kHkSelfDrawn] != 0) {
        f[kHkConcealed] = f[kHkSelfDrawn] = 0;
        f[kHkConcealedSelfDrawn] = 1;
    }

    // 6. Dragons.
    ScoreDragons(f, all, {kHkWhiteDragon, kHkGreenDragon, kHkRedDragon, kHkLittleThreeDragons, kHkBigThreeDragons});

    // 7, 8. Last tile and kong replacement need a concealed self-drawn hand.
    if (f[kHkConcealedSelfDrawn] != 0 && g_play.tilesLeft < 1) f[kHkLastTile] = 1;
    if (f[kHkConcealedSelfDrawn] != 0 && g_play.replacementDraw != 0) f[kHkKongReplacement] = 1;

    // 9. Pongs. The hand's pongs count as concealed one by one, each only while the hand still splits with
    // it and those counted before it taken out.
    int pongs[8];
    int pongCount = 0, sets = 0, exposed = 0, concealed = 0;
    for (int i = 0; i < 4; ++i) {
        const Meld m = s.melds[i];
        if (!IsPongOrKongMeld(m)) continue;
        const int k = PlayingIndex(MeldTile(m));
        if (k < 0) continue;
        pongs[pongCount++] = k;
        ++sets;
        if (MeldKind(m) != kMeldConcealedKong)
            ++exposed;
        else
            ++concealed;
    }
    const int meldPongs = pongCount;
    RowSets concealedPongs(s);
    for (int k = 0; k < kKinds; ++k) {
        const int c = w.handRemainder[k];
        if (c != 3 && c != 4) continue;
        if (pongCount < 8) pongs[pongCount++] = k;
        ++sets;
        if (c == 4 || self || k != w.winningKind) {
            RowSets with = concealedPongs;
            if (with.HandPong(k).Hold()) {
                concealedPongs = with;
                ++concealed;
            }
        }
    }
    auto inPongs = [&](int k) {
        for (int i = 0; i < pongCount; ++i)
            if (pongs[i] == k) return true;
        return false;
    };
    if (concealed == 3) f[kHkThreeConcealedPongs] = 1;
    if (concealed == 4) f[kHkFourConcealedPongs] = 1;

    // 10, 11, 12, 13. All pongs, four exposed pongs, single wait, melded.
    if (sets == 4) f[kHkAllPongs] = 1;
    if (exposed == 4) f[kHkFourExposedPongs] = 1;
    if (WaitsOfWinner() == 1) f[kHkSingleWait] = 1;
    if (s.melds[3] != kNoMeld) {
        if (self) {
            f[kHkAllMeldedSelfDrawn] = 1;
        } else {
            f[kHkAllMelded] = 1;
            f[kHkSingleWait] = 0;
        }
    }

    // 14. Suits.
    if (f[kHkThirteenOrphans] == 0) {
        bool groups[4] = {}, winds = false, dragons = false;
        for (int k = 0; k < kKinds; ++k) {
            if (all[k] == 0) continue;
            groups[IsSuitKind(k) ? KindSuit(k) : 3] = true;
            if (k >= kFirstWind && k < kWhite) winds = true;
            if (k >= kWhite) dragons = true;
        }
        const int suitGroups = groups[0] + groups[1] + groups[2];
        const int groupCount = suitGroups + groups[3];
        if (groupCount == 1 && suitGroups == 1) f[kHkOneSuit] = 1;
        if (groupCount == 2 && groups[3]) f[kHkOneSuitWithHonours] = 1;
        if (groupCount == 2 && suitGroups == 2) f[kHkTwoSuits] = 1;
        if (groupCount == 4 && winds && dragons) f[kHkAllFiveGroups] = 1;
    }

    // 15. Straight, from the chows of the hand slots.
    Tile handChows[8];
    const int handChowCount = GreedyChows(w.hand, handChows, 8);
    if (handChowCount >= 3) {
        for (int suit = 0; suit < 3; ++suit) {
            int inSuit = 0;
            bool starts[9] = {};
            for (int i = 0; i < handChowCount; ++i) {
                if (TileSuit(handChows[i]) != suit) continue;
                ++inSuit;
                starts[TileRank(handChows[i])] = true;
            }
            if (inSuit < 3) continue;
            const int base = suit * 9;
            if (starts[0] && starts[3] && starts[6] &&
                RowSets(s).HandChow(base).HandChow(base + 3).HandChow(base + 6).Hold())
                f[kHkStraight] = 1;
            break;
        }
    }

    // 16. Kongs.
    int kongs = 0;
    for (int i = 0; i < 4; ++i)
        if (IsKongMeld(s.melds[i])) ++kongs;
    if (kongs == 4) f[kHkFourKongs] = 1;
    if (kongs == 3) f[kHkThreeKongs] = 1;
    if (kongs == 2) f[kHkTwoKongs] = 1;

    // 17. Winds.
    ScoreFourWinds(f, all, kHkLittleFourWinds, kHkBigFourWinds, kHkRoundWind, kHkSeatWind);

    // 18. Heavenly and earthly win.
    if (g_play.firstGoRound == 1) f[w.dealer ? kHkHeavenlyWin : kHkEarthlyWin] = 1;

    // 19. A pair of 2, 5 or 8.
    for (int i = 0; i < w.pairCount; ++i)
        if (IsOneFourSeven(TileToIndex(w.pairCandidates[i]))) f[kHkPairOf258] = 1;

    // 20. Simples and no fives.
    if (f[kHkThirteenOrphans] == 0) {
        f[kHkAllSimples] = f[kHkNoFives] = 1;
        for (int k = 0; k < kSuitKinds; ++k) {
            if (all[k] == 0) continue;
            if (IsTerminal(k)) f[kHkAllSimples] = 0;
            if (KindRank(k) == 4) f[kHkNoFives] = 0;
        }
        if (!suitPresent) f[kHkAllSimples] = f[kHkNoFives] = 0;
        if (f[kHkAllSimples] != 0 && honourPresent) f[kHkAllSimples] = 0;
    }

    // 21. Identical chows.
    {
        int bySuit[3][7] = {};
        for (int i = 0; i < setChowCount; ++i)
            ++bySuit[TileSuit(setChows[i])][TileRank(setChows[i])];
        bool threeSuits = false;
        for (int r = 0; r < 7 && !threeSuits; ++r)
            threeSuits = bySuit[0][r] > 0 && bySuit[1][r] > 0 && bySuit[2][r] > 0 &&
                         RowSets(s).Chow(r).Chow(9 + r).Chow(18 + r).Hold();
        if (threeSuits) {
            f[kHkSameChowThreeSuits] = 1;
        } else {
            // A chow that holds a pair candidate's tile may have lent it to the pair; such chows are left
            // out, unless the candidate is a kind held four times or one of two candidates of a suit
            // three ranks apart (then either reading keeps the chows).
            bool excludes[kKinds] = {};
            for (int i = 0; i < w.pairCount; ++i) {
                const int k = TileToIndex(w.pairCandidates[i]);
                if (!IsSuitKind(k) || all[k] == 4) continue;
                excludes[k] = true;
            }
            for (int suit = 0; suit < 3; ++suit) {
                int ranks[kKinds], n = 0;
                for (int i = 0; i < w.pairCount; ++i) {
                    const int k = TileToIndex(w.pairCandidates[i]);
                    if (IsSuitKind(k) && KindSuit(k) == suit) ranks[n++] = KindRank(k);
                }
                if (n == 2 && (ranks[1] - ranks[0] == 3 || ranks[0] - ranks[1] == 3)) {
                    excludes[suit * 9 + ranks[0]] = false;
                    excludes[suit * 9 + ranks[1]] = false;
                }
            }
            int counts[3][7] = {};
            for (int i = 0; i < handChowCount; ++i) {
                const int k = TileToIndex(handChows[i]);
                bool left = false;
                for (int d = 0; d < 3; ++d)
                    left = left || excludes[k + d];
                if (!left) ++counts[KindSuit(k)][KindRank(k)];
            }
            // Each twin (two chows alike) counts only while the hand still splits with it and the twins
            // counted before it taken out: twins no split holds together leave one of them, if any.
            int doubles = 0;
            RowSets twins(s);
            for (int suit = 0; suit < 3; ++suit) {
                for (int r = 0; r < 7; ++r) {
                    for (int n = counts[suit][r] / 2; n > 0; --n) {
                        RowSets with = twins;
                        // Refused, another twin of the same chow would be refused alike.
                        if (!with.HandChow(suit * 9 + r).HandChow(suit * 9 + r).Hold()) break;
                        twins = with;
                        ++doubles;
                    }
                }
            }
            if (doubles >= 2)
                f[kHkTwoIdenticalChowPairs] = 1;
            else if (doubles == 1)
                f[kHkIdenticalChows] = 1;
        }
    }

    // 22. Old and young.
    if (f[kHkStraight] == 0) {
        for (int suit = 0; suit < 3; ++suit) {
            bool low = false, high = false;
            for (int i = 0; i < setChowCount; ++i) {
                if (TileSuit(setChows[i]) != suit) continue;
                low = low || TileRank(setChows[i]) == 0;
                high = high || TileRank(setChows[i]) == 6;
            }
            const bool chows = low && high && RowSets(s).Chow(suit * 9).Chow(suit * 9 + 6).Hold();
            if (chows || (inPongs(suit * 9) && inPongs(suit * 9 + 8))) f[kHkOldAndYoung] = 1;
        }
    }

    // 23. Four of a kind spread over sets: the chows that cover the kind, and its pong.
    for (int k = 0; k < kSuitKinds; ++k) {
        if (all[k] != 4) continue;
        int cover = 0;
        RowSets covering(s);
        for (int i = 0; i < setChowCount; ++i) {
            const int lo = TileToIndex(setChows[i]);
            if (KindSuit(lo) != KindSuit(k) || lo > k || k >= lo + 3) continue;
            ++cover;
            if (i >= meldedChows) covering.HandChow(lo);
        }
        bool isPair = false;
        for (int i = 0; i < w.pairCount; ++i)
            isPair = isPair || TileToIndex(w.pairCandidates[i]) == k;
        if (cover >= 2 && isPair && covering.Hold()) {
            f[kHkFourInPairAndChows] = 1;
            break;
        }
        if (cover == 1 && inPongs(k) && covering.Pong(k).Hold()) {
            f[kHkFourInPongAndChow] = 1;
            break;
        }
    }

    // 24. Terminals in every set.
    if (f[kHkThirteenOrphans] == 0 && suitPresent) {
        f[kHkTerminalOrHonourInEverySet] = f[kHkTerminalInEverySet] = 1;
        for (int i = 0; i < pongCount; ++i) {
            if (!IsSuitKind(pongs[i]))
                f[kHkTerminalInEverySet] = 0;
            else if (IsMiddle(pongs[i]))
                f[kHkTerminalOrHonourInEverySet] = f[kHkTerminalInEverySet] = 0;
        }
        for (int i = 0; i < setChowCount; ++i) {
            const int r = TileRank(setChows[i]);
            if (r >= 1 && r <= 5) f[kHkTerminalOrHonourInEverySet] = f[kHkTerminalInEverySet] = 0;
        }
        for (int i = 0; i < w.pairCount; ++i) {
            const int k = TileToIndex(w.pairCandidates[i]);
            if (!IsSuitKind(k))
                f[kHkTerminalInEverySet] = 0;
            else if (IsMiddle(k))
                f[kHkTerminalOrHonourInEverySet] = f[kHkTerminalInEverySet] = 0;
        }
        if (f[kHkTerminalInEverySet] != 0) f[kHkTerminalOrHonourInEverySet] = 0;
        // Both rest on every set read: the hand's pongs and chows together must be a split of the hand.
        if (f[kHkTerminalOrHonourInEverySet] != 0 || f[kHkTerminalInEverySet] != 0) {
            RowSets every(s);
            for (int i = meldPongs; i < pongCount; ++i)
                every.HandPong(pongs[i]);
            for (int i = meldedChows; i < setChowCount; ++i)
                every.HandChow(TileToIndex(setChows[i]));
            if (!every.Hold()) f[kHkTerminalOrHonourInEverySet] = f[kHkTerminalInEverySet] = 0;
        }
    }

    // 25. All pongs of 2, 5, 8; few numbers.
    if (pongCount == 4) {
        bool allTwoFiveEight = true;
        for (int i = 0; i < pongCount; ++i)
            allTwoFiveEight = allTwoFiveEight && IsOneFourSeven(pongs[i]);
        for (int i = 0; i < w.pairCount; ++i)
            allTwoFiveEight = allTwoFiveEight && IsOneFourSeven(TileToIndex(w.pairCandidates[i]));
        if (allTwoFiveEight) {
            f[kHkAllPongsOf258] = 1;
        } else {
            bool numbers[11] = {}; // ranks 0-8, then winds, then dragons
            for (int k = 0; k < kKinds; ++k) {
                if (all[k] < 2) continue;
                numbers[IsSuitKind(k) ? KindRank(k) : (k < kWhite ? 9 : 10)] = true;
            }
            int distinct = 0;
            for (bool b : numbers)
                distinct += b;
            if (distinct == 2) f[kHkTwoNumbers] = 1;
            if (distinct == 3) f[kHkThreeNumbers] = 1;
        }
    }

    // 26. Closed five: won on a 5 that sits in the middle of a concealed chow.
    if (w.winningKind >= 0 && IsSuitKind(w.winningKind) && KindRank(w.winningKind) == 4) {
        for (int i = 0; i < handChowCount; ++i)
            if (TileToIndex(handChows[i]) == w.winningKind - 1 && RowSets(s).HandChow(w.winningKind - 1).Hold())
                f[kHkClosedFive] = 1;
    }

    // 27. Seven pairs.
    if (!hasMeld && IsSevenPairs(all)) {
        f[kHkSevenPairs] = 1;
        f[kHkAllChows] = f[kHkIdenticalChows] = f[kHkTerminalOrHonourInEverySet] = f[kHkTerminalInEverySet] = 0;
    }

    // 28. Consecutive and three-colour pongs.
    {
        bool marked[kKinds] = {};
        for (int i = 0; i < pongCount; ++i)
            marked[pongs[i]] = true;
        auto threeColours = [&](int r) { return marked[r] && marked[9 + r] && marked[18 + r]; };
        int state = 0;
        for (int suit = 0; suit < 3; ++suit) {
            const int base = suit * 9;
            int hit = 0;
            for (int r = 0; r <= 6 && hit == 0; ++r) {
                const bool four = r < 6 && marked[base + r + 3];
                if (marked[base + r] && marked[base + r + 1] && marked[base + r + 2]) {
                    RowSets run(s);
                    run.Pong(base + r).Pong(base + r + 1).Pong(base + r + 2);
                    if (four) run.Pong(base + r + 3);
                    if (run.Hold()) hit = four ? 2 : 1;
                }
                if (hit == 0 && threeColours(r)) hit = 3;
            }
            // Three-colour pongs of 8s and 9s count as well.
            for (int r = 7; r <= 8 && hit == 0; ++r)
                if (threeColours(r)) hit = 3;
            if (hit != 0) state = hit;
        }
        if (state == 1) {
            f[kHkThreeConsecutivePongs] = 1;
            f[kHkTerminalOrHonourInEverySet] = f[kHkTerminalInEverySet] = 0;
        }
        if (state == 2) f[kHkFourConsecutivePongs] = 1;
        if (state == 3) f[kHkThreeColourPongs] = 1;
        if (state != 0) f[kHkIdenticalChows] = 0;
    }

    // 29. All honours; all green (every tile green, kongs included).
    if (!suitPresent) {
        f[kHkAllHonours] = 1;
        f[kHkTwoNumbers] = f[kHkAllPongs] = 0;
    }
    {
        static constexpr int kGreens[6] = {19, 20, 21, 23, 25, 32};
        int green = 0, total = 0;
        for (int k : kGreens)
            green += all[k];
        for (uint8_t c : all)
            total += c;
        if (total > 0 && green == total) f[kHkAllGreen] = 1;
    }

    // 30. Terminals and honours.
    if (f[kHkThirteenOrphans] == 0) {
        bool onlyTerminals = true, terminalPair = false;
        for (int k = 0; k < kSuitKinds; ++k) {
            if (all[k] == 0) continue;
            if (!IsTerminal(k))
                onlyTerminals = false;
            else if (all[k] >= 2)
                terminalPair = true;
        }
        if (onlyTerminals && terminalPair) {
            if (!honourPresent) {
                f[kHkAllTerminals] = 1;
                f[kHkTerminalInEverySet] = f[kHkNoFives] = f[kHkTwoNumbers] = f[kHkAllPongs] = f[kHkOldAndYoung] = 0;
            } else {
                f[kHkTerminalsAndHonours] = 1;
            }
        }
    }

    // 31. Nine gates.
    for (int suit = 0; suit < 3; ++suit) {
        const int base = suit * 9;
        bool gates = all[base] >= 3 && all[base + 8] >= 3;
        for (int r = 1; r <= 7; ++r)
            gates = gates && all[base + r] >= 1;
        if (gates) {
            f[kHkNineGates] = 1;
            f[kHkOneSuit] = 0;
        }
    }

    // 32, 33. Ready; heavenly and earthly ready.
    if (s.ready == 1 && (f[kHkConcealed] != 0 || f[kHkConcealedSelfDrawn] != 0)) f[kHkReady] = 1;
    if (ReadyInFirstGoRound()) f[w.dealer ? kHkHeavenlyReady : kHkEarthlyReady] = 1;

    ScoreTally();
}
