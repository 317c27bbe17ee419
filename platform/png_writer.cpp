/*
 * Saves a 32-bit-per-pixel picture as an 8-bit RGB PNG through libpng, one row at a time, and
 * ignores each pixel's top byte.
 */
#include "platform/png_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace plat {

bool WritePng(const std::string &path, const uint32_t *argb, int width, int height, std::string *error) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        *error = path + ": cannot write";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    bool ok = png != nullptr && info != nullptr;
    // libpng jumps back here on an error, so setjmp returns nonzero and control reaches the else
    // branch with ok false.
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, f);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // Level 3 trades file size for speed.
        png_set_compression_level(png, 3);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            const uint32_t *src = argb + static_cast<size_t>(y) * width;
            for (int x = 0; x < width; ++x) {
                // Pixel 0x00FF8040 becomes the row bytes FF 80 40.
                row[x * 3 + 0] = static_cast<uint8_t>(src[x] >> 16);
                row[x * 3 + 1] = static_cast<uint8_t>(src[x] >> 8);
                row[x * 3 + 2] = static_cast<uint8_t>(src[x]);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    // Only the structs that were created are handed over for destruction.
    png_destroy_write_struct(png != nullptr ? &png : nullptr, info != nullptr ? &info : nullptr);
    // A failing fclose, which can be the final write of buffered data, also fails the whole write.
    if (std::fclose(f) != 0) ok = false;
    if (!ok) *error = path + ": PNG write failed";
    return ok;
}

} // namespace plat
