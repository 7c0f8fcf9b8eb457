// Fuel: five tanks, the crossfeed and the tank selector; each engine burns its flow from the
// centre tank, then its own main, then its own outer tank.
#include "host/model/model_math.h"
#include "host/model/system.h"

namespace orva::host {
namespace {

using namespace model;

// Centre, left main, left outer, right main, right outer.
constexpr panel::Token kLevel[5] = {var::centre_tank_level, var::left_main_tank_level, var::left_outer_tank_level,
                                    var::right_main_tank_level, var::right_outer_tank_level};
constexpr panel::Token kCapacity[5] = {var::centre_tank_capacity, var::left_main_tank_capacity,
                                       var::left_outer_tank_capacity, var::right_main_tank_capacity,
                                       var::right_outer_tank_capacity};

class Fuel final : public System {
  public:
    explicit Fuel(Aircraft& a) : System(a) {
        for (int i = 0; i < 5; ++i) gal_[i] = s_.number(kLevel[i]) / kLevelFull * s_.number(kCapacity[i]);
        write_tanks();
    }

    void keys(KeyTable& k) override {
        k.on(key::crossfeed_toggle, [this](uint32_t) { s_.set_number(var::crossfeed, toggle(s_.number(var::crossfeed))); });
        k.on(key::fuel_selector_set, [this](uint32_t value) { s_.set_integer(var::fuel_selector, static_cast<int32_t>(value)); });
    }

    void configure(const nlohmann::json& a) override {
        auto it = a.find("fuel_kg");
        if (it == a.end() || !it->is_object()) return;
        // Kilograms per side shared between main and outer tank (outer filled first).
        const double kg_per_gal = 3.04;
        const double left = num(*it, "left", -1), right = num(*it, "right", -1), centre = num(*it, "centre", -1);
        auto split = [&](double kg, int main, int outer) {
            if (kg < 0) return;
            const double gal = kg / kg_per_gal;
            gal_[outer] = std::min(gal, s_.number(kCapacity[outer]));
            gal_[main] = gal - gal_[outer];
        };
        split(left, 1, 2);
        split(right, 3, 4);
        if (centre >= 0) gal_[0] = centre / kg_per_gal;
    }

    void settle() override { write_tanks(); }

    void step(double dt) override {
        const double burn_gal[2] = {s_.number(var::engine1_fuel_flow) * dt / 3600.0 / kPoundsPerGallon,
                                    s_.number(var::engine2_fuel_flow) * dt / 3600.0 / kPoundsPerGallon};
        for (int e = 0; e < 2; ++e) {
            double need = burn_gal[e];
            const int order[3] = {0, e == 0 ? 1 : 3, e == 0 ? 2 : 4};
            for (int i : order) {
                const double take = std::min(need, gal_[i]);
                gal_[i] -= take;
                need -= take;
            }
            if (need > 0 && a_.engine_lit[e]) a_.engine_lit[e] = false;  // out of fuel: flame-out
        }
        write_tanks();
    }

  private:
    void write_tanks() {
        for (int i = 0; i < 5; ++i) {
            const double cap = s_.number(kCapacity[i]);
            gal_[i] = std::max(0.0, cap > 0 ? std::min(gal_[i], cap) : 0.0);
            s_.set_number(kLevel[i], cap > 0 ? gal_[i] / cap * kLevelFull : 0.0);
        }
        s_.set_number(var::centre_fuel_quantity, gal_[0]);
        s_.set_number(var::left_fuel_quantity, gal_[1] + gal_[2]);
        s_.set_number(var::right_fuel_quantity, gal_[3] + gal_[4]);
    }

    double gal_[5] = {0, 0, 0, 0, 0};
};

}  // namespace

std::unique_ptr<System> make_fuel(Aircraft& a) { return std::make_unique<Fuel>(a); }

}  // namespace orva::host
