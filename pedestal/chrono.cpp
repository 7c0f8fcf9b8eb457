// Chrono: 65 x 77 pixels, 65 mm.
#include "module/gauge.h"
#include "module/lighting.h"

namespace orva::chrono {

namespace {

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreUpdate) light_gauge_root(instance);
}

}  // namespace

extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 7248, .image_flags = panel::kImageTransparent});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Chrono", root, 65, mouse, callback);

}  // namespace orva::chrono
