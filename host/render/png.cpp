/*
 * Builds a complete PNG in memory from an image view and optionally writes it to a file. Pixels
 * become RGB rows with a leading filter byte, the rows go through a small LZ77 and fixed-Huffman
 * compressor, and the result is wrapped in length-prefixed, checksummed chunks. The bit writer
 * carries partial bytes from one code to the next, so literals, matches and the end marker must go
 * through the same writer in order, and it must be flushed before the Adler-32 trailer is
 * appended.
 */
#include "host/render/png.h"

#include <cstdio>

namespace orva::host::render {

namespace {

// Between calls fewer than 8 bits wait in `acc`, so a put of up to 24 bits fits the 32-bit
// accumulator. `value` must have no bits set above its lowest n, or they would spill into the next
// code.
struct BitWriter {
    std::vector<uint8_t>& out;
    uint32_t acc = 0;
    int bits = 0;
    void put(uint32_t value, int n) {  // LSB first
        acc |= value << bits;
        bits += n;
        while (bits >= 8) {
            out.push_back(static_cast<uint8_t>(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    }
    // The code is mirrored so that the LSB-first put emits its top bit first: 0x30 in 8 bits,
    // 00110000, is stored as 00001100.
    void put_reversed(uint32_t code, int n) {  // Huffman codes go most significant bit first
        uint32_t r = 0;
        for (int i = 0; i < n; ++i) r |= ((code >> i) & 1u) << (n - 1 - i);
        put(r, n);
    }
    void flush() {
        if (bits > 0) out.push_back(static_cast<uint8_t>(acc & 0xFF));
        acc = 0;
        bits = 0;
    }
};

// Fixed Huffman code of a literal byte, the end mark 256 or a length symbol. Symbol 65 becomes
// 0x30 + 65 = 0x71 in 8 bits; symbol 269 becomes 13 in 7 bits.
void put_literal(BitWriter& w, uint32_t v) {
    if (v < 144)
        w.put_reversed(0x30 + v, 8);
    else if (v < 256)
        w.put_reversed(0x190 + (v - 144), 9);
    else if (v < 280)
        w.put_reversed(v - 256, 7);
    else
        w.put_reversed(0xC0 + (v - 280), 8);
}

// Smallest length of each length symbol from 257 on; the table after it gives how many extra bits
// select a length within that symbol's range. The distance tables pair up the same way.
constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Expects length 3 to 258 and distance 1 to 32768; smaller values would walk off the front of the
// tables. Length 20 uses base 19 at index 12: symbol 269, then 1 in two extra bits. Distance 100
// uses base 97 at index 13, then 3 in five extra bits.
void put_match(BitWriter& w, uint32_t length, uint32_t distance) {
    int li = 28;
    while (kLengthBase[li] > length) --li;
    put_literal(w, 257 + li);
    w.put(length - kLengthBase[li], kLengthExtra[li]);
    int di = 29;
    while (kDistBase[di] > distance) --di;
    w.put_reversed(static_cast<uint32_t>(di), 5);
    w.put(distance - kDistBase[di], kDistExtra[di]);
}

void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// The length field counts the data alone, while the CRC covers the type and the data but not the
// length.
void put_chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put_u32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_u32(out, crc32(out.data() + start, out.size() - start));
}

}  // namespace

// The inversions on entry and exit cancel between calls, so passing an earlier result as `crc`
// continues the checksum over the next piece of data.
uint32_t crc32(const uint8_t* data, size_t n, uint32_t crc) {
    static const auto table = [] {
        std::vector<uint32_t> t(256);
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t adler32(const uint8_t* data, size_t n) {
    // The sums are reduced once per 5552 bytes, the most that cannot overflow 32 bits.
    uint32_t a = 1, b = 0;
    while (n > 0) {
        const size_t block = n < 5552 ? n : 5552;
        for (size_t i = 0; i < block; ++i) {
            a += data[i];
            b += a;
        }
        a %= 65521u;
        b %= 65521u;
        data += block;
        n -= block;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> zlib_compress(const uint8_t* data, size_t n) {
    std::vector<uint8_t> out;
    out.reserve(n / 4 + 64);
    out.push_back(0x78);  // deflate, 32 KiB window
    out.push_back(0x01);  // check bits: 0x7801 is a multiple of 31
    BitWriter w{out};
    w.put(1, 1);  // one final block
    w.put(1, 2);  // fixed Huffman codes
    // Greedy LZ77 with one candidate per 3-byte hash: quick, and plenty for flat panel artwork.
    constexpr uint32_t kHashBits = 15;
    // Latest position seen for each hash, -1 for none. Hashing reads three bytes, so callers must
    // first check that i + 3 does not pass the end.
    std::vector<int64_t> head(size_t{1} << kHashBits, -1);
    auto hash = [&](size_t i) {
        const uint32_t v = data[i] | (uint32_t{data[i + 1]} << 8) | (uint32_t{data[i + 2]} << 16);
        return (v * 2654435761u) >> (32 - kHashBits);
    };
    size_t i = 0;
    while (i < n) {
        uint32_t best_len = 0, best_dist = 0;
        if (i + 3 <= n) {
            const uint32_t h = hash(i);
            const int64_t cand = head[h];
            head[h] = static_cast<int64_t>(i);
            if (cand >= 0 && i - static_cast<size_t>(cand) <= 32768) {
                const size_t c = static_cast<size_t>(cand);
                // Different bytes can share a hash, so the candidate is compared byte by byte. It
                // may run into the bytes being matched: in a row of zeros, distance 1 with length
                // 258 repeats one byte.
                uint32_t len = 0;
                while (len < 258 && i + len < n && data[c + len] == data[i + len]) ++len;
                if (len >= 3) {
                    best_len = len;
                    best_dist = static_cast<uint32_t>(i - c);
                }
            }
        }
        if (best_len >= 3) {
            put_match(w, best_len, best_dist);
            // Keep the hash table fed inside the match, sparsely, so runs stay cheap.
            for (size_t k = i + 1; k < i + best_len && k + 3 <= n; k += 16) head[hash(k)] = static_cast<int64_t>(k);
            i += best_len;
        } else {
            put_literal(w, data[i]);
            ++i;
        }
    }
    // Symbol 256 ends the block; without it a reader would go on decoding the padding and checksum
    // as codes.
    put_literal(w, 256);
    w.flush();
    put_u32(out, adler32(data, n));
    return out;
}

// An invalid view is encoded with width and height 0 and no rows, so the pixel pointer is not
// touched.
std::vector<uint8_t> encode_png(const raster::ImageView& image) {
    const int32_t w = image.valid() ? image.width : 0;
    const int32_t h = image.valid() ? image.height : 0;
    std::vector<uint8_t> raw(static_cast<size_t>(h) * (static_cast<size_t>(w) * 3 + 1));
    uint8_t* r = raw.data();
    for (int32_t y = 0; y < h; ++y) {
        *r++ = 0;  // filter: none
        // Rows are stepped by the stride, which may differ from the width when the view is part of
        // a larger image.
        const uint32_t* row = image.pixels + static_cast<ptrdiff_t>(y) * image.stride;
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            *r++ = static_cast<uint8_t>(p >> 16);
            *r++ = static_cast<uint8_t>(p >> 8);
            *r++ = static_cast<uint8_t>(p);
        }
    }
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put_u32(ihdr, static_cast<uint32_t>(w));
    put_u32(ihdr, static_cast<uint32_t>(h));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace
    put_chunk(out, "IHDR", ihdr);
    put_chunk(out, "IDAT", zlib_compress(raw.data(), raw.size()));
    put_chunk(out, "IEND", {});
    return out;
}

// Buffered bytes may reach the disk as late as fclose, so its result counts as well as that of
// fwrite. A failed write can leave a partial file behind.
bool write_png(const raster::ImageView& image, const std::string& path) {
    if (!image.valid()) return false;
    const std::vector<uint8_t> bytes = encode_png(image);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace orva::host::render
