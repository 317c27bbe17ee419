/*
 * Assembles a chunked container in memory. Each chunk, built by TaggedChunk, is a tag, a 32-bit
 * body length and the body. Free functions encode one image's pixels in several forms: PCX with
 * RLE, LZSS-packed, row-packed, or 16-bit words. ActionFileWriter appends palette, image and other
 * chunks to body_ in the order added, and each action's chunks to actions_. Finish writes the
 * header and the BASEDATA counts, the optional ACTINDEX, then all of body_, then all of actions_,
 * then FILE_END.
 */
#include "tools/writers/action_file_writer.h"

#include "tools/writers/lzss_writer.h"
#include "tools/writers/pk0_writer.h"

namespace mjw {
namespace {

// Each 16-bit pixel is written through PutU16, so 3 pixels give 6 bytes.
Bytes WordsBytes(const uint16_t *pixels, size_t count) {
    Bytes out;
    out.reserve(count * 2);
    for (size_t i = 0; i < count; ++i)
        PutU16(out, pixels[i]);
    return out;
}

} // namespace

Bytes ImageChunkPcxData(const uint8_t *pixels, int width, int height) {
    Bytes out = PcxHeader(width, height);
    PutBytes(out, PcxRleRows(pixels, width, height));
    return out;
}

// The size_t cast makes width * height multiply in size_t rather than int. The dimensions
// themselves are written as 16-bit values.
Bytes ImageChunkPcxLzss(const uint8_t *pixels, int width, int height) {
    Bytes out;
    PutU16(out, width);
    PutU16(out, height);
    PutBytes(out, LzssEncode(pixels, static_cast<size_t>(width) * height));
    return out;
}

// The byte length of the packed rows is stored before the LZSS stream, so a reader knows how much
// to unpack.
Bytes ImageChunkPk0Lzss(const uint8_t *pixels, int width, int height) {
    Bytes rows = Pk0PackRows(pixels, width, height);
    Bytes out;
    PutU16(out, width);
    PutU16(out, height);
    PutU32(out, static_cast<uint32_t>(rows.size()));
    PutBytes(out, LzssEncode(rows));
    return out;
}

// This uncompressed form writes 32-bit dimensions, while the LZSS forms write 16-bit ones.
Bytes ImageChunkWordsData(const uint16_t *pixels, int width, int height) {
    Bytes out;
    PutU32(out, static_cast<uint32_t>(width));
    PutU32(out, static_cast<uint32_t>(height));
    PutBytes(out, WordsBytes(pixels, static_cast<size_t>(width) * height));
    return out;
}

Bytes ImageChunkWordsLzss(const uint16_t *pixels, int width, int height) {
    Bytes out;
    PutU16(out, width);
    PutU16(out, height);
    PutBytes(out, LzssEncode(WordsBytes(pixels, static_cast<size_t>(width) * height)));
    return out;
}

// The body length is written as 32 bits ahead of the body. An empty body gives just the tag and a
// zero length, as FILE_END does.
Bytes TaggedChunk(std::string_view tag, const Bytes &body) {
    Bytes out;
    PutTag(out, tag);
    PutU32(out, static_cast<uint32_t>(body.size()));
    PutBytes(out, body);
    return out;
}

// A 10-byte op whose bytes 0 and 1 stay zero. Delay and picture keep only their low byte. Repeat
// and palette keep 5 bits, so repeat 33 is stored as 1. dx and dy are written as 16-bit two's
// complement, so -1 becomes 0xFFFF.
Bytes ActionPictureOp(int delay, int picture, int repeat, int palette, int dx, int dy) {
    Bytes op(10, 0);
    op[0] = 0;
    op[2] = static_cast<uint8_t>(delay);
    op[3] = static_cast<uint8_t>(picture);
    op[4] = static_cast<uint8_t>(repeat & 0x1F);
    op[5] = static_cast<uint8_t>(palette & 0x1F);
    SetU16(op, 6, static_cast<uint16_t>(dx));
    SetU16(op, 8, static_cast<uint16_t>(dy));
    return op;
}

void ActionFileWriter::AddPalette(const RgbPalette &palette) {
    Bytes body;
    PutPalette(body, palette);
    PutBytes(body_, TaggedChunk("PALETTE1", body));
    ++palettes_;
}

// The post-increment returns the count before this image, so images are numbered 0, 1, 2… in the
// order added.
int ActionFileWriter::AddImage(std::string_view tag, const Bytes &body) {
    PutBytes(body_, TaggedChunk(tag, body));
    return static_cast<int>(images_++);
}

int ActionFileWriter::AddPcxData(const uint8_t *p, int w, int h) {
    return AddImage("PCX_DATA", ImageChunkPcxData(p, w, h));
}
int ActionFileWriter::AddPcxLzss(const uint8_t *p, int w, int h) {
    return AddImage("PCX_LZSS", ImageChunkPcxLzss(p, w, h));
}
int ActionFileWriter::AddPk0Lzss(const uint8_t *p, int w, int h) {
    return AddImage("PK0_LZSS", ImageChunkPk0Lzss(p, w, h));
}
// BMP and TGA images share the same body layout; only the tag differs.
int ActionFileWriter::AddBmpData(const uint16_t *p, int w, int h) {
    return AddImage("BMP_DATA", ImageChunkWordsData(p, w, h));
}
int ActionFileWriter::AddBmpLzss(const uint16_t *p, int w, int h) {
    return AddImage("BMP_LZSS", ImageChunkWordsLzss(p, w, h));
}
int ActionFileWriter::AddTgaData(const uint16_t *p, int w, int h) {
    return AddImage("TGA_DATA", ImageChunkWordsData(p, w, h));
}
int ActionFileWriter::AddTgaLzss(const uint16_t *p, int w, int h) {
    return AddImage("TGA_LZSS", ImageChunkWordsLzss(p, w, h));
}

// Arbitrary chunks go into body_ like images, but no counter in BASEDATA changes.
void ActionFileWriter::AddChunk(std::string_view tag, const Bytes &body) { PutBytes(body_, TaggedChunk(tag, body)); }

// The ACT_DATA header gives kind, both values, the step and picture counts, and the
// zero-terminated name. One STEPDATA chunk per step follows, then a PICTURE_ and PICTDATA pair per
// picture, in the order given. Each PICTURE_ record is 9 bytes.
void ActionFileWriter::AddAction(const ActionSpec &action) {
    Bytes header;
    PutU32(header, action.kind);
    PutU32(header, action.value1);
    PutU32(header, action.value2);
    PutU32(header, static_cast<uint32_t>(action.steps.size()));
    PutU32(header, static_cast<uint32_t>(action.pictures.size()));
    PutBytes(header, action.name.data(), action.name.size());
    PutU8(header, 0);
    PutBytes(actions_, TaggedChunk("ACT_DATA", header));
    for (const Bytes &step : action.steps)
        PutBytes(actions_, TaggedChunk("STEPDATA", step));
    for (const ActionPictureEntry &p : action.pictures) {
        Bytes record;
        PutU16(record, static_cast<uint16_t>(p.xOffset));
        PutU16(record, static_cast<uint16_t>(p.yOffset));
        PutU8(record, p.flagA);
        PutU8(record, p.flagB);
        PutU16(record, p.image);
        PutU8(record, p.value);
        PutBytes(actions_, TaggedChunk("PICTURE_", record));
        PutBytes(actions_, TaggedChunk("PICTDATA", p.data));
    }
    ++actionCount_;
}

// Finish is const and builds a fresh buffer, so it may be called again after more chunks are
// added. The 32-bit zero follows the header tag; palettes, images and chunks are written in the
// order added, all before the action chunks.
Bytes ActionFileWriter::Finish() const {
    Bytes out;
    PutTag(out, "PCDATA01");
    PutU32(out, 0);
    Bytes base;
    PutU32(base, palettes_);
    PutU32(base, images_);
    PutU32(base, actionCount_);
    PutBytes(out, TaggedChunk("BASEDATA", base));
    if (hasIndex_) {
        Bytes id;
        PutU16(id, index_);
        PutBytes(out, TaggedChunk("ACTINDEX", id));
    }
    PutBytes(out, body_);
    PutBytes(out, actions_);
    PutBytes(out, TaggedChunk("FILE_END", {}));
    return out;
}

} // namespace mjw
