// The text surface: a 300 x 30 one-channel picture on which a line of Big5 text is drawn from the
// 16-pixel bitmap face of the data set, then read back pixel by pixel. It stands in for the memory
// drawing context the engine turns text into images with. Text is drawn transparently (only lit
// glyph pixels change) at height 16 with no anti-aliasing.
//
// The face file ("system\face16.rom" in the game directory) is ours: the magic "MJFACE16", then 256
// single-byte glyphs of 8 x 16 pixels (16 bytes each, one byte a row, most significant bit leftmost),
// then the double-byte glyphs of 16 x 16 pixels (32 bytes each, two bytes a row) for lead bytes
// 0xA1-0xFE, glyph (lead - 0xA1) x 157 + trail offset, where the trail offset is trail - 0x40 for
// 0x40-0x7E and trail - 0x62 for 0xA1-0xFE. A byte is drawn as a single-byte glyph when it is 0x80 or
// below, 0xFF, or not followed by a valid trail byte; lead bytes 0x81-0xA0 with a valid trail take a
// blank 16-pixel cell.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

constexpr int kTextSurfaceWidth = 300;
constexpr int kTextSurfaceHeight = 30;
constexpr int kFaceHeight = 16;
constexpr int kFaceSingleWidth = 8;
constexpr int kFaceDoubleWidth = 16;
constexpr int kFaceSingleBytes = 16;
constexpr int kFaceDoubleBytes = 32;
constexpr int kFaceDoubleGlyphs = 94 * 157;
constexpr int kFaceHeaderBytes = 8;
constexpr int kFaceFileBytes = kFaceHeaderBytes + 256 * kFaceSingleBytes + kFaceDoubleGlyphs * kFaceDoubleBytes;
constexpr const char *kFaceMagic = "MJFACE16";
constexpr const char *kFaceFileName = "system/face16.rom";

// The face's glyph index of a double-byte character, or -1 when (lead, trail) has no glyph.
int FaceDoubleIndex(uint8_t lead, uint8_t trail);

class TextSurface {
public:
    // Loads the face from a file; false (and no face) when it is missing or not a face file.
    bool LoadFace(const std::string &path);
    // Uses the face bytes as given (a whole face file); false when they are not one.
    bool SetFace(std::string bytes);
    bool HasFace() const { return !face_.empty(); }

    void Fill(uint32_t colour);
    void SetTextColour(uint32_t colour) { textColour_ = colour; }
    // Draws Big5 bytes from x, y (top-left of the first glyph), clipped to the surface; returns the
    // x after the last glyph. Without a face nothing is drawn.
    int DrawText(int x, int y, const char *text, size_t length);
    uint32_t GetPixel(int x, int y) const;

private:
    std::string face_;
    uint32_t pixels_[kTextSurfaceWidth * kTextSurfaceHeight] = {};
    uint32_t textColour_ = 0;
};

// The process's one text surface, made on first use; its face is loaded from the game directory
// (the working directory) the first time, unless a face was set before.
TextSurface &SharedTextSurface();

} // namespace plat
