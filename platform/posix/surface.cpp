/*
 * Allocates and frees the surface that the host hands to the drawing port. A Surface owns two
 * further heap blocks, its pixels and its log, and creation gives either the complete set or null.
 */
#include "platform/posix/surface.h"

#include <cstring>
#include <new>

namespace orva::platform::posix {

Surface* create_surface(int32_t width, int32_t height, uint32_t log_capacity) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return nullptr;
    // A larger request is cut to 1,048,576 records without an error; 0 is valid and leaves the log
    // pointer null.
    if (log_capacity > (1u << 20)) log_capacity = 1u << 20;
    auto* s = new (std::nothrow) Surface{};
    if (s == nullptr) return nullptr;
    s->magic = kSurfaceMagic;
    s->version = kSurfaceVersion;
    s->width = width;
    s->height = height;
    s->stride = width;
    s->pixels = new (std::nothrow) uint32_t[static_cast<size_t>(width) * static_cast<size_t>(height)]();
    s->log = log_capacity > 0 ? new (std::nothrow) DrawCall[log_capacity]() : nullptr;
    if (s->pixels == nullptr || (log_capacity > 0 && s->log == nullptr)) {
        // Works on a half-built surface too: Surface{} zeroed both pointers, and delete[] ignores
        // null.
        destroy_surface(s);
        return nullptr;
    }
    s->text_colour = 0x000000;
    s->background_mode = 2;
    s->background_colour = 0xFFFFFF;
    s->log_capacity = log_capacity;
    return s;
}

void destroy_surface(Surface* s) {
    if (s == nullptr) return;
    delete[] s->pixels;
    delete[] s->log;
    s->magic = 0;
    delete s;
}

void clear_surface_log(Surface* s) {
    if (s == nullptr) return;
    s->log_count = 0;
    s->log_dropped = 0;
}

}  // namespace orva::platform::posix
