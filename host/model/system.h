// The pieces of the aircraft model: one `System` per aircraft system (host/model/systems/), each
// owning its key events, its configure keys and its step; and `Aircraft`, what they share (the
// simulator state, the integrated flight, the runway and the plan). The central model
// (aircraft_model.cpp) only orders the systems and dispatches key events to them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/model/model_math.h"
#include "host/model/sim_state.h"
#include "module/panel_interface.h"
#include "module/sim_names.h"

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
    bool ndb = false;    // else a VOR with DME, or an ILS
    bool ils = false;    // a localizer of the navigation database: NAV1 flies `ils_runway`
    uint32_t bcd = 0;    // VOR, ILS: NAV frequency (1XY.ZW); NDB: kHz as hundreds/tens/units (16) and thousands/tenths (18)
    uint32_t bcd_ext = 0;
    double lat_deg = 0, lon_deg = 0;
    Runway ils_runway;   // ILS: the runway end it serves, its course as heading_true (true)
};

struct Traffic {
    int32_t id;
    double lat_deg, lon_deg, alt_ft;
    double heading_true = 0, speed_kt = 0, vs_fpm = 0;  // flown straight each step
};

// What more than one system reads or moves.
struct Aircraft {
    explicit Aircraft(SimState& state) : s(state) {}

    SimState& s;

    // The flight values the model integrates, with the values it wrote last: a token that differs
    // from what the model wrote was set from outside (a scenario) and is taken over.
    struct Flight {
        double lat_deg = 0, lon_deg = 0, alt_ft = 0, true_hdg = 0, ias = 0, vs_fpm = 0, bank = 0, pitch = 0;
    };
    Flight f;
    void take_over_external();
    void write_flight();

    Runway runway;
    std::string navdata_folder;  // the simulator's NavData folder, where the radios find stations too
    std::vector<Waypoint> plan;
    size_t active_wp = 0;

    bool engine_lit[2] = {false, false};       // burning fuel
    bool engine_starting[2] = {false, false};  // lit, still accelerating to idle on the start schedule
    bool fuel_at_engine[2] = {true, true};     // the tank selector feeds the engine from a tank with fuel
    bool ac_power = true;                      // a generator on line or external power
    bool dc_power = true;                      // AC through the transformers, or the battery
    bool fire[2] = {false, false};             // a fire burning in the engine: the detection reports it, the agents put it out
    double lever = 0;          // the pilot's thrust lever (one axis for both), as FSUIPC reports it
    bool landed = false;       // touched down since the last take-off: autobrake and ground spoilers
    bool ground_spoilers = false;
    double brake_timer = 0;    // rollout braking commanded by key events
    double autobrake_decel = 0;  // knots per second the autobrake asks of the wheel brakes, 0 = none
    bool alt_captured = false;
    bool gs_captured = false;  // the glide slope joined (from above or below) with its hold engaged

    // What the autoflight laws ask for this step, whether or not the autopilot flies them: the
    // flight director shows the difference to the attitude.
    struct Guidance {
        bool lateral = false;   // a lateral mode steers (else wings level)
        bool vertical = false;  // a vertical mode commands a vertical speed (else the present one)
        double bank = 0;        // degrees, right positive
        double vs_fpm = 0;
    };
    Guidance guidance;

    // FSUIPC's offsets.
    double zfw_lb = 130000;
    int32_t pushback = 3;  // 0 straight back, 1 tail left, 2 tail right, 3 none
    std::string flight_number;
    int16_t stick_pitch = 0, stick_roll = 0;
    std::vector<Traffic> traffic;
    const panel::GpsInfo* gps_block = nullptr;  // null without a flight plan

  private:
    double written_[10] = {};
    bool have_written_ = false;
};

// The key events of one system, by name: table.on(key::gear_toggle, [&](uint32_t) { ... }).
class KeyTable {
  public:
    using Handler = std::function<void(uint32_t value)>;
    // An event claimed by a second system is a fault of the model: it throws.
    void on(uint32_t event, Handler handler);
    // False for an event no system handles (the trace still records it).
    bool apply(uint32_t event, uint32_t value) const;
    bool handles(uint32_t event) const { return handlers_.count(event) != 0; }
    size_t size() const { return handlers_.size(); }

  private:
    std::map<uint32_t, Handler> handlers_;
};

class System {
  public:
    explicit System(Aircraft& a) : a_(a), s_(a.s) {}
    virtual ~System() = default;
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    virtual void keys(KeyTable&) {}
    // Its keys of the scenario's `aircraft` object (missing keys keep the state's values).
    virtual void configure(const nlohmann::json&) {}
    // After the configuration and the scenario's own tokens: what the system derives from them.
    virtual void settle() {}
    virtual void step(double) {}

  protected:
    // Switches: `event` flips `token` between 0 and 1 (toggles), or sets it from the event's
    // value, 0 or not (sets); a switch with an event each way (on_off).
    void flip(panel::Token token) { s_.set_number(token, model::toggle(s_.number(token))); }
    void toggles(KeyTable& k, uint32_t event, panel::Token token) {
        k.on(event, [this, token](uint32_t) { flip(token); });
    }
    void sets(KeyTable& k, uint32_t event, panel::Token token) {
        k.on(event, [this, token](uint32_t v) { s_.set_number(token, v != 0 ? 1 : 0); });
    }
    void on_off(KeyTable& k, uint32_t on, uint32_t off, panel::Token token) {
        k.on(on, [this, token](uint32_t) { s_.set_number(token, 1); });
        k.on(off, [this, token](uint32_t) { s_.set_number(token, 0); });
    }

    Aircraft& a_;
    SimState& s_;
};

// The systems, each made by its own file.
using SystemMaker = std::unique_ptr<System> (*)(Aircraft&);
#define ORVA_MODEL_SYSTEMS(X) \
    X(clock) X(flight_controls) X(gear_brakes) X(doors) X(failures) X(electrics) X(engine_start) X(engines) \
    X(fire_detection) X(fuel) X(hydraulics) X(autoflight) X(motion) X(flight_director) X(pushback) X(radios) \
    X(gps) X(traffic) X(lights) X(anti_ice) X(smoke) X(air_data) X(fsuipc_offsets)
#define ORVA_DECLARE_SYSTEM(name) std::unique_ptr<System> make_##name(Aircraft&);
ORVA_MODEL_SYSTEMS(ORVA_DECLARE_SYSTEM)
#undef ORVA_DECLARE_SYSTEM

}  // namespace orva::host
