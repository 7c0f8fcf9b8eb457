/*
 * Backs a drawing surface with a 32-bit DIB section selected into a memory DC, so GDI draws into
 * memory the renderer can read directly. The map, keyed by the DC, owns both objects and remembers
 * the bits pointer; destroy() ignores the bitmap handle passed in and uses the stored one.
 */
#include <windows.h>

#include "host/render/surfaces.h"

namespace orva::host::render {

DrawSurfaces::~DrawSurfaces() {
    for (auto& [hdc, entry] : surfaces_) {
        // The DC goes first: GDI does not delete a bitmap that is still selected into a DC.
        DeleteDC(static_cast<HDC>(hdc));
        DeleteObject(static_cast<HBITMAP>(entry.hbmp));
    }
}

bool DrawSurfaces::create(int32_t width, int32_t height, void** hdc, void** hbmp) {
    if (hdc == nullptr || hbmp == nullptr || width <= 0 || height <= 0 || width > 8192 || height > 8192) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bmp == nullptr || bits == nullptr) return false;
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) {
        DeleteObject(bmp);
        return false;
    }
    SelectObject(dc, bmp);
    *hdc = dc;
    *hbmp = bmp;
    surfaces_[dc] = Entry{bmp, static_cast<uint32_t*>(bits), width, height};
    return true;
}

void DrawSurfaces::destroy(void* hdc, void*) {
    auto it = surfaces_.find(hdc);
    if (it == surfaces_.end()) return;
    DeleteDC(static_cast<HDC>(hdc));
    DeleteObject(static_cast<HBITMAP>(it->second.hbmp));
    surfaces_.erase(it);
}

bool DrawSurfaces::pixels(void* hdc, raster::ImageView* out) const {
    auto it = surfaces_.find(hdc);
    if (it == surfaces_.end() || out == nullptr) return false;
    // GDI may batch drawing calls; flushing makes the bits current before they are read. Rows of
    // 32-bit pixels need no padding, so the stride is the width.
    GdiFlush();
    *out = raster::ImageView{it->second.bits, it->second.width, it->second.height, it->second.width};
    return true;
}

// Real GDI keeps no record of what was drawn.
bool DrawSurfaces::text_boxes(void*, std::vector<raster::ClipRect>&) const { return false; }

void DrawSurfaces::clear_logs() {}

}  // namespace orva::host::render
