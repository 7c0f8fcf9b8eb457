// Alpha-Floor: 33 x 16 pixels, 10 mm. A worker gauge: its callback runs the flight envelope
// protections (alpha floor, bank angle, the stall thrust command) while the ELAC is engaged, and
// drives the smoke system from flaps and speed on every call.
// Reads:  var::smoke_system, var::on_ground, var::indicated_airspeed, var::stall_warning,
//         var::bank_360, var::flaps_position, var::simulation_time; state::elac_engaged,
//         state::aileron_axis_input, state::flap_detent_thresholds
// Sends:  key::smoke_on, key::smoke_off, key::throttle_full, key::throttle_increase,
//         key::aileron_left, key::aileron_right, key::aileron_centre; sound cavalry charge;
//         memos "ALPHA FLOOR", "BANK ANGLE"
#include "guidance/protections.h"
#include "module/gauge.h"
#include "module/shared_state.h"
#include "module/sim.h"

namespace orva::alpha_floor {

using namespace orva::guidance;

namespace {

ProtectionState g_protections;

ProtectionInputs read_protection_inputs() {
    ProtectionInputs in;
    in.now = sim::time_seconds();
    in.on_ground = sim::flag(var::on_ground);
    in.airspeed = sim::value(var::indicated_airspeed);
    in.stall_warning = sim::flag(var::stall_warning);
    in.bank_360 = sim::value(var::bank_360);
    in.flap_position = sim::value(var::flaps_position);
    in.aileron_axis_input = state::aileron_axis_input;
    return in;
}

void ORVA_STDCALL callback(GaugeHeader*, int32_t service, uint32_t) {
    Actions out;
    smoke_rule(sim::flag(var::smoke_system), sim::value(var::indicated_airspeed), sim::value(var::flaps_position),
               state::flap_detent_thresholds[2], out);
    if (service == panel::kPreUpdate && state::elac_engaged == 1)
        protections_step(read_protection_inputs(), g_protections, out);
    perform(out);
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

constinit GaugeHeader header = gauge_header("Alpha-Floor", root, 10, mouse, callback);

}  // namespace orva::alpha_floor
