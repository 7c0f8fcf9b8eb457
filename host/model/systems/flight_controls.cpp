// Flight controls: flaps, spoilers and speed brake, the roll commands of the protections, rudder
// trim, and the control surfaces as the flight moves them: the elevator with the change of the
// climb rate, the ailerons with the roll rate, the rudder with its trim.
#include "host/model/model_math.h"
#include "host/model/system.h"

namespace orva::host {
namespace {

using namespace model;

class FlightControls final : public System {
  public:
    explicit FlightControls(Aircraft& a)
        : System(a), elevator_(a.s, var::elevator), aileron_(a.s, var::aileron), rudder_(a.s, var::rudder) {}

    void keys(KeyTable& k) override {
        auto add = [this](panel::Token t, double d, double lo, double hi) { s_.set_number(t, clamp(s_.number(t) + d, lo, hi)); };
        // The handle moves between its positions, never to a sum of steps.
        auto flap_step = [this](int direction) {
            const double at = std::round(clamp(s_.number(var::flaps_handle), 0, 16384) * (kFlapPositions - 1) / 16384.0);
            s_.set_number(var::flaps_handle, flap_handle(clamp(at + direction, 0, kFlapPositions - 1)));
        };
        k.on(key::flaps_down_step, [=](uint32_t) { flap_step(1); });
        k.on(key::flaps_up_step, [=](uint32_t) { flap_step(-1); });
        k.on(key::flaps_up, [this](uint32_t) { s_.set_number(var::flaps_handle, 0); });
        k.on(key::flaps_1, [this](uint32_t) { s_.set_number(var::flaps_handle, flap_handle(1)); });
        k.on(key::flaps_2, [this](uint32_t) { s_.set_number(var::flaps_handle, flap_handle(2)); });
        k.on(key::flaps_3, [this](uint32_t) { s_.set_number(var::flaps_handle, flap_handle(3)); });
        k.on(key::speed_brake_set, [this](uint32_t value) {
            s_.set_number(var::speed_brake_handle, clamp(static_cast<int32_t>(value), 0, 16383));
            s_.set_number(var::spoilers_armed, 0);
            a_.ground_spoilers = false;
        });
        on_off(k, key::spoilers_arm, key::spoilers_disarm, var::spoilers_armed);
        k.on(key::spoilers_extend, [this](uint32_t) { a_.ground_spoilers = true; });
        // The protections' roll commands.
        k.on(key::aileron_right, [this](uint32_t) {
            a_.f.bank = clamp(a_.f.bank + 2, -67, 67);
            a_.write_flight();
        });
        k.on(key::aileron_left, [this](uint32_t) {
            a_.f.bank = clamp(a_.f.bank - 2, -67, 67);
            a_.write_flight();
        });
        k.on(key::rudder_trim_left, [=, this](uint32_t) { add(var::rudder_trim, -0.005, -0.35, 0.35); });
        k.on(key::rudder_trim_right, [=, this](uint32_t) { add(var::rudder_trim, 0.005, -0.35, 0.35); });
    }

    void configure(const nlohmann::json& a) override {
        if (auto it = a.find("flaps"); it != a.end() && it->is_number()) {
            const double h = flap_handle(clamp(it->get<double>(), 0, kFlapPositions - 1));
            s_.set_number(var::flaps_handle, h);
            s_.set_number(var::flaps_position, h);
        }
    }

    void step(double dt) override {
        s_.set_number(var::flaps_position, toward(s_.number(var::flaps_position),
                                                  clamp(s_.number(var::flaps_handle), 0, 16384), 16384.0 / 25.0, dt));
        // Ground spoilers: armed and on the ground with the levers at idle, or commanded directly.
        const bool on_ground = s_.number(var::on_ground) != 0;
        const bool idle = s_.number(var::engine1_throttle) <= 0.05 && s_.number(var::engine2_throttle) <= 0.05;
        if (s_.number(var::spoilers_armed) != 0 && on_ground && a_.landed && idle && s_.number(var::ground_speed) > 20)
            a_.ground_spoilers = true;
        if (a_.ground_spoilers && on_ground && s_.number(var::ground_speed) < 3) a_.ground_spoilers = false;
        const double target =
            a_.ground_spoilers ? 16384.0 : clamp(s_.number(var::speed_brake_handle), 0, 16383) * 16384.0 / 16383.0;
        for (panel::Token t : {var::left_spoiler, var::right_spoiler})
            s_.set_number(t, toward(s_.number(t), target, 16384.0 / 1.5, dt));
        surfaces(dt);
    }

    void settle() override {
        last_vs_ = a_.f.vs_fpm;
        last_bank_ = a_.f.bank;
    }

  private:
    // Radians: the elevator up (positive) 0.1 per 200 ft/min a second of climb rate gained, the
    // ailerons 0.05 per degree a second of roll to the right; on the ground the stick is neutral.
    // A deflection a scenario sets stays.
    void surfaces(double dt) {
        const bool on_ground = s_.number(var::on_ground) != 0;
        const double vs_rate = dt > 0 ? (a_.f.vs_fpm - last_vs_) / dt : 0.0;
        const double roll_rate = dt > 0 ? (a_.f.bank - last_bank_) / dt : 0.0;
        last_vs_ = a_.f.vs_fpm;
        last_bank_ = a_.f.bank;
        elevator_.write(s_, on_ground ? 0.0 : clamp(vs_rate / 2000.0, -0.45, 0.45));
        aileron_.write(s_, on_ground ? 0.0 : clamp(roll_rate * 0.05, -0.35, 0.35));
        rudder_.write(s_, s_.number(var::rudder_trim));
        s_.set_number(var::elevator, clamp(s_.number(var::elevator), -0.45, 0.45));
    }

    Derived elevator_, aileron_, rudder_;
    double last_vs_ = 0, last_bank_ = 0;
};

}  // namespace

std::unique_ptr<System> make_flight_controls(Aircraft& a) { return std::make_unique<FlightControls>(a); }

}  // namespace orva::host
