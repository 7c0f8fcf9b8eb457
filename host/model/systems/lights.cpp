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
        auto flip = [this](KeyTable& k, uint32_t event, panel::Token t) {
            k.on(event, [=, this](uint32_t) { s_.set_number(t, toggle(s_.number(t))); });
        };
        flip(k, key::strobe_lights_toggle, var::strobe_lights);
        flip(k, key::beacon_lights_toggle, var::beacon_lights);
        flip(k, key::wing_lights_toggle, var::wing_lights);
        flip(k, key::nav_lights_toggle, var::nav_lights);
        flip(k, key::runway_turnoff_lights_toggle, var::runway_turnoff_lights);
        flip(k, key::landing_lights_toggle, var::landing_lights);
        flip(k, key::taxi_lights_toggle, var::taxi_lights);
        flip(k, key::panel_lights_toggle, var::panel_lights);
        // The logo lights have no variable of their own.
        k.on(key::logo_lights_toggle, [this](uint32_t) { logo_ = !logo_; });
    }

  private:
    bool logo_ = true;
};

}  // namespace

std::unique_ptr<System> make_lights(Aircraft& a) { return std::make_unique<Lights>(a); }

}  // namespace orva::host
