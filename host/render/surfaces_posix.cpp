/*
 * Keeps a map of the posix surfaces it made, keyed by the pointer handed out as the device
 * context. create() adds an entry; destroy(), pixels() and text_boxes() look the pointer up before
 * casting it, so an unknown or already destroyed handle is refused without being dereferenced.
 * Surfaces still in the map are freed with the provider.
 */
#include "host/render/surfaces.h"
#include "platform/posix/surface.h"

namespace orva::host::render {

namespace {
// In records per surface. A frame that makes more raises log_dropped, and text_boxes() then gives
// up on that surface.
constexpr uint32_t kLogCapacity = 8192;
}

DrawSurfaces::~DrawSurfaces() {
    for (auto& [hdc, entry] : surfaces_) platform::posix::destroy_surface(static_cast<platform::posix::Surface*>(hdc));
}

bool DrawSurfaces::create(int32_t width, int32_t height, void** hdc, void** hbmp) {
    if (hdc == nullptr || hbmp == nullptr) return false;
    platform::posix::Surface* s = platform::posix::create_surface(width, height, pixels_ ? kLogCapacity : 0);
    if (s == nullptr) return false;
    s->no_pixels = pixels_ ? 0 : 1;
    *hdc = s;
    *hbmp = nullptr;  // no separate bitmap object on posix
    surfaces_[s] = Entry{nullptr, s->pixels, width, height};
    return true;
}

void DrawSurfaces::destroy(void* hdc, void*) {
    auto it = surfaces_.find(hdc);
    if (it == surfaces_.end()) return;
    platform::posix::destroy_surface(static_cast<platform::posix::Surface*>(hdc));
    surfaces_.erase(it);
}

bool DrawSurfaces::pixels(void* hdc, raster::ImageView* out) const {
    auto it = surfaces_.find(hdc);
    if (it == surfaces_.end() || out == nullptr) return false;
    const auto* s = static_cast<const platform::posix::Surface*>(hdc);
    *out = raster::ImageView{s->pixels, s->width, s->height, s->stride};
    return true;
}

bool DrawSurfaces::text_boxes(void* hdc, std::vector<raster::ClipRect>& out) const {
    auto it = surfaces_.find(hdc);
    if (it == surfaces_.end()) return false;
    const auto* s = static_cast<const platform::posix::Surface*>(hdc);
    // An overflowed log may lack some draw_text records, so nothing is appended rather than a
    // partial list.
    if (s->log_dropped != 0) return false;
    for (uint32_t i = 0; i < s->log_count; ++i) {
        const platform::posix::DrawCall& c = s->log[i];
        if (c.op == platform::posix::DrawOp::draw_text) out.push_back({c.a, c.b, c.c, c.d});
    }
    return true;
}

void DrawSurfaces::clear_logs() {
    for (auto& [hdc, entry] : surfaces_) platform::posix::clear_surface_log(static_cast<platform::posix::Surface*>(hdc));
}

}  // namespace orva::host::render
