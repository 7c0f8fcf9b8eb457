// FCU: 379 x 99 pixels, 379 mm. The glareshield flight control unit; its callback also runs the
// autoflight supervision on every call, and its AP1 and A/THR lamps the disconnect messages.
//
// Reads:  through read_fcu_inputs (FcuInputs, guidance/fcu_inputs.h): var::simulation_time,
//         var::vor1_course, var::on_ground, var::indicated_altitude, var::heading, var::ap_master,
//         var::ap_wing_leveler, var::ap_nav_hold, var::ap_heading_hold, var::ap_heading,
//         var::ap_altitude_hold, var::ap_altitude, var::ap_glide_slope_hold, var::ap_localizer_hold,
//         var::ap_airspeed_hold, var::ap_airspeed, var::ap_mach_hold, var::ap_mach,
//         var::ap_vertical_speed, var::autothrottle_armed, var::gps_drives_nav, var::autobrake,
//         var::radio_height, var::decision_height, var::nav1_signal, var::glide_slope_received,
//         var::localizer_received, var::ground_velocity_along, var::flaps_position,
//         var::indicated_airspeed and var::mach (Mach 0.80 as airspeed);
//         state::cruise_alt_status, state::cruise_alt_value, state::vmax_speed,
//         state::flap_detent_thresholds, state::thrust_lever_percent, state::landing_checklist_active,
//         state::integ_light (lighting).
// Sends:  key::ap_airspeed_inc/_dec, key::ap_mach_inc/_dec, key::ap_heading_inc/_dec,
//         key::vor1_course_inc/_dec, key::ap_vertical_speed_inc/_dec, key::ap_altitude_set,
//         key::ap_airspeed_set, key::ap_heading_set, key::ap_airspeed_hold_toggle,
//         key::ap_mach_hold_toggle, key::ap_altitude_hold_toggle, key::ap_nav_hold_toggle,
//         key::ap_nav_hold_on, key::ap_heading_hold_on, key::gps_drives_nav_toggle,
//         key::autothrottle_arm_toggle, key::ap_master_toggle, key::throttle_cut,
//         key::rollout_brakes_fast, key::rollout_brakes_slow, key::rollout_stop; hot spots send
//         key::ap_loc_hold, key::ap_wing_leveler_toggle, key::ap_approach_hold, key::ap_level_off.
//         Sounds button press and pull, click, clicker, chime, beep3, retard. Settings
//         "HeadingManaged", "HdgTrackMode", "SpdMachMode", "AltiVar". Side memo slots 0 "A/P OFF"
//         and 1 "A/THR OFF" (ewd_message_set).
// Writes: state::autoflight (state::speed_managed ... state::autoland_active) and
//         state::fcu_start_time, through state::fcu_writes.
#include <cmath>

#include "ecam/ecam_messages.h"
#include "guidance/autoflight.h"
#include "guidance/fcu_logic.h"
#include "module/gauge.h"
#include "module/lighting.h"
#include "module/nav_math.h"
#include "module/shared_state.h"
#include "module/sim.h"
#include "module/sounds.h"

namespace orva::fcu {

using namespace orva::guidance;

namespace {

// Knob pictures and the altitude dot's blink phase.
int16_t g_speed_frame = 0;
// A frame is passed to its knob's turn function by the mouse handlers and returned as a picture
// number by the knob's icon callback. It has to stay within the icon's picture count, which is
// eight for the heading knob and two for the others.
int16_t g_heading_frame = 0;
int16_t g_altitude_frame = 0;
int16_t g_vs_frame = 0;
// Belongs to the altitude dot alone and advances with the calls of its icon callback, so the blink
// is paced by redraws and not by the clock. A second element using that callback would disturb it.
int32_t g_altitude_dot_counter = 0;

// Gathers everything the decisions need into one record, so that they work on plain values and
// never ask the simulator themselves. A new input has to be added to FcuInputs and filled here;
// simulator variables come through sim::value or sim::flag, other gauges' results from the shared
// state.
FcuInputs read_fcu_inputs() {
    FcuInputs in;
    in.time = sim::time_seconds();
    in.vor1_course = sim::value(var::vor1_course);
    in.on_ground = sim::flag(var::on_ground);
    in.altitude = sim::value(var::indicated_altitude);
    in.heading = sim::value(var::heading);
    in.ap_master = sim::flag(var::ap_master);
    in.wing_leveler = sim::flag(var::ap_wing_leveler);
    in.nav_hold = sim::flag(var::ap_nav_hold);
    in.heading_hold = sim::flag(var::ap_heading_hold);
    in.selected_heading = sim::value(var::ap_heading);
    in.altitude_hold = sim::flag(var::ap_altitude_hold);
    in.ap_altitude = sim::value(var::ap_altitude);
    in.glide_slope_hold = sim::flag(var::ap_glide_slope_hold);
    // The field called approach_hold carries the localizer hold; the glide slope has its own field
    // above. autoland_condition asks for both.
    in.approach_hold = sim::flag(var::ap_localizer_hold);
    in.airspeed_hold = sim::flag(var::ap_airspeed_hold);
    in.ap_airspeed = sim::value(var::ap_airspeed);
    in.mach_hold = sim::flag(var::ap_mach_hold);
    in.ap_mach = sim::value(var::ap_mach);
    in.ap_vertical_speed = sim::value(var::ap_vertical_speed);
    in.autothrottle = sim::flag(var::autothrottle_armed);
    in.gps_drives_nav = sim::flag(var::gps_drives_nav);
    // Read as a number, not as a flag, because autoland_condition needs a setting above 1: with 1
    // selected autoland does not engage.
    in.autobrake = sim::value(var::autobrake);
    // In metres; autoflight_step multiplies by kFeetPerMetre before its 30 ft comparison, so 9
    // here counts as 29.5 ft.
    in.radio_height_m = sim::value(var::radio_height);
    in.decision_height = sim::value(var::decision_height);
    in.nav1_signal = sim::flag(var::nav1_signal);
    in.glide_slope_received = sim::flag(var::glide_slope_received);
    in.localizer_received = sim::flag(var::localizer_received);
    // Left in the simulator's unit. The rollout multiplies by kKnotsPerSpeedUnit for its 60 knot
    // test, 100 units being 59.3 knots, but uses the raw number for its stop test.
    in.longitudinal_speed = sim::value(var::ground_velocity_along);
    in.flap_position = sim::value(var::flaps_position);
    // The airspeed that corresponds to Mach 0.80 right now, which the speed target uses at
    // altitude: as an upper bound in climb and descent, beside a fixed 280.
    in.v_mach_080 = ias_for_mach(0.8);
    in.cruise_alt_status = state::cruise_alt_status;
    in.cruise_alt_value = state::cruise_alt_value;
    in.vmax_speed = state::vmax_speed;
    // Six is also the array size in the signature of managed_speed_for, so the two have to change
    // together. The values must ascend for the flap speeds to be chosen correctly.
    for (int i = 0; i < 6; ++i) in.flap_detents[i] = state::flap_detent_thresholds[i];
    in.thrust_lever_percent = state::thrust_lever_percent;
    in.landing_checklist_active = state::landing_checklist_active;
    return in;
}

// What the gauge read last, and the key event count then: the elements show what the callback
// read, read again once a key event (from the supervision or a lamp) may have moved it.
FcuInputs g_inputs;
// Zero matches a session in which no key event has gone out yet, so it does not force a read by
// itself; the callback's own fresh read is what fills g_inputs.
uint32_t g_inputs_keys = 0;

// Overwrites the one shared record and returns a reference to it. A reference obtained earlier
// therefore shows the new values too, so a caller that needs the old ones must copy them first.
const FcuInputs& fresh_inputs() {
    g_inputs = read_fcu_inputs();
    g_inputs_keys = sim::key_events_sent();
    return g_inputs;
}
// Saves a full read for each element. If the callback read at a count of 40 and the supervision
// then sent one event, the first element sees 41, reads again and stores 41; the elements after it
// share that reading until another event goes out.
const FcuInputs& inputs() { return sim::key_events_sent() != g_inputs_keys ? fresh_inputs() : g_inputs; }

// The gauge's single way to change the modes. Decisions get this reference and edit the record in
// place, while the element callbacks read the same fields under their state:: names, so a change
// shows at the next draw without any copying.
AutoflightModes& modes() { return state::fcu_writes::autoflight; }

// The sound table comes first because the supervision further down can ask for a chime on this
// very call. Reading and supervision happen for whatever service is passed; only the lighting and
// the start time are tied to the update.
void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreInstall)
        load_sound_table();
    else if (service == panel::kPreKill)
        release_sound_table();
    const FcuInputs& in = fresh_inputs();
    if (service == panel::kPreUpdate) {
        light_gauge_root(instance);
        // 0.0 stands for not yet set, so the first update with a non-zero time fixes the start and
        // later ones leave it alone.
        if (state::fcu_start_time == 0.0) state::fcu_writes::fcu_start_time = in.time;
    }
    Actions out;
    // Decides everything from the snapshot taken above; perform sends the events only afterwards.
    // Sending them in the middle would let a later decision meet a simulator already half changed.
    // The events also raise the key count, which makes the next element read again.
    autoflight_step(in, modes(), autoflight_latches(), out);
    perform(out);
}

// keep reaches neither branch, and that matters: the lamp decisions return post only once per
// disconnect, so the message has to stay in its slot until a later decision returns clear. Only a
// post carries the time.
void post_side_memo(SideMemo memo, const char* text, int32_t slot, double now) {
    if (memo == SideMemo::clear)
        ewd_message_set("", slot);
    else if (memo == SideMemo::post)
        ewd_message_set(text, slot, now);
}

// ---- element callbacks --------------------------------------------------------------------------
double lit(panel::ElementIcon* e, int32_t value) {
    // Every icon callback of this gauge returns through here, so lighting is applied at each draw
    // and no icon needs its own call. The value goes back as the picture number.
    light_element(&e->header);
    return value;
}

// The comparison folds any non-zero setting to 1, the second of the icon's two pictures.
double ORVA_STDCALL alt_increment_icon(panel::ElementIcon* e) { return lit(e, state::alt_increment_mode != 0); }
// AP1 lamp: A/P OFF after a disconnect in flight, managed altitude given back.
double ORVA_STDCALL ap1_icon(panel::ElementIcon* e) {
    // The reference points at the shared record, so the lamp state and the time are copied before
    // any event goes out. Picture and message then belong to the reading on which the decision was
    // made.
    const FcuInputs& in = inputs();
    const int32_t engaged = in.ap_master;
    const double now = in.time;
    // Drawing the lamp is what detects the disconnect. In flight with the master on, the latch
    // becomes 1; the first draw with the master off returns post and sets it back to 0; the draws
    // after that return keep. On that one draw a managed altitude is given back as well.
    const LampDecision d = ap1_lamp_decision(engaged, in.on_ground, state::autoland_active, state::altitude_managed,
                                             autoflight_latches().ap_off_armed);
    if (d.disengage_managed) {
        Actions out;
        disengage_managed_altitude(modes(), in, out);
        perform(out);
    }
    post_side_memo(d.memo, "A/P OFF", 0, now);
    return lit(e, engaged);
}
// AP2 has no variable in the simulator's readings; the lamp shows the gauge's own latch, which
// autoflight_step resets when an autoland rollout has stopped.
double ORVA_STDCALL ap2_icon(panel::ElementIcon* e) { return lit(e, state::ap2_engaged != 0); }
// A/THR lamp: A/THR OFF after a disconnect, managed speed given back.
double ORVA_STDCALL athr_icon(panel::ElementIcon* e) {
    // Works like the AP1 lamp with its own latch and message slot, but looks at neither ground
    // contact nor autoland. When the flare switches autothrust off, that counts as a disconnect
    // too and posts the message.
    const FcuInputs& in = inputs();
    const int32_t armed = in.autothrottle;
    const double now = in.time;
    const LampDecision d = athr_lamp_decision(armed, state::speed_managed, autoflight_latches().athr_off_armed);
    if (d.disengage_managed) {
        Actions out;
        disengage_managed_speed(modes(), in, out);
        perform(out);
    }
    post_side_memo(d.memo, "A/THR OFF", 1, now);
    return lit(e, armed);
}
// Lit by approach_hold, which holds the localizer variable, while the APPR lamp follows the glide
// slope. With both held, both lamps are on.
double ORVA_STDCALL loc_icon(panel::ElementIcon* e) { return lit(e, inputs().approach_hold); }
double ORVA_STDCALL lvl_icon(panel::ElementIcon* e) { return lit(e, inputs().wing_leveler); }
double ORVA_STDCALL appr_icon(panel::ElementIcon* e) { return lit(e, inputs().glide_slope_hold); }
double ORVA_STDCALL speed_knob_icon(panel::ElementIcon* e) { return lit(e, g_speed_frame); }
double ORVA_STDCALL heading_knob_icon(panel::ElementIcon* e) { return lit(e, g_heading_frame); }
double ORVA_STDCALL altitude_knob_icon(panel::ElementIcon* e) { return lit(e, g_altitude_frame); }
double ORVA_STDCALL vs_knob_icon(panel::ElementIcon* e) { return lit(e, g_vs_frame); }
// Serves two icons, the label over the heading window and the HDG-V/S or TRK-FPA label in the
// middle, so they always change together.
double ORVA_STDCALL hdg_label_icon(panel::ElementIcon* e) { return lit(e, state::hdg_trk_mode != 0); }
double ORVA_STDCALL spd_label_icon(panel::ElementIcon* e) { return lit(e, state::spd_mach_mode != 0); }
double ORVA_STDCALL heading_dot_icon(panel::ElementIcon* e) {
    const FcuInputs& in = inputs();
    return lit(e, heading_dot_value(state::hdg_trk_mode, state::heading_managed, in.heading_hold, in.nav_hold));
}
double ORVA_STDCALL speed_dot_icon(panel::ElementIcon* e) {
    const FcuInputs& in = inputs();
    return lit(e, speed_dot_value(state::speed_managed, state::spd_mach_mode, in.airspeed_hold, in.mach_hold));
}
double ORVA_STDCALL altitude_dot_icon(panel::ElementIcon* e) {
    const FcuInputs& in = inputs();
    return lit(e, altitude_dot_value(in.altitude_hold, state::altitude_managed, in.ap_altitude, in.altitude,
                                     g_altitude_dot_counter));
}
// A single picture, so the value is constant; the callback exists to have the legend lit like the
// other icons.
double ORVA_STDCALL legend_icon(panel::ElementIcon* e) { return lit(e, 0); }

double ORVA_STDCALL speed_window(panel::ElementString* e) {
    light_element(&e->header);
    const FcuInputs& in = inputs();
    show_text(e, speed_window_text(state::speed_managed, state::spd_mach_mode, in.ap_airspeed, in.ap_mach));
    // The number returned is the quantity behind the text, selected by the same mode: the airspeed
    // in knots mode, otherwise the Mach number. It stays the selected value even while speed is
    // managed, and a reading that is not finite becomes 0.
    return finite_or(state::spd_mach_mode == 0 ? in.ap_airspeed : in.ap_mach, 0.0);
}
double ORVA_STDCALL heading_window(panel::ElementString* e) {
    light_element(&e->header);
    const FcuInputs& in = inputs();
    show_text(e, heading_window_text(state::hdg_trk_mode, state::heading_managed, in.selected_heading, in.vor1_course));
    // In track mode the window belongs to the VOR 1 course instead of the autopilot heading, which
    // is why the element lists both variables as tokens.
    return finite_or(state::hdg_trk_mode == 0 ? in.selected_heading : in.vor1_course, 0.0);
}
double ORVA_STDCALL altitude_window(panel::ElementString* e) {
    light_element(&e->header);
    // Taken once, so that the text and the returned number come from the same reading.
    const double altitude = inputs().ap_altitude;
    show_text(e, altitude_window_text(state::altitude_managed, altitude));
    return finite_or(altitude, 0.0);
}
double ORVA_STDCALL vs_window(panel::ElementString* e) {
    light_element(&e->header);
    const double vs = inputs().ap_vertical_speed;
    show_text(e, vertical_speed_window_text(vs));
    return finite_or(vs, 0.0);
}

// ---- mouse handlers -----------------------------------------------------------------------------
// A click reads the simulator anew (it comes between frames), decides on the shared modes in
// place and carries the list out.
template <typename Decide>
int32_t decide_and_act(Decide decide) {
    // inputs() would not do here: its key count reveals events sent by this program, not what the
    // simulator changed by itself since the last callback. The modes are already updated when
    // perform sends the events, and those events make the next draw read again.
    const FcuInputs& in = fresh_inputs();
    Actions out;
    decide(modes(), in, out);
    perform(out);
    return 1;
}

int32_t ORVA_STDCALL ap1_click(panel::MouseEvent*, uint32_t) {
    // Qualified because the mouse handler carries the same name as the decision it calls. AP1 and
    // A/THR hand over no modes, since their state lives in the simulator and is changed by key
    // events.
    return decide_and_act([](AutoflightModes&, const FcuInputs& in, Actions& out) { guidance::ap1_click(in, out); });
}
int32_t ORVA_STDCALL ap2_click(panel::MouseEvent*, uint32_t) {
    return decide_and_act([](AutoflightModes& m, const FcuInputs&, Actions& out) { guidance::ap2_click(m, out); });
}
int32_t ORVA_STDCALL athr_click(panel::MouseEvent*, uint32_t) {
    return decide_and_act([](AutoflightModes&, const FcuInputs& in, Actions& out) { guidance::athr_click(in, out); });
}
int32_t ORVA_STDCALL hdg_trk_click(panel::MouseEvent*, uint32_t) {
    return decide_and_act([](AutoflightModes& m, const FcuInputs&, Actions& out) { guidance::hdg_trk_click(m, out); });
}
int32_t ORVA_STDCALL spd_mach_click(panel::MouseEvent*, uint32_t) {
    return decide_and_act([](AutoflightModes& m, const FcuInputs&, Actions& out) { guidance::spd_mach_click(m, out); });
}
// The two hot spots each select a fixed value, 0 for 100 ft and 1 for 1000 ft, instead of flipping
// the current one.
int32_t ORVA_STDCALL alt_100_click(panel::MouseEvent*, uint32_t) {
    return decide_and_act([](AutoflightModes& m, const FcuInputs&, Actions& out) { alt_increment_select(m, 0, out); });
}
int32_t ORVA_STDCALL alt_1000_click(panel::MouseEvent*, uint32_t) {
    return decide_and_act([](AutoflightModes& m, const FcuInputs&, Actions& out) { alt_increment_select(m, 1, out); });
}

// A mouse handler receives only the event and its flags, so the direction is fixed at compile time
// and the table names speed_turn<1> and speed_turn<-1> as separate functions. The frame is a
// global, so the lambda captures nothing.
template <int Direction>
int32_t ORVA_STDCALL speed_turn(panel::MouseEvent*, uint32_t) {
    return decide_and_act([](AutoflightModes& m, const FcuInputs&, Actions& out) {
        speed_knob_turn(m, Direction, g_speed_frame, out);
    });
}
template <int Direction>
int32_t ORVA_STDCALL heading_turn(panel::MouseEvent*, uint32_t) {
    return decide_and_act([](AutoflightModes& m, const FcuInputs&, Actions& out) {
        heading_knob_turn(m, Direction, g_heading_frame, out);
    });
}
template <int Direction>
int32_t ORVA_STDCALL altitude_turn(panel::MouseEvent*, uint32_t) {
    // The one turn that also hands over the inputs. Speed, heading and vertical speed have
    // increase and decrease events, but the altitude is sent as a value with key::ap_altitude_set.
    // While the button is held, each repeat works from a new reading.
    return decide_and_act([](AutoflightModes& m, const FcuInputs& in, Actions& out) {
        altitude_knob_turn(m, in, Direction, g_altitude_frame, out);
    });
}
template <int Direction>
int32_t ORVA_STDCALL vs_turn(panel::MouseEvent*, uint32_t) {
    return decide_and_act([](AutoflightModes&, const FcuInputs&, Actions& out) {
        vertical_speed_knob_turn(Direction, g_vs_frame, out);
    });
}

// The three knob pushes are registered for any button and pass the flags on, so the decision can
// tell the buttons apart. The other handlers are registered for the left button and ignore them.
int32_t ORVA_STDCALL speed_knob(panel::MouseEvent*, uint32_t flags) {
    return decide_and_act([flags](AutoflightModes& m, const FcuInputs& in, Actions& out) {
        speed_knob_click(m, in, flags, out);
    });
}
int32_t ORVA_STDCALL heading_knob(panel::MouseEvent*, uint32_t flags) {
    return decide_and_act([flags](AutoflightModes& m, const FcuInputs& in, Actions& out) {
        heading_knob_click(m, in, flags, out);
    });
}
int32_t ORVA_STDCALL altitude_knob(panel::MouseEvent*, uint32_t flags) {
    return decide_and_act([flags](AutoflightModes& m, const FcuInputs& in, Actions& out) {
        // Remembered first because the click edits the modes in place. Suppose 35000 was sent, the
        // pilot then dialled 20000 and now selects managed again: with 35000 still in the latch
        // the supervision would find no change and send nothing. NaN compares unequal, so 35000
        // goes out and is stored in the latch again.
        const int32_t before = m.altitude_managed;
        altitude_knob_click(m, in, flags, out);
        // Managed again: the next supervision call brings the autopilot back to the cruise
        // altitude even when that altitude was sent before.
        if (before == 0 && m.altitude_managed == 1) autoflight_latches().last_cruise_alt_sent = std::nan("");
    });
}

}  // namespace

// The elements refer to the header and the header refers to the root element and the mouse table,
// so it is declared here and defined last.
extern GaugeHeader header;

// ---- elements, in drawing order ---------------------------------------------------------------
constexpr uint32_t kWindowFg = rgb(255, 135, 50);
constexpr uint32_t kWindowBg = rgb(95, 25, 20);
constexpr uint32_t kWindowFlags = kDtLeft | kDtVCenter | kDtSingleLine;

constinit panel::ElementIcon alt_increment_selector =
    icon(header, {.bitmap = 6864, .x = 248, .y = 38, .pictures = 2, .callback = alt_increment_icon});
// The six lamps share their top left corner with their hot spots in the mouse table, here 154, 52.
// Moving a lamp means moving both.
constinit panel::ElementIcon ap1_lamp =
    icon(header, {.bitmap = 6720, .x = 154, .y = 52, .pictures = 2, .callback = ap1_icon, .token = var::ap_master});
constinit panel::ElementIcon ap2_lamp = icon(header, {.bitmap = 6752, .x = 197, .y = 52, .pictures = 2, .callback = ap2_icon});
constinit panel::ElementIcon athr_lamp =
    icon(header, {.bitmap = 6784, .x = 175, .y = 76, .pictures = 2, .callback = athr_icon, .token = var::autothrottle_armed});
constinit panel::ElementIcon hdg_course_label =
    icon(header, {.bitmap = 6672, .x = 78, .y = 5, .pictures = 2, .callback = hdg_label_icon});
constinit panel::ElementIcon loc_lamp =
    icon(header, {.bitmap = 6736, .x = 74, .y = 76, .pictures = 2, .callback = loc_icon, .token = var::ap_localizer_hold});
constinit panel::ElementIcon appr_lamp =
    icon(header, {.bitmap = 6768, .x = 332, .y = 76, .pictures = 2, .callback = appr_icon, .token = var::ap_glide_slope_hold});
constinit panel::ElementIcon lvl_lamp =
    icon(header, {.bitmap = 6800, .x = 110, .y = 76, .pictures = 2, .callback = lvl_icon, .token = var::ap_wing_leveler});
constinit panel::ElementIcon heading_dot =
    icon(header, {.bitmap = 6704, .x = 112, .y = 18, .pictures = 2, .callback = heading_dot_icon});
constinit panel::ElementIcon speed_dot =
    icon(header, {.bitmap = 6704, .x = 42, .y = 18, .pictures = 2, .callback = speed_dot_icon});
constinit panel::ElementIcon altitude_dot =
    icon(header, {.bitmap = 6704, .x = 284, .y = 18, .pictures = 2, .callback = altitude_dot_icon, .token = var::ap_altitude_hold});
constinit panel::ElementIcon spd_mach_label =
    icon(header, {.bitmap = 6688, .x = 9, .y = 5, .pictures = 2, .callback = spd_label_icon});
constinit panel::ElementString heading_text =
    string(header, {.x = 80, .y = 11, .width = 30, .height = 16, .length = 3, .callback = heading_window,
                    .font = "Quartz", .weight = 700, .fg = kWindowFg, .bg = kWindowBg, .draw_flags = kWindowFlags,
                    .tokens = {var::ap_heading, var::vor1_course, 0}});
constinit panel::ElementString speed_text =
    string(header, {.x = 10, .y = 11, .width = 30, .height = 16, .length = 3, .callback = speed_window,
                    .font = "Quartz", .weight = 700, .fg = kWindowFg, .bg = kWindowBg, .draw_flags = kWindowFlags,
                    .tokens = {var::ap_airspeed, var::ap_mach, 0}});
constinit panel::ElementString altitude_text =
    string(header, {.x = 232, .y = 11, .width = 50, .height = 16, .length = 5, .callback = altitude_window,
                    .font = "Quartz", .weight = 700, .fg = kWindowFg, .bg = kWindowBg, .draw_flags = kWindowFlags,
                    .tokens = {var::ap_altitude, 0, 0}});
constinit panel::ElementString vs_text =
    string(header, {.x = 314, .y = 11, .width = 50, .height = 16, .length = 5, .callback = vs_window,
                    .font = "Quartz", .weight = 700, .fg = kWindowFg, .bg = kWindowBg, .draw_flags = kWindowFlags,
                    .tokens = {var::ap_vertical_speed, 0, 0}});
constinit panel::ElementIcon legend = icon(header, {.bitmap = 6816, .x = 256, .y = 5, .pictures = 1, .callback = legend_icon});
constinit panel::ElementIcon hdgvs_trkfpa_label =
    icon(header, {.bitmap = 6832, .x = 169, .y = 15, .pictures = 2, .callback = hdg_label_icon});
constinit panel::ElementIcon heading_knob_centre =
    icon(header, {.bitmap = 6880, .x = 74, .y = 43, .pictures = 8, .callback = heading_knob_icon});
// Uses the same bitmap as the vertical speed knob but a separate frame, so the two turn
// independently.
constinit panel::ElementIcon speed_knob_centre =
    icon(header, {.bitmap = 6896, .x = 21, .y = 44, .pictures = 2, .callback = speed_knob_icon});
constinit panel::ElementIcon altitude_knob_centre =
    icon(header, {.bitmap = 6912, .x = 255, .y = 45, .pictures = 2, .callback = altitude_knob_icon});
constinit panel::ElementIcon vs_knob_centre =
    icon(header, {.bitmap = 6896, .x = 332, .y = 39, .pictures = 2, .callback = vs_knob_icon});

// The order is the drawing order and nullptr ends the list. The AP1 and A/THR lamps must stay in
// it even if their pictures were not wanted, because their callbacks run the disconnect messages
// and give back the managed altitude and speed.
constinit ElementHeader* children[] = {
    &alt_increment_selector.header, &ap1_lamp.header,       &ap2_lamp.header,         &athr_lamp.header,
    &hdg_course_label.header,       &loc_lamp.header,       &appr_lamp.header,        &lvl_lamp.header,
    &heading_dot.header,            &speed_dot.header,      &altitude_dot.header,     &spd_mach_label.header,
    &heading_text.header,           &speed_text.header,     &altitude_text.header,    &vs_text.header,
    &legend.header,                 &hdgvs_trkfpa_label.header, &heading_knob_centre.header, &speed_knob_centre.header,
    &altitude_knob_centre.header,   &vs_knob_centre.header, nullptr,
};

constinit panel::ElementStatic background =
    static_image(header, {.bitmap = 6656, .image_flags = panel::kImageTransparent, .children = children});
constinit ElementHeader* root = &background.header;

// ---- hot spots ----------------------------------------------------------------------------------
using panel::Cursor;
constexpr uint32_t kLeft = panel::kMouseLeftSingle;
constexpr uint32_t kRepeat = panel::kMouseLeftRepeat;
constexpr uint32_t kAny = panel::kMouseAnySingle;

// The knob areas adjoin without a gap: for speed, x 15 to 27 turns down, 27 to 40 is the push and
// 40 to 52 turns up. Entries made with mouse_key send their event directly, bypassing
// decide_and_act and the modes; their lamps follow once the simulator's variable has changed. The
// end and terminator entries must remain last.
constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_handler({154, 52, 26, 21}, Cursor::hand, kLeft, ap1_click),
    mouse_handler({197, 52, 26, 21}, Cursor::hand, kLeft, ap2_click),
    mouse_handler({175, 76, 26, 21}, Cursor::hand, kLeft, athr_click),
    mouse_key({74, 76, 26, 16}, Cursor::hand, kLeft, key::ap_loc_hold),   // LOC
    mouse_key({110, 76, 26, 16}, Cursor::hand, kLeft, key::ap_wing_leveler_toggle),  // LVL
    mouse_key({332, 76, 26, 16}, Cursor::hand, kLeft, key::ap_approach_hold),  // APPR
    mouse_key({338, 45, 13, 13}, Cursor::hand, kLeft, key::ap_level_off),  // V/S knob push: level off
    mouse_handler({182, 38, 13, 13}, Cursor::hand, kLeft, hdg_trk_click),
    mouse_handler({2, 38, 13, 13}, Cursor::hand, kLeft, spd_mach_click),
    mouse_handler({240, 30, 19, 8}, Cursor::hand, kLeft, alt_100_click),
    mouse_handler({268, 30, 16, 8}, Cursor::hand, kLeft, alt_1000_click),
    mouse_handler({40, 40, 12, 33}, Cursor::up, kRepeat, speed_turn<1>),
    mouse_handler({15, 40, 12, 33}, Cursor::down, kRepeat, speed_turn<-1>),
    mouse_handler({93, 40, 15, 33}, Cursor::up, kRepeat, heading_turn<1>),
    mouse_handler({66, 40, 15, 33}, Cursor::down, kRepeat, heading_turn<-1>),
    mouse_handler({268, 38, 15, 32}, Cursor::up, kRepeat, altitude_turn<1>),
    mouse_handler({240, 38, 15, 32}, Cursor::down, kRepeat, altitude_turn<-1>),
    mouse_handler({328, 31, 30, 14}, Cursor::up, kRepeat, vs_turn<1>),
    mouse_handler({328, 53, 30, 14}, Cursor::down, kRepeat, vs_turn<-1>),
    mouse_handler({27, 50, 13, 13}, Cursor::hand, kAny, speed_knob),
    mouse_handler({81, 50, 13, 13}, Cursor::hand, kAny, heading_knob),
    mouse_handler({255, 45, 13, 13}, Cursor::hand, kAny, altitude_knob),
    mouse_end(),
    mouse_terminator(),
};

// Completes the declaration above and ties the gauge together: the root leads to the elements, the
// table to the clicks, and the callback to the supervision.
constinit GaugeHeader header = gauge_header("FCU", root, 379, mouse, callback);

}  // namespace orva::fcu
