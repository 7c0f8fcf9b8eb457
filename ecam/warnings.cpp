// Warnings: 31 x 65 pixels, 31 mm.
#include "module/gauge.h"

namespace orva::warnings {

namespace {

void ORVA_STDCALL callback(GaugeHeader*, int32_t, uint32_t) {}

}  // namespace

extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 7920, .image_flags = panel::kImageTransparent});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Warnings", root, 31, mouse, callback);

}  // namespace orva::warnings
