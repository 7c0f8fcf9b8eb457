// Rudder Trim: 63 x 57 pixels, 63 mm.
#include "module/gauge.h"
#include "module/lighting.h"

namespace orva::rudder_trim {

namespace {

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreUpdate) light_gauge_root(instance);
}

}  // namespace

extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 7232, .image_flags = panel::kImageTransparent});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(43896),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Rudder Trim", root, 63, mouse, callback);

}  // namespace orva::rudder_trim
