// Fuel: five tanks, the crossfeed and the tank selector. The selector (the fuel pump pushbuttons)
// says which tanks feed which engine; each engine burns its flow from them in order, and an
// engine with nothing to draw from flames out. A side total a scenario sets is taken over into
// the tanks.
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

constexpr int kCentre = 0;
constexpr int kMain[2] = {1, 3};
constexpr int kOuter[2] = {2, 4};

// Selector codes: 1 all tanks, 2 left, 3 right, 6 centre, 14 crossfeed with the left side
// feeding, 15 crossfeed with the right side feeding, 16 left and right; anything else shuts the
// feed. Returns how many tanks feed engine e, in the order it draws from them. An open crossfeed
// lets an engine go on from the other side once its own is dry.
int feed_order(int32_t code, int e, bool crossfeed, int (&tanks)[5]) {
    int n = 0;
    const int other = 1 - e;
    auto side = [&](int which) {
        tanks[n++] = kMain[which];
        tanks[n++] = kOuter[which];
    };
    switch (code) {
        case 1:
            tanks[n++] = kCentre;
            side(e);
            if (crossfeed) side(other);
            break;
        case 16:
            side(e);
            if (crossfeed) side(other);
            break;
        case 2:
        case 14: side(0); break;
        case 3:
        case 15: side(1); break;
        case 6: tanks[n++] = kCentre; break;
        default: break;
    }
    return n;
}

class Fuel final : public System {
  public:
    explicit Fuel(Aircraft& a) : System(a) {
        for (int i = 0; i < 5; ++i) gal_[i] = s_.number(kLevel[i]) / kLevelFull * s_.number(kCapacity[i]);
        write_tanks();
    }

    void keys(KeyTable& k) override {
        toggles(k, key::crossfeed_toggle, var::crossfeed);
        // The crossfeed valve opened with one side's pumps feeding both engines.
        k.on(key::crossfeed_left_feeds, [this](uint32_t) { s_.set_number(var::crossfeed, 1); });
        k.on(key::crossfeed_right_feeds, [this](uint32_t) { s_.set_number(var::crossfeed, 1); });
        k.on(key::fuel_selector_set, [this](uint32_t value) { s_.set_integer(var::fuel_selector, static_cast<int32_t>(value)); });
    }

    void configure(const nlohmann::json& a) override {
        auto it = a.find("fuel_kg");
        if (it == a.end() || !it->is_object()) return;
        // Kilograms per side shared between main and outer tank (outer filled first).
        const double kg_per_gal = 3.04;
        const double left = num(*it, "left", -1), right = num(*it, "right", -1), centre = num(*it, "centre", -1);
        if (left >= 0) fill_side(left / kg_per_gal, 1, 2);
        if (right >= 0) fill_side(right / kg_per_gal, 3, 4);
        if (centre >= 0) gal_[0] = centre / kg_per_gal;
    }

    void settle() override {
        take_over();
        write_tanks();
        update_feed();
    }

    void step(double dt) override {
        take_over();
        const double burn_gal[2] = {s_.number(var::engine1_fuel_flow) * dt / 3600.0 / kPoundsPerGallon,
                                    s_.number(var::engine2_fuel_flow) * dt / 3600.0 / kPoundsPerGallon};
        const int32_t code = s_.integer(var::fuel_selector);
        const bool crossfeed = s_.number(var::crossfeed) != 0;
        for (int e = 0; e < 2; ++e) {
            double need = burn_gal[e];
            int tanks[5];
            const int n = feed_order(code, e, crossfeed, tanks);
            for (int i = 0; i < n; ++i) {
                const double take = std::min(need, gal_[tanks[i]]);
                gal_[tanks[i]] -= take;
                need -= take;
            }
            if (need > 0 && a_.engine_lit[e]) a_.engine_lit[e] = false;  // out of fuel: flame-out
        }
        write_tanks();
        update_feed();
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
        written_[0] = s_.number(var::left_fuel_quantity);
        written_[1] = s_.number(var::right_fuel_quantity);
        written_[2] = s_.number(var::centre_fuel_quantity);
    }

    // A side or centre quantity set from outside since it was last written (a scenario's tokens,
    // set or ramp) is what the tanks hold from now on.
    void take_over() {
        if (s_.number(var::left_fuel_quantity) != written_[0]) fill_side(s_.number(var::left_fuel_quantity), 1, 2);
        if (s_.number(var::right_fuel_quantity) != written_[1]) fill_side(s_.number(var::right_fuel_quantity), 3, 4);
        if (s_.number(var::centre_fuel_quantity) != written_[2]) gal_[0] = std::max(0.0, s_.number(var::centre_fuel_quantity));
    }

    // Gallons for one side, the outer tank filled first.
    void fill_side(double gallons, int main, int outer) {
        if (!(gallons >= 0)) gallons = 0;
        gal_[outer] = std::min(gallons, s_.number(kCapacity[outer]));
        gal_[main] = gallons - gal_[outer];
    }

    // Whether each engine has fuel to draw from: what its start and its running need.
    void update_feed() {
        const int32_t code = s_.integer(var::fuel_selector);
        const bool crossfeed = s_.number(var::crossfeed) != 0;
        for (int e = 0; e < 2; ++e) {
            int tanks[5];
            const int n = feed_order(code, e, crossfeed, tanks);
            bool any = false;
            for (int i = 0; i < n; ++i) any = any || gal_[tanks[i]] > 0;
            a_.fuel_at_engine[e] = any;
        }
    }

    double gal_[5] = {0, 0, 0, 0, 0};
    double written_[3] = {0, 0, 0};  // left, right, centre as last written
};

}  // namespace

std::unique_ptr<System> make_fuel(Aircraft& a) { return std::make_unique<Fuel>(a); }

}  // namespace orva::host
