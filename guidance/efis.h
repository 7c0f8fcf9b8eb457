// EFIS control panel selections: navigation display mode and range, the ADF/VOR needle
// selectors and the barometric reference window. The four mode and range operations are the
// EFIS knobs' own and are also called by the keyboard gauge.
#pragma once

#include <cstdint>

#include "module/numeric.h"

namespace orva {

// Each plays the click when the selection moves and writes NDmode / NDrange in every case.
void nd_mode_up();
void nd_mode_down();
void nd_range_up();
void nd_range_down();

// The derived values, after a change of nd_mode / nd_range_index and after the settings load.
// A range that grows asks the navigation database for a new search.
void efis_update_display_kind();
void efis_update_range();
// Back to the state at load: no range derived yet (tests start each case from there).
void efis_forget_derived_range();

namespace efis {

int32_t display_kind_for_mode(int32_t nd_mode);     // 0 rose, 1 arc, 2 plan
int32_t range_nm_for_index(int32_t nd_range_index);  // 10 .. 320; any other index 10

// One selector step: the new position, and whether it moved.
struct Step {
    int32_t value;
    bool moved;
};
Step nd_mode_step(int32_t nd_mode, int32_t direction);
Step nd_range_step(int32_t nd_range_index, int32_t direction);

// ADF/VOR selector (0 off, 1 ADF, 2 VOR). Right: OFF -> VOR, ADF -> OFF. Left: OFF -> ADF,
// VOR -> OFF. Never ADF to VOR in one click.
Step nav_selector_step(int32_t selector, int32_t direction);
// Picture of the selector: 0 ADF, 1 OFF, 2 VOR.
int32_t nav_selector_picture(int32_t selector);

// The reference window blinks while the altimeter reference does not suit the altitude:
// QNH above 18000 ft or STD below it. Returns true for the calls on which it is hidden
// (counts 9 to 17 of every 18).
bool baro_window_hidden(double altitude_ft, int32_t baro_std, int32_t& counter);

// At most 5 characters: " Std ", "%5.2f" inHg or "%5.0f" hPa.
FixedText<8> baro_window_text(int32_t baro_std, int32_t baro_unit, double hpa, double inhg);

inline constexpr int32_t kStandardSetting = 16211;  // 1013.2 hPa in sixteenths

}  // namespace efis
}  // namespace orva
