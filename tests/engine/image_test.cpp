// Picture decoders and loaders against hand-made byte fixtures: LZSS, PCX runs, TGA pixels and
// packets, BMP headers, chunk readers, resized copies and the key swap.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/image_codec.h"
#include "engine/memory_arena.h"
#include "engine_test_support.h"
#include "platform/text/big5.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Fixture on the arena test base; files_ writes the fixture files and returns their paths, and
// ChunkFile opens a stream that is already placed on a chunk body.
class ImageTest : public enginetest::ArenaTest {
protected:
    // The path comes back by value, so callers either use c_str() inside the same call or keep the
    // string in a local while the loader runs.
    std::string WriteFile(const std::string &name, const Bytes &data) { return files_.Write(name, data); }
    // A file holding junk, then the chunk body, then a marker: the reader must stop right after the
    // body.
    std::FILE *ChunkFile(const Bytes &body) {
        std::FILE *f = std::tmpfile();
        std::fputs("junk", f);
        std::fwrite(body.data(), 1, body.size(), f);
        // Because 0x5A sits right after the body, a later fgetc returns it only if the reader
        // consumed exactly the length it was given.
        std::fputc(0x5A, f);
        // "junk" is four bytes, so offset 4 is the first body byte, and the readers are handed the
        // stream there.
        std::fseek(f, 4, SEEK_SET);
        return f;
    }
    enginetest::TestFiles files_;
};

using enginetest::FatalOf;
using ::testing::HasSubstr;

// The buffer is prefilled with 0xEE and then cut to the count LzssDecode returns, so only the
// bytes the decoder reports writing are compared.
Bytes Decode(const Bytes &src, uint32_t capacity) {
    Bytes out(capacity, 0xEE);
    out.resize(LzssDecode(src.data(), out.data(), static_cast<uint32_t>(src.size()), capacity));
    return out;
}

TEST_F(ImageTest, LzssReferenceStreams) {
    struct Case {
        const char *what;
        Bytes source;
        std::string expected;
    };
    // Each flag byte governs the next eight items, low bit first: a set bit is a literal, and a
    // clear bit is a two-byte back-reference whose length is the second byte's low nibble plus 3
    // (0x00 gives 3, 0x0F gives 18), reaching the spaces the window starts with. Flag 0x01 makes
    // 'a' a literal, and the pair then copies 18 bytes from a source still being written, which
    // gives 19 'a'.
    const Case cases[] = {
        {"eight literals", {0xFF, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}, "ABCDEFGH"},
        {"pair from the initial spaces", {0x00, 0x00, 0x00}, "   "},
        {"overlapping copy of 18", {0x01, 'a', 0xEE, 0xFF}, std::string(19, 'a')},
        {"pair cut short", {0x00, 0x12}, ""},
        {"flag byte alone", {0xFF}, ""},
        {"low nibble 0x0F copies 18", {0x00, 0x10, 0x0F}, std::string(18, ' ')},
    };
    // The capacity of 64 exceeds every expected output, so in this table only the stream limits
    // the result.
    for (const Case &c : cases) {
        Bytes out = Decode(c.source, 64);
        EXPECT_EQ(std::string(out.begin(), out.end()), c.expected) << c.what;
    }
}

TEST_F(ImageTest, LzssNeverWritesPastTheDestination) {
    // A literal and a copy of 18 asked for 19 bytes, with room for 5.
    Bytes out(8, 0xEE);
    // The stream asks for 19 bytes but the decoder stops at 5 and returns that count, and the 0xEE
    // kept at index 5 of the 8-byte buffer shows nothing was written beyond.
    const Bytes src = {0x01, 'a', 0xEE, 0xFF};
    EXPECT_EQ(LzssDecode(src.data(), out.data(), 4, 5), 5u);
    EXPECT_EQ(out[4], 'a');
    EXPECT_EQ(out[5], 0xEE);
}

TEST_F(ImageTest, PcxRowsRunsAndShortData) {
    // The fields are width, height and bytes per line, as the wide case below shows, so here each
    // row is 4 pixels and there are 8 pixels in all.
    imgcodec::PcxInfo info{4, 2, 4};
    struct Case {
        const char *what;
        Bytes source;
        Bytes expected;
    };
    // A byte with its top two bits set is a run: its low six bits give the count and the next byte
    // gives the value, while any other byte is a single pixel. 0xC6 asks for six 7s but only four
    // fit in the row, and whatever the data leaves unfilled becomes 0 rather than keeping the
    // prefill.
    const Case cases[] = {
        {"count 0 writes nothing and eats its value", {0xC0, 9, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"run cut at the row end", {0xC6, 7, 1, 2, 3, 4}, {7, 7, 7, 7, 1, 2, 3, 4}},
        {"data ends early", {0xC3, 5}, {5, 5, 5, 0, 0, 0, 0, 0}},
        {"run byte as the last byte", {0xC2}, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        Bytes pixels(8, 0xEE);
        imgcodec::PcxDecodeRows(c.source.data(), c.source.size(), info, pixels.data());
        EXPECT_EQ(pixels, c.expected) << c.what;
    }
    // Bytes per line beyond the width: the excess of each row is dropped, also after the last row.
    imgcodec::PcxInfo wide{3, 2, 4};
    const Bytes src = {1, 2, 3, 9, 4, 5, 6, 9};
    Bytes pixels(7, 0xEE);
    imgcodec::PcxDecodeRows(src.data(), src.size(), wide, pixels.data());
    // The buffer is one byte longer than 3 x 2, and its last byte keeps 0xEE, so the decoder
    // writes exactly width times height bytes.
    EXPECT_EQ(pixels, (Bytes{1, 2, 3, 4, 5, 6, 0xEE}));
}

// Offsets hold the manufacturer, version, encoding and bits per pixel, then the 16-bit maximum x
// and y at 8 and 10 (the minimums stay 0, hence w - 1 and h - 1), the plane count at 65 and the
// bytes per line at 66. Only the low byte of bpl is written, so it must stay under 256.
Bytes PcxHeaderBytes(int w, int h, int bpl, uint8_t manufacturer = 10, uint8_t version = 5) {
    Bytes b(128, 0);
    b[0] = manufacturer;
    b[1] = version;
    b[2] = 1;
    b[3] = 8;
    b[8] = static_cast<uint8_t>(w - 1);
    b[9] = static_cast<uint8_t>((w - 1) >> 8);
    b[10] = static_cast<uint8_t>(h - 1);
    b[11] = static_cast<uint8_t>((h - 1) >> 8);
    b[65] = 1;
    b[66] = static_cast<uint8_t>(bpl);
    return b;
}

TEST_F(ImageTest, PcxLoadSwapsTheKeyAndReadsThePalette) {
    Bytes file = PcxHeaderBytes(2, 1, 2);
    file.insert(file.end(), {0, 0xC1, 255}); // 255 needs a run of one
    // The 12 byte introduces the 768-byte palette; entry i is red i with green and blue 0, so
    // every entry can be told apart.
    file.push_back(12);
    for (int i = 0; i < 256; ++i)
        file.insert(file.end(), {static_cast<uint8_t>(i), 0, 0});
    // Loaded with 1 as the second argument, the stored pixels 0 and 255 come back as 255 and 0,
    // while entry 8 shows the other palette entries keep their places.
    Image *image = PcxLoad(WriteFile("key.pcx", file).c_str(), 1);
    ASSERT_EQ(image->kind, kImageIndexed);
    EXPECT_EQ(image->Bytes8()[0], 255);
    EXPECT_EQ(image->Bytes8()[1], 0);
    ASSERT_NE(image->palette, nullptr);
    EXPECT_EQ((*image->palette)[0], PaletteColour(255, 0, 0)); // the file's colour 255 is now the key
    EXPECT_EQ((*image->palette)[255], PaletteColour(0, 0, 0));
    EXPECT_EQ((*image->palette)[8], PaletteColour(8, 0, 0));
}

TEST_F(ImageTest, PcxWithoutPaletteBlockKeepsTheDefaultColours) {
    Bytes file = PcxHeaderBytes(2, 1, 2);
    file.insert(file.end(), {1, 2});
    // The file ends right after the two pixels, with no 12 byte and no palette, so the palette
    // falls back to DefaultPalette.
    Image *image = PcxLoad(WriteFile("nopal.pcx", file).c_str(), 1);
    EXPECT_EQ((*image->palette)[1], DefaultPalette()[1]);
    EXPECT_EQ((*image->palette)[0], DefaultPalette()[255]); // swapped like any palette
}

TEST_F(ImageTest, PcxLoadRefusals) {
    EXPECT_THAT(FatalOf([&] { PcxLoad("/nonexistent/a.pcx", 0); }), HasSubstr("找不到PCX圖檔:/nonexistent/a.pcx"));
    // Each file fails one header check: it is shorter than 128 bytes, has manufacturer 11 where
    // the accepted files use 10, has version 3 where they use 5, or has 2 bytes per line for a
    // width of 4.
    const std::pair<const char *, Bytes> bad[] = {
        {"short.pcx", Bytes(100, 10)},
        {"manufacturer.pcx", PcxHeaderBytes(2, 2, 2, 11)},
        {"version.pcx", PcxHeaderBytes(2, 2, 2, 10, 3)},
        {"narrow.pcx", PcxHeaderBytes(4, 2, 2)},
    };
    for (const auto &[name, bytes] : bad) {
        std::string path = WriteFile(name, bytes);
        EXPECT_THAT(FatalOf([&] { PcxLoad(path.c_str(), 0); }), HasSubstr("不是256色的PCX圖檔")) << name;
    }
}

// Byte 1 is the colour map type, 2 the image type, 12 and 14 the low bytes of width and height, 16
// the bits per pixel and 17 the descriptor; the high bytes stay 0, so sizes must be under 256.
Bytes TgaHeader(int type, int depth, int w, int h, int mapType = 0, int descriptor = 0) {
    Bytes b(18, 0);
    b[1] = static_cast<uint8_t>(mapType);
    b[2] = static_cast<uint8_t>(type);
    b[12] = static_cast<uint8_t>(w);
    b[14] = static_cast<uint8_t>(h);
    b[16] = static_cast<uint8_t>(depth);
    b[17] = static_cast<uint8_t>(descriptor);
    return b;
}

TEST_F(ImageTest, TgaPixelConversion) {
    struct Case {
        const char *what;
        Bytes pixel;
        uint16_t expected;
    };
    // The result holds four nibbles, from high to low: alpha, then the first stored byte (blue),
    // then green, then red, each 8-bit channel keeping its top nibble, so {0x10, 0x20, 0x30, 0xF0}
    // gives 0xF123 and 24-bit input gets alpha F. A 16-bit pixel is read little-endian, with five
    // bits per colour and the top bit as the attribute.
    const Case cases[] = {
        {"32-bit", {0x10, 0x20, 0x30, 0xF0}, 0xF123},
        {"24-bit is opaque", {0xA0, 0xB0, 0xC0}, 0xFABC},
        {"16-bit with attribute bit", {0x1F, 0x80}, 0x8F00},    // blue 31 -> 15, alpha 8
        {"16-bit without attribute bit", {0x00, 0x7C}, 0x000F}, // red 31 -> 15, alpha 0: not drawn
    };
    for (const Case &c : cases) {
        uint16_t v = 0;
        TgaPixelConvert(&v, c.pixel.data(), static_cast<int>(c.pixel.size()));
        EXPECT_EQ(v, c.expected) << c.what;
    }
}

TEST_F(ImageTest, TgaRunPacketsAreCutAtTheImageEnd) {
    imgcodec::TgaInfo info;
    // Type 10 is run-length encoded. The header 0xFF sets the run bit with a count of 127 + 1 =
    // 128, and its pixel (blue 0, green 0, red 0xF0) converts to 0xF00F.
    Bytes file = TgaHeader(10, 24, 2, 2);
    // One run of 128 pixels for a 4-pixel image, then bytes that must not be read as pixels.
    file.insert(file.end(), {0xFF, 0x00, 0x00, 0xF0});
    ASSERT_EQ(imgcodec::TgaParseHeader(file.data(), file.size(), &info), imgcodec::TgaStatus::kOk);
    std::vector<uint16_t> pixels(5, 0xEEEE);
    size_t start = imgcodec::TgaPixelStart(info);
    // Only the image's four pixels are written, so the fifth slot keeps 0xEEEE; this completed
    // decode is expected to return -1.
    EXPECT_EQ(imgcodec::TgaDecode(file.data() + start, file.size() - start, info, pixels.data()), -1);
    EXPECT_EQ(pixels, (std::vector<uint16_t>{0xF00F, 0xF00F, 0xF00F, 0xF00F, 0xEEEE}));
}

TEST_F(ImageTest, TgaRowsTurnUpsideDownUnlessStoredTopFirst) {
    for (int descriptor : {0, 0x20}) {
        Bytes file = TgaHeader(2, 32, 1, 2, 0, descriptor);
        file.insert(file.end(), {0, 0, 0x10, 0xF0, 0, 0, 0x20, 0xF0});
        Image *image = TgaLoad(WriteFile("rows.tga", file).c_str());
        // The stored pixels convert to 0xF001 and 0xF002. With descriptor 0 the rows are stored
        // bottom first and get reversed, while bit 0x20 keeps the stored order.
        uint16_t first = descriptor ? 0xF001 : 0xF002;
        EXPECT_EQ(image->Words()[0], first) << descriptor;
    }
}

TEST_F(ImageTest, TgaLoadRefusals) {
    struct Case {
        const char *name;
        Bytes file;
        const char *message;
    };
    // A 2 x 2 picture at 32 bits needs 16 bytes but gets 7, so pixel 0 is whole and the error
    // names pixel 1, the first one that cannot be filled.
    Bytes shortData = TgaHeader(2, 32, 2, 2);
    shortData.insert(shortData.end(), {1, 2, 3, 4, 5, 6, 7}); // one pixel and a part
    Bytes shortRle = TgaHeader(10, 16, 4, 1);
    shortRle.insert(shortRle.end(), {0x81, 0, 0x80}); // two pixels, then a run header without its pixel
    const Case cases[] = {
        {"type.tga", TgaHeader(1, 32, 2, 2), "Can only handle image type 2 and 10"},
        {"depth.tga", TgaHeader(2, 8, 2, 2), "Can only handle pixel depths of 16, 24, and 32"},
        {"map.tga", TgaHeader(2, 32, 2, 2, 2), "Can only handle colour map types of 0 and 1"},
        {"short.tga", shortData, "Unexpected end of file at pixel 1"},
        {"shortrle.tga", shortRle, "Unexpected end of file at pixel 2"},
    };
    for (const Case &c : cases) {
        std::string path = WriteFile(c.name, c.file);
        EXPECT_THAT(FatalOf([&] { TgaLoad(path.c_str()); }), HasSubstr(c.message)) << c.name;
    }
    EXPECT_THAT(FatalOf([&] { TgaLoad("/nonexistent/x.tga"); }), HasSubstr("File open /nonexistent/x.tga failed"));
}

// The header is 14 file bytes followed by a 40-byte info header, all little-endian. A negative
// height is stored in two's complement, so -2 becomes 0xFFFFFFFE.
Bytes BmpHeader(int w, int h, int bits, uint32_t offset, uint32_t compression = 0) {
    Bytes b(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put32(10, offset);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    b[26] = 1;
    b[28] = static_cast<uint8_t>(bits);
    put32(30, compression);
    return b;
}

TEST_F(ImageTest, BmpTopDownAndRefusals) {
    // 16-bit, 1 x 2, stored top row first (negative height): rows padded to 4 bytes.
    Bytes file = BmpHeader(1, -2, 16, 54);
    // Because the height is negative, the first stored row stays first, and its 0x0001 comes back
    // as word 0.
    file.insert(file.end(), {0x01, 0x00, 0, 0, 0x02, 0x00, 0, 0});
    Image *image = BmpLoad(WriteFile("topdown.bmp", file).c_str());
    ASSERT_EQ(image->kind, kImage555);
    EXPECT_EQ(image->Words()[0], 1);
    EXPECT_EQ(image->Words()[1], 2);

    Bytes notBm = BmpHeader(1, 1, 16, 54);
    notBm[0] = 'X';
    std::string p1 = WriteFile("notbm.bmp", notBm);
    EXPECT_THAT(FatalOf([&] { BmpLoad(p1.c_str()); }), HasSubstr("不是bitmap圖檔"));
    // A depth of 32, compression 1 and a four-byte file all give the same message; only the wrong
    // signature has a message of its own.
    for (const auto &[name, bytes] :
         {std::pair{"bits.bmp", BmpHeader(1, 1, 32, 54)}, std::pair{"rle.bmp", BmpHeader(1, 1, 8, 54, 1)},
          std::pair{"short.bmp", Bytes{'B', 'M', 0, 0}}}) {
        std::string path = WriteFile(name, bytes);
        EXPECT_THAT(FatalOf([&] { BmpLoad(path.c_str()); }), HasSubstr("格式有誤")) << name;
    }
    EXPECT_THAT(FatalOf([&] { BmpLoad("/nonexistent/y.bmp"); }), HasSubstr("找不到BMP圖檔:/nonexistent/y.bmp"));
}

TEST_F(ImageTest, ChunkReadersStopAfterTheBody) {
    // "BMP_DATA" with 32-bit sizes and two spare bytes after the pixels.
    Bytes body = {2, 0, 0, 0, 1, 0, 0, 0, 0x34, 0x12, 0x78, 0x56, 0xAA, 0xBB};
    std::FILE *f = ChunkFile(body);
    Image *image = BmpDataRead(f, static_cast<uint32_t>(body.size()));
    EXPECT_EQ(image->kind, kImage555);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->Words()[1], 0x5678);
    EXPECT_EQ(std::fgetc(f), 0x5A);
    std::fclose(f);

    // "PCX_LZSS" whose stream is longer than the picture: the pixels are not overrun.
    Bytes lz = {2, 0, 1, 0, 0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    f = ChunkFile(lz);
    image = PcxLzssRead(f, static_cast<uint32_t>(lz.size()));
    EXPECT_EQ(image->bytes, 2u);
    EXPECT_EQ(image->Bytes8()[1], 'b');
    EXPECT_EQ(std::fgetc(f), 0x5A);
    std::fclose(f);
}

TEST_F(ImageTest, ChunkReadersRefuseLengthsThatDoNotHoldTheirData) {
    struct Case {
        const char *reader;
        Image *(*read)(std::FILE *, uint32_t);
        Bytes body;
        uint32_t length;
    };
    // Each body falls short of what it announces: 16 pixels with one present, 4 bytes where a TGA
    // header needs 18, 100 bytes where a PCX header needs 128, or a length of 40 over a 5-byte
    // body.
    const Case cases[] = {
        {"BmpDataRead", BmpDataRead, {4, 0, 0, 0, 4, 0, 0, 0, 1, 2}, 10}, // 16 pixels announced, 1 present
        {"TgaDataRead", TgaDataRead, {1, 0, 0, 0}, 4},                    // header cut short
        {"PcxLzssRead", PcxLzssRead, {1, 0}, 2},
        {"Pk0LzssRead", Pk0LzssRead, {1, 0, 1, 0, 9, 0}, 6},
        {"PcxDataRead", PcxDataRead, Bytes(100, 10), 100},
        {"BmpLzssRead", BmpLzssRead, {1, 0, 1, 0, 0xFF}, 40}, // length beyond the file
    };
    for (const Case &c : cases) {
        std::FILE *f = ChunkFile(c.body);
        // FatalOf returns with the message, so the loop goes on and closes every stream.
        EXPECT_THAT(FatalOf([&] { c.read(f, c.length); }), HasSubstr("圖檔資料有誤")) << c.reader;
        std::fclose(f);
    }
}

TEST_F(ImageTest, ResizeSamplesOnTheFixedPointGrid) {
    Image *src = static_cast<Image *>(MemoryAlloc(sizeof(Image)));
    uint8_t pixels[6] = {1, 2, 3, 4, 5, 6}; // 3 x 2
    *src = Image{kImageIndexed, 3, 2, pixels, nullptr, 6};
    Image *up = ImageResize(src, 5, 3);
    // Column step 3 * 256 / 5 = 153: columns 0, 0, 1, 1, 2; row step 2 * 256 / 3 = 170: rows 0, 0, 1.
    const uint8_t expected[15] = {1, 1, 2, 2, 3, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6};
    EXPECT_EQ(std::memcmp(up->pixels, expected, 15), 0);
    // The copy lies in free space: the next allocation takes the same memory.
    void *next = MemoryAlloc(16);
    // The copy is therefore usable only until the next MemoryAlloc, which reuses its memory.
    EXPECT_EQ(next, static_cast<void *>(up));

    Image packed{kImagePacked, 3, 2, pixels, nullptr, 6};
    // A packed picture is not resampled; the call returns the same pointer it was given.
    EXPECT_EQ(ImageResize(&packed, 10, 10), &packed);
    // Sizes below 1, here 0 and -3, become 1.
    Image *tiny = ImageResize(src, 0, -3);
    EXPECT_EQ(tiny->width, 1);
    EXPECT_EQ(tiny->height, 1);
}

TEST_F(ImageTest, KeySwapExchangesZeroAnd255) {
    auto *palette = static_cast<Palette *>(MemoryAlloc(sizeof(Palette)));
    (*palette)[0] = 0x1111;
    (*palette)[255] = 0x2222;
    uint8_t pixels[4] = {0, 255, 7, 0};
    Image image{kImageIndexed, 2, 2, pixels, palette, 4};
    // Every pixel of value 0 becomes 255 and the reverse, including pixels[3], while other values
    // such as 7 stay as they are.
    ImageKeySwap(&image);
    EXPECT_EQ((*palette)[0], 0x2222);
    EXPECT_EQ((*palette)[255], 0x1111);
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[1], 0);
    EXPECT_EQ(pixels[2], 7);
}

TEST_F(ImageTest, TextImagesWithoutGlyphsAndTheirRoom) {
    Image *empty = TextImageMake("", 5);
    EXPECT_EQ(empty->width, 1);
    EXPECT_EQ(empty->height, 1);
    EXPECT_EQ(empty->Bytes8()[0], 0);
    Image *blank = TextImageBlank();
    EXPECT_EQ(blank->width, 300);
    EXPECT_EQ(blank->height, 30);
    // Rendering changes the target's width in place, so the 300-wide blank shrinks to 1 for an
    // empty string.
    TextImageRender(blank, "", 3);
    EXPECT_EQ(blank->width, 1);
    uint8_t small[4] = {};
    Image tooSmall{kImageIndexed, 2, 2, small, nullptr, 4};
    // A 2 x 2 target gets a fatal error naming TextImageRender rather than a drawing.
    EXPECT_THAT(FatalOf([&] { TextImageRender(&tooSmall, "x", 1); }), HasSubstr("資源使用錯誤(TextImageRender)"));
}

} // namespace
