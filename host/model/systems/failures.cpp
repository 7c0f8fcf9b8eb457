// Failures a scenario switches on: electrical, vacuum, oil pressure and hydraulics. Each sets the
// simulator's failure variable (hydraulics: `hydraulics_available` 0); the engines show no oil
// pressure while the oil pressure failure lasts. A scenario may also set the tokens themselves.
#include "host/model/model_math.h"
#include "host/model/system.h"

namespace orva::host {
namespace {

using namespace model;

class Failures final : public System {
  public:
    using System::System;

    // "failures": {"electrical": true, "vacuum": false, "oil_pressure": true, "hydraulics": true}
    void configure(const nlohmann::json& a) override {
        auto it = a.find("failures");
        if (it == a.end() || !it->is_object()) return;
        const nlohmann::json& f = *it;
        for (const auto& [name, token] : {std::pair{"electrical", var::electrical_failure},
                                          std::pair{"vacuum", var::vacuum_failure},
                                          std::pair{"oil_pressure", var::oil_pressure_failure}})
            if (f.contains(name)) s_.set_number(token, flag(f, name, false) ? 1.0 : 0.0);
        if (f.contains("hydraulics")) s_.set_number(var::hydraulics_available, flag(f, "hydraulics", false) ? 0.0 : 1.0);
    }
};

}  // namespace

std::unique_ptr<System> make_failures(Aircraft& a) { return std::make_unique<Failures>(a); }

}  // namespace orva::host
