// The module's bitmap artwork in the POSIX build: the packed DIBs (info header, palette, pixels,
// exactly what LoadResource gives for an RT_BITMAP on Windows), found through one exported
// directory sorted by resource number. The Windows build carries the same bytes as resources.
#pragma once

#include <cstdint>

namespace orva {

struct BitmapResource {
    int32_t id;
    uint32_t size;
    const uint8_t* dib;
};

struct BitmapDirectory {
    uint32_t count;
    const BitmapResource* entries;  // ascending id
};

}  // namespace orva

// Exported by the POSIX module under this C name.
inline constexpr const char* kBitmapDirectorySymbol = "BitmapResources";
