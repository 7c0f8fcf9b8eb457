// Gear Lever: 55 x 95 pixels, 55 mm. The gear handle; a click anywhere makes the host send the
// gear toggle itself.
// Reads:  var::gear_handle; state::integ_light
// Sends:  key::gear_toggle (by the host, from the hot spot)
#include "module/gauge.h"
#include "module/lighting.h"
#include "module/sim.h"

namespace orva::gear_lever {

namespace {

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreUpdate) light_gauge_root(instance);
}

// Down for any handle value other than 0.
double ORVA_STDCALL handle_image(panel::ElementIcon*) { return sim::flag(var::gear_handle); }

}  // namespace

extern GaugeHeader header;

constinit panel::ElementIcon handle =
    icon(header, {.bitmap = 7440, .x = 15, .y = 8, .pictures = 2, .callback = handle_image, .token = var::gear_handle});
constinit ElementHeader* children[] = {&handle.header, nullptr};

constinit panel::ElementStatic background =
    static_image(header, {.bitmap = 7424, .image_flags = panel::kImageTransparent, .children = children});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(43824),
    mouse_key({0, 0, 55, 95}, panel::Cursor::hand, panel::kMouseLeftSingle, key::gear_toggle),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Gear Lever", root, 55, mouse, callback);

}  // namespace orva::gear_lever
