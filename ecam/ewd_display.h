// The element list of the engine/warning display, shared by `E/WD` and `E/WD for VC`: each gauge
// holds its own copy of these records (the simulator writes into them), with the same kinds,
// bitmaps, positions, fonts and callbacks. Everything the callbacks compute is process-wide, so
// the VC copy shows live values while an `E/WD` is loaded somewhere.
//
// Drawing order: reversers, N1 and EGT readouts, N1, autothrust command, thrust lever and EGT
// needles, N2, fuel flow, fuel on board, memo lines, side memo, flaps, thrust limit, dial faces.
#pragma once

#include "ecam/ecam_readout.h"
#include "module/gauge.h"

namespace orva::ecam {

// Element callbacks (ecam/ewd_display.cpp). E: engine 0 or 1.
template <int E> double ORVA_STDCALL reverser_icon(panel::ElementIcon* e);
// One instantiation is bound to both n1_text[E] and n2_text[E]. The function pointer is the same
// and only the token in the record differs, so the callback can tell N1 from N2 through e alone.
template <int E> double ORVA_STDCALL engine_speed_text(panel::ElementString* e);  // N1 and N2
// EwdDisplay has a member of the same name, which hides this template inside the constructor; that
// is why the records there say ecam::egt_text<E>. The four needle callbacks below need the prefix
// for the same reason, as would a new element named like its callback.
template <int E> double ORVA_STDCALL egt_text(panel::ElementString* e);
// Turned through n1_table[E]: 50 lies a quarter turn from 0 and 100 half a turn, so one percent is
// about 1.8 degrees. With max_degrees_per_tick at 3, a jump from 0 to 100 takes about 60 ticks to
// show.
template <int E> double ORVA_STDCALL n1_needle(panel::ElementNeedle* e);
// Placed through n1_table[E] like the N1 needle, so the result has to be on that 0 to 100 scale
// although the record's token is the throttle. The record sets no max_degrees_per_tick.
template <int E> double ORVA_STDCALL command_needle(panel::ElementNeedle* e);
// These records name no token, so the value cannot come from a variable of the element itself. It
// too is read on the N1 scale.
template <int E> double ORVA_STDCALL lever_needle(panel::ElementNeedle* e);
// egt_table[E] puts 0 and 800 about a quarter turn apart, so the limit of 6 degrees per tick lets
// the needle move by roughly 53 a tick.
template <int E> double ORVA_STDCALL egt_needle(panel::ElementNeedle* e);
// The record carries simulation_time as a second token beside the flow, because integrating fuel
// used takes a clock reading as well as a rate.
template <int E> double ORVA_STDCALL fuel_flow_text(panel::ElementString* e);
// The three tokens stand in the order right, left, centre, the same order as the parameters of
// fuel_on_board_kg.
double ORVA_STDCALL fuel_on_board_text(panel::ElementString* e);
// Line runs from 0 to 4, top to bottom, in rows 10 pixels apart from y = 138. Each record has room
// for 17 characters.
template <int Line> double ORVA_STDCALL memo_line_text(panel::ElementString* e);
// Slot runs from 0 to 4 on the same rows as the memo lines, with 10 characters each. Slots 0 and 1
// are given yellow in their records; the others take the default colour of screen_text.
template <int Slot> double ORVA_STDCALL side_memo_text(panel::ElementString* e);
double ORVA_STDCALL flap_legend_icon(panel::ElementIcon* e);
// The icon has six pictures, matching the 0..5 that flap_surface_picture returns; a seventh detent
// picture would need both changed.
double ORVA_STDCALL flap_surface_icon(panel::ElementIcon* e);
// Driven by the handle's own variable, not the surface position, so the two pictures can differ
// while the flaps travel.
double ORVA_STDCALL flap_handle_icon(panel::ElementIcon* e);
// The record holds 4 characters, enough for the longest modes, "TOGA" and "IDLE".
double ORVA_STDCALL thrust_limit_mode_text(panel::ElementString* e);
// Four characters hold three digits and the percent sign, which is why thrust_limit_readout stops
// at 999.
double ORVA_STDCALL thrust_limit_value_text(panel::ElementString* e);
// Picture counts from 1 to 4 here, not from 0: 1 and 2 are engine 1's N1 and EGT dials, 3 and 4
// are engine 2's. The bitmap set has five pictures, so index 0 is not the number of any dial.
template <int Picture> double ORVA_STDCALL dial_face_icon(panel::ElementIcon* e);

// The E/WD's install: the flap detent table from the gauge's parameter text, once per load.
void build_flap_detents_once(const char* parameters);

// Everything the E/WD keeps, as at load (the simulator loads the module once; tests reset it).
void ewd_reset();

// The object points into itself: needles at its tables, children at its elements, background at
// children and root at background. A copy would still point at the original, so each gauge
// constructs its own in static storage and leaves it there. The constexpr constructor allows that
// to happen through constinit, before any code runs.
struct EwdDisplay {
    // Needle tables, per engine: the N1 dial sweeps 180 degrees from lower left through the top,
    // the EGT dial 90 degrees from lower left to upper left. The host writes their angles.
    panel::Nonlinearity n1_table[2][3];
    // Two points are enough for a quarter turn. The N1 table needs its middle point at 50, because
    // its ends lie opposite each other across the dial and would not say which way round to go.
    panel::Nonlinearity egt_table[2][2];

    // Engine 2's elements are not a fixed distance from engine 1's: the step is 62 pixels here and
    // for N1, 61 for EGT, 67 for N2 and 74 for fuel flow. Move each pair by its own coordinates.
    panel::ElementIcon reverser[2];
    // Three characters wide, which the readouts keep to by limiting numbers to -99..999.
    panel::ElementString n1_text[2], egt_text[2];
    // The N1, command and lever needles of an engine share one n1_table entry and one centre, so
    // changing either for one of them alone makes them disagree on the dial. N1 and EGT needles
    // share bitmap 9776.
    panel::ElementNeedle n1_needle[2], command_needle[2], lever_needle[2], egt_needle[2];
    // Widths of 3, 4 and 5 characters match the limits in the corresponding readout functions;
    // widening a format means widening its record too.
    panel::ElementString n2_text[2], fuel_flow[2], fuel_on_board;
    panel::ElementString memo[5], side_memo[5];
    // Surface and handle lie at the same place, (144, 97). The handle comes later in children and
    // so is drawn over the surface.
    panel::ElementIcon flap_legend, flap_surface, flap_handle;
    // Both sit on row y = 26, with the mode at x = 137 and its value at x = 172.
    panel::ElementString limit_mode, limit_value;
    // Last in children, so the faces are drawn over the needles and readouts that precede them.
    panel::ElementIcon dial_face[4];
    // 38 elements and the null that ends the list; the host walks it until that null. Adding an
    // element means raising the size by one and choosing its place, since the order here is the
    // drawing order.
    ElementHeader* children[39];
    // The bottom layer and parent of the whole tree: the host reaches the other elements through
    // its children list.
    panel::ElementStatic background;
    // What gauge_header receives as the gauge's element tree.
    ElementHeader* root;

    constexpr explicit EwdDisplay(GaugeHeader& h)
        : n1_table{{nl(18, 42, 0), nl(18, 14, 50), nl(46, 14, 100)}, {nl(80, 42, 0), nl(80, 14, 50), nl(107, 14, 100)}},
          egt_table{{nl(18, 88, 0), nl(18, 60, 800)}, {nl(80, 88, 0), nl(80, 60, 800)}},
          reverser{icon(h, {.bitmap = 9792, .x = 23, .y = 24, .pictures = 2, .callback = reverser_icon<0>,
                            .token = var::engine1_reverser, .image_flags = kLitScreen}),
                   icon(h, {.bitmap = 9792, .x = 85, .y = 24, .pictures = 2, .callback = reverser_icon<1>,
                            .token = var::engine2_reverser, .image_flags = kLitScreen})},
          n1_text{string(h, screen_text(22, 35, 23, 11, 3, engine_speed_text<0>, var::engine1_n1)),
                  string(h, screen_text(84, 35, 23, 11, 3, engine_speed_text<1>, var::engine2_n1))},
          egt_text{string(h, screen_text(23, 81, 21, 11, 3, ecam::egt_text<0>, var::engine1_egt)),
                   string(h, screen_text(84, 81, 21, 11, 3, ecam::egt_text<1>, var::engine2_egt))},
          n1_needle{needle(h, {.bitmap = 9776, .x = 32, .y = 28, .pivot_x = 0, .pivot_y = 1, .table = n1_table[0],
                               .callback = ecam::n1_needle<0>, .token = var::engine1_n1, .max_degrees_per_tick = 3,
                               .image_flags = kScreenNeedle}),
                    needle(h, {.bitmap = 9776, .x = 94, .y = 28, .pivot_x = 0, .pivot_y = 1, .table = n1_table[1],
                               .callback = ecam::n1_needle<1>, .token = var::engine2_n1, .max_degrees_per_tick = 3,
                               .image_flags = kScreenNeedle})},
          command_needle{needle(h, {.bitmap = 9760, .x = 32, .y = 28, .pivot_x = 0, .pivot_y = 2, .table = n1_table[0],
                                    .callback = ecam::command_needle<0>, .token = var::engine1_throttle,
                                    .image_flags = kScreenNeedle}),
                         needle(h, {.bitmap = 9760, .x = 94, .y = 28, .pivot_x = 0, .pivot_y = 2, .table = n1_table[1],
                                    .callback = ecam::command_needle<1>, .token = var::engine2_throttle,
                                    .image_flags = kScreenNeedle})},
          lever_needle{needle(h, {.bitmap = 9744, .x = 32, .y = 28, .pivot_x = 0, .pivot_y = 2, .table = n1_table[0],
                                  .callback = ecam::lever_needle<0>, .image_flags = kScreenNeedle}),
                       needle(h, {.bitmap = 9744, .x = 94, .y = 28, .pivot_x = 0, .pivot_y = 2, .table = n1_table[1],
                                  .callback = ecam::lever_needle<1>, .image_flags = kScreenNeedle})},
          egt_needle{needle(h, {.bitmap = 9776, .x = 33, .y = 74, .pivot_x = 0, .pivot_y = 1, .table = egt_table[0],
                                .callback = ecam::egt_needle<0>, .token = var::engine1_egt, .max_degrees_per_tick = 6,
                                .image_flags = kScreenNeedle}),
                     needle(h, {.bitmap = 9776, .x = 94, .y = 74, .pivot_x = 0, .pivot_y = 1, .table = egt_table[1],
                                .callback = ecam::egt_needle<1>, .token = var::engine2_egt, .max_degrees_per_tick = 6,
                                .image_flags = kScreenNeedle})},
          n2_text{string(h, screen_text(18, 95, 23, 11, 3, engine_speed_text<0>, var::engine1_n2)),
                  string(h, screen_text(85, 95, 23, 11, 3, engine_speed_text<1>, var::engine2_n2))},
          fuel_flow{string(h, screen_text(11, 113, 30, 11, 4, fuel_flow_text<0>, var::engine1_fuel_flow,
                                           var::simulation_time)),
                    string(h, screen_text(85, 113, 30, 11, 4, fuel_flow_text<1>, var::engine2_fuel_flow,
                                           var::simulation_time))},
          fuel_on_board{string(h, screen_text(166, 57, 31, 11, 5, fuel_on_board_text, var::right_fuel_quantity,
                                               var::left_fuel_quantity, var::centre_fuel_quantity))},
          memo{string(h, screen_text(10, 138, 120, 10, 17, memo_line_text<0>)),
               string(h, screen_text(10, 148, 120, 10, 17, memo_line_text<1>)),
               string(h, screen_text(10, 158, 120, 10, 17, memo_line_text<2>)),
               string(h, screen_text(10, 168, 120, 10, 17, memo_line_text<3>)),
               string(h, screen_text(10, 178, 120, 10, 17, memo_line_text<4>))},
          side_memo{string(h, screen_text(138, 138, 70, 10, 10, side_memo_text<0>, 0, 0, 0, kYellow)),
                    string(h, screen_text(138, 148, 70, 10, 10, side_memo_text<1>, 0, 0, 0, kYellow)),
                    string(h, screen_text(138, 158, 70, 10, 10, side_memo_text<2>)),
                    string(h, screen_text(138, 168, 70, 10, 10, side_memo_text<3>)),
                    string(h, screen_text(138, 178, 70, 10, 10, side_memo_text<4>))},
          flap_legend{icon(h, {.bitmap = 9824, .x = 146, .y = 88, .pictures = 1, .callback = flap_legend_icon,
                               .token = var::flaps_position, .image_flags = kLitScreen})},
          flap_surface{icon(h, {.bitmap = 9840, .x = 144, .y = 97, .pictures = 6, .callback = flap_surface_icon,
                                .token = var::flaps_position, .image_flags = kLitScreen})},
          flap_handle{icon(h, {.bitmap = 9872, .x = 144, .y = 97, .pictures = 6, .callback = flap_handle_icon,
                               .token = var::flaps_handle, .image_flags = kLitScreen})},
          limit_mode{string(h, screen_text(137, 26, 28, 10, 4, thrust_limit_mode_text, 0, 0, 0, rgb(255, 255, 255)))},
          limit_value{string(h, screen_text(172, 26, 28, 10, 4, thrust_limit_value_text, 0, 0, 0, rgb(18, 120, 209)))},
          dial_face{icon(h, {.bitmap = 10240, .x = 12, .y = 8, .pictures = 5, .callback = dial_face_icon<1>,
                          .image_flags = kLitScreen}),
                    icon(h, {.bitmap = 10240, .x = 12, .y = 54, .pictures = 5, .callback = dial_face_icon<2>,
                          .image_flags = kLitScreen}),
                    icon(h, {.bitmap = 10240, .x = 74, .y = 8, .pictures = 5, .callback = dial_face_icon<3>,
                          .image_flags = kLitScreen}),
                    icon(h, {.bitmap = 10240, .x = 74, .y = 54, .pictures = 5, .callback = dial_face_icon<4>,
                          .image_flags = kLitScreen})},
          children{&reverser[0].header,     &reverser[1].header,     &n1_text[0].header,        &n1_text[1].header,
                   &egt_text[0].header,     &egt_text[1].header,     &n1_needle[0].header,      &n1_needle[1].header,
                   &command_needle[0].header, &command_needle[1].header, &lever_needle[0].header, &lever_needle[1].header,
                   &egt_needle[0].header,   &egt_needle[1].header,   &n2_text[0].header,        &n2_text[1].header,
                   &fuel_flow[0].header,    &fuel_flow[1].header,    &fuel_on_board.header,     &memo[0].header,
                   &memo[1].header,         &memo[2].header,         &memo[3].header,           &memo[4].header,
                   &side_memo[0].header,    &side_memo[1].header,    &side_memo[2].header,      &side_memo[3].header,
                   &side_memo[4].header,    &flap_legend.header,     &flap_surface.header,      &flap_handle.header,
                   &limit_mode.header,      &limit_value.header,     &dial_face[0].header,      &dial_face[1].header,
                   &dial_face[2].header,    &dial_face[3].header,    nullptr},
          background{static_image(h, {.bitmap = 9728, .image_flags = kLitScreen, .children = children})},
          root{&background.header} {}
};

}  // namespace orva::ecam
