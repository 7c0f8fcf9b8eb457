/*
 * Turns engine, fuel, lever and flap values into display texts, colours and picture numbers
 * without reading the simulator itself. The readout functions depend on their arguments alone,
 * while the fuel and thrust limit functions carry state between calls in structs the caller owns.
 * Key events and sounds are not sent here but queued in the Actions argument. The flap thresholds
 * are worked out from the parameter text first, and flap_surface_picture then compares positions
 * with them.
 */
#include "ecam/ewd_logic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "module/sim.h"
#include "module/sim_names.h"
#include "module/sounds.h"

namespace orva::ecam {

// 491.67 Rankine is the freezing point of water, and the factor is 5/9: 1851.67 gives 1360 x 5/9,
// about 755.6.
double egt_celsius(double rankine) { return (rankine - 459.67 - 32.0) * 0.5555555555555556; }
double fuel_flow_kg_per_hour(double pounds_per_hour) { return pounds_per_hour * 0.4536; }
int32_t fuel_on_board_kg(double right_gallons, double left_gallons, double centre_gallons) {
    return trunc_sat((right_gallons + left_gallons + centre_gallons) * 3.04);
}

Readout engine_speed_readout(double percent, bool running) {
    if (!running) return readout_text("XXX", kAmber);
    // The colour goes by the unrounded percent, so 100.2 is already amber.
    return readout_number("%03d", percent, -99, 999, percent > 100.0 ? kAmber : kGreen);
}

Readout egt_readout(double celsius, bool running) {
    if (!running) return readout_text("XXX", kAmber);
    return readout_number("%03d", celsius, -99, 999, kGreen);
}

Readout fuel_flow_readout(double kg_per_hour, bool running) {
    if (!running) return readout_text(" XX ", kAmber);
    return readout_number("%04d", kg_per_hour, -999, 9999, kGreen);
}

Readout fuel_on_board_readout(int32_t kg) {
    // The limits belong to the better colour: exactly 1000 is amber, exactly 3000 green.
    const uint32_t colour = kg < 1000 ? kRed : kg < 3000 ? kAmber : kGreen;
    return readout_number("%5d", kg, -9999, 99999, colour);
}

Readout thrust_limit_readout(int32_t limit_percent, bool any_running) {
    if (!any_running) return readout_text(" XX ", kAmber);
    return readout_number("%03d%%", limit_percent, 0, 999, kBlue);
}

void integrate_fuel_used(double kg_per_hour, bool running, double now, FuelUsedClock& clock, double& fuel_used) {
    // Leaves before the clock is touched, so one bad time does not spoil the next difference.
    if (!std::isfinite(now)) return;
    const double dt = now - clock.last_time;
    if (running && clock.has_time && dt > 0.0 && std::isfinite(kg_per_hour)) {
        // A step far beyond any tank still fits the 64 bits.
        clock.milligrams += std::llround(std::clamp(kg_per_hour * dt * (1e6 / 3600.0), -1e15, 1e15));
        // Overwrites fuel_used from the milligram sum, so a value set from outside lasts only
        // until the next step. At 1200 kg/h, 0.05 s adds 16667 mg.
        fuel_used = static_cast<double>(clock.milligrams / 1000000) + static_cast<double>(clock.milligrams % 1000000) / 1e6;
    }
    // Moves on even with the engine stopped or time gone back, so a restart is not charged for the
    // time in between.
    clock.last_time = now;
    clock.has_time = true;
}

ThrustLimitMode thrust_limit_mode(const ThrustLimitInputs& in, ThrustLimitState& st, Actions& out) {
    ThrustLimitMode m;
    auto clear_flash = [&st] {
        st.flash_time = 0;
        st.flash_count = 0;
    };
    if (!in.any_running) {
        clear_flash();
        m.readout = readout_text(" XX ", kAmber);
        return m;
    }
    const int32_t lever = in.lever_percent;
    if (in.autothrust) {
        // The latch keeps the toggle from being sent again, which would re-arm the autothrust, if
        // it still reads engaged on the next call. It is released below, once the lever is at 5 or
        // more with autothrust off.
        if (lever < 5 && !in.autoland && st.idle_disconnect_done == 0) {
            out.key(key::autothrottle_arm_toggle);
            out.sound(kSoundClicker);
            st.idle_disconnect_done = 1;
            out.key(key::throttle_cut);
            m.write = false;
        } else {
            m.readout = readout_text("CL ", kLightBlue);
            clear_flash();
        }
        return m;
    }
    int32_t detent = 1, limit = 92;
    const char* mode = "IDLE";
    if (lever >= 95) {
        detent = 5, limit = 101, mode = "TOGA";
    } else if (lever >= 86) {
        detent = 4, limit = 95, mode = "FLX";
    } else if (lever >= 80) {
        detent = 3, mode = "CL";
    } else if (lever >= 5) {
        detent = 2, mode = "CL";
    }
    if (lever >= 5) {
        clear_flash();
        st.idle_disconnect_done = 0;
    } else if (st.flash_count < 5) {
        // Four short blanks in the first two seconds at idle, then steady.
        sim::keep_not_after(st.flash_time, in.now);
        // With flash_time cleared, idle at t = 100 starts a cycle at once; blanks follow from
        // 100.25, 100.75, 101.25 and 101.75, and the fifth count at 102 ends them.
        if (in.now - st.flash_time >= 0.5) {
            st.flash_time = in.now;
            ++st.flash_count;
        }
        if (in.now - st.flash_time >= 0.25) mode = "";
    } else {
        st.flash_time = in.now;
    }
    // Reverse is the reverser's detent; the lever axis reads idle then.
    if (!in.reverser_out) st.detent = detent;
    st.limit_percent = limit;
    m.readout = readout_text(mode, kWhite);
    return m;
}

FlapDetents flap_detents_from_parameters(const char* parameters) {
    constexpr int kMaxValues = 50;
    float angles[kMaxValues] = {};
    int n = 0;
    if (parameters != nullptr && parameters[0] != '\0') {
        char copy[501];
        copy_bounded(copy, sizeof copy, parameters, 500);
        char* part = copy;
        while (n < kMaxValues) {
            // The dash is purely a separator, so a negative angle leaves an empty part, which ends
            // the reading with the values so far.
            char* dash = std::strchr(part, '-');
            if (dash != nullptr) *dash = '\0';
            float v = 0;
            if (std::sscanf(part, "%f", &v) != 1 || !std::isfinite(v)) break;
            angles[n++] = v;
            if (dash == nullptr) break;
            part = dash + 1;
        }
    }
    if (n < 2 || !(angles[n - 1] > 0.0f)) {
        n = 6;
        for (int i = 0; i < n; ++i) angles[i] = static_cast<float>(i);
    }
    FlapDetents d;
    d.count = n;
    const int32_t last = n - 1;
    const float factor = 16384.0f / angles[last];  // single precision, as the handle scale is kept
    for (int32_t i = 0; i < 6; ++i) {
        // The setting nearest i fifths of the way, halves going up.
        const int32_t hundredths = i * last * 20;
        // "0-10-15-20-40" has last = 4, so i = 0..5 picks settings 0, 1, 2, 2, 3, 4; i = 3 gives
        // 240, which rounds down.
        const int32_t k = hundredths / 100 + (hundredths % 100 >= 50 ? 1 : 0);
        const float scaled = angles[k] * factor;
        // The 5 units of slack let a surface that stops just short still count as arrived. For the
        // same example the 10 degree setting gives about 4096 - 5 = 4091.
        d.thresholds[i] = static_cast<double>(scaled) - (i > 0 ? 5.0 : 0.0);
    }
    return d;
}

int32_t flap_surface_picture(double position, const double (&thresholds)[6]) {
    // Searched from the top so that, where two detents share a threshold, the higher picture wins.
    for (int32_t k = 5; k >= 1; --k)
        if (position >= thresholds[k]) return k;
    return 0;
}

int32_t flap_handle_picture(double handle) {
    for (int32_t k = 1; k <= 5; ++k)
        if (handle == k * 16384.0 / 5.0) return k;  // multiplied first: 9830.4 exactly as written
    return 0;
}

}  // namespace orva::ecam
