/*
 * Rasterises characters 1 bit a pixel through FreeType from one face of a TrueType collection,
 * picked in the constructor and held with its library handle until the destructor. Draw sets one
 * glyph centred in a cell on a given baseline, and DrawBig5 first turns a Big5 code into Unicode
 * through iconv. Measure and Print walk a UTF-8 text decoded by Utf8Characters, summing or placing
 * glyph advances. When the library or face cannot be opened, face_ stays null and every drawing
 * path falls back to an outlined box. Big5ToUnicode shares one iconv descriptor across all calls,
 * guarded by a mutex.
 */
#include "tools/assetgen/glyph_font.h"

#include <iconv.h>

#include <cstring>
#include <mutex>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace assetgen {
namespace {

// Casts back from the void pointers the header stores, so the header does not need FreeType's
// includes.
FT_Library Lib(void *p) { return static_cast<FT_Library>(p); }
FT_Face Face(void *p) { return static_cast<FT_Face>(p); }

// Copies FreeType's 1-bit bitmap into the cell at (left, top), clipped.
void Blit(const FT_Bitmap &bm, int left, int top, uint8_t value, int w, int h, uint8_t *pixels) {
    // Each bitmap row is `pitch` bytes, and bit 7 of byte col >> 3 is the leftmost pixel: column
    // 10 reads byte 1 with mask 0x20. Pixels falling outside w x h are skipped, and unlit pixels
    // leave the destination as it was.
    for (unsigned row = 0; row < bm.rows; ++row) {
        const int y = top + static_cast<int>(row);
        if (y < 0 || y >= h) continue;
        const uint8_t *src = bm.buffer + static_cast<long>(row) * bm.pitch;
        for (unsigned col = 0; col < bm.width; ++col) {
            const int x = left + static_cast<int>(col);
            if (x < 0 || x >= w) continue;
            if (src[col >> 3] & (0x80 >> (col & 7))) pixels[y * w + x] = value;
        }
    }
}

} // namespace

const char *GlyphFont::FontPath() { return "/usr/share/fonts/truetype/arphic/uming.ttc"; }

GlyphFont::GlyphFont(int pixelHeight) : pixelHeight_(pixelHeight) {
    FT_Library lib = nullptr;
    // On failure both handles stay null, so Available() is false and the destructor frees nothing.
    if (FT_Init_FreeType(&lib) != 0) return;
    library_ = lib;
    // The collection holds several faces; the one named for Taiwan (not its "MBE" variant) has the
    // traditional forms Big5 text is written in.
    FT_Face probe = nullptr;
    // A face index of -1 makes FreeType open the file only to report how many faces it holds in
    // num_faces. The library handle is already stored, so an early return here still frees it.
    if (FT_New_Face(lib, FontPath(), -1, &probe) != 0) return;
    const long faces = probe->num_faces;
    FT_Done_Face(probe);
    // If no family name matches, face 0 is used.
    long chosen = 0;
    for (long i = 0; i < faces; ++i) {
        FT_Face f = nullptr;
        if (FT_New_Face(lib, FontPath(), i, &f) != 0) continue;
        const std::string family = f->family_name != nullptr ? f->family_name : "";
        FT_Done_Face(f);
        if (family.find("TW") != std::string::npos && family.find("MBE") == std::string::npos) {
            chosen = i;
            break;
        }
    }
    FT_Face face = nullptr;
    if (FT_New_Face(lib, FontPath(), chosen, &face) != 0) return;
    // A width of 0 lets FreeType derive it from the height.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight));
    face_ = face;
}

GlyphFont::~GlyphFont() {
    if (face_ != nullptr) FT_Done_Face(Face(face_));
    if (library_ != nullptr) FT_Done_FreeType(Lib(library_));
}

bool GlyphFont::Draw(char32_t character, int width, int height, int baseline, uint8_t *cell) const {
    // Big5ToUnicode returns 0 for unmapped codes, so those draw nothing.
    if (character == 0) return false;
    if (face_ == nullptr) {
        // Space and control characters stay blank. Any other character overwrites an inset box: in
        // a 24 x 24 cell, rows 2-21 and columns 1-22 are written, with the outline on rows 2 and
        // 21 and on columns 1 and 22.
        if (character <= 0x20) return false;
        for (int y = 2; y < height - 2; ++y)
            for (int x = 1; x < width - 1; ++x)
                cell[y * width + x] = (y == 2 || y == height - 3 || x == 1 || x == width - 2) ? 1 : 0;
        return true;
    }
    FT_Face f = Face(face_);
    const FT_UInt index = FT_Get_Char_Index(f, character);
    // Index 0 is FreeType's missing glyph, so the cell is left untouched.
    if (index == 0) return false;
    if (FT_Load_Glyph(f, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) return false;
    const FT_GlyphSlot g = f->glyph;
    if (g->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return false;
    // The advance is 26.6 fixed point, so >> 6 gives whole pixels. Centring uses the advance
    // rather than the bitmap width: in a 24-wide cell, an advance of 22 and bitmap_left 1 give
    // left = 2.
    const int advance = static_cast<int>(g->advance.x >> 6);
    const int left = (width - advance) / 2 + g->bitmap_left;
    // bitmap_top counts rows from the baseline up to the bitmap's first row.
    Blit(g->bitmap, left, baseline - g->bitmap_top, 1, width, height, cell);
    return true;
}

bool GlyphFont::DrawBig5(int code, int width, int height, int baseline, uint8_t *cell) const {
    return Draw(Big5ToUnicode(code), width, height, baseline, cell);
}

int GlyphFont::Measure(const std::string &utf8) const {
    // Without a face, every character counts as one em-square wide.
    if (face_ == nullptr) return static_cast<int>(Utf8Characters(utf8).size()) * pixelHeight_;
    FT_Face f = Face(face_);
    int w = 0;
    for (char32_t c : Utf8Characters(utf8)) {
        const FT_UInt index = FT_Get_Char_Index(f, c);
        // FT_LOAD_DEFAULT loads without rendering, since only the advance is needed. Characters
        // without a glyph add nothing.
        if (index != 0 && FT_Load_Glyph(f, index, FT_LOAD_DEFAULT) == 0)
            w += static_cast<int>(f->glyph->advance.x >> 6);
    }
    return w;
}

void GlyphFont::Print(const std::string &utf8, int x, int baseline, uint8_t value, int w, int h,
                      uint8_t *pixels) const {
    for (char32_t c : Utf8Characters(utf8)) {
        if (face_ == nullptr) {
            // Draws the box into an em-sized cell with its baseline 2 rows above the bottom. The
            // copy below maps cell row pixelHeight_ - 2 onto `baseline`.
            std::vector<uint8_t> cell(static_cast<size_t>(pixelHeight_) * pixelHeight_, 0);
            Draw(c, pixelHeight_, pixelHeight_, pixelHeight_ - 2, cell.data());
            for (int cy = 0; cy < pixelHeight_; ++cy)
                for (int cx = 0; cx < pixelHeight_; ++cx) {
                    const int px = x + cx, py = baseline - pixelHeight_ + 2 + cy;
                    if (cell[cy * pixelHeight_ + cx] && px >= 0 && px < w && py >= 0 && py < h)
                        pixels[py * w + px] = value;
                }
            x += pixelHeight_;
            continue;
        }
        FT_Face f = Face(face_);
        const FT_UInt index = FT_Get_Char_Index(f, c);
        // Missing glyphs are skipped without moving the pen.
        if (index == 0) continue;
        if (FT_Load_Glyph(f, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) continue;
        const FT_GlyphSlot g = f->glyph;
        if (g->bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
            Blit(g->bitmap, x + g->bitmap_left, baseline - g->bitmap_top, value, w, h, pixels);
        x += static_cast<int>(g->advance.x >> 6);
    }
}

char32_t Big5ToUnicode(int code) {
    // Function statics are initialised once. The mutex serialises use of the descriptor because it
    // carries conversion state between calls.
    static std::mutex lock;
    static iconv_t cd = iconv_open("UTF-32LE", "BIG5");
    // Without a converter, only ASCII passes through.
    if (cd == reinterpret_cast<iconv_t>(-1)) return code < 0x80 ? static_cast<char32_t>(code) : 0;
    char in[2];
    size_t inLeft;
    // Codes below 0x100 are one byte. Larger codes split into a lead (high byte) and a trail (low
    // byte): 0xA440 becomes A4, 40.
    if (code < 0x100) {
        in[0] = static_cast<char>(code);
        inLeft = 1;
    } else {
        in[0] = static_cast<char>(code >> 8);
        in[1] = static_cast<char>(code & 0xFF);
        inLeft = 2;
    }
    uint8_t out[8];
    char *src = in, *dst = reinterpret_cast<char *>(out);
    size_t outLeft = sizeof out;
    std::lock_guard<std::mutex> guard(lock);
    // Resets the shift state so that a previous failed conversion cannot affect this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Exactly one UTF-32 character must come out, using 4 of the 8 bytes. Anything else, or an
    // error, yields 0.
    if (iconv(cd, &src, &inLeft, &dst, &outLeft) == static_cast<size_t>(-1) || outLeft != 4) return 0;
    // Assembles the little-endian result.
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24);
}

std::u32string Utf8Characters(const std::string &utf8) {
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<uint8_t>(utf8[i]);
        // Any byte from 0x80 to 0xDF counts as a 2-byte lead. Continuation bytes are not checked.
        int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        // i + extra is the index of the last byte needed: with 3 bytes, i = 1 and extra = 2,
        // decoding stops.
        if (extra > 0 && i + extra >= utf8.size()) break; // a character cut short ends the text
        for (int k = 1; k <= extra; ++k)
            c = c << 6 | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

} // namespace assetgen
