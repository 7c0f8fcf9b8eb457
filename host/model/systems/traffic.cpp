// Traffic: the scenario's other aircraft, each flying straight at its speed and vertical speed,
// as FSUIPC's traffic table reports them.
#include "host/model/model_math.h"
#include "host/model/system.h"
#include "module/numeric.h"

namespace orva::host {
namespace {

using namespace model;

// Loads the scenario's traffic into the list on the shared Aircraft, then advances each entry in
// place by dead reckoning on every step, heading and speeds staying as configured.
class TrafficSystem final : public System {
  public:
    using System::System;

    void configure(const nlohmann::json& a) override {
        // Cleared ahead of the early return, so a scenario without a traffic array leaves none
        // from an earlier configure.
        a_.traffic.clear();
        auto it = a.find("traffic");
        if (it == a.end() || !it->is_array()) return;
        for (const auto& t : *it) {
            if (!t.is_object()) continue;
            a_.traffic.push_back({trunc_sat(num(t, "id", 0)), num(t, "lat", 0), num(t, "lon", 0), num(t, "alt_ft", 0),
                                  wrap360(num(t, "heading_true", 0)), num(t, "speed_kt", 0), num(t, "vs_fpm", 0)});
        }
    }

    void step(double dt) override {
        for (Traffic& t : a_.traffic) {
            const double h = t.heading_true * kDeg;
            const double metres = t.speed_kt * kMpsPerKnot * dt;
            t.lat_deg += metres * det::cos(h) / kMetresPerLatDegree;
            // A degree of longitude shrinks with the cosine of latitude, here the one just
            // advanced; the 0.01 floor avoids dividing by zero at the poles.
            t.lon_deg = wrap180(t.lon_deg + metres * det::sin(h) / (kMetresPerLatDegree * std::max(0.01, det::cos(t.lat_deg * kDeg))));
            // 1800 fpm over a dt of 0.5 s adds 15 ft.
            t.alt_ft += t.vs_fpm / 60.0 * dt;
        }
    }
};

}  // namespace

std::unique_ptr<System> make_traffic(Aircraft& a) { return std::make_unique<TrafficSystem>(a); }

}  // namespace orva::host
