// The tile file of the data set, composed through the engine's tile images (body + face at the
// view's place and slant, at a rate) and presented by the headless back end: sheets of the bottom
// hand, lying rows, every kind large, the sides and the backs in several palettes are left in
// <build>/scene/tiles/ for people to look at. The test checks what can be checked by reading the
// pictures: every set is there in its size, every composed tile fits the 73 x 75 tile image with its
// face inside the body, the faces use the same palette entries in every palette, and the kinds differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/action_group.h"
#include "engine/app_shell.h"
#include "engine/blit.h"
#include "engine/display.h"
#include "engine/memory_arena.h"
#include "engine/screen.h"
#include "engine/tile_image.h"
#include "engine/viewport.h"
#include "platform/message_queue.h"
#include "platform/window.h"
#include "resources/layout.h"
#include "resources/table_layers.h"

namespace {

namespace mj = layout::mj;
namespace tl = layout::table_layer;

const std::string kGame = std::string(MJ_BINARY_DIR) + "/game/";

class TileSheetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Each test runs in a process of its own, perhaps side by side: the sheets are replaced one by
        // one, never the folder.
        dumps_ = std::string(MJ_BINARY_DIR) + "/scene/tiles";
        std::filesystem::create_directories(dumps_);
    }

    void SetUp() override {
        if (!std::filesystem::exists(kGame + ".stamp"))
            GTEST_SKIP() << "the data set is made by the gamedata build step";
        plat::Config config;
        config.headless = true;
        config.passRate = 0;
        config.frameDumpDir = dumps_;
        std::string error;
        ASSERT_TRUE(plat::Init(config, &error)) << error;
        g_app.mainWindow = plat::CreateMainWindow("tiles", 800, 600, false, plat::DefWindowProc);
        ASSERT_EQ(ScreenInit(), 1);
        ViewportInit();
        if (g_memoryArena.block == nullptr) {
            ASSERT_EQ(MemoryInit(), 1);
        }
        mark_ = g_memoryArena.offset;
        DisplayInit();
        ActionGroupInit();
        group_ = ActionGroupLoad((kGame + mj::kFile).c_str());
        ASSERT_GE(group_, 0);
        MjImgInit(ActionGroupPalette(group_, 0));
    }

    void TearDown() override {
        if (group_ >= 0) ActionGroupFree(group_);
        g_memoryArena.offset = mark_;
        ScreenShutdown();
        plat::Shutdown();
    }

    Image *Picture(int action, int picture) const { return ActionGroupImage(group_, action, picture); }
    const Palette *Pal(int n) const { return ActionGroupPalette(group_, n); }

    // A composed tile shown at (x, y).
    void Show(int x, int y, double rate, const Image *body, const Image *face, int faceX, int faceY, double slant,
              int priority, const Palette *palette = nullptr, double zoom = 1.0, unsigned flags = kDrawKey,
              int faceWidth = 0, int faceHeight = 0) {
        const int slot = MjImgUse();
        Image *tile = MjImgMake(slot, rate, body, face, faceX, faceY, slant, faceWidth, faceHeight);
        DisplayActive(DisplayUse(), x, y, tile, flags, priority, palette, zoom, 0);
    }
    void Upright(int x, int y, int view, int kind, double zoom = 1.0, int priority = 100) {
        const mj::ViewRow &v = mj::kViewRows[view];
        Show(x, y, 1.0, Picture(mj::kUprightBodies, view), Picture(mj::kUprightFaces, kind), v.uprightFaceX,
             mj::kUprightFaceY, v.uprightSlant, priority, nullptr, zoom);
    }
    void Lying(int x, int y, int view, int kind, double zoom = 1.0, int priority = 100) {
        const mj::ViewRow &v = mj::kViewRows[view];
        Show(x, y, 1.0, Picture(mj::kLyingBodies, view), Picture(mj::kLyingFaces, kind), v.lyingFaceX, mj::kLyingFaceY,
             v.lyingSlant, priority, nullptr, zoom);
    }

    // Starts a sheet: the felt, no displays, every tile image free.
    void NewSheet() {
        ScreenClear(RgbColour(24, 96, 56));
        DisplayInit();
        for (int i = 0; i < kMjImgCount; ++i)
            MjImgFree(i);
    }

    // Presents the display list and keeps the frame as <name>.png.
    void Present(const char *name) {
        DisplayFrame();
        ASSERT_GT(ScreenPresent(), 0);
        namespace fs = std::filesystem;
        std::string newest;
        for (const auto &e : fs::directory_iterator(dumps_))
            if (e.path().filename().string().rfind("frame", 0) == 0) newest = e.path().string();
        ASSERT_FALSE(newest.empty());
        fs::rename(newest, dumps_ + "/" + name + ".png");
    }

    static inline std::string dumps_;
    int group_ = -1;
    uint32_t mark_ = 0;
};

// Sizes of every set, and the fit of every composed tile: the body within 73 x 75 and each face row
// inside the body's columns and rows, at every view.
TEST_F(TileSheetTest, EverySetHasItsSizeAndEveryTileFits) {
    struct Set {
        int action, pictures, width, height; // width 0: any size that fits the tile image
    };
    const Set sets[] = {
        {mj::kUprightBodies, mj::kViews, 0, 0},
        {mj::kLyingBodies, mj::kViews, 0, 0},
        {mj::kLyingBackBodies, mj::kViews, 0, 0},
        {mj::kTopBacks, mj::kViews, 0, 0},
        {mj::kSideBacks, 2, 0, 0},
        {mj::kUprightFaces, mj::kKinds, mj::kUprightFaceWidth, mj::kUprightFaceHeight},
        {mj::kLyingFaces, mj::kKinds, mj::kLyingFaceWidth, mj::kLyingFaceHeight},
        {mj::kSmallFaces, mj::kKinds, mj::kSmallFaceWidth, mj::kSmallFaceHeight},
        {mj::kRightLyingTiles, mj::kKinds, 0, 0},
        {mj::kLeftLyingTiles, mj::kKinds, 0, 0},
    };
    ASSERT_EQ(ActionGroupTotalAction(group_), mj::kActions);
    EXPECT_GE(g_actionGroups[group_].paletteCount, mj::kPalettes);
    for (const Set &s : sets) {
        SCOPED_TRACE(s.action);
        ASSERT_EQ(ActionGroupAction(group_, s.action)->pictureCount, s.pictures);
        for (int p = 0; p < s.pictures; ++p) {
            const Image *image = Picture(s.action, p);
            ASSERT_EQ(image->kind, kImageIndexed);
            EXPECT_LE(image->width, kMjImgWidth);
            EXPECT_LE(image->height, kMjImgHeight);
            if (s.width != 0) {
                EXPECT_EQ(image->width, s.width);
                EXPECT_EQ(image->height, s.height);
            }
        }
    }
    // Each face row, pasted as the tile images paste it, lies on the body's plain ground: inside its
    // columns and rows, over one value (not over a key pixel, an edge or the rim).
    auto fits = [](const Image *body, const Image *face, int fx, int fy, double slant) {
        if (slant == 0) slant = 32760;
        const uint8_t ground = body->Bytes8()[(fy + face->height / 2) * body->width + fx + face->width / 2];
        if (ground == 0) return false;
        for (int i = 0; i < face->height; ++i) {
            const int x0 = fx + static_cast<int>(i / slant), y = fy + i;
            if (x0 < 0 || x0 + face->width > body->width || y >= body->height) return false;
            for (int x = x0; x < x0 + face->width; ++x)
                if (body->Bytes8()[y * body->width + x] != ground) return false;
        }
        return true;
    };
    for (int v = 0; v < mj::kViews; ++v) {
        SCOPED_TRACE(v);
        const mj::ViewRow &view = mj::kViewRows[v];
        EXPECT_TRUE(fits(Picture(mj::kUprightBodies, v), Picture(mj::kUprightFaces, 0), view.uprightFaceX,
                         mj::kUprightFaceY, view.uprightSlant));
        EXPECT_TRUE(fits(Picture(mj::kLyingBodies, v), Picture(mj::kLyingFaces, 0), view.lyingFaceX, mj::kLyingFaceY,
                         view.lyingSlant));
        // The top side: the lying body at rate 0.45 with the small face at 0.45 of the lying face x.
        const Image *body = Picture(mj::kLyingBodies, v);
        const int slot = MjImgUse();
        const Image *top = MjImgMake(slot, 0.45, body, nullptr, 0, 0, 0, 0, 0);
        EXPECT_TRUE(fits(top, Picture(mj::kSmallFaces, 0), static_cast<int>(0.45 * view.lyingFaceX), mj::kTopFaceY,
                         view.lyingSlant));
        MjImgFree(slot);
    }
}

// Faces draw with the same entries in every palette, and only the back's entries change between
// palettes; every kind's face differs from every other's.
TEST_F(TileSheetTest, FacesShareThePaletteAndTheKindsDiffer) {
    std::set<int> faceInks;
    for (int k = 0; k < mj::kKinds; ++k) {
        const Image *f = Picture(mj::kUprightFaces, k);
        faceInks.insert(f->Bytes8(), f->Bytes8() + f->width * f->height);
    }
    std::set<int> backInks;
    for (int v = 0; v < mj::kViews; ++v)
        for (const Image *b : {Picture(mj::kLyingBackBodies, v), Picture(mj::kTopBacks, v)})
            for (int i = 0; i < b->width * b->height; ++i)
                if (b->Bytes8()[i] != 0) backInks.insert(b->Bytes8()[i]);
    std::set<int> changing;
    for (int p = 1; p < mj::kPalettes; ++p)
        for (int e = 1; e < 256; ++e)
            if (Pal(p)->entry[e] != Pal(0)->entry[e]) changing.insert(e);
    for (int ink : faceInks)
        EXPECT_EQ(changing.count(ink), 0u) << "face ink " << ink << " changes between palettes";
    EXPECT_FALSE(changing.empty());
    int backsChanging = 0;
    for (int ink : backInks)
        backsChanging += changing.count(ink) > 0;
    EXPECT_GT(backsChanging, 0) << "the backs look the same in every palette";
    for (int a = 0; a < 44; ++a)
        for (int b = a + 1; b < 44; ++b) {
            if (a == 34 || a == 35 || b == 34 || b == 35) continue;
            for (int action : {mj::kUprightFaces, mj::kLyingFaces, mj::kSmallFaces}) {
                const Image *fa = Picture(action, a), *fb = Picture(action, b);
                EXPECT_FALSE(std::equal(fa->Bytes8(), fa->Bytes8() + fa->width * fa->height, fb->Bytes8()))
                    << "kinds " << a << " and " << b << " of set " << action;
            }
        }
}

// The sheets to look at.
TEST_F(TileSheetTest, SheetsForPeopleToLookAt) {
    const int hand[17] = {0, 4, 8, 10, 12, 17, 18, 21, 26, 27, 28, 29, 30, 31, 32, 33, 22};
    // 0. A close look: a few views of the standing and lying hand, three times enlarged, and the sides.
    NewSheet();
    for (int i = 0; i < 5; ++i) {
        const int view = i * 4;
        Upright(4 + i * 160, 4, view, hand[view * 3 % 17], 3.0);
        Lying(4 + i * 160, 235, view, hand[(view * 5 + 3) % 17], 3.0);
        const mj::ViewRow &v = mj::kViewRows[view];
        Show(4 + i * 160, 400, 0.45, Picture(mj::kLyingBodies, view), Picture(mj::kSmallFaces, hand[i * 3]),
             static_cast<int>(0.45 * v.lyingFaceX), mj::kTopFaceY, v.lyingSlant, 100, nullptr, 4.0);
        Show(84 + i * 160, 400, 0.45, Picture(mj::kTopBacks, view), nullptr, 0, 0, 0, 100, nullptr, 3.0);
    }
    Present("detail");
    NewSheet();
    const Image *sideBack = Picture(mj::kSideBacks, mj::kSideUprightBack);
    const Image *sideDown = Picture(mj::kSideBacks, mj::kSideLyingBack);
    Show(10, 10, 1.0, sideBack, nullptr, 0, 0, 0, 100, nullptr, 3.0);
    Show(120, 10, 1.0, Picture(mj::kLeftLyingTiles, 27), nullptr, 0, 0, 0, 100, nullptr, 3.0);
    Show(10, 300, 1.0, sideDown, nullptr, 0, 0, 0, 100, nullptr, 3.0);
    Show(790 - 3 * sideBack->width, 10, 1.0, sideBack, nullptr, 0, 0, 0, 100, nullptr, 3.0, kDrawKey | kDrawMirror);
    Show(600 - 3 * Picture(mj::kRightLyingTiles, 36)->width, 10, 1.0, Picture(mj::kRightLyingTiles, 36), nullptr, 0, 0,
         0, 100, nullptr, 3.0);
    Show(420, 300, 1.0, Picture(mj::kRightLyingTiles, 2), nullptr, 0, 0, 0, 100, nullptr, 3.0);
    Present("detail_sides");

    // 1. The bottom row: the standing hand at its advances, the same hand lying face up and face down,
    //    and the top side's standing backs and small-faced lying tiles.
    NewSheet();

    int x = 0;
    for (int s = 0; s < mj::kViews; ++s) {
        x += mj::kViewRows[s].xAdvance;
        Upright(x, 470, s, hand[s], 1.0, tl::BottomRowLayer(mj::kViewRows[s].priorityOffset));
        Lying(x, 370, s, hand[16 - s], 1.0, 7000 + mj::kViewRows[s].priorityOffset);
        const mj::ViewRow &v = mj::kViewRows[s];
        Show(x, 300, 1.0, Picture(mj::kLyingBackBodies, s), nullptr, 0, 0, 0, 6000 + v.priorityOffset);
        // Top side: slot 16 - s at x = 223 + 20 * s, standing backs and lying tiles with small faces.
        Show(223 + 20 * s, 120, 0.45, Picture(mj::kTopBacks, s), nullptr, 0, 0, 0, tl::TopRowLayer(v.priorityOffset),
             Pal(0));
        Show(223 + 20 * s, 220, 0.45, Picture(mj::kLyingBodies, s), Picture(mj::kSmallFaces, (s * 5) % 34),
             static_cast<int>(0.45 * v.lyingFaceX), mj::kTopFaceY, v.lyingSlant, tl::TopRowLayer(v.priorityOffset));
    }
    Present("bottom_row");

    // 1b. A table: both hands of the bottom and top, the walls' near and far rows, a full river grid
    //     drawn through the display zoom, and the side hands along rows like the table's.
    NewSheet();
    x = 0;
    for (int s = 0; s < mj::kViews; ++s) {
        const mj::ViewRow &v = mj::kViewRows[s];
        x += v.xAdvance;
        Upright(x, 470, s, hand[s], 1.0, tl::BottomRowLayer(v.priorityOffset));
        Show(223 + 20 * s, 216, 0.45, Picture(mj::kTopBacks, s), nullptr, 0, 0, 0, tl::TopRowLayer(v.priorityOffset),
             Pal(0));
    }
    for (int i = 0; i < 9; ++i) {
        const Image *down = Picture(mj::kLyingBackBodies, i);
        for (int layer = 0; layer < 2; ++layer) {
            Show(549 - 19 * i, 438 - 16 * layer, 0.45, down, nullptr, 0, 0, 0,
                 (layer ? tl::kBottomWallUpper : tl::kBottomWallLower) + i, nullptr, 1.0, kDrawKey | kDrawMirror);
            Show(225 + 19 * i, 438 - 16 * layer, 0.45, down, nullptr, 0, 0, 0,
                 (layer ? tl::kBottomWallUpper : tl::kBottomWallLower) + i);
            Show(287 + 13 * i, 265 - 10 * layer, 0.31, down, nullptr, 0, 0, 0,
                 (layer ? tl::kTopWallUpper : tl::kTopWallLower) + i, Pal(0));
            Show(509 - 13 * i, 265 - 10 * layer, 0.31, down, nullptr, 0, 0, 0,
                 (layer ? tl::kTopWallUpper : tl::kTopWallLower) + i, Pal(0), 1.0, kDrawKey | kDrawMirror);
        }
    }
    const int riverStart[7] = {253, 241, 228, 213, 198, 182, 166}, riverStep[7] = {20, 21, 23, 25, 27, 29, 31};
    const int riverY[7] = {260, 278, 299, 321, 345, 372, 399};
    const double riverZoom[7] = {0.48, 0.56, 0.58, 0.64, 0.68, 0.73, 0.80};
    const int columnView[14] = {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16};
    for (int row = 0; row < 7; ++row)
        for (int c = 0; c < 14; ++c) {
            const int rx = riverStart[row] + c * riverStep[row] + (c >= 7 ? static_cast<int>(10 * riverZoom[row]) : 0);
            Lying(rx, riverY[row], columnView[c], (row * 14 + c) * 5 % 44 == 34 ? 0 : (row * 14 + c) * 5 % 44,
                  riverZoom[row], tl::RiverLayer(row, c < 7 ? c + 1 : 13 - c));
        }
    for (int r = 0; r < 17; ++r) {
        const double rate = 0.57 + 0.43 * r / 16;
        const int lx = 199 - 14 * r, ly = 218 + 14 * r;
        const Image *back = Picture(mj::kSideBacks, mj::kSideUprightBack);
        const int rw = static_cast<int>(back->width * rate);
        Show(lx, ly, rate, back, nullptr, 0, 0, 0, tl::SideRowLayer(r), Pal(0));
        Show(800 - lx - rw, ly, rate, back, nullptr, 0, 0, 0, tl::SideRowLayer(r), Pal(0), 1.0, kDrawKey | kDrawMirror);
    }
    Present("table");

    // 2. Every kind large: the standing tile of the middle view at zoom 1.5, and the lying one.
    NewSheet();
    for (int k = 0; k < mj::kKinds; ++k) {
        Upright(8 + (k % 11) * 72, 4 + (k / 11) * 115, 8, k, 1.5);
    }
    Present("kinds_upright");
    NewSheet();
    for (int k = 0; k < mj::kKinds; ++k) {
        Lying(8 + (k % 11) * 72, 10 + (k / 11) * 80, 8, k, 1.5);
        // and the small faces at the top side's size, twice enlarged
        const mj::ViewRow &v = mj::kViewRows[8];
        Show(8 + (k % 11) * 72, 340 + (k / 11) * 62, 0.45, Picture(mj::kLyingBodies, 8), Picture(mj::kSmallFaces, k),
             static_cast<int>(0.45 * v.lyingFaceX), mj::kTopFaceY, 0, 100, nullptr, 2.0);
    }
    Present("kinds_lying");

    // 3. The sides: left and right hands standing and lying along a row like the table's, growing
    //    nearer; the backs mirrored on the right.
    NewSheet();
    for (int r = 0; r < 17; ++r) {
        const double rate = 0.57 + 0.43 * r / 16;
        const int lx = 199 - 14 * r, ly = 218 + 14 * r;
        const int kind = (r * 7) % 34;
        const Palette *pal = Pal(0);
        const Image *back = Picture(mj::kSideBacks, mj::kSideUprightBack);
        const Image *lying = Picture(mj::kLeftLyingTiles, kind);
        Show(lx, ly, rate, back, nullptr, 0, 0, 0, tl::SideRowLayer(r), pal);
        Show(lx + 150, ly, rate, lying, nullptr, 0, 0, 0, tl::SideRowLayer(r), pal);
        const Image *right = Picture(mj::kRightLyingTiles, kind);
        const int rw = static_cast<int>(back->width * rate), lw = static_cast<int>(right->width * rate);
        Show(800 - lx - rw, ly, rate, back, nullptr, 0, 0, 0, tl::SideRowLayer(r), pal, 1.0, kDrawKey | kDrawMirror);
        Show(800 - (lx + 150) - lw, ly, rate, right, nullptr, 0, 0, 0, tl::SideRowLayer(r), pal);
        if (r % 4 == 0) {
            const Image *down = Picture(mj::kSideBacks, mj::kSideLyingBack);
            Show(360 + 0, 60 + 3 * r * 9, rate, down, nullptr, 0, 0, 0, tl::SideRowLayer(r), pal);
            Show(440 - static_cast<int>(down->width * rate), 60 + 3 * r * 9, rate, down, nullptr, 0, 0, 0,
                 tl::SideRowLayer(r), pal, 1.0, kDrawKey | kDrawMirror);
        }
    }
    Present("sides");

    // 4. Every kind on the left and right side at rate 1, and the backs in every palette.
    NewSheet();
    for (int k = 0; k < mj::kKinds; ++k) {
        Show(4 + (k % 11) * 72, 4 + (k / 11) * 36, 1.0, Picture(mj::kLeftLyingTiles, k), nullptr, 0, 0, 0, 100 + k);
        Show(4 + (k % 11) * 72, 150 + (k / 11) * 36, 1.0, Picture(mj::kRightLyingTiles, k), nullptr, 0, 0, 0, 100 + k);
    }
    for (int p = 0; p < mj::kPalettes; ++p) {
        const int bx = 4 + (p % 16) * 49, by = 320 + (p / 16) * 140;
        Show(bx, by, 1.0, Picture(mj::kTopBacks, 8), nullptr, 0, 0, 0, 100, Pal(p));
        Show(bx, by + 75, 1.0, Picture(mj::kLyingBackBodies, 8), nullptr, 0, 0, 0, 100, Pal(p));
    }
    Present("backs");
}

} // namespace
