// What a present sends: the rows that changed since the last picture, gathered into runs.
#include <gtest/gtest.h>

#include <vector>

#include "platform/shown_frame.h"

namespace {
using plat::ShownFrame;

struct Taken {
    std::vector<ShownFrame::Run> runs;
    std::vector<int> rows; // the rows handed over, in order
};

Taken Take(ShownFrame &shown, const std::vector<uint16_t> &picture) {
    ShownFrame::Run runs[ShownFrame::kMaxRuns];
    Taken t;
    const int n = shown.Take(picture.data(), runs, [&](int y, const uint16_t *row) {
        EXPECT_EQ(row, picture.data() + y * ShownFrame::kWidth);
        t.rows.push_back(y);
    });
    t.runs.assign(runs, runs + n);
    return t;
}

TEST(ShownFrameTest, OnlyChangedRowsAreHandedOverAndJoinedIntoFewRuns) {
    ShownFrame shown;
    std::vector<uint16_t> picture(ShownFrame::kWidth * ShownFrame::kHeight, 0x1234);
    // The first picture is all new.
    Taken t = Take(shown, picture);
    EXPECT_EQ(t.runs, (std::vector<ShownFrame::Run>{{0, 600}}));
    EXPECT_EQ(t.rows.size(), 600u);
    // The same picture again: nothing.
    t = Take(shown, picture);
    EXPECT_TRUE(t.runs.empty());
    EXPECT_TRUE(t.rows.empty());

    struct Case {
        const char *what;
        std::vector<int> rows;             // rows changed (one pixel each, at the row's end)
        std::vector<ShownFrame::Run> runs; // what is sent
    } cases[] = {
        {"one row", {599}, {{599, 1}}},
        {"rows 16 apart are one run", {10, 27}, {{10, 18}}},
        {"rows 17 apart are two", {10, 28}, {{10, 1}, {28, 1}}},
        {"a band", {300, 301, 302}, {{300, 3}}},
        {"more runs than kept: the last stretches to the last changed row",
         {0, 40, 80, 120, 160, 200, 240, 280, 320, 590},
         {{0, 1}, {40, 1}, {80, 1}, {120, 1}, {160, 1}, {200, 1}, {240, 1}, {280, 311}}},
    };
    for (const Case &c : cases) {
        for (int y : c.rows)
            picture[y * ShownFrame::kWidth + ShownFrame::kWidth - 1] ^= 0x7FFF;
        t = Take(shown, picture);
        EXPECT_EQ(t.runs, c.runs) << c.what;
        EXPECT_EQ(t.rows, c.rows) << c.what;
    }
    // A window that lost the picture is sent all of it.
    shown.Forget();
    t = Take(shown, picture);
    EXPECT_EQ(t.runs, (std::vector<ShownFrame::Run>{{0, 600}}));
}
} // namespace
