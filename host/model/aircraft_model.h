// A small aircraft-and-systems model behind the host's simulator state: key events change
// switches, selectors and targets; each step moves surfaces, spools engines, burns fuel, flies the
// autopilot holds and integrates the position. The simulator state is the model's only memory of
// the flight, so a value a scenario sets is where the model goes on from. Deterministic: fixed
// steps, no clock, no randomness.
//
// Each aircraft system lives in its own file under host/model/systems/ (its key events, its
// configure keys, its step); this class orders them and dispatches. docs/host-model.md and
// docs/model/ hold the effect tables.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/model/sim_state.h"
#include "host/model/system.h"
#include "module/panel_interface.h"

namespace orva::host {

class AircraftModel {
  public:
    explicit AircraftModel(SimState& state);
    ~AircraftModel();

    // Initial conditions, the scenario's runway with its ILS, the flight plan (see
    // docs/host-model.md for the keys). Keys that are missing keep the state's values.
    void configure(const nlohmann::json& aircraft);
    // The simulator's NavData folder, before configure: the radios find stations there that the
    // scenario does not list.
    void use_navdata(const std::string& navdata_folder) { a_.navdata_folder = navdata_folder; }

    // Applies a key event at once: the module reads the effect back on its next lookup.
    void apply_key(uint32_t id, uint32_t value);
    // Whether some system of the model acts on the event.
    bool handles_key(uint32_t id) const { return keys_.handles(id); }

    // Advances the simulator time by dt and everything that moves with it.
    void step(double dt);

    // Counts configurations, key events, steps and pushback commands: what another part derived
    // from the model stays good while it is unchanged.
    uint64_t changes() const { return changes_; }

    // The "FS2002 GPS DATA" block, or null when the scenario has no flight plan.
    const panel::GpsInfo* gps_block() const { return a_.plan.empty() ? nullptr : a_.gps_block; }

    const Runway& runway() const { return a_.runway; }
    const std::vector<Waypoint>& flight_plan() const { return a_.plan; }
    size_t active_waypoint() const { return a_.active_wp; }

    // The pilot's thrust lever (one axis for both levers, 0 idle .. 1 TOGA), as FSUIPC reports it.
    double thrust_lever() const { return a_.lever; }
    // Zero fuel weight in pounds, pushback state (3 = none), flight number: FSUIPC's offsets.
    double zero_fuel_weight_lb() const { return a_.zfw_lb; }
    int32_t pushback_state() const { return a_.pushback; }
    // Starts a pushback (0 straight, 1 tail left, 2 tail right) or ends it (3), as the simulator's
    // pushback command does.
    void set_pushback(int32_t state) {
        a_.pushback = state;
        ++changes_;
    }
    const std::string& flight_number() const { return a_.flight_number; }
    // Side-stick axes as FSUIPC reports them (-16384..16383, 0 centred).
    int16_t stick_pitch() const { return a_.stick_pitch; }
    int16_t stick_roll() const { return a_.stick_roll; }

    using Traffic = host::Traffic;
    const std::vector<Traffic>& traffic() const { return a_.traffic; }

    // Unit helpers shared with the tests and the FSUIPC stand-in.
    static double lat_units(double deg);   // latitude units, 40007000 per circle
    static double lon_units(double deg);   // longitude units, 2^48 per circle
    static double lat_degrees(double units);
    static double lon_degrees(double units);

  private:
    Aircraft a_;
    std::vector<std::unique_ptr<System>> systems_;  // in step order
    KeyTable keys_;
    uint64_t changes_ = 0;
};

}  // namespace orva::host
