// The settings record as stored: file layout, defaults and the ranges a loaded record is brought into.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

#include "frontend/settings.h"
#include "frontend/settings_file.h"

namespace {

// Assembles `width` little-endian bytes; a 4-byte value goes through int32_t so stored negatives
// come back negative (FF FF FF FF gives -1), while a 1-byte value stays 0..255. Reads past the end
// throw from at().
int64_t ReadLe(const std::vector<uint8_t> &b, size_t at, int width) {
    uint64_t v = 0;
    for (int i = 0; i < width; ++i)
        v |= static_cast<uint64_t>(b.at(at + i)) << (8 * i);
    if (width == 4) return static_cast<int32_t>(v);
    return static_cast<int64_t>(v);
}

// 8 bytes of file magic, 8 of chunk name and a 4-byte record length come first: 8+8+4 = 20.
constexpr size_t kRecordAt = 20; // the record's place in the file

TEST(SettingsFileImage, HeaderAndEveryDefaultFieldAtItsOffset) {
    Settings s{};
    // The defaults stamp ranking entries with the current time, so the test brackets the call and
    // accepts any value in between.
    int32_t before = static_cast<int32_t>(std::time(nullptr));
    SettingsRecordDefault(s);
    int32_t after = static_cast<int32_t>(std::time(nullptr));
    std::vector<uint8_t> file = SettingsSerialize(s);

    // 20 header bytes, the 10344-byte record, "FILE_END" and a 4-byte zero: 20+10344+8+4 = 10376.
    ASSERT_EQ(file.size(), 10376u);
    EXPECT_EQ(std::memcmp(file.data(), "HOVMJP07", 8), 0);
    EXPECT_EQ(std::memcmp(file.data() + 8, "SETTING ", 8), 0);
    EXPECT_EQ(ReadLe(file, 16, 4), 10344);
    EXPECT_EQ(std::memcmp(file.data() + 10364, "FILE_END", 8), 0);
    EXPECT_EQ(ReadLe(file, 10372, 4), 0);

    struct Field {
        const char *name;
        size_t offset;
        int width;
        int64_t value;
    };
    const Field fields[] = {
        {"reserved", 0, 1, 0},       {"rule set", 1, 1, 1},          {"padding", 2, 2, 0},
        {"base stake", 4, 4, 500},   {"stake per point", 8, 4, 200}, {"minimum points", 12, 4, 0},
        {"role seat 0", 16, 1, 0},   {"role seat 1", 17, 1, 8},      {"role seat 2", 18, 1, 9},
        {"role seat 3", 19, 1, 10},  {"reaction voices", 20, 1, 1},  {"reserved 21", 21, 1, 1},
        {"call voices", 22, 1, 1},   {"padding 23", 23, 1, 0},       {"effects volume", 24, 4, 9},
        {"music volume", 28, 4, 9},  {"play speed", 32, 4, 9},       {"best puzzle", 36, 4, 0},
        {"best dice", 40, 4, 0},     {"best stone", 44, 4, 0},       {"best who", 48, 4, 0},
        {"unlock points", 52, 4, 0},
    };
    for (const Field &f : fields) {
        EXPECT_EQ(ReadLe(file, kRecordAt + f.offset, f.width), f.value) << f.name << " at " << f.offset;
    }
    // Each ranking column holds 8 names of 21 bytes (168 bytes), then 8 four-byte values at +168
    // and 8 times at +200; 200+32 = 232 is the gap from 56 to 288.
    for (size_t column : {56u, 288u}) {
        for (size_t i = 0; i < 8; ++i) {
            const char *name = reinterpret_cast<const char *>(file.data() + kRecordAt + column + 21 * i);
            EXPECT_STREQ(name, "HOV") << "column at " << column << " entry " << i;
            EXPECT_EQ(ReadLe(file, kRecordAt + column + 168 + 4 * i, 4), 0);
            int64_t t = ReadLe(file, kRecordAt + column + 200 + 4 * i, 4);
            EXPECT_GE(t, before);
            EXPECT_LE(t, after);
        }
    }
    // The slots follow the second column at 288+232 = 520, 1228 bytes each; 520+8*1228 = 10344,
    // the whole record.
    for (size_t slot = 0; slot < 8; ++slot) {
        EXPECT_EQ(file[kRecordAt + 520 + 1228 * slot], 0) << "used byte of slot " << slot;
    }
}

TEST(SettingsDefaults, LeaveTheSaveSlotsButTheirUsedByte) {
    Settings s;
    // The 0x5A fill shows which bytes defaulting writes: in each slot only the first (used) byte
    // may change.
    std::memset(&s, 0x5A, sizeof s);
    SettingsRecordDefault(s);
    for (const SaveSlot &slot : s.saveSlot) {
        EXPECT_EQ(slot.bytes[0], 0);
        for (int i = 1; i < kSaveSlotBytes; ++i)
            ASSERT_EQ(slot.bytes[i], 0x5A) << i;
    }
}

// A raw value written at an offset of a valid record, and what the clamp makes of it.
TEST(SettingsClamp, BringsEveryIndexingFieldIntoRange) {
    struct Case {
        size_t offset;
        int width;
        int32_t raw;
        int32_t expected;
    };
    // Out-of-range values land on different sides per field, e.g. base stake 9999 goes to 5500 but
    // -1 and 0 go to 500, and seat 0's role 14 goes to 0 while seat 1's 200 goes to 8.
    const Case cases[] = {
        {1, 1, 0, 0},        {1, 1, 1, 1},       {1, 1, 2, 1},       {1, 1, 255, 1},   // rule set
        {4, 4, 0, 500},      {4, 4, 5500, 5500}, {4, 4, 9999, 5500}, {4, 4, -1, 500},  // base stake
        {4, 4, 1300, 1300},  {8, 4, 0, 200},     {8, 4, 5201, 5200}, {8, 4, 700, 700}, // per point
        {12, 4, -3, 0},      {12, 4, 10, 10},    {12, 4, 11, 10},                      // minimum
        {16, 1, 13, 13},     {16, 1, 14, 0},     {17, 1, 200, 8},    {18, 1, 14, 9},        {19, 1, 255, 10}, // roles
        {24, 4, -1, 0},      {24, 4, 10, 9},     {28, 4, 100000, 9}, {32, 4, INT32_MIN, 0}, {32, 4, 0, 0},
        {32, 4, 9, 9},                        // levels
        {52, 4, 1000, 1000}, {36, 4, -7, -7}, // not indexes: kept
    };
    for (const Case &c : cases) {
        Settings s{};
        SettingsRecordDefault(s);
        // The raw bytes are written at file offsets into the in-memory record, so the struct is
        // taken to have the stored layout.
        auto *bytes = reinterpret_cast<uint8_t *>(&s);
        for (int i = 0; i < c.width; ++i)
            bytes[c.offset + i] = static_cast<uint8_t>(c.raw >> (8 * i));
        SettingsClamp(s);
        int32_t got = 0;
        if (c.width == 1)
            got = bytes[c.offset];
        else
            std::memcpy(&got, bytes + c.offset, 4);
        EXPECT_EQ(got, c.expected) << "offset " << c.offset << " raw " << c.raw;
    }
}

TEST(SettingsClamp, TerminatesRankingNames) {
    Settings s{};
    SettingsRecordDefault(s);
    // The name is filled with 'x' and left unterminated; the clamp must leave 20 characters
    // followed by a terminator.
    std::memset(s.ranking[1].name[7], 'x', kRankingNameBytes);
    SettingsClamp(s);
    EXPECT_EQ(std::strlen(s.ranking[1].name[7]), 20u);
}

} // namespace
