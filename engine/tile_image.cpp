/*
 * Composes mahjong tile pictures into a fixed pool of 8-bit indexed image buffers. MjImgInit
 * allocates every slot's full 73 x 75 buffer once. MjImgUse and MjImgFree only flip the slot's
 * used flag. MjImgMake rewrites a slot's width, height and pixels in place and returns the slot's
 * own buffer, so the picture changes on the next Make for that slot. Palettes are stored as
 * pointers, set on every slot or on one.
 */
#include "engine/tile_image.h"

#include <algorithm>
#include <cstring>

#include "engine/fatal_error.h"
#include "engine/memory_arena.h"
#include "platform/text/big5.h"

MjImgSlot g_mjImgs[kMjImgCount];

namespace {

constexpr double kNoSlant = 32760;

// Checks only that MjImgInit gave the slot a buffer, not the used flag, so Make and SetPalette
// accept a slot whether or not it is marked used.
bool Valid(int slot) { return slot >= 0 && slot < kMjImgCount && g_mjImgs[slot].image != nullptr; }

// An 8-bit picture at another size; packed and 16-bit pictures are not tile art and give nothing.
const Image *Sized(const Image *image, int width, int height) {
    if (image == nullptr || image->kind != kImageIndexed) return nullptr;
    if (width == image->width && height == image->height) return image;
    return ImageResizeIndexed(image, width, height); // clamps a size under 1 to 1
}

} // namespace

void MjImgInit(const Palette *tilePalette) {
    for (MjImgSlot &s : g_mjImgs) {
        s.used = 0;
        s.image = ImageAlloc(kImageIndexed, kMjImgWidth, kMjImgHeight, kMjImgWidth * kMjImgHeight);
        std::memset(s.image->pixels, 0, s.image->bytes);
        s.image->palette = tilePalette;
    }
}

int MjImgUse() {
    for (int i = 0; i < kMjImgCount; ++i) {
        if (g_mjImgs[i].image != nullptr && !g_mjImgs[i].used) {
            g_mjImgs[i].used = 1;
            return i;
        }
    }
    FatalError("%s", mjtext::Big5("資源使用錯誤(MjImgUse)"));
}

void MjImgFree(int slot) {
    if (Valid(slot)) g_mjImgs[slot].used = 0;
}

Image *MjImgMake(int slot, double rate, const Image *body, const Image *face, int faceX, int faceY, double slant,
                 int faceWidth, int faceHeight) {
    if (!Valid(slot)) FatalError("%s", mjtext::Big5("資源使用錯誤(MjImgMake)"));
    Image *out = g_mjImgs[slot].image;
    // The scaled size is truncated: a rate of 0.5 on a 40 x 60 body asks for 20 x 30.
    if (rate != 1.0 && body != nullptr)
        body = Sized(body, static_cast<int>(rate * body->width), static_cast<int>(rate * body->height));
    // With no usable body the slot becomes a single pixel of value 0, so callers still get a
    // drawable image.
    if (body == nullptr || body->kind != kImageIndexed) {
        out->width = out->height = 1;
        out->Bytes8()[0] = 0;
        return out;
    }
    // The output rows are packed at stride w, not at the slot's full width. A body of 80 x 50
    // gives 73 x 50, and each row copies the first 73 bytes of a source row that starts at y * 80.
    const int w = std::min<int>(body->width, kMjImgWidth), h = std::min<int>(body->height, kMjImgHeight);
    out->width = static_cast<int16_t>(w);
    out->height = static_cast<int16_t>(h);
    for (int y = 0; y < h; ++y)
        std::memcpy(out->Bytes8() + y * w, body->Bytes8() + static_cast<size_t>(y) * body->width, w);
    if (face == nullptr) return out;
    if (faceWidth != 0) face = Sized(face, faceWidth, faceHeight);
    if (face == nullptr || face->kind != kImageIndexed) return out;
    // Any slant below 32760 makes trunc(i / slant) 0 for every row under 32760, so the face pastes
    // straight.
    if (slant == 0) slant = kNoSlant;
    // Only the low byte is kept: -1 becomes 255, and 300 becomes 44.
    const int fx = faceX & 0xFF, fy = faceY & 0xFF;
    for (int i = 0; i < face->height && fy + i < h; ++i) {
        // With fx 10 and a slant of 4, rows 0-3 start at column 10 and rows 4-7 at 11. A negative
        // slant moves the rows left instead.
        const int start = fx + static_cast<int>(i / slant);
        const uint8_t *src = face->Bytes8() + static_cast<size_t>(i) * face->width;
        // The row is clipped to the body: a start of -3 skips the face's first 3 pixels, and the
        // row's end is cut at w - start.
        const int from = std::max(0, -start), to = std::min<int>(face->width, w - start);
        if (from < to) std::memcpy(out->Bytes8() + (fy + i) * w + start + from, src + from, to - from);
    }
    return out;
}

void MjImgSetPaletteAll(const Palette *palette) {
    for (MjImgSlot &s : g_mjImgs) {
        if (s.image != nullptr) s.image->palette = palette;
    }
}

void MjImgSetPalette(int slot, const Palette *palette) {
    if (Valid(slot)) g_mjImgs[slot].image->palette = palette;
}
