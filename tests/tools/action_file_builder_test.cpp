// An action file described with the generator's helper, read back and played by the engine.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/action_group.h"
#include "engine/display.h"
#include "engine/memory_arena.h"
#include "engine/screen.h"
#include "engine/viewport.h"
#include "tools/assetgen/action_file_builder.h"

namespace {

using namespace assetgen;

TEST(ActionFileBuilderTest, DescribedFileLoadsAndPlays) {
    ActionFile f(12);
    const int pal = f.Palette(HueRamp({90, 200, 250}));
    Canvas up(120, 40);
    up.Frame(0, 0, 120, 40, kInkOutline).Ramp(1, 1, 118, 38).Label("開始", 24, kInkText);
    Canvas down = up;
    down.Recolour(kInkText, kInkWhite);
    Canvas star(29, 29);
    star.Star(14, 14, 12, kInkRampFirst).Disc(14, 14, 2, kInkWhite);
    const int button = f.Animation("button", {f.Picture(up), f.Picture(down)}, pal, 3);
    const int spark =
        f.Scripted("spark",
                   {Step({op::LoopStart(2), op::Sound(1), op::Picture(1, 0, 1, pal, 0, 2)}),
                    Step({op::LoopEnd(), op::Picture(1, 0, 1, pal, 0, 2)}), op::Picture(2, 0, 1, pal, 0, 0, true)},
                   {f.Picture(star, HotSpot::kCentre, true)});
    EXPECT_EQ(button, 0);
    EXPECT_EQ(spark, 1);
    // The label left text ink in the middle of the button.
    int ink = 0;
    for (int y = 8; y < 32; ++y)
        for (int x = 30; x < 90; ++x)
            ink += up.At(x, y) == kInkText;
    EXPECT_GT(ink, 60);

    const std::string dir = ::testing::TempDir() + "builder_" + std::to_string(getpid()) + "/";
    ASSERT_TRUE(f.Save(dir, "menu\\example.rom"));
    if (g_memoryArena.block == nullptr) {
        ASSERT_EQ(MemoryInit(), 1);
    }
    const uint32_t mark = g_memoryArena.offset;
    ScreenInit();
    ViewportInit();
    DisplayInit();
    ActionGroupInit();
    ActionInit();
    const int g = ActionGroupLoad((dir + "menu/example.rom").c_str());
    EXPECT_EQ(ActionGroupById(12), g);
    ASSERT_EQ(ActionGroupTotalAction(g), 2);
    EXPECT_EQ(ActionGroupAction(g, 1)->pictures[0].xOffset, 14);
    EXPECT_EQ(ActionGroupImage(g, 1, 0)->kind, kImagePacked);
    // After the exchange value 0 is black and 255 white; the ramp starts light.
    EXPECT_EQ(ActionGroupPalette(g, 0)->entry[255], RgbColour(255, 255, 255));
    EXPECT_EQ(ActionGroupPalette(g, 0)->entry[kInkRampFirst], RgbColour(90, 200, 250));

    const int a = ActionUse();
    ActionActive(a, 100, 100, g, spark, 0, 0, kEndHold, 1.0, 0);
    for (int i = 0; i < 4; ++i)
        ActionFrame();
    int x, y;
    ActionGetXY(a, &x, &y);
    // Moved up by the loop's first step once and by the step that ends the loop twice.
    EXPECT_EQ(y, 100 - 2 * 3);
    EXPECT_NE(DisplayGetFlag(g_actions[a].display) & 0x10u, 0u); // the last picture is hidden
    g_memoryArena.offset = mark;
    std::remove((dir + "menu/example.rom").c_str());
}

} // namespace

namespace {

// A canvas as rows of characters: '.' the key colour, digits the values 1-9.
std::vector<std::string> Rows(const assetgen::Canvas &c) {
    std::vector<std::string> rows;
    for (int y = 0; y < c.Height(); ++y) {
        std::string row;
        for (int x = 0; x < c.Width(); ++x)
            row += c.At(x, y) ? static_cast<char>('0' + c.At(x, y)) : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(ActionFileBuilderTest, RimOutlineAndPasteChangeOnlyWhatTheyShould) {
    using assetgen::Canvas;
    // Rim: the border of a lit block (the canvas edge counts as unlit) becomes the outline, its inside
    // stays; a lit pixel whose every neighbour is lit keeps its value.
    Canvas block(5, 4);
    block.Fill(1, 0, 4, 4, 3).Rim(1);
    EXPECT_EQ(Rows(block), (std::vector<std::string>{".1111", ".1331", ".1331", ".1111"}));
    // Outline: only key pixels around the ink change; other colours next to the ink stay.
    Canvas text(5, 3);
    text.Plot(2, 1, 9).Plot(3, 1, 4).Outline(9, 1);
    EXPECT_EQ(Rows(text), (std::vector<std::string>{".111.", ".194.", ".111."}));
    // Paste: the key colour of the source lets the destination show through; rows and columns past
    // the destination's edge are left out.
    Canvas into(4, 2, 5);
    Canvas from(3, 2);
    from.Plot(0, 0, 7).Plot(2, 1, 8);
    into.Paste(from, 2, 0);
    EXPECT_EQ(Rows(into), (std::vector<std::string>{"5575", "5555"}));
}

} // namespace
