// Writers of the bitmap font files: the three headerless 24-pixel fonts ("system\font_a24.rom",
// "system\font_e24.rom", "system\font_l24.rom") and the 16-pixel face of the text surface
// ("system/face16.rom"). Glyphs come from a callback that fills one byte a pixel (non-zero = lit);
// the writers pack them 1 bit a pixel, most significant bit leftmost, rows top to bottom.
#pragma once

#include <functional>

#include "tools/writers/byte_writer.h"

namespace mjw {

// Fills width x height bytes for a character code: a byte value for single-byte glyphs, lead << 8 |
// trail for double-byte ones. The buffer arrives cleared.
using GlyphSource = std::function<void(int code, int width, int height, uint8_t *pixels)>;

Bytes FontFileA24(const GlyphSource &glyphs); // 256 glyphs of 16 x 24
Bytes FontFileE24(const GlyphSource &glyphs); // lead bytes 0xA1-0xA3, 24 x 24
Bytes FontFileL24(const GlyphSource &glyphs); // lead bytes 0xA4-0xFE, 24 x 24
Bytes FaceFile16(const GlyphSource &glyphs);  // the text surface's face

// The trail byte of trail offset t (0..156).
inline int Big5Trail(int t) { return t < 63 ? 0x40 + t : 0x62 + t; }

} // namespace mjw
