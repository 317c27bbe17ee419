// Images: the picture record every drawing operation takes (four kinds, all held in the memory
// arena and never freed one by one), the stand-alone picture files (PCX, BMP, TGA), the image
// chunks of action files, LZSS unpacking, resized copies, the key swap and pictures of text.
//
// Every reader is bounded by its input and by its output record: a short or malformed file ends
// the program through FatalError with the format's message (or a clear one where the format has
// none), never with a read or write out of bounds. Data that merely ends early decodes what is
// there and leaves the rest of the pixels 0.
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/screen.h"

enum ImageKind : uint8_t {
    kImageIndexed = 0, // 8-bit palette indices; value 0 is the key colour
    kImage555 = 1,     // 16-bit Colour
    kImage4444 = 2,    // alpha bits 12-15, blue 8-11, green 4-7, red 0-3; alpha 0 is not drawn
    kImagePacked = 3,  // row-packed 8-bit: skip runs and literal runs
};

struct Palette {
    Colour entry[256];
    Colour &operator[](int i) { return entry[i]; }
    const Colour &operator[](int i) const { return entry[i]; }
};

struct Image {
    uint8_t kind;
    int16_t width;
    int16_t height;
    void *pixels;
    const Palette *palette; // kinds 0 and 3; none means the engine's default palette
    // Bytes of pixel data the record holds: the packed length for kind 3, the capacity of a text
    // image, width x height x bytes per pixel otherwise. Drawing and decoding never go past it.
    uint32_t bytes;

    uint8_t *Bytes8() const { return static_cast<uint8_t *>(pixels); }
    uint16_t *Words() const { return static_cast<uint16_t *>(pixels); }
};

// A record with bytes of pixel data from the arena, the record first; no palette, pixels not cleared.
Image *ImageAlloc(uint8_t kind, int width, int height, uint32_t bytes);

// 8-bit components to a Colour.
inline Colour PaletteColour(uint8_t r, uint8_t g, uint8_t b) { return RgbColour(r, g, b); }

// The engine's default palette: the 16 standard colours, 16 greys, then hue ramps at three
// brightnesses and saturations, as a PC adapter starts.
const Palette &DefaultPalette();

// Opens a data file for binary reading: backslashes become slashes and, when the exact name is
// missing, each component is matched without regard to case. Null when there is none.
std::FILE *DataFileOpen(const char *path);

// Stand-alone files. The path may use backslashes; it is opened relative to the game directory.
Image *PcxLoad(const char *path, int withPalette);
Image *BmpLoad(const char *path);
Image *TgaLoad(const char *path);

// Image chunks of action files: the file is positioned at the chunk body, length is the body
// length; each reader leaves the file after the body. Records and pixels come from the arena and
// packed data is read into arena scratch beyond them.
Image *PcxDataRead(std::FILE *file, uint32_t length);
Image *PcxLzssRead(std::FILE *file, uint32_t length);
Image *Pk0LzssRead(std::FILE *file, uint32_t length);
Image *BmpDataRead(std::FILE *file, uint32_t length);
Image *BmpLzssRead(std::FILE *file, uint32_t length);
Image *TgaDataRead(std::FILE *file, uint32_t length);
Image *TgaLzssRead(std::FILE *file, uint32_t length);

// Unpacks LZSS data into at most destinationSize bytes; returns the bytes produced.
uint32_t LzssDecode(const uint8_t *source, uint8_t *destination, uint32_t sourceLength, uint32_t destinationSize);

// A nearest-neighbour copy at another size (each at least 1), in the arena's free space: valid only
// until the next allocation. Kind 3 returns the image itself.
Image *ImageResize(const Image *image, int width, int height);
Image *ImageResizeIndexed(const Image *image, int width, int height);
Image *ImageResize555(const Image *image, int width, int height);
Image *ImageResize4444(const Image *image, int width, int height);

// Exchanges palette entries 0 and 255 and pixel values 0 and 255 of a kind-0 image.
void ImageKeySwap(Image *image);

// Pictures of text drawn through the text surface: kind 0, no palette, lit pixels in the colour
// index, cut to the text's extent (1 x 1 for empty text).
Image *TextImageMake(const char *text, int colourIndex);
Image *TextImageBlank(); // 300 x 30 bytes to render into later
// Re-renders into an image made by TextImageBlank; fatal for any image with less room.
void TextImageRender(Image *image, const char *text, int colourIndex);

// Copies an 8-bit picture into another with the source's top left corner at (x, y). Source value 0
// (the key colour) is not copied; what falls outside the destination is left out. Other kinds and
// missing pictures change nothing.
void ImagePasteKeyed(Image *destination, int x, int y, const Image *source);

// Text in colour 254 inside a one-pixel outline of colour 16, drawn into an 8-bit picture at (x, y)
// through the text surface (the picture's other pixels stay).
constexpr uint8_t kTextOutlineColour = 16;
constexpr uint8_t kTextInkColour = 254;
void TextToImage(Image *image, int x, int y, const char *text);
// Its pixel part. ink is a text-surface-sized mask (kTextSurfaceWidth x kTextSurfaceHeight bytes, row
// by row, non-zero where the text is), laid at (x, y). First every ink pixel whose image place lies
// left of the image's last column and above its last row colours its four neighbours inside the
// image with the outline; then every ink pixel inside the image takes the ink colour. So ink on the
// last column or row gets no outline of its own.
void TextInkToImage(Image *image, int x, int y, const uint8_t *ink);

// One TGA pixel of depth bits (16, 24 or 32) to the kind-2 form.
void TgaPixelConvert(uint16_t *destination, const uint8_t *source, int bytes);
