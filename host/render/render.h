// The host renderer: draws a placed gauge exactly as its element tree says, and composes panel
// windows from their gauges.
//
// What each element kind shows (values from the host's ElementValues of the placement):
//   static image  its bitmap at `position`; a drawing surface (flag 0x20) shows the surface's
//                 pixels instead.
//   needle        its bitmap turned about its pivot (`ofs` in the bitmap) placed on `position`,
//                 clockwise by the angle the host keeps for it (host/needle.h: the value through
//                 the table's angles, at the needle's rate). The bitmap points to the right at
//                 angle 0.
//   string        its box at `position` of `img_size`, filled with the background colour, the text
//                 (at most `max_string_length` characters) in the face, weight, height
//                 (`char_height`; when 0 the box height, made smaller until that many digits fit
//                 the box width) and DrawText flags of the element;
//                 characters sel_str up to (not including) sel_end on the highlight colour.
//   slider        its bitmap moved by (x × scale_x, y × scale_y), truncated.
//   icon          bitmap `resource_id + picture` (consecutive numbers); picture -1 draws nothing,
//                 a picture past the last one that exists shows that last one.
//   moving image  the picture `resource_id` seen through its mask `resource_id + 1` at `position`:
//                 the value within min..max (clamped) moves the picture from offset 0 (value =
//                 min) to offset (picture size - mask size) (value = max), so the window shows the
//                 picture's pixels from that offset on. A reversed range (min > max) runs the
//                 other way. Mask pixels that are black hide the picture.
//   sprite        the texture `resource_id` through its mask `resource_id + 1` (top-left at
//                 `position`): turned about its centre by angle × scale_0 degrees, positive
//                 anticlockwise, scaled by the texture scales, its centre placed on `ofs` (gauge
//                 pixels) and then moved by (x × scale_x, y × scale_y) along its own turned axes.
// Black is transparent where image flag 0x1 is set. Hidden (0x40000000) skips the element,
// hidden tree (0x02000000) the element and its children. At night every element without the
// bright flag (0x4) is dimmed. A missing bitmap draws nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/instance.h"
#include "host/render/bitmap.h"
#include "host/render/surfaces.h"
#include "module/panel_interface.h"

namespace orva::host::render {

// Packed DIB of bitmap `id` in the module, or null when it has none.
using BitmapLookup = std::function<const uint8_t*(platform::Library, int32_t id, size_t* size)>;

// Night dimming: colour channels multiplied by this / 256.
inline constexpr uint32_t kNightFactor = 96;
// A gauge whose header flags carry this (set_gauge_flags "hidden") is left out of its window.
inline constexpr uint32_t kGaugeFlagHidden = 0x1;
// Window background where panel.cfg names no (loadable) bitmap.
inline constexpr uint32_t kWindowBackground = 0x00202020;

// Offset of a moving image's picture inside its mask for value v in min..max and a travel of
// `travel` pixels (picture size - mask size): 0 at min, travel at max, truncated.
int32_t moving_image_offset(double v, double min, double max, int32_t travel);

// What of the last picture the module's own drawing painted: how many drawing surfaces it shows,
// and where their DrawText calls wrote (posix only: a real GDI keeps no log). Under wine those
// texts come from wine's fonts; every other pixel of a surface is the same on both builds.
struct PaintedAreas {
    int32_t surfaces = 0;
    std::vector<raster::ClipRect> text_boxes;  // in picture pixels
    bool complete = true;  // false: a surface's call log was not at hand, its whole area is listed
};

class GaugeRenderer : public Renderer {
  public:
    GaugeRenderer(BitmapLookup lookup, const DrawSurfaces* surfaces);

    // The gauge at its design size (the root bitmap's size, else the placed size).
    Bitmap render_gauge(const GaugeInstance& gauge, bool night);
    // The window at its size, every gauge scaled to its placed size at its position.
    Bitmap render_window(const PanelWindow& window, bool night);

    bool write_gauge_png(const GaugeInstance& gauge, bool night, const std::string& path) override;
    bool write_window_png(const PanelWindow& window, bool night, const std::string& path) override;

    // Of the picture rendered last.
    const PaintedAreas& painted() const { return painted_; }

    // A decoded module bitmap (cached), or null.
    const Bitmap* bitmap(platform::Library lib, int32_t id);

    // Where panel.cfg's background bitmaps are looked for (file= is relative to it).
    void set_panel_folder(std::string folder) { panel_folder_ = std::move(folder); }

  private:
    void draw_tree(const GaugeInstance& g, const panel::ElementHeader* e, const raster::Canvas& c, bool night,
                   int depth, int* budget);
    void draw_element(const GaugeInstance& g, const panel::ElementHeader* e, const raster::Canvas& c);
    void note_surface(const panel::ElementHeader* e, void* hdc, const raster::ImageView& surface);

    BitmapLookup lookup_;
    const DrawSurfaces* surfaces_;
    std::map<std::pair<platform::Library, int32_t>, std::unique_ptr<Bitmap>> cache_;
    std::map<std::string, std::unique_ptr<Bitmap>> backgrounds_;
    std::string panel_folder_;
    PaintedAreas painted_;
    PaintedAreas gauge_painted_;  // of the gauge being drawn, in its own pixels
};

}  // namespace orva::host::render
