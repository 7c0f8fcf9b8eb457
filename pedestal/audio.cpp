// Audio: 222 x 103 pixels, 222 mm. The audio control panel: listening keys COM1, COM2, NAV1,
// NAV2, ADF, MKRS and the VOICE and RESET keys. The VHF, HF, CAB, INT and PA knobs of the
// picture have no function.
// Reads:  var::com1_audio, var::com2_audio, var::both_com_audio, var::nav1_audio, var::nav2_audio,
//         var::adf_audio, var::marker_audio; state::integ_light
// Sends:  key::com1_audio_select, key::com2_audio_select, key::both_com_audio_set,
//         key::nav1_audio_toggle, key::nav2_audio_toggle, key::adf_audio_toggle,
//         key::marker_audio_toggle, key::nav1_audio_voice, key::nav2_audio_voice,
//         key::adf_audio_voice, key::marker_audio_set; sound button press
#include "module/gauge.h"
#include "module/lighting.h"
#include "module/sim.h"
#include "pedestal/xpndr_logic.h"

namespace orva::audio {

using namespace orva::pedestal;

namespace {

// Handed to voice_key on a press and to timed_light for the lamp. RESET has its own object, so
// neither key is given the other's light.
TimedLight g_voice;
TimedLight g_reset;

// Only the COM keys and RESET are given this snapshot to decide from; the lamps read their
// variables themselves.
AudioSim read_audio_sim() {
    AudioSim s;
    s.com1 = sim::flag(var::com1_audio);
    s.com2 = sim::flag(var::com2_audio);
    s.both_com = sim::flag(var::both_com_audio);
    return s;
}

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreUpdate) light_gauge_root(instance);
}

// Any nonzero state becomes picture 1, which keeps the result within the two pictures each lamp
// has.
double lamp(panel::ElementIcon* e, int32_t on) {
    light_element_or_on(&e->header, on != 0);
    return on != 0 ? 1 : 0;
}
// Lit by its own flag or by the both-COM flag: with com1 at 0 and both at 1, 0 | 1 gives 1, and
// com2_light lights by the same rule.
double ORVA_STDCALL com1_light(panel::ElementIcon* e) {
    return lamp(e, sim::flag(var::com1_audio) | sim::flag(var::both_com_audio));
}
double ORVA_STDCALL com2_light(panel::ElementIcon* e) {
    return lamp(e, sim::flag(var::com2_audio) | sim::flag(var::both_com_audio));
}
// One body for the four lamps that follow a single variable: NAV1, NAV2, ADF and markers.
template <panel::Token Audio>
double ORVA_STDCALL listen_light(panel::ElementIcon* e) { return lamp(e, sim::flag(Audio)); }
// Follows g_voice in this module rather than a simulator variable, so it does not report the audio
// state.
double ORVA_STDCALL voice_light(panel::ElementIcon* e) { return lamp(e, timed_light(g_voice)); }
double ORVA_STDCALL reset_light(panel::ElementIcon* e) { return lamp(e, timed_light(g_reset)); }

// Adapts a key decision to a click. The snapshot is taken inside the lambda, so it is read when
// click_performs runs the decision, and the result of click_performs goes back to the mouse code.
template <typename Decide>
int32_t act(Decide decide) {
    return click_performs([decide](Actions& out) { decide(read_audio_sim(), out); });
}

// com1_key and com2_key already take the snapshot and the actions, so they go to act without a
// lambda.
int32_t ORVA_STDCALL com1(panel::MouseEvent*, uint32_t) { return act(com1_key); }
int32_t ORVA_STDCALL com2(panel::MouseEvent*, uint32_t) { return act(com2_key); }
// The event to send is the template argument; the lambda drops the snapshot because listen_key
// needs only the event.
template <uint32_t Toggle>
int32_t ORVA_STDCALL listen(panel::MouseEvent*, uint32_t) {
    return act([](const AudioSim&, Actions& out) { listen_key(Toggle, out); });
}
int32_t ORVA_STDCALL voice(panel::MouseEvent*, uint32_t) {
    return act([](const AudioSim&, Actions& out) { voice_key(g_voice, out); });
}
// Unlike VOICE, this passes the snapshot on, so reset_key can take the COM flags into account.
int32_t ORVA_STDCALL reset(panel::MouseEvent*, uint32_t) {
    return act([](const AudioSim& s, Actions& out) { reset_key(s, g_reset, out); });
}

}  // namespace

extern GaugeHeader header;

// ---- elements, in drawing order ---------------------------------------------------------------
constinit panel::ElementIcon com1_lamp = icon(header, {.bitmap = 8016, .x = 18, .y = 80, .pictures = 2, .callback = com1_light});
constinit panel::ElementIcon com2_lamp = icon(header, {.bitmap = 8032, .x = 48, .y = 80, .pictures = 2, .callback = com2_light});
constinit panel::ElementIcon nav1_lamp =
    icon(header, {.bitmap = 8048, .x = 78, .y = 80, .pictures = 2, .callback = listen_light<var::nav1_audio>});
constinit panel::ElementIcon nav2_lamp =
    icon(header, {.bitmap = 8064, .x = 108, .y = 80, .pictures = 2, .callback = listen_light<var::nav2_audio>});
constinit panel::ElementIcon adf_lamp =
    icon(header, {.bitmap = 8080, .x = 138, .y = 80, .pictures = 2, .callback = listen_light<var::adf_audio>});
constinit panel::ElementIcon markers_lamp =
    icon(header, {.bitmap = 8096, .x = 168, .y = 80, .pictures = 2, .callback = listen_light<var::marker_audio>});
constinit panel::ElementIcon voice_lamp = icon(header, {.bitmap = 8112, .x = 59, .y = 50, .pictures = 2, .callback = voice_light});
constinit panel::ElementIcon reset_lamp = icon(header, {.bitmap = 8128, .x = 88, .y = 50, .pictures = 2, .callback = reset_light});

// nullptr closes the list and must stay last.
constinit ElementHeader* children[] = {
    &com1_lamp.header,    &com2_lamp.header,  &nav1_lamp.header,  &nav2_lamp.header, &adf_lamp.header,
    &markers_lamp.header, &voice_lamp.header, &reset_lamp.header, nullptr,
};

constinit panel::ElementStatic background =
    static_image(header, {.bitmap = 8000, .image_flags = panel::kImageTransparent, .children = children});
constinit ElementHeader* root = &background.header;

// ---- hot spots ----------------------------------------------------------------------------------
using panel::Cursor;
constexpr uint32_t kLeft = panel::kMouseLeftSingle;

// The listening keys sit 30 apart and are 19 wide, so COM1 covers x 18 to 36 and COM2 starts at
// 48; a click in the gap reaches no handler. Each rectangle starts at its lamp's corner.
constinit panel::MouseRect mouse[] = {
    mouse_parent(42762),
    mouse_handler({18, 80, 19, 19}, Cursor::hand, kLeft, com1),
    mouse_handler({48, 80, 19, 19}, Cursor::hand, kLeft, com2),
    mouse_handler({78, 80, 19, 19}, Cursor::hand, kLeft, listen<key::nav1_audio_toggle>),
    mouse_handler({108, 80, 19, 19}, Cursor::hand, kLeft, listen<key::nav2_audio_toggle>),
    mouse_handler({138, 80, 19, 19}, Cursor::hand, kLeft, listen<key::adf_audio_toggle>),
    mouse_handler({168, 80, 19, 19}, Cursor::hand, kLeft, listen<key::marker_audio_toggle>),
    mouse_handler({59, 50, 26, 16}, Cursor::hand, kLeft, voice),
    mouse_handler({88, 50, 26, 16}, Cursor::hand, kLeft, reset),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Audio", root, 222, mouse, callback);

}  // namespace orva::audio
