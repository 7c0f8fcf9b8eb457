/*
 * Decides which system display page to show and turns raw simulator values into the figures,
 * colours and picture numbers of the pages. The page choice runs in two stages: the inputs and
 * requests give a reason code, and sd_choose_page weighs a change of that code against ALL
 * cycling, a pilot override and the temporary F/CTL page. Its state lives in the SdSelection and
 * SdChoiceMemory passed in, and only the two current_ functions read shared state. The rest are
 * conversions that depend on nothing but their arguments, many of them turning a non-finite value
 * into 0 first.
 */
#include "ecam/sd_logic.h"

#include "module/shared_state.h"
#include "module/sim.h"

namespace orva::ecam {
namespace {

constexpr double kKnotsPerFps = 0.5926355;
// A leg strictly between 0 and this value counts as in transit for the page choice.
constexpr double kGearDownLocked = 16383.0;
constexpr double kLevelFull = 8388607.0;
constexpr double kKgPerGallon = 3.04;
constexpr double kKgPerPound = 0.4536;
constexpr uint32_t kBandGreen = rgb(0, 255, 0);

// The subtraction rejects infinity as well, because infinity minus itself is not a number.
bool finite(double v) { return v == v && v - v == 0.0; }
// A non-finite value becomes 0 before the limits apply, so a bad surface reading centres the
// slider instead of pinning it to one end.
double clamp(double v, double lo, double hi) {
    v = finite_or_zero(v);
    return v < lo ? lo : (v > hi ? hi : v);
}
}  // namespace

SdRequests current_sd_requests() {
    SdRequests r;
    r.engine_off = state::sd_request_engine_off;
    r.electrical = state::sd_request_electrical;
    r.vacuum = state::sd_request_vacuum;
    r.oil = state::sd_request_oil;
    r.hydraulic = state::sd_request_hydraulic;
    r.tank_fuel = state::sd_request_tank_fuel;
    r.fuel_on_board = state::sd_request_fuel_on_board;
    return r;
}

// This is a copy. sd_choose_page changes the struct it is given and not the shared values, so a
// caller has to store the result itself.
SdSelection current_sd_selection() {
    SdSelection s;
    s.page = state::sd_page;
    s.auto_phase = state::sd_auto_phase;
    s.all_cycling = state::sd_all_cycling;
    s.manual_override = state::sd_manual_override;
    s.temporary_fctl = state::sd_fctl_temporary;
    return s;
}

// The first match wins, so the order of the tests is the priority. Only a raised request (1)
// counts: once a page key has made it 2, the choice falls through to the reasons below it.
int32_t sd_reason_code(const SdInputs& in) {
    const SdRequests& rq = in.requests;
    if (in.engine_start_sequence != 0) return 2;
    if (rq.hydraulic == kRequestRaised) return 12;
    if (rq.engine_off == kRequestRaised) return 13;
    if (rq.tank_fuel == kRequestRaised || rq.fuel_on_board == kRequestRaised) return 9;
    if (rq.electrical == kRequestRaised) return 10;
    if (rq.oil == kRequestRaised) return 11;
    for (double d : in.door)
        if (d > 0) return 7;
    for (double g : in.gear)
        if (g > 0 && g < kGearDownLocked) return 8;
    if (in.on_ground != 0) {
        if (in.engine_running[0] == 0 && in.engine_running[1] == 0) return 1;
        // 60 knots is about 101 feet per second: 100 gives code 3 (WHEEL) and 102 gives code 4
        // (F/CTL).
        return in.along_fps * kKnotsPerFps < 60.0 ? 3 : 4;
    }
    return in.flap_position > 1.0 ? 5 : 6;
}

int32_t sd_page_for_reason(int32_t code) {
    // Indexed directly by reason code, with entry 0 as filler. A new code needs an entry here, a
    // larger array and a wider range check below.
    constexpr int32_t kPages[14] = {kSdNoPage, kSdDoor, kSdEng,  kSdWheel, kSdFctl, kSdFctl, kSdCruise,
                                    kSdDoor,   kSdWheel, kSdFuel, kSdElec, kSdEng,  kSdHyd,  kSdEng};
    return code >= 1 && code <= 13 ? kPages[code] : kSdNoPage;
}

void sd_choose_page(const SdInputs& in, SdSelection& sel, SdChoiceMemory& mem) {
    const double now = in.now;
    // Reason codes start at 1, so 0 can only mean that no choice has been made yet. It forces a
    // page even when the code equals the remembered one.
    const bool first = sel.auto_phase == 0;
    const int32_t code = sd_reason_code(in);
    sel.auto_phase = code;
    sim::keep_not_after(mem.all_time, now);
    if (code == mem.previous_code && !first) {
        // ALL advances only while the reason stays the same. The page steps from 0 up to 9 and
        // then returns to 1, so the empty page is not part of the cycle.
        if (sel.all_cycling != 0 && now - mem.all_time >= kAllStepSeconds) {
            mem.all_time = now;
            sel.page = (sel.page >= kSdNoPage && sel.page < kSdCruise) ? sel.page + 1 : kSdEng;
        }
    } else if (sel.manual_override != 0) {
        sel.manual_override = 0;  // the page the pilot chose stays
    } else {
        // A new reason ends ALL cycling; otherwise the next step would leave the page just chosen.
        sel.all_cycling = 0;
        sel.page = sd_page_for_reason(code);
    }
    // Runs after the automatic choice, so F/CTL wins while the time lasts. With a last move at 100
    // s, the update at 105 s puts the covered page back within the same call.
    if (sel.temporary_fctl != 0) {
        sim::keep_not_after(mem.temporary_start, now);
        sel.page = kSdFctl;
        if (now - mem.temporary_start >= kTemporaryFctlSeconds) {
            sel.temporary_fctl = 0;
            sel.page = mem.saved_page;
        }
    }
    // While ALL is off its time follows, so the first step comes a second after the press.
    if (sel.all_cycling == 0) mem.all_time = now;
    mem.previous_code = code;
}

void sd_start_temporary_fctl(double now, SdSelection& sel, SdChoiceMemory& mem) {
    mem.temporary_start = now;
    // A further move only restarts the time. Saving the page again would store F/CTL itself, and
    // there would be no way back to the page it covered.
    if (sel.temporary_fctl == 0) {
        mem.saved_page = sel.page;
        sel.temporary_fctl = 1;
    }
}

bool ChangeWatch::changed(double value) {
    // Something that is not a number differs even from itself and would report a change on every
    // update. Such readings leave both last and seen untouched.
    if (!finite(value)) return false;
    if (!seen) {
        seen = true;
        last = value;
        return false;
    }
    if (value == last) return false;
    last = value;
    return true;
}

// ---- ENG and cruise pages ------------------------------------------------------------------------
double oil_quantity(double raw) { return raw / 16384.0 * 20.0; }
double oil_pressure(double raw) { return raw / 40000.0 * 100.0; }

Readout oil_quantity_readout(double quarts) { return readout_real("%4.1f", quarts, -9.9, 99.9); }
Readout oil_pressure_readout(double psi) { return readout_number("%03d", psi, -999, 9999); }
Readout vibration_readout(double vibration) { return readout_real("%4.2f", vibration, 0.0, 9.99); }
Readout cruise_oil_readout(double quarts) { return readout_number("%02d", quarts, -9, 99); }

Readout fuel_used_readout(int engine, double kg, bool running) {
    if (!running) return readout_text(" XX ", kAmber);
    // Engine 1 is padded to five characters, so 850 gets two leading blanks, while engine 2 starts
    // at its first digit.
    return readout_number(engine == 0 ? "% 5d" : "%d", kg, -9999, 99999);
}

// ---- PRESS page and cabin figures ----------------------------------------------------------------
double cabin_altitude(double altitude_ft, const double (&gear)[3]) {
    const double altitude = finite_or_zero(altitude_ft);
    for (double g : gear)
        if (g > 0) return altitude;
    // 16500 ft gives a cabin at 4000 ft, and from 33000 ft up it stays at 8000.
    const double scheduled = altitude * 8000.0 / 33000.0;
    // Far below any airfield the product is no number: a cabin at sea level then.
    return scheduled > 8000.0 ? 8000.0 : finite_or_zero(scheduled);
}

// The outer check catches a product that overflows although the input itself was finite.
double cabin_vertical_speed(double vertical_speed) { return finite_or_zero(finite_or_zero(vertical_speed) * 8000.0 / 33000.0); }

Readout cabin_altitude_readout(double feet) { return readout_number("%04d", feet, -999, 9999); }
Readout cabin_vertical_speed_readout(double fpm) { return readout_number("%0+5d", fpm, -9999, 9999); }

// ---- ELEC, HYD, FUEL ---------------------------------------------------------------------------
Readout electric_readout(double value) {
    if (finite_or_zero(value) == 0.0) return readout_text(" XX ", kAmber);
    return readout_real("%4.1f", value, -9.9, 99.9);
}

Readout hydraulic_pressure_readout(double psi) { return readout_number("%04d", psi, -999, 9999); }

int32_t tank_kg(double capacity, double level) {
    // The fraction is cut off, not rounded. A 1000 gallon tank at half level holds about 1520 kg.
    return trunc_sat(finite_or_zero(capacity) * (finite_or_zero(level) / kLevelFull) * kKgPerGallon);
}

bool tank_present(double capacity) { return finite_or_zero(capacity) != 0.0; }

Readout tank_readout(double capacity, int32_t kg) {
    if (!tank_present(capacity)) return readout_text("XXXX", kAmber);
    return readout_number("%04d", kg, -999, 9999, kg < kTankLowKg ? kRed : kYellow);
}

Readout fuel_on_board_sd_readout(int32_t kg) {
    return readout_number("%05d", kg, -9999, 99999, kg >= 3000 ? kGreen : kg >= kFuelOnBoardLowKg ? kAmber : kRed);
}

// ---- WHEEL ---------------------------------------------------------------------------------------
int32_t gear_step(double position) { return clamp_int(trunc_sat(position / 2730.0), 0, 6); }

int32_t gear_door_picture(double position) {
    // The doors are closed at both ends of the travel and open in between: steps 1 and 5 show them
    // moving, 2 to 4 open. A locked leg at 16383 is step 6.
    const int32_t k = gear_step(position);
    if (k == 0 || k == 6) return 0;
    return k == 1 || k == 5 ? 1 : 2;
}

int32_t gear_leg_picture(double position) {
    const int32_t k = gear_step(position);
    // Step 3 covers positions from 8190 to just under 10920; from there on the leg shows green.
    if (k == 3) return 1;
    return k >= 4 ? 2 : 0;
}

Readout ground_speed_readout(double along_fps, bool on_ground) {
    if (!on_ground) return readout_text("---", kWhite);
    const double knots = finite_or_zero(along_fps) * kKnotsPerFps;
    return readout_number("%03d", knots, -99, 999, knots > 30.0 ? kAmber : kGreen);
}

bool brake_on(double brake) { return brake / 32767.0 * 100.0 >= 1.0; }

Readout brake_temperature_readout(double brake, double parking_brake) {
    if (finite_or_zero(parking_brake) != 0.0) return readout_text("---", kGreen);
    // Starts at 15 and adds 2 for each percent of braking: a released brake reads 15 and a full
    // one 215. The truncation comes before the 15 is added.
    return readout_number("%03d", trunc_sat(finite_or_zero(brake) / 32767.0 * 100.0 * 2.0) + 15.0, -99, 999);
}

// ---- F/CTL -----------------------------------------------------------------------------------------
double surface_slider(double deflection) { return clamp(-deflection, -0.45, 0.45); }
double pitch_trim_units(double trim) { return trim * 50.0; }

Readout pitch_trim_readout(double units) {
    // "%3.1f" keeps to three characters up to 9.9 either way.
    const double t = finite_or_zero(units);
    // The sign moves into the suffix, so -2.5 reads 2.5DN. Negating first is needed because the
    // lower limit is 0.
    return t >= 0 ? readout_real("%3.1fUP", t, 0.0, 9.9) : readout_real("%3.1fDN", -t, 0.0, 9.9);
}

double spoiler_travel(double position) { return finite_or_zero(position) / 16384.0; }

// ---- SD Bottom ---------------------------------------------------------------------------------
Readout temperature_readout(double celsius) { return readout_number("%0+3d", celsius, -99, 99, kBandGreen); }
Readout clock_readout(double value) { return readout_number("%02d", value, 0, 99, kBandGreen); }
Readout weight_readout(double kg) { return readout_number("%6d", kg, -99999, 999999, kBandGreen); }

double zero_fuel_weight_kg(int32_t raw) { return raw / 256.0 * kKgPerPound; }

double gross_weight_kg(int32_t zero_fuel_raw, int32_t fuel_on_board_kg) {
    // The shift drops the fraction of a pound and trunc_sat the fraction of a kilogram, so whole
    // kilograms are added to whole kilograms. 110231 lb gives 50000 kg before the fuel.
    return static_cast<double>(trunc_sat((zero_fuel_raw >> 8) * kKgPerPound)) + fuel_on_board_kg;
}

}  // namespace orva::ecam
