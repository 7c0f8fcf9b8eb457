// Exterior and panel lights: each switch toggles its light.
#include "host/model/model_math.h"
#include "host/model/system.h"

namespace orva::host {
namespace {

using namespace model;

class Lights final : public System {
  public:
    using System::System;

    void keys(KeyTable& k) override {
        toggles(k, key::strobe_lights_toggle, var::strobe_lights);
        toggles(k, key::beacon_lights_toggle, var::beacon_lights);
        toggles(k, key::wing_lights_toggle, var::wing_lights);
        toggles(k, key::nav_lights_toggle, var::nav_lights);
        toggles(k, key::runway_turnoff_lights_toggle, var::runway_turnoff_lights);
        toggles(k, key::landing_lights_toggle, var::landing_lights);
        toggles(k, key::taxi_lights_toggle, var::taxi_lights);
        toggles(k, key::panel_lights_toggle, var::panel_lights);
        // The logo lights have no variable of their own.
        k.on(key::logo_lights_toggle, [this](uint32_t) { logo_ = !logo_; });
    }

  private:
    bool logo_ = true;
};

}  // namespace

std::unique_ptr<System> make_lights(Aircraft& a) { return std::make_unique<Lights>(a); }

}  // namespace orva::host
