// Fire: 516 x 107 pixels, 516 mm.
#include "module/gauge.h"
#include "module/lighting.h"

namespace orva::fire {

namespace {

// Lighting the root is the only work here: the background is a fixed picture and the mouse list
// holds no handler.
void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreUpdate) light_gauge_root(instance);
}

}  // namespace

// Declared ahead because background refers to header before its definition.
extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 7808, .image_flags = panel::kImageTransparent});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Fire", root, 516, mouse, callback);

}  // namespace orva::fire
