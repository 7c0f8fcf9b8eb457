// What the host keeps about each placed gauge and each panel window: the records the renderer
// draws from. The host fills them every frame; the renderer only reads them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "module/panel_interface.h"
#include "platform/platform.h"

namespace orva::host {

// The last values the host took from one element of one placed gauge. Elements are the module's
// static records and are shared by every placement of a gauge; these values are per placement.
struct ElementValues {
    // Needle: the value to map through the non-linearity table (callback result, else the
    // refreshed source variable). Icon: the callback's raw result. String: the passed-through
    // result. Slider, moving image, sprite: the x value.
    double value = 0.0;
    double x = 0.0;      // slider, moving image, sprite: raw x value (before the element's scale)
    double y = 0.0;      // slider, moving image, sprite: raw y value
    // Sprite: the rotation value (source 0, before scale_0). Needle: the angle it is drawn at,
    // degrees clockwise from pointing right, after its rate limit.
    double angle = 0.0;
    // Icon: picture index after the switch type (0 = first picture), clamped to the pictures that
    // exist; -1 = no picture.
    int32_t icon = 0;
    std::string text;        // string: the text the callback wrote (at most max_string_length)
    // String: host-owned buffers of max_string_length + 1 characters (text_room), each followed
    // by kTextGuard bytes of a fixed pattern; a guard that changed is a text written past its
    // element.
    static constexpr size_t kTextGuard = 16;
    static constexpr char kGuardByte = static_cast<char>(0xA5);
    size_t text_room = 0;
    std::vector<char> buffer;      // the text (the element's string)
    std::vector<char> old_buffer;  // the previous text (the element's string_old)
    bool overran = false;          // a text went past the element once (reported once)
    uint32_t image_flags = 0;  // the element's image flags as they were after its callback
    uint32_t updates = 0;      // number of refreshes (callback runs) of this element
    uint32_t redraws = 0;      // number of frames on which the host (re)drew it: on-screen bit was clear
    // Static element with the drawing-surface flag (0x20): what the surface provider made.
    void* surface_hdc = nullptr;
    void* surface_hbmp = nullptr;
};

struct PanelWindow;

// One gauge placed on a panel window (or in the virtual cockpit).
struct GaugeInstance {
    // The host's copy of the module's header: `parameters`, `size` and `position` filled. Its
    // address is what the gauge callback receives. Stable for the instance's life.
    panel::GaugeHeader header{};
    const panel::GaugeHeader* module_header = nullptr;  // the module's own record (Linkage)
    platform::Library library = nullptr;                // the module: bitmaps come from here
    std::string module_name;                            // "ORVA" as written in panel.cfg
    std::string gauge_name;
    std::string parameters;                             // parameter text (header.parameters points here)
    panel::PixPoint position{0, 0};                     // top-left in the window, window pixels
    panel::PixPoint size{0, 0};                         // placed size in window pixels
    panel::PixPoint bitmap_size{0, 0};                  // the root bitmap's own size (mouse-table units)
    PanelWindow* window = nullptr;
    bool installed = false;
    std::map<const panel::ElementHeader*, ElementValues> values;
    std::vector<panel::ElementHeader*> elements;  // the tree in drawing order: root first, depth-first
    std::vector<ElementValues*> slots;            // values of elements[i], for the walks of every frame
    std::vector<size_t> pointed;                  // indices of the strings and statics: what holds host buffers

    panel::ElementHeader* root() const {
        return header.elements_list != nullptr ? *header.elements_list : nullptr;
    }
    const ElementValues* find(const panel::ElementHeader* e) const {
        auto it = values.find(e);
        return it == values.end() ? nullptr : &it->second;
    }
};

// One [WindowNN] or [VCockpitNN] section of panel.cfg.
struct PanelWindow {
    std::string section;  // "Window00", "VCockpit01"
    std::string title;    // from [Window Titles], else the section name
    std::string file;     // background bitmap file named by file= (may be empty)
    int32_t ident = 0;
    panel::PixPoint size{0, 0};     // size of the window's surface in pixels (from file or gauges)
    int32_t size_mm_x = 0;          // size_mm=
    int32_t size_mm_y = 0;
    int32_t position = 0;           // position= (0..8, the screen anchor)
    bool visible = false;
    bool open = false;              // the host opened it (codes 2, 3, 14 sent)
    bool virtual_cockpit = false;
    void* handle = nullptr;         // what code 14 passed
    std::vector<GaugeInstance*> gauges;  // in panel.cfg order
};

// Drawing surfaces for static elements with image flag 0x20: the renderer side makes them (a
// posix Surface or a real DIB section). Without a provider such elements keep hdc 0 and the
// module does not draw on them.
struct SurfaceProvider {
    virtual ~SurfaceProvider() = default;
    // A surface of width x height pixels; false when none can be made.
    virtual bool create(int32_t width, int32_t height, void** hdc, void** hbmp) = 0;
    virtual void destroy(void* hdc, void* hbmp) = 0;
    // Called at the start of every frame, before any gauge draws.
    virtual void begin_frame() {}
};

// Writes images of placed gauges and windows. `night`: elements without the bright flag dimmed.
struct Renderer {
    virtual ~Renderer() = default;
    virtual bool write_gauge_png(const GaugeInstance& gauge, bool night, const std::string& path) = 0;
    virtual bool write_window_png(const PanelWindow& window, bool night, const std::string& path) = 0;
};

}  // namespace orva::host
