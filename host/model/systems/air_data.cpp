// Air data: the altimeter setting, in hectopascals (75) with its inches of mercury (76); the
// outside air, cooling 1.98 degrees per 1000 ft above the field down to -56.5, and the total air
// temperature with the ram rise of the Mach number (in 1/256 degree, as the simulator gives it);
// the maximum speed (63): 350 kt, or the indicated airspeed of Mach 0.82 where that is lower
// (unless a scenario sets it).
#include "host/model/model_math.h"
#include "host/model/system.h"

namespace orva::host {
namespace {

using namespace model;

class AirData final : public System {
  public:
    explicit AirData(Aircraft& a)
        : System(a),
          static_(a.s, var::static_air_temperature),
          total_(a.s, var::total_air_temperature),
          max_speed_(a.s, var::maximum_speed) {}

    void keys(KeyTable& k) override {
        k.on(key::altimeter_inc, [this](uint32_t) { set_hpa(clamp(s_.number(var::altimeter_hpa) + 1, 745, 1100)); });
        k.on(key::altimeter_dec, [this](uint32_t) { set_hpa(clamp(s_.number(var::altimeter_hpa) - 1, 745, 1100)); });
        k.on(key::altimeter_set, [this](uint32_t v) { set_hpa(clamp(static_cast<int32_t>(v) / 16.0, 745, 1100)); });
    }

    void configure(const nlohmann::json& a) override {
        if (a.contains("altimeter_hpa")) set_hpa(num(a, "altimeter_hpa", 1013.25));
    }

    // The field's temperature is what the state holds once the scenario has set it up.
    void settle() override {
        field_celsius_ = s_.number(var::static_air_temperature);
        static_ = Derived(s_, var::static_air_temperature);
        total_ = Derived(s_, var::total_air_temperature);
        derive();
    }
    void step(double) override { derive(); }

  private:
    static constexpr double kVmo = 350.0;

    void derive() {
        const double field_ft = s_.number(var::ground_altitude) / 256.0 * kFeetPerMetre;
        const double above_ft = std::max(0.0, a_.f.alt_ft - field_ft);
        static_.write(s_, std::max(-56.5, field_celsius_ - 1.98 * above_ft / 1000.0));
        const double mach = s_.number(var::mach) / 20480.0;
        const double total = (s_.number(var::static_air_temperature) + 273.15) * (1.0 + 0.2 * mach * mach) - 273.15;
        total_.write(s_, total * 256.0);
        const double alt_ft = a_.f.alt_ft;
        const double mmo_ias = 0.82 * sound_speed_kt(alt_ft) / tas_for(1.0, alt_ft);
        max_speed_.write(s_, std::min(kVmo, mmo_ias) * 128.0);
    }

    void set_hpa(double hpa) {
        s_.set_number(var::altimeter_hpa, hpa);
        s_.set_number(var::altimeter_inhg, s_.number(var::altimeter_hpa) * 0.0295300);
    }

    Derived static_, total_, max_speed_;
    double field_celsius_ = 15.0;
};

}  // namespace

std::unique_ptr<System> make_air_data(Aircraft& a) { return std::make_unique<AirData>(a); }

}  // namespace orva::host
