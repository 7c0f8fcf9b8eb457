// Reads a packed DIB (what LoadResource gives for RT_BITMAP): info header, palette, pixel rows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace orva::art {

using Rgb = std::array<uint8_t, 3>;

// Checks a packed DIB's header once in the constructor, then answers colour queries from the bytes
// in place. Nothing is copied: the palette and pixel pointers lead into the caller's buffer, which
// must outlive the object. A refused picture leaves valid() false, and at() then gives black for
// any position. Its width, height and depth may already be set by then, so valid() has to be asked
// first.
class Dib {
public:
    Dib() = default;
    Dib(const uint8_t* bytes, size_t size) {
        if (bytes == nullptr || size < 40) return;
        const uint32_t header = u32(bytes, 0);
        if (header < 40 || header > size) return;
        width_ = static_cast<int32_t>(u32(bytes, 4));
        const int32_t h = static_cast<int32_t>(u32(bytes, 8));
        bits_ = u16(bytes, 14);
        const uint32_t compression = u32(bytes, 16);
        uint32_t colours = u32(bytes, 32);
        if (compression != 0 || width_ <= 0 || h == 0 || (bits_ != 8 && bits_ != 24)) return;
        // A zero count in an 8-bit header stands for the full palette of 256 entries.
        if (bits_ == 8 && colours == 0) colours = 256;
        if (bits_ == 24) colours = 0;
        bottom_up_ = h > 0;
        height_ = h > 0 ? h : -h;
        palette_ = bytes + header;
        colours_ = colours;
        pixels_ = palette_ + 4 * colours;
        // Rows are padded to a multiple of four bytes: 5 pixels take 8 bytes at 8 bits, and 16
        // instead of 15 at 24 bits.
        stride_ = ((width_ * bits_ / 8) + 3) & ~3;
        const size_t need = header + 4u * colours + static_cast<size_t>(stride_) * height_;
        if (need > size) return;
        valid_ = true;
    }

    bool valid() const { return valid_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    int bits() const { return bits_; }

    // Colour at x,y (top-left origin); black outside the picture.
    Rgb at(int32_t x, int32_t y) const {
        if (!valid_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0};
        // A positive height stores the lowest row first: with 10 rows, y 0 is stored row 9.
        const int32_t row = bottom_up_ ? height_ - 1 - y : y;
        const uint8_t* p = pixels_ + static_cast<size_t>(row) * stride_;
        if (bits_ == 24) return {p[3 * x + 2], p[3 * x + 1], p[3 * x]};
        const uint8_t i = p[x];
        if (i >= colours_) return {0, 0, 0};
        const uint8_t* c = palette_ + 4 * i;
        // Palette entries are stored as blue, green, red and a spare byte, hence the reversed
        // order.
        return {c[2], c[1], c[0]};
    }

    // Not the transparent colour.
    bool opaque(int32_t x, int32_t y) const {
        const Rgb c = at(x, y);
        return c[0] != 0 || c[1] != 0 || c[2] != 0;
    }

    // Bright enough to be a graduation or a figure on a dark face.
    bool lit(int32_t x, int32_t y) const {
        const Rgb c = at(x, y);
        // The sum of the channels counts, so grey 120, 120, 120 is just lit while pure red, at
        // 255, is not.
        return c[0] + c[1] + c[2] >= 360;
    }

private:
    static uint32_t u32(const uint8_t* p, size_t o) {
        uint32_t v;
        std::memcpy(&v, p + o, 4);
        return v;
    }
    static uint16_t u16(const uint8_t* p, size_t o) {
        uint16_t v;
        std::memcpy(&v, p + o, 2);
        return v;
    }

    bool valid_ = false;
    bool bottom_up_ = true;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int bits_ = 0;
    uint32_t colours_ = 0;
    int32_t stride_ = 0;
    const uint8_t* palette_ = nullptr;
    const uint8_t* pixels_ = nullptr;
};

}  // namespace orva::art
