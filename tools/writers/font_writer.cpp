/*
 * Packs glyphs drawn by a callback into headerless 1-bit font files. PackGlyph fills a zeroed
 * buffer through the callback and appends it as rows of whole bytes. Every glyph in a font
 * therefore has the same size, and its place in the file follows from its order. Double-byte fonts
 * walk each lead byte in range over the 157 trail offsets that Big5Trail maps.
 */
#include "tools/writers/font_writer.h"

#include "platform/text_surface.h"

namespace mjw {
namespace {

void PackGlyph(Bytes &out, const GlyphSource &glyphs, int code, int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height, 0);
    glyphs(code, width, height, pixels.data());
    // Rows round up to whole bytes, and unused low bits stay 0. A 24-pixel width gives 3 bytes a
    // row (72 bytes a glyph); a 16 x 24 glyph takes 48 bytes.
    int rowBytes = (width + 7) / 8;
    for (int y = 0; y < height; ++y) {
        for (int b = 0; b < rowBytes; ++b) {
            uint8_t v = 0;
            for (int bit = 0; bit < 8; ++bit) {
                int x = b * 8 + bit;
                if (x < width && pixels[static_cast<size_t>(y) * width + x]) v |= static_cast<uint8_t>(0x80 >> bit);
            }
            out.push_back(v);
        }
    }
}

Bytes DoubleByteFont(const GlyphSource &glyphs, int firstLead, int lastLead, int size) {
    Bytes out;
    for (int lead = firstLead; lead <= lastLead; ++lead)
        for (int t = 0; t < 157; ++t)
            PackGlyph(out, glyphs, lead << 8 | Big5Trail(t), size, size);
    return out;
}

} // namespace

Bytes FontFileA24(const GlyphSource &glyphs) {
    Bytes out;
    for (int b = 0; b < 256; ++b)
        PackGlyph(out, glyphs, b, 16, 24);
    return out;
}

Bytes FontFileE24(const GlyphSource &glyphs) { return DoubleByteFont(glyphs, 0xA1, 0xA3, 24); }

Bytes FontFileL24(const GlyphSource &glyphs) { return DoubleByteFont(glyphs, 0xA4, 0xFE, 24); }

Bytes FaceFile16(const GlyphSource &glyphs) {
    Bytes out;
    // The face file is an 8-byte magic tag, then 256 single-byte glyphs, then double-byte glyphs
    // for leads 0xA1 to 0xFE.
    PutTag(out, plat::kFaceMagic);
    for (int b = 0; b < 256; ++b)
        PackGlyph(out, glyphs, b, plat::kFaceSingleWidth, plat::kFaceHeight);
    PutBytes(out, DoubleByteFont(glyphs, 0xA1, 0xFE, plat::kFaceDoubleWidth));
    return out;
}

} // namespace mjw
