// The display list: drawing order, blinking, fades, sprite text layout, palette flow, the frozen
// picture, and a composite frame of every kind compared with its recorded checksum.
#include <gmock/gmock.h>

#include <functional>

#include "engine/fade.h"
#include "platform/png_writer.h"
#include "platform/window.h"
#include "sprite_fixture.h"

namespace {

using namespace sprites;
using ::testing::ElementsAreArray;

using enginetest::Crc32;

// Pictures made in code: solid 8-bit images over a palette whose entry i is colour i * 0x0421 & 0x7FFF
// (grey ramp), and 16-bit ones.
struct Art {
    Palette grey{};
    std::vector<std::vector<uint8_t>> store;
    std::vector<Image> images;
    Art() {
        for (int i = 0; i < 256; ++i)
            grey.entry[i] = static_cast<Colour>((i & 31) * 0x0421);
        images.reserve(64);
    }
    Image *Solid8(int w, int h, uint8_t value) {
        store.emplace_back(static_cast<size_t>(w) * h, value);
        images.push_back(Image{kImageIndexed, static_cast<int16_t>(w), static_cast<int16_t>(h), store.back().data(),
                               &grey, static_cast<uint32_t>(w * h)});
        return &images.back();
    }
    // A w x h 8-bit picture whose pixel (x, y) is 1 + (x + y) % 30.
    Image *Pattern8(int w, int h) {
        std::vector<uint8_t> px(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[y * w + x] = static_cast<uint8_t>(1 + (x + y) % 30);
        store.push_back(std::move(px));
        images.push_back(Image{kImageIndexed, static_cast<int16_t>(w), static_cast<int16_t>(h), store.back().data(),
                               &grey, static_cast<uint32_t>(w * h)});
        return &images.back();
    }
};

class DisplayTest : public SpriteTest {
protected:
    Art art;
};

TEST_F(DisplayTest, HigherPrioritiesAndLaterEqualOnesAreDrawnOnTop) {
    Image *a = art.Solid8(10, 10, 5), *b = art.Solid8(10, 10, 9), *c = art.Solid8(10, 10, 20);
    const int da = DisplayUse(), db = DisplayUse(), dc = DisplayUse();
    DisplayActive(dc, 0, 0, c, 0, 300, nullptr, 1.0, 0);
    DisplayActive(da, 0, 0, a, 0, 100, nullptr, 1.0, 0);
    DisplayActive(db, 5, 0, b, 0, 100, nullptr, 1.0, 0); // same priority, activated later: on top
    DisplayFrame();
    EXPECT_EQ(At(2, 2), art.grey.entry[20]);
    EXPECT_EQ(At(12, 2), art.grey.entry[9]);
    DisplayPriority(dc, 50); // now below both
    DisplayFrame();
    EXPECT_EQ(At(2, 2), art.grey.entry[5]);
    EXPECT_EQ(At(7, 2), art.grey.entry[9]);
    DisplayPauseAll();
    ScreenClear(0);
    DisplayFrame();
    EXPECT_EQ(At(2, 2), 0);
    DisplayResumeAll();
    DisplayUnactive(db);
    DisplayFrame();
    EXPECT_EQ(At(7, 2), art.grey.entry[5]);
}

TEST_F(DisplayTest, BlinkingDrawsFiveOfTenPassesAndHoldsItsFade) {
    Image *a = art.Solid8(4, 4, 31);
    const int d = DisplayUse();
    DisplayActive(d, 0, 0, a, 0, 0, nullptr, 1.0, 0);
    DisplayBlink(d, 1, 5, 5);
    DisplayHyalineFade(d, kFadeOut, 256, 0, 8);
    std::vector<int> drawn, levels;
    for (int pass = 0; pass < 20; ++pass) {
        ScreenClear(0);
        DisplayFrame();
        drawn.push_back(At(1, 1) != 0);
        levels.push_back(g_displays[d].level);
    }
    EXPECT_THAT(drawn, ElementsAreArray({1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(levels[3], 256 - 4 * 8);
    EXPECT_EQ(levels[8], 256 - 4 * 8); // not drawn: the fade waited
    EXPECT_EQ(levels[9], 256 - 5 * 8);
}

TEST_F(DisplayTest, FadesEndAsTheirModeSays) {
    Image *a = art.Solid8(4, 4, 31);
    struct Case {
        int modeWord, from, to, step;
        std::vector<int> levels;
        unsigned endFlags; // translucent and hidden bits after the passes
        int endMode;
    };
    const Case cases[] = {
        {kFadeOut, 256, 0, 100, {156, 56, 0, 0}, kDrawHidden, kFadeNone},
        {kFadeIn, 0, 256, 100, {100, 200, 256, 256}, 0, kFadeNone},
        {kFadeIn, 0, 128, 100, {100, 128, 128}, kDrawTranslucent, kFadeNone},
        // Pulse between 50 and 150 holding two passes at the top (hold byte 1).
        {0x100 | kFadePulse, 50, 150, 60, {110, 150, 150, 150, 90, 50, 110}, kDrawTranslucent, kFadePulse},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.modeWord);
        const int d = DisplayUse();
        DisplayActive(d, 0, 0, a, kDrawHidden, 0, nullptr, 1.0, 0);
        DisplayHyalineFade(d, c.modeWord, c.from, c.to, c.step);
        EXPECT_EQ(DisplayGetFlag(d) & kDrawHidden, 0u); // a fade shows the display
        const std::vector<int> levels =
            AfterEachFrame<int>(c.levels.size(), DisplayFrame, [d] { return g_displays[d].level; });
        EXPECT_EQ(levels, c.levels);
        EXPECT_EQ(DisplayGetFlag(d) & (kDrawTranslucent | kDrawHidden), c.endFlags);
        EXPECT_EQ(DisplayGetFadeMode(d), c.endMode);
        DisplayFree(d);
    }
}

TEST_F(DisplayTest, SpriteTextLayout) {
    // Glyph n is a 6 x 8 solid of value n + 1 (12 glyphs: 0-9, a, b).
    Image *glyphs[12];
    for (int i = 0; i < 12; ++i)
        glyphs[i] = art.Solid8(6, 8, static_cast<uint8_t>(i + 1));
    const int d = DisplayUse();
    DisplayActiveNumber(d, 10, 20, glyphs, 12, 0, nullptr, 1.0, 0, "1[2]3");
    DisplayFrame();
    EXPECT_EQ(At(10, 20), art.grey.entry[2]);     // 1
    EXPECT_EQ(At(16 + 4, 20), art.grey.entry[3]); // 2, four pixels further right
    EXPECT_EQ(At(16, 20), 0);                     // the gap "[" left
    EXPECT_EQ(At(10, 28), art.grey.entry[4]);     // 3 at the start x, one glyph height lower
    // Where each character is drawn, as the layout reads it: after "1" and the gap, then back at the
    // start after the line break.
    EXPECT_EQ(DisplayTextX(d, 0), 10);
    EXPECT_EQ(DisplayTextX(d, 2), 16 + 4);
    EXPECT_EQ(DisplayTextX(d, 4), 10);
    // Spacing, the space width of other characters, a letter beyond the table and a vertical step.
    ScreenClear(0);
    DisplayWidth(d, 2);
    DisplayNumber(d, "a Zc0");
    DisplaySetTextStep(d, 1);
    DisplayFrame();
    EXPECT_EQ(At(10, 20), art.grey.entry[11]);                // a at 10..15
    EXPECT_EQ(At(10 + 8 + 8 + 8, 23), 0);                     // "c" has no glyph here: it only advances
    EXPECT_EQ(At(10 + 8 + 8 + 8 + 8, 24), art.grey.entry[1]); // 0 after three advances of 6 + 2
    EXPECT_EQ(DisplayTextX(d, 4), 10 + 8 + 8 + 8 + 8);
    EXPECT_EQ(DisplayTextX(d, 99), 10 + 8 + 8 + 8 + 8 + 8) << "past the text: where the next would go";
    // Rate 2: glyphs twice as large, the space width follows.
    DisplayRate(d, 2.0);
    EXPECT_EQ(g_displays[d].height, 12);
    // Printf keeps 40 characters.
    DisplayPrintf(d, "%s", std::string(50, '7').c_str());
    EXPECT_EQ(std::string(g_displays[d].text), std::string(40, '7'));
}

TEST_F(DisplayTest, PaletteFlowRotatesInPlaceAndTurnsBack) {
    Palette pal{};
    for (int i = 0; i < 256; ++i)
        pal.entry[i] = static_cast<Colour>(i);
    Image *a = art.Solid8(2, 2, 1);
    const int d = DisplayUse();
    DisplayActive(d, 0, 0, a, 0, 0, &pal, 1.0, 0);
    DisplayFlowPalette(d, 1, 1, 4, 1, 2);
    for (int i = 0; i < 6; ++i)
        DisplayFrame();
    // Three rotations by one place upwards: 1 2 3 4 -> 2 3 4 1.
    EXPECT_EQ(pal.entry[1], 2);
    EXPECT_EQ(pal.entry[4], 1);
    DisplayFlowPaletteStop(d);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(pal.entry[i], i);
    // A long flow downwards, more than two turns, is put back as well.
    DisplayFlowPalette(d, 1, 1, 4, -1, 1);
    for (int i = 0; i < 9; ++i)
        DisplayFrame();
    EXPECT_EQ(pal.entry[1], 2);
    DisplayFlowPaletteStop(d);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(pal.entry[i], i);
    // Mode 2 turns back after a full turn of four.
    DisplayFlowPalette(d, 2, 1, 4, 1, 1);
    std::vector<int> firsts;
    for (int i = 0; i < 8; ++i) {
        DisplayFrame();
        firsts.push_back(pal.entry[1]);
    }
    EXPECT_THAT(firsts, ElementsAreArray({4, 3, 2, 1, 2, 3, 4, 1}));
    DisplayFree(d);
    EXPECT_EQ(pal.entry[1], 1);
}

TEST_F(DisplayTest, FrozenPictureLiesUnderTheDisplays) {
    ScreenClear(0x001F);
    ScreenFreeze(1, 1, 0); // keeps the picture as it is
    Image *a = art.Solid8(4, 4, 31);
    const int d = DisplayUse();
    DisplayActive(d, 10, 10, a, 0, 0, nullptr, 1.0, 0);
    ScreenClear(0);
    DisplayFrame();
    EXPECT_EQ(At(0, 0), 0x001F);
    EXPECT_EQ(At(11, 11), art.grey.entry[31]);
    ScreenUnfreeze();
}

TEST_F(DisplayTest, CompositeFrameOfEveryKind) {
    ScreenClear(RgbColour(0, 40, 0));
    Image *pattern = art.Pattern8(60, 40);
    Image *glyphs[10];
    for (int i = 0; i < 10; ++i)
        glyphs[i] = art.Solid8(8 + i, 12, static_cast<uint8_t>(10 + 2 * i));
    std::vector<uint16_t> words(30 * 20);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<uint16_t>(i % 30 < 15 ? 0x7C00 : 0x03E0);
    Image word{kImage555, 30, 20, words.data(), nullptr, 1200};
    DisplayTrail trail{};
    trail.palette = &art.grey;

    const int plain = DisplayUse(), zoomed = DisplayUse(), stretched = DisplayUse(), box = DisplayUse();
    const int text = DisplayUse(), rotated = DisplayUse(), ghost = DisplayUse();
    DisplayActive(plain, 20, 20, pattern, kDrawKey, 10, nullptr, 1.0, 0);
    DisplaySetShadow(plain, 6, 6);
    DisplayActive(zoomed, 120, 20, pattern, kDrawMirror, 10, nullptr, 0.5, 0);
    DisplaySetCentreZoom(zoomed, 1);
    DisplayActiveRate(stretched, 220, 20, &word, 0, 10, nullptr, 90, 30, 0);
    DisplayActiveHyaline(box, 30, 40, 100, 30, RgbColour(255, 255, 255), 20, 1.0, 128, 0);
    DisplayActiveNumber(text, 20, 100, glyphs, 10, 30, nullptr, 1.5, 0, "90210");
    DisplayActive(rotated, 400, 60, pattern, 0, 10, nullptr, 1.0, 0);
    DisplayRotary(rotated, 30, 30, 20, 1.0);
    DisplayActive(ghost, 300, 150, pattern, kDrawFlip, 10, nullptr, 1.0, 0);
    DisplayHyaline(ghost, 100);
    DisplayShadow(ghost, &trail);
    for (int i = 0; i < 4; ++i) {
        DisplayTrailPush(ghost);
        DisplayMoveXY(ghost, 30, 10);
    }
    DisplayFrame();
    std::vector<uint32_t> argb(kScreenPixels);
    plat::ConvertX1r5g5b5(g_screen.drawBuffer, argb.data(), kScreenPixels);
    plat::WritePng(std::string(MJ_BINARY_DIR) + "/display_composite.png", argb.data(), kScreenWidth, kScreenHeight,
                   nullptr);
    // Spot checks worked out by hand, then the whole frame against its recorded checksum.
    EXPECT_EQ(At(20, 20), art.grey.entry[1]);
    EXPECT_EQ(At(78, 21), art.grey.entry[1 + (58 + 1) % 30]);
    EXPECT_EQ(At(221, 20), 0x7C00);
    EXPECT_EQ(Crc32(g_screen.drawBuffer, kScreenBytes), 1641293962u)
        << "see display_composite.png in the build directory";
}

TEST_F(DisplayTest, HandleChecks) {
    Image *a = art.Solid8(2, 2, 1);
    const int d = DisplayUse();
    const FatalCase cases[] = {
        {"free a free slot", [] { DisplayFree(511); }, "資源使用錯誤(DisplayFree)"},
        {"out of range", [] { DisplayMoveXY(512, 0, 0); }, "資源使用錯誤(DisplayMoveXY)"},
        {"negative", [] { DisplayShow(-1, 1); }, "資源使用錯誤(DisplayShow)"},
        {"unactive a taken one", [d] { DisplayUnactive(d); }, "資源使用錯誤(DisplayUnactive)"},
        {"printf into an image",
         [d, a] {
             DisplayActive(d, 0, 0, a, 0, 0, nullptr, 1.0, 0);
             DisplayPrintf(d, "1");
         },
         "資源使用錯誤(DisplayPrintf)"},
        {"rotate a box",
         [d] {
             DisplayActiveHyaline(d, 0, 0, 1, 1, 0, 0, 1.0, 1, 0);
             DisplayRotary(d, 1, 0, 0, 1.0);
         },
         "資源使用錯誤(DisplayRotary)"},
    };
    for (const FatalCase &c : cases)
        EXPECT_EQ(FatalOf(c.call), c.message) << c.what;
    for (int i = 1; i < kDisplayCount; ++i)
        DisplayUse();
    EXPECT_EQ(FatalOf([] { DisplayUse(); }), "資源不足(DisplayUse)");
}

} // namespace
