/*
 * Turns packed DIB bytes into top-down 0x00RRGGBB pixels. The file loader reads a .bmp into
 * memory, strips the file header and hands the rest to the DIB decoder, which checks the header,
 * then the colour table, then the row data against the size before it reads each of them. The
 * result is built locally and moved out at the end, so a failed decode leaves the caller's bitmap
 * as it was.
 */
#include "host/render/bitmap.h"

#include <cstdio>

namespace orva::host::render {

namespace {

// The top byte is widened to unsigned first; as a plain int, a value of 0x80 or more shifted by 24
// would reach the sign bit.
uint32_t u32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24); }
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

bool decode_dib(const uint8_t* data, size_t size, Bitmap* out) {
    if (data == nullptr || out == nullptr || size < 40) return false;
    const uint32_t header = u32(data);
    if (header < 40 || header > size) return false;
    const int32_t width = static_cast<int32_t>(u32(data + 4));
    const int32_t raw_height = static_cast<int32_t>(u32(data + 8));
    const uint16_t planes = u16(data + 12);
    const uint16_t bpp = u16(data + 14);
    const uint32_t compression = u32(data + 16);
    uint32_t colours = u32(data + 32);
    // INT32_MIN has no positive counterpart, so negating it for the height would overflow.
    if (planes != 1 || width <= 0 || raw_height == 0 || raw_height == INT32_MIN) return false;
    const bool top_down = raw_height < 0;
    const int32_t height = top_down ? -raw_height : raw_height;
    // With both sides capped, the largest 32-bit picture takes 16384 * 4 * 16384 = 2^30 bytes,
    // which keeps the size arithmetic below from overflowing.
    if (width > 16384 || height > 16384) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
    size_t offset = header;
    if (compression == 3 && bpp == 32) {
        // Bit-field masks follow a 40-byte header; accept only the usual X8R8G8B8 layout.
        if (header == 40) {
            if (size < 52) return false;
            if (u32(data + 40) != 0x00FF0000u || u32(data + 44) != 0x0000FF00u || u32(data + 48) != 0x000000FFu)
                return false;
            offset += 12;
        }
    } else if (compression != 0) {
        return false;
    }
    std::vector<uint32_t> palette;
    if (bpp <= 8) {
        const uint32_t max_colours = 1u << bpp;
        // A count of zero stands for the full table of the bit depth.
        if (colours == 0 || colours > max_colours) colours = max_colours;
        if (offset + size_t{colours} * 4 > size) return false;
        // Sized for the whole index range, not just the stored colours, so a pixel index past the
        // stored ones reads black instead of running off the table.
        palette.resize(max_colours, 0);
        for (uint32_t i = 0; i < colours; ++i) {
            const uint8_t* q = data + offset + 4 * i;
            palette[i] = (uint32_t{q[2]} << 16) | (uint32_t{q[1]} << 8) | q[0];
        }
        offset += size_t{colours} * 4;
    }
    // Rows are padded to four bytes: 5 pixels at 24 bits are 120 bits, which gives (120 + 31) / 32
    // = 4 words, or 16 bytes.
    const size_t row_bytes = ((size_t(width) * bpp + 31) / 32) * 4;
    if (offset + row_bytes * size_t(height) > size) return false;
    Bitmap b;
    b.width = width;
    b.height = height;
    b.pixels.resize(size_t(width) * size_t(height));
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = data + offset + row_bytes * size_t(top_down ? y : height - 1 - y);
        uint32_t* dst = b.pixels.data() + size_t(y) * size_t(width);
        for (int32_t x = 0; x < width; ++x) {
            switch (bpp) {
                case 1: dst[x] = palette[(row[x / 8] >> (7 - x % 8)) & 1]; break;
                case 4: dst[x] = palette[(row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF]; break;
                case 8: dst[x] = palette[row[x]]; break;
                case 24: {
                    const uint8_t* q = row + 3 * size_t(x);
                    dst[x] = (uint32_t{q[2]} << 16) | (uint32_t{q[1]} << 8) | q[0];
                    break;
                }
                default: {
                    const uint8_t* q = row + 4 * size_t(x);
                    dst[x] = (uint32_t{q[2]} << 16) | (uint32_t{q[1]} << 8) | q[0];
                    break;
                }
            }
        }
    }
    *out = std::move(b);
    return true;
}

bool load_bmp_file(const std::string& path, Bitmap* out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    std::vector<uint8_t> bytes;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        bytes.insert(bytes.end(), buf, buf + n);
        // Stops a huge file from filling memory; the decoder then judges the part that was read.
        if (bytes.size() > (size_t{1} << 30)) break;
    }
    std::fclose(f);
    if (bytes.size() < 14 + 40 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    // The pixel rows are taken to follow the header and colour table directly; the offset stored
    // in the file header is not consulted.
    return decode_dib(bytes.data() + 14, bytes.size() - 14, out);
}

}  // namespace orva::host::render
