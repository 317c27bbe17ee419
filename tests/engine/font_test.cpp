// Text drawn from the 24-pixel fonts: font files written by the writers library whose glyph n shows
// n in binary along its top row, so every drawn character tells which glyph of which file it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/font.h"
#include "engine/image.h"
#include "engine/memory_arena.h"
#include "engine/screen.h"
#include "engine/viewport.h"
#include "tools/writers/font_writer.h"

namespace {

constexpr Colour kInk = 0x7FFF;

// The glyph index within its file of a character code, and a mark in the last column of the bottom
// row that shows the glyph's width.
int IndexOf(int code) {
    if (code < 0x100) return code;
    const int lead = code >> 8, trail = code & 0xFF;
    const int t = trail <= 0x7E ? trail - 0x40 : trail - 0x62;
    return (lead >= 0xA4 ? lead - 0xA4 : lead - 0xA1) * 157 + t;
}

void Numbered(int code, int width, int height, uint8_t *pixels) {
    const int n = IndexOf(code);
    for (int bit = 0; bit < 15; ++bit)
        pixels[bit] = (n >> bit) & 1;
    pixels[width - 1] = 1;                                    // top right: the glyph's own width
    pixels[(height - 1) * width + width - 1] = code >= 0x100; // bottom right: a double-byte glyph
}

class FontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = ::testing::TempDir() + "fonts_" + std::to_string(getpid()) + "/";
        std::filesystem::create_directories(dir_ + "system");
        ASSERT_TRUE(mjw::SaveFile(dir_ + "system/font_a24.rom", mjw::FontFileA24(Numbered)));
        ASSERT_TRUE(mjw::SaveFile(dir_ + "system/font_e24.rom", mjw::FontFileE24(Numbered)));
        ASSERT_TRUE(mjw::SaveFile(dir_ + "system/font_l24.rom", mjw::FontFileL24(Numbered)));
        if (g_screen.drawBuffer == nullptr) ScreenInit();
    }
    static void TearDownTestSuite() {
        FontFree();
        std::filesystem::remove_all(dir_);
    }
    void SetUp() override {
        ViewportInit();
        ScreenClear(0);
        ASSERT_EQ(FontLoadFrom(dir_), 1);
    }

    struct Cell {
        int index; // the number along the top row
        int width; // where the top-row width mark stands, + 1
        bool wide; // the double-byte mark
    };
    // Reads the cell drawn at x, y.
    static Cell Read(int x, int y) {
        Cell c{0, 0, false};
        for (int bit = 0; bit < 15; ++bit)
            c.index |= (g_screen.drawBuffer[y * kScreenWidth + x + bit] == kInk) << bit;
        // Index bits stop at column 14: column 15 is lit only as a 16-pixel glyph's width mark.
        if (g_screen.drawBuffer[y * kScreenWidth + x + 15] == kInk)
            c.width = 16;
        else if (g_screen.drawBuffer[y * kScreenWidth + x + 23] == kInk)
            c.width = 24;
        c.wide = g_screen.drawBuffer[(y + 23) * kScreenWidth + x + 23] == kInk;
        return c;
    }
    static std::string dir_;
};
std::string FontTest::dir_;

TEST_F(FontTest, CharactersTakeTheirGlyphsFromTheRightFile) {
    struct Case {
        const char *what;
        std::string text;
        std::vector<Cell> cells; // left to right, each at the x after the one before
    };
    const Case cases[] = {
        {"A440: glyph 0 of the large font", "\xA4\x40", {{0, 24, true}}},
        {"A140: glyph 0 of the symbols", "\xA1\x40", {{0, 24, true}}},
        {"A3FE: the last symbol", "\xA3\xFE", {{2 * 157 + 156, 24, true}}},
        {"B0A1", "\xB0\xA1", {{(0xB0 - 0xA4) * 157 + 63, 24, true}}},
        {"ASCII A", "A", {{65, 16, false}}},
        {"lead with an invalid trail: two single glyphs", "\xA4\x21", {{0xA4, 16, false}, {0x21, 16, false}}},
        {"0x80 and 0xFF are single", "\x80\xFF", {{0x80, 16, false}, {0xFF, 16, false}}},
        {"lead at the end", "Z\xA4", {{'Z', 16, false}, {0xA4, 16, false}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScreenClear(0);
        int expectedEnd = 40;
        for (const Cell &cell : c.cells)
            expectedEnd += cell.width;
        EXPECT_EQ(TextDraw(0, 40, 50, kInk, "%s", c.text.c_str()), expectedEnd);
        int x = 40;
        for (const Cell &cell : c.cells) {
            const Cell got = Read(x, 50);
            EXPECT_EQ(got.index, cell.index);
            EXPECT_EQ(got.width, cell.width);
            EXPECT_EQ(got.wide, cell.wide);
            x += cell.width;
        }
    }
}

TEST_F(FontTest, UserAreaLeadsLeaveABlankCellAndNothingIsReadPastTheFiles) {
    EXPECT_EQ(TextDraw(0, 0, 0, kInk, "\x81\x40%s", "A"), 24 + 16);
    for (int x = 0; x < 24; ++x)
        EXPECT_EQ(g_screen.drawBuffer[x], 0) << x;
    EXPECT_EQ(Read(24, 0).index, 65);
    // A font file cut short: characters beyond it draw a blank cell.
    mjw::Bytes large = mjw::FontFileL24(Numbered);
    large.resize(72 * 10);
    ASSERT_TRUE(mjw::SaveFile(dir_ + "system/font_l24.rom", large));
    ASSERT_EQ(FontLoadFrom(dir_), 1);
    ScreenClear(0);
    EXPECT_EQ(TextDraw(0, 0, 0, kInk, "\xA4\x49\xA4\x4A"), 48);
    EXPECT_EQ(Read(0, 0).index, 9);
    for (int x = 24; x < 48; ++x)
        EXPECT_EQ(g_screen.drawBuffer[x], 0) << x;
    ASSERT_TRUE(mjw::SaveFile(dir_ + "system/font_l24.rom", mjw::FontFileL24(Numbered)));
}

TEST_F(FontTest, LongTextIsBoundedAndClippedToTheViewport) {
    const std::string text(5000, 'W');
    // Formatted into a bounded buffer: at most 1,023 characters are drawn.
    EXPECT_EQ(TextDraw(0, 0, 0, kInk, "%s", text.c_str()), 1023 * 16);
    const int vp = ViewportUse();
    ViewportSet(vp, 100, 100, 20, 10);
    ScreenClear(0);
    TextDraw(vp, -8, -5, kInk, "A");
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (g_screen.drawBuffer[y * kScreenWidth + x] != 0) {
                EXPECT_TRUE(x >= 100 && x < 120 && y >= 100 && y < 110) << x << "," << y;
            }
}

TEST_F(FontTest, AMissingFileFailsTheLoad) {
    std::filesystem::rename(dir_ + "system/font_e24.rom", dir_ + "system/font_e24.bak");
    EXPECT_EQ(FontLoadFrom(dir_), 0);
    EXPECT_EQ(TextDraw(0, 0, 0, kInk, "A"), 0); // nothing loaded: nothing drawn
    std::filesystem::rename(dir_ + "system/font_e24.bak", dir_ + "system/font_e24.rom");
}

} // namespace

// A name into a picture, as the name plates and panels draw a player's name: ink inside a one-pixel
// outline, a double-byte character in its 24-pixel cell, a single-byte one in its inked columns and a
// 2-pixel gap; clipped to the picture, whose other pixels stay; nothing before the fonts are loaded.
TEST_F(FontTest, ANameIsDrawnOutlinedIntoAPictureAndStaysInsideIt) {
    constexpr int kW = 48, kH = kFontNameHeight, kGuard = 64;
    std::vector<uint8_t> bytes(kW * kH + kGuard, 0xAA);
    std::fill(bytes.begin(), bytes.begin() + kW * kH, 0);
    bytes[5 * kW + 2] = 77; // a pixel of the picture's own, away from the glyphs
    Image picture{kImageIndexed, kW, kH, bytes.data(), nullptr, kW * kH};
    auto at = [&](int x, int y) { return bytes[y * kW + x]; };
    // Glyph 0 of the large font lights its top-right and bottom-right pixels; "A" (65) bits 0 and 6 of
    // its top row and its width mark in column 15.
    EXPECT_EQ(FontNameToImage(&picture, 0, 1,
                              "\xA4\x40"
                              "A"),
              24 + 16 + 2);
    // The cell's top right (x + 1 + 23): ink still, though the "A" beside it outlines its neighbours (the
    // outline never covers ink).
    EXPECT_EQ(at(24, 1), kTextInkColour);
    EXPECT_EQ(at(24, 24), kTextInkColour);     // its bottom right
    EXPECT_EQ(at(23, 1), kTextOutlineColour);  // outlined left,
    EXPECT_EQ(at(24, 0), kTextOutlineColour);  // above
    EXPECT_EQ(at(24, 25), kTextOutlineColour); // and below
    EXPECT_EQ(at(25, 1), kTextInkColour);      // "A" from its first inked column, 24 + 1
    EXPECT_EQ(at(31, 1), kTextInkColour);      // its bit 6
    EXPECT_EQ(at(26, 1), kTextOutlineColour);
    EXPECT_EQ(at(24, 2), kTextOutlineColour);
    EXPECT_EQ(at(2, 5), 77);
    for (int i = kW * kH; i < kW * kH + kGuard; ++i)
        ASSERT_EQ(bytes[i], 0xAA) << "nothing past the picture";

    // Far outside, partly outside, a long text: clipped, nothing past the picture.
    const std::string longName(300, 'W');
    for (const auto &[x, y] : {std::pair{-30, -20}, std::pair{35, 20}, std::pair{-5, 3}, std::pair{500, 500}})
        FontNameToImage(&picture, x, y, longName.c_str());
    for (int i = kW * kH; i < kW * kH + kGuard; ++i)
        ASSERT_EQ(bytes[i], 0xAA) << "nothing past the picture";

    // A name too long for the picture ends with its last whole character: in 41 columns "A" would need
    // column 41 for its outline, so it is left out.
    {
        std::vector<uint8_t> narrow(41 * kH, 0);
        Image small{kImageIndexed, 41, kH, narrow.data(), nullptr, 41 * kH};
        EXPECT_EQ(FontNameToImage(&small, 0, 1,
                                  "\xA4\x40"
                                  "A"),
                  24);
        for (int y = 0; y < kH; ++y)
            for (int x = 26; x < 41; ++x)
                ASSERT_EQ(narrow[y * 41 + x], 0) << x << "," << y;
    }

    // A picture whose record says fewer bytes than its size: only those rows are drawn.
    std::fill(bytes.begin(), bytes.end(), 0);
    Image shortPicture{kImageIndexed, kW, kH, bytes.data(), nullptr, kW * 3};
    FontNameToImage(&shortPicture, 0, 1, "\xA4\x40\xA4\x40");
    for (int i = kW * 3; i < static_cast<int>(bytes.size()); ++i)
        ASSERT_EQ(bytes[i], 0) << i;

    FontFree();
    std::fill(bytes.begin(), bytes.end(), 0);
    EXPECT_EQ(FontNameToImage(&picture, 7, 1, "A"), 7);
    for (uint8_t b : bytes)
        ASSERT_EQ(b, 0);
}
