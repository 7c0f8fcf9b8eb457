// Stdby Altimeter: 69 x 69 pixels, 69 mm.
#include "module/gauge.h"

namespace orva::stdby_altimeter {

namespace {

void ORVA_STDCALL callback(GaugeHeader*, int32_t, uint32_t) {}

}  // namespace

extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 8256, .image_flags = panel::kImageTransparent});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(43783),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Stdby Altimeter", root, 69, mouse, callback);

}  // namespace orva::stdby_altimeter
