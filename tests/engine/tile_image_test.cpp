// Tile images composed from a body and a face: scaling, slants, clipping to the 73 x 75 buffer, and a
// tile drawn slanted and shaded through another palette.
#include <gmock/gmock.h>

#include <vector>

#include "engine/blit.h"
#include "engine/tile_image.h"
#include "sprite_fixture.h"

namespace {

using namespace sprites;

struct Picture8 {
    std::vector<uint8_t> pixels;
    Image image;
    Picture8(int w, int h, uint8_t value) : pixels(static_cast<size_t>(w) * h, value) {
        image = Image{kImageIndexed, static_cast<int16_t>(w),     static_cast<int16_t>(h), pixels.data(),
                      nullptr,       static_cast<uint32_t>(w * h)};
    }
    void Set(int x, int y, uint8_t v) { pixels[static_cast<size_t>(y) * image.width + x] = v; }
};

class TileImageTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        for (int i = 0; i < 256; ++i)
            palette.entry[i] = static_cast<Colour>(i * 0x0421 & 0x7FFF);
        MjImgInit(&palette);
    }
    static uint8_t Px(const Image *im, int x, int y) { return im->Bytes8()[y * im->width + x]; }
    // The columns of row y of the image whose value is v.
    static std::vector<int> Columns(const Image *im, int y, uint8_t v) {
        std::vector<int> out;
        for (int x = 0; x < im->width; ++x)
            if (Px(im, x, y) == v) out.push_back(x);
        return out;
    }
    Palette palette{};
};

TEST_F(TileImageTest, BodyCopiedOrScaledAndFaceSlanted) {
    Picture8 body(40, 50, 3), face(6, 12, 9);
    face.Set(0, 0, 0); // value 0 is copied too: no key colour
    const int slot = MjImgUse();
    Image *tile = MjImgMake(slot, 1.0, &body.image, nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(tile->width, 40);
    EXPECT_EQ(tile->height, 50);
    EXPECT_EQ(tile->palette, &palette);
    EXPECT_EQ(Px(tile, 39, 49), 3);
    struct Case {
        double slant;
        std::vector<int> firstColumn; // of face rows 0, 3, 4, 8, 11
    };
    const Case cases[] = {
        {0, {5, 5, 5, 5, 5}},
        {4, {5, 5, 6, 7, 7}},
        {4.8, {5, 5, 5, 6, 7}},
        {-2, {5, 4, 3, 1, 0}}, // truncated toward zero; the row is cut at the body's left edge
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.slant);
        tile = MjImgMake(slot, 1.0, &body.image, &face.image, 5, 7, c.slant, 0, 0);
        std::vector<int> firsts;
        for (int row : {0, 3, 4, 8, 11}) {
            auto cols = Columns(tile, 7 + row, 9);
            firsts.push_back(cols.empty() ? -1 : cols.front() - (row == 0 ? 1 : 0));
        }
        EXPECT_EQ(firsts, c.firstColumn);
        EXPECT_EQ(Px(tile, 5, 7), 0); // row 0 never shifts
    }
    // Rate 0.5 halves the body; a face width resizes the face first.
    tile = MjImgMake(slot, 0.5, &body.image, &face.image, 2, 2, 0, 3, 4);
    EXPECT_EQ(tile->width, 20);
    EXPECT_EQ(tile->height, 25);
    EXPECT_EQ(Columns(tile, 3, 9), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(Columns(tile, 6, 9).size(), 0u);
}

TEST_F(TileImageTest, OversizeBodiesAndFacesStayInTheBuffer) {
    Picture8 body(200, 100, 4), face(120, 90, 8);
    const int slot = MjImgUse();
    Image *tile = MjImgMake(slot, 1.0, &body.image, &face.image, 250, 60, 3, 0, 0);
    EXPECT_EQ(tile->width, kMjImgWidth);
    EXPECT_EQ(tile->height, kMjImgHeight);
    // Face x 250 lies beyond the body: nothing of it; face rows stop at the body's last row.
    EXPECT_TRUE(Columns(tile, 74, 8).empty());
    tile = MjImgMake(slot, 1.0, &body.image, &face.image, 10, 60, 0, 0, 0);
    EXPECT_EQ(Columns(tile, 74, 8).size(), static_cast<size_t>(kMjImgWidth - 10));
    // A huge rate is cut to the buffer too.
    tile = MjImgMake(slot, 3.0, &body.image, nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(tile->width * tile->height, kMjImgWidth * kMjImgHeight);
}

TEST_F(TileImageTest, PoolAndPalettes) {
    for (int i = 0; i < kMjImgCount; ++i)
        EXPECT_EQ(MjImgUse(), i);
    EXPECT_EQ(FatalOf([] { MjImgUse(); }), "資源使用錯誤(MjImgUse)");
    MjImgFree(7);
    MjImgFree(-1);
    MjImgFree(kMjImgCount);
    EXPECT_EQ(MjImgUse(), 7);
    Palette other{};
    MjImgSetPalette(3, &other);
    MjImgSetPalette(999, &other);
    EXPECT_EQ(g_mjImgs[3].image->palette, &other);
    EXPECT_EQ(g_mjImgs[4].image->palette, &palette);
    MjImgSetPaletteAll(&other);
    EXPECT_EQ(g_mjImgs[299].image->palette, &other);
}

TEST_F(TileImageTest, SlantedTileDrawnShaded) {
    // A body with a border of 1 and inside 2; a face with a diagonal of 5.
    Picture8 body(30, 40, 2), face(10, 10, 0);
    for (int x = 0; x < 30; ++x) {
        body.Set(x, 0, 1);
        body.Set(x, 39, 1);
    }
    for (int i = 0; i < 10; ++i)
        face.Set(i, i, 5);
    Palette shade{};
    for (int i = 0; i < 256; ++i)
        shade.entry[i] = static_cast<Colour>((i * 0x0421 & 0x7FFF) >> 1 & 0x3DEF);
    const int slot = MjImgUse();
    Image *tile = MjImgMake(slot, 1.0, &body.image, &face.image, 8, 10, 2, 0, 0);
    ImageDraw(0, 100, 100, tile, kDrawKey, nullptr, 256);
    ImageDraw(0, 200, 100, tile, kDrawKey, &shade, 256);
    // Face row i sits at column 8 + i / 2 + i (its diagonal pixel).
    EXPECT_EQ(At(100 + 8 + 0, 110), palette.entry[5]);
    EXPECT_EQ(At(100 + 8 + 3 + 6, 116), palette.entry[5]);
    EXPECT_EQ(At(200 + 8 + 3 + 6, 116), shade.entry[5]);
    EXPECT_EQ(At(200, 100), shade.entry[1]);
    EXPECT_EQ(At(100 + 8 + 1, 110), palette.entry[0]); // the face's 0 replaced the body there
}

} // namespace
