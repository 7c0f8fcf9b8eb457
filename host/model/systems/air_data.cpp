// Air data: the altimeter setting, in hectopascals (75) with its inches of mercury (76).
#include "host/model/model_math.h"
#include "host/model/system.h"

namespace orva::host {
namespace {

using namespace model;

class AirData final : public System {
  public:
    using System::System;

    void keys(KeyTable& k) override {
        k.on(key::altimeter_inc, [this](uint32_t) { set_hpa(clamp(s_.number(var::altimeter_hpa) + 1, 745, 1100)); });
        k.on(key::altimeter_dec, [this](uint32_t) { set_hpa(clamp(s_.number(var::altimeter_hpa) - 1, 745, 1100)); });
        k.on(key::altimeter_set, [this](uint32_t v) { set_hpa(clamp(static_cast<int32_t>(v) / 16.0, 745, 1100)); });
    }

    void configure(const nlohmann::json& a) override {
        if (a.contains("altimeter_hpa")) set_hpa(num(a, "altimeter_hpa", 1013.25));
    }

  private:
    void set_hpa(double hpa) {
        s_.set_number(var::altimeter_hpa, hpa);
        s_.set_number(var::altimeter_inhg, s_.number(var::altimeter_hpa) * 0.0295300);
    }
};

}  // namespace

std::unique_ptr<System> make_air_data(Aircraft& a) { return std::make_unique<AirData>(a); }

}  // namespace orva::host
