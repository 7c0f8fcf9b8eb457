// Heat: 365 x 45 pixels, 365 mm. Wing and engine anti-ice and probe heat pushbuttons; the three
// cabin pressure pushbuttons are shown and do nothing.
// Reads:  var::wing_anti_ice, var::engine1_anti_ice, var::engine2_anti_ice, var::probe_heat
// Sends:  key::wing_anti_ice_toggle, key::engine1_anti_ice_toggle, key::engine2_anti_ice_toggle,
//         key::probe_heat_toggle; sound button press
#include "module/gauge.h"
#include "module/lighting.h"
#include "module/sim.h"
#include "module/sounds.h"

namespace orva::heat {

namespace {

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreUpdate) light_gauge_root(instance);
}

// The variable is a template argument, so one body serves the four working lights and each
// instance has the plain callback signature the icon takes.
template <panel::Token Token>
double ORVA_STDCALL on_light(panel::ElementIcon* e) {
    // The same value picks the picture and goes to the lighting, so the two cannot disagree.
    const int32_t picture = sim::flag(Token);
    light_pushbutton(&e->header, picture);
    return picture;
}

// Picture 0 whatever the simulator reports. The callback is still needed, since these icons reach
// light_pushbutton only through it.
double ORVA_STDCALL dark_light(panel::ElementIcon* e) {
    light_pushbutton(&e->header, 0);
    return 0;
}

// Sends only the toggle and keeps no state: the light changes when on_light next reads a changed
// variable, so a press the simulator ignores leaves it as it was.
template <uint32_t Event>
int32_t ORVA_STDCALL press(panel::MouseEvent*, uint32_t) {
    sim::send_key(Event);
    play_sound(kSoundButtonPress);
    return 1;
}

}  // namespace

// Declared ahead: the elements below refer to header, and its definition at the end refers back to
// them through root.
extern GaugeHeader header;

// Passed to all seven icons, so a flag changed here changes every pushbutton of the panel alike.
constexpr uint32_t kLit = panel::kImageTransparent | panel::kImageBright;

constinit panel::ElementIcon wing = icon(header, {.bitmap = 7824, .x = 11, .y = 24, .pictures = 2,
                                                 .callback = on_light<var::wing_anti_ice>,
                                                 .token = var::wing_anti_ice, .image_flags = kLit});
constinit panel::ElementIcon engine1 = icon(header, {.bitmap = 7824, .x = 69, .y = 24, .pictures = 2,
                                                    .callback = on_light<var::engine1_anti_ice>,
                                                    .token = var::engine1_anti_ice, .image_flags = kLit});
constinit panel::ElementIcon engine2 = icon(header, {.bitmap = 7824, .x = 98, .y = 24, .pictures = 2,
                                                    .callback = on_light<var::engine2_anti_ice>,
                                                    .token = var::engine2_anti_ice, .image_flags = kLit});
constinit panel::ElementIcon probe = icon(header, {.bitmap = 7824, .x = 134, .y = 24, .pictures = 2,
                                                  .callback = on_light<var::probe_heat>, .token = var::probe_heat,
                                                  .image_flags = kLit});
// This and the next two icons carry one picture and no token, and the mouse list has no rectangle
// for them.
constinit panel::ElementIcon man_vs =
    icon(header, {.bitmap = 7824, .x = 184, .y = 24, .pictures = 1, .callback = dark_light, .image_flags = kLit});
constinit panel::ElementIcon mode_sel =
    icon(header, {.bitmap = 7824, .x = 235, .y = 24, .pictures = 1, .callback = dark_light, .image_flags = kLit});
constinit panel::ElementIcon ditching =
    icon(header, {.bitmap = 7824, .x = 332, .y = 24, .pictures = 1, .callback = dark_light, .image_flags = kLit});

// The list ends with nullptr, which must stay last when an icon is added.
constinit ElementHeader* children[] = {&wing.header,   &engine1.header,  &engine2.header,  &probe.header,
                                       &man_vs.header, &mode_sel.header, &ditching.header, nullptr};

constinit panel::ElementStatic background =
    static_image(header, {.bitmap = 7760, .image_flags = panel::kImageTransparent, .children = children});
constinit ElementHeader* root = &background.header;

using panel::Cursor;
constexpr uint32_t kLeft = panel::kMouseLeftSingle;

// Rectangles for the four working pushbuttons only, each at its icon's x and y. The wing one
// covers x 11 to 26 and y 24 to 39.
constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_handler({11, 24, 16, 16}, Cursor::hand, kLeft, press<key::wing_anti_ice_toggle>),
    mouse_handler({69, 24, 16, 16}, Cursor::hand, kLeft, press<key::engine1_anti_ice_toggle>),
    mouse_handler({98, 24, 16, 16}, Cursor::hand, kLeft, press<key::engine2_anti_ice_toggle>),
    mouse_handler({134, 24, 16, 16}, Cursor::hand, kLeft, press<key::probe_heat_toggle>),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Heat", root, 365, mouse, callback);

}  // namespace orva::heat
