// Anti-ice: wing and engine anti-ice and the probe heat.
#include "host/model/model_math.h"
#include "host/model/system.h"

namespace orva::host {
namespace {

using namespace model;

class AntiIce final : public System {
  public:
    using System::System;

    // These switches have no step of their own: a key event flips the stored value, and the new
    // state stays until the next write.
    void keys(KeyTable& k) override {
        toggles(k, key::wing_anti_ice_toggle, var::wing_anti_ice);
        toggles(k, key::engine1_anti_ice_toggle, var::engine1_anti_ice);
        toggles(k, key::engine2_anti_ice_toggle, var::engine2_anti_ice);
        // Probe heat starts at 1 in the initial values, so from there the first event turns it
        // off.
        toggles(k, key::probe_heat_toggle, var::probe_heat);
    }
};

}  // namespace

std::unique_ptr<System> make_anti_ice(Aircraft& a) { return std::make_unique<AntiIce>(a); }

}  // namespace orva::host
