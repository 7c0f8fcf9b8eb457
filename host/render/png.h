// A PNG writer of our own: 8-bit RGB, zlib stream with fixed-Huffman deflate blocks, CRC-32 and
// Adler-32. Same pixels give the same bytes on every build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "raster/raster.h"

namespace orva::host::render {

uint32_t crc32(const uint8_t* data, size_t n, uint32_t crc = 0);
uint32_t adler32(const uint8_t* data, size_t n);

// The zlib stream (header, deflate data, Adler-32) of `data`.
std::vector<uint8_t> zlib_compress(const uint8_t* data, size_t n);

std::vector<uint8_t> encode_png(const raster::ImageView& image);
bool write_png(const raster::ImageView& image, const std::string& path);

}  // namespace orva::host::render
