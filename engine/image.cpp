/*
 * Builds and loads the engine's Image records: the default palette, the PCX, BMP and TGA file
 * loaders, and chunk readers that take a picture from a given length of an open file, raw or
 * LZSS-packed. It also holds the LZSS decoder, nearest-neighbour resizing, and text rendered
 * through the shared platform text surface into 8-bit pictures. Each record and its pixels come
 * from the memory arena through ImageAlloc. File bodies are read into MemoryPeek scratch and
 * decoded at once into the allocated pixels. A missing or malformed file ends the program through
 * FatalError, and a bad chunk through ChunkFault, which names the reader.
 */
#include "engine/image.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/fatal_error.h"
#include "engine/image_codec.h"
#include "engine/memory_arena.h"
#include "platform/paths.h"
#include "platform/text/big5.h"
#include "platform/text_surface.h"

using imgcodec::U16;
using imgcodec::U32;

namespace {

// The standard adapter palette in 6-bit steps: 16 colours, 16 greys, 24 hues at three saturations
// for each of three brightnesses, then black.
Palette MakeDefaultPalette() {
    Palette p{};
    static const uint8_t kBase[16][3] = {
        {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
        {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    // Scales 6-bit steps to 8 bits: 42 becomes 42 x 255 / 63 = 170, and 21 becomes 85.
    auto set = [&](int i, int r, int g, int b) { p[i] = PaletteColour(r * 255 / 63, g * 255 / 63, b * 255 / 63); };
    for (int i = 0; i < 16; ++i)
        set(i, kBase[i][0], kBase[i][1], kBase[i][2]);
    static const int kGrey[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; ++i)
        set(16 + i, kGrey[i], kGrey[i], kGrey[i]);
    // Indices 32 to 247 hold 3 brightnesses x 3 saturations x 24 hues = 216 colours. The loop at
    // the end fills 248 to 255 with black.
    int index = 32;
    for (int high : {63, 28, 16}) {
        for (int lowPart : {0, 2, 3}) { // saturation: low component 0, half, or about 0.7 of high
            // Example: high 63 gives low 0, 31 or 44; high 28 gives 0, 14 or 19.
            int low = lowPart == 0 ? 0 : (lowPart == 2 ? high / 2 : high * 7 / 10);
            for (int h = 0; h < 24; ++h) {
                // Blue, up to magenta, red, yellow, green, cyan and back toward blue.
                int side = h / 4, k = h % 4;
                // Each of the six sides takes four steps. Rise climbs from low toward high by
                // quarters and fall does the reverse. Example: high 63, low 0, k 2 gives rise 31
                // and fall 32.
                int rise = low + (high - low) * k / 4, fall = high - (high - low) * k / 4;
                int r = 0, g = 0, b = 0;
                switch (side) {
                case 0:
                    r = rise, g = low, b = high;
                    break;
                case 1:
                    r = high, g = low, b = fall;
                    break;
                case 2:
                    r = high, g = rise, b = low;
                    break;
                case 3:
                    r = fall, g = high, b = low;
                    break;
                case 4:
                    r = low, g = high, b = rise;
                    break;
                default:
                    r = low, g = fall, b = high;
                    break;
                }
                set(index++, r, g, b);
            }
        }
    }
    while (index < 256)
        set(index++, 0, 0, 0);
    return p;
}

} // namespace

std::FILE *DataFileOpen(const char *path) { return plat::OpenGameFile(path, "rb"); }

namespace {

// Seeks to the end and back, so the caller's read position is unchanged.
long FileSize(std::FILE *f) {
    long at = std::ftell(f);
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fseek(f, at, SEEK_SET);
    return size;
}

// The function is declared noreturn, so code after a failed check is never reached.
[[noreturn]] void ChunkFault(const char *reader) { FatalError(mjtext::Big5("圖檔資料有誤(%s)"), reader); }

// Reads exactly n bytes of a chunk body; a short read is a fault of the file.
void ReadExactly(std::FILE *file, void *to, uint32_t n, const char *reader) {
    // A zero-length read is skipped, and any short count fails the whole load.
    if (n > 0 && std::fread(to, 1, n, file) != n) ChunkFault(reader);
}

// The chunk's 16-bit width and height; both must fit the signed record fields.
void ReadSize16(std::FILE *file, uint32_t length, uint32_t header, int *width, int *height, uint8_t *bytes,
                const char *reader) {
    if (length < header) ChunkFault(reader);
    ReadExactly(file, bytes, header, reader);
    *width = static_cast<int>(U16(bytes));
    *height = static_cast<int>(U16(bytes + 2));
    // Values read as 16 bits are never negative, so only the upper bound is checked.
    if (*width > imgcodec::kMaxSide || *height > imgcodec::kMaxSide) ChunkFault(reader);
}

// LZSS chunk body after its header: read whole into scratch beyond the pixels, then unpacked.
void ReadLzss(std::FILE *file, uint32_t packedLength, uint8_t *out, uint32_t outSize, const char *reader) {
    // Only the packed body goes to scratch; the unpacked bytes go straight into the image's
    // pixels.
    auto *scratch = static_cast<uint8_t *>(MemoryPeek(packedLength));
    ReadExactly(file, scratch, packedLength, reader);
    uint32_t got = LzssDecode(scratch, out, packedLength, outSize);
    // Output shorter than the image is zero-filled, so a short stream never leaves stale arena
    // bytes behind.
    std::memset(out + got, 0, outSize - got);
}

Image *WordsLzssRead(std::FILE *file, uint32_t length, uint8_t kind, const char *reader) {
    uint8_t h[4];
    int w, hh;
    ReadSize16(file, length, 4, &w, &hh, h, reader);
    uint32_t bytes = static_cast<uint32_t>(w) * hh * 2;
    Image *image = ImageAlloc(kind, w, hh, bytes);
    // length - 4 cannot wrap, because ReadSize16 already checked length >= 4.
    ReadLzss(file, length - 4, image->Bytes8(), bytes, reader);
    return image;
}

Image *WordsDataRead(std::FILE *file, uint32_t length, uint8_t kind, const char *reader) {
    uint8_t h[8];
    if (length < 8) ChunkFault(reader);
    ReadExactly(file, h, 8, reader);
    // The sizes are stored in 32 bits of which the low 16 are kept.
    int w = static_cast<int>(U32(h) & 0xFFFF), hh = static_cast<int>(U32(h + 4) & 0xFFFF);
    if (w > imgcodec::kMaxSide || hh > imgcodec::kMaxSide) ChunkFault(reader);
    // The product is taken in 64 bits so the size check below cannot overflow. The subtraction
    // there is safe after the length >= 8 check.
    uint64_t bytes = static_cast<uint64_t>(w) * hh * 2;
    if (bytes > length - 8) ChunkFault(reader);
    Image *image = ImageAlloc(kind, w, hh, static_cast<uint32_t>(bytes));
    ReadExactly(file, image->pixels, static_cast<uint32_t>(bytes), reader);
    // Converts in place from the file byte order that U16 reads into native words. Word i reads
    // only bytes 2i and 2i + 1, the same bytes it then overwrites.
    for (uint32_t i = 0; i < bytes / 2; ++i)
        image->Words()[i] = static_cast<uint16_t>(U16(image->Bytes8() + 2 * i));
    // Skips any bytes after the pixels, so the file is left at the end of the chunk.
    std::fseek(file, static_cast<long>(length - 8 - bytes), SEEK_CUR);
    return image;
}

} // namespace

// The record is allocated first, then its pixels. Width and height are stored as int16_t, and the
// palette starts null.
Image *ImageAlloc(uint8_t kind, int width, int height, uint32_t bytes) {
    auto *image = static_cast<Image *>(MemoryAlloc(sizeof(Image)));
    *image = Image{kind, static_cast<int16_t>(width), static_cast<int16_t>(height), MemoryAlloc(bytes), nullptr, bytes};
    return image;
}

const Palette &DefaultPalette() {
    // Built on first use and shared afterwards; loaders copy it rather than point at it.
    static const Palette palette = MakeDefaultPalette();
    return palette;
}

// A 4096-byte ring is filled with spaces up to 4078 and zeros after, and writing starts at 4078.
// Each flag byte gives eight items, low bit first: 1 is a literal byte, 0 is a two-byte ring
// reference of 3 to 18 bytes. The return value is the count of bytes written, which is below
// destinationSize when the source runs out.
uint32_t LzssDecode(const uint8_t *source, uint8_t *destination, uint32_t sourceLength, uint32_t destinationSize) {
    uint8_t ring[4096];
    std::memset(ring, 0x20, 4078);
    std::memset(ring + 4078, 0, 4096 - 4078);
    unsigned r = 4078;
    unsigned flags = 0;
    uint32_t in = 0, out = 0;
    while (out < destinationSize) {
        flags >>= 1;
        // Bit 8 stays set for seven shifts after a load and is gone on the eighth, which triggers
        // a new flag byte. The starting value of 0 reads one at once.
        if ((flags & 0x100) == 0) {
            if (in >= sourceLength) break;
            flags = source[in++] | 0xFF00u; // the high byte counts the eight flags
        }
        if (flags & 1) {
            if (in >= sourceLength) break;
            uint8_t c = source[in++];
            destination[out++] = c;
            ring[r] = c;
            r = (r + 1) & 0xFFF;
        } else {
            if (sourceLength - in < 2) break;
            unsigned b0 = source[in], b1 = source[in + 1];
            in += 2;
            // A 12-bit position and a 4-bit length plus 3. Example: b0 0x34 and b1 0x52 give
            // position 0x534 and length 2 + 3 = 5.
            unsigned position = b0 | (b1 & 0xF0) << 4;
            unsigned len = (b1 & 0x0F) + 3;
            // Copying byte by byte through the ring lets a reference overlap the bytes it is
            // writing, which repeats a short run. The copy also stops at the end of the
            // destination.
            for (unsigned k = 0; k < len && out < destinationSize; ++k) {
                uint8_t c = ring[(position + k) & 0xFFF];
                destination[out++] = c;
                ring[r] = c;
                r = (r + 1) & 0xFFF;
            }
        }
    }
    return out;
}

// Packs one TGA pixel into four nibbles: alpha in bits 12-15, the first colour byte in 8-11, the
// second in 4-7 and the third in 0-3. For 16-bit pixels, bits 0-4 go to 8-11 and bits 10-14 to
// 0-3, and a set bit 15 gives alpha 8, not 15. Example: 0x801F becomes 0x8F00.
void TgaPixelConvert(uint16_t *destination, const uint8_t *s, int bytes) {
    if (bytes == 4) {
        *destination = static_cast<uint16_t>((s[3] >> 4) << 12 | (s[0] >> 4) << 8 | (s[1] >> 4) << 4 | s[2] >> 4);
    } else if (bytes == 3) {
        // A file without alpha is opaque: alpha 0 would make the whole picture invisible.
        *destination = static_cast<uint16_t>(0xF000 | (s[0] >> 4) << 8 | (s[1] >> 4) << 4 | s[2] >> 4);
    } else {
        unsigned v = U16(s);
        unsigned r = (v >> 10) & 0x1F, g = (v >> 5) & 0x1F, b = v & 0x1F;
        *destination = static_cast<uint16_t>((v & 0x8000 ? 8u : 0u) << 12 | (b >> 1) << 8 | (g >> 1) << 4 | r >> 1);
    }
}

// Exchanges index 0 and index 255 in both the palette and the pixels, so a paletted picture looks
// the same while old colour 255 becomes the key 0 that ImagePasteKeyed skips. Without a palette,
// only the pixels change.
void ImageKeySwap(Image *image) {
    if (image == nullptr || image->kind != kImageIndexed) return;
    if (image->palette != nullptr) {
        auto *palette = const_cast<Palette *>(image->palette);
        std::swap((*palette)[0], (*palette)[255]);
    }
    uint8_t *p = image->Bytes8();
    size_t n = static_cast<size_t>(image->width) * image->height;
    for (size_t i = 0; i < n; ++i) {
        if (p[i] == 0)
            p[i] = 255;
        else if (p[i] == 255)
            p[i] = 0;
    }
}

Image *PcxLoad(const char *path, int withPalette) {
    std::FILE *f = DataFileOpen(path);
    if (f == nullptr) FatalError(mjtext::Big5("找不到PCX圖檔:%s"), path);
    uint8_t header[128];
    imgcodec::PcxInfo info;
    if (std::fread(header, 1, 128, f) != 128 || !imgcodec::PcxParseHeader(header, &info)) {
        std::fclose(f);
        FatalError(mjtext::Big5("%s不是256色的PCX圖檔"), path);
    }
    Image *image = ImageAlloc(kImageIndexed, info.width, info.height, static_cast<uint32_t>(info.width) * info.height);
    Palette *palette = nullptr;
    if (withPalette) {
        palette = static_cast<Palette *>(MemoryAlloc(sizeof(Palette)));
        *palette = DefaultPalette(); // used when the file carries no palette
        image->palette = palette;
    }
    // The max guards against a file shorter than its 128-byte header.
    uint32_t rest = static_cast<uint32_t>(std::max(0L, FileSize(f) - 128));
    auto *data = static_cast<uint8_t *>(MemoryPeek(rest));
    // From here on, rest is the count of bytes actually read.
    rest = static_cast<uint32_t>(std::fread(data, 1, rest, f));
    std::fclose(f);
    size_t used = imgcodec::PcxDecodeRows(data, rest, info, image->Bytes8());
    // A trailing palette is a byte 12 followed by 768 RGB bytes. It is used only when the row
    // decoder stopped before the end of the data and all 768 bytes are present.
    if (palette != nullptr && used < rest && data[used] == 12 && rest - used - 1 >= 768) {
        const uint8_t *rgb = data + used + 1;
        for (int i = 0; i < 256; ++i)
            (*palette)[i] = PaletteColour(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    }
    // The swap runs after the palette is read, so it moves the file's own colours.
    ImageKeySwap(image);
    return image;
}

Image *BmpLoad(const char *path) {
    std::FILE *f = DataFileOpen(path);
    if (f == nullptr) FatalError(mjtext::Big5("找不到BMP圖檔:%s"), path);
    long size = FileSize(f);
    uint8_t header[54] = {};
    size_t got = std::fread(header, 1, sizeof header, f);
    imgcodec::BmpInfo info;
    // The parser gets the count of header bytes read when it is short, and the whole file size
    // otherwise.
    imgcodec::BmpStatus status = imgcodec::BmpParse(header, got < 54 ? got : static_cast<size_t>(size), &info);
    if (status != imgcodec::BmpStatus::kOk) {
        std::fclose(f);
        if (status == imgcodec::BmpStatus::kNotBitmap) FatalError(mjtext::Big5("%s不是bitmap圖檔"), path);
        FatalError(mjtext::Big5("%s 格式有誤"), path);
    }
    bool indexed = info.bits == 8;
    // 8-bit files stay indexed, with the default palette as a start. Every other depth gets 2
    // bytes a pixel as kImage555.
    uint32_t bytes = static_cast<uint32_t>(info.width) * info.height * (indexed ? 1 : 2);
    Image *image = ImageAlloc(indexed ? kImageIndexed : kImage555, info.width, info.height, bytes);
    Palette *palette = nullptr;
    if (indexed) {
        palette = static_cast<Palette *>(MemoryAlloc(sizeof(Palette)));
        *palette = DefaultPalette();
        image->palette = palette;
    }
    auto *data = static_cast<uint8_t *>(MemoryPeek(static_cast<uint32_t>(size)));
    // The whole file, header included, is read again from offset 0 into scratch for the decoder.
    std::fseek(f, 0, SEEK_SET);
    size_t length = std::fread(data, 1, static_cast<size_t>(size), f);
    std::fclose(f);
    imgcodec::BmpDecode(data, length, info, image->pixels, palette);
    return image;
}

Image *TgaLoad(const char *path) {
    std::FILE *f = DataFileOpen(path);
    if (f == nullptr) FatalError("File open %s failed", path);
    long size = FileSize(f);
    uint8_t header[18] = {};
    size_t got = std::fread(header, 1, sizeof header, f);
    imgcodec::TgaInfo info;
    // Every failing status closes the file and ends the program with its own message.
    switch (imgcodec::TgaParseHeader(header, got, &info)) {
    case imgcodec::TgaStatus::kOk:
        break;
    case imgcodec::TgaStatus::kShort:
        std::fclose(f);
        FatalError("Unexpected end of file at pixel %d", 0);
    case imgcodec::TgaStatus::kBadType:
        std::fclose(f);
        FatalError("Can only handle image type 2 and 10");
    case imgcodec::TgaStatus::kBadDepth:
        std::fclose(f);
        FatalError("Can only handle pixel depths of 16, 24, and 32");
    case imgcodec::TgaStatus::kBadMapType:
        std::fclose(f);
        FatalError("Can only handle colour map types of 0 and 1");
    case imgcodec::TgaStatus::kBadSize:
        std::fclose(f);
        FatalError("Can only handle image sizes of 1 to 32767 pixels: %s", path);
    }
    // The picture is always 4444 with 2 bytes a pixel, whatever the file's depth.
    Image *image = ImageAlloc(kImage4444, info.width, info.height, static_cast<uint32_t>(info.width) * info.height * 2);
    size_t start = imgcodec::TgaPixelStart(info);
    // The bytes after the pixel start, or 0 when the file ends before it.
    uint32_t rest = size > static_cast<long>(start) ? static_cast<uint32_t>(size - static_cast<long>(start)) : 0;
    auto *data = static_cast<uint8_t *>(MemoryPeek(rest));
    std::fseek(f, static_cast<long>(start), SEEK_SET);
    rest = static_cast<uint32_t>(std::fread(data, 1, rest, f));
    std::fclose(f);
    long shortAt = imgcodec::TgaDecode(data, rest, info, image->Words());
    // A non-negative result is the pixel at which the data ran out.
    if (shortAt >= 0) FatalError("Unexpected end of file at pixel %ld", shortAt);
    return image;
}

// Chunk readers take a picture from the next length bytes of a file already positioned at the
// chunk body, and leave the file at the chunk's end.
Image *PcxDataRead(std::FILE *file, uint32_t length) {
    const char *reader = "PcxDataRead";
    uint8_t header[128];
    if (length < 128) ChunkFault(reader);
    ReadExactly(file, header, 128, reader);
    imgcodec::PcxInfo info;
    if (!imgcodec::PcxParseHeader(header, &info)) ChunkFault(reader);
    Image *image = ImageAlloc(kImageIndexed, info.width, info.height, static_cast<uint32_t>(info.width) * info.height);
    auto *data = static_cast<uint8_t *>(MemoryPeek(length - 128));
    ReadExactly(file, data, length - 128, reader);
    // The rows are decoded into a record with a null palette, and no key swap is done, unlike
    // PcxLoad.
    imgcodec::PcxDecodeRows(data, length - 128, info, image->Bytes8());
    return image;
}

Image *PcxLzssRead(std::FILE *file, uint32_t length) {
    const char *reader = "PcxLzssRead";
    uint8_t h[4];
    int w, hh;
    ReadSize16(file, length, 4, &w, &hh, h, reader);
    uint32_t bytes = static_cast<uint32_t>(w) * hh;
    Image *image = ImageAlloc(kImageIndexed, w, hh, bytes);
    ReadLzss(file, length - 4, image->Bytes8(), bytes, reader);
    return image;
}

Image *Pk0LzssRead(std::FILE *file, uint32_t length) {
    const char *reader = "Pk0LzssRead";
    uint8_t h[8];
    int w, hh;
    ReadSize16(file, length, 8, &w, &hh, h, reader);
    // The byte size of the packed picture comes from the second 32-bit header word, not from width
    // x height.
    uint32_t size = U32(h + 4);
    Image *image = ImageAlloc(kImagePacked, w, hh, size);
    ReadLzss(file, length - 8, image->Bytes8(), size, reader);
    return image;
}

Image *BmpDataRead(std::FILE *file, uint32_t length) { return WordsDataRead(file, length, kImage555, "BmpDataRead"); }
Image *BmpLzssRead(std::FILE *file, uint32_t length) { return WordsLzssRead(file, length, kImage555, "BmpLzssRead"); }
Image *TgaDataRead(std::FILE *file, uint32_t length) { return WordsDataRead(file, length, kImage4444, "TgaDataRead"); }
Image *TgaLzssRead(std::FILE *file, uint32_t length) { return WordsLzssRead(file, length, kImage4444, "TgaLzssRead"); }

namespace {

// The copy is made in the arena and the arena is set back, so it lies in the free space.
template <typename Pixel> Image *ResizeCopy(const Image *image, int width, int height) {
    width = std::clamp(width, 1, static_cast<int>(imgcodec::kMaxSide));
    height = std::clamp(height, 1, static_cast<int>(imgcodec::kMaxSide));
    // Setting the offset back lets the next arena allocation reuse this space, so the copy lasts
    // only until the arena is next used.
    uint32_t mark = g_memoryArena.offset;
    Image *copy = ImageAlloc(image->kind, width, height, static_cast<uint32_t>(width) * height * sizeof(Pixel));
    copy->palette = image->palette;
    g_memoryArena.offset = mark;
    // A source with no pixels gives an all-zero copy at the requested size.
    if (image->width <= 0 || image->height <= 0) {
        std::memset(copy->pixels, 0, copy->bytes);
        return copy;
    }
    const auto *src = static_cast<const Pixel *>(image->pixels);
    auto *dst = static_cast<Pixel *>(copy->pixels);
    // The steps are 8.8 fixed point. Example: 3 columns resized to 4 gives step 192, reading
    // source columns 0, 0, 1, 2. The accumulator stays below width x 256, so every read is inside
    // the row.
    const uint32_t colStep = static_cast<uint32_t>(image->width) * 256 / width;
    const uint32_t rowStep = static_cast<uint32_t>(image->height) * 256 / height;
    uint32_t rowAcc = 0;
    for (int y = 0; y < height; ++y, rowAcc += rowStep) {
        const Pixel *srow = src + static_cast<size_t>(rowAcc >> 8) * image->width;
        uint32_t colAcc = 0;
        for (int x = 0; x < width; ++x, colAcc += colStep)
            dst[static_cast<size_t>(y) * width + x] = srow[colAcc >> 8];
    }
    return copy;
}

} // namespace

Image *ImageResizeIndexed(const Image *image, int width, int height) {
    return ResizeCopy<uint8_t>(image, width, height);
}
Image *ImageResize555(const Image *image, int width, int height) { return ResizeCopy<uint16_t>(image, width, height); }
Image *ImageResize4444(const Image *image, int width, int height) { return ResizeCopy<uint16_t>(image, width, height); }

Image *ImageResize(const Image *image, int width, int height) {
    switch (image->kind) {
    case kImageIndexed:
        return ImageResizeIndexed(image, width, height);
    case kImage555:
        return ImageResize555(image, width, height);
    case kImage4444:
        return ImageResize4444(image, width, height);
    default:
        // Packed pictures and unknown kinds come back unchanged, not copied.
        return const_cast<Image *>(image);
    }
}

namespace {

constexpr uint32_t kTextImageBytes = plat::kTextSurfaceWidth * plat::kTextSurfaceHeight;

// Draws the text white on black and measures it; returns width and height of the lit extent.
void TextRender(const char *text, int *width, int *height) {
    plat::TextSurface &s = plat::SharedTextSurface();
    s.Fill(0);
    s.SetTextColour(0xFFFFFF);
    s.DrawText(0, 0, text, std::strlen(text));
    int lastRow = -1, lastCol = -1;
    for (int y = 0; y < plat::kTextSurfaceHeight; ++y) {
        bool lit = false;
        for (int x = 0; x < plat::kTextSurfaceWidth; ++x) {
            if (s.GetPixel(x, y) != 0) {
                lit = true;
                lastCol = std::max(lastCol, x);
            }
        }
        if (lit) lastRow = y;
        // The scan stops at the first blank row from row 9 on. Blank rows before row 9 (above
        // short glyphs) do not end it.
        if (!lit && y >= 9) break;
    }
    *width = lastCol + 1 > 0 ? lastCol + 1 : 1;
    *height = lastRow + 1 > 0 ? lastRow + 1 : 1;
}

// Resets the record's size to the measured text; lit pixels get colourIndex and the rest get 0.
void TextFill(Image *image, int width, int height, int colourIndex) {
    plat::TextSurface &s = plat::SharedTextSurface();
    image->width = static_cast<int16_t>(width);
    image->height = static_cast<int16_t>(height);
    uint8_t *p = image->Bytes8();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p[y * width + x] = s.GetPixel(x, y) != 0 ? static_cast<uint8_t>(colourIndex) : 0;
}

} // namespace

Image *TextImageMake(const char *text, int colourIndex) {
    int w, h;
    TextRender(text, &w, &h);
    Image *image = ImageAlloc(kImageIndexed, w, h, static_cast<uint32_t>(w) * h);
    TextFill(image, w, h, colourIndex);
    return image;
}

Image *TextImageBlank() {
    // The picture is the full text-surface size, so TextImageRender can reuse it later for any
    // text.
    Image *image = ImageAlloc(kImageIndexed, plat::kTextSurfaceWidth, plat::kTextSurfaceHeight, kTextImageBytes);
    std::memset(image->pixels, 0, kTextImageBytes);
    return image;
}

void TextImageRender(Image *image, const char *text, int colourIndex) {
    // TextRender never measures wider or taller than the surface, so a record this large always
    // has room for TextFill.
    if (image == nullptr || image->kind != kImageIndexed || image->bytes < kTextImageBytes)
        FatalError("%s", mjtext::Big5("資源使用錯誤(TextImageRender)"));
    int w, h;
    TextRender(text, &w, &h);
    TextFill(image, w, h, colourIndex);
}

namespace {

// The rows of an 8-bit picture whose pixels the record really holds.
int IndexedRows(const Image *image) {
    if (image == nullptr || image->kind != kImageIndexed || image->pixels == nullptr || image->width <= 0) return 0;
    // Example: width 10 and height 8 with only 50 bytes gives 5 rows.
    return static_cast<int>(std::min<uint32_t>(image->height < 0 ? 0 : image->height, image->bytes / image->width));
}

} // namespace

void ImagePasteKeyed(Image *destination, int x, int y, const Image *source) {
    const int dRows = IndexedRows(destination), sRows = IndexedRows(source);
    if (dRows == 0 || sRows == 0) return;
    const int dw = destination->width, sw = source->width;
    // Nothing overlaps when the source lies wholly outside the destination.
    if (x >= dw || y >= dRows || x <= -sw || y <= -sRows) return;
    // Example: x = -3, sw = 10, dw = 100 copies source columns 3..9 to destination columns 0..6.
    const int col0 = std::max(0, -x), col1 = std::min(sw, dw - x);
    const int row0 = std::max(0, -y), row1 = std::min(sRows, dRows - y);
    for (int r = row0; r < row1; ++r) {
        const uint8_t *from = source->Bytes8() + static_cast<size_t>(r) * sw;
        uint8_t *to = destination->Bytes8() + static_cast<size_t>(y + r) * dw + x;
        for (int c = col0; c < col1; ++c)
            if (from[c] != 0) to[c] = from[c];
    }
}

// The ink array is surface-sized and nonzero where there is ink. Outlines are drawn first and ink
// over them, so an outline never covers ink from this text.
void TextInkToImage(Image *image, int x, int y, const uint8_t *ink) {
    const int h = IndexedRows(image);
    if (h == 0 || ink == nullptr) return;
    const int w = image->width;
    constexpr int kW = plat::kTextSurfaceWidth, kH = plat::kTextSurfaceHeight;
    if (x > w || y > h || x < -kW - 1 || y < -kH - 1) return; // nothing can land inside
    uint8_t *p = image->Bytes8();
    auto put = [&](int px, int py, uint8_t colour) {
        if (px >= 0 && px < w && py >= 0 && py < h) p[py * w + px] = colour;
    };
    // The outline comes from ink left of the last column and above the last row only.
    for (int r = 0; r < std::min(kH, h - 1 - y); ++r)
        for (int i = 0; i < std::min(kW, w - 1 - x); ++i) {
            if (ink[r * kW + i] == 0) continue;
            // put drops any pixel outside the picture, including outlines at -1.
            put(x + i - 1, y + r, kTextOutlineColour);
            put(x + i + 1, y + r, kTextOutlineColour);
            put(x + i, y + r - 1, kTextOutlineColour);
            put(x + i, y + r + 1, kTextOutlineColour);
        }
    // The ink loop reaches one row and one column further than the outline loop.
    for (int r = 0; r < std::min(kH, h - y); ++r)
        for (int i = 0; i < std::min(kW, w - x); ++i)
            if (ink[r * kW + i] != 0) put(x + i, y + r, kTextInkColour);
}

void TextToImage(Image *image, int x, int y, const char *text) {
    if (text == nullptr) return;
    plat::TextSurface &s = plat::SharedTextSurface();
    // Black on white, so a GetPixel of 0 marks ink in the 0/1 mask built below.
    s.Fill(0xFFFFFF);
    s.SetTextColour(0);
    s.DrawText(0, 0, text, std::strlen(text));
    uint8_t ink[plat::kTextSurfaceWidth * plat::kTextSurfaceHeight];
    for (int r = 0; r < plat::kTextSurfaceHeight; ++r)
        for (int i = 0; i < plat::kTextSurfaceWidth; ++i)
            ink[r * plat::kTextSurfaceWidth + i] = s.GetPixel(i, r) == 0 ? 1 : 0;
    TextInkToImage(image, x, y, ink);
}
