// AC Elec: 409 x 234 pixels, 409 mm. The battery and generator pushbuttons with the two battery
// voltage windows; the air conditioning half of the panel is artwork only.
// Reads:  var::battery_master, var::generator1, var::generator2, var::battery1_voltage,
//         var::battery2_voltage
// Sends:  key::battery_master_toggle, key::generator1_toggle, key::generator2_toggle; sound button press
#include <cmath>

#include "module/gauge.h"
#include "module/lighting.h"
#include "module/numeric.h"
#include "module/sim.h"
#include "module/sounds.h"

namespace orva::ac_elec {

namespace {

// Only the pre-update service does work here, lighting the gauge from its root; other services
// have no effect.
void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreUpdate) light_gauge_root(instance);
}

// The flag is read once, then passed to the lighting and returned as the picture, so the two
// cannot disagree within a call.
double on_light(panel::ElementIcon* e, panel::Token token) {
    const int32_t picture = sim::flag(token);
    light_pushbutton(&e->header, picture);
    return picture;
}

// Both BAT pushbuttons work the one battery master.
double ORVA_STDCALL battery_icon(panel::ElementIcon* e) { return on_light(e, var::battery_master); }
// The variable is named here and again as the icon's token further down. The callback does not
// look at the token, so a change of variable has to be made in both places.
double ORVA_STDCALL generator1_icon(panel::ElementIcon* e) { return on_light(e, var::generator1); }
double ORVA_STDCALL generator2_icon(panel::ElementIcon* e) { return on_light(e, var::generator2); }

double voltage(panel::ElementString* e, panel::Token token) {
    light_element(&e->header);
    double volts = sim::value(token);
    // This has to come before the limits: comparisons with NaN are false, so NaN would pass
    // through them unchanged and reach the text.
    if (!std::isfinite(volts)) volts = 0.0;
    // With one decimal both limits print as exactly four characters, "-9.9" and "99.9". A reading
    // of 28.04 shows "28.0", 5 shows " 5.0" and 120 shows "99.9".
    volts = volts < -9.9 ? -9.9 : volts > 99.9 ? 99.9 : volts;  // four characters
    // The one added to max_string_length makes room for the terminating zero. Without a buffer the
    // text is skipped, but the limited voltage is still returned.
    if (e->string != nullptr) format_bounded(e->string, static_cast<size_t>(e->max_string_length) + 1, "%4.1f", volts);
    return volts;
}
double ORVA_STDCALL battery1_voltage(panel::ElementString* e) { return voltage(e, var::battery1_voltage); }
double ORVA_STDCALL battery2_voltage(panel::ElementString* e) { return voltage(e, var::battery2_voltage); }

// The event is a template argument, so one body serves each button with the plain signature the
// mouse table takes. A press keeps no state here: the light changes when the icon callback next
// reads a changed variable.
template <uint32_t Event>
int32_t ORVA_STDCALL press(panel::MouseEvent*, uint32_t) {
    sim::send_key(Event);
    play_sound(kSoundButtonPress);
    return 1;
}

}  // namespace

// Declared ahead because the elements below refer to the header, while its definition needs the
// root and the mouse table and so comes last.
extern GaugeHeader header;

constexpr uint32_t kLit = panel::kImageTransparent | panel::kImageBright;
constexpr uint32_t kAmber = rgb(255, 135, 50);
constexpr uint32_t kBlack = rgb(0, 0, 0);
constexpr uint32_t kCentred = kDtCenter | kDtVCenter | kDtSingleLine;

constinit panel::ElementIcon battery1 = icon(header, {.bitmap = 7824, .x = 203, .y = 25, .pictures = 2,
                                                     .callback = battery_icon, .token = var::battery_master,
                                                     .image_flags = kLit});
constinit panel::ElementIcon battery2 = icon(header, {.bitmap = 7824, .x = 250, .y = 25, .pictures = 2,
                                                     .callback = battery_icon, .token = var::battery_master,
                                                     .image_flags = kLit});
constinit panel::ElementIcon generator1 = icon(header, {.bitmap = 7824, .x = 110, .y = 93, .pictures = 2,
                                                       .callback = generator1_icon, .token = var::generator1,
                                                       .image_flags = kLit});
constinit panel::ElementIcon generator2 = icon(header, {.bitmap = 7824, .x = 352, .y = 93, .pictures = 2,
                                                       .callback = generator2_icon, .token = var::generator2,
                                                       .image_flags = kLit});
// The length of 4 goes with the "%4.1f" format and the limits in voltage(); a wider number needs
// all three changed.
constinit panel::ElementString battery1_window =
    string(header, {.x = 161, .y = 26, .width = 28, .height = 13, .length = 4, .callback = battery1_voltage,
                    .font = "Quartz", .weight = 400, .fg = kAmber, .bg = kBlack, .draw_flags = kCentred,
                    .tokens = {var::battery1_voltage, 0, 0}});
constinit panel::ElementString battery2_window =
    string(header, {.x = 280, .y = 26, .width = 28, .height = 13, .length = 4, .callback = battery2_voltage,
                    .font = "Quartz", .weight = 400, .fg = kAmber, .bg = kBlack, .draw_flags = kCentred,
                    .tokens = {var::battery2_voltage, 0, 0}});

constinit ElementHeader* children[] = {&battery1.header,        &battery2.header,        &generator1.header,
                                       &generator2.header,      &battery1_window.header, &battery2_window.header,
                                       nullptr};

constinit panel::ElementStatic background =
    static_image(header, {.bitmap = 7776, .image_flags = panel::kImageTransparent, .children = children});
constinit ElementHeader* root = &background.header;

using panel::Cursor;
constexpr uint32_t kLeft = panel::kMouseLeftSingle;

// Each 16 by 16 rectangle repeats its icon's position by hand, so an icon that moves needs its
// rectangle moved too.
constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_handler({203, 25, 16, 16}, Cursor::hand, kLeft, press<key::battery_master_toggle>),
    mouse_handler({250, 25, 16, 16}, Cursor::hand, kLeft, press<key::battery_master_toggle>),
    mouse_handler({110, 93, 16, 16}, Cursor::hand, kLeft, press<key::generator1_toggle>),
    mouse_handler({352, 93, 16, 16}, Cursor::hand, kLeft, press<key::generator2_toggle>),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("AC Elec", root, 409, mouse, callback);

}  // namespace orva::ac_elec
