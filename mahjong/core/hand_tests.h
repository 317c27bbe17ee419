// Hand tests: the questions every player and the turn driver ask about a hand. Does it win with a tile
// (shape, then enough tai), can it pong, kong or chow a tile, which tiles complete it, which kongs can it
// declare, can it declare ready, and may a seat claim a discard at all.
//
// Soundness rules kept throughout:
// - A kind held more than four times is never a win, and no wait list names a kind the seat already
//   holds four times (hand and own melds together): that would be a fifth copy.
// - Tiles that are not playing kinds (empty slots, flowers, damaged values) never reach a kind count.
// - Each list-making test fills a list of its own and copies it into HandTileList only when it is done,
//   so a nested test (the win test scores on trial, scoring asks for waits) cannot overwrite a list that
//   is still being filled.
// - The win test is told which seat the hand belongs to; it never guesses it from the slot values.
// - The win test scores a win as the result will (ScoreTrial reads the seat's own "no discard yet" as
//   the first go-round). The ready tests look at the hand after the discard that goes with the
//   declaration, so they score its waits as a win on them will be paid: the discard made (no heavenly
//   or earthly win: a seat's first discard would otherwise count one it can no longer make), the seat
//   ready, and heavenly or earthly ready when this declaration is early (IsEarlyReadyWithNextDiscard):
//   a first-discard declaration that only those rows lift to the minimum is offered, since it is paid
//   with them.
#pragma once

#include "mahjong/core/tile.h"

// The shared result list: up to 34 tiles (35 with a discard at its head) ended by kNoTile. Read it right
// after the call that wrote it.
constexpr int kHandTileListSize = 36;
extern Tile HandTileList[kHandTileListSize];

// Kind counts of hand slots (empty and non-playing values skipped).
KindCounts CountHand(const Tile *slots, int n);

int HandDecompose(const KindCounts &counts);
int HandIsWinShape(const KindCounts &counts);
// Seven pairs and thirteen orphans over counts (Hong Kong special hands).
bool IsSevenPairs(const KindCounts &counts);
bool IsThirteenOrphans(const KindCounts &counts);

// hand: slots 0-15 of a hand; seat: whose hand it is (its melds, flowers and wind score the trial).
int HandMinPoints(int seat, const Tile *hand, Tile tile);
int HandCanWin(int seat, const Tile *hand, Tile tile);
int HandCanWinShape(const Tile *hand, Tile tile);
int HandCanPong(const Tile *hand, Tile tile);
int HandCanKong(const Tile *hand, Tile tile);
// hand17: all 17 slots. Bits: 1 tile highest of the run, 2 middle, 4 lowest.
int HandChowOptions(const Tile *hand17, Tile tile);
int HandKongCandidates(int seat);
// 1 and the meld slot (in *slot) when the tile extends one of the seat's pongs.
int HandAddKongCheck(int seat, Tile tile, int *slot = nullptr);

// The shape-only waits of a hand; seat (optional) adds its melds to the held copies.
int HandWaitsAny(const Tile *hand, int seat = -1);
int HandWaits(int seat, const Tile *hand);
int HandWaitsAvailable(int seat, const Tile *hand);
// The waits of the hand a seat keeps once it has discarded (hand: slots 0-15 after the discard), each
// scored as the seat will stand once it has declared ready with that discard: the waits that declaration
// can win on. availableOnly: only kinds with copies left in the wall (as HandWaitsAvailable).
int HandWaitsOnceDiscarded(int seat, const Tile *hand, bool availableOnly = false);
int CountsWaits(const KindCounts &counts);
int HandReadyDiscard(int seat);

int AiDiscardBetween(int claimer, int discarder, Tile tile);
int AiCanClaim(int claimer, int discarder, Tile tile);
int AiMeldsAllType3(int seat);
