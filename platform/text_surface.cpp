/*
 * Draws Big5 text into a fixed pixel array using a bitmap face kept as raw file bytes. LoadFace
 * reads the file and passes it to SetFace, which keeps it only when the size and magic match.
 * DrawText walks the text, finds each single- or double-byte glyph by its offset into those bytes,
 * and sets the lit pixels. SharedTextSurface makes one surface and loads its face on first call.
 */
#include "platform/text_surface.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/paths.h"
#include "platform/text/big5.h"

namespace plat {

int FaceDoubleIndex(uint8_t lead, uint8_t trail) {
    const int t = mjtext::Big5TrailOffset(trail);
    if (lead < 0xA1 || lead > 0xFE || t < 0) return -1;
    // Rows run over the 94 lead bytes 0xA1-0xFE with 157 glyphs each: lead 0xA4 with trail 0x40 is
    // glyph 3 * 157 + 0 = 471.
    return (lead - 0xA1) * 157 + t;
}

bool TextSurface::SetFace(std::string bytes) {
    if (bytes.size() != static_cast<size_t>(kFaceFileBytes) || bytes.compare(0, 8, kFaceMagic) != 0) {
        face_.clear();
        return false;
    }
    face_ = std::move(bytes);
    return true;
}

bool TextSurface::LoadFace(const std::string &path) {
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        face_.clear();
        return false;
    }
    // Reads one byte more than a face, so a longer file keeps a size other than kFaceFileBytes and
    // SetFace rejects it.
    std::string bytes(kFaceFileBytes + 1, '\0');
    size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    bytes.resize(got);
    return SetFace(std::move(bytes));
}

void TextSurface::Fill(uint32_t colour) {
    for (uint32_t &p : pixels_)
        p = colour;
}

int TextSurface::DrawText(int x, int y, const char *text, size_t length) {
    const auto *s = reinterpret_cast<const uint8_t *>(text);
    size_t i = 0;
    while (i < length) {
        uint8_t b = s[i];
        const uint8_t *glyph = nullptr;
        int width = kFaceSingleWidth;
        int rowBytes = 1;
        if (b <= 0x80 || b == 0xFF || i + 1 >= length || mjtext::Big5TrailOffset(s[i + 1]) < 0) {
            glyph = HasFace()
                        ? reinterpret_cast<const uint8_t *>(face_.data()) + kFaceHeaderBytes + b * kFaceSingleBytes
                        : nullptr;
            i += 1;
        } else {
            // Lead bytes 0x81-0xA0 give -1 here: no glyph is drawn, but the cell still takes 16
            // pixels and both bytes.
            int index = FaceDoubleIndex(b, s[i + 1]);
            width = kFaceDoubleWidth;
            rowBytes = 2;
            if (index >= 0 && HasFace())
                glyph = reinterpret_cast<const uint8_t *>(face_.data()) + kFaceHeaderBytes + 256 * kFaceSingleBytes +
                        static_cast<size_t>(index) * kFaceDoubleBytes;
            i += 2;
        }
        if (glyph != nullptr) {
            for (int row = 0; row < kFaceHeight; ++row) {
                int py = y + row;
                if (py < 0 || py >= kTextSurfaceHeight) continue;
                for (int col = 0; col < width; ++col) {
                    int px = x + col;
                    if (px < 0 || px >= kTextSurfaceWidth) continue;
                    // Tests bit col of the row, most significant first: column 9 of a double glyph
                    // reads the row's second byte with mask 0x40.
                    if (glyph[row * rowBytes + col / 8] & (0x80 >> (col % 8)))
                        pixels_[py * kTextSurfaceWidth + px] = textColour_;
                }
            }
        }
        // x moves on even for clipped or undrawn glyphs, so the returned x can pass the surface
        // width.
        x += width;
    }
    return x;
}

uint32_t TextSurface::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= kTextSurfaceWidth || y >= kTextSurfaceHeight) return 0;
    return pixels_[y * kTextSurfaceWidth + x];
}

TextSurface &SharedTextSurface() {
    static TextSurface *surface = [] {
        auto *s = new TextSurface();
        s->LoadFace(ResolveGamePath(kFaceFileName));
        return s;
    }();
    return *surface;
}

} // namespace plat
