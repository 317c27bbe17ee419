// The computer player: a computer seat's decisions after its own draw (win, kong, which tile to
// discard, ready) and on another seat's discard (win, pong, kong, chow or pass). It sees only its own
// hand and melds and counts what it has not seen (rivers and every exposed meld); it draws no random
// numbers, so a position always gets the same answer. It is every seat's default decider: its choices
// are carried out by the turn code through the hand operations, exactly as a human's are.
//
// How a discard is chosen: each suit's counts are split into elements (sets, partial sets, pairs,
// singles) by a pruned depth-first search; every complete split is valued twice (once with its sole
// pair as the eyes, once plainly) and the best of each kept; the suits' best splits form one list of
// elements, whose tiles become candidates carrying the element's value plus keep bonuses for the hand
// the seat is building (flushes, honours, concealed pongs; seven pairs, thirteen orphans and nine gates
// under the Hong Kong rules). The cheapest candidate goes, preferring among equals the one that leaves
// the most waiting kinds.
//
// Choices made:
// - A self-drawn win is declared only right after a draw (the seat's last step is a draw): after a pong
//   or chow slot 16 holds a tile of the hand, not a drawn one.
// - A single's value starts at 1, and the singles' valuation adds to it (a dragon 1; a suit tile its
//   rank's worth and the suit's other tiles held, more when they run up to it).
// - The dragon and wind bonuses count the seat's pongs and kongs of dragons and of winds as melds.
// - There is no all-pongs preference: as measured it would never apply.
// - Unseen counts are whole numbers kept within 0-4, so no accounting slip can index past a table.
// - Ready is decided on the hand as it is after the discard, worked out locally (in a network match the
//   discard itself waits for its echo).
#pragma once

#include <cstdint>

#include "mahjong/core/seat_decider.h"
#include "mahjong/core/tile.h"

// Element types of a suit's split, lowest to highest.
enum AiElementType : uint8_t {
    kElemSingle = 0,
    kElemPair = 1,
    kElemGapped = 2,   // kinds k and k + 2
    kElemTwoSided = 3, // kinds k and k + 1
    kElemChow = 4,
    kElemPong = 5,
    kElemEnd = 255,
};

struct AiElement {
    uint8_t kind;
    uint8_t type;
    uint16_t value;
};

constexpr int kAiListSize = 17;

struct AiCandidate {
    uint8_t kind;
    uint16_t value;
};

// The work area, rebuilt for every decision.
struct AiWorkArea {
    int seat;
    Tile hand[17];
    Meld melds[5];
    KindCounts own;                      // the 17 hand slots
    int8_t unseen[34];                   // 0-4
    AiElement eyes[4][kAiListSize + 1];  // per suit: best split with its sole pair valued as the eyes
    AiElement plain[4][kAiListSize + 1]; // per suit: best split valued plainly
    int eyesTotal[4], plainTotal[4], eyesGain[4];
    AiElement finalList[kAiListSize + 1];
    int finalCount;
    AiCandidate candidates[kAiListSize];
    int candidateCount;
    uint16_t keepBonus[34][4];
    bool pureSuitOff;
};

const AiWorkArea &AiWork();

// Decisions. The Decide functions choose and change no tile (they keep the computer player's working
// fields of the seat: the after-kong flag, the claim buttons, the chow mask); AiTurn and AiClaim choose
// and carry the choice out (TurnChoiceApply, ClaimChoiceApply).
TurnChoice AiTurnDecide(int seat);
ClaimChoice AiClaimDecide(int seat, int discarder, Tile tile);
void AiTurn(int seat);
void AiClaim(int seat, int discarder, Tile tile);

// The steps, in the order AiTurn runs them.
void AiCopyHand(int seat);
void AiPrepare(int seat);
void AiSearchSuits(const KindCounts &counts, int suit);
void AiRankCandidates();
void AiAnalyseHand();
void AiListMelds();
void AiApplyMelds();
int AiPickDiscard();
// 1 and the tile at the head of HandTileList when the seat should declare a kong.
int AiKongChoice(int seat);
// 0 none, 1 pong, 2-4 chow with the tile highest, middle, lowest, 5 kong.
int AiClaimChoice(int seat, Tile tile);
int AiClaimWorth(int seat, int choice, Tile tile);
// Sets taken from counts: pongs first, then chows greedily.
int AiSetCount(KindCounts counts);

// The seat the luck assist favours in this hand (4 none): it claims only wins.
void AiSetFavouredSeat(int seat);
int AiFavouredSeat();
