#include "mahjong/core/scoring.h"

#include <cstring>

#include "mahjong/core/hand_tests.h"
#include "mahjong/core/meld_tiles.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/score_internal.h"
#include "mahjong/core/stats.h"

uint8_t PatternFlags[kPatternFlagCount];

namespace {

int s_recordSwitch = 1;

} // namespace

namespace score_detail {

ScoreWork g_work;

int GreedyChows(KindCounts c, Tile *out, int max) {
    int n = 0;
    for (int k = 0; k < kSuitKinds; ++k) {
        while (c[k] > 0 && KindRank(k) < 7 && c[k + 1] > 0 && c[k + 2] > 0) {
            --c[k];
            --c[k + 1];
            --c[k + 2];
            if (n < max) out[n] = IndexToTile(k);
            ++n;
        }
    }
    return n < max ? n : max;
}

int SetChows(Tile *out, int max, int *melded) {
    int n = 0;
    for (Meld m : g_seats[g_work.winner].melds) {
        if (m == kNoMeld || MeldKind(m) != kMeldChow) continue;
        const int k = PlayingIndex(MeldTile(m));
        if (k < 0 || !IsSuitKind(k) || KindRank(k) > 6) continue;
        if (n < max) out[n++] = MeldTile(m);
    }
    if (melded != nullptr) *melded = n;
    return n + GreedyChows(g_work.handRemainder, out + n, max - n);
}

int WaitsOfWinner() {
    if (g_work.waitsAny < 0) g_work.waitsAny = HandWaitsAny(g_seats[g_work.winner].hand, g_work.winner);
    return g_work.waitsAny;
}

bool AnyFlower(int seat) { return g_seats[seat].flowers[0] != kNoTile; }

void ScoreDragons(uint8_t *f, const KindCounts &all, const DragonRows &rows) {
    const int wh = all[kWhite], gr = all[kGreen], rd = all[kRed];
    const int dragonPongs = (wh >= 3) + (gr >= 3) + (rd >= 3);
    if (dragonPongs == 3) {
        f[rows.big] = 1;
    } else if (dragonPongs == 2 && (wh == 2 || gr == 2 || rd == 2)) {
        f[rows.little] = 1;
    } else {
        if (rd >= 3) f[rows.red] = 1;
        if (gr >= 3) f[rows.green] = 1;
        if (wh >= 3) f[rows.white] = 1;
    }
}

void ScoreFourWinds(uint8_t *f, const KindCounts &all, int little, int big, int roundWind, int seatWind) {
    int windPongs = 0, windPairs = 0;
    for (int i = 0; i < 4; ++i) {
        windPongs += all[kFirstWind + i] >= 3;
        windPairs += all[kFirstWind + i] == 2;
    }
    if (windPongs == 4)
        f[big] = 1;
    else if (windPongs == 3 && windPairs == 1)
        f[little] = 1;
    if (f[little] != 0 || f[big] != 0) f[roundWind] = f[seatWind] = 0;
}

bool ReadyInFirstGoRound() {
    const Seat &s = *g_work.seat;
    return (g_play.firstGoRound == 1 && s.ready == 1) || s.earlyReady == 1;
}

void ScoreTally() {
    if (s_recordSwitch == 1) StatsScoreRecord();
}

} // namespace score_detail

using namespace score_detail;

namespace {

// Every kind that, taken as the pair, leaves counts that split into sets; in kind order. The search stops
// at a kind held more than four times.
int PairSearch(const KindCounts &counts, Tile *tiles, uint8_t *pairCounts) {
    KindCounts c = counts;
    int n = 0;
    for (int k = 0; k < kKinds; ++k) {
        if (c[k] > 4) break;
        if (c[k] < 2) continue;
        c[k] -= 2;
        if (HandDecompose(c)) {
            if (tiles != nullptr) tiles[n] = IndexToTile(k);
            if (pairCounts != nullptr) pairCounts[n] = counts[k];
            ++n;
        }
        c[k] += 2;
    }
    return n;
}

// The highest kind that works as the pair of counts, -1 when none does.
int HighestPair(const KindCounts &counts) {
    Tile tiles[kKinds];
    const int n = PairSearch(counts, tiles, nullptr);
    return n > 0 ? TileToIndex(tiles[n - 1]) : -1;
}

void BuildWork(int winner) {
    ScoreWork &w = g_work;
    const Seat &s = g_seats[winner];
    w.winner = winner;
    w.seat = &s;
    w.seatWind = s.windNumber & 3;
    w.roundWind = g_play.round & 3;
    w.dealer = winner == g_play.dealer;
    w.winningKind = PlayingIndex(s.hand[kDrawnSlot]);
    w.selfDrawn = winner == g_play.currentSeat;
    w.hand = CountHand(s.hand, kHandSlots);
    w.all = w.hand;
    w.withoutKongs = w.hand;
    for (Meld m : s.melds) {
        CountMeldTiles(w.all, m);
        if (!IsKongMeld(m)) CountMeldTiles(w.withoutKongs, m);
    }
    w.pairCount = PairSearch(w.hand, w.pairCandidates, w.pairCounts);
    w.handRemainder = w.hand;
    if (w.pairCount > 0) w.handRemainder[TileToIndex(w.pairCandidates[w.pairCount - 1])] -= 2;
    w.setRemainder = KindCounts{};
    int pair = HighestPair(w.all);
    if (pair >= 0) {
        w.setRemainder = w.all;
        w.setRemainder[pair] -= 2;
    } else if ((pair = HighestPair(w.withoutKongs)) >= 0) {
        w.setRemainder = w.withoutKongs;
        w.setRemainder[pair] -= 2;
    }
    w.setCount = 0;
    w.waitsAny = -1;
}

} // namespace

void ScoreSetRecordSwitch(int on) { s_recordSwitch = on; }
int ScoreRecordSwitch() { return s_recordSwitch; }

void ScoreHand() {
    std::memset(PatternFlags, 0, sizeof PatternFlags);
    const int winner = HandWinner(g_play.handResult);
    if (winner < 0) return; // no winner: nothing to score
    BuildWork(winner);
    if (g_play.ruleSet == kRuleTaiwan)
        ScoreTwPatterns();
    else
        ScoreHkPatterns();
}

void ScoreTrial(int seat, Tile tile) {
    if (seat < 0 || seat >= kSeats) {
        std::memset(PatternFlags, 0, sizeof PatternFlags);
        return;
    }
    const int32_t savedResult = g_play.handResult;
    const Tile savedTile = g_seats[seat].hand[kDrawnSlot];
    g_play.handResult = HandWonBy(seat);
    g_seats[seat].hand[kDrawnSlot] = tile;
    const int32_t savedFirstGoRound = g_play.firstGoRound;
    g_play.firstGoRound = ScoreFirstGoRound(seat);
    const int savedSwitch = s_recordSwitch; // a trial is never tallied, and leaves the switch as it was
    s_recordSwitch = 0;
    ScoreHand();
    s_recordSwitch = savedSwitch;
    g_play.firstGoRound = savedFirstGoRound;
    g_play.handResult = savedResult;
    g_seats[seat].hand[kDrawnSlot] = savedTile;
}

int ScoreFirstGoRound(int seat) { return seat >= 0 && seat < kSeats ? g_seats[seat].noDiscardYet : 0; }

int ScoreFlag(int i) { return i >= 0 && i < kPatternFlagCount ? PatternFlags[i] : 0; }
int ScoreValueTw(int i) { return i >= 0 && i < kPatternRowsTw ? PatternTableTw()[i].tai : 0; }
int ScoreValueHk(int i) { return i >= 0 && i < kPatternRowsHk ? PatternTableHk()[i].tai : 0; }
const char *ScoreNameTw(int i) { return i >= 0 && i < kPatternRowsTw ? PatternTableTw()[i].name : ""; }
const char *ScoreNameHk(int i) { return i >= 0 && i < kPatternRowsHk ? PatternTableHk()[i].name : ""; }
int ScoreCountTw() { return kPatternRowsTw; }
int ScoreCountHk() { return kPatternRowsHk; }

int ScorePoints(int i) {
    const uint8_t *f = PatternFlags;
    if (g_play.ruleSet == kRuleTaiwan) {
        switch (i) {
        case kTwDealer:
            return f[kTwDealer] <= 1 ? 1 : 2 * f[kTwDealer] - 1;
        case kTwRoundWind:
            return f[kTwRoundWind] == f[kTwSeatWind] ? 2 : 1;
        case kTwSeatWind:
            return f[kTwRoundWind] != f[kTwSeatWind] ? 1 : 0;
        case kTwOwnFlowers:
            return f[kTwOwnFlowers];
        default:
            return ScoreValueTw(i);
        }
    }
    switch (i) {
    case kHkRoundWind:
        return f[kHkRoundWind] == f[kHkSeatWind] ? 2 : 1;
    case kHkSeatWind:
        return f[kHkRoundWind] != f[kHkSeatWind] ? 1 : 0;
    default:
        return ScoreValueHk(i);
    }
}

int ScoreTotal() {
    int total = 0;
    for (int i = 0; i < kPatternFlagCount; ++i)
        if (PatternFlags[i] != 0) total += ScorePoints(i);
    return total;
}

void ScoreTwPatterns() {
    uint8_t *f = PatternFlags;
    ScoreWork &w = g_work;
    const Seat &s = *w.seat;

    // Rows 6 花牌, 7 梅蘭竹菊 and 8 春夏秋冬: ranks 0-3 make 梅蘭竹菊 and 4-7 春夏秋冬; a full set of four
    // scores its row, and each flower of the seat's own wind (rank = wind, or wind + 4) outside a full set is a
    // point of row 6.
    int low = 0, high = 0;
    for (Tile fl : s.flowers) {
        if (fl == kNoTile) break;
        (TileRank(fl) < 4 ? low : high) += 1;
    }
    if (low == 4) f[kTwFourFlowers] = 1;
    if (high == 4) f[kTwFourSeasons] = 1;
    for (Tile fl : s.flowers) {
        if (fl == kNoTile) break;
        if (f[kTwFourFlowers] == 0 && TileRank(fl) == w.seatWind) ++f[kTwOwnFlowers];
        if (f[kTwFourSeasons] == 0 && TileRank(fl) == w.seatWind + 4) ++f[kTwOwnFlowers];
    }
    // Rows 9 八仙過海 and 10 七搶一: set by no check; a hand flagged with either would score nothing more.
    if (f[kTwEightFlowers] != 0 || f[kTwSevenFlowersRobOne] != 0) return;

    // Row 0 莊家: the dealer's win or a win on the dealer's discard; also every self-drawn win, since the
    // self-draw payment reads this row.
    if (w.dealer || w.selfDrawn || g_play.dealer == g_play.currentSeat)
        f[kTwDealer] = static_cast<uint8_t>(g_play.continuationCount + 1);

    // Rows 1 自摸, 2 門清 and 3 門清自摸, which takes the place of both.
    if (w.selfDrawn) f[kTwSelfDrawn] = 1;
    if (AiMeldsAllType3(w.winner)) f[kTwConcealed] = 1;
    if (f[kTwSelfDrawn] != 0 && f[kTwConcealed] != 0) {
        f[kTwSelfDrawn] = f[kTwConcealed] = 0;
        f[kTwConcealedSelfDrawn] = 1;
    }

    // Rows 4 圈風 and 5 門風: a pong of the round's or the seat's wind; the flag is the wind + 1.
    if (w.all[kFirstWind + w.roundWind] >= 3) f[kTwRoundWind] = static_cast<uint8_t>(w.roundWind + 1);
    if (w.all[kFirstWind + w.seatWind] >= 3) f[kTwSeatWind] = static_cast<uint8_t>(w.seatWind + 1);

    // Rows 11 白板, 12 青發, 13 紅中, 14 小三元 and 15 大三元.
    ScoreDragons(f, w.all, {kTwWhiteDragon, kTwGreenDragon, kTwRedDragon, kTwLittleThreeDragons, kTwBigThreeDragons});

    // Rows 16 海底撈月 and 17 槓上開花: the last tile, self-drawn; a kong's replacement.
    if ((f[kTwSelfDrawn] != 0 || f[kTwConcealedSelfDrawn] != 0) && g_play.tilesLeft < 1) f[kTwLastTile] = 1;
    if (w.selfDrawn && g_play.replacementDraw != 0) f[kTwKongReplacement] = 1;

    // Row 18 平胡: five set chows and no flower, unless self-drawn, won on the pair, the pair an honour or a
    // wait on one tile alone.
    if (!AnyFlower(w.winner)) {
        Tile chows[8];
        if (SetChows(chows, 8) == 5) f[kTwAllChows] = 1;
        if (f[kTwAllChows] != 0) {
            const int firstPair = w.pairCount > 0 ? TileToIndex(w.pairCandidates[0]) : -1;
            if (w.selfDrawn || (firstPair >= 0 && (firstPair == w.winningKind || !IsSuitKind(firstPair))) ||
                WaitsOfWinner() == 1)
                f[kTwAllChows] = 0;
        }
    }

    // Rows 19 三暗刻, 20 四暗刻, 21 五暗刻 and 22 碰碰胡: concealed kongs and hand pongs (not one completed
    // by the winning discard), and the pongs or kongs among the five sets.
    int concealed = 0, sets = 0;
    for (Meld m : s.melds) {
        if (m == kNoMeld) continue;
        if (MeldKind(m) == kMeldConcealedKong) ++concealed;
        if (IsPongOrKongMeld(m)) ++sets;
    }
    for (int k = 0; k < kKinds; ++k) {
        const int c = w.handRemainder[k];
        if (c == 4 || (c == 3 && (w.selfDrawn || k != w.winningKind))) ++concealed;
        if (c == 3 || c == 4) ++sets;
    }
    w.setCount = sets;
    if (concealed == 3) f[kTwThreeConcealedPongs] = 1;
    if (concealed == 4) f[kTwFourConcealedPongs] = 1;
    if (concealed == 5) f[kTwFiveConcealedPongs] = 1;
    if (sets == 5) f[kTwAllPongs] = 1;

    // Rows 23 全求 and 26 四槓: five melds; four kongs.
    if (s.melds[4] != kNoMeld) f[kTwAllMelded] = 1;
    int kongs = 0;
    for (Meld m : s.melds)
        if (IsKongMeld(m)) ++kongs;
    if (kongs >= 4) f[kTwFourKongs] = 1;

    // Rows 24 清一色 and 25 混一色: one suit, or one suit with honours.
    bool groups[4] = {};
    for (int k = 0; k < kKinds; ++k)
        if (w.all[k] > 0) groups[k < kSuitKinds ? KindSuit(k) : 3] = true;
    const int groupCount = groups[0] + groups[1] + groups[2] + groups[3];
    if (groupCount == 1) f[kTwOneSuit] = 1;
    if (groupCount == 2 && groups[3]) f[kTwOneSuitWithHonours] = 1;

    // Rows 27 小四喜 and 28 大四喜; either clears rows 4 and 5.
    ScoreFourWinds(f, w.all, kTwLittleFourWinds, kTwBigFourWinds, kTwRoundWind, kTwSeatWind);

    // Rows 29 天胡, 30 地胡, 31 天聽 and 32 地聽: won or ready in the first go-round, by the dealer or another seat.
    if (g_play.firstGoRound == 1) f[w.dealer ? kTwHeavenlyWin : kTwEarthlyWin] = 1;
    if (ReadyInFirstGoRound()) f[w.dealer ? kTwHeavenlyReady : kTwEarthlyReady] = 1;

    // Row 33 獨聽: a wait on one tile alone, unless all melded.
    if (f[kTwAllMelded] == 0 && WaitsOfWinner() == 1) f[kTwSingleWait] = 1;

    ScoreTally();
}
