// Electrics: the battery master, the two generators and external power. A generator is on line
// with its switch on and its engine running; AC from either or from external power feeds the
// buses through the transformers and charges the batteries, else the battery master puts the
// batteries on the DC buses. Every voltage a scenario sets itself stays as it set it.
#include "host/model/model_math.h"
#include "host/model/system.h"

namespace orva::host {
namespace {

using namespace model;

constexpr double kBusVolts = 28.0;
constexpr double kBatteryRestVolts = 25.5;
constexpr double kBatteryLoadedVolts = 25.0;
constexpr double kGeneratorOnLineN2 = 55.0;

class Electrics final : public System {
  public:
    explicit Electrics(Aircraft& a)
        : System(a),
          battery_v_{{a.s, var::battery1_voltage}, {a.s, var::battery2_voltage}},
          generator_v_{{a.s, var::generator1_voltage}, {a.s, var::generator2_voltage}},
          battery_load_(a.s, var::battery_load),
          main_bus_(a.s, var::main_bus_voltage),
          main_current_(a.s, var::main_bus_current),
          avionics_bus_(a.s, var::avionics_bus_voltage),
          battery_bus_(a.s, var::battery_bus_voltage) {}

    void keys(KeyTable& k) override {
        toggles(k, key::battery_master_toggle, var::battery_master);
        toggles(k, key::generator1_toggle, var::generator1);
        toggles(k, key::generator2_toggle, var::generator2);
    }

    void configure(const nlohmann::json& a) override {
        if (a.contains("battery")) s_.set_number(var::battery_master, flag(a, "battery", true) ? 1 : 0);
        if (a.contains("generators")) {
            const double on = flag(a, "generators", true) ? 1 : 0;
            s_.set_number(var::generator1, on);
            s_.set_number(var::generator2, on);
        }
        external_ = flag(a, "external_power", external_);
    }

    void settle() override { derive(0.0); }
    void step(double dt) override { derive(dt); }

  private:
    void derive(double dt) {
        const panel::Token n2[2] = {var::engine1_n2, var::engine2_n2};
        const panel::Token gen_switch[2] = {var::generator1, var::generator2};
        bool on_line[2];
        for (int e = 0; e < 2; ++e)
            on_line[e] = s_.number(gen_switch[e]) != 0 && a_.engine_lit[e] && !a_.engine_starting[e] &&
                         s_.number(n2[e]) >= kGeneratorOnLineN2;
        const bool ac = on_line[0] || on_line[1] || external_;
        const bool battery = s_.number(var::battery_master) != 0;
        a_.ac_power = ac;
        a_.dc_power = ac || battery;

        // Charging on AC, sagging a little while the batteries carry the buses alone.
        const double battery_target = battery ? (ac ? kBusVolts : kBatteryLoadedVolts) : kBatteryRestVolts;
        for (Derived& v : battery_v_) v.write(s_, dt > 0 ? lag(v.last(), battery_target, 5.0, dt) : battery_target);
        for (int e = 0; e < 2; ++e) generator_v_[e].write(s_, on_line[e] ? kBusVolts : 0.0);
        const double dc_bus = ac ? kBusVolts : battery ? battery_v_[0].last() : 0.0;
        main_bus_.write(s_, dc_bus);
        avionics_bus_.write(s_, dc_bus);
        battery_bus_.write(s_, battery || ac ? dc_bus : 0.0);
        main_current_.write(s_, dc_bus > 0 ? 35.0 : 0.0);
        // Amperes out of the batteries: negative while they carry the buses, positive charging.
        battery_load_.write(s_, !battery ? 0.0 : ac ? 5.0 : -35.0);
    }

    bool external_ = false;  // ground power connected
    Derived battery_v_[2];
    Derived generator_v_[2];
    Derived battery_load_, main_bus_, main_current_, avionics_bus_, battery_bus_;
};

}  // namespace

std::unique_ptr<System> make_electrics(Aircraft& a) { return std::make_unique<Electrics>(a); }

}  // namespace orva::host
