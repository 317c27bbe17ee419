// Placing scores in a ranking column, the ranking line and the save-slot labels.
#include "frontend/ranking.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frontend/home_menu.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/save_slot.h"
#include "platform/text/big5.h"

namespace {

// Row i gets the name "P" followed by its index and the time 1000 + i, one row per given score.
// Rows past the list stay zeroed.
RankingTable Column(std::initializer_list<int32_t> scores) {
    RankingTable t{};
    int i = 0;
    for (int32_t s : scores) {
        std::snprintf(t.name[i], sizeof t.name[i], "P%d", i);
        t.score[i] = s;
        t.time[i] = 1000 + i;
        ++i;
    }
    return t;
}

TEST(RankInsertTable, PlacesTiesEmptyNamesAndAFullTable) {
    struct Case {
        const char *what;
        int32_t score;
        int place; // -1 nothing stored
    };
    // 800 down to 100 in steps of 100, so each case score maps to one known row.
    const RankingTable start = Column({800, 700, 600, 500, 400, 300, 200, 100});
    // A tie goes below the equal entry: 500 ties row 3 and lands at 4, while 100 ties the last row
    // and goes nowhere.
    const Case cases[] = {
        {"a new best goes first", 900, 0},          {"between two entries", 550, 3},
        {"equal to entry 3 goes below it", 500, 4}, {"equal to the last entry goes nowhere", 100, -1},
        {"lower than all: nothing stored", 50, -1}, {"just above the last", 101, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RankingTable t = start;
        // RankPlace only finds the row. RankStore then shifts the rows below and writes the new
        // one.
        const int place = RankPlace(t, c.score);
        EXPECT_EQ(place, c.place);
        if (place < 0) continue;
        RankStore(t, place, "NEW", c.score, 4242);
        EXPECT_STREQ(t.name[place], "NEW");
        EXPECT_EQ(t.score[place], c.score);
        EXPECT_EQ(t.time[place], 4242);
        for (int i = 0; i < place; ++i)
            EXPECT_EQ(t.score[i], start.score[i]);
        // For place 3, row 4 now holds the old row 3 and row 7 the old row 6; the old row 7 is
        // gone.
        for (int i = place + 1; i < kRankingEntries; ++i) {
            EXPECT_EQ(t.score[i], start.score[i - 1]) << "moved down by one, the last dropping out";
            EXPECT_STREQ(t.name[i], start.name[i - 1]);
            EXPECT_EQ(t.time[i], start.time[i - 1]);
        }
    }
}

TEST(RankInsertTable, NamesAreCutOnACharacterBoundaryAndEmptyBecomesHov) {
    struct Case {
        const char *what;
        std::string utf8;
        const char *stored;
    };
    // Big5 uses two bytes per Chinese character. Ten characters are 20 bytes and are kept whole,
    // but 19 ASCII letters plus one character would need 21 bytes, so that character is dropped.
    const Case cases[] = {
        {"empty", "", "(HOV)"},
        {"twenty bytes kept whole", "abcdefghijklmnopqrst", "abcdefghijklmnopqrst"},
        {"longer cut at twenty", "abcdefghijklmnopqrstuvw", "abcdefghijklmnopqrst"},
        {"a character straddling byte 20 is dropped whole", "abcdefghijklmnopqrs中", "abcdefghijklmnopqrs"},
        {"ten Chinese characters", "一二三四五六七八九十", "一二三四五六七八九十"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RankingTable t = Column({0, 0, 0, 0, 0, 0, 0, 0});
        // Filling with 'x' shows that the stored name carries its own terminator instead of
        // relying on zeroed bytes.
        std::memset(t.name[0], 'x', sizeof t.name[0]); // stale bytes behind the old name
        RankStore(t, 0, mjtext::Utf8ToBig5(c.utf8), 10, 0);
        EXPECT_EQ(mjtext::Big5ToUtf8(t.name[0]), c.stored);
        EXPECT_EQ(t.name[0][kRankingNameBytes - 1], '\0') << "always terminated";
    }
}

TEST(RankingLine, TimesReadAsUnsignedAndPrintedInTheLineFont) {
    // Pins the printed date and time, so time 0 prints as 1970b01b01 with 00a00a00.
    setenv("TZ", "UTC", 1);
    EXPECT_EQ(RankingLine(12345, 0), "   12345   00a00a00   1970b01b01");
    // Past 2038 a 32-bit time read as signed would go back to 1901.
    EXPECT_EQ(RankingLine(-5, 0x90000000u), "      -5   00a38a24   2046b07b23");
    // 0xFFFFFFFF read unsigned is 2106-02-07 06:28:15 UTC, the last time a 32-bit unsigned count
    // can hold.
    EXPECT_EQ(RankingLine(99999999, 0xFFFFFFFFu), "99999999   06a28a15   2106b02b07");
}

TEST(SaveSlotLabel, UsedSlotsShowTheirDateAndModeAndUnusedOnesNothing) {
    setenv("TZ", "UTC", 1);
    uint8_t slot[kSaveSlotSize] = {};
    // An all-zero slot reads as unused.
    EXPECT_EQ(SaveSlotLabel(slot), "");
    g_play.mode = SingleGameMode(2);
    SaveSlotStoreGame(slot, 0x90000000u); // 2046-07-23
    // Only the mode differs between the two labels' letters, "d" for SingleGameMode(2) and "f" for
    // the king ladder.
    EXPECT_EQ(SaveSlotLabel(slot), "07a23 d");
    g_play.mode = kModeKingLadder;
    SaveSlotStoreGame(slot, 86400 * 40); // 1970-02-10
    EXPECT_EQ(SaveSlotLabel(slot), "02a10 f");
}

} // namespace
