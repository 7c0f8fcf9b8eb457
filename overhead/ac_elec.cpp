// AC Elec: 409 x 234 pixels, 409 mm.
#include "module/gauge.h"
#include "module/lighting.h"

namespace orva::ac_elec {

namespace {

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreUpdate) light_gauge_root(instance);
}

}  // namespace

extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 7776, .image_flags = panel::kImageTransparent});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("AC Elec", root, 409, mouse, callback);

}  // namespace orva::ac_elec
