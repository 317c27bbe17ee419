/*
 * Checks the byte layout of a save slot and the way it comes back. A fully filled table is stored
 * over a buffer of 0xAA, and every field is read back at its fixed offset. Padding and the
 * mode-specific areas must stay untouched, and a restore followed by a store must give the same
 * bytes. Story and king stores write only their own areas, and older files are read leniently in
 * the flower slots and the early-ready byte. A slot captured from a real game validates and
 * resumes, while slots damaged one field at a time are refused by both SaveSlotValidate and
 * GameStart.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core_support.h"
#include "mahjong/core/game_driver.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/random.h"
#include "mahjong/core/save_slot.h"
#include "mahjong/core/wall.h"
#include "table_check.h"

namespace {

using namespace slot_offset;

// One expected stored field: size is 1, 2 or 4 bytes, read the way Read does, and value is the
// number that must come back.
struct Field {
    const char *name;
    int offset;
    int size;
    int64_t value;
};

// A record with a distinct value in every stored field.
void FillRecord() {
    ClearTable();
    PlayState &p = g_play;
    p.mode = SingleGameMode(2);
    p.ruleSet = kRuleTaiwan;
    p.basePoints = 1500;
    p.pointsPerTai = 700;
    p.minimumTai = 3;
    p.level = 2;
    for (int i = 0; i < 4; ++i)
        p.roles[i] = static_cast<uint8_t>(10 + i);
    p.round = 2;
    p.dealerPasses = 3;
    p.roundFirstDealer = 1;
    p.dealer = 3;
    p.continuationCount = 4;
    p.currentSeat = 2;
    p.turnPhase = kPhaseAct;
    p.lastDiscard = 0x25;
    p.localSeat = 1;
    p.drawPosition = 77;
    p.backPosition = 40;
    p.tilesLeft = 31;
    p.replacementDraw = 1;
    p.venue = 9;
    p.roleVariant = 2;
    WallSetRule(kRuleTaiwan);
    WallReset();
    // Leaving 2 of rank 4 in suit 1 gives one count that differs from a fresh wall; the field list
    // reads it back at 84 + 11 + 2 + 4.
    WallGetSuit(1).remaining[4] = 2;
    for (int i = 0; i < 4; ++i) {
        Seat &s = g_seats[i];
        s.controller = i == 1 ? kControllerHuman : kControllerComputer;
        // Seat 0 gets -100 and seat 3 gets -400 + 210000 = 209600, so the store needs four signed
        // bytes.
        s.money = -100 * (i + 1) + 70000 * i;
        s.lastStep = static_cast<LastStep>(i + 3); // discarded, chowed, ponged, kong
        s.lastPong = MakeMeld(kMeldPong, static_cast<Tile>(0x30 + i));
        s.screenSide = static_cast<uint8_t>((i + 3) % 4);
        for (int h = 0; h < kHandSlots; ++h)
            s.hand[h] = h == 3 ? kNoTile : static_cast<Tile>(0x10 * (h % 3) + (h + i) % 9);
        for (int m = 0; m < kMeldSlots; ++m)
            s.melds[m] = m < 4 ? MakeMeld(m, static_cast<Tile>(0x20 + i), m == 0 ? 2 : 0) : kNoMeld;
        for (int f = 0; f < kFlowerSlots; ++f)
            s.flowers[f] = f <= 5 + i % 3 ? static_cast<Tile>(0x40 + f) : kNoTile;
        s.windNumber = static_cast<uint8_t>(3 - i);
        s.noDiscardYet = i & 1;
        s.afterKong = (i >> 1) & 1;
        s.ready = i == 2;
        s.earlyReady = i == 2;
        s.concealedReady = i == 3;
        // Seat 0's 85 is kept as a valid count, while 86 is one of the damages the validator
        // refuses.
        s.riverCount = static_cast<uint8_t>(i == 0 ? 85 : 5 * i);
        // Every river entry is filled whatever the count, so entry 84 of seat 0 is stored: 0x10 *
        // 0 + 84 % 9 = 3.
        for (int r = 0; r < kRiverSlots; ++r)
            s.river[r] = static_cast<Tile>(0x10 * (r % 3) + (r + i) % 9);
        // Face-up values stay within 0-2; a 3 is refused as damage.
        s.faceUp = static_cast<uint8_t>(i % 3);
    }
}

// Reads an unsigned byte, an unsigned 16-bit value or a signed 32-bit value in host byte order.
// The signed 4-byte read lets money 0 come back as -100, while an empty 2-byte tile reads as
// 0xFFFF.
int64_t Read(const uint8_t *slot, int offset, int size) {
    if (size == 1) return slot[offset];
    if (size == 2) {
        uint16_t v;
        std::memcpy(&v, slot + offset, 2);
        return v;
    }
    int32_t v;
    std::memcpy(&v, slot + offset, 4);
    return v;
}

TEST(SaveSlot, SnapshotLandsAtItsOffsetsAndLeavesTheRestAlone) {
    FillRecord();
    uint8_t slot[kSaveSlotSize];
    // Bytes that still hold 0xAA afterwards are the ones the store never wrote.
    std::memset(slot, 0xAA, sizeof slot);
    // The second argument is the time, read back at offset 4.
    SaveSlotStoreGame(slot, 0x5A5A1234u);

    // Suit records start at 84 and take 11 bytes each: kinds, copies, then the count left per
    // rank. Seat data follows in per-field blocks, e.g. hands at 188 with 34 bytes per seat, melds
    // at 324 with 10, flowers at 364 with 16 and rivers at 500 with 170.
    const std::vector<Field> fields = {
        {"used", 0, 1, 1},
        {"time", 4, 4, 0x5A5A1234},
        {"mode", 8, 4, 2},
        {"rule set", 12, 4, 1},
        {"base points", 16, 4, 1500},
        {"points per tai", 20, 4, 700},
        {"minimum tai", 24, 4, 3},
        {"level", 28, 4, 2},
        {"role 0", 32, 1, 10},
        {"role 3", 35, 1, 13},
        {"round", 36, 1, 2},
        {"dealer passes", 37, 1, 3},
        {"round's first dealer", 38, 1, 1},
        {"dealer", 39, 1, 3},
        {"continuation", 40, 1, 4},
        {"current seat", 44, 4, 2},
        {"turn phase", 48, 4, 2},
        {"last discard", 52, 2, 0x25},
        {"local seat", 56, 4, 1},
        {"draw position", 60, 4, 77},
        {"back position", 64, 4, 40},
        {"tiles left", 68, 4, 31},
        {"replacement draw", 72, 4, 1},
        {"venue", 76, 4, 9},
        {"role variant", 80, 4, 2},
        {"suit 0 kinds", 84, 1, 9},
        {"suit 1 copies", 84 + 11 + 1, 1, 4},
        {"suit 1 rank 4 left", 84 + 11 + 2 + 4, 1, 2},
        {"flower suit kinds", 84 + 44, 1, 8},
        {"flower suit copies", 84 + 44 + 1, 1, 1},
        {"controller 1", 140, 1, 1},
        {"money 0", 144, 4, -100},
        {"money 3", 156, 4, 209600},
        {"last step 2", 168, 4, 5},
        {"last pong 1", 178, 2, 0x131},
        {"screen side 0", 184, 1, 3},
        {"hand 0 slot 0", 188, 2, 0x00},
        {"hand 0 slot 3", 194, 2, 0xFFFF},
        {"hand 1 slot 16", 188 + 34 + 32, 2, 0x18},
        {"meld 0 of seat 0 (chow, position 2)", 324, 2, 0x2020},
        {"meld 3 of seat 2", 324 + 20 + 6, 2, 0x322},
        {"meld 4 of seat 3", 324 + 30 + 8, 2, 0xFFFF},
        {"flower 0 of seat 0", 364, 2, 0x40},
        {"flower 5 of seat 0", 374, 2, 0x45},
        {"flower 7 of seat 2", 364 + 32 + 14, 2, 0x47},
        {"flower 7 of seat 0", 378, 2, 0xFFFF},
        {"wind 0", 428, 1, 3},
        {"no discard yet 1", 436, 4, 1},
        {"after kong 2", 456, 4, 1},
        {"ready 2", 472, 4, 1},
        {"early ready: seat 2's bit", 143, 1, 0x04},
        {"concealed ready 3", 492, 4, 1},
        {"river count 0", 496, 1, 85},
        {"river count 3", 499, 1, 15},
        {"river 0 entry 84", 500 + 168, 2, 84 % 9},
        {"river 3 entry 0", 500 + 510, 2, 3},
        {"face-up 2", 1182, 1, 2},
    };
    for (const Field &f : fields)
        EXPECT_EQ(Read(slot, f.offset, f.size), f.value) << f.name << " at " << f.offset;
    // These bytes lie between fields and must keep the fill.
    for (int off : {1, 2, 3, 41, 42, 43, 54, 55})
        EXPECT_EQ(slot[off], 0xAA) << "padding at " << off;
    // The plain game store leaves the whole mode-specific area from kKingRoles to the end as it
    // found it.
    for (int off = kKingRoles; off < kSaveSlotSize; ++off)
        EXPECT_EQ(slot[off], 0xAA) << "mode field at " << off;

    // Stored again after a restore, the record gives the same bytes.
    std::vector<uint8_t> first(slot, slot + kSaveSlotSize);
    std::memset(slot, 0xAA, sizeof slot);
    ClearTable();
    // The restore runs in stages as a resume would: game, then round, then the hand after the wall
    // rule is taken from the restored rule set.
    SaveSlotRestoreGame(first.data());
    SaveSlotRestoreRound(first.data());
    WallSetRule(g_play.ruleSet);
    SaveSlotRestoreHand(first.data());
    // Mode and round are set as the driver would set them before storing again; with them, the
    // second store must match the first byte for byte.
    g_play.mode = SingleGameMode(2);
    g_play.round = g_play.firstRound; // the driver's round loop starts there
    // The restored flags and flowers are checked directly as well, before the second store
    // rewrites them.
    EXPECT_EQ(g_seats[0].flowers[5], 0x45);
    EXPECT_EQ(g_seats[2].flowers[7], 0x47);
    EXPECT_EQ(g_seats[2].earlyReady, 1);
    SaveSlotStoreGame(slot, 0x5A5A1234u);
    for (int off = 0; off < kSaveSlotSize; ++off)
        EXPECT_EQ(slot[off], first[off]) << "offset " << off;
}

// In story mode, the game store followed by the story store may write only these: used, the 8
// bytes from kTime, seat 0's money and everything from kStoryLap on.
TEST(SaveSlot, StoryAndKingSlotsWriteOnlyTheirFields) {
    FillRecord();
    g_play.mode = kModeStory;
    uint8_t slot[kSaveSlotSize];
    std::memset(slot, 0xAA, sizeof slot);
    SaveSlotStoreGame(slot, 99);
    SaveSlotStoreStory(slot, 3, 17, 1);
    for (int off = 0; off < kSaveSlotSize; ++off) {
        const bool written = off == kUsed || (off >= kTime && off < kTime + 8) || (off >= kMoney && off < kMoney + 4) ||
                             off >= kStoryLap;
        if (!written) {
            EXPECT_EQ(slot[off], 0xAA) << "story slot wrote offset " << off;
        }
    }
    EXPECT_EQ(Read(slot, kMoney, 4), -100);
    // The story store's second argument lands at kStorySquare.
    EXPECT_EQ(Read(slot, kStorySquare, 4), 17);

    FillRecord();
    // King mode stores the roles as rows of 4 bytes, so roles[3][0] = 13 lands at kKingRoles + 12.
    // Stage and total follow, and nothing from kStoryLap on is touched.
    g_play.mode = kModeKingLadder;
    std::memset(slot, 0xAA, sizeof slot);
    const uint8_t roles[6][4] = {{1, 2, 3, 4},  {5, 6, 7, 8}, {9, 10, 11, 12},
                                 {13, 0, 1, 2}, {3, 4, 5, 6}, {7, 8, 9, 10}};
    SaveSlotStoreGame(slot, 99);
    SaveSlotStoreKing(slot, roles, 4, 123456);
    EXPECT_EQ(slot[kKingRoles + 4 * 3], 13);
    EXPECT_EQ(Read(slot, kKingStage, 4), 4);
    EXPECT_EQ(Read(slot, kKingTotal, 4), 123456);
    for (int off = kStoryLap; off < kSaveSlotSize; ++off)
        EXPECT_EQ(slot[off], 0xAA);
}

// Seat 0's flower slots 5, 6 and 7 (byte 10 onward) are overwritten with a zero, an arbitrary
// number and 0x47, a value FillRecord uses for a flower. Only 0x47 survives; the other two come
// back as empty slots, and slot 4 keeps its value.
TEST(SaveSlot, OlderFilesGiveBackOnlyRealFlowersInTheLastThreeSlots) {
    FillRecord();
    uint8_t slot[kSaveSlotSize];
    std::memset(slot, 0, sizeof slot);
    SaveSlotStoreGame(slot, 1);
    // Older files left slots 5-7 unwritten: zeros (a valid tile value) or anything else.
    const uint16_t junk[3] = {0x0000, 0x1234, 0x0047};
    std::memcpy(slot + kFlowers + 10, junk, sizeof junk);
    ClearTable();
    WallSetRule(kRuleTaiwan);
    SaveSlotRestoreHand(slot);
    EXPECT_EQ(g_seats[0].flowers[4], 0x44);
    EXPECT_EQ(g_seats[0].flowers[5], kNoTile);
    EXPECT_EQ(g_seats[0].flowers[6], kNoTile);
    EXPECT_EQ(g_seats[0].flowers[7], 0x47);
}

// A slot saved from a real game in the middle of a hand, to damage field by field.
std::vector<uint8_t> SavedMidHand(int rule) {
    // One cached slot per rule, so the game is played once per rule per run; callers take a copy
    // and damage that.
    static std::vector<uint8_t> saved[2];
    if (!saved[rule].empty()) return saved[rule];
    ClearTable();
    // These are static so the capture-less lambda given to onSave can reach them.
    static uint8_t *target;
    static int draws;
    std::vector<uint8_t> slot(kSaveSlotSize, 0);
    target = slot.data();
    draws = 0;
    // Asks for a save after every change; the 23rd request that reaches the driver is stored.
    struct Requester : CheckingView {
        // Raising saveRequested on every hand change makes the driver call onSave, so only the
        // call count chooses the moment of the save.
        void HandChanged(int seat) override {
            g_play.saveRequested = 1;
            CheckingView::HandChanged(seat);
        }
    } requester;
    // On the 23rd call the slot is stored with time 7; later calls do nothing.
    requester.onSave = [] {
        if (++draws == 23) SaveSlotStoreGame(target, 7);
    };
    TableViewSet(&requester);
    // Each rule has its own fixed seed, so the captured slot is the same on every run.
    RandomSeed(4242 + rule);
    TableSetup setup;
    setup.ruleSet = rule;
    g_play.mode = SingleGameMode(1);
    // A null slot starts a fresh single game; the store happens along the way while the game plays
    // on.
    GameStart(setup, nullptr);
    TableViewSet(nullptr);
    saved[rule] = slot;
    return slot;
}

// The kEarlyReady byte holds bit i for seat i and counts only for seats whose ready field is set
// (0x05 drops seat 0). A byte with bits above the low four, such as 0xA4, gives no early seat at
// all, and zero gives none even with every seat ready.
TEST(SaveSlot, EarlyReadyIsKeptInItsByteAndOlderFilesReadAsNotEarly) {
    struct Case {
        const char *what;
        uint8_t byte;
        int ready[4];
        int early[4];
    };
    const Case cases[] = {
        {"seat 2 early", 0x04, {0, 0, 1, 0}, {0, 0, 1, 0}},
        {"an older file's zero", 0x00, {1, 1, 1, 1}, {0, 0, 0, 0}},
        {"an older file's other bytes", 0xA4, {0, 0, 1, 0}, {0, 0, 0, 0}},
        {"a bit for a seat that is not ready", 0x05, {0, 0, 1, 0}, {0, 0, 1, 0}},
        {"every seat", 0x0F, {1, 1, 1, 1}, {1, 1, 1, 1}},
    };
    for (const Case &c : cases) {
        FillRecord();
        uint8_t slot[kSaveSlotSize] = {};
        SaveSlotStoreGame(slot, 1);
        slot[kEarlyReady] = c.byte;
        for (int i = 0; i < 4; ++i)
            std::memcpy(slot + kReady + 4 * i, &c.ready[i], 4);
        ClearTable();
        WallSetRule(kRuleTaiwan);
        SaveSlotRestoreHand(slot);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(g_seats[i].earlyReady, c.early[i]) << c.what << ", seat " << i;
    }

    // Through a resume: the hand reset clears the flag, and the restore that follows gives it back.
    for (int rule = 0; rule < 2; ++rule) {
        std::vector<uint8_t> slot = SavedMidHand(rule);
        const int32_t ready = 1;
        std::memcpy(slot.data() + kReady + 4 * 1, &ready, 4);
        slot[kEarlyReady] = 0x02;
        // SaveSlotValidate returns null when it accepts the slot and a message otherwise, which is
        // printed when the check fails.
        ASSERT_EQ(SaveSlotValidate(slot.data()), nullptr) << SaveSlotValidate(slot.data());
        struct Watcher : CheckingView {
            int early[4] = {-1, -1, -1, -1};
            void HandChanged(int seat) override {
                if (early[0] < 0)
                    for (int i = 0; i < 4; ++i)
                        early[i] = g_seats[i].earlyReady;
                CheckingView::HandChanged(seat);
            }
        } view;
        ClearTable();
        TableViewSet(&view);
        // The mode comes from the slot itself. resumeFlag set means GameStart is given a resume,
        // and the tests below check that it ends cleared.
        g_play.mode = SaveSlotMode(slot.data());
        g_play.resumeFlag = 1;
        // 1 means the slot was taken and play went on from it.
        EXPECT_EQ(GameStart(TableSetup{}, slot.data()), 1);
        TableViewSet(nullptr);
        EXPECT_EQ(view.early[0], 0) << "rule " << rule;
        EXPECT_EQ(view.early[1], 1) << "rule " << rule;
        EXPECT_EQ(view.early[2], 0) << "rule " << rule;
        EXPECT_EQ(view.early[3], 0) << "rule " << rule;
    }
}

// Each rule's captured slot must be marked used, validate, resume without check errors and play at
// least one hand, with resumeFlag cleared afterwards.
TEST(SaveSlot, ASavedGameValidatesAndResumesToItsEnd) {
    for (int rule = 0; rule < 2; ++rule) {
        std::vector<uint8_t> slot = SavedMidHand(rule);
        ASSERT_EQ(slot[kUsed], 1);
        ASSERT_EQ(SaveSlotValidate(slot.data()), nullptr) << SaveSlotValidate(slot.data());
        ClearTable();
        CheckingView view;
        TableViewSet(&view);
        g_play.mode = SaveSlotMode(slot.data());
        g_play.resumeFlag = 1;
        EXPECT_EQ(GameStart(TableSetup{}, slot.data()), 1);
        TableViewSet(nullptr);
        EXPECT_TRUE(view.errors.empty()) << view.errors.front();
        EXPECT_EQ(g_play.resumeFlag, 0);
        EXPECT_GE(view.hands, 1);
    }
}

// Each damage puts one out-of-range value into a fresh copy, e.g. rule set 2, role 14, round 4,
// tiles left -5, river count 86 or face-up 3. Both the validator and GameStart must refuse it: no
// session opens, no hand is played and resumeFlag ends cleared.
TEST(SaveSlot, DamagedSlotsAreRefusedAndStartNothing) {
    struct Damage {
        const char *what;
        int offset;
        int size;
        int64_t value;
    };
    const std::vector<Damage> damages = {
        {"unused", kUsed, 1, 0},
        {"mode", kMode, 4, 9},
        {"rule set", kRuleSet, 4, 2},
        {"points per tai 0", kPointsPerTai, 4, 0},
        {"role", kRoles + 2, 1, 14},
        {"round", kRound, 1, 4},
        {"dealer", kDealer, 1, 200},
        {"current seat", kCurrentSeat, 4, -1},
        {"turn phase 0 would never continue", kTurnPhase, 4, 0},
        {"turn phase 3", kTurnPhase, 4, 3},
        {"draw position", kDrawPosition, 4, 144},
        {"tiles left beyond the wall", kTilesLeft, 4, 140},
        {"negative tiles left", kTilesLeft, 4, -5},
        {"suit kinds", kSuitCounts + 11 * 3, 1, 9},
        {"wall count above its copies", kSuitCounts + 2, 1, 5},
        {"hand tile", kHands + 4, 2, 0x39},
        {"hand flower", kHands + 6, 2, 0x41},
        {"meld kind", kMelds, 2, 0x0511},
        {"river count", kRiverCounts + 1, 1, 86},
        {"controller", kControllers + 3, 1, 7},
        {"flower slot", kFlowers + 2, 2, 0x11},
        {"venue", kVenue, 4, 14},
        {"face-up", kFaceUp, 1, 3},
    };
    for (int rule = 0; rule < 2; ++rule) {
        for (const Damage &d : damages) {
            std::vector<uint8_t> slot = SavedMidHand(rule);
            if (std::string(d.what) == "draw position" && rule == kRuleHongKong) continue; // 144 is beyond 136 anyway
            // Copies the first size bytes of the 64-bit value, which are its low bytes on a
            // little-endian host, matching Read's host order.
            std::memcpy(slot.data() + d.offset, &d.value, d.size);
            EXPECT_NE(SaveSlotValidate(slot.data()), nullptr) << d.what << " (rule " << rule << ")";
            ClearTable();
            g_play.mode = SingleGameMode(1);
            g_play.resumeFlag = 1;
            CheckingView view;
            TableViewSet(&view);
            EXPECT_EQ(GameStart(TableSetup{}, slot.data()), 0) << d.what;
            TableViewSet(nullptr);
            EXPECT_EQ(view.sessionsOpen, 0);
            EXPECT_EQ(view.hands, 0) << d.what;
            EXPECT_EQ(g_play.resumeFlag, 0);
        }
    }
    // A tile moved from the wall into a hand breaks the count of that kind.
    std::vector<uint8_t> slot = SavedMidHand(1);
    // A zero count becomes 1 and any other count drops by one, so the byte stays a plausible count
    // while the totals for that kind no longer add up.
    slot[kSuitCounts + 2] = static_cast<uint8_t>(slot[kSuitCounts + 2] == 0 ? 1 : slot[kSuitCounts + 2] - 1);
    EXPECT_NE(SaveSlotValidate(slot.data()), nullptr);
}

} // namespace
