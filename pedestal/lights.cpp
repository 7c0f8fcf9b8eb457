// Lights: 356 x 78 pixels, 356 mm. The exterior lights (STROBE, BEACON, WING, NAV-LOGO, RWY TURN,
// LAND, NOSE), the interior lights (PANEL, DOME) and the SIGNS switches. The lights are the
// simulator's; the two signs live here and in the settings file. The APU MASTER SW and START
// pushbuttons of the picture have no function.
// Reads:  var::strobe_lights, var::beacon_lights, var::wing_lights, var::nav_lights,
//         var::runway_turnoff_lights, var::landing_lights, var::taxi_lights, var::panel_lights;
//         state::seat_belt_sign, state::no_smoking_sign, state::integ_light
// Sends:  the toggle of each light (NAV-LOGO: key::nav_lights_toggle, then key::logo_lights_toggle);
//         sounds click, button press, sign chime
// Writes: state::seat_belt_sign, state::no_smoking_sign (with the settings load), settings
//         "SeatBelt", "NoSmoking"; posts and removes the memo "LDG LIGHTS ON"
#include "ecam/ecam_messages.h"
#include "module/gauge.h"
#include "module/lighting.h"
#include "module/settings.h"
#include "module/shared_state.h"
#include "module/sim.h"
#include "module/sounds.h"

namespace orva::lights {

namespace {

constexpr const char* kLandingLightsMemo = "LDG LIGHTS ON";

int32_t g_landing_memo_posted = 0;

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreUpdate) light_gauge_root(instance);
}

// Both landing-light switches show the lights; whichever is asked first posts or removes the memo,
// once per change.
double ORVA_STDCALL landing_light_switch(panel::ElementIcon*) {
    const double lights = sim::value(var::landing_lights);
    if (lights == 1.0 && g_landing_memo_posted == 0) {
        ecam_memo_update(kLandingLightsMemo, kMemoLevelMemo, 1);
        g_landing_memo_posted = 1;
    } else if (lights != 1.0 && g_landing_memo_posted != 0) {
        ecam_memo_update(kLandingLightsMemo, kMemoLevelMemo, 0);
        g_landing_memo_posted = 0;
    }
    return lights != 0.0 ? 1 : 0;
}

double ORVA_STDCALL seat_belt_switch(panel::ElementIcon*) { return state::seat_belt_sign != 0 ? 1 : 0; }
double ORVA_STDCALL no_smoking_switch(panel::ElementIcon*) { return state::no_smoking_sign != 0 ? 1 : 0; }

template <uint32_t Toggle>
int32_t ORVA_STDCALL light_switch(panel::MouseEvent*, uint32_t) {
    sim::send_key(Toggle);
    play_sound(kSoundClick);
    return 1;
}
int32_t ORVA_STDCALL nav_logo_switch(panel::MouseEvent*, uint32_t) {
    sim::send_key(key::nav_lights_toggle);
    sim::send_key(key::logo_lights_toggle);
    play_sound(kSoundClick);
    return 1;
}

int32_t toggle_sign(int32_t& sign, const char* setting) {
    sign = sign != 0 ? 0 : 1;
    play_sound(kSoundButtonPress);
    play_sound(kSoundSignChime);
    write_setting_int(setting, sign);
    return 1;
}
int32_t ORVA_STDCALL seat_belts(panel::MouseEvent*, uint32_t) { return toggle_sign(state::lights_writes::seat_belt_sign, "SeatBelt"); }
int32_t ORVA_STDCALL no_smoking(panel::MouseEvent*, uint32_t) { return toggle_sign(state::lights_writes::no_smoking_sign, "NoSmoking"); }

}  // namespace

extern GaugeHeader header;

// ---- elements, in drawing order ---------------------------------------------------------------
constexpr int32_t kToggle = 7728;  // lever down off, up on
constexpr int32_t kLanding = 7744;

constinit panel::ElementIcon strobe =
    icon(header, {.bitmap = kToggle, .x = 19, .y = 23, .pictures = 2, .callback = switch_picture, .token = var::strobe_lights});
constinit panel::ElementIcon beacon =
    icon(header, {.bitmap = kToggle, .x = 52, .y = 23, .pictures = 2, .callback = switch_picture, .token = var::beacon_lights});
constinit panel::ElementIcon wing =
    icon(header, {.bitmap = kToggle, .x = 87, .y = 23, .pictures = 2, .callback = switch_picture, .token = var::wing_lights});
constinit panel::ElementIcon nav_logo =
    icon(header, {.bitmap = kToggle, .x = 121, .y = 23, .pictures = 2, .callback = switch_picture, .token = var::nav_lights});
constinit panel::ElementIcon runway_turnoff =
    icon(header, {.bitmap = kToggle, .x = 19, .y = 62, .pictures = 2, .callback = switch_picture, .token = var::runway_turnoff_lights});
constinit panel::ElementIcon landing_left = icon(header, {.bitmap = kLanding, .x = 44, .y = 58, .pictures = 2,
                                                          .callback = landing_light_switch, .token = var::landing_lights});
constinit panel::ElementIcon landing_right = icon(header, {.bitmap = kLanding, .x = 90, .y = 58, .pictures = 2,
                                                           .callback = landing_light_switch, .token = var::landing_lights});
constinit panel::ElementIcon nose =
    icon(header, {.bitmap = kToggle, .x = 121, .y = 62, .pictures = 2, .callback = switch_picture, .token = var::taxi_lights});
constinit panel::ElementIcon panel_lights =
    icon(header, {.bitmap = kToggle, .x = 212, .y = 23, .pictures = 2, .callback = switch_picture, .token = var::panel_lights});
constinit panel::ElementIcon dome = icon(header, {.bitmap = kToggle, .x = 278, .y = 23, .pictures = 2});
constinit panel::ElementIcon seat_belt_image =
    icon(header, {.bitmap = kToggle, .x = 212, .y = 61, .pictures = 2, .callback = seat_belt_switch});
constinit panel::ElementIcon no_smoking_image =
    icon(header, {.bitmap = kToggle, .x = 278, .y = 61, .pictures = 2, .callback = no_smoking_switch});

constinit ElementHeader* children[] = {
    &strobe.header,       &beacon.header,          &wing.header, &nav_logo.header,        &runway_turnoff.header,
    &landing_left.header, &landing_right.header,   &nose.header, &panel_lights.header,    &dome.header,
    &seat_belt_image.header, &no_smoking_image.header, nullptr,
};

constinit panel::ElementStatic background =
    static_image(header, {.bitmap = 7712, .image_flags = panel::kImageTransparent, .children = children});
constinit ElementHeader* root = &background.header;

// ---- hot spots ----------------------------------------------------------------------------------
using panel::Cursor;
constexpr uint32_t kLeft = panel::kMouseLeftSingle;

constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_handler({15, 10, 30, 40}, Cursor::hand, kLeft, light_switch<key::strobe_lights_toggle>),
    mouse_handler({48, 10, 30, 40}, Cursor::hand, kLeft, light_switch<key::beacon_lights_toggle>),
    mouse_handler({83, 10, 30, 40}, Cursor::hand, kLeft, light_switch<key::wing_lights_toggle>),
    mouse_handler({117, 10, 30, 40}, Cursor::hand, kLeft, nav_logo_switch),
    mouse_handler({15, 48, 30, 40}, Cursor::hand, kLeft, light_switch<key::runway_turnoff_lights_toggle>),
    mouse_handler({44, 58, 68, 20}, Cursor::hand, kLeft, light_switch<key::landing_lights_toggle>),
    mouse_handler({117, 48, 30, 40}, Cursor::hand, kLeft, light_switch<key::taxi_lights_toggle>),
    mouse_handler({205, 10, 30, 40}, Cursor::hand, kLeft, light_switch<key::panel_lights_toggle>),
    mouse_handler({205, 48, 30, 40}, Cursor::hand, kLeft, seat_belts),
    mouse_handler({271, 48, 30, 40}, Cursor::hand, kLeft, no_smoking),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Lights", root, 356, mouse, callback);

}  // namespace orva::lights
