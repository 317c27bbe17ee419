// PCX headers and run-length rows from arbitrary data.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/image_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 128) return 0;
    imgcodec::PcxInfo info;
    if (!imgcodec::PcxParseHeader(data, &info)) return 0;
    if (static_cast<size_t>(info.width) * info.height > (1u << 20)) return 0;
    std::vector<uint8_t> pixels(static_cast<size_t>(info.width) * info.height);
    size_t used = imgcodec::PcxDecodeRows(data + 128, size - 128, info, pixels.data());
    if (used > size - 128) __builtin_trap();
    return 0;
}
