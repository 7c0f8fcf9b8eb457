// System display: the automatic page choice with the pilot's overrides, the temporary F/CTL page,
// and the texts and pictures of the nine pages and the bottom band. Values in, values out; the
// element callbacks (ecam/sd.cpp, ecam/sd_bottom.cpp) read the simulator and show them.
#pragma once

#include <cstdint>

#include "ecam/ecam_readout.h"

namespace orva::ecam {

enum SdPage : int32_t {
    kSdNoPage = 0,
    kSdEng = 1,
    kSdPress = 2,
    kSdElec = 3,
    kSdHyd = 4,
    kSdFuel = 5,
    kSdDoor = 6,
    kSdWheel = 7,
    kSdFctl = 8,
    kSdCruise = 9,
};

// Page requests: 0 none, 1 requested, 2 acknowledged by a page key.
inline constexpr int32_t kRequestNone = 0;
inline constexpr int32_t kRequestRaised = 1;
inline constexpr int32_t kRequestAcknowledged = 2;

struct SdRequests {
    int32_t engine_off = 0;
    int32_t electrical = 0;
    int32_t vacuum = 0;
    int32_t oil = 0;
    int32_t hydraulic = 0;
    int32_t tank_fuel = 0;
    int32_t fuel_on_board = 0;
};

// What the page choice reads on each update of the SD.
struct SdInputs {
    double now = 0;                 // 604, seconds
    int32_t on_ground = 0;          // 60
    double door[3] = {0, 0, 0};     // 868, 869, 866
    double gear[3] = {0, 0, 0};     // 332, 333, 334 (16383 down and locked)
    double along_fps = 0;           // 551, feet per second
    double flap_position = 0;       // 329
    double altitude_ft = 0;         // 74, for the cabin figures
    double vertical_speed = 0;      // 65, metres per second x 256
    int32_t engine_running[2] = {0, 0};
    int32_t engine_start_sequence = 0;
    SdRequests requests;
};

// The page selection the SD shares with the ECAM control panel.
struct SdSelection {
    int32_t page = kSdNoPage;
    int32_t auto_phase = 0;       // reason code of the automatic choice, 0 before the first
    int32_t all_cycling = 0;      // ALL: a page a second
    int32_t manual_override = 0;  // a page key acknowledged a request: the next change leaves the page
    int32_t temporary_fctl = 0;   // F/CTL shown after a trim or spoiler move
};

// What only the SD keeps between updates.
struct SdChoiceMemory {
    int32_t previous_code = 0;
    double all_time = 0;          // last ALL step
    double temporary_start = 0;   // last trim or spoiler move
    int32_t saved_page = kSdNoPage;  // the page the temporary F/CTL page covers
};

inline constexpr double kAllStepSeconds = 1.0;
inline constexpr double kTemporaryFctlSeconds = 5.0;

// The shared page requests and page selection as they stand.
SdRequests current_sd_requests();
SdSelection current_sd_selection();

// Reason code 1..13, first match in priority order, and the page each one shows.
int32_t sd_reason_code(const SdInputs& in);
int32_t sd_page_for_reason(int32_t code);

// One update of the automatic choice.
void sd_choose_page(const SdInputs& in, SdSelection& sel, SdChoiceMemory& mem);

// A trim or spoiler move: F/CTL for 5 s after the last one, then the page it covered.
void sd_start_temporary_fctl(double now, SdSelection& sel, SdChoiceMemory& mem);

// A value that starts the temporary page when it changes; its first reading only sets it.
struct ChangeWatch {
    double last = 0;
    bool seen = false;
    bool changed(double value);
};

// ---- ENG and cruise pages ------------------------------------------------------------------------
double oil_quantity(double raw);   // 149, 184: quarts, 16384 = 20
double oil_pressure(double raw);   // 562, 572: psi, 40000 = 100
Readout oil_quantity_readout(double quarts);   // "%4.1f"
Readout oil_pressure_readout(double psi);      // "%03d"
Readout vibration_readout(double vibration);   // "%4.2f"
Readout cruise_oil_readout(double quarts);     // "%02d"
// Fuel used since load: "% 5d" (engine 1) or "%d" (engine 2) in green while the engine runs,
// " XX " in amber otherwise.
Readout fuel_used_readout(int engine, double kg, bool running);

// ---- PRESS page and cabin figures ----------------------------------------------------------------
// Cabin altitude, feet: the aircraft's with any gear leg out, else a scheduled 8000 / 33000 of it.
double cabin_altitude(double altitude_ft, const double (&gear)[3]);
// Cabin vertical speed from the simulator's vertical speed (65).
double cabin_vertical_speed(double vertical_speed);
Readout cabin_altitude_readout(double feet);        // "%04d"
Readout cabin_vertical_speed_readout(double fpm);   // "%0+5d"

// ---- ELEC, HYD, FUEL ---------------------------------------------------------------------------
// A voltage or current: "%4.1f" green, " XX " amber when it is 0.
Readout electric_readout(double value);
Readout hydraulic_pressure_readout(double psi);  // "%04d"
// A tank's fuel in kg from its capacity (gallons) and level (8388607 full); below 500 kg it is low.
// Its readout: "%04d" kg, yellow from 500 kg, red below; "XXXX" without a capacity.
inline constexpr int32_t kTankLowKg = 500;
int32_t tank_kg(double capacity, double level);
bool tank_present(double capacity);
Readout tank_readout(double capacity, int32_t kg);
// Fuel on board (fuel_on_board_kg) below 1000 kg is low. Its readout: "%05d", green from 3000,
// amber from 1000, red below.
inline constexpr int32_t kFuelOnBoardLowKg = 1000;
Readout fuel_on_board_sd_readout(int32_t kg);

// ---- WHEEL ---------------------------------------------------------------------------------------
// Gear position in sevenths of the travel, 0..6.
int32_t gear_step(double position);
int32_t gear_door_picture(double position);  // first icon: 0 closed, 1 moving, 2 open
int32_t gear_leg_picture(double position);   // second icon: 0 none, 1 red in transit, 2 green down
Readout ground_speed_readout(double along_fps, bool on_ground);  // "%03d" knots, "---" airborne
bool brake_on(double brake);  // 320, 321: 1 % of the travel or more
// Brake temperature: "---" with the parking brake set, else "%03d".
Readout brake_temperature_readout(double brake, double parking_brake);

// ---- F/CTL -----------------------------------------------------------------------------------------
double surface_slider(double deflection);  // the deflection negated, within +-0.45
double pitch_trim_units(double trim);      // 783 x 50
Readout pitch_trim_readout(double units);  // "%3.1fUP" / "%3.1fDN", at most 5 characters
double spoiler_travel(double position);    // 326, 327: 0..1

// ---- SD Bottom ---------------------------------------------------------------------------------
Readout temperature_readout(double celsius);    // "%0+3d"
Readout clock_readout(double value);            // "%02d"
Readout weight_readout(double kg);              // "%6d"
double zero_fuel_weight_kg(int32_t raw);        // FSUIPC's pounds x 256
double gross_weight_kg(int32_t zero_fuel_raw, int32_t fuel_on_board_kg);

}  // namespace orva::ecam
