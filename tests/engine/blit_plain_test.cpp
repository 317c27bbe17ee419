// The plain 8-bit draw (no key, mirror or translucency) may take a wide-register path: every screen
// pixel against palette[index] worked out per pixel, for widths around the register width, clipping
// on every side, flipping and half brightness, and nothing written outside the picture or viewport.
#include <gtest/gtest.h>

#include <vector>

#include "engine/blit.h"
#include "engine/memory_arena.h"
#include "engine/screen.h"
#include "engine/viewport.h"

namespace {

constexpr Colour kBack = 0x5A5A & 0x7FFF;

struct PlainCase {
    int width, height;
    int viewX, viewY, viewW, viewH; // the viewport on the screen
    int x, y;                       // the picture in the viewport
    unsigned flags;
    bool ownPalette; // false: the engine's default palette
};

// What the screen must show: the background, with the visible part of the picture over it.
std::vector<Colour> Expected(const PlainCase &c, const std::vector<uint8_t> &indices, const Palette &palette) {
    std::vector<Colour> screen(kScreenPixels, kBack);
    for (int row = 0; row < c.height; ++row) {
        for (int col = 0; col < c.width; ++col) {
            const int vx = c.x + col, vy = c.y + row;
            if (vx < 0 || vy < 0 || vx >= c.viewW || vy >= c.viewH) continue;
            const int srcRow = (c.flags & kDrawFlip) ? c.height - 1 - row : row;
            Colour colour = palette[indices[srcRow * c.width + col]];
            if (c.flags & kDrawHalfBright) colour = static_cast<Colour>((colour >> 1) & 0x3DEF);
            screen[(c.viewY + vy) * kScreenWidth + c.viewX + vx] = colour;
        }
    }
    return screen;
}

TEST(BlitPlainTest, EveryPixelIsItsPaletteEntry) {
    if (g_memoryArena.block == nullptr) MemoryInit();
    ScreenInit();
    Palette palette{};
    for (int i = 0; i < 256; ++i)
        palette[i] = static_cast<Colour>((i * 0x9E37u + 0x0421u) & 0x7FFF);
    const PlainCase cases[] = {
        {1, 1, 0, 0, 800, 600, 5, 5, 0, true},
        {31, 3, 0, 0, 800, 600, 1, 2, 0, true},
        {32, 3, 0, 0, 800, 600, 0, 0, 0, true},
        {33, 3, 0, 0, 800, 600, 767, 0, 0, true},
        {63, 4, 0, 0, 800, 600, 3, 597, 0, true},
        {64, 4, 0, 0, 800, 600, 736, 596, kDrawFlip, true},
        {65, 5, 0, 0, 800, 600, 9, 9, kDrawHalfBright, true},
        {129, 7, 0, 0, 800, 600, 100, 100, kDrawFlip | kDrawHalfBright, false},
        {800, 600, 0, 0, 800, 600, 0, 0, 0, true},
        {800, 600, 0, 0, 800, 600, 0, 0, kDrawFlip, false},
        // Clipped on the left and the right of a viewport, at odd offsets into the picture.
        {200, 20, 101, 37, 150, 80, -37, 5, 0, true},
        {200, 20, 101, 37, 150, 80, 13, -7, kDrawFlip, true},
        {97, 90, 3, 1, 70, 60, -5, -11, kDrawHalfBright, true},
        {300, 2, 0, 0, 800, 600, -290, 0, 0, true},
        {300, 2, 0, 0, 800, 600, 799, 598, 0, true},
    };
    for (const PlainCase &c : cases) {
        std::vector<uint8_t> indices(static_cast<size_t>(c.width) * c.height);
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = static_cast<uint8_t>(i * 7 + i / c.width * 13); // every value, 0 included
        Image image{kImageIndexed,  static_cast<int16_t>(c.width),     static_cast<int16_t>(c.height),
                    indices.data(), c.ownPalette ? &palette : nullptr, static_cast<uint32_t>(indices.size())};
        ViewportInit();
        const int vp = ViewportUse();
        ViewportSet(vp, c.viewX, c.viewY, c.viewW, c.viewH);
        ScreenClear(kBack);
        ImageDraw(vp, c.x, c.y, &image, c.flags, nullptr, 256);
        const std::vector<Colour> want = Expected(c, indices, c.ownPalette ? palette : DefaultPalette());
        int wrong = 0, first = -1;
        for (int i = 0; i < kScreenPixels; ++i) {
            if (g_screen.drawBuffer[i] != want[i]) {
                if (first < 0) first = i;
                ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << c.width << " x " << c.height << " at " << c.x << ", " << c.y << " flags " << c.flags
                            << ": first at screen " << first % kScreenWidth << ", " << first / kScreenWidth;
    }
}

} // namespace
