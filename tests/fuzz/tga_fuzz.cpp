// TGA files from arbitrary data: header checks, raw and run-length pixels of every depth.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/image_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    imgcodec::TgaInfo info;
    if (imgcodec::TgaParseHeader(data, size, &info) != imgcodec::TgaStatus::kOk) return 0;
    if (static_cast<size_t>(info.width) * info.height > (1u << 20)) return 0;
    size_t start = imgcodec::TgaPixelStart(info);
    if (start > size) return 0;
    std::vector<uint16_t> pixels(static_cast<size_t>(info.width) * info.height);
    imgcodec::TgaDecode(data + start, size - start, info, pixels.data());
    return 0;
}
