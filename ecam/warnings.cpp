// Warnings: 31 x 65 pixels, 31 mm. The master warning and master caution lights: the warning
// flashes with the cavalry charge (the traffic alert instead while there is traffic) until EMER
// CANC, the caution lights with one beep. Its parameter text is the STALL WARNING threshold.
//
// Reads:  no simulator variable; state::master_warning_active, state::master_caution_active,
//         state::traffic_alert, state::master_warning_acknowledged, state::integ_light (lighting).
// Sends:  no key event. Sounds cavalry charge, traffic, beep3.
// Writes: state::master_warning_acknowledged, state::stall_warning_threshold, through
//         state::ecam_panel_writes.
#include "ecam/warnings.h"

#include "ecam/warnings_logic.h"
#include "module/gauge.h"
#include "module/lighting.h"
#include "module/shared_state.h"

namespace orva::warnings {

using namespace orva::ecam;

namespace {

MasterWarningLight g_warning;
MasterCautionLight g_caution;

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreInstall)
        state::ecam_panel_writes::stall_warning_threshold =
            stall_threshold_from_parameters(instance != nullptr ? instance->parameters : nullptr);
}

double ORVA_STDCALL master_warning_icon(panel::ElementIcon* e) {
    Actions out;
    const int32_t picture = master_warning_refresh(state::master_warning_active != 0, state::traffic_alert != 0,
                                                   state::ecam_panel_writes::master_warning_acknowledged, g_warning,
                                                   out);
    perform(out);
    light_pushbutton_when_lit(&e->header, picture);
    return picture;
}

double ORVA_STDCALL master_caution_icon(panel::ElementIcon* e) {
    Actions out;
    const int32_t picture = master_caution_refresh(state::master_caution_active != 0, g_caution, out);
    perform(out);
    light_pushbutton_when_lit(&e->header, picture);
    return picture;
}

}  // namespace

void warnings_reset() {
    g_warning = {};
    g_caution = {};
}

extern GaugeHeader header;

constinit panel::ElementIcon master_warning =
    icon(header, {.bitmap = 7936, .x = 0, .y = 0, .pictures = 2, .callback = master_warning_icon});
constinit panel::ElementIcon master_caution =
    icon(header, {.bitmap = 7952, .x = 0, .y = 36, .pictures = 2, .callback = master_caution_icon});

constinit ElementHeader* children[] = {&master_warning.header, &master_caution.header, nullptr};

constinit panel::ElementStatic background =
    static_image(header, {.bitmap = 7920, .image_flags = panel::kImageTransparent, .children = children});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Warnings", root, 31, mouse, callback);

}  // namespace orva::warnings
