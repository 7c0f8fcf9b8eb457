// E/WD for VC: 215 x 192 pixels, 225 mm.
#include "module/gauge.h"

namespace orva::ewd_for_vc {

namespace {

void ORVA_STDCALL callback(GaugeHeader*, int32_t, uint32_t) {}

}  // namespace

extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 9728, .image_flags = panel::kImageTransparent});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(43806),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("E/WD for VC", root, 225, mouse, callback);

}  // namespace orva::ewd_for_vc
