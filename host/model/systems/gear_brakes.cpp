// Landing gear and brakes: the gear handle and legs, the parking brake, the rollout braking
// commands and the autobrake selector (the braking itself is in the motion).
#include "host/model/model_math.h"
#include "host/model/system.h"

namespace orva::host {
namespace {

using namespace model;

class GearBrakes final : public System {
  public:
    using System::System;

    void keys(KeyTable& k) override {
        toggles(k, key::gear_toggle, var::gear_handle);
        k.on(key::parking_brake_toggle, [this](uint32_t) {
            s_.set_number(var::parking_brake, s_.number(var::parking_brake) > 0 ? 0.0 : kParkingSet);
        });
        // Rollout braking, fast and slow.
        k.on(key::rollout_brakes_fast, [this](uint32_t) { a_.brake_timer = 1.0; });
        k.on(key::rollout_brakes_slow, [this](uint32_t) { a_.brake_timer = 1.0; });
        k.on(key::autobrake_inc, [this](uint32_t) { s_.set_integer(var::autobrake, std::min(5, s_.integer(var::autobrake) + 1)); });
        k.on(key::autobrake_dec, [this](uint32_t) { s_.set_integer(var::autobrake, std::max(0, s_.integer(var::autobrake) - 1)); });
    }

    void configure(const nlohmann::json& a) override {
        if (a.contains("parking_brake"))
            s_.set_number(var::parking_brake, flag(a, "parking_brake", false) ? kParkingSet : 0.0);
        if (a.contains("gear_down")) {
            const bool down = flag(a, "gear_down", true);
            s_.set_number(var::gear_handle, down ? 1 : 0);
            for (panel::Token t : kLegs) s_.set_number(t, down ? kGearDown : 0);
        }
    }

    void step(double dt) override {
        autobrake();
        const double target = s_.number(var::gear_handle) != 0 ? kGearDown : 0.0;
        if (s_.number(var::on_ground) != 0 && target == 0.0) {
            s_.set_number(var::gear_handle, 1);  // the gear stays down on the ground
        } else {
            for (panel::Token t : kLegs) s_.set_number(t, toward(s_.number(t), target, kGearDown / 8.0, dt));
        }
    }

  private:
    // LOW, MED and MAX brake at 1.5, 3 and 5 kt/s after a touchdown with the levers at idle; RTO
    // brakes at the most when the levers come back to idle above 72 kt on the ground. While it
    // brakes it holds the wheel brake pressure, and lets go of it when it stops; so does the
    // rollout braking.
    void autobrake() {
        const bool on_ground = s_.number(var::on_ground) != 0;
        const bool idle = s_.number(var::engine1_throttle) <= 0.05 && s_.number(var::engine2_throttle) <= 0.05;
        const int level = s_.integer(var::autobrake);
        double decel = 0;
        if (on_ground && idle) {
            if (a_.landed && level >= 2) decel = level == 2 ? 1.5 : level == 3 ? 3.0 : 5.0;
            if (level == 0 && a_.f.ias > 72.0) decel = 6.0;
        }
        a_.autobrake_decel = decel;
        // The rollout braking shows on the brakes too (the motion brakes by its timer).
        const double shown = decel + (a_.brake_timer > 0 ? 3.0 : 0.0);
        if (shown > 0) {
            const double pressure = std::min(32767.0, shown / 6.0 * 32767.0);
            s_.set_number(var::left_brake, pressure);
            s_.set_number(var::right_brake, pressure);
            braking_ = true;
        } else if (braking_) {
            s_.set_number(var::left_brake, 0);
            s_.set_number(var::right_brake, 0);
            braking_ = false;
        }
    }

    static constexpr panel::Token kLegs[3] = {var::nose_gear, var::left_gear, var::right_gear};
    bool braking_ = false;
};

}  // namespace

std::unique_ptr<System> make_gear_brakes(Aircraft& a) { return std::make_unique<GearBrakes>(a); }

}  // namespace orva::host
