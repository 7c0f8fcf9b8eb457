// Smoke system: on and off.
#include "host/model/system.h"

namespace orva::host {
namespace {

class Smoke final : public System {
  public:
    using System::System;

    void keys(KeyTable& k) override {
        k.on(key::smoke_on, [this](uint32_t) { s_.set_number(var::smoke_system, 1); });
        k.on(key::smoke_off, [this](uint32_t) { s_.set_number(var::smoke_system, 0); });
    }
};

}  // namespace

std::unique_ptr<System> make_smoke(Aircraft& a) { return std::make_unique<Smoke>(a); }

}  // namespace orva::host
