// Keyed pastes between 8-bit pictures and outlined text drawn into them: clipping at every edge and
// the outline's bounds.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/image.h"
#include "platform/text_surface.h"

namespace {

Image Indexed(std::vector<uint8_t> &pixels, int width, int height) {
    return Image{kImageIndexed, static_cast<int16_t>(width),         static_cast<int16_t>(height), pixels.data(),
                 nullptr,       static_cast<uint32_t>(pixels.size())};
}

// The picture's rows as strings: digits, 'o' for the outline colour and '#' for the ink colour.
std::vector<std::string> Rows(const std::vector<uint8_t> &pixels, int width, int height) {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x)
            row += pixels[y * width + x] == kTextOutlineColour ? 'o'
                   : pixels[y * width + x] == kTextInkColour   ? '#'
                                                               : static_cast<char>('0' + pixels[y * width + x]);
        rows.push_back(row);
    }
    return rows;
}

TEST(ImagePasteKeyed, SkipsTheKeyAndClipsAtEveryEdge) {
    // Source 3 x 2: 1 0 2 / 3 4 0, pasted onto a 6 x 4 picture of 9s.
    struct Case {
        int x, y;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {0, 0, {"192999", "349999", "999999", "999999"}},
        {4, 1, {"999999", "999919", "999934", "999999"}},   // right edge
        {-1, 0, {"929999", "499999", "999999", "999999"}},  // left edge
        {2, -1, {"993499", "999999", "999999", "999999"}},  // top edge
        {1, 3, {"999999", "999999", "999999", "919299"}},   // bottom edge
        {5, 3, {"999999", "999999", "999999", "999991"}},   // bottom right corner
        {-2, -1, {"999999", "999999", "999999", "999999"}}, // only key pixels land inside
        {-3, 0, {"999999", "999999", "999999", "999999"}},
        {6, 0, {"999999", "999999", "999999", "999999"}},
        {0, 4, {"999999", "999999", "999999", "999999"}},
        {0, -2, {"999999", "999999", "999999", "999999"}},
        {-2147483647, 2147483647, {"999999", "999999", "999999", "999999"}},
    };
    std::vector<uint8_t> src = {1, 0, 2, 3, 4, 0};
    const Image source = Indexed(src, 3, 2);
    for (const Case &c : cases) {
        std::vector<uint8_t> dst(24, 9);
        Image destination = Indexed(dst, 6, 4);
        ImagePasteKeyed(&destination, c.x, c.y, &source);
        EXPECT_EQ(Rows(dst, 6, 4), c.expected) << "at " << c.x << ", " << c.y;
    }
}

TEST(ImagePasteKeyed, LargerSourceFillsTheDestinationOnly) {
    std::vector<uint8_t> src(8 * 6, 5);
    const Image source = Indexed(src, 8, 6);
    std::vector<uint8_t> dst(3 * 2 + 4, 1); // four guard bytes after the picture
    Image destination = Indexed(dst, 3, 2);
    destination.bytes = 6;
    ImagePasteKeyed(&destination, -2, -3, &source);
    EXPECT_EQ(dst, (std::vector<uint8_t>{5, 5, 5, 5, 5, 5, 1, 1, 1, 1}));
}

TEST(ImagePasteKeyed, StaysInsideTheRecordsBytesAndIgnoresOtherKinds) {
    std::vector<uint8_t> src(4, 7);
    Image source = Indexed(src, 2, 2);
    // A destination whose record claims 3 rows but holds 2: the third row is not written.
    std::vector<uint8_t> dst(9, 0);
    Image destination = Indexed(dst, 3, 3);
    destination.bytes = 6;
    ImagePasteKeyed(&destination, 1, 1, &source);
    EXPECT_EQ(Rows(dst, 3, 3), (std::vector<std::string>{"000", "077", "000"}));

    std::vector<uint8_t> other(9, 0);
    Image wide = Indexed(other, 3, 3);
    wide.kind = kImage555;
    ImagePasteKeyed(&wide, 0, 0, &source);
    source.kind = kImagePacked;
    Image plain = Indexed(other, 3, 3);
    ImagePasteKeyed(&plain, 0, 0, &source);
    ImagePasteKeyed(&plain, 0, 0, nullptr);
    ImagePasteKeyed(nullptr, 0, 0, &source);
    EXPECT_EQ(other, std::vector<uint8_t>(9, 0));
}

constexpr int kInkW = plat::kTextSurfaceWidth;

struct Pixel {
    int x, y, colour;
};

struct InkCase {
    const char *what;
    int width, height, x, y;
    std::vector<std::pair<int, int>> ink; // mask pixels (i, r)
    std::vector<Pixel> expected;          // every non-zero image pixel afterwards
};

TEST(TextInkToImage, OutlineAndInkBounds) {
    const std::vector<InkCase> cases = {
        {"inside", 8, 5, 2, 1, {{0, 0}}, {{2, 0, 16}, {1, 1, 16}, {2, 1, 254}, {3, 1, 16}, {2, 2, 16}}},
        {"last outlined place", 8, 5, 6, 3, {{0, 0}}, {{6, 2, 16}, {5, 3, 16}, {6, 3, 254}, {7, 3, 16}, {6, 4, 16}}},
        {"last column: ink, no outline", 8, 5, 7, 1, {{0, 0}}, {{7, 1, 254}}},
        {"last row: ink, no outline", 8, 5, 2, 4, {{0, 0}}, {{2, 4, 254}}},
        {"first column and row: outline cut", 8, 5, 0, 0, {{0, 0}}, {{0, 0, 254}, {1, 0, 16}, {0, 1, 16}}},
        {"left of the image: its right neighbour only", 8, 5, -1, 1, {{0, 0}}, {{0, 1, 16}}},
        {"above the image: its lower neighbour only", 8, 5, 3, -1, {{0, 0}}, {{3, 0, 16}}},
        {"past the image", 8, 5, 8, 1, {{0, 0}}, {}},
        {"ink covers a neighbour's outline",
         8,
         5,
         2,
         2,
         {{0, 0}, {1, 0}},
         {{2, 1, 16}, {3, 1, 16}, {1, 2, 16}, {2, 2, 254}, {3, 2, 254}, {4, 2, 16}, {2, 3, 16}, {3, 3, 16}}},
        // The mask's last column and row still outline when the image reaches past them.
        {"mask's far corner",
         310,
         40,
         0,
         0,
         {{299, 29}},
         {{299, 28, 16}, {298, 29, 16}, {299, 29, 254}, {300, 29, 16}, {299, 30, 16}}},
        {"far away", 8, 5, -2147483647, -2147483647, {{0, 0}}, {}},
    };
    for (const InkCase &c : cases) {
        std::vector<uint8_t> ink(kInkW * plat::kTextSurfaceHeight, 0);
        for (auto [i, r] : c.ink)
            ink[r * kInkW + i] = 1;
        std::vector<uint8_t> pixels(c.width * c.height, 0);
        Image image = Indexed(pixels, c.width, c.height);
        TextInkToImage(&image, c.x, c.y, ink.data());
        std::vector<uint8_t> expected(pixels.size(), 0);
        for (const Pixel &p : c.expected)
            expected[p.y * c.width + p.x] = static_cast<uint8_t>(p.colour);
        EXPECT_EQ(pixels, expected) << c.what;
    }
}

TEST(TextToImage, DrawsTheSurfacesTextInkOnWhite) {
    // A face whose "A" is one pixel in its top left corner, and whose "B" is blank.
    std::string face(plat::kFaceFileBytes, '\0');
    face.replace(0, plat::kFaceHeaderBytes, plat::kFaceMagic);
    face[plat::kFaceHeaderBytes + 'A' * plat::kFaceSingleBytes] = static_cast<char>(0x80);
    ASSERT_TRUE(plat::SharedTextSurface().SetFace(face));

    std::vector<uint8_t> pixels(6 * 5, 3);
    Image image = Indexed(pixels, 6, 5);
    TextToImage(&image, 2, 1, "BA"); // the A's pixel lands at (2 + 8, 1): outside, so only "B" shows
    EXPECT_EQ(pixels, std::vector<uint8_t>(30, 3));
    TextToImage(&image, 2, 1, "A");
    EXPECT_EQ(Rows(pixels, 6, 5), (std::vector<std::string>{"33o333", "3o#o33", "33o333", "333333", "333333"}));
}

} // namespace
