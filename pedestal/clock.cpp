// Clock: 69 x 69 pixels, 69 mm. The cockpit clock: a digital window with the local time (or the
// second value), a chronometer seconds hand with its CHR key, two setting keys and a mode key.
// Reads:  var::local_hour, var::local_minute, var::clock_second_value, var::simulation_time
// Sends:  key::clock_left_key, key::clock_right_key, key::clock_left_key_second_mode,
//         key::clock_right_key_second_mode; sounds button press, click
#include "module/gauge.h"
#include "module/sim.h"
#include "pedestal/clock_logic.h"

namespace orva::clock {

using namespace orva::pedestal;

namespace {

ClockChrono g_chrono;
int32_t g_display_mode = 0;  // 0 time, 1 second value

// The clock does its work in its elements and keys.
void ORVA_STDCALL callback(GaugeHeader*, int32_t, uint32_t) {}

double ORVA_STDCALL seconds_hand(panel::ElementNeedle*) { return clock_seconds_hand(g_chrono, sim::time_seconds()); }

double ORVA_STDCALL clock_window(panel::ElementString* e) {
    const double second_value = g_display_mode != 0 ? sim::value(var::clock_second_value) : 0.0;
    const double hours = g_display_mode == 0 ? sim::value(var::local_hour) : 0.0;
    const double minutes = g_display_mode == 0 ? sim::value(var::local_minute) : 0.0;
    show_text(e, clock_window_text(g_display_mode, hours, minutes, second_value));
    return g_display_mode;
}
double ORVA_STDCALL mode_light(panel::ElementIcon*) { return g_display_mode != 0 ? 1 : 0; }

int32_t ORVA_STDCALL chr(panel::MouseEvent*, uint32_t) {
    return click_performs([](Actions& out) { clock_chr_key(g_chrono, sim::time_seconds(), out); });
}
template <bool Right>
int32_t ORVA_STDCALL setting_key(panel::MouseEvent*, uint32_t) {
    return click_performs([](Actions& out) { clock_setting_key(g_display_mode, Right, out); });
}
int32_t ORVA_STDCALL mode_key(panel::MouseEvent*, uint32_t) {
    return click_performs([](Actions& out) { clock_mode_key(g_display_mode, out); });
}

}  // namespace

extern GaugeHeader header;

// ---- elements, in drawing order ---------------------------------------------------------------
// 0 straight up, 15 right, clockwise at 6 degrees a second (the simulator writes the angles).
constinit panel::Nonlinearity seconds_scale[] = {nl(34, 10, 0), nl(58, 34, 15), nl(34, 58, 30), nl(10, 34, 45),
                                                 nl(34, 10, 60)};
constinit panel::ElementStatic dial = static_image(header, {.bitmap = 7184, .x = 6, .y = 6});
constinit panel::ElementNeedle hand = needle(header, {.bitmap = 7200, .x = 34, .y = 34, .pivot_x = 2, .pivot_y = 1,
                                                      .table = seconds_scale, .callback = seconds_hand,
                                                      .token = var::simulation_time});
constinit panel::ElementString window =
    string(header, {.x = 16, .y = 28, .width = 37, .height = 13, .length = 5, .callback = clock_window,
                    .font = "Quartz", .fg = rgb(210, 210, 210), .bg = rgb(8, 8, 8),
                    .tokens = {var::local_hour, var::local_minute, var::clock_second_value}});
constinit panel::ElementIcon mode_lamp = icon(header, {.bitmap = 7216, .x = 51, .y = 53, .pictures = 2, .callback = mode_light});

// The hand sweeps over the window: below it, it would vanish behind the digits for a third of
// every minute.
constinit ElementHeader* children[] = {&dial.header, &window.header, &hand.header, &mode_lamp.header, nullptr};

constinit panel::ElementStatic background =
    static_image(header, {.bitmap = 7168, .image_flags = panel::kImageTransparent, .children = children});
constinit ElementHeader* root = &background.header;

// ---- hot spots ----------------------------------------------------------------------------------
using panel::Cursor;
constexpr uint32_t kLeft = panel::kMouseLeftSingle;

constinit panel::MouseRect mouse[] = {
    mouse_parent(43798),
    mouse_handler({2, 2, 18, 16}, Cursor::hand, kLeft, chr),
    mouse_handler({0, 51, 11, 18}, Cursor::hand, kLeft, setting_key<false>),
    mouse_handler({11, 51, 11, 18}, Cursor::hand, kLeft, setting_key<true>),
    mouse_handler({51, 53, 18, 16}, Cursor::hand, kLeft, mode_key),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Clock", root, 69, mouse, callback);

}  // namespace orva::clock
