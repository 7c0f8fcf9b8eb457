// Small hand-made gauges for the renderer tests: packed DIBs in memory, element records wired by
// hand the way a module declares them, and a placed instance.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "host/instance.h"
#include "host/render/render.h"

namespace orva::host::render::testing {

// A bottom-up packed DIB (40-byte header, no palette) of 24-bit pixels from rgb(x, y) = 0x00RRGGBB.
inline std::vector<uint8_t> make_dib24(int32_t w, int32_t h, const std::function<uint32_t(int, int)>& rgb) {
    const size_t row = ((size_t(w) * 3 + 3) / 4) * 4;
    std::vector<uint8_t> d(40 + row * size_t(h), 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) d[at + i] = uint8_t(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, uint32_t(w));
    put32(8, uint32_t(h));
    d[12] = 1;
    d[14] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = rgb(x, y);
            uint8_t* q = d.data() + 40 + row * size_t(h - 1 - y) + 3 * size_t(x);
            q[0] = uint8_t(p), q[1] = uint8_t(p >> 8), q[2] = uint8_t(p >> 16);
        }
    return d;
}

inline std::vector<uint8_t> solid_dib(int32_t w, int32_t h, uint32_t rgb) {
    return make_dib24(w, h, [rgb](int, int) { return rgb; });
}

// The module's bitmaps, by number.
struct Bitmaps {
    std::map<int32_t, std::vector<uint8_t>> by_id;
    BitmapLookup lookup() {
        return [this](platform::Library, int32_t id, size_t* size) -> const uint8_t* {
            auto it = by_id.find(id);
            if (it == by_id.end()) return nullptr;
            *size = it->second.size();
            return it->second.data();
        };
    }
};

inline panel::ElementHeader header_of(panel::ElementKind kind, int32_t id, int32_t x, int32_t y, uint32_t flags = 0) {
    panel::ElementHeader h{};
    h.element_type = kind;
    h.resource_id = id;
    h.position = {x, y};
    h.image_flags = flags;
    return h;
}

// A placed gauge whose root is `root`.
struct Placed {
    panel::ElementHeader* root_ptr = nullptr;
    GaugeInstance gauge;
    explicit Placed(panel::ElementHeader* root, int32_t w, int32_t h) : root_ptr(root) {
        gauge.header.elements_list = &root_ptr;
        gauge.bitmap_size = {w, h};
        gauge.size = {w, h};
    }
    ElementValues& values(const panel::ElementHeader* e) { return gauge.values[e]; }
};

inline uint32_t at(const Bitmap& b, int x, int y) { return b.pixels[size_t(y) * size_t(b.width) + size_t(x)]; }

}  // namespace orva::host::render::testing
