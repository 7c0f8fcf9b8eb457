// Pushback: while the pushback state (FSUIPC 0x31F0) is 0 (straight back), 1 (tail to the left)
// or 2 (tail to the right) the tug pushes the aircraft backwards at 3 kt on the ground, turning
// 3 degrees a second for 1 and 2; a set parking brake holds it. 3 is no pushback.
#include "host/model/model_math.h"
#include "host/model/system.h"

namespace orva::host {
namespace {

using namespace model;

constexpr double kTugKnots = 3.0;
constexpr double kTurnDegPerS = 3.0;

class Pushback final : public System {
  public:
    using System::System;

    void step(double dt) override {
        const int32_t p = a_.pushback;
        if (p < 0 || p > 2 || s_.number(var::on_ground) == 0) return;
        Aircraft::Flight& f = a_.f;
        f.ias = 0;  // the tug holds the aircraft against idle thrust
        if (s_.number(var::parking_brake) > 0) {
            s_.set_number(var::ground_velocity_along, 0);
            s_.set_number(var::ground_speed, 0);
            a_.write_flight();
            return;
        }
        // Tail to the left: the nose swings right.
        if (p == 1) f.true_hdg = wrap360(f.true_hdg + kTurnDegPerS * dt);
        if (p == 2) f.true_hdg = wrap360(f.true_hdg - kTurnDegPerS * dt);
        const double hdg = f.true_hdg * kDeg, back_m = kTugKnots * kMpsPerKnot * dt;
        f.lat_deg -= back_m * det::cos(hdg) / kMetresPerLatDegree;
        f.lon_deg = wrap180(f.lon_deg - back_m * det::sin(hdg) / (kMetresPerLatDegree * std::max(0.01, det::cos(f.lat_deg * kDeg))));
        s_.set_number(var::ground_velocity_along, -kTugKnots / kKnotsPerFps);
        s_.set_number(var::ground_velocity_across, 0);
        s_.set_number(var::ground_speed, kTugKnots * kMpsPerKnot);
        a_.write_flight();
    }
};

}  // namespace

std::unique_ptr<System> make_pushback(Aircraft& a) { return std::make_unique<Pushback>(a); }

}  // namespace orva::host
