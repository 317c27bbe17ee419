// The 24-pixel bitmap fonts and text drawing: Big5 and single-byte text plotted pixel by pixel from
// three font files read whole at start-up. The files have no header; glyphs follow one another at 1
// bit a pixel, most significant bit leftmost, rows top to bottom:
//   "system\font_l24.rom"  Big5 lead bytes 0xA4 and above, 24 x 24 (72 bytes), glyph (lead - 0xA4) x 157 + t
//   "system\font_e24.rom"  Big5 symbols, lead bytes 0xA1-0xA3, 24 x 24, glyph (lead - 0xA1) x 157 + t
//   "system\font_a24.rom"  single bytes, 16 x 24 (48 bytes), glyph = the byte
// where t is trail - 0x40 for trails 0x40-0x7E and trail - 0x62 for 0xA1-0xFE.
//
// A byte is drawn as a single-byte glyph when it is 0x80 or below, 0xFF, or not followed by a valid
// trail byte; otherwise the two bytes make one 24-pixel character. Lead bytes 0x81-0xA0 have no glyphs:
// they leave a blank 24-pixel cell, as does a glyph that lies beyond the end of a shorter font file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/screen.h"

struct Image;

constexpr int kTextDrawMax = 1024; // bytes of formatted text drawn at most

// Reads the three files from the game directory; 0 when one is missing (the shell then quits).
int FontLoad();
// The same from another directory (ending in '/').
int FontLoadFrom(const std::string &directory);
void FontFree();
// Draws formatted text from x, y (the top-left of the first glyph) in the colour; no background, no
// line breaks. Returns the x after the last glyph.
int TextDraw(int viewport, int x, int y, Colour colour, const char *format, ...) __attribute__((format(printf, 5, 6)));

// A name as the role-name pictures show theirs: the 24-pixel glyphs in kTextInkColour inside a one-pixel
// outline of kTextOutlineColour (engine/image.h, the colours TextToImage writes), with the glyphs' top
// row at y, into an 8-bit picture (its other pixels stay; what falls outside it is left out). Big5
// characters take their 24-pixel cells; a single-byte glyph takes its inked columns and a 2-pixel gap
// (a blank one 8 pixels), so a Latin name is set as closely as a role's name. A name too long for the
// picture ends with the last whole character that fits (never a cut glyph). Returns the x after the
// last glyph drawn; nothing is drawn before the fonts are loaded. kFontNameHeight is the height the outline
// needs, that of a role's name picture.
constexpr int kFontNameHeight = 26;
int FontNameToImage(Image *image, int x, int y, const char *text);

// Expands one glyph into the 576-byte glyph buffer (0x80 lit, 0 not), by the byte b and the byte t
// after it; returns the bytes the character takes (1 or 2) and its width through *width.
int FontGlyph(uint8_t b, uint8_t t, int *width);
// The same measure without expanding the glyph: the bytes the character takes and its width.
int FontCharWidth(uint8_t b, uint8_t t, int *width);
const uint8_t *FontGlyphBuffer();
