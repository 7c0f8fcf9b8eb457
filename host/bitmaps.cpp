// Bitmap sizes from the module's own resources (packed DIBs: BITMAPINFOHEADER first).
#include <cstring>

#include "host/host.h"

namespace orva::host {

// Gives the size in pixels, or nothing when the bitmap is absent or its header is implausible.
std::optional<panel::PixPoint> bitmap_size(platform::Library library, int32_t id) {
#if defined(ORVA_HOST_HAVE_LIBRARY_BITMAP)
    if (library == nullptr || id <= 0) return std::nullopt;
    size_t size = 0;
    const void* dib = platform::library_bitmap(library, id, &size);
    if (dib == nullptr || size < 16) return std::nullopt;
    const auto* bytes = static_cast<const unsigned char*>(dib);
    uint32_t header_size = 0;
    int32_t width = 0, height = 0;
    // Copying avoids misaligned reads; size, width and height lie at offsets 0, 4 and 8.
    std::memcpy(&header_size, bytes, 4);
    std::memcpy(&width, bytes + 4, 4);
    std::memcpy(&height, bytes + 8, 4);
    // The header must reach past the fields read and fit inside the resource.
    if (header_size < 16 || header_size > size) return std::nullopt;
    if (height < 0) height = -height;  // top-down DIB
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return std::nullopt;
    return panel::PixPoint{width, height};
#else
    (void)library;
    (void)id;
    // Without library bitmap support no size is ever known.
    return std::nullopt;
#endif
}

}  // namespace orva::host
