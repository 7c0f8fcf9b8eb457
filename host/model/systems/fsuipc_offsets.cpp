// Values only FSUIPC reports: zero fuel weight, pushback state, flight number and the side-stick
// axes.
#include "host/model/model_math.h"
#include "host/model/system.h"
#include "module/numeric.h"

namespace orva::host {
namespace {

using namespace model;

// Fills aircraft fields from the scenario document and has no step of its own, so this class
// leaves them alone between configurations.
class FsuipcOffsets final : public System {
  public:
    using System::System;

    // Each fallback is the field's present value, so a key left out changes nothing.
    void configure(const nlohmann::json& a) override {
        a_.zfw_lb = num(a, "zero_fuel_weight_lb", a_.zfw_lb);
        a_.pushback = trunc_sat(num(a, "pushback_state", a_.pushback));
        a_.flight_number = str(a, "flight_number", a_.flight_number);
        if (auto it = a.find("side_stick"); it != a.end() && it->is_object()) {
            // Clamped before the cast, since the int16_t could not hold a larger number: 40000
            // becomes 16383.
            a_.stick_pitch = static_cast<int16_t>(clamp(num(*it, "pitch", a_.stick_pitch), -16384, 16383));
            a_.stick_roll = static_cast<int16_t>(clamp(num(*it, "roll", a_.stick_roll), -16384, 16383));
        }
    }
};

}  // namespace

std::unique_ptr<System> make_fsuipc_offsets(Aircraft& a) { return std::make_unique<FsuipcOffsets>(a); }

}  // namespace orva::host
