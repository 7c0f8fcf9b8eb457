// ND for VC: 212 x 209 pixels, 212 mm. The navigation display of the virtual cockpit: the ND's
// elements at the same places with the same bitmaps, without the map (its surface stays black).
// It shows the ETA the ND last computed and keeps its own chronometer; it writes nothing shared.
#include "module/gauge.h"
#include "nd/nd_elements.h"

namespace orva::nd_for_vc {

namespace {

void ORVA_STDCALL callback(GaugeHeader*, int32_t, uint32_t) {}

}  // namespace

extern GaugeHeader header;

constinit nd::NdElements elements{header, nd::kNdForVcVariant};
constinit ElementHeader* root = &elements.background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("ND for VC", root, 212, mouse, callback);

}  // namespace orva::nd_for_vc
