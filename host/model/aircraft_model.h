// A small aircraft-and-systems model behind the host's simulator state: key events change
// switches, selectors and targets; each step moves surfaces, spools engines, burns fuel, flies the
// autopilot holds and integrates the position. The simulator state is the model's only memory of
// the flight, so a value a scenario sets is where the model goes on from. Deterministic: fixed
// steps, no clock, no randomness. docs/host-model.md holds the effect table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/model/sim_state.h"
#include "module/panel_interface.h"

namespace orva::host {

struct Waypoint {
    std::string ident;
    double lat_deg = 0;
    double lon_deg = 0;
    double alt_ft = 0;
};

struct Runway {
    bool present = false;
    std::string ident;
    double lat_deg = 0, lon_deg = 0;  // landing threshold
    double elevation_ft = 0;
    double heading_true = 0;          // landing direction
    double length_m = 3000;
    bool has_ils = false;
    std::string ils_ident;
    uint32_t ils_bcd = 0;             // NAV frequency, four BCD digits (1XY.ZW)
    double ils_course_mag = 0;
    double glide_slope_deg = 3.0;
};

struct Navaid {
    std::string ident;
    bool ndb = false;    // else a VOR with DME
    uint32_t bcd = 0;    // VOR: NAV frequency (1XY.ZW); NDB: kHz as hundreds/tens/units (16) and thousands/tenths (18)
    uint32_t bcd_ext = 0;
    double lat_deg = 0, lon_deg = 0;
};

class AircraftModel {
  public:
    explicit AircraftModel(SimState& state);

    // Initial conditions, the scenario's runway with its ILS, the flight plan (see
    // docs/host-model.md for the keys). Keys that are missing keep the state's values.
    void configure(const nlohmann::json& aircraft);

    // Applies a key event at once: the module reads the effect back on its next lookup.
    void apply_key(uint32_t id, uint32_t value);

    // Advances the simulator time (variable 604) by dt and everything that moves with it.
    void step(double dt);

    // The "FS2002 GPS DATA" block, or null when the scenario has no flight plan.
    const panel::GpsInfo* gps_block() const;

    const Runway& runway() const { return runway_; }
    const std::vector<Waypoint>& flight_plan() const { return plan_; }
    size_t active_waypoint() const { return active_wp_; }

    // The pilot's thrust lever (one axis for both levers, 0 idle .. 1 TOGA), as FSUIPC reports it.
    double thrust_lever() const { return lever_; }
    // Zero fuel weight in pounds, pushback state (3 = none), flight number: FSUIPC's offsets.
    double zero_fuel_weight_lb() const { return zfw_lb_; }
    int32_t pushback_state() const { return pushback_; }
    const std::string& flight_number() const { return flight_number_; }
    // Side-stick axes as FSUIPC reports them (-16384..16383, 0 centred).
    int16_t stick_pitch() const { return stick_pitch_; }
    int16_t stick_roll() const { return stick_roll_; }

    struct Traffic {
        int32_t id;
        double lat_deg, lon_deg, alt_ft;
        double heading_true = 0, speed_kt = 0, vs_fpm = 0;  // flown straight each step
    };
    const std::vector<Traffic>& traffic() const { return traffic_; }

    // Unit helpers shared with the tests and the FSUIPC stand-in.
    static double lat_units(double deg);   // variable 71 units
    static double lon_units(double deg);   // variable 72 units
    static double lat_degrees(double units);
    static double lon_degrees(double units);

  private:
    struct Engine {
        bool lit = false;
        double starter = 0;  // seconds of starter engagement left
    };

    void step_surfaces(double dt);
    void step_engines(double dt);
    void step_fuel(double dt);
    void step_autoflight(double dt);
    void step_motion(double dt);
    void step_radios();
    void step_gps();
    void step_traffic(double dt);
    void update_clock();
    void write_fuel_tanks();
    double true_heading() const;

    SimState& s_;
    Runway runway_;
    std::vector<Waypoint> plan_;
    std::vector<Navaid> navaids_;
    const Navaid* tuned(bool ndb, uint32_t bcd, uint32_t bcd_ext) const;
    const Navaid* tuned_vor(uint32_t bcd) const;
    size_t active_wp_ = 0;
    std::vector<panel::GpsWpInfo> wp_records_;
    panel::GpsInfo gps_{};
    std::vector<Traffic> traffic_;
    Engine engines_[2];
    double lever_ = 0;
    double zfw_lb_ = 130000;
    int32_t pushback_ = 3;
    std::string flight_number_;
    int16_t stick_pitch_ = 0, stick_roll_ = 0;
    double clock_start_s_ = 12 * 3600.0;  // local time of day at simulator time 0
    double utc_offset_s_ = 0;
    double door_target_[3] = {0, 0, 0};  // left, right, rear
    double brake_timer_ = 0;             // rollout braking commanded by key events
    double tank_gal_[5] = {0, 0, 0, 0, 0};  // centre, left main, left outer, right main, right outer
    bool logo_lights_ = true;
    bool ground_spoilers_ = false;
    bool landed_ = false;  // touched down since the last take-off: autobrake and ground spoilers
    bool alt_captured_ = false;

    // The flight values the model integrates, with the values it wrote last: a token that differs
    // from what the model wrote was set from outside (a scenario) and is taken over.
    struct Flight {
        double lat_deg = 0, lon_deg = 0, alt_ft = 0, true_hdg = 0, ias = 0, vs_fpm = 0, bank = 0;
    };
    Flight f_;
    double written_[9] = {};
    bool have_written_ = false;
    void take_over_external();
    void write_flight();
};

}  // namespace orva::host
