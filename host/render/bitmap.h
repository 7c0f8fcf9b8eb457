// Decoding the module's bitmaps: packed device-independent bitmaps (an info header, a colour
// table and the pixel rows, as an RT_BITMAP resource holds them) and .bmp files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "raster/raster.h"

namespace orva::host::render {

struct Bitmap {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first

    raster::ImageView view() const { return {pixels.data(), width, height, width}; }
    bool valid() const { return width > 0 && height > 0 && pixels.size() == size_t(width) * size_t(height); }
};

// 1-, 4-, 8-, 24- and 32-bit uncompressed DIBs (32-bit also with the standard bit-field masks),
// bottom-up or top-down. Anything else, or data shorter than its header says: false.
bool decode_dib(const uint8_t* data, size_t size, Bitmap* out);
// A .bmp file: the 14-byte file header, then a packed DIB.
bool load_bmp_file(const std::string& path, Bitmap* out);

}  // namespace orva::host::render
