// FD: 58 x 16 pixels, 53 mm. The FD and LS pushbuttons of the EFIS control panel.
//
// Reads:  no simulator variable; state::fd_on, state::ls_on, state::integ_light (lighting).
// Sends:  no key event. Sound button press. Settings "FD", "LS".
// Writes: state::fd_on, state::ls_on, through state::efis_writes.
#include "module/gauge.h"
#include "module/lighting.h"
#include "module/settings.h"
#include "module/shared_state.h"
#include "module/sounds.h"

namespace orva::fd {

namespace {

void ORVA_STDCALL callback(GaugeHeader*, int32_t, uint32_t) {}

double ORVA_STDCALL fd_lamp(panel::ElementIcon* e) {
    light_element(&e->header);
    return state::fd_on != 0 ? 1 : 0;
}
double ORVA_STDCALL ls_lamp(panel::ElementIcon* e) {
    light_element(&e->header);
    return state::ls_on != 0 ? 1 : 0;
}

int32_t ORVA_STDCALL fd_click(panel::MouseEvent*, uint32_t) {
    state::efis_writes::fd_on = state::fd_on != 0 ? 0 : 1;
    play_sound(kSoundButtonPress);
    write_setting_int("FD", state::fd_on);
    return 1;
}
int32_t ORVA_STDCALL ls_click(panel::MouseEvent*, uint32_t) {
    state::efis_writes::ls_on = state::ls_on != 0 ? 0 : 1;
    play_sound(kSoundButtonPress);
    write_setting_int("LS", state::ls_on);
    return 1;
}

}  // namespace

extern GaugeHeader header;

constinit panel::ElementIcon fd_button = icon(header, {.bitmap = 7664, .x = 0, .y = 0, .pictures = 2, .callback = fd_lamp});
constinit panel::ElementIcon ls_button = icon(header, {.bitmap = 7680, .x = 32, .y = 0, .pictures = 2, .callback = ls_lamp});
constinit ElementHeader* children[] = {&fd_button.header, &ls_button.header, nullptr};

constinit panel::ElementStatic background =
    static_image(header, {.bitmap = 7648, .image_flags = panel::kImageTransparent, .children = children});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(44432),
    mouse_handler({0, 0, 26, 16}, panel::Cursor::hand, panel::kMouseLeftSingle, fd_click),
    mouse_handler({32, 0, 26, 16}, panel::Cursor::hand, panel::kMouseLeftSingle, ls_click),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("FD", root, 53, mouse, callback);

}  // namespace orva::fd
