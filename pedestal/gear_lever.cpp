// Gear Lever: 55 x 95 pixels, 55 mm.
#include "module/gauge.h"
#include "module/lighting.h"

namespace orva::gear_lever {

namespace {

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreUpdate) light_gauge_root(instance);
}

}  // namespace

extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 7424, .image_flags = panel::kImageTransparent});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(43824),
    mouse_key({0,0,55,95}, panel::Cursor::hand, panel::kMouseLeftSingle, key::gear_toggle),  // gear up/down
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Gear Lever", root, 55, mouse, callback);

}  // namespace orva::gear_lever
