// Doors: each toggle event opens or closes its door over four seconds.
#include "host/model/model_math.h"
#include "host/model/system.h"

namespace orva::host {
namespace {

using namespace model;

class Doors final : public System {
  public:
    using System::System;

    // A toggle only flips the target between 0 and 1; step() moves the door. A second toggle in
    // mid-travel therefore turns it back from where it stands.
    void keys(KeyTable& k) override {
        k.on(key::left_door_toggle, [this](uint32_t) { target_[0] = 1.0 - target_[0]; });
        k.on(key::right_door_toggle, [this](uint32_t) { target_[1] = 1.0 - target_[1]; });
        k.on(key::rear_door_toggle, [this](uint32_t) { target_[2] = 1.0 - target_[2]; });
    }
    // Takes the targets from the doors as set: one at 0.3 gets target 1 and opens fully, where the
    // default target 0 would close it.
    void settle() override {
        for (int i = 0; i < 3; ++i) target_[i] = s_.number(kDoor[i]) > 0 ? 1.0 : 0.0;
    }
    void step(double dt) override {
        // At 0.25 a second the full travel takes four seconds.
        for (int i = 0; i < 3; ++i) s_.set_number(kDoor[i], toward(s_.number(kDoor[i]), target_[i], 0.25, dt));
    }

  private:
    static constexpr panel::Token kDoor[3] = {var::left_door, var::right_door, var::rear_door};
    double target_[3] = {0, 0, 0};
};

}  // namespace

std::unique_ptr<System> make_doors(Aircraft& a) { return std::make_unique<Doors>(a); }

}  // namespace orva::host
