// SD: 198 x 148 pixels, 198 mm.
#include "module/gauge.h"

namespace orva::sd {

namespace {

void ORVA_STDCALL callback(GaugeHeader*, int32_t, uint32_t) {}

}  // namespace

extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 8704, .image_flags = panel::kImageTransparent});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("SD", root, 198, mouse, callback);

}  // namespace orva::sd
