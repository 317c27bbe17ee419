#include "mahjong/core/game_driver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "mahjong/core/arranged_deal.h"
#include "mahjong/core/computer_player.h"
#include "mahjong/core/hand_ops.h"
#include "mahjong/core/match_link.h"
#include "mahjong/core/payments.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/random.h"
#include "mahjong/core/save_slot.h"
#include "mahjong/core/scoring.h"
#include "mahjong/core/table_start.h"
#include "mahjong/core/turn.h"
#include "mahjong/core/venue.h"
#include "mahjong/core/wall.h"

namespace {

// Screen side of the breaking seat -> wall side the wall breaks at.
constexpr int kDiceBreak[4] = {0, 3, 2, 1};

const uint8_t *s_resumeSlot = nullptr;
int s_storyPattern = 0;

bool Resuming() { return g_play.resumeFlag != 0 && s_resumeSlot != nullptr; }

// The hidden test hooks reach only the game they were armed in: one typed outside play, or armed in a
// game's last hand and never used, must not open a test screen in the next game.
void TestHooksDisarm() { g_play.dealPatternHook = g_play.tilePickerHook = 0; }

void SetMusic(const char *name) { std::snprintf(g_play.musicName, sizeof g_play.musicName, "%s", name); }

int WallSize() { return WallGetRule().wallSize; }

// Takes one tile's stack off the front of the wall (the deal and the flower replacement).
void TakeFront() {
    View().WallStackRemoved(g_play.drawPosition);
    g_play.drawPosition = (g_play.drawPosition + 1) % WallSize();
    g_play.tilesLeft -= 1;
}

void PickPalette() {
    const VenueRow &row = VenueGet(g_play.venue);
    g_play.tileBackPalette = IsNetworkMatch() ? row.palettes[0] : row.palettes[Random2() % 4];
}

// Match actions of the hand start: the dice, then each seat's hand after the deal (4 + seat) and after
// the flower replacement (8 + seat); the sync points carry the same numbers.
constexpr int kNetActionDice = 3;
constexpr int kNetActionDealtHand = 4;
constexpr int kNetActionFlowerHand = 8;
static_assert(kNetActionDice == kSyncDice && kNetActionDealtHand == kSyncDealtHand &&
              kNetActionFlowerHand == kSyncFlowerHand);

// The hands that count are the ones dealt on the machine in seat 0: it sends each seat's, and every
// machine takes what arrives. A received tile that is not a tile of the game leaves the slot empty.
void ExchangeHands(int firstAction) {
    for (int s = 0; s < kSeats && View().InPlay(); ++s) {
        if (g_play.localSeat == 0) Link().NetSendHand(firstAction + s, s, g_seats[s].hand);
        Link().NetSync(firstAction + s);
        Tile hand[kHandSlots];
        if (!Link().NetReceivedHand(s, hand)) continue;
        for (int i = 0; i < kHandSlots; ++i)
            g_seats[s].hand[i] = IsPlayingTile(hand[i]) || IsFlowerTile(hand[i]) ? hand[i] : kNoTile;
    }
}

// Every machine's wall: the full set less every dealt tile and every flower of the four seats.
void RecountWall() {
    WallRefill();
    auto takeOne = [](Tile t) {
        if (!IsPlayingTile(t) && !IsFlowerTile(t)) return;
        uint8_t &left = WallGetSuit(TileSuit(t)).remaining[TileRank(t)];
        if (left > 0) --left;
    };
    for (const Seat &st : g_seats) {
        for (Tile t : st.hand)
            takeOne(t);
        for (Tile t : st.flowers)
            takeOne(t);
    }
}

void NewHandStart() {
    const RuleConstants &rule = WallGetRule();
    View().HandOpening(false);
    g_play.tilesLeft = WallSize() - (g_play.ruleSet == kRuleTaiwan ? 16 : 14);

    int faces[4] = {0, 0, 0, 0};
    int sum = 0;
    for (int i = 0; i < rule.dice && i < 4; ++i) {
        faces[i] = Random() % 6 + 1;
        sum += faces[i];
    }
    if (IsNetworkMatch() && View().InPlay()) {
        if (g_play.localSeat == 0) Link().NetSendAction(kNetActionDice, faces[0], faces[1], faces[2]);
        Link().NetSync(kSyncDice);
        int received[4] = {0, 0, 0, 0};
        if (Link().NetReceivedDice(received, rule.dice)) {
            sum = 0;
            for (int i = 0; i < rule.dice && i < 4; ++i) {
                faces[i] = received[i] >= 1 && received[i] <= 6 ? received[i] : 1;
                sum += faces[i];
            }
        }
    }
    View().DiceShown(faces, rule.dice, sum);
    if (!IsNetworkMatch()) View().Wait(30);

    const int breaking = SeatMod(g_play.dealer + sum - 1);
    for (int s = 0; s < kSeats; ++s)
        g_seats[s].windNumber = static_cast<uint8_t>(SeatMod(s - breaking));
    const int wallSide = kDiceBreak[SeatMod(breaking - g_play.localSeat)];
    g_play.drawPosition = g_play.backPosition = (wallSide * rule.tilesPerSide + 2 * sum) % WallSize();
    WallBackMark();

    if (g_play.mode == kModeStory) {
        WallDealPreset(0, s_storyPattern);
        AiSetFavouredSeat(4);
    } else {
        // Only the seat the luck assist chose is favoured: a hand the pattern menu dealt favours no one.
        WallDeal();
        AiSetFavouredSeat(LuckAssistActive() != 0 ? LuckAssistSeat() : 4);
    }
    if (IsNetworkMatch()) ExchangeHands(kNetActionDealtHand);

    for (int i = 0; i < kSeats * rule.tilesDealt; ++i)
        TakeFront();
    View().DealShown();
    for (int s = 0; s < kSeats; ++s) {
        g_seats[s].faceUp = 2;
        View().HandChanged(s);
    }
    View().Wait(15);
    for (int s = 0; s < kSeats; ++s) {
        HandSort(g_seats[s].hand, g_seats[s].flowers);
        g_seats[s].faceUp = 0;
        View().HandChanged(s);
    }

    if (g_play.ruleSet == kRuleTaiwan) {
        // The view is told when the replacement starts and ends in every game; only the pacing between
        // is left out in a network match, where every copy waits for the hands of the machine in seat 0.
        View().FlowerReplacementStart();
        if (!IsNetworkMatch()) View().Wait(15);
        const int replaced = WallReplaceFlowers();
        if (IsNetworkMatch()) ExchangeHands(kNetActionFlowerHand);
        for (int i = 0; i < replaced; ++i)
            TakeFront();
        if (!IsNetworkMatch()) View().Wait(15);
        for (int s = 0; s < kSeats; ++s) {
            HandSort(g_seats[s].hand, g_seats[s].flowers);
            View().HandChanged(s);
        }
        View().FlowerReplacementEnd();
    }

    if (IsNetworkMatch()) RecountWall();

    g_play.handResult = kHandRunning;
    g_play.currentSeat = g_play.dealer;
    g_play.turnPhase = kPhaseDraw;
    g_play.replacementDraw = 0;
    g_play.firstGoRound = 1;
    g_play.shownDiscard = 0;
    g_play.lastDiscard = kNoTile;
    View().HandOpened();
}

void ResumedHandStart() {
    View().HandOpening(true);
    SaveSlotRestoreHand(s_resumeSlot);
    for (int p = g_play.backPosition; p != g_play.drawPosition; p = (p + 1) % WallSize())
        View().WallStackRemoved(p);
    for (int s = 0; s < kSeats; ++s) {
        const Seat &st = g_seats[s];
        if (st.ready) View().ReadyShown(s, false);
        if (st.concealedReady) View().ReadyShown(s, true);
        for (int r = 0; r < st.riverCount; ++r)
            View().RiverAdded(s, r, false);
        View().HandChanged(s);
    }
    const Seat &local = g_seats[SeatMod(g_play.localSeat)];
    if (local.ready && local.concealedReady) View().ReadyTune(true);
    g_play.handResult = kHandRunning;
    AiSetFavouredSeat(4);
    WallBackMark();
    g_play.resumeFlag = 0;
    s_resumeSlot = nullptr;
    View().HandOpened();
}

GameEndHook s_gameEndHook = nullptr;

// A single game's or the demo's table from the settings (the demo takes only the stakes).
TableDescription SingleGameTable(const TableSetup &setup, int mode, TableKind kind) {
    TableDescription t;
    t.kind = kind;
    t.mode = mode;
    t.ruleSet = static_cast<RuleSet>(setup.ruleSet);
    t.basePoints = setup.basePoints;
    t.pointsPerTai = setup.pointsPerTai;
    t.minimumTai = setup.minimumTai;
    for (int s = 0; s < kSeats; ++s)
        t.roles[s] = setup.roles[s];
    return t;
}

} // namespace

void TableSetupClamp(TableSetup &s) {
    s.ruleSet = s.ruleSet == kRuleHongKong ? kRuleHongKong : kRuleTaiwan;
    s.basePoints = std::clamp(s.basePoints, 500, 5500);
    s.pointsPerTai = std::clamp(s.pointsPerTai, 200, 5200);
    s.minimumTai = std::clamp(s.minimumTai, 0, 10);
    for (uint8_t &r : s.roles)
        r = std::min<uint8_t>(r, 13);
    s.speed = std::clamp(s.speed, 0, 9);
}

void GameSetStoryPattern(int pattern) { s_storyPattern = pattern; }

int GameResumeFrom(const uint8_t *slot) {
    s_resumeSlot = nullptr;
    if (slot == nullptr || SaveSlotValidate(slot) != nullptr || SaveSlotMode(slot) == kModeStory) return 0;
    SaveSlotRestoreGame(slot);
    s_resumeSlot = slot;
    g_play.resumeFlag = 1;
    return 1;
}

int GameStart(const TableSetup &settings, const uint8_t *slot) {
    TableSetup setup = settings;
    TableSetupClamp(setup);
    g_play.netKind = kNetNone;
    s_resumeSlot = nullptr;
    if (!IsSingleGameMode(g_play.mode)) {
        g_play.resumeFlag = 0;
        return 0;
    }
    if (g_play.resumeFlag != 0) {
        if (slot == nullptr || !IsSingleGameMode(SaveSlotMode(slot)) || !GameResumeFrom(slot)) {
            g_play.resumeFlag = 0;
            return 0;
        }
        SetMusic(ModeMusic(g_play.mode));
    } else {
        TableStart(SingleGameTable(setup, g_play.mode, TableKind::kSingleGame));
    }
    TurnSetSpeed(setup.speed);
    return GameRun();
}

int DemoGameStart(const TableSetup &settings, int mode) {
    TableSetup setup = settings;
    TableSetupClamp(setup);
    s_resumeSlot = nullptr;
    g_play.resumeFlag = 0;
    TableStart(SingleGameTable(setup, std::clamp(mode, 0, kSingleGameModes - 1), TableKind::kDemo));
    TurnSetSpeed(setup.speed);
    return GameRun();
}

void HandTurns() {
    while (g_play.handResult == kHandRunning && View().InPlay()) {
        switch (g_play.turnPhase) {
        case kPhaseDraw:
            TurnDraw();
            // A draw that ended the hand (the wall ran out, the last tile went to a replacement) leaves
            // nothing to resume: the save waits for the next hand's first draw.
            if (g_play.saveRequested != 0 && g_play.handResult == kHandRunning) {
                View().SaveGame();
                g_play.saveRequested = 0;
            }
            break;
        case kPhaseAct:
            TurnAct();
            break;
        case kPhaseClaims:
            TurnClaims();
            break;
        default:
            // In a network match the match client is changing the phase; alone, nothing would.
            if (!IsNetworkMatch()) g_play.handResult = kHandOtherEnd;
            break;
        }
    }
}

int GameRun() {
    PlayInit();
    for (int round = g_play.firstRound; round < g_play.roundLimit && View().InPlay() && g_play.gameOver == 0; ++round) {
        g_play.round = static_cast<uint8_t>(round);
        RoundStart();
        do {
            HandStart();
            HandTurns();
            HandEnd();
        } while ((g_play.dealer != g_play.roundFirstDealer || g_play.continuationCount > 0) && View().InPlay() &&
                 g_play.gameOver == 0);
    }
    PlayFree();
    const bool ended = View().InPlay();
    const GameRanking ranking = ResultRanking();
    if (ended && g_play.mode != kModeKingLadder && g_play.mode != kModeStory && g_play.demoFlag == 0)
        View().ResultShow(ranking);
    TestHooksDisarm(); // a sequence typed over the result ends with the game too
    if (s_gameEndHook != nullptr) s_gameEndHook(ranking);
    return ended ? 1 : 0;
}

void PlayInit() {
    g_play.gameOver = 0;
    g_play.hintOption = 0;
    g_play.autoPlayOption = 0;
    g_play.shownDiscard = 0;
    g_play.mapNumber = VenueGet(g_play.venue).map;
    PickPalette();
    WallSetRule(g_play.ruleSet);
    TestHooksDisarm();
    View().SessionOpen();
    SeatsSetup();
    if (IsNetworkMatch()) Link().NetSync(kSyncGameStart);
}

void PlayFree() {
    View().SessionClose();
    TestHooksDisarm();
}

void SeatsSetup() {
    for (Seat &s : g_seats)
        s.windNumber = 0;
}

void RoundStart() {
    if (Resuming())
        SaveSlotRestoreRound(s_resumeSlot);
    else
        g_play.dealerPasses = 0;
}

void HandStart() {
    if (!IsNetworkMatch()) PickPalette();
    WallReset();
    HandReset();
    if (Resuming())
        ResumedHandStart();
    else
        NewHandStart();
}

HandPayment HandPaymentsCompute() {
    const int winner = HandWinner(g_play.handResult);
    if (winner < 0) return HandPayment{};
    const bool taiwan = g_play.ruleSet == kRuleTaiwan;
    const int rows = taiwan ? ScoreCountTw() : ScoreCountHk();
    bool any = false;
    for (int i = 0; i < rows; ++i)
        any |= ScoreFlag(i) != 0;
    PaymentFacts facts;
    facts.ruleSet = g_play.ruleSet;
    facts.winner = winner;
    facts.discarder = winner == g_play.currentSeat ? -1 : SeatMod(g_play.currentSeat);
    facts.dealer = g_play.dealer;
    facts.totalTai = any ? ScoreTotal() : (taiwan ? ScoreValueTw(kTwChickenHand) : ScoreValueHk(kHkChickenHand));
    // The dealer row's own points, and only when that row is flagged.
    facts.dealerRowTai = taiwan && ScoreFlag(kTwDealer) != 0 ? ScorePoints(kTwDealer) : 0;
    facts.basePoints = g_play.basePoints;
    facts.pointsPerTai = g_play.pointsPerTai;
    HandPayment p = PaymentsWork(facts);
    if (winner == 0 && !IsNetworkMatch() && g_play.demoFlag == 0) p.unlockGain = any ? p.totalTai : 1;
    return p;
}

void HandPaymentsApply(const HandPayment &payment) {
    int32_t money[kSeats];
    for (int s = 0; s < kSeats; ++s)
        money[s] = g_seats[s].money;
    PaymentsApply(payment, money);
    for (int s = 0; s < kSeats; ++s)
        g_seats[s].money = money[s];
}

void HandEnd() {
    DiscardMarkRemove();
    const int result = g_play.handResult;
    const int winner = HandWinner(result);
    if (View().InPlay()) {
        if (g_seats[SeatMod(g_play.localSeat)].ready) View().ReadyTune(false);
        if (winner >= 0) {
            View().MenuToggle();
            g_play.firstGoRound = ScoreFirstGoRound(winner);
            ScoreHand();
            const HandPayment payment = HandPaymentsCompute();
            View().HandResultShow(payment);
            HandPaymentsApply(payment);
            View().MenuToggle();
            for (const Seat &s : g_seats)
                if (s.money < 1) g_play.gameOver = 1;
        }
    }
    if (winner >= 0 && winner != g_play.dealer) {
        g_play.dealer = static_cast<uint8_t>(SeatMod(g_play.dealer + 1));
        g_play.continuationCount = 0;
        ++g_play.dealerPasses;
    } else {
        ++g_play.continuationCount;
        if (g_play.continuationCount >= 10) {
            g_play.dealer = static_cast<uint8_t>(SeatMod(g_play.dealer + 1));
            g_play.continuationCount = 0;
            ++g_play.dealerPasses;
        }
    }
    if (IsNetworkMatch()) Link().NetSync(kSyncHandEnd);
    View().HandEnded(result);
}

void GameSetEndHook(GameEndHook hook) { s_gameEndHook = hook; }

GameRanking ResultRanking() {
    GameRanking r;
    for (int s = 0; s < kSeats; ++s) {
        r.seat[s] = s;
        r.money[s] = g_seats[s].money;
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = i + 1; j < kSeats; ++j) {
            if (r.money[j] >= r.money[i]) {
                std::swap(r.money[i], r.money[j]);
                std::swap(r.seat[i], r.seat[j]);
            }
        }
    }
    return r;
}
