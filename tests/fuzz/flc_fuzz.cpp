// Film frames from arbitrary data: every chunk kind decoded into a picture of a size taken from the
// input, with the palette.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/flc_player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 3) return 0;
    const int w = 1 + data[0] % 64, h = 1 + data[1] % 64;
    const bool rewrite = data[2] & 1;
    // The frame is decoded in place (palette chunks may be rewritten), so it gets its own copy.
    std::vector<uint8_t> frame(data + 3, data + size);
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h);
    Palette palette{};
    FlcDecodeFrame(frame.data(), static_cast<uint32_t>(frame.size()), w, h, pixels.data(), &palette, rewrite);
    return 0;
}
