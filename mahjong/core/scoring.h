// Scoring: which named patterns a won hand shows, as a row of flags indexed like the rule set's pattern
// table (36 Taiwan rows, 63 Hong Kong rows, named in pattern_tables.h), and the tai each flag is worth. Run for real
// when a hand is won (ScoreHand) and on trial when the win test needs to know whether a hand reaches the minimum tai
// (ScoreTrial). The checks run in a fixed order and some clear flags set before them, so the order is part
// of the scoring.
//
// Choices made:
// - Melded pongs and kongs are never read as chows: the chows of "all chows" and of the Hong Kong chow
//   patterns are the melded chows plus chows found greedily in the concealed tiles less the pair.
// - The Hong Kong rows that rest on particular sets found in the concealed tiles (the chow rows such as
//   straight, identical chows, old and young, closed five; the concealed-pong rows; four of a kind spread
//   over a pong and a chow) hold only when the hand slots, winning tile included, still split into a pair
//   and sets with those sets taken out (a meld is not in the hand to be taken out). A greedy reading alone
//   can name sets no split holds. A refused row leaves the rows after it checked as usual. The rows and
//   the reason for each are listed in docs/rules.md ("Hong Kong rows read from sets").
// - Three-colour pongs are looked for at every rank, 8s and 9s included.
// - All green holds when every tile of the hand is green, kongs included.
// - Heavenly and earthly ready also score for a seat that declared ready right after its first discard
//   in the first go-round (Seat::earlyReady), since ready can only follow a discard.
// - The Taiwan rows "八仙過海" and "七搶一" and the Hong Kong rows "全么", "全帶" are in the tables but no
//   check sets them; "立直" (Taiwan) and "屁胡" are never set by scoring either.
// - When no kind works as the pair (seven pairs, thirteen orphans), the hand remainder is the hand
//   counts and every condition on the first pair candidate (pairCandidates[0]) is false.
#pragma once

#include <cstdint>

#include "mahjong/core/pattern_tables.h"
#include "mahjong/core/tile.h"

struct Seat;

constexpr int kPatternFlagCount = 100;

// 0 absent; else 1 or a value the point rules read (dealer, winds, flowers). Cleared by every scoring.
extern uint8_t PatternFlags[kPatternFlagCount];

struct ScoreWork {
    int winner;              // seat index
    const Seat *seat;        // the winner's seat
    int seatWind;            // 0 East .. 3 North
    int roundWind;           // the round, 0 East .. 3 North
    bool dealer;             // the winner deals this hand
    int winningKind;         // kind of the winner's slot 16, -1 when that is no playing tile
    bool selfDrawn;          // the winner is the current seat
    KindCounts all;          // hand slots plus every meld
    KindCounts hand;         // the 17 hand slots
    KindCounts withoutKongs; // hand slots, chows and pongs
    Tile pairCandidates[kKinds];
    uint8_t pairCounts[kKinds];
    int pairCount;
    KindCounts handRemainder; // hand counts less the highest pair candidate
    KindCounts setRemainder;  // all counts less their highest working pair (see ScoreHand)
    int setCount;             // pongs and kongs (Taiwan step)
    int waitsAny;             // single-wait test result, -1 until asked
};

// Scores the seat named by the game record's hand result, slot 16 being the winning tile.
void ScoreHand();
// Scores the seat as if it won on the tile now, without tallying statistics; the hand result and the
// seat's slot 16 are put back afterwards. The flags stay for the caller. The trial reads the first
// go-round flag the real scoring of that win reads (ScoreFirstGoRound), and puts play's flag back.
void ScoreTrial(int seat, Tile tile);
// The first go-round flag a win by the seat is scored with, on trial and for real: the seat's own "no
// discard yet". Play's flag only says whether a discard has passed unclaimed, and stays 1 while every
// discard is claimed, so a seat that has discarded would otherwise score a heavenly or earthly win (and
// ready) on trial that the paid result never holds: any complete shape would pass any minimum, and a
// real earthly win that play's flag no longer shows would be refused.
int ScoreFirstGoRound(int seat);
int ScoreFlag(int i);
int ScoreValueTw(int i);
int ScoreValueHk(int i);
// The 8-byte Big5 name ("" beyond the table).
const char *ScoreNameTw(int i);
const char *ScoreNameHk(int i);
int ScoreCountTw();
int ScoreCountHk();
// Points of pattern i under the current rule set.
int ScorePoints(int i);
// The hand's total: ScorePoints over every set flag.
int ScoreTotal();
void ScoreTwPatterns();
void ScoreHkPatterns();

void ScoreSetRecordSwitch(int on);
int ScoreRecordSwitch();
