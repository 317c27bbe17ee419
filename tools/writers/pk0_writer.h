// Row packing of 8-bit pictures (the packed picture kind): value 0 is transparent. Each row is a
// run sequence covering exactly the width: 0x80 | n skips n pixels, n (1..127) is followed by n
// palette indices.
#pragma once

#include "tools/writers/byte_writer.h"

namespace mjw {

Bytes Pk0PackRows(const uint8_t *pixels, int width, int height);

} // namespace mjw
