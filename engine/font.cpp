/*
 * Loads the three 24-pixel bitmap fonts whole into memory and turns text into glyph pixels.
 * FontGlyph picks the font and glyph index from a byte and the byte after it. Expand unpacks that
 * glyph into the shared 24 x 24 glyph buffer. TextDraw and FontNameToImage walk a string,
 * expanding one character at a time and plotting the buffer's lit pixels to a viewport or into an
 * 8-bit picture. Every FontGlyph call overwrites the buffer, so each glyph must be used before the
 * next is expanded. Until FontLoadFrom succeeds, the drawing calls return x unchanged.
 */
#include "engine/font.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/frame_step.h"
#include "engine/image.h"
#include "platform/text/big5.h"

namespace {

using FontFile = std::vector<uint8_t>;

// Each font file is held whole as raw bytes. They are empty before loading and after FontFree.
FontFile s_large, s_symbols, s_single; // font_l24, font_e24, font_a24
// The row stride is always 24, even for 16-pixel glyphs; only the first width columns of a row can
// be lit.
uint8_t s_glyphBuffer[24 * 24];        // one byte a pixel
bool s_loaded = false;

// The file is read in 64 KiB pieces until fread returns 0, so its size need not be known first.
// The old contents are dropped only after the file has opened.
bool ReadWhole(const std::string &path, FontFile *font) {
    std::FILE *f = DataFileOpen(path.c_str());
    if (f == nullptr) return false;
    font->clear();
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        font->insert(font->end(), chunk, chunk + n);
    std::fclose(f);
    return true;
}

// Expands glyph `index` of a font whose glyphs are `width` pixels wide; a glyph past the file's end
// stays blank.
void Expand(const FontFile &font, long index, int width) {
    // Clearing first leaves a blank cell when the index check below rejects the glyph.
    std::memset(s_glyphBuffer, 0, 24 * 24);
    // Example: width 24 gives 3 bytes a row and 72 bytes a glyph; width 16 gives 2 and 48.
    const int rowBytes = width / 8, glyphBytes = rowBytes * 24;
    // The whole glyph must lie inside the file: glyph 10 of the 16-pixel font needs at least 11 x
    // 48 = 528 bytes.
    if (index < 0 || static_cast<size_t>(index + 1) * glyphBytes > font.size()) return;
    const uint8_t *g = font.data() + static_cast<size_t>(index) * glyphBytes;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < width; ++x) {
            // Bit 7 of each byte is the leftmost pixel, so x = 9 tests byte 1 with mask 0x40.
            if (g[y * rowBytes + x / 8] & (0x80 >> (x % 8))) s_glyphBuffer[y * 24 + x] = 0x80;
        }
    }
}

} // namespace

int FontLoadFrom(const std::string &directory) {
    // The && stops at the first file that cannot be read. Whatever was read is then freed, so
    // either all three fonts are loaded or none is.
    const bool ok = ReadWhole(directory + "system\\font_l24.rom", &s_large) &&
                    ReadWhole(directory + "system\\font_e24.rom", &s_symbols) &&
                    ReadWhole(directory + "system\\font_a24.rom", &s_single);
    if (!ok) {
        FontFree();
        return 0;
    }
    s_loaded = true;
    return 1;
}

int FontLoad() { return FontLoadFrom(g_app.gameDirectory); }

// Empties each font and asks for its memory back. Clearing s_loaded turns every drawing call into
// a no-op.
void FontFree() {
    for (FontFile *f : {&s_large, &s_symbols, &s_single}) {
        f->clear();
        f->shrink_to_fit();
    }
    s_loaded = false;
}

const uint8_t *FontGlyphBuffer() { return s_loaded ? s_glyphBuffer : nullptr; }

int FontCharWidth(uint8_t b, uint8_t t, int *width) {
    // At the end of a string t is 0, which lies outside the trail ranges. A last lead byte is
    // therefore drawn as a single-byte glyph.
    const bool single = b <= 0x80 || b == 0xFF || mjtext::Big5TrailOffset(t) < 0;
    *width = single ? 16 : 24;
    return single ? 1 : 2;
}

int FontGlyph(uint8_t b, uint8_t t, int *width) {
    if (FontCharWidth(b, t, width) == 1) {
        Expand(s_single, b, 16);
        return 1;
    }
    // Example: lead 0xA5 with trail 0x41 (offset 1) is glyph (0xA5 - 0xA4) x 157 + 1 = 158 of the
    // large font, bytes 11376 to 11447.
    const int trail = mjtext::Big5TrailOffset(t);
    if (b >= 0xA4)
        Expand(s_large, static_cast<long>(b - 0xA4) * 157 + trail, 24);
    else if (b >= 0xA1)
        Expand(s_symbols, static_cast<long>(b - 0xA1) * 157 + trail, 24);
    else
        Expand(s_symbols, -1, 24); // user-defined area: a blank cell
    return 2;
}

int FontNameToImage(Image *image, int x, int y, const char *text) {
    if (!s_loaded || text == nullptr || image == nullptr || image->kind != kImageIndexed || image->width <= 0) return x;
    const int w = image->width;
    // The row count is capped by the bytes the picture really holds, so a record whose height
    // exceeds its pixel buffer is never written past.
    const int h = static_cast<int>(std::min<uint32_t>(image->bytes / static_cast<uint32_t>(w),
                                                      static_cast<uint32_t>(std::max<int>(image->height, 0))));
    if (h <= 0) return x;
    uint8_t *p = image->Bytes8();
    // The outline never covers ink (a neighbouring glyph's, or the picture's own in the same colour).
    auto outline = [&](int px, int py) {
        if (px >= 0 && px < w && py >= 0 && py < h && p[py * w + px] != kTextInkColour)
            p[py * w + px] = kTextOutlineColour;
    };
    const size_t length = strnlen(text, kTextDrawMax);
    for (size_t i = 0; i < length && x < w;) {
        int width = 0;
        // The next byte is read only inside the length, so a trailing lead byte gets t = 0.
        const uint8_t t = i + 1 < length ? static_cast<uint8_t>(text[i + 1]) : 0;
        const int taken = FontGlyph(static_cast<uint8_t>(text[i]), t, &width);
        i += static_cast<size_t>(taken);
        // These start values mean "no column inked"; last stays -1 for a blank glyph.
        int first = width, last = -1; // the inked columns
        for (int gy = 0; gy < 24; ++gy)
            for (int gx = 0; gx < width; ++gx)
                if (s_glyphBuffer[gy * 24 + gx]) {
                    first = std::min(first, gx);
                    last = std::max(last, gx);
                }
        if (last < 0) { // a blank: a space's width, or the cell
            x += taken == 1 ? 8 : width;
            continue;
        }
        if (taken == 2) first = 0; // a double-byte character keeps its place in its cell
        // A name that does not fit ends with the last whole character (with its outline) that does.
        if (x + 1 + last - first + 1 >= w) break;
        for (int gy = 0; gy < 24; ++gy)
            for (int gx = first; gx <= last; ++gx) {
                if (!s_glyphBuffer[gy * 24 + gx]) continue;
                // The +1 leaves room for the left outline pixel, so the first inked column lands
                // at x + 1.
                const int px = x + 1 + gx - first, py = y + gy;
                if (px >= 0 && px < w && py >= 0 && py < h) p[py * w + px] = kTextInkColour;
                // Outlines are written after this pixel's ink but skip ink pixels. Ink drawn later
                // may still cover an earlier outline.
                outline(px - 1, py);
                outline(px + 1, py);
                outline(px, py - 1);
                outline(px, py + 1);
            }
        // Example: a single-byte glyph inked in columns 3..10 advances 8 + 2 = 10 pixels. A Big5
        // character always advances its full 24.
        x += taken == 1 ? last - first + 1 + 2 : width;
    }
    return x;
}

int TextDraw(int viewport, int x, int y, Colour colour, const char *format, ...) {
    if (!s_loaded) return x;
    char text[kTextDrawMax];
    va_list args;
    va_start(args, format);
    // vsnprintf truncates the formatted text to kTextDrawMax - 1 bytes.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < length;) {
        int width = 0;
        const uint8_t t = i + 1 < length ? static_cast<uint8_t>(text[i + 1]) : 0;
        i += FontGlyph(static_cast<uint8_t>(text[i]), t, &width);
        for (int gy = 0; gy < 24; ++gy) {
            for (int gx = 0; gx < width; ++gx) {
                // Lit pixels are passed to ScreenPlot one by one, with no bounds check here.
                if (s_glyphBuffer[gy * 24 + gx]) ScreenPlot(viewport, x + gx, y + gy, colour);
            }
        }
        // The advance is the full cell width, 16 or 24, not the inked width as in FontNameToImage.
        x += width;
    }
    return x;
}
