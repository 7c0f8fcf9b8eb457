// E/WD: the upper ECAM display, 215 x 192 pixels, 225 mm. Its callback is the warning engine (on
// every call, whatever the service code) and, on draw, the cockpit's FSUIPC exchange; its
// elements (ecam/ewd_display.h) show the engines, fuel, flaps, thrust limit and the memo area.
// Reads:  var::engine1_n1 .. var::engine2_fuel_flow, the tank quantities, flaps, gear, doors,
//         fires, failures and the rest of ecam/warning_engine.h; FSUIPC's throttle axis,
//         side-stick axes, zero fuel weight, pushback state and traffic
// Sends:  key::autothrottle_arm_toggle, key::throttle_cut (idle disconnect); key::flaps_up,
//         key::flaps_1, key::flaps_2, key::flaps_3 (six-setting flap sequence); sound clicker
// Writes: state::engine1_running, engine2_running, master_warning_active, master_caution_active,
//         ecam_takeoff_state, landing_checklist_active, ewd_checklist_mode, the page requests,
//         thrust_lever_detent, fuel_used_1/2, fuel_on_board_kg, flap_position_count,
//         flap_detent_thresholds, and the FSUIPC values (thrust_lever_percent ...)
#include "ecam/ewd_display.h"
#include "ecam/fsuipc_values.h"
#include "ecam/warning_engine.h"
#include "module/gauge.h"
#include "module/shared_state.h"

namespace orva::ewd {

namespace {

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreInstall) {
        ecam::banner_restart();
        state::ewd_writes::ewd_checklist_mode = 0;
        state::ewd_writes::thrust_lever_percent = 0;
        ecam::build_flap_detents_once(instance != nullptr ? instance->parameters : nullptr);
    }
    if (service == panel::kPreDraw) fsuipc_exchange_shared_values();
    ecam::warning_engine_service();
}

}  // namespace

extern GaugeHeader header;

constinit ecam::EwdDisplay display{header};

constinit panel::MouseRect mouse[] = {
    mouse_parent(43806),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("E/WD", display.root, 225, mouse, callback);

}  // namespace orva::ewd
