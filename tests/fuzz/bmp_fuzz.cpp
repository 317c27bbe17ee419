// Windows bitmaps from arbitrary data: header checks and row decoding of every depth.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/image_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    imgcodec::BmpInfo info;
    if (imgcodec::BmpParse(data, size, &info) != imgcodec::BmpStatus::kOk) return 0;
    if (static_cast<size_t>(info.width) * info.height > (1u << 20)) return 0;
    std::vector<uint8_t> pixels(static_cast<size_t>(info.width) * info.height * (info.bits == 8 ? 1 : 2));
    Palette palette{};
    imgcodec::BmpDecode(data, size, info, pixels.data(), &palette);
    return 0;
}
