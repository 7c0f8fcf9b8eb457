// Electrics: the battery master and the two generators (the buses are fixed values a scenario
// can set).
#include "host/model/model_math.h"
#include "host/model/system.h"

namespace orva::host {
namespace {

using namespace model;

class Electrics final : public System {
  public:
    using System::System;

    void keys(KeyTable& k) override {
        auto flip = [this](KeyTable& k, uint32_t event, panel::Token t) {
            k.on(event, [=, this](uint32_t) { s_.set_number(t, toggle(s_.number(t))); });
        };
        flip(k, key::battery_master_toggle, var::battery_master);
        flip(k, key::generator1_toggle, var::generator1);
        flip(k, key::generator2_toggle, var::generator2);
    }
};

}  // namespace

std::unique_ptr<System> make_electrics(Aircraft& a) { return std::make_unique<Electrics>(a); }

}  // namespace orva::host
