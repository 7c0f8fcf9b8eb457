// PFD: 215 x 200 pixels, 215 mm.
#include "module/gauge.h"

namespace orva::pfd {

namespace {

void ORVA_STDCALL callback(GaugeHeader*, int32_t, uint32_t) {}

}  // namespace

extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 4256, .image_flags = 0x5});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("PFD", root, 215, mouse, callback);

}  // namespace orva::pfd
