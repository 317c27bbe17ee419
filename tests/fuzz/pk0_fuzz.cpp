// Row-packed pictures: unpacking and drawing arbitrary run data, mirrored or not, at positions that
// cross every edge of the screen.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/blit.h"
#include "engine/image_codec.h"
#include "engine/screen.h"
#include "engine/viewport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool ready = [] {
        ScreenInit();
        ViewportInit();
        return true;
    }();
    (void)ready;
    if (size < 7) return 0;
    const int w = 1 + data[0] % 200, h = 1 + data[1] % 200;
    const int x = static_cast<int8_t>(data[2]) * 8, y = static_cast<int8_t>(data[3]) * 6;
    const unsigned flags = data[4] & (kDrawMirror | kDrawTranslucent | kDrawHalfBright);
    const uint8_t *rows = data + 5;
    const size_t length = size - 5;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h);
    imgcodec::Pk0Unpack(rows, length, w, h, pixels.data());
    // The drawn copy holds exactly the packed bytes, so a read past them is caught.
    std::vector<uint8_t> packed(rows, rows + length);
    Image image{kImagePacked,
                static_cast<int16_t>(w),
                static_cast<int16_t>(h),
                packed.data(),
                nullptr,
                static_cast<uint32_t>(packed.size())};
    ImageDraw(0, x, y, &image, flags, nullptr, 128);
    return 0;
}
