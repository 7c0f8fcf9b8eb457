// Anti-ice: wing and engine anti-ice and the probe heat.
#include "host/model/model_math.h"
#include "host/model/system.h"

namespace orva::host {
namespace {

using namespace model;

class AntiIce final : public System {
  public:
    using System::System;

    void keys(KeyTable& k) override {
        auto flip = [this](KeyTable& k, uint32_t event, panel::Token t) {
            k.on(event, [=, this](uint32_t) { s_.set_number(t, toggle(s_.number(t))); });
        };
        flip(k, key::wing_anti_ice_toggle, var::wing_anti_ice);
        flip(k, key::engine1_anti_ice_toggle, var::engine1_anti_ice);
        flip(k, key::engine2_anti_ice_toggle, var::engine2_anti_ice);
        flip(k, key::probe_heat_toggle, var::probe_heat);
    }
};

}  // namespace

std::unique_ptr<System> make_anti_ice(Aircraft& a) { return std::make_unique<AntiIce>(a); }

}  // namespace orva::host
