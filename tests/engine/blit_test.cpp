// Blitters: every draw mode against pixels worked out by hand, scaled drawing against a resized copy
// drawn plainly, and rotated drawing against its symmetries and recorded frame checksums.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/blit.h"
#include "engine/memory_arena.h"
#include "engine/screen.h"
#include "engine/viewport.h"
#include "engine_test_support.h"

namespace {

using enginetest::Crc32;

class BlitTest : public enginetest::ArenaTest {
protected:
    static void SetUpTestSuite() {
        ArenaTest::SetUpTestSuite();
        ScreenInit();
    }
    void SetUp() override {
        ArenaTest::SetUp();
        ViewportInit();
        ScreenClear(kBack);
    }

    static Colour At(int x, int y) { return g_screen.drawBuffer[y * kScreenWidth + x]; }
    static uint32_t FrameCrc() { return Crc32(g_screen.drawBuffer, kScreenBytes); }
    // Row y of the screen from x, n pixels.
    static std::vector<Colour> Row(int x, int y, int n) {
        return std::vector<Colour>(g_screen.drawBuffer + y * kScreenWidth + x,
                                   g_screen.drawBuffer + y * kScreenWidth + x + n);
    }

    static constexpr Colour kBack = 0x1234 & 0x7FFF;
};

// A 3 x 2 picture of each kind: values 0..5 in reading order (kind 0 through a palette whose entry
// i is colour 0x0100 * i + 1).
struct Pictures {
    uint8_t indices[6] = {0, 1, 2, 3, 4, 5};
    uint16_t words[6] = {0, 0x0421, 0x0842, 0x0C63, 0x1084, 0x14A5};
    Palette palette{};
    Image indexed{kImageIndexed, 3, 2, indices, &palette, 6};
    Image word{kImage555, 3, 2, words, nullptr, 12};
    Pictures() {
        for (int i = 0; i < 256; ++i)
            palette[i] = static_cast<Colour>(0x0100 * i + 1);
    }
};

TEST_F(BlitTest, MirrorFlipAndKeyForIndexedAndWordPictures) {
    Pictures p;
    const Colour b = kBack;
    struct Case {
        unsigned flags;
        std::vector<Colour> top, bottom; // expected rows, in picture values v (kind 1: words[v])
    };
    // Values as kind-1 words; kind 0 gives palette entries of the same value.
    auto W = [&](int v) { return p.words[v]; };
    auto P = [&](int v) { return p.palette[v]; };
    for (bool indexed : {true, false}) {
        auto C = [&](int v) { return indexed ? P(v) : W(v); };
        const Case cases[] = {
            {0, {C(0), C(1), C(2)}, {C(3), C(4), C(5)}},
            {kDrawKey, {b, C(1), C(2)}, {C(3), C(4), C(5)}},
            {kDrawMirror, {C(2), C(1), C(0)}, {C(5), C(4), C(3)}},
            {kDrawFlip, {C(3), C(4), C(5)}, {C(0), C(1), C(2)}},
            {kDrawMirror | kDrawFlip | kDrawKey, {C(5), C(4), C(3)}, {C(2), C(1), b}},
        };
        for (const Case &c : cases) {
            ScreenClear(kBack);
            ImageDraw(0, 10, 20, indexed ? &p.indexed : &p.word, c.flags, nullptr, 256);
            EXPECT_EQ(Row(10, 20, 3), c.top) << "indexed " << indexed << " flags " << c.flags;
            EXPECT_EQ(Row(10, 21, 3), c.bottom) << "indexed " << indexed << " flags " << c.flags;
            EXPECT_EQ(At(9, 20), kBack);
            EXPECT_EQ(At(13, 21), kBack);
        }
    }
}

TEST_F(BlitTest, TranslucencyBlendsEachChannelAtTheLevel) {
    uint16_t white = 0x7FFF;
    Image img{kImage555, 1, 1, &white, nullptr, 2};
    struct Case {
        int level;
        Colour dest, expected;
    };
    const Case cases[] = {
        {256, 0x8000, 0x7FFF},                     // opaque, bit 15 cleared
        {0, 0x0421, 0x0421},                       // nothing of the source
        {128, 0x0000, 0x3DEF},                     // 31 * 128 / 256 = 15 in every channel
        {64, 0x7C00, (7 + 23) << 10 | 7 << 5 | 7}, // 31*64/256 + 31*192/256 = 7 + 23
    };
    for (const Case &c : cases) {
        ScreenClear(c.dest);
        ImageDraw(0, 0, 0, &img, kDrawTranslucent, nullptr, c.level);
        EXPECT_EQ(At(0, 0), c.expected) << c.level;
    }
}

TEST_F(BlitTest, AlphaPixelsMixWithTheScreen) {
    // Red 15 at alpha 15, 8 and 0; blue 15 at alpha 15 under translucency.
    uint16_t pixels[4] = {0xF00F, 0x800F, 0x000F, 0xFF00};
    Image img{kImage4444, 4, 1, pixels, nullptr, 8};
    ScreenClear(0x0000);
    ImageDraw(0, 0, 0, &img, 0, nullptr, 256);
    EXPECT_EQ(At(0, 0), (15 * 2 * 15 / 16) << 10); // 28: one sixteenth of the background remains
    EXPECT_EQ(At(1, 0), (15 * 2 * 8 / 16) << 10);
    EXPECT_EQ(At(2, 0), 0); // alpha 0 is never drawn
    EXPECT_EQ(At(3, 0), 28);
    ScreenClear(0x7FFF);
    ImageDraw(0, 0, 0, &img, kDrawTranslucent, nullptr, 0);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(At(x, 0), 0x7FFF) << x;                     // level 0 changes nothing
    ImageDraw(0, 0, 0, &img, kDrawTranslucent, nullptr, 128); // a = 15 * 128 / 256 = 7
    EXPECT_EQ(At(0, 0), ((31 * 9 + 15 * 14) / 16) << 10 | (31 * 9 / 16) << 5 | (31 * 9 / 16));
}

TEST_F(BlitTest, HalfBrightAndPaletteChoice) {
    Pictures p;
    Palette other{};
    for (int i = 0; i < 256; ++i)
        other[i] = 0x7FFF;
    ImageDraw(0, 0, 0, &p.indexed, 0, &other, 256);
    EXPECT_EQ(At(1, 0), 0x7FFF); // a palette passed to the draw wins over the image's
    ImageDraw(0, 0, 0, &p.indexed, kDrawHalfBright, &other, 256);
    EXPECT_EQ(At(1, 0), 0x3DEF);
    Image bare{kImageIndexed, 3, 2, p.indices, nullptr, 6};
    ImageDraw(0, 0, 0, &bare, 0, nullptr, 256);
    EXPECT_EQ(At(2, 0), DefaultPalette()[2]);
    const Palette *half = PaletteHalfBright(&p.palette);
    EXPECT_EQ((*half)[5], static_cast<Colour>(((0x0500 + 1) >> 1) & 0x3DEF));
}

TEST_F(BlitTest, ClippingAtEveryViewportEdge) {
    int vp = ViewportUse();
    ViewportSet(vp, 100, 100, 50, 40);
    uint16_t words[16];
    for (int i = 0; i < 16; ++i)
        words[i] = static_cast<uint16_t>(i + 1);
    Image img{kImage555, 4, 4, words, nullptr, 32};
    struct Case {
        const char *what;
        int x, y;
        int drawn; // pixels changed
    };
    const Case cases[] = {
        {"inside", 10, 10, 16},      {"left edge", -3, 10, 4},     {"right edge", 47, 10, 12},
        {"top edge", 10, -2, 8},     {"bottom edge", 10, 39, 4},   {"corner", -3, -3, 1},
        {"at the width", 50, 10, 0}, {"at the height", 10, 40, 0}, {"one column left", -3, 0, 4},
        {"wholly left", -4, 10, 0},
    };
    for (const Case &c : cases) {
        ScreenClear(kBack);
        ImageDraw(vp, c.x, c.y, &img, 0, nullptr, 256);
        int changed = 0;
        for (int i = 0; i < kScreenPixels; ++i)
            changed += g_screen.drawBuffer[i] != kBack;
        EXPECT_EQ(changed, c.drawn) << c.what;
        // Nothing outside the viewport.
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                if (x < 100 || x >= 150 || y < 100 || y >= 140) {
                    ASSERT_EQ(At(x, y), kBack) << c.what;
                }
    }
    // Mirrored and clipped on the left: the visible column is the picture's left end mirrored.
    ScreenClear(kBack);
    ImageDraw(vp, -3, 0, &img, kDrawMirror, nullptr, 256);
    EXPECT_EQ(At(100, 100), words[0]);
}

TEST_F(BlitTest, PackedRowsSkipRunsMirrorAndStayInTheirData) {
    Palette pal{};
    for (int i = 0; i < 256; ++i)
        pal[i] = static_cast<Colour>(i + 100);
    // 4 x 2: row 0 = skip 1, literal {0, 7, 8}; row 1 = literal {1, 2}, skip 2.
    uint8_t data[] = {0x81, 3, 0, 7, 8, 2, 1, 2, 0x82};
    Image img{kImagePacked, 4, 2, data, &pal, sizeof data};
    ImageDraw(0, 0, 0, &img, 0, nullptr, 256);
    EXPECT_EQ(Row(0, 0, 4), (std::vector<Colour>{kBack, 100, 107, 108})); // 0 inside a literal is drawn
    EXPECT_EQ(Row(0, 1, 4), (std::vector<Colour>{101, 102, kBack, kBack}));
    ScreenClear(kBack);
    ImageDraw(0, 0, 0, &img, kDrawMirror | kDrawFlip, nullptr, 256); // no flip for packed rows
    EXPECT_EQ(Row(0, 0, 4), (std::vector<Colour>{108, 107, 100, kBack}));
    // Rows above the viewport are walked, not drawn.
    ScreenClear(kBack);
    ImageDraw(0, 0, -1, &img, 0, nullptr, 256);
    EXPECT_EQ(Row(0, 0, 4), (std::vector<Colour>{101, 102, kBack, kBack}));
    // A literal run announcing more than the data holds, and one wider than the row.
    uint8_t bad[] = {0x7F, 5, 6};
    Image cut{kImagePacked, 2, 3, bad, &pal, sizeof bad};
    ScreenClear(kBack);
    ImageDraw(0, 0, 0, &cut, 0, nullptr, 256);
    EXPECT_EQ(Row(0, 0, 3), (std::vector<Colour>{105, 106, kBack}));
    EXPECT_EQ(At(0, 1), kBack);
}

TEST_F(BlitTest, HiddenAndMissingDrawNothing) {
    Pictures p;
    uint8_t packedData[] = {1, 5};
    Image packed{kImagePacked, 1, 1, packedData, nullptr, 2};
    for (const Image *img : {&p.indexed, &p.word, &packed}) {
        ImageDraw(0, 0, 0, img, kDrawHidden, nullptr, 256);
        ImageDrawRate(0, 0, 0, img, kDrawHidden, nullptr, 2.0, 256);
        ImageDrawRotary(0, 5, 5, img, kDrawHidden, nullptr, 1.0, 30, 0, 0, 256);
    }
    ImageDraw(0, 0, 0, nullptr, 0, nullptr, 256);
    ImageDrawRotary(0, 0, 0, nullptr, 0, nullptr, 1.0, 0, 0, 0, 256);
    ImageDrawRotary(0, 5, 5, &p.word, 0, nullptr, 0.0, 0, 0, 0, 256);
    EXPECT_EQ(FrameCrc(), (ScreenClear(kBack), FrameCrc()));
}

// A 37 x 23 picture of each kind with a pattern that shows any sampling difference.
struct Patterned {
    std::vector<uint8_t> indices;
    std::vector<uint16_t> words, alpha;
    Image indexed, word, alphaImage;
    explicit Patterned(int w = 37, int h = 23) : indices(w * h), words(w * h), alpha(w * h) {
        for (int i = 0; i < w * h; ++i) {
            indices[i] = static_cast<uint8_t>((i * 7 + i / w * 3) % 256);
            words[i] = static_cast<uint16_t>((i * 2654435761u >> 7) & 0x7FFF);
            alpha[i] = static_cast<uint16_t>((i * 40503u) & 0xFFFF);
        }
        indexed = {kImageIndexed, static_cast<int16_t>(w),     static_cast<int16_t>(h), indices.data(),
                   nullptr,       static_cast<uint32_t>(w * h)};
        word = {kImage555, static_cast<int16_t>(w),         static_cast<int16_t>(h), words.data(),
                nullptr,   static_cast<uint32_t>(2 * w * h)};
        alphaImage = {kImage4444, static_cast<int16_t>(w),         static_cast<int16_t>(h), alpha.data(),
                      nullptr,    static_cast<uint32_t>(2 * w * h)};
    }
};

TEST_F(BlitTest, ScaledDrawingMatchesAResizedCopyDrawnPlainly) {
    Patterned pic;
    int vp = ViewportUse();
    ViewportSet(vp, 30, 40, 300, 200);
    struct Case {
        int x, y;
        double rate;
        unsigned flags;
    };
    const Case cases[] = {
        {5, 5, 0.31, 0},
        {-20, 7, 2.5, kDrawMirror},
        {200, -30, 3.7, kDrawFlip | kDrawKey},
        {3, 150, 0.5, kDrawTranslucent},
        {-100, -50, 10.0, kDrawMirror | kDrawFlip},
        {0, 0, 0.001, 0},
        // Enlargements and slight reductions copy whole blocks of 32 screen pixels at once where the
        // processor can: blocks cut by the viewport's edges, a row's end and mirroring.
        {-7, 3, 1.5, 0},
        {250, 10, 1.5, kDrawMirror},
        {11, 13, 0.9, kDrawFlip},
        {1, 1, 0.6, kDrawMirror},
        {-5, -5, 7.3, 0},
    };
    for (const Image *img : {&pic.indexed, &pic.word, &pic.alphaImage}) {
        for (const Case &c : cases) {
            ScreenClear(kBack);
            ImageDrawRate(vp, c.x, c.y, img, c.flags, nullptr, c.rate, 100);
            uint32_t direct = FrameCrc();
            ScreenClear(kBack);
            int w = std::max(1, static_cast<int>(c.rate * img->width));
            int h = std::max(1, static_cast<int>(c.rate * img->height));
            ImageDraw(vp, c.x, c.y, ImageResize(img, w, h), c.flags, nullptr, 100);
            EXPECT_EQ(direct, FrameCrc()) << "kind " << int(img->kind) << " rate " << c.rate;
        }
    }
    // A rate of 0.001 draws one pixel: the picture's top-left.
    ScreenClear(kBack);
    ImageDrawRate(0, 4, 4, &pic.word, 0, nullptr, 0.001, 256);
    EXPECT_EQ(At(4, 4), pic.words[0]);
    EXPECT_EQ(At(5, 4), kBack);
}

TEST_F(BlitTest, ScaledDrawingNeedsNoArenaRoomForTheWholeCopy) {
    // At rate 100 a whole copy would need 37 * 23 * 10000 * 2 bytes, more than the arena holds.
    Patterned pic;
    uint32_t before = g_memoryArena.offset;
    ImageDrawRate(0, -1000, -1000, &pic.word, 0, nullptr, 100.0, 256);
    EXPECT_EQ(g_memoryArena.offset, before);
    // The grid steps are 37 * 256 / 3700 = 2 and 23 * 256 / 2300 = 2: column and row 1000 * 2 / 256 = 7.
    EXPECT_EQ(At(0, 0), pic.words[7 * 37 + 7]);
}

TEST_F(BlitTest, RotationSymmetries) {
    Patterned pic;
    // Angle 0 at rate 1 about the top-left corner: the table cosine is 65535, so offset u samples
    // column (u x 65535) >> 16 = u - 1 and the first column and row show twice.
    ImageDrawRotary(0, 50, 60, &pic.word, 0, nullptr, 1.0, 0, 0, 0, 256);
    for (int v = 1; v < 23; ++v)
        for (int u = 1; u < 37; ++u)
            ASSERT_EQ(At(50 + u, 60 + v), pic.words[(v - 1) * 37 + u - 1]) << u << "," << v;
    EXPECT_EQ(At(50, 60), pic.words[0]);
    EXPECT_EQ(At(49, 60), kBack);
    // Equivalent angles draw the same.
    for (auto [a, b] : {std::pair{-90, 270}, std::pair{360, 0}, std::pair{-725, 355}}) {
        ScreenClear(kBack);
        ImageDrawRotary(0, 400, 300, &pic.indexed, kDrawKey, nullptr, 1.7, a, 18, 11, 256);
        uint32_t first = FrameCrc();
        ScreenClear(kBack);
        ImageDrawRotary(0, 400, 300, &pic.indexed, kDrawKey, nullptr, 1.7, b, 18, 11, 256);
        EXPECT_EQ(first, FrameCrc()) << a << " vs " << b;
    }
    // Mirror, flip and half brightness have no effect on rotated drawing.
    ScreenClear(kBack);
    ImageDrawRotary(0, 400, 300, &pic.indexed, kDrawMirror | kDrawFlip | kDrawHalfBright, nullptr, 1.0, 45, 0, 0, 256);
    uint32_t flagged = FrameCrc();
    ScreenClear(kBack);
    ImageDrawRotary(0, 400, 300, &pic.indexed, 0, nullptr, 1.0, 45, 0, 0, 256);
    EXPECT_EQ(flagged, FrameCrc());
}

TEST_F(BlitTest, RotatedPicturesByRecordedChecksum) {
    // Checksums recorded from this implementation after checking the pictures by eye; they hold the
    // exact table arithmetic fixed.
    Patterned pic;
    int vp = ViewportUse();
    ViewportSet(vp, 100, 80, 500, 400);
    struct Case {
        const Image *img;
        unsigned flags;
        double rate;
        int angle, px, py;
        uint32_t crc;
    };
    const Case cases[] = {
        {&pic.indexed, 0, 1.0, 90, 0, 0, 3493825601u},
        {&pic.word, kDrawKey, 2.5, 30, 18, 11, 193909070u},
        {&pic.word, kDrawTranslucent, 0.75, 200, 5, 20, 3706487374u},
        {&pic.alphaImage, 0, 3.0, 315, 36, 22, 2315313761u},
        {&pic.alphaImage, kDrawTranslucent, 10.0, 123, 18, 11, 1809352360u},
    };
    for (const Case &c : cases) {
        ScreenClear(kBack);
        ImageDrawRotary(vp, 250, 200, c.img, c.flags, nullptr, c.rate, c.angle, c.px, c.py, 160);
        EXPECT_EQ(FrameCrc(), c.crc) << "kind " << int(c.img->kind) << " angle " << c.angle;
    }
}

// Wide 8-bit pictures with stretches of key: the keyed copy and the packed rows (the same picture
// with its zeros packed as skips) against pixels worked out one by one, in every mode, clipped by a
// viewport on all sides (runs longer than one 64-pixel block, cut anywhere). The bottom rows are
// dithered: runs of one to three pixels of either kind, as in noisy art.
TEST_F(BlitTest, KeyedAndPackedWidePicturesMatchThePixelsWorkedOut) {
    constexpr int kW = 300, kH = 8;
    Palette pal{};
    for (int i = 0; i < 256; ++i)
        pal[i] = static_cast<Colour>((i * 0x0123 + 7) & 0x7FFF);
    std::vector<uint8_t> idx(kW * kH);
    for (int i = 0; i < kW * kH; ++i) {
        const int x = i % kW;
        const bool key =
            i / kW < 4 ? (x / 37 + i / kW) % 3 == 0 : ((static_cast<unsigned>(i) * 2654435761u) >> 20) % 3 == 0;
        idx[i] = key ? 0 : static_cast<uint8_t>(1 + (i * 13) % 255);
    }
    // Packed: zeros become skips, other pixels literal runs of at most 127.
    std::vector<uint8_t> packedData;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW;) {
            const uint8_t *r = idx.data() + y * kW;
            int n = 0;
            const bool skip = r[x] == 0;
            while (x + n < kW && n < 127 && (r[x + n] == 0) == skip)
                ++n;
            if (skip) {
                packedData.push_back(static_cast<uint8_t>(0x80 | n));
            } else {
                packedData.push_back(static_cast<uint8_t>(n));
                packedData.insert(packedData.end(), r + x, r + x + n);
            }
            x += n;
        }
    }
    Image indexed{kImageIndexed, kW, kH, idx.data(), &pal, static_cast<uint32_t>(idx.size())};
    Image packed{kImagePacked, kW, kH, packedData.data(), &pal, static_cast<uint32_t>(packedData.size())};
    const int vp = ViewportUse();
    ViewportSet(vp, 50, 100, 500, 7); // cuts the picture's bottom rows and both ends below
    struct Case {
        int x, y;
        unsigned flags;
    } cases[] = {{10, 0, 0},
                 {-77, -1, 0},
                 {263, 1, 0},
                 {-1, 0, kDrawMirror},
                 {250, -2, kDrawMirror},
                 {5, 0, kDrawTranslucent},
                 {-130, 1, kDrawMirror | kDrawTranslucent}};
    for (const Case &c : cases) {
        for (const Image *img : {&indexed, &packed}) {
            const unsigned flags = c.flags | (img == &indexed ? unsigned{kDrawKey} : 0u);
            ScreenClear(kBack);
            ImageDraw(vp, c.x, c.y, img, flags, nullptr, 100);
            for (int sy = 0; sy < 7; ++sy) {
                for (int sx = 0; sx < 500; ++sx) {
                    Colour want = kBack;
                    const int i = sx - c.x, row = sy - c.y;
                    if (i >= 0 && i < kW && row >= 0 && row < kH) {
                        const uint8_t v = idx[row * kW + ((c.flags & kDrawMirror) ? kW - 1 - i : i)];
                        if (v != 0) want = (c.flags & kDrawTranslucent) ? BlendColour(pal[v], kBack, 100) : pal[v];
                    }
                    ASSERT_EQ(At(50 + sx, 100 + sy), want) << (img == &packed ? "packed" : "keyed") << " case x " << c.x
                                                           << " flags " << c.flags << " at " << sx << "," << sy;
                }
            }
            // Nothing outside the viewport.
            EXPECT_EQ(At(49, 100), kBack);
            EXPECT_EQ(At(550, 101), kBack);
            EXPECT_EQ(At(60, 107), kBack);
        }
    }
}

} // namespace
