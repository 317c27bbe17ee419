// The generated common action file read the way the action-file loader reads it: every action at its
// number, the glyph fonts with their picture counts, images that the engine's image reader takes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/memory_arena.h"
#include "frontend/common_assets.h"
#include "tools/assetgen/common_rom.h"

namespace {

// Reads a little-endian 32-bit value. b.at throws on an index past the end, so a truncated file
// fails the test instead of reading beyond the buffer. The top byte is cast before its 24-bit
// shift so that a byte of 0x80 or more does not overflow int.
uint32_t U32At(const mjw::Bytes &b, size_t at) {
    return b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 | static_cast<uint32_t>(b.at(at + 3)) << 24;
}

struct Chunk {
    std::string tag;
    size_t body; // offset of the body
    uint32_t length;
};

// Steps through the chunks in file order: each has a 12-byte header (an 8-byte tag, then a 32-bit
// body length) followed by its body. Next moves pos past the body. Its EXPECTs report a chunk that
// runs past the end without stopping the walk.
struct Walker {
    const mjw::Bytes &file;
    // Skips the 8-byte "PCDATA01" magic and the 32-bit value after it.
    size_t pos = 12; // after the magic and its 32-bit value
    Chunk Next() {
        EXPECT_LE(pos + 12, file.size());
        Chunk c{std::string(reinterpret_cast<const char *>(file.data() + pos), 8), pos + 12, U32At(file, pos + 8)};
        pos = c.body + c.length;
        EXPECT_LE(pos, file.size()) << c.tag;
        return c;
    }
};

// What the test gathers from one ACT_DATA chunk and the step and picture chunks that follow it.
struct ActionRead {
    std::string name;
    uint32_t steps, pictures;
    std::vector<uint16_t> image; // per picture
    std::vector<std::vector<uint8_t>> stepOps;
};

TEST(CommonRom, EveryActionAtItsNumberAndTheGlyphFontsComplete) {
    const mjw::Bytes file = assetgen::CommonRomBytes();
    // Generating twice and comparing the two results checks that the generator's output does not
    // vary between calls.
    EXPECT_EQ(assetgen::CommonRomBytes(), file) << "the same bytes on every run";
    ASSERT_GE(file.size(), 12u);
    ASSERT_EQ(std::memcmp(file.data(), "PCDATA01", 8), 0);

    ASSERT_EQ(MemoryInit(), 1);
    Walker w{file};
    int palettes = 0;
    std::vector<Image *> images;
    std::vector<ActionRead> actions;
    // The guard caps the walk at 4096 chunks, so a file lacking FILE_END cannot loop forever.
    for (int guard = 0; guard < 4096; ++guard) {
        Chunk c = w.Next();
        if (c.tag == "FILE_END") break;
        if (c.tag == "PALETTE1") {
            EXPECT_EQ(c.length, 768u);
            ++palettes;
        } else if (c.tag == "PCX_LZSS") {
            // fmemopen turns the chunk body into a FILE, so PcxLzssRead reads it as it would from
            // disk. An image's index is its place among the PCX_LZSS chunks, and the picture
            // records refer to that index.
            FILE *f = fmemopen(const_cast<uint8_t *>(file.data() + c.body), c.length, "rb");
            ASSERT_NE(f, nullptr);
            images.push_back(PcxLzssRead(f, c.length));
            std::fclose(f);
        } else if (c.tag == "ACT_DATA") {
            // The body holds the step count at offset 12, the picture count at 16 and a terminated
            // name from 20. One chunk per step follows, then a record chunk and a data chunk per
            // picture. They are consumed here so the outer loop never sees them.
            ActionRead a;
            a.steps = U32At(file, c.body + 12);
            a.pictures = U32At(file, c.body + 16);
            a.name = reinterpret_cast<const char *>(file.data() + c.body + 20);
            for (uint32_t s = 0; s < a.steps; ++s) {
                Chunk step = w.Next();
                a.stepOps.emplace_back(file.begin() + step.body, file.begin() + step.body + step.length);
            }
            for (uint32_t p = 0; p < a.pictures; ++p) {
                Chunk record = w.Next();
                EXPECT_GE(record.length, 9u);
                // Bytes 6 and 7 of a picture record hold the little-endian image index.
                a.image.push_back(static_cast<uint16_t>(file[record.body + 6] | file[record.body + 7] << 8));
                w.Next(); // the picture's data block
            }
            actions.push_back(a);
        }
    }
    // A position equal to the size means FILE_END was the last chunk and nothing trails it.
    ASSERT_EQ(w.pos, file.size()) << "FILE_END ends the file";

    EXPECT_EQ(palettes, assetgen::kCommonRomPalettes);
    EXPECT_GE(palettes, 9) << "the countdown digits are drawn in palette 8";
    ASSERT_EQ(actions.size(), static_cast<size_t>(assetgen::kCommonRomActions));
    for (size_t n = 0; n < actions.size(); ++n) {
        const ActionRead &a = actions[n];
        EXPECT_GE(a.steps, 1u) << "action " << n;
        EXPECT_GE(a.pictures, 1u) << "action " << n;
        for (const auto &ops : a.stepOps) {
            // Step data is a run of 10-byte records. For opcode 0, byte 3 is the picture number
            // within the action and the low 5 bits of byte 5 are the palette.
            ASSERT_EQ(ops.size() % 10, 0u);
            for (size_t at = 0; at < ops.size(); at += 10) {
                if (ops[at] != 0) continue;
                EXPECT_LT(ops[at + 3], a.pictures) << "action " << n << " shows a picture it lacks";
                EXPECT_LT(ops[at + 5] & 0x1F, palettes) << "action " << n << " names a palette the file lacks";
            }
        }
        for (uint16_t img : a.image) {
            ASSERT_LT(img, images.size()) << "action " << n;
            ASSERT_NE(images[img], nullptr);
        }
    }
    for (int t = 0; t < kGlyphTables; ++t) {
        const ActionRead &a = actions[kGlyphTableAction[t]];
        EXPECT_EQ(a.pictures, static_cast<uint32_t>(kGlyphTableCount[t])) << "glyph table " << t;
        // Digits of one font share a height, so a number reads on one line.
        const Image *first = images[a.image[0]];
        for (uint16_t img : a.image) {
            EXPECT_EQ(images[img]->height, first->height) << "glyph table " << t;
            EXPECT_EQ(images[img]->kind, 0) << "glyph table " << t;
        }
    }
    // Every picture draws something: no glyph is all key colour.
    for (const Image *img : images) {
        bool ink = false;
        for (int i = 0; i < img->width * img->height; ++i)
            ink = ink || img->Bytes8()[i] != 0;
        EXPECT_TRUE(ink);
    }
    MemoryRelease();
}

} // namespace
