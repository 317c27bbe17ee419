// Glyphs of the data set: characters rasterised 1 bit a pixel from the Debian CJK font (the
// traditional Chinese face of fonts-arphic-uming) through FreeType, for the bitmap fonts, the text
// surface's face and the labels drawn on pictures. Big5 codes are turned into Unicode by iconv.
//
// When the font cannot be opened every glyph is an outlined box, so the data set stays complete and
// readable in outline; Available() says which, and the generator reports it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

class GlyphFont {
public:
    // Renders at the given pixel height (the em box).
    explicit GlyphFont(int pixelHeight);
    ~GlyphFont();
    GlyphFont(const GlyphFont &) = delete;
    GlyphFont &operator=(const GlyphFont &) = delete;

    bool Available() const { return face_ != nullptr; }
    // Draws the character into a cell of width x height bytes (lit pixels set to 1), its baseline at
    // `baseline` and centred in the cell's width. False (cell untouched) when the font has no glyph.
    bool Draw(char32_t character, int width, int height, int baseline, uint8_t *cell) const;
    // The same for a Big5 code (lead << 8 | trail) or a single byte.
    bool DrawBig5(int code, int width, int height, int baseline, uint8_t *cell) const;
    // Width in pixels of a text (UTF-8) set in this font.
    int Measure(const std::string &utf8) const;
    // Sets a UTF-8 text into a w x h picture at (x, baseline): lit pixels get `value`.
    void Print(const std::string &utf8, int x, int baseline, uint8_t value, int w, int h, uint8_t *pixels) const;

    // The font file used: the TW face of uming.ttc.
    static const char *FontPath();

private:
    void *library_ = nullptr; // FT_Library
    void *face_ = nullptr;    // FT_Face
    int pixelHeight_;
};

// The Unicode character of a Big5 code (lead << 8 | trail, or one byte), 0 when it has none.
char32_t Big5ToUnicode(int code);
// The characters of a UTF-8 text.
std::u32string Utf8Characters(const std::string &utf8);

} // namespace assetgen
