// The EFIS control panel's operations: the ND mode and range selectors (clicked on the MCP and run by
// the keyboard's shortcuts) and what the settings load derives after restoring them.
//
// Reads:  state::nd_mode, state::nd_range_index.
// Sends:  no key event. Sound click. Settings "NDmode", "NDrange".
// Writes: state::nd_mode, state::nd_range_index, state::nd_display_kind, state::nd_range_nm,
//         state::navdata_refresh_request (a range that grows), through state::efis_writes.
#include "guidance/efis.h"

#include <cmath>

#include "module/settings.h"
#include "module/shared_state.h"
#include "module/sounds.h"

namespace orva {

namespace efis {

int32_t display_kind_for_mode(int32_t nd_mode) {
    if (nd_mode == 3) return 1;
    if (nd_mode == 4) return 2;
    return 0;
}

int32_t range_nm_for_index(int32_t nd_range_index) {
    switch (nd_range_index) {
        case 2: return 20;
        case 3: return 40;
        case 4: return 80;
        case 5: return 160;
        case 6: return 320;
        default: return 10;
    }
}

Step nd_mode_step(int32_t nd_mode, int32_t direction) {
    if (direction > 0) return nd_mode < 4 ? Step{nd_mode + 1, true} : Step{nd_mode, false};
    return nd_mode > 0 ? Step{nd_mode - 1, true} : Step{nd_mode, false};
}

Step nd_range_step(int32_t nd_range_index, int32_t direction) {
    if (direction > 0) return nd_range_index < 6 ? Step{nd_range_index + 1, true} : Step{nd_range_index, false};
    return nd_range_index > 1 ? Step{nd_range_index - 1, true} : Step{nd_range_index, false};
}

Step nav_selector_step(int32_t selector, int32_t direction) {
    if (direction > 0) {
        if (selector == 0) return {2, true};
        if (selector == 1) return {0, true};
    } else {
        if (selector == 0) return {1, true};
        if (selector == 2) return {0, true};
    }
    return {selector, false};
}

int32_t nav_selector_picture(int32_t selector) {
    if (selector == 1) return 0;
    if (selector == 2) return 2;
    return 1;
}

bool baro_window_hidden(double altitude_ft, int32_t baro_std, int32_t& counter) {
    const bool blinking = (altitude_ft > 18000.0 && baro_std == 0) || (altitude_ft < 18000.0 && baro_std == 1);
    if (!blinking) {
        counter = 0;
        return false;
    }
    ++counter;
    if (counter >= 18) {
        counter = 0;
        return false;
    }
    return counter >= 9;
}

FixedText<8> baro_window_text(int32_t baro_std, int32_t baro_unit, double hpa, double inhg) {
    FixedText<8> t;
    if (baro_std == 1) {
        format_bounded(t.text, 6, " Std ");
    } else if (baro_unit == 1) {
        double v = std::isfinite(inhg) ? inhg : 0.0;
        if (v > 99.99) v = 99.99;
        if (v < -9.99) v = -9.99;
        format_bounded(t.text, 6, "%5.2f", v);
    } else {
        double v = std::isfinite(hpa) ? hpa : 0.0;
        if (v > 99999.0) v = 99999.0;
        if (v < -9999.0) v = -9999.0;
        format_bounded(t.text, 6, "%5.0f", v);
    }
    return t;
}

}  // namespace efis

void efis_update_display_kind() { state::efis_writes::nd_display_kind = efis::display_kind_for_mode(state::nd_mode); }

namespace {
// The range derived last; none before the first derivation, so that one always asks for a
// search whatever range it restores.
int32_t g_previous_range_nm = 0;
}  // namespace

void efis_update_range() {
    const int32_t nm = efis::range_nm_for_index(state::nd_range_index);
    if (nm > g_previous_range_nm) state::efis_writes::navdata_refresh_request = 1;
    g_previous_range_nm = nm;
    state::efis_writes::nd_range_nm = nm;
}

void efis_forget_derived_range() { g_previous_range_nm = 0; }

namespace {

void mode_step(int32_t direction) {
    const efis::Step s = efis::nd_mode_step(state::nd_mode, direction);
    if (s.moved) {
        state::efis_writes::nd_mode = s.value;
        efis_update_display_kind();
        play_sound(kSoundClick);
    }
    write_setting_int("NDmode", state::nd_mode);
}

void range_step(int32_t direction) {
    const efis::Step s = efis::nd_range_step(state::nd_range_index, direction);
    if (s.moved) {
        state::efis_writes::nd_range_index = s.value;
        efis_update_range();
        play_sound(kSoundClick);
    }
    write_setting_int("NDrange", state::nd_range_index);
}

}  // namespace

void nd_mode_up() { mode_step(1); }
void nd_mode_down() { mode_step(-1); }
void nd_range_up() { range_step(1); }
void nd_range_down() { range_step(-1); }

}  // namespace orva
