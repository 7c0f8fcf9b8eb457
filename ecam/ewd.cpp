// E/WD: 215 x 192 pixels, 225 mm.
#include "ecam/fsuipc_values.h"
#include "module/gauge.h"
#include "module/shared_state.h"

namespace orva::ewd {

namespace {

void ORVA_STDCALL callback(GaugeHeader*, int32_t service, uint32_t) {
    if (service == panel::kPreInstall) state::ewd_writes::thrust_lever_percent = 0;
    if (service == panel::kPreDraw) fsuipc_exchange_shared_values();
}

}  // namespace

extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 9728, .image_flags = panel::kImageTransparent});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(43806),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("E/WD", root, 225, mouse, callback);

}  // namespace orva::ewd
