// Landing Gear: 71 x 79 pixels, 71 mm.
#include "module/gauge.h"
#include "module/lighting.h"

namespace orva::landing_gear {

namespace {

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreUpdate) light_gauge_root(instance);
}

}  // namespace

extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 4176, .image_flags = panel::kImageTransparent});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(43900),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Landing Gear", root, 71, mouse, callback);

}  // namespace orva::landing_gear
