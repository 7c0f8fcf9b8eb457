// NavData: 33 x 16 pixels, 10 mm. An invisible service gauge: it owns the open database files.
#include "fms/navdata_database.h"
#include "module/gauge.h"

namespace orva::navdata {

namespace {

void ORVA_STDCALL callback(GaugeHeader*, int32_t service, uint32_t) {
    // Closed at post-install, so a panel reloaded after the files changed reads them afresh.
    if (service == panel::kPostInstall)
        close_database();
    else if (service == panel::kPreDraw)
        open_database();
}

}  // namespace

extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 8960, .image_flags = panel::kImageTransparent});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("NavData", root, 10, mouse, callback);

}  // namespace orva::navdata
