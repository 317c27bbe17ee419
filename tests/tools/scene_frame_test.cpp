// A test scene from the generated data set, presented by the headless back end with its frame dump
// on: Chinese text through the 24-pixel fonts, scripted sprites of the common action file, and tiles
// composed slanted and straight. The frame is left at <build>/scene/frame000001.png for people to look
// at; the test checks what can be checked by reading the picture back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/action_group.h"
#include "engine/blit.h"
#include "engine/display.h"
#include "engine/font.h"
#include "engine/frame_step.h"
#include "engine/memory_arena.h"
#include "engine/screen.h"
#include "engine/tile_image.h"
#include "engine/viewport.h"
#include "platform/message_queue.h"
#include "platform/text/big5.h"
#include "platform/window.h"

namespace {

const std::string kGame = std::string(MJ_BINARY_DIR) + "/game/";

// An 8-bit picture of a Big5 character from the 24-pixel font, lit pixels in `value`.
Image *CharacterFace(const char *utf8, uint8_t value) {
    const char *big5 = mjtext::Big5(utf8);
    int width = 0;
    FontGlyph(static_cast<uint8_t>(big5[0]), static_cast<uint8_t>(big5[1]), &width);
    auto *image = static_cast<Image *>(MemoryAlloc(sizeof(Image)));
    *image = Image{kImageIndexed, 24, 24, MemoryAlloc(24 * 24), nullptr, 24 * 24};
    for (int i = 0; i < 24 * 24; ++i)
        image->Bytes8()[i] = FontGlyphBuffer()[i] ? value : 3;
    return image;
}

// A tile body: ivory with a darker rim and a green back edge at the bottom.
Image *TileBody() {
    auto *image = static_cast<Image *>(MemoryAlloc(sizeof(Image)));
    *image = Image{kImageIndexed, 40, 52, MemoryAlloc(40 * 52), nullptr, 40 * 52};
    for (int y = 0; y < 52; ++y)
        for (int x = 0; x < 40; ++x)
            image->Bytes8()[y * 40 + x] = y >= 46 ? 4 : (x == 0 || y == 0 || x == 39) ? 2 : 3;
    return image;
}

TEST(SceneFrameTest, TextSpritesAndTilesPresented) {
    ASSERT_TRUE(std::filesystem::exists(kGame + "system/font_l24.rom")) << "made by the gamedata build step";
    const std::string dumps = std::string(MJ_BINARY_DIR) + "/scene";
    // Only this test's own frames go: other tests keep their sheets in folders below.
    std::filesystem::create_directories(dumps);
    for (const auto &entry : std::filesystem::directory_iterator(dumps))
        if (entry.is_regular_file() && entry.path().filename().string().rfind("frame", 0) == 0)
            std::filesystem::remove(entry.path());
    plat::Config config;
    config.headless = true;
    config.passRate = 0;
    config.frameDumpDir = dumps;
    std::string error;
    ASSERT_TRUE(plat::Init(config, &error)) << error;
    g_app.mainWindow = plat::CreateMainWindow("scene", 800, 600, false, plat::DefWindowProc);
    ASSERT_EQ(ScreenInit(), 1);
    ViewportInit();
    if (g_memoryArena.block == nullptr) {
        ASSERT_EQ(MemoryInit(), 1);
    }
    DisplayInit();
    ActionGroupInit();
    ActionInit();
    ASSERT_EQ(FontLoadFrom(kGame), 1);
    const int common = ActionGroupLoad((kGame + "system\\common.rom").c_str());

    // Table felt, two scripted sprites (the countdown clock and a sparkle) stepped a few frames.
    ScreenClear(RgbColour(20, 90, 50));
    const int clock = ActionUse(), sparkle = ActionUse();
    ActionActive(clock, 640, 120, common, 16, 0, 100, 0, 1.0, 0);
    ActionActive(sparkle, 560, 120, common, 27, 0, 100, 0, 1.5, 0);
    for (int i = 0; i < 7; ++i)
        ActionFrame();

    // Tiles: one palette, faces from the 24-pixel font, straight, slanted both ways and scaled.
    Palette tiles{};
    tiles.entry[2] = RgbColour(150, 140, 110);
    tiles.entry[3] = RgbColour(245, 240, 220);
    tiles.entry[4] = RgbColour(30, 120, 70);
    tiles.entry[5] = RgbColour(40, 40, 160);
    tiles.entry[6] = RgbColour(200, 30, 30);
    MjImgInit(&tiles);
    Image *body = TileBody();
    const char *faces[] = {"萬", "中", "發", "東", "筒", "條"};
    const double slants[] = {0, 0, 4, 4, -4, -4};
    const double rates[] = {1.0, 1.0, 1.0, 1.0, 0.7, 0.7};
    for (int i = 0; i < 6; ++i) {
        Image *face = CharacterFace(faces[i], i == 1 ? 6 : 5);
        const int slot = MjImgUse();
        Image *tile = MjImgMake(slot, rates[i], body, face, 8, 8, slants[i], 0, 0);
        const int d = DisplayUse();
        DisplayActive(d, 60 + 60 * i, 300, tile, kDrawKey, 50, nullptr, 1.0, 0);
    }
    DisplayFrame();
    TextDraw(0, 60, 60, RgbColour(255, 255, 255), "%s", mjtext::Big5("台灣十六張麻將，測試畫面"));
    TextDraw(0, 60, 100, RgbColour(255, 230, 120), "%s", mjtext::Big5("東南西北 中發白 ABC xyz 0123"));
    TextDraw(0, 60, 140, RgbColour(200, 220, 255), "%s", mjtext::Big5("「符號」、。！？"));
    ASSERT_GT(ScreenPresent(), 0);

    const std::string png = dumps + "/frame000001.png";
    ASSERT_TRUE(std::filesystem::exists(png)) << png;
    const std::vector<uint32_t> &frame = plat::LastFrame();
    ASSERT_EQ(frame.size(), static_cast<size_t>(kScreenPixels));
    // Text: lit pixels in each line's colour; tiles: ivory bodies, the face ink and the red centre.
    auto count = [&](int x0, int y0, int w, int h, Colour c) {
        uint32_t want = 0;
        plat::ConvertX1r5g5b5(&c, &want, 1);
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                n += (frame[y * kScreenWidth + x] & 0xFFFFFF) == (want & 0xFFFFFF);
        return n;
    };
    EXPECT_GT(count(60, 60, 24 * 11, 24, RgbColour(255, 255, 255)), 300);
    EXPECT_GT(count(60, 100, 24 * 14, 24, RgbColour(255, 230, 120)), 200);
    EXPECT_GT(count(60, 300, 400, 60, tiles.entry[3]), 4000);
    EXPECT_GT(count(120, 300, 40, 52, tiles.entry[6]), 40);
    EXPECT_GT(count(60, 300, 40, 52, tiles.entry[5]), 40);
    FontFree();
    ScreenShutdown();
    plat::Shutdown();
}

} // namespace
