// Writes the three 24-pixel bitmap fonts ("system\font_a24.rom", "system\font_e24.rom",
// "system\font_l24.rom") and the 16-pixel face of the text surface ("system\face16.rom").
#include <cstdio>

#include "platform/text_surface.h"
#include "tools/assetgen/generator.h"
#include "tools/assetgen/glyph_font.h"
#include "tools/writers/font_writer.h"

namespace {

// Pixel height and baseline of the glyphs in a cell of each height: the ideographs of the face reach
// a little below the baseline, so the em is set two pixels short of the cell.
constexpr int kEm24 = 22, kBaseline24 = 20;
constexpr int kEm16 = 15, kBaseline16 = 13;

} // namespace

MJ_ASSET_GENERATOR(fonts) {
    const assetgen::GlyphFont font24(kEm24), font16(kEm16);
    if (!font24.Available()) {
        std::fprintf(stderr,
                     "assetgen: %s cannot be opened (package fonts-arphic-uming): the fonts get boxes for glyphs\n",
                     assetgen::GlyphFont::FontPath());
    }
    auto glyphs24 = [&](int code, int w, int h, uint8_t *px) { font24.DrawBig5(code, w, h, kBaseline24, px); };
    auto glyphs16 = [&](int code, int w, int h, uint8_t *px) { font16.DrawBig5(code, w, h, kBaseline16, px); };
    using assetgen::SaveDataFile;
    return SaveDataFile(gameDir + "system/font_a24.rom", mjw::FontFileA24(glyphs24)) &&
           SaveDataFile(gameDir + "system/font_e24.rom", mjw::FontFileE24(glyphs24)) &&
           SaveDataFile(gameDir + "system/font_l24.rom", mjw::FontFileL24(glyphs24)) &&
           SaveDataFile(gameDir + plat::kFaceFileName, mjw::FaceFile16(glyphs16));
}
