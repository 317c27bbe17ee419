/*
 * Packs 8-bit pictures row by row into runs: 0x80 | n for n zero pixels, or n followed by n
 * non-zero indices; no run spans two rows.
 */
#include "tools/writers/pk0_writer.h"

namespace mjw {

Bytes Pk0PackRows(const uint8_t *pixels, int width, int height) {
    Bytes out;
    for (int y = 0; y < height; ++y) {
        const uint8_t *row = pixels + static_cast<size_t>(y) * width;
        int x = 0;
        while (x < width) {
            int n = 0;
            if (row[x] == 0) {
                // Capping n at 127 keeps the count in the low seven bits, clear of the 0x80 skip
                // flag.
                while (x + n < width && n < 127 && row[x + n] == 0)
                    ++n;
                PutU8(out, 0x80 | n);
            } else {
                while (x + n < width && n < 127 && row[x + n] != 0)
                    ++n;
                PutU8(out, n);
                PutBytes(out, row + x, n);
            }
            x += n;
        }
    }
    return out;
}

} // namespace mjw
