// FCU: 379 x 99 pixels, 379 mm. The glareshield flight control unit; its callback also runs the
// autoflight supervision on every call.
#include "guidance/autoflight.h"
#include "guidance/fcu_logic.h"
#include "module/gauge.h"
#include "module/lighting.h"
#include "module/shared_state.h"
#include "module/sim.h"
#include "module/sounds.h"

namespace orva::fcu {

using namespace orva::guidance;

namespace {

// Knob pictures and the altitude dot's blink phase.
int16_t g_speed_frame = 0;
int16_t g_heading_frame = 0;
int16_t g_altitude_frame = 0;
int16_t g_vs_frame = 0;
int32_t g_altitude_dot_counter = 0;

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreInstall)
        load_sound_table();
    else if (service == panel::kPreKill)
        release_sound_table();
    const double now = sim::time_seconds();
    if (service == panel::kPreUpdate) {
        light_gauge_root(instance);
        if (state::fcu_start_time == 0.0) state::fcu_writes::fcu_start_time = now;
    }
    autoflight_service();
}

// ---- element callbacks --------------------------------------------------------------------------
double lit(panel::ElementIcon* e, int32_t value) {
    light_element(&e->header);
    return value;
}

double ORVA_STDCALL alt_increment_icon(panel::ElementIcon* e) { return lit(e, state::alt_increment_mode != 0); }
double ORVA_STDCALL ap1_icon(panel::ElementIcon* e) {
    const int32_t engaged = ap1_lamp_service();
    return lit(e, engaged);
}
double ORVA_STDCALL ap2_icon(panel::ElementIcon* e) { return lit(e, state::ap2_engaged != 0); }
double ORVA_STDCALL athr_icon(panel::ElementIcon* e) {
    const int32_t armed = athr_lamp_service();
    return lit(e, armed);
}
double ORVA_STDCALL loc_icon(panel::ElementIcon* e) { return lit(e, sim::flag(var::ap_localizer_hold)); }
double ORVA_STDCALL lvl_icon(panel::ElementIcon* e) { return lit(e, sim::flag(var::ap_wing_leveler)); }
double ORVA_STDCALL appr_icon(panel::ElementIcon* e) { return lit(e, sim::flag(var::ap_glide_slope_hold)); }
double ORVA_STDCALL speed_knob_icon(panel::ElementIcon* e) { return lit(e, g_speed_frame); }
double ORVA_STDCALL heading_knob_icon(panel::ElementIcon* e) { return lit(e, g_heading_frame); }
double ORVA_STDCALL altitude_knob_icon(panel::ElementIcon* e) { return lit(e, g_altitude_frame); }
double ORVA_STDCALL vs_knob_icon(panel::ElementIcon* e) { return lit(e, g_vs_frame); }
double ORVA_STDCALL hdg_label_icon(panel::ElementIcon* e) { return lit(e, state::hdg_trk_mode != 0); }
double ORVA_STDCALL spd_label_icon(panel::ElementIcon* e) { return lit(e, state::spd_mach_mode != 0); }
double ORVA_STDCALL heading_dot_icon(panel::ElementIcon* e) {
    return lit(e, heading_dot_value(state::hdg_trk_mode, state::heading_managed, sim::flag(var::ap_heading_hold), sim::flag(var::ap_nav_hold)));
}
double ORVA_STDCALL speed_dot_icon(panel::ElementIcon* e) {
    return lit(e, speed_dot_value(state::speed_managed, state::spd_mach_mode, sim::flag(var::ap_airspeed_hold), sim::flag(var::ap_mach_hold)));
}
double ORVA_STDCALL altitude_dot_icon(panel::ElementIcon* e) {
    return lit(e, altitude_dot_value(sim::flag(var::ap_altitude_hold), state::altitude_managed, sim::value(var::ap_altitude), sim::value(var::indicated_altitude),
                                     g_altitude_dot_counter));
}
double ORVA_STDCALL legend_icon(panel::ElementIcon* e) { return lit(e, 0); }

void show(panel::ElementString* e, const WindowText& t) {
    if (e->string != nullptr) copy_bounded(e->string, static_cast<size_t>(e->max_string_length) + 1, t.text, sizeof t.text);
}

double ORVA_STDCALL speed_window(panel::ElementString* e) {
    light_element(&e->header);
    const double knots = sim::value(var::ap_airspeed);
    const double mach = sim::value(var::ap_mach);
    show(e, speed_window_text(state::speed_managed, state::spd_mach_mode, knots, mach));
    return state::spd_mach_mode == 0 ? knots : mach;
}
double ORVA_STDCALL heading_window(panel::ElementString* e) {
    light_element(&e->header);
    const double heading = sim::value(var::ap_heading);
    const double course = sim::value(var::vor1_course);
    show(e, heading_window_text(state::hdg_trk_mode, state::heading_managed, heading, course));
    return state::hdg_trk_mode == 0 ? heading : course;
}
double ORVA_STDCALL altitude_window(panel::ElementString* e) {
    light_element(&e->header);
    const double altitude = sim::value(var::ap_altitude);
    show(e, altitude_window_text(state::altitude_managed, altitude));
    return altitude;
}
double ORVA_STDCALL vs_window(panel::ElementString* e) {
    light_element(&e->header);
    const double vs = sim::value(var::ap_vertical_speed);
    show(e, vertical_speed_window_text(vs));
    return vs;
}

// ---- mouse handlers -----------------------------------------------------------------------------
template <typename Decide>
int32_t decide_and_act(Decide decide) {
    FcuModes m = shared_fcu_modes();
    const FcuContext c = read_fcu_context();
    Actions out;
    decide(m, c, out);
    store_fcu_modes(m);
    perform(out);
    return 1;
}

int32_t ORVA_STDCALL ap1_click(panel::MouseEvent*, uint32_t) {
    return decide_and_act([](FcuModes&, const FcuContext& c, Actions& out) { guidance::ap1_click(c.sim, out); });
}
int32_t ORVA_STDCALL ap2_click(panel::MouseEvent*, uint32_t) {
    return decide_and_act([](FcuModes& m, const FcuContext&, Actions& out) { guidance::ap2_click(m, out); });
}
int32_t ORVA_STDCALL athr_click(panel::MouseEvent*, uint32_t) {
    return decide_and_act([](FcuModes&, const FcuContext& c, Actions& out) { guidance::athr_click(c.sim, out); });
}
int32_t ORVA_STDCALL hdg_trk_click(panel::MouseEvent*, uint32_t) {
    return decide_and_act([](FcuModes& m, const FcuContext&, Actions& out) { guidance::hdg_trk_click(m, out); });
}
int32_t ORVA_STDCALL spd_mach_click(panel::MouseEvent*, uint32_t) {
    return decide_and_act([](FcuModes& m, const FcuContext&, Actions& out) { guidance::spd_mach_click(m, out); });
}
int32_t ORVA_STDCALL alt_100_click(panel::MouseEvent*, uint32_t) {
    return decide_and_act([](FcuModes& m, const FcuContext&, Actions& out) { alt_increment_select(m, 0, out); });
}
int32_t ORVA_STDCALL alt_1000_click(panel::MouseEvent*, uint32_t) {
    return decide_and_act([](FcuModes& m, const FcuContext&, Actions& out) { alt_increment_select(m, 1, out); });
}

template <int Direction>
int32_t ORVA_STDCALL speed_turn(panel::MouseEvent*, uint32_t) {
    return decide_and_act([](FcuModes& m, const FcuContext&, Actions& out) {
        speed_knob_turn(m, Direction, g_speed_frame, out);
    });
}
template <int Direction>
int32_t ORVA_STDCALL heading_turn(panel::MouseEvent*, uint32_t) {
    return decide_and_act([](FcuModes& m, const FcuContext&, Actions& out) {
        heading_knob_turn(m, Direction, g_heading_frame, out);
    });
}
template <int Direction>
int32_t ORVA_STDCALL altitude_turn(panel::MouseEvent*, uint32_t) {
    return decide_and_act([](FcuModes& m, const FcuContext& c, Actions& out) {
        altitude_knob_turn(m, c.sim, Direction, g_altitude_frame, out);
    });
}
template <int Direction>
int32_t ORVA_STDCALL vs_turn(panel::MouseEvent*, uint32_t) {
    return decide_and_act([](FcuModes&, const FcuContext&, Actions& out) {
        vertical_speed_knob_turn(Direction, g_vs_frame, out);
    });
}

int32_t ORVA_STDCALL speed_knob(panel::MouseEvent*, uint32_t flags) {
    return decide_and_act([flags](FcuModes& m, const FcuContext& c, Actions& out) {
        speed_knob_click(m, c, flags, out);
    });
}
int32_t ORVA_STDCALL heading_knob(panel::MouseEvent*, uint32_t flags) {
    return decide_and_act([flags](FcuModes& m, const FcuContext& c, Actions& out) {
        heading_knob_click(m, c, flags, out);
    });
}
int32_t ORVA_STDCALL altitude_knob(panel::MouseEvent*, uint32_t flags) {
    return decide_and_act([flags](FcuModes& m, const FcuContext& c, Actions& out) {
        const int32_t before = m.altitude_managed;
        altitude_knob_click(m, c, flags, out);
        // Managed again: the next supervision call brings the autopilot back to the cruise
        // altitude even when that altitude was sent before.
        if (before == 0 && m.altitude_managed == 1) forget_last_cruise_altitude();
    });
}

}  // namespace

extern GaugeHeader header;

// ---- elements, in drawing order ---------------------------------------------------------------
constexpr uint32_t kWindowFg = rgb(255, 135, 50);
constexpr uint32_t kWindowBg = rgb(95, 25, 20);
constexpr uint32_t kWindowFlags = kDtLeft | kDtVCenter | kDtSingleLine;

constinit panel::ElementIcon alt_increment_selector =
    icon(header, {.bitmap = 6864, .x = 248, .y = 38, .pictures = 2, .callback = alt_increment_icon});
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
constinit panel::ElementIcon speed_knob_centre =
    icon(header, {.bitmap = 6896, .x = 21, .y = 44, .pictures = 2, .callback = speed_knob_icon});
constinit panel::ElementIcon altitude_knob_centre =
    icon(header, {.bitmap = 6912, .x = 255, .y = 45, .pictures = 2, .callback = altitude_knob_icon});
constinit panel::ElementIcon vs_knob_centre =
    icon(header, {.bitmap = 6896, .x = 332, .y = 39, .pictures = 2, .callback = vs_knob_icon});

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

constinit GaugeHeader header = gauge_header("FCU", root, 379, mouse, callback);

}  // namespace orva::fcu
