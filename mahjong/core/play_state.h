// The game record and the four seats: the whole state of the table game. Every rules module reads and
// writes them directly; the game starters fill them before the driver runs. They hold the rules' fields
// only: the table screen's engine handles (sprites, displays, images, music, sounds, memory marks) live
// in the screen's own record (mahjong/table_screen.h), and the save slots store none of them.
#pragma once

#include <cstdint>

#include "mahjong/core/tile.h"

constexpr int kSeats = 4;
constexpr int kHandSlots = 17;
constexpr int kDrawnSlot = 16;
constexpr int kMeldSlots = 5;
constexpr int kFlowerSlots = 8;
constexpr int kRiverSlots = 85;
constexpr int kWallPositions = 144;

enum RuleSet : int32_t { kRuleHongKong = 0, kRuleTaiwan = 1 };

// HandResult values: the hand runs, a seat won it (seat + 1, HandWonBy), the wall ran out, it ended
// otherwise.
constexpr int32_t kHandRunning = 0;
constexpr int32_t kHandWallExhausted = -1;
constexpr int32_t kHandOtherEnd = -2;
// The hand result of a win by `seat`.
constexpr int32_t HandWonBy(int seat) { return seat + 1; }
// The seat that won a hand with this result; -1 while it runs or when it ended without a winner.
constexpr int HandWinner(int32_t handResult) { return handResult >= 1 && handResult <= kSeats ? handResult - 1 : -1; }

// A seat's claim on the current discard. A win beats pong and kong, which beat chow.
enum ClaimKind : int32_t { kClaimNone = 0, kClaimChow = 4, kClaimPong = 5, kClaimKong = 6, kClaimWin = 8 };

// Where the turn stands: the driver's next step. While a network match carries the resolution of the
// claims to every machine the phase is the chosen claim (chow, pong or kong, the ClaimKind values).
enum TurnPhase : int32_t {
    kPhaseResolving = 0,
    kPhaseDraw = 1,
    kPhaseAct = 2,
    kPhaseClaims = 3,
    kPhaseChowChosen = kClaimChow,
    kPhasePongChosen = kClaimPong,
    kPhaseKongChosen = kClaimKong,
    kPhaseWin = 8,
};
// The phase while the served claim `kind` is carried out: its own value (none: still resolving).
constexpr TurnPhase PhaseOfServedClaim(ClaimKind kind) { return static_cast<TurnPhase>(kind); }
static_assert(sizeof(ClaimKind) == 4 && sizeof(TurnPhase) == 4);

// The claim buttons in their row order (the seat's claimButtons flags, the turn controls' row), and the
// claim each one makes on a discard (ready makes none: it is never offered on another seat's discard).
enum ClaimButton : int { kButtonChow = 0, kButtonPong = 1, kButtonKong = 2, kButtonReady = 3, kButtonWin = 4 };
constexpr int kClaimButtons = 5;
constexpr ClaimKind ClaimKindOfButton(int button) {
    return button == kButtonChow   ? kClaimChow
           : button == kButtonPong ? kClaimPong
           : button == kButtonKong ? kClaimKong
           : button == kButtonWin  ? kClaimWin
                                   : kClaimNone;
}

// What a seat did last in the hand (none yet at the hand's start).
enum LastStep : int32_t {
    kStepNone = 0,
    kStepDrew = 1,
    kStepDiscarded = 3,
    kStepChowed = 4,
    kStepPonged = 5,
    kStepKong = 6,
};
static_assert(sizeof(LastStep) == 4);

// The game mode: a single game at one of four venues (modes 0-3, the mode is the venue), the king
// ladder, the story, a network match.
enum GameMode : int32_t { kModeSingleGame = 0, kModeKingLadder = 4, kModeStory = 5, kModeNetwork = 6 };
constexpr int kSingleGameModes = 4;
constexpr bool IsSingleGameMode(int32_t mode) { return mode >= kModeSingleGame && mode < kSingleGameModes; }
// The single game at `venue` (0-3).
constexpr GameMode SingleGameMode(int venue) { return static_cast<GameMode>(kModeSingleGame + venue); }
static_assert(sizeof(GameMode) == 4);

// The network kind of the table: no network match, a LAN match, a match set up in the online lobby.
enum NetKind : uint8_t { kNetNone = 0, kNetLan = 1, kNetOnline = 2 };
static_assert(sizeof(NetKind) == 1);

// Who plays a seat.
enum Controller : uint8_t { kControllerComputer = 0, kControllerHuman = 1 };
static_assert(sizeof(Controller) == 1);

struct PlayState {
    int32_t gameOver;
    int32_t resumeFlag;
    int32_t saveRequested;
    int32_t slotIndex;
    GameMode mode;
    RuleSet ruleSet;
    int32_t basePoints;
    int32_t pointsPerTai;
    int32_t minimumTai;
    int32_t level;
    uint8_t roles[kSeats];
    uint8_t round; // 0 East .. 3 North
    uint8_t dealerPasses;
    uint8_t firstRound;
    uint8_t roundLimit;
    uint8_t roundFirstDealer;
    uint8_t dealer;
    uint8_t continuationCount;
    int32_t handResult;
    int32_t currentSeat;
    TurnPhase turnPhase;
    uint16_t lastDiscard;
    int32_t localSeat;
    int32_t drawPosition;
    int32_t backPosition;
    int32_t tilesLeft;
    int32_t replacementDraw;
    int32_t firstGoRound;
    NetKind netKind;
    int32_t venue;
    int32_t mapNumber;
    int32_t tileBackPalette; // the venue row's palette of the tile backs (chosen from the presentation stream)
    int32_t shownDiscard;    // 1 while a discard lies in the middle of the table (claims pending), else 0
    int32_t roleVariant;
    int32_t hintOption;
    int32_t autoPlayOption;
    int32_t dealPatternHook;
    int32_t tilePickerHook;
    char musicName[64];
    int32_t demoFlag;
};

struct Seat {
    Controller controller;
    int32_t money;
    LastStep lastStep;
    uint8_t chowMask; // 1 discard highest of the run, 2 middle, 4 lowest
    ClaimKind claim;
    uint16_t lastPong;                   // Meld of the latest pong, 0xFFFF none
    uint8_t claimButtons[kClaimButtons]; // lit flags, by ClaimButton
    uint8_t screenSide;
    Tile hand[kHandSlots];
    Meld melds[kMeldSlots];
    Tile flowers[kFlowerSlots];
    uint8_t windNumber;
    int32_t noDiscardYet;
    int32_t afterKong;
    int32_t ready;
    int32_t concealedReady;
    // 1 when the seat declared ready right after its first discard, in the first go-round with no claim
    // made yet: what the heavenly and earthly ready patterns read when the hand is won later.
    int32_t earlyReady;
    uint8_t riverCount;
    Tile river[kRiverSlots];
    uint8_t faceUp;
    uint8_t role;
    int32_t autoReady;
};

// The game record and the seats (one of each for the whole run).
// The records' fields keep their sizes whatever names their values carry.
static_assert(sizeof(PlayState) == 200 && sizeof(Seat) == 292);

extern PlayState g_play;
extern Seat g_seats[kSeats];

// Stores a flower in the first empty of the 8 slots and returns its index; a full list stays as it is
// and 8 is returned.
int FlowerAdd(Tile flowers[kFlowerSlots], Tile tile);

// Whether a seat that declares ready now does so on its first discard of the first go-round (no discard
// has passed unclaimed and nobody has claimed yet). The ready operation stores the answer in earlyReady.
bool IsEarlyReady(int seat);
// The same for a ready the seat would declare with the discard it has still to make (the ready tests
// ask before the discard).
bool IsEarlyReadyWithNextDiscard(int seat);

// True modulo for seat arithmetic (never negative).
constexpr int SeatMod(int s) { return ((s % kSeats) + kSeats) % kSeats; }
