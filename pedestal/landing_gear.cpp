// Landing Gear: 71 x 79 pixels, 71 mm. The three gear indications and the AUTO BRK keys LO, MED
// and MAX with their ON and DECEL lights. Its callback also disarms an RTO after lift-off, on
// every call.
// Reads:  var::left_gear, var::nose_gear, var::right_gear, var::on_ground, var::autobrake,
//         var::ground_velocity_along, var::left_brake, var::ground_speed, var::simulation_time
// Sends:  key::autobrake_inc, key::autobrake_dec; sound button press
// Posts:  "AUTOBK OFF", "AUTOBK LOW", "AUTOBK MED", "AUTOBK MAX", "AUTOBK RTO" in side memo slot 2
#include "ecam/ecam_messages.h"
#include "module/gauge.h"
#include "module/lighting.h"
#include "module/sim.h"
#include "pedestal/autobrake.h"

namespace orva::landing_gear {

using namespace orva::pedestal;

namespace {

constexpr int32_t kAutobrakeMemoSlot = 2;

Autobrake g_autobrake;
GearSim g_sim;  // read at every call of the gauge; its lights of the frame show it

GearSim read_gear_sim() {
    GearSim s;
    s.on_ground = sim::flag(var::on_ground);
    s.level = sim::integer(var::autobrake);
    // A speed beyond every flight (or no number) says nothing: the last reading stands, as one
    // taken for a stop would disarm an autobrake armed in the air.
    const double along = sim::value(var::ground_velocity_along);
    s.ground_velocity_along = along >= -2000.0 && along <= 2000.0 ? along : g_sim.ground_velocity_along;
    s.wheel_brake = sim::value(var::left_brake);
    s.ground_speed = sim::value(var::ground_speed);
    s.legs[0] = sim::value(var::left_gear);
    s.legs[1] = sim::value(var::nose_gear);
    s.legs[2] = sim::value(var::right_gear);
    return s;
}

void carry_out(const AutobrakeOut& out) {
    perform(out.actions);
    if (out.memo == nullptr) return;
    // "AUTOBK OFF" is cleared by the E/WD 10 s after it is posted; the armed texts stay.
    ewd_message_set(out.memo, kAutobrakeMemoSlot, out.memo_timed ? sim::time_seconds() : 0.0);
}

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreUpdate) light_gauge_root(instance);
    g_sim = read_gear_sim();
    AutobrakeOut out;
    autobrake_after_liftoff(g_autobrake, g_sim, out);
    carry_out(out);
}

template <int Leg>
double ORVA_STDCALL transit_light(panel::ElementIcon*) { return gear_in_transit(g_sim.legs[Leg]); }
template <int Leg>
double ORVA_STDCALL down_light(panel::ElementIcon*) { return gear_down_locked(g_sim.legs[Leg]); }

// An ON or DECEL light: its evaluation may disarm its key, whose events and memo go out at once.
template <int32_t (*Light)(Autobrake&, AutobrakeKey, const GearSim&, AutobrakeOut&), AutobrakeKey Key>
double ORVA_STDCALL autobrake_light(panel::ElementIcon*) {
    AutobrakeOut out;
    const int32_t lit = Light(g_autobrake, Key, g_sim, out);
    carry_out(out);
    return lit;
}

template <AutobrakeKey Key>
constexpr panel::IconCallback on_light = autobrake_light<autobrake_on_light, Key>;
template <AutobrakeKey Key>
constexpr panel::IconCallback decel_light = autobrake_light<autobrake_decel_light, Key>;

// A click comes between frames: it reads the simulator as it is then.
template <AutobrakeKey Key>
int32_t ORVA_STDCALL key_click(panel::MouseEvent*, uint32_t) {
    AutobrakeOut out;
    autobrake_key(g_autobrake, Key, read_gear_sim(), out);
    carry_out(out);
    return 1;
}

}  // namespace

extern GaugeHeader header;

// ---- elements, in drawing order ---------------------------------------------------------------
constinit panel::ElementIcon left_transit =
    icon(header, {.bitmap = 4192, .x = 12, .y = 23, .pictures = 2, .callback = transit_light<0>});
constinit panel::ElementIcon nose_transit =
    icon(header, {.bitmap = 4192, .x = 29, .y = 23, .pictures = 2, .callback = transit_light<1>});
constinit panel::ElementIcon right_transit =
    icon(header, {.bitmap = 4192, .x = 46, .y = 23, .pictures = 2, .callback = transit_light<2>});
constinit panel::ElementIcon left_down =
    icon(header, {.bitmap = 4208, .x = 13, .y = 29, .pictures = 2, .callback = down_light<0>});
constinit panel::ElementIcon nose_down =
    icon(header, {.bitmap = 4208, .x = 30, .y = 29, .pictures = 2, .callback = down_light<1>});
constinit panel::ElementIcon right_down =
    icon(header, {.bitmap = 4208, .x = 47, .y = 29, .pictures = 2, .callback = down_light<2>});
constinit panel::ElementIcon lo_on =
    icon(header, {.bitmap = 4224, .x = 9, .y = 65, .pictures = 2, .callback = on_light<AutobrakeKey::lo>});
constinit panel::ElementIcon med_on =
    icon(header, {.bitmap = 4224, .x = 26, .y = 65, .pictures = 2, .callback = on_light<AutobrakeKey::med>});
constinit panel::ElementIcon max_on =
    icon(header, {.bitmap = 4224, .x = 47, .y = 65, .pictures = 2, .callback = on_light<AutobrakeKey::max>});
constinit panel::ElementIcon lo_decel =
    icon(header, {.bitmap = 4240, .x = 9, .y = 59, .pictures = 2, .callback = decel_light<AutobrakeKey::lo>});
constinit panel::ElementIcon med_decel =
    icon(header, {.bitmap = 4240, .x = 26, .y = 59, .pictures = 2, .callback = decel_light<AutobrakeKey::med>});
constinit panel::ElementIcon max_decel =
    icon(header, {.bitmap = 4240, .x = 47, .y = 59, .pictures = 2, .callback = decel_light<AutobrakeKey::max>});

constinit ElementHeader* children[] = {
    &left_transit.header, &nose_transit.header, &right_transit.header, &left_down.header, &nose_down.header,
    &right_down.header,   &lo_on.header,        &med_on.header,        &max_on.header,    &lo_decel.header,
    &med_decel.header,    &max_decel.header,    nullptr,
};

constinit panel::ElementStatic background =
    static_image(header, {.bitmap = 4176, .image_flags = panel::kImageTransparent, .children = children});
constinit ElementHeader* root = &background.header;

// ---- hot spots ----------------------------------------------------------------------------------
using panel::Cursor;
constexpr uint32_t kLeft = panel::kMouseLeftSingle;

constinit panel::MouseRect mouse[] = {
    mouse_parent(43900),
    mouse_handler({7, 57, 16, 16}, Cursor::hand, kLeft, key_click<AutobrakeKey::lo>),
    mouse_handler({24, 57, 16, 16}, Cursor::hand, kLeft, key_click<AutobrakeKey::med>),
    mouse_handler({45, 57, 16, 16}, Cursor::hand, kLeft, key_click<AutobrakeKey::max>),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Landing Gear", root, 71, mouse, callback);

}  // namespace orva::landing_gear
