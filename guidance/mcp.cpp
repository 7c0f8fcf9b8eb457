// MCP: 142 x 102 pixels, 142 mm. EFIS control panel: ND mode and range selectors, the five map
// overlay pushbuttons and the two ADF/VOR needle selectors.
//
// Reads:  no simulator variable; state::nd_mode, state::nd_range_index, state::efis_cstr,
//         state::efis_wpt, state::efis_vord, state::efis_ndb, state::efis_arpt, state::nav1_selector,
//         state::nav2_selector, state::integ_light (lighting).
// Sends:  no key event. Sounds click, button press. Settings "NDmode", "NDrange", "CSTR", "WPT",
//         "VOR", "NDB", "ARPT", "NAV1", "NAV2".
// Writes: through state::efis_writes: the five overlay flags and the two selectors here; the mode
//         and the range with their derived state::nd_display_kind, state::nd_range_nm and
//         state::navdata_refresh_request in the EFIS operations (guidance/efis.cpp).
#include "guidance/efis.h"
#include "module/gauge.h"
#include "module/lighting.h"
#include "module/settings.h"
#include "module/shared_state.h"
#include "module/sounds.h"

namespace orva::mcp {

namespace {

// Lighting of the root is renewed on the pre-update service alone; any other service falls through
// with no effect. A new service needs its own branch here.
void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreUpdate) light_gauge_root(instance);
}

// The result picks one of the mode knob's five pictures, so a stray state value is held to 0..4: a
// mode of 7 draws picture 4.
double ORVA_STDCALL mode_selector(panel::ElementIcon*) { return clamp_int(state::nd_mode, 0, 4); }
// The range index counts from 1 and the pictures from 0, hence the subtraction: index 1 draws
// picture 0, index 6 draws picture 5. An index of 0 gives -1, which the clamp turns into picture
// 0.
double ORVA_STDCALL range_selector(panel::ElementIcon*) { return clamp_int(state::nd_range_index - 1, 0, 5); }

// Shared by the five overlay lamps. Lighting is renewed each time the picture is asked for, and
// any nonzero flag counts as on, so the result stays within the two pictures.
double lamp(panel::ElementIcon* e, int32_t on) {
    light_element(&e->header);
    return on != 0 ? 1 : 0;
}
double ORVA_STDCALL cstr_lamp_icon(panel::ElementIcon* e) { return lamp(e, state::efis_cstr); }
double ORVA_STDCALL wpt_lamp_icon(panel::ElementIcon* e) { return lamp(e, state::efis_wpt); }
double ORVA_STDCALL vord_lamp_icon(panel::ElementIcon* e) { return lamp(e, state::efis_vord); }
double ORVA_STDCALL ndb_lamp_icon(panel::ElementIcon* e) { return lamp(e, state::efis_ndb); }
double ORVA_STDCALL arpt_lamp_icon(panel::ElementIcon* e) { return lamp(e, state::efis_arpt); }

// Both selectors leave the mapping from selector value to picture to the EFIS rules, which also
// decide their steps in selector_step, so the two must agree there.
double ORVA_STDCALL nav1_selector_icon(panel::ElementIcon*) { return efis::nav_selector_picture(state::nav1_selector); }
double ORVA_STDCALL nav2_selector_icon(panel::ElementIcon*) { return efis::nav_selector_picture(state::nav2_selector); }

// The knob handlers hold no state of their own: the EFIS operation changes the mode, and
// mode_selector draws whatever it left. They answer 1 whether or not the mode moved.
int32_t ORVA_STDCALL mode_up(panel::MouseEvent*, uint32_t) {
    nd_mode_up();
    return 1;
}
int32_t ORVA_STDCALL mode_down(panel::MouseEvent*, uint32_t) {
    nd_mode_down();
    return 1;
}
int32_t ORVA_STDCALL range_up(panel::MouseEvent*, uint32_t) {
    nd_range_up();
    return 1;
}
int32_t ORVA_STDCALL range_down(panel::MouseEvent*, uint32_t) {
    nd_range_down();
    return 1;
}

// The overlay pushbuttons answer 0, as the panel always did.
int32_t overlay_toggle(int32_t& flag, const char* key) {
    // Flipping this way also brings the flag back to 0 or 1: a value of 5 becomes 0, and the next
    // click makes it 1.
    flag = flag != 0 ? 0 : 1;
    play_sound(kSoundButtonPress);
    // Written after the flip, so the setting holds the new state rather than the one before the
    // click.
    write_setting_int(key, flag);
    return 0;
}
int32_t ORVA_STDCALL cstr_click(panel::MouseEvent*, uint32_t) { return overlay_toggle(state::efis_writes::efis_cstr, "CSTR"); }
int32_t ORVA_STDCALL wpt_click(panel::MouseEvent*, uint32_t) { return overlay_toggle(state::efis_writes::efis_wpt, "WPT"); }
// The setting is called "VOR" while the flag is efis_vord. Renaming the key would leave a value
// saved under the present name unread.
int32_t ORVA_STDCALL vord_click(panel::MouseEvent*, uint32_t) { return overlay_toggle(state::efis_writes::efis_vord, "VOR"); }
int32_t ORVA_STDCALL ndb_click(panel::MouseEvent*, uint32_t) { return overlay_toggle(state::efis_writes::efis_ndb, "NDB"); }
int32_t ORVA_STDCALL arpt_click(panel::MouseEvent*, uint32_t) { return overlay_toggle(state::efis_writes::efis_arpt, "ARPT"); }

// One click of a needle selector. The direction is 1 for the right half and -1 for the left; the
// reference must be the writable one from efis_writes, since the step is stored through it.
int32_t selector_step(int32_t& selector, int32_t direction, const char* key) {
    const efis::Step s = efis::nav_selector_step(selector, direction);
    // A step the EFIS rules refuse leaves the selector as it is and makes no click sound.
    if (s.moved) {
        selector = s.value;
        play_sound(kSoundClick);
    }
    // Runs for a refused step as well, which just stores the unchanged value again.
    write_setting_int(key, selector);
    return 1;
}
int32_t ORVA_STDCALL nav1_right(panel::MouseEvent*, uint32_t) { return selector_step(state::efis_writes::nav1_selector, 1, "NAV1"); }
int32_t ORVA_STDCALL nav1_left(panel::MouseEvent*, uint32_t) { return selector_step(state::efis_writes::nav1_selector, -1, "NAV1"); }
int32_t ORVA_STDCALL nav2_right(panel::MouseEvent*, uint32_t) { return selector_step(state::efis_writes::nav2_selector, 1, "NAV2"); }
int32_t ORVA_STDCALL nav2_left(panel::MouseEvent*, uint32_t) { return selector_step(state::efis_writes::nav2_selector, -1, "NAV2"); }

}  // namespace

// Declared early because the elements below refer to the header, while its definition needs the
// finished root, mouse list and callback and so comes last.
extern GaugeHeader header;

// The picture count goes with the clamp in mode_selector: five pictures, values 0..4. Change both
// together.
constinit panel::ElementIcon mode_knob =
    icon(header, {.bitmap = 10752, .x = 28, .y = 49, .pictures = 5, .callback = mode_selector});
// Uses the same bitmap number as the mode knob but six pictures, matching the 0..5 of
// range_selector. New artwork under that number changes both knobs.
constinit panel::ElementIcon range_knob =
    icon(header, {.bitmap = 10752, .x = 101, .y = 49, .pictures = 6, .callback = range_selector});
// The lamps stand 27 pixels apart, at x = 7, 34, 61, 88 and 115. Each shares its top left corner
// with its click area in the mouse list, so move the two together.
constinit panel::ElementIcon cstr_lamp =
    icon(header, {.bitmap = 10784, .x = 7, .y = 7, .pictures = 2, .callback = cstr_lamp_icon});
constinit panel::ElementIcon wpt_lamp =
    icon(header, {.bitmap = 10800, .x = 34, .y = 7, .pictures = 2, .callback = wpt_lamp_icon});
constinit panel::ElementIcon vord_lamp =
    icon(header, {.bitmap = 10816, .x = 61, .y = 7, .pictures = 2, .callback = vord_lamp_icon});
constinit panel::ElementIcon ndb_lamp =
    icon(header, {.bitmap = 10832, .x = 88, .y = 7, .pictures = 2, .callback = ndb_lamp_icon});
constinit panel::ElementIcon arpt_lamp =
    icon(header, {.bitmap = 10848, .x = 115, .y = 7, .pictures = 2, .callback = arpt_lamp_icon});
constinit panel::ElementIcon nav1_switch =
    icon(header, {.bitmap = 10864, .x = 26, .y = 83, .pictures = 3, .callback = nav1_selector_icon});
constinit panel::ElementIcon nav2_switch =
    icon(header, {.bitmap = 10864, .x = 99, .y = 83, .pictures = 3, .callback = nav2_selector_icon});

// The list ends at the null pointer, so a new element has to be entered before it; defining the
// element alone does not attach it to the background.
constinit ElementHeader* children[] = {
    &mode_knob.header, &range_knob.header, &cstr_lamp.header,   &wpt_lamp.header,    &vord_lamp.header,
    &ndb_lamp.header,  &arpt_lamp.header,  &nav1_switch.header, &nav2_switch.header, nullptr,
};

constinit panel::ElementStatic background =
    static_image(header, {.bitmap = 10496, .image_flags = panel::kImageTransparent, .children = children});
constinit ElementHeader* root = &background.header;

using panel::Cursor;
constexpr uint32_t kLeft = panel::kMouseLeftSingle;

// Knobs and selectors are split into two areas that meet in the middle: the mode knob's left half
// covers x = 7 up to 40 and steps down, the right half starts at 40 and steps up. Overlay areas
// are 26 wide on a spacing of 27, leaving one pixel between neighbours.
constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_handler({40, 28, 33, 54}, Cursor::up, kLeft, mode_up),
    mouse_handler({7, 28, 33, 54}, Cursor::down, kLeft, mode_down),
    mouse_handler({113, 28, 33, 54}, Cursor::up, kLeft, range_up),
    mouse_handler({80, 28, 33, 54}, Cursor::down, kLeft, range_down),
    mouse_handler({7, 7, 26, 16}, Cursor::hand, kLeft, cstr_click),
    mouse_handler({34, 7, 26, 16}, Cursor::hand, kLeft, wpt_click),
    mouse_handler({61, 7, 26, 16}, Cursor::hand, kLeft, vord_click),
    mouse_handler({88, 7, 26, 16}, Cursor::hand, kLeft, ndb_click),
    mouse_handler({115, 7, 26, 16}, Cursor::hand, kLeft, arpt_click),
    mouse_handler({40, 79, 22, 16}, Cursor::up, kLeft, nav1_right),
    mouse_handler({18, 79, 22, 16}, Cursor::down, kLeft, nav1_left),
    mouse_handler({113, 79, 22, 16}, Cursor::up, kLeft, nav2_right),
    mouse_handler({91, 79, 22, 16}, Cursor::down, kLeft, nav2_left),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("MCP", root, 142, mouse, callback);

}  // namespace orva::mcp
