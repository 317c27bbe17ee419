/*
 * Copies the game record and the seats into a byte slot at the slot_offset positions, checks a
 * slot before it is read back, restores it in three parts and formats its list label. A story slot
 * keeps only the mode and seat 0's money. The king and story records are written by their own
 * calls. SaveSlotValidate checks the fields that the restore functions cast or use as indexes. It
 * also checks that the wall counts and the tiles in hands, melds, flowers and rivers add up to the
 * full set, and the restore functions rely on it for those casts.
 */
#include "mahjong/core/save_slot.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "mahjong/core/play_state.h"
#include "mahjong/core/wall.h"
#include "resources/role_count.h"

// Put and Get copy each value's bytes as they lie in memory, so the slot takes the machine's byte
// order; the assertion holds that order to little-endian.
static_assert(std::endian::native == std::endian::little, "save slots are stored little-endian as they lie");

using namespace slot_offset;

namespace {

void Put8(uint8_t *slot, int off, uint8_t v) { slot[off] = v; }
// memcpy works at any offset, aligned or not, where a direct 16- or 32-bit access into the byte
// array might not.
void Put16(uint8_t *slot, int off, uint16_t v) { std::memcpy(slot + off, &v, 2); }
void Put32(uint8_t *slot, int off, int32_t v) { std::memcpy(slot + off, &v, 4); }
uint8_t Get8(const uint8_t *slot, int off) { return slot[off]; }
uint16_t Get16(const uint8_t *slot, int off) {
    uint16_t v;
    std::memcpy(&v, slot + off, 2);
    return v;
}
int32_t Get32(const uint8_t *slot, int off) {
    int32_t v;
    std::memcpy(&v, slot + off, 4);
    return v;
}

constexpr int kStoredFlowers = 8;
// Flower slots 0-4 must hold a flower or no tile. Slots 5-7 holding anything else are skipped by
// the check and read back as empty.
constexpr int kFlowersAlwaysRead = 5;

// The wall's suit entries of a fresh wall (kinds, copies), the same under both rule sets.
constexpr uint8_t kWallKinds[kSuits] = {9, 9, 9, 7, 8};
constexpr uint8_t kSuitCopies[kSuits] = {4, 4, 4, 4, 1};

struct RuleShape {
    int wallSize;
    int handTiles; // tiles of a hand between turns, melds counted as three
    int suitsInPlay;
};
// Indexed by the rule set (Hong Kong 0, Taiwan 1). (9+9+9+7) kinds times 4 copies gives Hong
// Kong's 136 tiles over four suits, and the fifth suit's 8 single tiles bring Taiwan to 144.
constexpr RuleShape kShapes[2] = {{136, 13, 4}, {144, 16, 5}};

bool ValidMeld(Meld m) {
    if (m == kNoMeld) return true;
    const Tile t = MeldTile(m);
    if (!IsPlayingTile(t)) return false;
    const int kind = MeldKind(m), pos = MeldPosition(m);
    if (kind > kMeldConcealedKong) return false;
    // A chow starts at rank 6 at most so that its three ranks stay within 0-8, and only a chow may
    // have a position other than 0, up to 2.
    if (kind == kMeldChow) return TileSuit(t) < kSuitHonours && TileRank(t) <= 6 && pos <= 2;
    return pos == 0;
}

bool Flag(int32_t v) { return v == 0 || v == 1; }
bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

} // namespace

GameMode SaveSlotMode(const uint8_t *slot) { return static_cast<GameMode>(Get32(slot, kMode)); }
bool SaveSlotUsed(const uint8_t *slot) { return Get8(slot, kUsed) == 1; }
uint32_t SaveSlotTime(const uint8_t *slot) { return static_cast<uint32_t>(Get32(slot, kTime)); }

// Writes the used mark and the time first, then the mode. A story slot stops after seat 0's money,
// and the rest of it is left as it was.
void SaveSlotStoreGame(uint8_t *slot, uint32_t now) {
    const PlayState &p = g_play;
    Put8(slot, kUsed, 1);
    Put32(slot, kTime, static_cast<int32_t>(now));
    Put32(slot, kMode, p.mode);
    if (p.mode == kModeStory) {
        Put32(slot, kMoney, g_seats[0].money);
        return;
    }
    Put32(slot, kRuleSet, p.ruleSet);
    Put32(slot, kBasePoints, p.basePoints);
    Put32(slot, kPointsPerTai, p.pointsPerTai);
    Put32(slot, kMinimumTai, p.minimumTai);
    Put32(slot, kLevel, p.level);
    for (int i = 0; i < kSeats; ++i)
        Put8(slot, kRoles + i, p.roles[i]);
    Put8(slot, kRound, p.round);
    Put8(slot, kDealerPasses, p.dealerPasses);
    Put8(slot, kRoundFirstDealer, p.roundFirstDealer);
    Put8(slot, kDealer, p.dealer);
    Put8(slot, kContinuation, p.continuationCount);
    Put32(slot, kCurrentSeat, p.currentSeat);
    Put32(slot, kTurnPhase, p.turnPhase);
    Put16(slot, kLastDiscard, p.lastDiscard);
    Put32(slot, kLocalSeat, p.localSeat);
    Put32(slot, kDrawPosition, p.drawPosition);
    Put32(slot, kBackPosition, p.backPosition);
    Put32(slot, kTilesLeft, p.tilesLeft);
    Put32(slot, kReplacementDraw, p.replacementDraw);
    Put32(slot, kVenue, p.venue);
    Put32(slot, kRoleVariant, p.roleVariant);
    // Each suit entry is 11 raw bytes: the kinds, the copies and nine counts, as SaveSlotValidate
    // reads them.
    for (int s = 0; s < kSuits; ++s)
        std::memcpy(slot + kSuitCounts + 11 * s, &WallGetSuit(s), 11);
    // earlyReady goes into one byte with bit i for seat i: if seats 0 and 2 were early, the byte
    // is 5.
    uint8_t early = 0;
    for (int i = 0; i < kSeats; ++i) {
        const Seat &st = g_seats[i];
        if (st.earlyReady == 1) early = static_cast<uint8_t>(early | 1u << i);
        Put8(slot, kControllers + i, st.controller);
        Put32(slot, kMoney + 4 * i, st.money);
        Put32(slot, kLastStep + 4 * i, st.lastStep);
        Put16(slot, kLastPong + 2 * i, st.lastPong);
        Put8(slot, kScreenSide + i, st.screenSide);
        // The per-seat strides are the arrays' sizes in bytes: 34 for 17 hand tiles, 10 for 5
        // melds, 16 for 8 flowers and 170 for 85 river tiles.
        for (int h = 0; h < kHandSlots; ++h)
            Put16(slot, kHands + 34 * i + 2 * h, st.hand[h]);
        for (int m = 0; m < kMeldSlots; ++m)
            Put16(slot, kMelds + 10 * i + 2 * m, st.melds[m]);
        for (int f = 0; f < kStoredFlowers; ++f)
            Put16(slot, kFlowers + 16 * i + 2 * f, st.flowers[f]);
        Put8(slot, kWinds + i, st.windNumber);
        Put32(slot, kNoDiscardYet + 4 * i, st.noDiscardYet);
        Put32(slot, kAfterKong + 4 * i, st.afterKong);
        Put32(slot, kReady + 4 * i, st.ready);
        Put32(slot, kConcealedReady + 4 * i, st.concealedReady);
        Put8(slot, kRiverCounts + i, st.riverCount);
        for (int r = 0; r < kRiverSlots; ++r)
            Put16(slot, kRivers + 170 * i + 2 * r, st.river[r]);
        Put8(slot, kFaceUp + i, st.faceUp);
    }
    Put8(slot, kEarlyReady, early);
}

void SaveSlotStoreKing(uint8_t *slot, const uint8_t roles[6][4], int32_t stage, int32_t runTotal) {
    for (int s = 0; s < 6; ++s)
        for (int i = 0; i < 4; ++i)
            Put8(slot, kKingRoles + 4 * s + i, roles[s][i]);
    Put32(slot, kKingStage, stage);
    Put32(slot, kKingTotal, runTotal);
}

void SaveSlotStoreStory(uint8_t *slot, int32_t lap, int32_t square, int32_t rollFlag) {
    Put32(slot, kStoryLap, lap);
    Put32(slot, kStorySquare, square);
    Put32(slot, kStoryRoll, rollFlag);
}

// Returns nullptr when the slot may be restored, else a short reason. A story slot needs only the
// used mark, and network slots (mode 6) fall outside the mode range.
const char *SaveSlotValidate(const uint8_t *slot) {
    if (!SaveSlotUsed(slot)) return "the slot holds no game";
    const int32_t mode = Get32(slot, kMode);
    if (mode == kModeStory) return nullptr;
    if (!InRange(mode, 0, kModeKingLadder)) return "unknown game mode";
    const int32_t rule = Get32(slot, kRuleSet);
    if (rule != kRuleHongKong && rule != kRuleTaiwan) return "unknown rule set";
    // The rule set is checked before this line because it picks the kShapes row.
    const RuleShape &shape = kShapes[rule];
    if (!InRange(Get32(slot, kBasePoints), 0, 1000000) || !InRange(Get32(slot, kPointsPerTai), 1, 1000000) ||
        !InRange(Get32(slot, kMinimumTai), 0, 100))
        return "stakes out of range";
    if (!InRange(Get32(slot, kLevel), 0, 9)) return "level out of range";
    for (int i = 0; i < kSeats; ++i)
        if (Get8(slot, kRoles + i) >= roles::kRoleCount) return "role out of range";
    if (Get8(slot, kRound) > 3 || Get8(slot, kDealerPasses) > 3 || Get8(slot, kRoundFirstDealer) > 3 ||
        Get8(slot, kDealer) > 3 || Get8(slot, kContinuation) > 10)
        return "round fields out of range";
    const int32_t current = Get32(slot, kCurrentSeat);
    const int32_t phase = Get32(slot, kTurnPhase);
    if (!InRange(current, 0, 3) || !InRange(Get32(slot, kLocalSeat), 0, 3)) return "seat out of range";
    // Only the draw and act phases are accepted, so no claim on a discard can be pending in a
    // restored hand.
    if (phase != kPhaseDraw && phase != kPhaseAct) return "turn phase cannot be continued";
    const Tile lastDiscard = Get16(slot, kLastDiscard);
    if (lastDiscard != kNoTile && !IsPlayingTile(lastDiscard)) return "last discard is no tile";
    if (!InRange(Get32(slot, kDrawPosition), 0, shape.wallSize - 1) ||
        !InRange(Get32(slot, kBackPosition), 0, shape.wallSize - 1))
        return "wall position out of range";
    if (!Flag(Get32(slot, kReplacementDraw))) return "replacement flag out of range";
    if (!InRange(Get32(slot, kVenue), 0, 13) || !InRange(Get32(slot, kRoleVariant), 0, 2)) return "venue out of range";

    // The wall and every tile on the table must add up to the full set, kind by kind.
    int copies[kSuits][9] = {};
    int inPlay = 0;
    for (int s = 0; s < kSuits; ++s) {
        const uint8_t *e = slot + kSuitCounts + 11 * s;
        if (e[0] != kWallKinds[s] || e[1] != kSuitCopies[s]) return "wall counts damaged";
        for (int r = 0; r < 9; ++r) {
            // Ranks past the suit's kinds must count 0; the others may count at most the suit's
            // copies.
            if (r >= e[0] ? e[2 + r] != 0 : e[2 + r] > e[1]) return "wall counts damaged";
            copies[s][r] = e[2 + r];
            // tilesLeft is bounded only by the suits in play, so Hong Kong leaves out the fifth
            // suit.
            if (s < shape.suitsInPlay) inPlay += e[2 + r];
        }
    }
    const int32_t tilesLeft = Get32(slot, kTilesLeft);
    if (!InRange(tilesLeft, 0, inPlay)) return "tiles left exceed the wall";
    // count tallies a tile by suit and rank; any other value is left out of the tally.
    auto count = [&copies](Tile t, int n) {
        if (IsPlayingTile(t) || IsFlowerTile(t)) copies[TileSuit(t)][TileRank(t)] += n;
    };
    for (int i = 0; i < kSeats; ++i) {
        if (Get8(slot, kControllers + i) > 1 || Get8(slot, kScreenSide + i) > 3 || Get8(slot, kWinds + i) > 3 ||
            Get8(slot, kFaceUp + i) > 2)
            return "seat fields out of range";
        const int32_t step = Get32(slot, kLastStep + 4 * i);
        // LastStep has no value 2.
        if (!InRange(step, kStepNone, kStepKong) || step == 2) return "last step out of range";
        if (!Flag(Get32(slot, kNoDiscardYet + 4 * i)) || !Flag(Get32(slot, kAfterKong + 4 * i)) ||
            !Flag(Get32(slot, kReady + 4 * i)) || !Flag(Get32(slot, kConcealedReady + 4 * i)))
            return "seat flags out of range";
        const Meld lastPong = Get16(slot, kLastPong + 2 * i);
        if (lastPong != kNoMeld && (!ValidMeld(lastPong) || MeldKind(lastPong) != kMeldPong))
            return "last pong damaged";
        int handTiles = 0;
        for (int h = 0; h < kHandSlots; ++h) {
            const Tile t = Get16(slot, kHands + 34 * i + 2 * h);
            if (t == kNoTile) continue;
            if (!IsPlayingTile(t)) return "hand holds no tile";
            count(t, 1);
            ++handTiles;
        }
        bool ended = false;
        for (int m = 0; m < kMeldSlots; ++m) {
            const Meld meld = Get16(slot, kMelds + 10 * i + 2 * m);
            if (meld == kNoMeld) {
                ended = true;
                continue;
            }
            // Melds must be packed at the front, so a meld after an empty slot counts as damage.
            if (ended || !ValidMeld(meld)) return "meld damaged";
            const Tile t = MeldTile(meld);
            if (MeldKind(meld) == kMeldChow) {
                for (int r = 0; r < 3; ++r)
                    count(static_cast<Tile>(t + r), 1);
            } else {
                count(t, MeldKind(meld) == kMeldPong ? 3 : 4);
            }
            // A meld counts as three hand tiles even when it is a kong, to match
            // RuleShape.handTiles.
            handTiles += 3;
        }
        const bool acting = i == current && phase == kPhaseAct;
        // Example: a Taiwan seat acting with two melds needs 6 + 11 = 17, and a waiting Hong Kong
        // seat with no meld needs 13 loose tiles.
        if (handTiles != shape.handTiles + (acting ? 1 : 0)) return "hand size does not fit its melds";
        if (acting && Get16(slot, kHands + 34 * i + 2 * kDrawnSlot) == kNoTile) return "acting hand has no tile 16";
        for (int f = 0; f < kStoredFlowers; ++f) {
            const Tile t = Get16(slot, kFlowers + 16 * i + 2 * f);
            if (t == kNoTile) continue;
            if (!IsFlowerTile(t)) {
                if (f < kFlowersAlwaysRead) return "flower slot holds no flower";
                continue; // older files left the last three slots unwritten
            }
            count(t, 1);
        }
        const int rivers = Get8(slot, kRiverCounts + i);
        if (rivers > kRiverSlots) return "river too long";
        for (int r = 0; r < rivers; ++r) {
            const Tile t = Get16(slot, kRivers + 170 * i + 2 * r);
            if (!IsPlayingTile(t)) return "river holds no tile";
            count(t, 1);
        }
    }
    // Every kind of every suit, in play or not, must reach exactly its copies: 4 for the first
    // four suits and 1 for the fifth.
    for (int s = 0; s < kSuits; ++s)
        for (int r = 0; r < kWallKinds[s]; ++r)
            if (copies[s][r] != kSuitCopies[s]) return "tiles on the table and in the wall do not add up";
    return nullptr;
}

// Reads the settings, the seats' identities and their money. It casts without checks, so
// SaveSlotValidate must have accepted the slot first. firstRound takes the stored round, and
// roundLimit is set to 4.
void SaveSlotRestoreGame(const uint8_t *slot) {
    PlayState &p = g_play;
    p.roleVariant = Get32(slot, kRoleVariant);
    p.level = Get32(slot, kLevel);
    p.venue = Get32(slot, kVenue);
    p.ruleSet = static_cast<RuleSet>(Get32(slot, kRuleSet)); // checked by SaveSlotValidate
    p.basePoints = Get32(slot, kBasePoints);
    p.pointsPerTai = Get32(slot, kPointsPerTai);
    p.minimumTai = Get32(slot, kMinimumTai);
    p.firstRound = Get8(slot, kRound);
    p.roundLimit = 4;
    for (int i = 0; i < kSeats; ++i) {
        p.roles[i] = Get8(slot, kRoles + i);
        Seat &st = g_seats[i];
        st.role = p.roles[i];
        st.controller = static_cast<Controller>(Get8(slot, kControllers + i)); // checked by SaveSlotValidate
        st.screenSide = Get8(slot, kScreenSide + i);
        st.money = Get32(slot, kMoney + 4 * i);
    }
    p.localSeat = Get32(slot, kLocalSeat);
    p.roundFirstDealer = Get8(slot, kRoundFirstDealer);
    p.continuationCount = Get8(slot, kContinuation);
    p.dealer = Get8(slot, kDealer);
}

void SaveSlotRestoreRound(const uint8_t *slot) { g_play.dealerPasses = Get8(slot, kDealerPasses); }

void SaveSlotRestoreHand(const uint8_t *slot) {
    PlayState &p = g_play;
    p.drawPosition = Get32(slot, kDrawPosition);
    p.backPosition = Get32(slot, kBackPosition);
    p.tilesLeft = Get32(slot, kTilesLeft);
    for (int s = 0; s < kSuits; ++s)
        std::memcpy(&WallGetSuit(s), slot + kSuitCounts + 11 * s, 11);
    for (int i = 0; i < kSeats; ++i) {
        Seat &st = g_seats[i];
        st.lastStep = static_cast<LastStep>(Get32(slot, kLastStep + 4 * i)); // checked by SaveSlotValidate
        st.lastPong = Get16(slot, kLastPong + 2 * i);
        for (int h = 0; h < kHandSlots; ++h)
            st.hand[h] = Get16(slot, kHands + 34 * i + 2 * h);
        for (int m = 0; m < kMeldSlots; ++m)
            st.melds[m] = Get16(slot, kMelds + 10 * i + 2 * m);
        for (int f = 0; f < kStoredFlowers; ++f) {
            const Tile t = Get16(slot, kFlowers + 16 * i + 2 * f);
            // Slots 5-7 that hold no flower become kNoTile; these are the same slots the check
            // skips.
            st.flowers[f] = f < kFlowersAlwaysRead || IsFlowerTile(t) ? t : kNoTile;
        }
        st.windNumber = Get8(slot, kWinds + i);
        st.noDiscardYet = Get32(slot, kNoDiscardYet + 4 * i);
        st.afterKong = Get32(slot, kAfterKong + 4 * i);
        st.ready = Get32(slot, kReady + 4 * i);
        const uint8_t early = Get8(slot, kEarlyReady);
        // A byte of 0x10 or more is ignored as a whole, and a bit counts only for a seat whose
        // ready is 1.
        st.earlyReady = early < 0x10 && (early >> i & 1) != 0 && st.ready == 1 ? 1 : 0;
        st.concealedReady = Get32(slot, kConcealedReady + 4 * i);
        st.riverCount = Get8(slot, kRiverCounts + i);
        // All 85 river slots are read back, including those past riverCount.
        for (int r = 0; r < kRiverSlots; ++r)
            st.river[r] = Get16(slot, kRivers + 170 * i + 2 * r);
        st.faceUp = Get8(slot, kFaceUp + i);
    }
    p.currentSeat = Get32(slot, kCurrentSeat);
    p.turnPhase = static_cast<TurnPhase>(Get32(slot, kTurnPhase)); // checked by SaveSlotValidate
    p.lastDiscard = Get16(slot, kLastDiscard);
    p.replacementDraw = Get32(slot, kReplacementDraw);
    // The first go-round lasts until a discard passes unclaimed into a river; the slot does not store the
    // flag, and the rivers say it.
    p.firstGoRound = 1;
    for (const Seat &st : g_seats)
        if (st.riverCount != 0) p.firstGoRound = 0;
    // Draw and act are the only phases validation accepts, and neither leaves a discard in the
    // middle of the table.
    p.shownDiscard = 0;
}

// Writes the month, an 'a', the day, `gap` blanks and a letter for the mode: March 7 with gap 2 in
// mode 4 gives 03a07, two blanks, then f. A gap of up to 9 fits the 16 bytes with the NUL. The
// result tells whether the time could be converted; when it could not, month and day are written
// as 00.
bool SaveSlotLabelFormat(const uint8_t *slot, int gap, char text[16]) {
    // The saving time is unsigned seconds: past 2038 it stays a date.
    const std::time_t when = static_cast<std::time_t>(SaveSlotTime(slot));
    std::tm local{};
    // tzset picks up the current time zone before localtime_r converts the time.
    tzset();
    const bool dated = localtime_r(&when, &local) != nullptr;
    const int month = dated ? local.tm_mon + 1 : 0, day = dated ? local.tm_mday : 0;
    const int32_t mode = SaveSlotMode(slot);
    // Modes 0-23 map to the letters from b onward; any other mode gets a blank.
    const char mark = mode >= 0 && mode < 24 ? static_cast<char>('b' + mode) : ' ';
    std::snprintf(text, 16, "%02da%02d%*s%c", month % 100, day % 100, gap, "", mark);
    return dated;
}
