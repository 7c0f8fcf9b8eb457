// Smoke system: on and off.
#include "host/model/system.h"

namespace orva::host {
namespace {

class Smoke final : public System {
  public:
    using System::System;

    void keys(KeyTable& k) override {
        on_off(k, key::smoke_on, key::smoke_off, var::smoke_system);
    }
};

}  // namespace

std::unique_ptr<System> make_smoke(Aircraft& a) { return std::make_unique<Smoke>(a); }

}  // namespace orva::host
