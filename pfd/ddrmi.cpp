// DDRMI: 99 x 123 pixels, 99 mm.
#include "module/gauge.h"

namespace orva::ddrmi {

namespace {

void ORVA_STDCALL callback(GaugeHeader*, int32_t, uint32_t) {}

}  // namespace

extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 7488, .image_flags = panel::kImageTransparent});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(43866),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("DDRMI", root, 99, mouse, callback);

}  // namespace orva::ddrmi
