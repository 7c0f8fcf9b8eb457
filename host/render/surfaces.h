// Drawing surfaces for static elements with image flag 0x20. On posix a posix::Surface (pixels and
// a call log, platform/posix/surface.h); on Windows a real top-down 32-bit DIB section selected
// into a memory DC. Either way the renderer reads the pixels back through pixels().
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "host/instance.h"
#include "raster/raster.h"

namespace orva::host::render {

class DrawSurfaces : public SurfaceProvider {
  public:
    DrawSurfaces() = default;
    // posix: surfaces that take every call and draw no pixel (what a frame costs without the
    // rasteriser, for benchmarks).
    explicit DrawSurfaces(bool pixels) : pixels_(pixels) {}
    ~DrawSurfaces() override;
    DrawSurfaces(const DrawSurfaces&) = delete;
    DrawSurfaces& operator=(const DrawSurfaces&) = delete;

    bool create(int32_t width, int32_t height, void** hdc, void** hbmp) override;
    void destroy(void* hdc, void* hbmp) override;

    // The pixels of a surface this provider made (0x00RRGGBB, top row first); false otherwise.
    bool pixels(void* hdc, raster::ImageView* out) const;
    // Where the module's DrawText calls of this frame wrote on a surface (posix, from its call
    // log), appended to `out`; false where that is not known (Windows, or a log that overflowed).
    bool text_boxes(void* hdc, std::vector<raster::ClipRect>& out) const;
    // Empties the call logs of every surface (posix); the host does it before each draw pass.
    void clear_logs();
    void begin_frame() override { clear_logs(); }

    size_t count() const { return surfaces_.size(); }

  private:
    struct Entry {
        void* hbmp;
        uint32_t* bits;
        int32_t width;
        int32_t height;
    };
    std::map<void*, Entry> surfaces_;
    bool pixels_ = true;
};

}  // namespace orva::host::render
