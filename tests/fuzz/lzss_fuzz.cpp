// LZSS unpacking of arbitrary data into a destination of a size taken from the input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) return 0;
    const uint32_t capacity = static_cast<uint32_t>(data[0] | data[1] << 8);
    std::vector<uint8_t> out(capacity);
    uint32_t got = LzssDecode(data + 2, out.data(), static_cast<uint32_t>(size - 2), capacity);
    if (got > capacity) __builtin_trap();
    return 0;
}
