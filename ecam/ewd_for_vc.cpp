// E/WD for VC: the engine/warning display for the virtual cockpit, 215 x 192 pixels, 225 mm. The
// same elements as the E/WD (ecam/ewd_display.h); its callback does nothing, so what the E/WD's
// callback computes (running flags, lists, the FSUIPC values) is live only while an E/WD is loaded.
#include "ecam/ewd_display.h"
#include "module/gauge.h"

namespace orva::ewd_for_vc {

namespace {

void ORVA_STDCALL callback(GaugeHeader*, int32_t, uint32_t) {}

}  // namespace

extern GaugeHeader header;

constinit ecam::EwdDisplay display{header};

constinit panel::MouseRect mouse[] = {
    mouse_parent(43806),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("E/WD for VC", display.root, 225, mouse, callback);

}  // namespace orva::ewd_for_vc
