// Round trips: every picture writer's output read back by the engine's loader or chunk reader gives
// the pixels and colours that went in; LZSS and row packing through their decoders; fonts and the
// text face through the text surface.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/image_codec.h"
#include "engine/memory_arena.h"
#include "platform/text_surface.h"
#include "tools/writers/action_file_writer.h"
#include "tools/writers/font_writer.h"
#include "tools/writers/lzss_writer.h"
#include "tools/writers/picture_writers.h"
#include "tools/writers/pk0_writer.h"

namespace {

using mjw::Bytes;

// Each test gives back what it took from the shared memory arena: SetUp notes the arena offset and
// TearDown puts it back, so the images the loaders allocate in one test are released before the
// next.
class WritersTest : public ::testing::Test {
protected:
    // The arena is set up only when no block exists yet, because other suites in the same test
    // binary may already have initialised it.
    static void SetUpTestSuite() {
        if (g_memoryArena.block == nullptr) MemoryInit();
    }
    void SetUp() override { mark_ = g_memoryArena.offset; }
    void TearDown() override { g_memoryArena.offset = mark_; }
    // Files go to the test temporary directory. Names like "rt.pcx" are reused and overwritten on
    // each loop pass. A failed save is only an EXPECT, so the loader is still handed the path
    // afterwards.
    std::string Save(const std::string &name, const Bytes &data) {
        std::string path = ::testing::TempDir() + name;
        EXPECT_TRUE(mjw::SaveFile(path, data));
        return path;
    }
    // Reads a chunk body from a file the way an action file hands it over.
    template <typename Reader> Image *ReadChunk(const Bytes &body, Reader read) {
        // The body goes through a real FILE because the chunk readers take a stream and a length,
        // as they do when reading an action file.
        std::FILE *f = std::tmpfile();
        std::fwrite(body.data(), 1, body.size(), f);
        // The sentinel byte after the body lets the check below catch a reader that reads past the
        // length it was given, or stops short of it.
        std::fputc(0x77, f);
        std::rewind(f);
        Image *image = read(f, static_cast<uint32_t>(body.size()));
        EXPECT_EQ(std::fgetc(f), 0x77); // positioned right after the body
        std::fclose(f);
        return image;
    }
    uint32_t mark_ = 0;
};

// The pattern is seeded, so it is the same on every run. Every third group of 7 bytes is zero
// (bytes 0..6 and 21..27 are zero; 7..20 are random), which gives runs for the packers and puts
// index 0 among the pixels.
Bytes Indices(int w, int h, int seed) {
    Bytes p(static_cast<size_t>(w) * h);
    std::mt19937 rng(seed);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = (i / 7) % 3 == 0 ? 0 : static_cast<uint8_t>(rng() % 256);
    return p;
}

// Groups of 5 words are 0x1234 whenever (i / 5) % 4 == 0, so words 0..4 and 20..24 repeat and the
// rest are random 16-bit values.
std::vector<uint16_t> Words(int w, int h, int seed) {
    std::vector<uint16_t> p(static_cast<size_t>(w) * h);
    std::mt19937 rng(seed);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = (i / 5) % 4 == 0 ? 0x1234 : static_cast<uint16_t>(rng());
    return p;
}

// Entry i is (i, i * 7 truncated to 8 bits, 255 - i). For example, entry 9 is (9, 63, 246) and
// entry 255 is (255, 249, 0); the tests below check these values.
mjw::RgbPalette Colours() {
    mjw::RgbPalette p{};
    for (int i = 0; i < 256; ++i)
        p[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i)};
    return p;
}

// The inputs cover empty input, one byte, long runs (5000 spaces, 70000 zeros), dense short
// repeats, and text whose repeats are broken every 500 bytes.
TEST_F(WritersTest, LzssRoundTrips) {
    std::mt19937 rng(3);
    std::vector<Bytes> inputs = {{}, Bytes(1, 'x'), Bytes(5000, ' '), Bytes(70000, 0)};
    Bytes noisy(20000);
    for (auto &b : noisy)
        b = static_cast<uint8_t>(rng() % 4); // short repeats everywhere
    inputs.push_back(noisy);
    Bytes text;
    for (int i = 0; i < 3000; ++i)
        text.push_back(static_cast<uint8_t>("abcabcabd"[i % 9] + (i % 500 == 0)));
    inputs.push_back(text);
    for (const Bytes &in : inputs) {
        for (bool literals : {false, true}) {
            // Both encoders must decode with the same decoder: the matching one and the one that
            // writes only literals.
            Bytes packed = literals ? mjw::LzssEncodeLiterals(in.data(), in.size()) : mjw::LzssEncode(in);
            // The output has one spare byte filled with 0xEE. The decoder has room to write too
            // much, and the returned count must still equal the input size.
            Bytes out(in.size() + 1, 0xEE);
            uint32_t got = LzssDecode(packed.data(), out.data(), static_cast<uint32_t>(packed.size()),
                                      static_cast<uint32_t>(out.size()));
            ASSERT_EQ(got, in.size()) << in.size() << " literals " << literals;
            EXPECT_TRUE(std::equal(in.begin(), in.end(), out.begin())) << in.size();
        }
    }
    // 5000 identical bytes must come out under 700 bytes, so the encoder really finds matches
    // rather than writing literals.
    EXPECT_LT(mjw::LzssEncode(inputs[2]).size(), 700u); // long runs do pack
}

TEST_F(WritersTest, RowPackingRoundTrips) {
    // The sizes cover a single pixel, a wide row of 300 and an odd 17 x 9; the seed is the width.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{300, 3}, std::pair{17, 9}}) {
        Bytes pixels = Indices(w, h, w);
        Bytes rows = mjw::Pk0PackRows(pixels.data(), w, h);
        Bytes out(pixels.size(), 0xEE);
        imgcodec::Pk0Unpack(rows.data(), rows.size(), w, h, out.data());
        EXPECT_EQ(out, pixels) << w << "x" << h;
    }
}

TEST_F(WritersTest, PcxFilesRoundTripWithTheKeySwap) {
    for (int w : {1, 6, 7}) {
        const int h = 5;
        Bytes pixels = Indices(w, h, w);
        // Setting pixels[0] to 255 makes sure both key indices, 0 and 255, appear in the picture.
        pixels[0] = 255;
        auto palette = Colours();
        // With the second argument 1, the loader swaps indices 0 and 255. The expected value below
        // maps 0 to 255 and 255 to 0 and leaves the rest unchanged.
        Image *image = PcxLoad(Save("rt.pcx", mjw::PcxFile(pixels.data(), w, h, palette)).c_str(), 1);
        ASSERT_EQ(image->width, w);
        ASSERT_EQ(image->height, h);
        for (int i = 0; i < w * h; ++i) {
            int v = pixels[i] == 0 ? 255 : (pixels[i] == 255 ? 0 : pixels[i]);
            ASSERT_EQ(image->Bytes8()[i], v) << i;
        }
        // After the swap, palette slot 0 holds Colours entry 255, that is (255, 249, 0). Slot 9 is
        // unchanged at (9, 63, 246).
        EXPECT_EQ((*image->palette)[0], PaletteColour(255, 255 * 7 & 255, 0));
        EXPECT_EQ((*image->palette)[9], PaletteColour(9, 63, 246));
    }
}

TEST_F(WritersTest, BmpFilesRoundTrip) {
    // BMP rows pad to four bytes, so 5 pixels take 5 -> 8 bytes at 8 bits, 10 -> 12 bytes at 16
    // bits and 15 -> 16 bytes at 24 bits.
    const int w = 5, h = 3; // odd rows need padding in every depth
    auto palette = Colours();
    Bytes indices = Indices(w, h, 1);
    Image *image8 = BmpLoad(Save("rt8.bmp", mjw::BmpFile8(indices.data(), w, h, palette)).c_str());
    ASSERT_EQ(image8->kind, kImageIndexed);
    EXPECT_EQ(0, std::memcmp(image8->pixels, indices.data(), indices.size())); // no key swap
    // Entry 200 is (200, 1400 & 255 = 120, 55).
    EXPECT_EQ((*image8->palette)[200], PaletteColour(200, 200 * 7 & 255, 55));

    std::vector<uint16_t> words = Words(w, h, 2);
    // The top bit is cleared because a 555 picture carries only 15 bits, and the words must come
    // back exactly.
    for (auto &v : words)
        v &= 0x7FFF;
    Image *image16 = BmpLoad(Save("rt16.bmp", mjw::BmpFile16(words.data(), w, h)).c_str());
    ASSERT_EQ(image16->kind, kImage555);
    EXPECT_EQ(0, std::memcmp(image16->pixels, words.data(), words.size() * 2));

    std::vector<mjw::Rgb> rgb(w * h);
    for (int i = 0; i < w * h; ++i)
        rgb[i] = {static_cast<uint8_t>(i * 16), static_cast<uint8_t>(200 - i), 7};
    Image *image24 = BmpLoad(Save("rt24.bmp", mjw::BmpFile24(rgb.data(), w, h)).c_str());
    // A 24-bit BMP loads as words, compared through the same colour conversion the engine uses.
    for (int i = 0; i < w * h; ++i)
        EXPECT_EQ(image24->Words()[i], PaletteColour(rgb[i].r, rgb[i].g, rgb[i].b)) << i;
}

TEST_F(WritersTest, TgaFilesRoundTripInEveryTypeAndDepth) {
    const int w = 9, h = 4;
    std::vector<mjw::Bgra> px(w * h);
    for (int i = 0; i < w * h; ++i)
        px[i] = i % 3 == 0 ? mjw::Bgra{0x10, 0x20, 0x30, 0xFF}
                           : mjw::Bgra{static_cast<uint8_t>(i * 5), static_cast<uint8_t>(i * 11), 0x80,
                                       static_cast<uint8_t>(i * 40)};
    // Both TGA image types are checked with every depth, six files in all, each loading as a 4444
    // picture.
    for (int type : {2, 10}) {
        for (int depth : {16, 24, 32}) {
            Image *image = TgaLoad(Save("rt.tga", mjw::TgaFile(px.data(), w, h, type, depth)).c_str());
            ASSERT_EQ(image->kind, kImage4444);
            for (int i = 0; i < w * h; ++i) {
                const mjw::Bgra &c = px[i];
                uint16_t want;
                // Each nibble is the top four bits of its channel. Depth 24 has no alpha, so its
                // alpha nibble is forced to 0xF. Depth 16 keeps one alpha bit, set when alpha is
                // at least 128.
                if (depth == 32)
                    want = static_cast<uint16_t>((c.a >> 4) << 12 | (c.b >> 4) << 8 | (c.g >> 4) << 4 | c.r >> 4);
                else if (depth == 24)
                    want = static_cast<uint16_t>(0xF000 | (c.b >> 4) << 8 | (c.g >> 4) << 4 | c.r >> 4);
                else
                    want =
                        static_cast<uint16_t>((c.a >= 128 ? 0x8000 : 0) | (c.b >> 4) << 8 | (c.g >> 4) << 4 | c.r >> 4);
                ASSERT_EQ(image->Words()[i], want) << "type " << type << " depth " << depth << " pixel " << i;
            }
        }
    }
}

TEST_F(WritersTest, ImageChunksRoundTripThroughTheirReaders) {
    const int w = 13, h = 7;
    Bytes indices = Indices(w, h, 4);
    std::vector<uint16_t> words = Words(w, h, 5);

    Image *pcx = ReadChunk(mjw::ImageChunkPcxData(indices.data(), w, h), PcxDataRead);
    EXPECT_EQ(0, std::memcmp(pcx->pixels, indices.data(), indices.size())); // no key swap in chunks
    Image *pcxLz = ReadChunk(mjw::ImageChunkPcxLzss(indices.data(), w, h), PcxLzssRead);
    EXPECT_EQ(0, std::memcmp(pcxLz->pixels, indices.data(), indices.size()));

    // The PK0 chunk stays row-packed after reading; its byte count is the packed length that the
    // unpacker is given.
    Image *packed = ReadChunk(mjw::ImageChunkPk0Lzss(indices.data(), w, h), Pk0LzssRead);
    ASSERT_EQ(packed->kind, kImagePacked);
    Bytes unpacked(indices.size());
    imgcodec::Pk0Unpack(packed->Bytes8(), packed->bytes, w, h, unpacked.data());
    EXPECT_EQ(unpacked, indices);

    // The same word chunk body is read as a 555 picture by the BMP readers (tag 0) and as a 4444
    // picture by the TGA readers (tag 1). In both cases the words come back unchanged.
    for (auto [tag, kind] : {std::pair{0, kImage555}, std::pair{1, kImage4444}}) {
        auto data = tag == 0 ? BmpDataRead : TgaDataRead;
        auto lzss = tag == 0 ? BmpLzssRead : TgaLzssRead;
        Image *a = ReadChunk(mjw::ImageChunkWordsData(words.data(), w, h), data);
        Image *b = ReadChunk(mjw::ImageChunkWordsLzss(words.data(), w, h), lzss);
        EXPECT_EQ(a->kind, kind);
        EXPECT_EQ(b->kind, kind);
        EXPECT_EQ(0, std::memcmp(a->pixels, words.data(), words.size() * 2));
        EXPECT_EQ(0, std::memcmp(b->pixels, words.data(), words.size() * 2));
    }
}

TEST_F(WritersTest, ActionFileLayout) {
    mjw::ActionFileWriter file;
    file.SetIndex(77);
    file.AddPalette(Colours());
    Bytes indices = Indices(4, 2, 1);
    // Pictures are numbered in the order they are added, starting at 0.
    EXPECT_EQ(file.AddPcxLzss(indices.data(), 4, 2), 0);
    EXPECT_EQ(file.AddPk0Lzss(indices.data(), 4, 2), 1);
    mjw::ActionSpec action;
    action.name = "walk";
    action.steps = {mjw::ActionPictureOp(2, 0, 1, 0, 0, 0)};
    action.pictures = {mjw::ActionPictureEntry{-3, 4, 1, 0, 1, 0, {9, 9}}};
    file.AddAction(action);
    Bytes bytes = file.Finish();
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "PCDATA01");
    // Walk the chunks: tags in order, lengths that hold, sub-chunks after "ACT_DATA", "FILE_END" last.
    std::vector<std::string> tags;
    // Chunks start after the 8-byte magic and 4 more header bytes. Each chunk is an 8-byte tag, a
    // 32-bit length and that many body bytes.
    size_t at = 12;
    while (at + 12 <= bytes.size()) {
        std::string tag(bytes.begin() + at, bytes.begin() + at + 8);
        uint32_t length = imgcodec::U32(bytes.data() + at + 8);
        tags.push_back(tag);
        // The walk steps over each body. So "ACT_DATA"'s length must not include its sub-chunks,
        // or they would be skipped and missing from the list.
        at += 12 + length;
    }
    // Ending exactly at the file size shows the lengths add up with nothing left over.
    EXPECT_EQ(at, bytes.size());
    const std::vector<std::string> expected = {"BASEDATA", "ACTINDEX", "PALETTE1", "PCX_LZSS", "PK0_LZSS",
                                               "ACT_DATA", "STEPDATA", "PICTURE_", "PICTDATA", std::string("FILE_END")};
    EXPECT_EQ(tags, expected);
}

// Glyph i of every font shows its own index as a bit pattern in the first row, so a reader that
// picks the wrong glyph is caught.
void NumberedGlyph(int code, int width, int height, uint8_t *pixels) {
    // Bits 0..15 of the code go into the first row, one byte per pixel, cut short on glyphs
    // narrower than 16.
    for (int bit = 0; bit < 16 && bit < width; ++bit)
        pixels[bit] = (code >> bit) & 1;
    for (int y = 2; y < height - 2; ++y)
        pixels[y * width + 1] = 1; // a stroke down the left
}

TEST_F(WritersTest, FontFilesHaveTheirSizesAndGlyphPlaces) {
    Bytes a = mjw::FontFileA24(NumberedGlyph);
    Bytes e = mjw::FontFileE24(NumberedGlyph);
    Bytes l = mjw::FontFileL24(NumberedGlyph);
    // The sizes are glyph count times glyph bytes: 256 x 48 = 12288; 471 x 72 = 33912; 14287 x 72
    // = 1028664. A 24-row glyph of 72 bytes has 3 bytes to a row.
    EXPECT_EQ(a.size(), 12288u);
    EXPECT_EQ(e.size(), 33912u);
    EXPECT_EQ(l.size(), 1028664u);
    // 'A' is glyph 65 of the single-byte font: first row bits 0, 6 set (65 = 1000001b), MSB leftmost.
    EXPECT_EQ(a[65 * 48], 0x82);
    // A140 is glyph 0 of the symbol font; A440 glyph 0 of the character font; A4A1 glyph 63.
    auto firstRow = [](const Bytes &f, int glyph) {
        // The first three bytes of a 72-byte glyph are its first row, packed with the leftmost
        // pixel in the top bit. That is why pattern puts code bit b at 0x800000 >> b.
        return f[glyph * 72] << 16 | f[glyph * 72 + 1] << 8 | f[glyph * 72 + 2];
    };
    auto pattern = [](int code) {
        int v = 0;
        for (int bit = 0; bit < 16; ++bit)
            if ((code >> bit) & 1) v |= 0x800000 >> bit;
        return v;
    };
    EXPECT_EQ(firstRow(e, 0), pattern(0xA140));
    EXPECT_EQ(firstRow(l, 0), pattern(0xA440));
    EXPECT_EQ(firstRow(l, 63), pattern(0xA4A1));
    // Each Big5 lead byte has 157 trail bytes (63 from 0x40..0x7E plus 94 from 0xA1..0xFE). So
    // glyph 63 is A4A1 and glyph 157 starts the next lead byte, A540.
    EXPECT_EQ(firstRow(l, 157), pattern(0xA540));
}

TEST_F(WritersTest, FaceDrawsTextThroughTheSurfaceAndMakesTextImages) {
    // Every glyph a filled box one pixel in from its cell, in rows 2..13.
    auto box = [](int, int width, int height, uint8_t *pixels) {
        for (int y = 2; y < height - 2; ++y)
            for (int x = 1; x < width - 1; ++x)
                pixels[y * width + x] = 1;
    };
    Bytes face = mjw::FaceFile16(box);
    ASSERT_EQ(face.size(), static_cast<size_t>(plat::kFaceFileBytes));
    plat::TextSurface &s = plat::SharedTextSurface();
    ASSERT_TRUE(s.SetFace(std::string(face.begin(), face.end())));

    // "A" then the Big5 character A440: 8 + 16 pixels wide, lit columns 1..6 and 9..22.
    const char text[] = {'A', static_cast<char>(0xA4), 0x40, 0};
    Image *image = TextImageMake(text, 9);
    // The width is the sum of the advances less one, 8 + 16 - 1 = 23. The 14 rows end at the box's
    // last row, 13.
    EXPECT_EQ(image->width, 23);
    EXPECT_EQ(image->height, 14);
    // Lit pixels carry the requested value, 9. Column 7 is the unlit right edge of the 8-pixel
    // cell of "A".
    EXPECT_EQ(image->Bytes8()[2 * 23 + 1], 9);
    EXPECT_EQ(image->Bytes8()[2 * 23 + 7], 0);
    EXPECT_EQ(image->Bytes8()[13 * 23 + 22], 9);
    EXPECT_EQ(image->Bytes8()[0], 0);

    // A lead byte with an invalid trail is a single-byte glyph, then the trail byte its own.
    const char broken[] = {static_cast<char>(0xA4), 0x20, 'B', 0};
    Image *b = TextImageMake(broken, 1);
    // Three 8-pixel single-byte glyphs less one: 23.
    EXPECT_EQ(b->width, 8 * 3 - 1);

    Image *blank = TextImageBlank();
    // Rendering into a blank image sizes it from the text: "AB" is 8 + 8 - 1 = 15 wide.
    TextImageRender(blank, "AB", 4);
    EXPECT_EQ(blank->width, 15);
    EXPECT_EQ(blank->height, 14);
    s.SetFace(""); // leave the shared surface without a face for other tests
}

} // namespace
