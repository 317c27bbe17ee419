// Writer of action files ("PCDATA01"): palettes, image chunks of the seven kinds, actions with
// their step and picture sub-chunks, in the order the loader reads them.
#pragma once

#include <string>

#include "tools/writers/picture_writers.h"

namespace mjw {

// Bodies of the image chunks, without tag and length.
Bytes ImageChunkPcxData(const uint8_t *pixels, int width, int height);
Bytes ImageChunkPcxLzss(const uint8_t *pixels, int width, int height);
Bytes ImageChunkPk0Lzss(const uint8_t *pixels, int width, int height);    // value 0 transparent
Bytes ImageChunkWordsData(const uint16_t *pixels, int width, int height); // "BMP_DATA" and "TGA_DATA"
Bytes ImageChunkWordsLzss(const uint16_t *pixels, int width, int height); // "BMP_LZSS" and "TGA_LZSS"

// A tagged chunk: 8-byte tag, 32-bit body length, body.
Bytes TaggedChunk(std::string_view tag, const Bytes &body);

// One 10-byte operation record showing a picture (operation 0).
Bytes ActionPictureOp(int delay, int picture, int repeat, int palette, int dx, int dy);

struct ActionPictureEntry {
    int16_t xOffset = 0, yOffset = 0; // hot spot
    uint8_t flagA = 1, flagB = 0;
    uint16_t image = 0;
    uint8_t value = 0;
    Bytes data; // kept with the picture
};

struct ActionSpec {
    uint32_t kind = 0, value1 = 0, value2 = 0;
    std::string name;
    std::vector<Bytes> steps; // operation records of each step
    std::vector<ActionPictureEntry> pictures;
};

class ActionFileWriter {
public:
    void SetIndex(uint16_t id) {
        index_ = id;
        hasIndex_ = true;
    }
    // Written as given: the loader exchanges entries 0 and 255 after reading.
    void AddPalette(const RgbPalette &palette);
    // Each returns the image number (images count in file order, whatever their kind).
    int AddPcxData(const uint8_t *pixels, int width, int height);
    int AddPcxLzss(const uint8_t *pixels, int width, int height);
    int AddPk0Lzss(const uint8_t *pixels, int width, int height);
    int AddBmpData(const uint16_t *pixels, int width, int height);
    int AddBmpLzss(const uint16_t *pixels, int width, int height);
    int AddTgaData(const uint16_t *pixels, int width, int height);
    int AddTgaLzss(const uint16_t *pixels, int width, int height);
    void AddAction(const ActionSpec &action);
    // Any other chunk, placed among the images in call order (the loader skips unknown tags).
    void AddChunk(std::string_view tag, const Bytes &body);
    Bytes Finish() const;

private:
    int AddImage(std::string_view tag, const Bytes &body);
    Bytes body_; // palettes, images and other chunks in call order
    Bytes actions_;
    uint32_t palettes_ = 0, images_ = 0, actionCount_ = 0;
    uint16_t index_ = 0;
    bool hasIndex_ = false;
};

} // namespace mjw
